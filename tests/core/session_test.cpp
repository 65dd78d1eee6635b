// Every writable global of the game library is a part of the session, made afresh by
// session_reset, or belongs to the process and is named below with the reason. A global of
// neither kind would carry state from one game (or one unit test) into the next, and what the
// reset misses a save may miss too.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/globals.h"
#include "core/base/session.h"
#include "core/session.h"
#include "items/state/scrolls.h"
#include "creatures/state/conditions.h"
#include "player/body.h"
#include "player/state/player.h"
#include "support/library_objects.h"
#include "ui/message.h"
#include "world/state/level.h"

namespace {

// State of the process, not of a game, by the source that defines it; "*" is all of a file.
struct process_global {
    const char *source;
    const char *name;
    const char *why;
};

const process_global process_globals[] = {
    {"core/base/errors.cpp", "game_hooks", "filled in by the top at start-up; session_reset fills it in again"},
    {"core/base/session.cpp", "parts()::list", "the list of the parts itself"},
    {"core/commands.cpp", "command_rows",
     "constant rows, filled in while the program starts: the terminal library gives the function keys' codes"},
    {"core/replay.cpp", "*", "the replay this process plays: its recording, its pace, its start directory"},
    {"core/errors.cpp", "freeall()::freeing", "the game is freed once, also when freeing it fails"},
    {"items/state/create.cpp", "container_removeinventory(_Sitemdata*)::depth",
     "the containers one call is emptying: empty again when it returns"},
    {"items/state/create.cpp", "container_removeinventory(_Sitemdata*)::freeing",
     "the containers one call is emptying: empty again when it returns"},
    {"storage/directories.cpp", "lock_fd", "the lock file the process holds"},
    {"storage/lzw.cpp", "the_encoder()::e", "work memory of the compressor, made ready for each file"},
    {"storage/lzw.cpp", "the_decoder()::d", "work memory of the decompressor, made ready for each file"},
    {"storage/recording.cpp", "*", "the recording of the process's game being written, or the one it replays"},
    {"storage/score.cpp", "move_aside()::aside", "the name a bad score file was moved to, for its message"},
    {"ui/screen.cpp", "*", "the open terminal"},
    {"ui/screen_draw.cpp", "*", "the open terminal: the cells the game wants on it"},
    {"ui/screen_input.cpp", "input_hooks", "the recorder or replay of the process's game, set once by the top"},
    {"ui/screen_keys.cpp", "*", "the open terminal: its keys"},
    {"ui/screen_output.cpp", "*", "the open terminal: the cells sent to it"},
    {"ui/screen_resize.cpp", "*", "the open terminal: its size"},
    {"ui/screen_signals.cpp", "*", "the open terminal: the signals that wake a wait for a key"},
    {"ui/viewer.cpp", "current_view", "the page on screen while the viewer shows one, and only then"},
    {"ui/viewer.cpp", "lcolor", "the viewer's pen, set before each page is drawn"},
    {"world/vision.cpp", "opaque", "work grid of one sight pass, filled before it is read"},
    {"world/vision.cpp", "passcells", "work rows of one sight pass, filled before they are drawn"},
    {"world/vision.cpp", "sight_widths", "memory of a function of the sight range alone"},
    {"world/vision.cpp", "torch_widths", "memory of a function of the light range alone"},
    {"world/vision.cpp", "terrain_cells()::cells", "memory of what the terrain table and colours give"},
};

struct writable_global {
    std::string source;
    std::string name;
};

// The names of the globals an object keeps in writable memory, as the C++ code names them
// (without "(anonymous namespace)::"); the compiler's and the sanitizers' own are left out.
std::vector<writable_global> writable_globals()
{
    std::vector<writable_global> found;
    for (const library_object &o : library_objects()) {
        std::istringstream listing(command_output("nm -f sysv '" + o.path + "' 2>/dev/null"));
        std::string line;
        while (std::getline(listing, line)) {
            // name | value | class | type | size | line | section
            std::vector<std::string> field;
            std::istringstream in(line);
            for (std::string f; std::getline(in, f, '|');) {
                const std::size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
                field.push_back(a == std::string::npos ? std::string() : f.substr(a, b - a + 1));
            }
            if (field.size() < 7 || field[3] != "OBJECT")
                continue;
            const std::string &section = field[6];
            if (section != ".bss" && section != ".data" && section != ".data.rel" && section != ".data.rel.local")
                continue;
            const std::string &symbol = field[0];
            if (symbol.rfind("_ZGV", 0) == 0 || symbol.rfind("__", 0) == 0 || symbol.rfind(".L", 0) == 0)
                continue;
            if (symbol.find("_is_a_session_part") != std::string::npos)
                continue; // the registration of a part
            std::string name = demangled(symbol);
            for (const std::string anon = "(anonymous namespace)::"; name.find(anon) != std::string::npos;)
                name.erase(name.find(anon), anon.size());
            found.push_back({o.source, name});
        }
    }
    return found;
}

TEST(Session, EveryWritableGlobalIsAPartOrTheProcesss)
{
    std::set<std::string> parts;
    for (int k = 0; k < session_part_count(); k++)
        parts.insert(session_part_name(k));
    const std::vector<writable_global> globals = writable_globals();
    ASSERT_GT(globals.size(), 30u) << "nm read nothing from the library's objects";

    std::set<std::string> named_parts, used_reasons;
    for (const writable_global &g : globals) {
        if (parts.count(g.name)) {
            named_parts.insert(g.name);
            continue;
        }
        bool process = false;
        for (const process_global &p : process_globals)
            if (g.source == p.source && (g.name == p.name || std::strcmp(p.name, "*") == 0)) {
                process = true;
                used_reasons.insert(std::string(p.source) + " " + p.name);
            }
        EXPECT_TRUE(process) << g.name << " (" << g.source
                             << ") is neither a part of the session (SESSION_PART beside its definition) nor "
                                "named here as the process's own";
    }
    for (const std::string &p : parts)
        EXPECT_TRUE(named_parts.count(p)) << "the part " << p << " is registered under a name no global has";
    for (const process_global &p : process_globals)
        EXPECT_TRUE(used_reasons.count(std::string(p.source) + " " + p.name))
            << p.name << " (" << p.source << ") is named as the process's own but is no longer there";
}

// What play leaves behind in the game's tables and in the modules' memory is gone after a
// reset, as it is in a new process.
TEST(Session, ResetForgetsWhatAGameLearntAndDid)
{
    _Tscroll *rumour = scroll_kind(SCR_RUMOUR);
    const _Tscroll at_start = *rumour;
    rumour->flags |= SCROLL_KNOWN | SCROLL_NAMED;
    std::strcpy(rumour->called, "gossip");
    Abyss[2].flags |= DLEV_VISITED;
    dungeonlist[ENTRANCE_ABYSS].flags |= DLEV_VISITED;
    std::strcpy(player.name, "Thha");
    player.inv.money = 40;
    GAME_NOTIFYFLAGS = NOTIFY_REDRAW;
    GAME_CHEATER = true;
    msg.newmsg("Something happened.", 7);

    session_reset();

    EXPECT_EQ(rumour->flags, at_start.flags);
    EXPECT_STREQ(rumour->called, "");
    EXPECT_EQ(Abyss[2].flags, 0);
    EXPECT_EQ(dungeonlist[ENTRANCE_ABYSS].flags, 0);
    EXPECT_EQ(Abyss[2].up, &Abyss[1]) << "the chains point into themselves again";
    EXPECT_EQ(player.name[0], 0);
    EXPECT_EQ(player.inv.money, 0u);
    EXPECT_EQ(GAME_NOTIFYFLAGS, 0u);
    EXPECT_FALSE(GAME_CHEATER);
    EXPECT_EQ(msg.newest(), nullptr);
}

// A new game's first load is weighed again, even one equal to the last game's.
TEST(Session, ResetForgetsTheLastBurden)
{
    const uint32_t heavy = 1000000;
    player.inv.weight = heavy;
    player_updateburden();
    const int burden = burden_condition(heavy, player_carrycapacity());
    ASSERT_GE(burden, 0);
    ASSERT_NE(cond_check(player.conditions, burden), 0);

    session_reset();
    player.inv.weight = heavy;
    player_updateburden();
    EXPECT_NE(cond_check(player.conditions, burden), 0);
}

} // namespace
