#pragma once
// Killing a process with SIGKILL as it enters a chosen system call that changes files, by
// tracing it: the files are then exactly as the calls before left them.
//
//   e2e or unit:  file_op_kill k = kill_at_file_op(n, [] { save(); });  // a child, its n-th call
//   attached:     kill_at_syscall(pid, SYS_fsync, 1, attached);         // a running process
//
// The file-changing calls: creating (an open that may create), writing to a regular file,
// flushing, renaming, removing, making a directory, truncating.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace file_op_detail {

inline std::string fd_path(pid_t pid, unsigned long fd)
{
    char link[64], buf[512];
    std::snprintf(link, sizeof link, "/proc/%d/fd/%lu", static_cast<int>(pid), fd);
    const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "fd " + std::to_string(fd);
}

inline bool fd_regular(pid_t pid, unsigned long fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/fd/%lu", static_cast<int>(pid), fd);
    struct stat st;
    return ::stat(link, &st) == 0 && S_ISREG(st.st_mode);
}

inline std::string path_arg(pid_t pid, unsigned long long addr)
{
    char buf[512] = {};
    iovec local{buf, sizeof buf - 1}, remote{reinterpret_cast<void *>(addr), sizeof buf - 1};
    // A read across the end of the mapping may come back short; what came is enough.
    if (::process_vm_readv(pid, &local, 1, &remote, 1, 0) <= 0) {
        remote.iov_len = 64;
        local.iov_len = 64;
        if (::process_vm_readv(pid, &local, 1, &remote, 1, 0) <= 0)
            return "?";
    }
    return std::string(buf);
}

// What the call about to run does to the files, or empty for a call that changes none.
inline std::string file_op(pid_t pid, const __ptrace_syscall_info &info)
{
    const auto nr = static_cast<long>(info.entry.nr);
    const auto *a = info.entry.args;
    switch (nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
        // Standard output and error are the terminal's, not files the program keeps.
        return a[0] > 2 && fd_regular(pid, a[0]) ? "write to " + fd_path(pid, a[0]) : "";
    case SYS_fsync:
    case SYS_fdatasync: return "fsync of " + fd_path(pid, a[0]);
    case SYS_ftruncate: return "truncation of " + fd_path(pid, a[0]);
    case SYS_openat: return (a[2] & (O_CREAT | O_TRUNC)) ? "creation of " + path_arg(pid, a[1]) : "";
    case SYS_renameat:
    case SYS_renameat2: return "rename of " + path_arg(pid, a[1]) + " to " + path_arg(pid, a[3]);
    case SYS_unlinkat: return "removal of " + path_arg(pid, a[1]);
    case SYS_mkdirat: return "creation of the directory " + path_arg(pid, a[1]);
#ifdef SYS_open
    case SYS_open: return (a[1] & (O_CREAT | O_TRUNC)) ? "creation of " + path_arg(pid, a[0]) : "";
    case SYS_creat: return "creation of " + path_arg(pid, a[0]);
    case SYS_rename: return "rename of " + path_arg(pid, a[0]) + " to " + path_arg(pid, a[1]);
    case SYS_unlink: return "removal of " + path_arg(pid, a[0]);
    case SYS_mkdir: return "creation of the directory " + path_arg(pid, a[0]);
    case SYS_truncate: return "truncation of " + path_arg(pid, a[0]);
#endif
    default: return "";
    }
}

// Waits for the next stop of a traced process, passing on signals meant for it. False when
// it ended; `info` then is not filled.
inline bool next_syscall_entry(pid_t pid, __ptrace_syscall_info &info, int &status)
{
    int deliver = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(static_cast<long>(deliver))) != 0)
            return false;
        deliver = 0;
        if (::waitpid(pid, &status, __WALL) != pid || WIFEXITED(status) || WIFSIGNALED(status))
            return false;
        if (!WIFSTOPPED(status))
            continue;
        const int sig = WSTOPSIG(status);
        if (sig == (SIGTRAP | 0x80)) {
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void *>(sizeof info), &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY)
                return true;
        } else if ((status >> 16) == 0 && sig != SIGTRAP) {
            deliver = sig;
        }
    }
}

inline void kill_traced(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, __WALL) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    }
}

} // namespace file_op_detail

struct file_op_kill {
    bool traced = false; // false: the system does not let the child be traced
    bool killed = false; // false: the body ran to its end before the n-th call
    int calls = 0;       // file-changing calls entered (the n-th one not run)
    std::string at;      // what the call the kill stopped would have done
    int status = 0;      // the child's wait status
};

// Runs `body` in a child process, killed as it enters its n-th file-changing call (1 is the
// first). The child never returns into the caller: after the body it leaves with status 0.
inline file_op_kill kill_at_file_op(int n, const std::function<void()> &body)
{
    using namespace file_op_detail;
    file_op_kill out;
    const pid_t child = ::fork();
    if (child < 0)
        return out;
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, __WALL);
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 reinterpret_cast<void *>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL))) != 0) {
        kill_traced(child);
        return out;
    }
    out.traced = true;
    __ptrace_syscall_info info{};
    while (next_syscall_entry(child, info, status)) {
        std::string op = file_op(child, info);
        if (op.empty() || ++out.calls < n)
            continue;
        out.calls--;
        out.killed = true;
        out.at = op;
        kill_traced(child);
        return out;
    }
    out.status = status;
    return out;
}

// Attaches to the running process `pid` and kills it as it enters the `nth` call of system
// call `nr`; `attached` turns true once the process is traced (the caller then starts what
// makes the call). False when the process could not be traced or ended, or `timeout` passed.
// All of it on the calling thread: a tracer must be one thread.
inline bool kill_at_syscall(pid_t pid, long nr, int nth, std::atomic<bool> &attached,
                            std::chrono::milliseconds timeout)
{
    using namespace file_op_detail;
    if (::ptrace(PTRACE_SEIZE, pid, nullptr,
                 reinterpret_cast<void *>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL))) != 0)
        return false;
    int status = 0;
    if (::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0 || ::waitpid(pid, &status, __WALL) != pid) {
        ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
        return false;
    }
    attached = true;
    const auto until = std::chrono::steady_clock::now() + timeout;
    __ptrace_syscall_info info{};
    int seen = 0;
    while (next_syscall_entry(pid, info, status)) {
        if (static_cast<long>(info.entry.nr) == nr && ++seen == nth) {
            kill_traced(pid);
            return true;
        }
        if (std::chrono::steady_clock::now() > until)
            break;
    }
    kill_traced(pid);
    return false;
}
