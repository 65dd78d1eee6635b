#pragma once
// The game's own process, found from outside: for signals and for its terminal's modes.
//
//   pid_t pid = e2e::game_pid(game.dir());   // 0 when no game runs there (after 5 s)
//   e2e::terminal_modes(pid, &modes);        // the termios of the game's terminal
//   e2e::wait_process_gone(pid);
#include <signal.h>
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace e2e {

// Asks `ready` every `every_ms` until it says yes (true) or `timeout_ms` have gone (false):
// the one wait of the terminal tests, always for something to happen, never for time.
template <class F> bool poll_until(int timeout_ms, int every_ms, F ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
    }
}

// The game binary whose current directory lies in the start directory `dir` (it moves
// between the start directory and its subdirectories while it runs), other than `except`.
inline pid_t game_pid(const std::filesystem::path &dir, pid_t except = 0, int timeout_ms = 5000)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string binary = fs::canonical(MORVANE_BINARY, ec).string();
    const std::string start = fs::canonical(dir, ec).string();
    pid_t found = 0;
    poll_until(timeout_ms, 50, [&] {
        for (const auto &entry : fs::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::error_code e;
            if (fs::read_symlink(entry.path() / "exe", e).string() != binary)
                continue;
            std::string cwd = fs::read_symlink(entry.path() / "cwd", e).string();
            pid_t pid = static_cast<pid_t>(std::stol(name));
            if (!e && pid != except && (cwd == start || cwd.rfind(start + "/", 0) == 0)) {
                found = pid;
                return true;
            }
        }
        return false;
    });
    return found;
}

inline bool process_alive(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0 &&
           std::filesystem::exists("/proc/" + std::to_string(pid) + "/exe");
}

inline bool wait_process_gone(pid_t pid, int timeout_ms = 15000)
{
    return poll_until(timeout_ms, 50, [&] { return !process_alive(pid); });
}

// The modes of the terminal the game reads its keys from.
inline bool terminal_modes(pid_t pid, termios *modes)
{
    int fd = ::open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool ok = ::tcgetattr(fd, modes) == 0;
    ::close(fd);
    return ok;
}

} // namespace e2e
