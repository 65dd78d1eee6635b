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
//   EXPECT_TRUE(game.wait_exit());  EXPECT_EQ(game.exit_status(), 0);
//   game.file("morvane/morvane.cfg")  // files the game wrote, relative to the start directory
//   game.output_log()                  // the raw terminal output, for texts that are overwritten
//
// run_plain() runs the binary without a terminal for command-line checks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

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

    GameSession() : GameSession(true) {}

    explicit GameSession(bool with_data)
    {
        root_ = make_temp_dir();
        dir_ = root_ / "start";
        fs::create_directories(dir_);
        if (with_data)
            fs::copy(MORVANE_DATA_DIR, dir_, fs::copy_options::recursive);
        socket_ = "morvane-e2e-" + std::to_string(getpid()) + "-" + root_.filename().string();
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
        std::string cmd = "cd " + shell_quote(dir_.string()) + " && env " + sanitizer_env();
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
    }

    // tmux key names, separated by blanks: "Enter", "C-c", "Escape", "F1", "Space", "q".
    void keys(const std::string &names) { tmux("send-keys -t game " + names); }

    // Literal text, one key per character.
    void type(const std::string &text)
    {
        for (char c : text) {
            std::string one(1, c);
            tmux("send-keys -t game -l " + shell_quote(one));
            pause(30);
        }
    }

    void resize(int cols, int lines)
    {
        tmux("resize-window -t game -x " + std::to_string(cols) + " -y " + std::to_string(lines));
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

    bool wait_for(const std::string &text, int timeout_ms = 15000)
    {
        return poll(timeout_ms, [&] { return screen().find(text) != std::string::npos; });
    }

    bool wait_gone(const std::string &text, int timeout_ms = 15000)
    {
        return poll(timeout_ms, [&] { return screen().find(text) == std::string::npos; });
    }

    bool wait_exit(int timeout_ms = 15000)
    {
        return poll(timeout_ms, [&] { return fs::exists(root_ / "exit.status"); });
    }

    int exit_status()
    {
        std::string s = read_file(root_ / "exit.status");
        return s.empty() ? -1 : std::atoi(s.c_str());
    }

    std::string stderr_text() { return read_file(root_ / "stderr.log"); }

    // Everything the game wrote to the terminal so far, escape sequences included.
    std::string output_log() { return read_file(root_ / "pane.log"); }

    bool exists(const std::string &rel) const { return fs::exists(dir_ / rel); }
    std::string file(const std::string &rel) const { return read_file(dir_ / rel); }
    void write_file(const std::string &rel, const std::string &content) const
    {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << content;
    }

    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // Start-up up to the first game screen: title, progress lines, "[continue]", then the
    // messages of the start on the first screen, paging through their "(more)" prompts.
    bool start_game(const std::vector<std::string> &args = {})
    {
        start(args);
        if (!wait_for("[continue]"))
            return false;
        keys("Space");
        if (!wait_gone("[continue]"))
            return false;
        if (!create_character())
            return false;
        keys("C-r");
        return skip_more() && clear_message_rows();
    }

    // The quickest way through character creation: a generated name, male, the random
    // path with its points left unused, a generated childhood and the default title. Ends
    // when the town is on the screen.
    bool create_character()
    {
        const struct {
            const char *wait;
            const char *key;
        } steps[] = {
            {"What is your name?", "Enter"},   {"(m)ale or (f)emale", "m"}, {"What will it be?", "b"},
            {"[ Description ]", "q"},          {"(more)", "Space"},          {"What is your title?", "Enter"},
        };
        for (const auto &step : steps) {
            if (!wait_for(step.wait))
                return false;
            if (step.key == std::string("Enter") && std::string(step.wait) == "What is your name?" && !name.empty())
                type(name);
            keys(step.key);
        }
        return wait_for("Moves:");
    }

    // The first messages of a game can fill the message rows so that the next question
    // wraps onto the second row. A quit question answered "no" takes no game time and
    // leaves both rows empty.
    bool clear_message_rows()
    {
        if (row(1).find_first_not_of(' ') == std::string::npos && row(2).find_first_not_of(' ') == std::string::npos)
            return true;
        type("Q");
        if (!poll(15000, [&] { return (row(1) + row(2)).find("Really quit (y/N)?") != std::string::npos; }))
            return false;
        type("n");
        return poll(15000, [&] { return (row(1) + row(2)).find("Really quit") == std::string::npos; });
    }

    // Answers "(more)" prompts until the screen shows none.
    bool skip_more(int timeout_ms = 15000)
    {
        pause(200);
        for (int waited = 0; waited <= timeout_ms; waited += 100) {
            if (screen().find("(more") == std::string::npos)
                return true;
            keys("Space");
            pause(100);
        }
        return false;
    }

private:
    fs::path root_;
    fs::path dir_;
    std::string socket_;

    std::string tmux(const std::string &args)
    {
        return run_capture("tmux -L " + shell_quote(socket_) + " " + args + " 2>/dev/null");
    }

    template <class F> bool poll(int timeout_ms, F ready)
    {
        for (int waited = 0; waited <= timeout_ms; waited += 50) {
            if (ready())
                return true;
            pause(50);
        }
        return false;
    }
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
