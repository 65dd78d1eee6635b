// The build's guard on the layers of the source tree: a file may include its own layer and
// the ones below it, never one above. Where a low layer needs something from higher up it
// calls a hook the top installs at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order is the rule itself: layers are compared as numbers, and a greater one is higher. A new
// layer must go in at its height, and its name at the same place in layer_names.
enum layer { BASE, TERMINAL, RANDOM, STATE, STORAGE, RULES, TOP };

// Indexed by enum layer, so both lists must keep the same order.
const char *const layer_names[] = {"base",    "terminal",   "random", "game state",
                                   "storage", "game rules", "top"};

// Paths below src/, most specific first; a trailing * matches any rest of the path.
struct layer_rule {
    // Only a * at the very end is special; anywhere else it is an ordinary character.
    const char *pattern;
    layer where;
};

const layer_rule layer_rules[] = {
    {"core/memory.*", BASE},
    {"core/record_codec.*", BASE},
    {"core/record_header.*", BASE},
    {"core/colour.h", BASE},
    {"core/direction.h", BASE},
    {"core/table.h", BASE},
    {"core/configvars.*", BASE},
    {"core/globals.h", BASE},
    {"core/errors.h", BASE},
    {"core/unfinished.h", BASE},
    {"core/unfinished.cpp", TERMINAL},
    {"ui/*", TERMINAL},
    {"random/*", RANDOM},
    {"core/globals.cpp", STATE},
    {"world/level.*", STATE},
    {"world/terrain.cpp", STATE},
    {"world/vision_terrain.h", STATE},
    {"player/names_random.*", RANDOM},
    {"player/classes.*", STATE},
    {"player/player.h", STATE},
    {"player/player_codec.cpp", STATE},
    {"player/stats.*", STATE},
    {"player/skills.*", STATE},
    {"player/skill_tables.cpp", STATE},
    {"items/itemlist*", RULES},
    {"items/*", STATE},
    {"creatures/create*", RULES},
    {"creatures/path_find*", RULES},
    {"creatures/behaviour*", RULES},
    {"creatures/combat*", RULES},
    {"creatures/damage*", RULES},
    {"creatures/missile*", RULES},
    {"creatures/spell_cast*", RULES},
    {"creatures/scroll_read*", RULES},
    {"creatures/talk*", RULES},
    {"creatures/quest_log*", STATE},
    {"creatures/quest*", RULES},
    {"creatures/uniques*", RULES},
    {"creatures/*", STATE},
    {"time/*", STATE},
    {"storage/*", STORAGE},
    {"world/*", RULES},
    {"player/*", RULES},
    {"core/*", TOP},
    {"main.cpp", TOP},
};

bool matches(const std::string &pattern, const std::string &path)
{
    // Compares only the part before the star: core/memory.* accepts core/memory.h and
    // core/memory.cpp. A path shorter than that part does not match.
    if (!pattern.empty() && pattern.back() == '*')
        return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return path == pattern;
}

int layer_of(const std::string &path)
{
    for (const layer_rule &r : layer_rules)
        if (matches(r.pattern, path))
            return r.where;
    // Outside the enum, and below each of its values, to mean that no rule matched.
    return -1;
}

bool is_source(const fs::path &p)
{
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// What follows `#include` on a line: "x" or <x> with its delimiters, or empty.
std::string include_of(const std::string &line)
{
    std::size_t k = line.find_first_not_of(" \t");
    if (k == std::string::npos || line[k] != '#')
        return {};
    // Blanks are allowed before and after the #, so an indented directive counts as well.
    k = line.find_first_not_of(" \t", k + 1);
    if (k == std::string::npos || line.compare(k, 7, "include") != 0)
        return {};
    k = line.find_first_not_of(" \t", k + 7);
    // A longer word such as include_next stops here, since the next character is neither
    // delimiter.
    if (k == std::string::npos || (line[k] != '"' && line[k] != '<'))
        return {};
    // The closing delimiter has to fit the opening one. Whatever follows it, such as a comment, is
    // dropped, and a missing one gives an empty result.
    const std::size_t end = line.find(line[k] == '"' ? '"' : '>', k + 1);
    return end == std::string::npos ? std::string() : line.substr(k, end - k + 1);
}

// Every breach of the layers under `src`, one readable line each.
std::vector<std::string> layer_violations(const fs::path &src)
{
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && is_source(e.path()))
            files.push_back(e.path());
    for (const fs::path &file : files) {
        // Relative to src and with forward slashes on every platform, as the patterns are written.
        const std::string name = fs::relative(file, src).generic_string();
        const int from = layer_of(name);
        if (from < 0) {
            found.push_back(name + " belongs to no layer: add it to the table of layers");
            // Without a layer there is nothing to compare, so the file gets this one line and its
            // includes are not read.
            continue;
        }
        std::ifstream in(file);
        std::string line;
        // Works line by line without a preprocessor, so an include inside an #if counts whether or
        // not it would be compiled.
        while (std::getline(in, line)) {
            const std::string inc = include_of(line);
            if (inc.empty())
                continue;
            const std::string target = inc.substr(1, inc.size() - 2);
            if (inc[0] == '<') {
                // The last test accepts names that begin with ncurses, such as ncursesw/curses.h.
                const bool curses = target == "curses.h" || target == "ncurses.h" || target == "term.h" ||
                                    target.rfind("ncurses", 0) == 0;
                if (curses && name != "ui/screen.cpp")
                    found.push_back(name + " includes <" + target +
                                    ">: only ui/screen.cpp talks to the terminal");
                // Other headers in angle brackets belong to no layer and pass.
                continue;
            }
            // Tried from src first, then from the including file's own directory.
            fs::path resolved = src / target;
            if (!fs::exists(resolved))
                resolved = file.parent_path() / target;
            if (!fs::exists(resolved)) {
                found.push_back(name + " includes \"" + target + "\", which is no file under src/");
                continue;
            }
            // canonical removes .. and symbolic links, so a header gets the same name by whichever
            // way it was included. src goes through it too, or the relative path could come out
            // wrong.
            const std::string to_name =
                fs::relative(fs::canonical(resolved), fs::canonical(src)).generic_string();
            const int to = layer_of(to_name);
            // An equal layer passes. A target without a layer is -1 and passes here; if it is a .h
            // or .cpp file under src, it is reported on its own turn.
            if (to > from)
                found.push_back(name + " (" + layer_names[from] + ") includes \"" + target + "\" (" +
                                layer_names[to] + "): a layer may only include its own and lower ones");
        }
    }
    return found;
}

TEST(Layers, NoFileIncludesAHigherLayer)
{
    const std::vector<std::string> found = layer_violations(fs::path(MORVANE_SOURCE_DIR) / "src");
    // One failure for each breach, so a single run lists them all.
    for (const std::string &v : found)
        ADD_FAILURE() << v;
}

// The guard itself, on a small tree with one file of each kind of fault.
TEST(Layers, TheGuardNamesEachFault)
{
    // The process number keeps test runs at the same time apart. A tree left by an earlier process
    // of that number is removed first.
    const fs::path root = fs::temp_directory_path() / ("morvane_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto put = [&](const char *name, const char *text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    put("core/startup.h", "#pragma once\n");
    put("core/memory.h", "#pragma once\n");
    // The one file allowed to include curses; it must not appear in the result.
    put("ui/screen.cpp", "#include <curses.h>\n#include \"core/memory.h\"\n");
    // Has odd spacing and a trailing comment, to test the reading of the directive too. Its last
    // include is allowed and must give no line.
    put("ui/text.cpp",
        "  #  include \"core/startup.h\" // up\n#include <ncurses.h>\n#include \"core/memory.h\"\n");
    put("world/level.cpp", "#include \"core/startup.h\"\n#include \"ui/gone.h\"\n");
    put("sound/mixer.cpp", "#include \"core/memory.h\"\n");

    std::vector<std::string> found = layer_violations(root);
    // The order of a directory walk is not defined, so the lines are sorted before they are
    // compared.
    std::sort(found.begin(), found.end());
    // Comes before the check, so the tree is gone even when the comparison fails.
    fs::remove_all(root);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "sound/mixer.cpp belongs to no layer: add it to the table of layers",
                         "ui/text.cpp (terminal) includes \"core/startup.h\" (top): a layer may only include "
                         "its own and lower ones",
                         "ui/text.cpp includes <ncurses.h>: only ui/screen.cpp talks to the terminal",
                         "world/level.cpp (game state) includes \"core/startup.h\" (top): a layer may only "
                         "include its own and lower ones",
                         "world/level.cpp includes \"ui/gone.h\", which is no file under src/",
                     }));
}

} // namespace
