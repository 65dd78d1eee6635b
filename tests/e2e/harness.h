#pragma once
// Drives the real game binary inside a private tmux server at 80x25.
//
//   GameSession game;                  // fresh start directory made from build/data
//   game.start({"-s"});                // MORVANE_SEED=1 unless game.seed is changed first
//   ASSERT_TRUE(game.wait_for("[continue]"));
//   game.keys("Space");                // tmux key names: Enter, Escape, C-c, F1, Up, ...
//   ASSERT_TRUE(game.create_character()); // the quick way through creation to the town
//   game.start_game()                  // all of the above, then the first messages answered
//   game.type(":t");                   // literal text, key by key
//   ASSERT_TRUE(game.wait_gone("Really quit")); // waits fail with the screen in their message
//   ASSERT_TRUE(game.wait_reading());  // the game has read every key and waits for the next
//   EXPECT_TRUE(game.wait_exit());  EXPECT_EQ(game.exit_status(), 0);
//   game.file("morvane/morvane.cfg")  // files the game wrote, relative to the start directory
//   game.output_log()                  // the raw terminal output, for texts that are overwritten
//
// run_plain() runs the binary without a terminal for command-line checks.
//
// The game drops keys typed ahead of a question, so a key must not reach it before it reads
// keys again. Every key is therefore sent only once the game has read the ones before and
// sleeps waiting for the next (seen from /proc); and a test waits for what a key must show
// before it looks at the screen, never for a time. A check that a key did nothing looks once
// a later key's known answer has come (e2e::probe), or where no key has one, once the game
// waits for the next key (wait_reading).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/process.h"

namespace e2e {

namespace fs = std::filesystem;

// How long a wait may take: enough for a loaded machine of two cores running the game under
// the sanitizers.
constexpr int WAIT_MS = 30000;

inline std::string shell_quote(const std::string &s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

inline std::string run_capture(const std::string &cmd, int *status = nullptr)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

inline std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline fs::path make_temp_dir()
{
    std::string templ = (fs::temp_directory_path() / "morvane-e2e-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        return {};
    return fs::path(buf.data());
}

inline std::string sanitizer_env()
{
    return "ASAN_OPTIONS=exitcode=86:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:exitcode=87 "
           "LSAN_OPTIONS=suppressions=" +
           shell_quote(std::string(MORVANE_SOURCE_DIR) + "/tests/e2e/lsan.supp") + " ";
}

struct PlainResult {
    int status = -1;
    std::string out; // standard output and standard error together
};

class GameSession {
public:
    std::string seed = "1";
    std::string name; // the character's name at creation; empty: a generated one
    std::map<std::string, std::string> env;
    int width = 80, height = 25; // terminal size at start
    std::string after; // shell commands run in the game's terminal once the game has ended
    // Put before the game's command: a redirection of its standard input ("</dev/null") or a
    // pipe into it ("true |"); empty, it reads the terminal.
    std::string input;

    GameSession() : GameSession(true) {}

    explicit GameSession(bool with_data)
    {
        root_ = make_temp_dir();
        dir_ = root_ / "start";
        fs::create_directories(dir_);
        if (with_data)
            fs::copy(MORVANE_DATA_DIR, dir_, fs::copy_options::recursive);
        socket_ = "morvane-e2e-" + std::to_string(getpid()) + "-" + root_.filename().string();
        std::error_code ec;
        binary_ = fs::canonical(MORVANE_BINARY, ec);
    }

    ~GameSession()
    {
        tmux("kill-server");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path &dir() const { return dir_; }

    std::string command_line(const std::vector<std::string> &args) const
    {
        std::string cmd = "cd " + shell_quote(dir_.string()) + " && " + (input.empty() ? "" : input + " ") + "env " +
                          sanitizer_env();
        if (!seed.empty())
            cmd += "MORVANE_SEED=" + shell_quote(seed) + " ";
        for (auto &[k, v] : env)
            cmd += k + "=" + shell_quote(v) + " ";
        cmd += shell_quote(MORVANE_BINARY);
        for (auto &a : args)
            cmd += " " + shell_quote(a);
        return cmd;
    }

    // Runs the game without a terminal (no tmux): for the command line.
    PlainResult run_plain(const std::vector<std::string> &args) const
    {
        PlainResult r;
        r.out = run_capture(command_line(args) + " </dev/null 2>&1", &r.status);
        return r;
    }

    void start(const std::vector<std::string> &args = {})
    {
        // The shell shares the game's terminal: keyboard signals must not end it.
        std::string inner = "trap true INT QUIT; " + command_line(args) + " 2>" + shell_quote((root_ / "stderr.log").string()) +
                            "; status=$?; " + (after.empty() ? "" : after + "; ") + "echo $status > " +
                            shell_quote((root_ / "exit.status").string());
        std::string size = "-x " + std::to_string(width) + " -y " + std::to_string(height);
        tmux("-f /dev/null new-session -d " + size + " -s game 'sleep 100000'");
        // A test killed by its time-out cannot clean up: the server ends itself later.
        run_capture("(sleep 900; tmux -L " + shell_quote(socket_) + " kill-server) >/dev/null 2>&1 &");
        tmux("set-option -g remain-on-exit on");
        tmux("set-option -g default-terminal screen");
        tmux("set-option -g status off");
        tmux("resize-window -t game " + size);
        tmux("pipe-pane -t game " + shell_quote("cat >> " + shell_quote((root_ / "pane.log").string())));
        tmux("respawn-pane -k -t game " + shell_quote("sh -c " + shell_quote(inner)));
        terminal_ = tmux("display-message -p -t game '#{pane_tty}'");
        terminal_.erase(terminal_.find_last_not_of("\n") + 1);
        cols_ = width;
        lines_ = height;
        pid_ = 0;
        sleeps_at_send_ = -1;
    }

    // tmux key names, separated by blanks: "Enter", "C-c", "Escape", "F1", "Space", "q".
    void keys(const std::string &names) { send("send-keys -t game " + names); }

    // Keys sent at once, not waiting for the game to read the ones before: for a program that
    // reads keys while it does something else (a replay playing), where no key is dropped.
    void keys_now(const std::string &names) { tmux("send-keys -t game " + names); }

    // Sends a signal to the game's process; false when no game runs.
    bool signal_game(int sig)
    {
        const pid_t pid = game_process();
        return pid && ::kill(pid, sig) == 0;
    }

    // Literal text, one key per character.
    void type(const std::string &text)
    {
        for (char c : text)
            keys("-l " + shell_quote(std::string(1, c)));
    }

    // A key the terminal turns into a signal the game ignores (C-\): it wakes nothing, so
    // there is nothing to wait for.
    void ignored_key(const std::string &names)
    {
        take_turn();
        tmux("send-keys -t game " + names);
    }

    // A new size reaches the game as a key does; the same size again tells it nothing.
    void resize(int cols, int lines)
    {
        const std::string cmd = "resize-window -t game -x " + std::to_string(cols) + " -y " + std::to_string(lines);
        if (cols == cols_ && lines == lines_) {
            tmux(cmd);
            return;
        }
        cols_ = cols;
        lines_ = lines;
        send(cmd);
    }

    std::string screen() { return tmux("capture-pane -p -t game"); }

    // One screen row, 1-based like the game's rows.
    std::string row(int n)
    {
        std::istringstream in(screen());
        std::string line;
        for (int k = 1; std::getline(in, line); k++) {
            if (k == n)
                return line;
        }
        return "";
    }

    // The cursor's cell, 1-based like the game's rows and columns.
    bool cursor(int &col, int &row)
    {
        std::istringstream in(tmux("display-message -p -t game '#{cursor_x} #{cursor_y}'"));
        int x, y;
        if (!(in >> x >> y))
            return false;
        col = x + 1;
        row = y + 1;
        return true;
    }

    // Waits until `ready()` holds; the failure names `what` and shows the screen.
    testing::AssertionResult wait_until(const std::string &what, const std::function<bool()> &ready,
                                        int timeout_ms = WAIT_MS)
    {
        if (poll(timeout_ms, 50, ready))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "waited " << timeout_ms / 1000.0 << " s for " << what
                                           << "; the screen:\n"
                                           << screen();
    }

    testing::AssertionResult wait_for(const std::string &text, int timeout_ms = WAIT_MS)
    {
        return wait_until("\"" + text + "\"", [&] { return screen().find(text) != std::string::npos; }, timeout_ms);
    }

    testing::AssertionResult wait_gone(const std::string &text, int timeout_ms = WAIT_MS)
    {
        return wait_until("\"" + text + "\" to go", [&] { return screen().find(text) == std::string::npos; },
                          timeout_ms);
    }

    // Waits until the screen differs from `before`, a screen() taken earlier.
    testing::AssertionResult wait_change(const std::string &before, int timeout_ms = WAIT_MS)
    {
        return wait_until("the screen to change", [&] { return screen() != before; }, timeout_ms);
    }

    testing::AssertionResult wait_cursor(int col, int row, int timeout_ms = WAIT_MS)
    {
        return wait_until("the cursor at column " + std::to_string(col) + ", row " + std::to_string(row), [&] {
            int c, r;
            return cursor(c, r) && c == col && r == row;
        }, timeout_ms);
    }

    // Whether the game has ended and the shell after it too: the status is written whole (the
    // file is there, empty, a moment before).
    bool ended() const
    {
        const std::string status = read_file(root_ / "exit.status");
        return !status.empty() && status.back() == '\n';
    }

    testing::AssertionResult wait_exit(int timeout_ms = WAIT_MS)
    {
        return wait_until("the game to end", [&] { return ended(); }, timeout_ms);
    }

    // Whether the game runs, has read every key sent to it and sleeps until the next one comes.
    bool waiting_for_key()
    {
        const pid_t pid = game_process();
        return pid && waits_for_key(pid) && (sleeps_at_send_ < 0 || sleeps(pid) > sleeps_at_send_);
    }

    // Waits until the game has read every key sent to it and sleeps until the next one comes;
    // at once when no game runs in the terminal.
    testing::AssertionResult wait_reading(int timeout_ms = WAIT_MS)
    {
        const bool ok = poll(timeout_ms, 5, [&] { return !game_process() || waiting_for_key(); });
        if (!ok)
            return testing::AssertionFailure() << "waited " << timeout_ms / 1000.0
                                               << " s for the game to read its keys; the screen:\n"
                                               << screen();
        sleeps_at_send_ = -1;
        return testing::AssertionSuccess();
    }

    int exit_status()
    {
        std::string s = read_file(root_ / "exit.status");
        return s.empty() ? -1 : std::atoi(s.c_str());
    }

    std::string stderr_text() { return read_file(root_ / "stderr.log"); }

    // Everything the game wrote to the terminal so far, escape sequences included. The log
    // is written by tmux behind the screen, so a text just seen on the screen may not be in
    // it yet: `logged` waits for it.
    std::string output_log() { return read_file(root_ / "pane.log"); }
    testing::AssertionResult logged(const std::string &text, std::size_t from = 0, int timeout_ms = WAIT_MS)
    {
        return wait_until("\"" + text + "\" in the terminal's output",
                          [&] { return output_log().find(text, from) != std::string::npos; }, timeout_ms);
    }

    bool exists(const std::string &rel) const { return fs::exists(dir_ / rel); }
    std::string file(const std::string &rel) const { return read_file(dir_ / rel); }
    void write_file(const std::string &rel, const std::string &content) const
    {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << content;
    }

    // Start-up up to the first game screen: title, progress lines, "[continue]", then the
    // messages of the start on the first screen, paging through their "(more)" prompts.
    testing::AssertionResult start_game(const std::vector<std::string> &args = {})
    {
        start(args);
        if (auto shown = wait_for("[continue]"); !shown)
            return shown;
        keys("Space");
        if (auto gone = wait_gone("[continue]"); !gone)
            return gone;
        if (auto created = create_character(); !created)
            return created;
        keys("C-r");
        if (auto skipped = skip_more(); !skipped)
            return skipped;
        return clear_message_rows();
    }

    // The quickest way through character creation: a generated name, male, the random
    // path with its points left unused, a generated childhood and the default title. Ends
    // when the town is on the screen.
    testing::AssertionResult create_character()
    {
        const struct {
            const char *wait;
            const char *key;
        } steps[] = {
            {"What is your name?", "Enter"},   {"(m)ale or (f)emale", "m"}, {"What will it be?", "b"},
            {"[ Description ]", "q"},          {"(more)", "Space"},          {"What is your title?", "Enter"},
        };
        for (const auto &step : steps) {
            if (auto shown = wait_for(step.wait); !shown)
                return shown;
            if (step.key == std::string("Enter") && std::string(step.wait) == "What is your name?" && !name.empty())
                type(name);
            keys(step.key);
        }
        return wait_for("Moves:");
    }

    // The first messages of a game can fill the message rows so that the next question
    // wraps onto the second row. A quit question answered "no" takes no game time and
    // leaves both rows empty.
    testing::AssertionResult clear_message_rows()
    {
        const auto blank = [&] {
            return row(1).find_first_not_of(' ') == std::string::npos && row(2).find_first_not_of(' ') == std::string::npos;
        };
        if (blank())
            return testing::AssertionSuccess();
        type("Q");
        if (auto asked = wait_until("the quit question", [&] {
                return (row(1) + row(2)).find("Really quit (y/N)?") != std::string::npos;
            });
            !asked)
            return asked;
        type("n");
        return wait_until("the quit question to go",
                          [&] { return (row(1) + row(2)).find("Really quit") == std::string::npos; });
    }

    // Answers "(more)" prompts until the game waits for a key with none on the screen.
    testing::AssertionResult skip_more(int timeout_ms = WAIT_MS)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            if (auto read = wait_reading(); !read)
                return read;
            if (screen().find("(more") == std::string::npos)
                return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end)
                return testing::AssertionFailure() << "still a (more) after " << timeout_ms / 1000.0
                                                   << " s; the screen:\n"
                                                   << screen();
            keys("Space");
        }
    }

private:
    fs::path root_;
    fs::path dir_;
    std::string socket_;
    fs::path binary_;
    std::string terminal_; // the game's terminal, as /dev/pts/N
    int cols_ = 0, lines_ = 0;
    pid_t pid_ = 0;
    long sleeps_at_send_ = -1; // the game's count of sleeps when keys were sent, -1 when all are read

    std::string tmux(const std::string &args)
    {
        return run_capture("tmux -L " + shell_quote(socket_) + " " + args + " 2>/dev/null");
    }

    // Sends a tmux command that reaches the game as input, once it has read all before.
    void send(const std::string &cmd)
    {
        take_turn();
        const pid_t pid = game_process();
        sleeps_at_send_ = pid ? sleeps(pid) : -1;
        tmux(cmd);
    }

    // Waits for the game to read what was sent before, so that the next key is not dropped.
    void take_turn()
    {
        if (auto read = wait_reading(); !read)
            ADD_FAILURE() << read.message();
    }

    // The game's process: the binary whose input is this session's terminal; 0 when none.
    pid_t game_process()
    {
        if (pid_ > 0 && is_game(pid_))
            return pid_;
        pid_ = 0;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            if (is_game(pid)) {
                pid_ = pid;
                break;
            }
        }
        return pid_;
    }

    bool is_game(pid_t pid) const
    {
        const fs::path proc = "/proc/" + std::to_string(pid);
        std::error_code ec, ec2;
        return !terminal_.empty() && fs::read_symlink(proc / "fd/0", ec).string() == terminal_ && !ec &&
               fs::read_symlink(proc / "exe", ec2) == binary_ && !ec2;
    }

    // How often the game has gone to sleep: it grows each time it wakes for a key and waits again.
    static long sleeps(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::atol(line.c_str() + line.find(':') + 1);
        return 0;
    }

    // Whether the game sleeps until its terminal has input, with no time limit, and none is
    // waiting there: then it takes the next key sent. A system that does not show it never waits.
    bool waits_for_key(pid_t pid) const
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
        std::string word;
        if (!(in >> word))
            return true;
        if (word.find_first_not_of("0123456789") != std::string::npos)
            return false; // "running"
        const long nr = std::stol(word);
        unsigned long arg[6] = {};
        for (unsigned long &a : arg)
            if (in >> word)
                a = std::strtoul(word.c_str(), nullptr, 16);
        bool unbounded = false;
        switch (nr) {
        case SYS_read:
            unbounded = arg[0] == STDIN_FILENO;
            break;
#ifdef SYS_poll
        case SYS_poll:
            unbounded = static_cast<int>(arg[2]) < 0;
            break;
#endif
        case SYS_ppoll:
            unbounded = arg[2] == 0;
            break;
#ifdef SYS_select
        case SYS_select:
#endif
        case SYS_pselect6:
            unbounded = arg[4] == 0;
            break;
#ifdef SYS_epoll_wait
        case SYS_epoll_wait:
#endif
        case SYS_epoll_pwait:
            unbounded = static_cast<int>(arg[3]) < 0;
            break;
        default:
            break;
        }
        if (!unbounded)
            return false;
        const int fd = ::open(terminal_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        int queued = -1;
        if (fd >= 0) {
            if (::ioctl(fd, FIONREAD, &queued) != 0)
                queued = -1;
            ::close(fd);
        }
        return queued == 0;
    }

    template <class F> bool poll(int timeout_ms, int every_ms, F ready) { return poll_until(timeout_ms, every_ms, ready); }
};

// Quits with "Q", declines saving and the look at the pack, leaves the score page: the game
// must end cleanly.
#define QUIT_WITHOUT_SAVING(game)                                                                  \
    do {                                                                                           \
        (game).type("Q");                                                                          \
        ASSERT_TRUE((game).wait_for("Really quit (y/N)?")) << (game).screen();                     \
        (game).type("y");                                                                          \
        ASSERT_TRUE((game).wait_for("Do you want to save (Y/n)?")) << (game).screen();             \
        (game).type("n");                                                                          \
        ASSERT_TRUE((game).wait_for("Do you want to see your stuff (Y/n)?")) << (game).screen();   \
        (game).type("n");                                                                          \
        ASSERT_TRUE((game).wait_for("Sorry, quitting doesn't give any scores.")) << (game).screen(); \
        (game).keys("Space");                                                                      \
        ASSERT_TRUE((game).wait_exit());                                                           \
        EXPECT_EQ((game).exit_status(), 0);                                                        \
        EXPECT_NO_SANITIZER_REPORT(game);                                                          \
    } while (0)

// No sanitizer report may appear on the game's standard error.
#define EXPECT_NO_SANITIZER_REPORT(game)                                                           \
    do {                                                                                           \
        std::string err_ = (game).stderr_text();                                                   \
        EXPECT_EQ(err_.find("Sanitizer"), std::string::npos) << err_;                              \
        EXPECT_EQ(err_.find("runtime error"), std::string::npos) << err_;                          \
    } while (0)

} // namespace e2e
