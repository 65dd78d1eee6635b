// The build's guard on the layers of the source tree. Every folder under src/ is one layer;
// a file may include its own layer and the ones below it, and an object of the library may
// use symbols defined in its own layer and below, never above. Where a low layer needs
// something from higher up it calls a hook the top installs at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/library_objects.h"

namespace fs = std::filesystem;

namespace {

enum layer { BASE, RANDOM, TERMINAL, STATE, STORAGE, RULES, TOP };

const char *const layer_names[] = {"base",    "random",     "terminal", "game state",
                                   "storage", "game rules", "top"};

// Each folder below src/ (its own files, not its subfolders) and its layer; "" is src/ itself.
struct folder_layer {
    const char *folder;
    layer where;
};

const folder_layer folder_layers[] = {
    {"core/base", BASE},
    {"random", RANDOM},
    {"ui", TERMINAL},
    {"world/state", STATE},
    {"creatures/state", STATE},
    {"items/state", STATE},
    {"player/state", STATE},
    {"time", STATE},
    {"storage", STORAGE},
    {"world", RULES},
    {"creatures", RULES},
    {"items", RULES},
    {"player", RULES},
    {"core", TOP},
    {"", TOP},
};

int layer_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    for (const folder_layer &f : folder_layers)
        if (folder == f.folder)
            return f.where;
    return -1;
}

// The files of the terminal layer that talk to curses; the rest of it, and of the game,
// goes through them.
const char *const curses_files[] = {"ui/screen.cpp", "ui/screen_draw.cpp", "ui/screen_keys.cpp",
                                    "ui/screen_output.cpp"};

bool talks_to_curses(const std::string &name)
{
    return std::find(std::begin(curses_files), std::end(curses_files), name) != std::end(curses_files);
}

std::string curses_rule()
{
    std::string files;
    for (const char *f : curses_files)
        files += (files.empty() ? "" : ", ") + std::string(f);
    return "only " + files + " talk to curses";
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

// Every breach of the layers by an include under `src`, one readable line each.
std::vector<std::string> include_violations(const fs::path &src)
{
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && is_source(e.path()))
            files.push_back(e.path());
    for (const fs::path &file : files) {
        const std::string name = fs::relative(file, src).generic_string();
        const int from = layer_of(name);
        if (from < 0) {
            found.push_back(name + " lies in a folder of no layer: add the folder to the table of layers");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const std::string inc = include_of(line);
            if (inc.empty())
                continue;
            const std::string target = inc.substr(1, inc.size() - 2);
            if (inc[0] == '<') {
                const bool curses = target == "curses.h" || target == "ncurses.h" || target == "term.h" ||
                                    target.rfind("ncurses", 0) == 0;
                if (curses && !talks_to_curses(name))
                    found.push_back(name + " includes <" + target + ">: " + curses_rule());
                continue;
            }
            fs::path resolved = src / target;
            if (!fs::exists(resolved))
                resolved = file.parent_path() / target;
            if (!fs::exists(resolved)) {
                found.push_back(name + " includes \"" + target + "\", which is no file under src/");
                continue;
            }
            const std::string to_name =
                fs::relative(fs::canonical(resolved), fs::canonical(src)).generic_string();
            const int to = layer_of(to_name);
            if (to > from)
                found.push_back(name + " (" + layer_names[from] + ") includes \"" + target + "\" (" +
                                layer_names[to] + "): a layer may only include its own and lower ones");
        }
    }
    return found;
}

// ---- Links ------------------------------------------------------------------------------

// What one object of the library defines (strongly: weak definitions are the inline code of
// headers, which the include check covers) and what it leaves for others to define.
struct object_symbols {
    std::string source; // below src/, e.g. "ui/screen.cpp"
    std::vector<std::string> defines;
    std::vector<std::string> uses;
};

// Reads the portable listing of `nm -P` (name, type, and more) into what it defines and uses.
object_symbols read_nm_listing(const std::string &source, const std::string &listing)
{
    object_symbols o{source, {}, {}};
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, type;
        if (!(fields >> name >> type) || type.size() != 1)
            continue;
        const char t = type[0];
        if (t == 'U')
            o.uses.push_back(name);
        else if (t == 'T' || t == 'D' || t == 'B' || t == 'R' || t == 'G' || t == 'S' || t == 'C')
            o.defines.push_back(name);
    }
    return o;
}

// Every use of a symbol that a higher layer defines, one readable line each.
std::vector<std::string> link_violations(const std::vector<object_symbols> &objects)
{
    std::map<std::string, const object_symbols *> definer;
    for (const object_symbols &o : objects)
        for (const std::string &s : o.defines)
            definer[s] = &o;
    std::vector<std::string> found;
    for (const object_symbols &o : objects) {
        const int from = layer_of(o.source);
        if (from < 0)
            continue; // named by the include check
        std::set<std::string> seen;
        for (const std::string &s : o.uses) {
            const auto d = definer.find(s);
            if (d == definer.end() || !seen.insert(s).second)
                continue;
            const int to = layer_of(d->second->source);
            if (to > from)
                found.push_back(o.source + " (" + layer_names[from] + ") uses " + demangled(s) + ", defined in " +
                                d->second->source + " (" + layer_names[to] +
                                "): a layer may only use its own and lower ones");
        }
    }
    return found;
}

// The library's objects as the build lists them, each read through nm.
std::vector<object_symbols> library_symbols()
{
    std::vector<object_symbols> objects;
    for (const library_object &o : library_objects())
        objects.push_back(read_nm_listing(o.source, command_output("nm -P '" + o.path + "' 2>/dev/null")));
    return objects;
}

// ---- The README's list of layers --------------------------------------------------------

// The folders each numbered entry of the README's "### Layers" section names, by layer name:
// every `folder/` in backticks, and `main.cpp` for src/ itself.
std::map<std::string, std::set<std::string>> readme_layers(const fs::path &readme)
{
    std::map<std::string, std::set<std::string>> layers;
    std::ifstream in(readme);
    std::string line, current;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) {
            inside = line == "### Layers";
            current.clear();
            continue;
        }
        if (!inside)
            continue;
        const std::size_t dot = line.find(". **");
        if (dot != std::string::npos && dot > 0 && line.find_first_not_of("0123456789") == dot) {
            const std::size_t end = line.find("**", dot + 4);
            current = line.substr(dot + 4, end - dot - 4);
            layers[current];
        } else if (line.empty() || line[0] != ' ') {
            current.clear();
        }
        if (current.empty())
            continue;
        for (std::size_t k = line.find('`'); k != std::string::npos; k = line.find('`', k + 1)) {
            const std::size_t e = line.find('`', k + 1);
            if (e == std::string::npos)
                break;
            const std::string word = line.substr(k + 1, e - k - 1);
            if (word == "main.cpp")
                layers[current].insert("");
            else if (word.size() > 1 && word.back() == '/')
                layers[current].insert(word.substr(0, word.size() - 1));
            k = e;
        }
    }
    return layers;
}

TEST(Layers, NoFileIncludesAHigherLayer)
{
    for (const std::string &v : include_violations(fs::path(MORVANE_SOURCE_DIR) / "src"))
        ADD_FAILURE() << v;
}

TEST(Layers, NoObjectUsesAHigherLayer)
{
    const std::vector<object_symbols> objects = library_symbols();
    ASSERT_GT(objects.size(), 50u) << "the build's list of objects is missing";
    std::size_t defined = 0;
    for (const object_symbols &o : objects)
        defined += o.defines.size();
    ASSERT_GT(defined, 500u) << "nm read nothing from the objects";
    for (const std::string &v : link_violations(objects))
        ADD_FAILURE() << v;
}

TEST(Layers, EveryFolderHasALayer)
{
    const fs::path src = fs::path(MORVANE_SOURCE_DIR) / "src";
    std::set<std::string> folders{""};
    for (const auto &e : fs::recursive_directory_iterator(src))
        if (e.is_directory())
            folders.insert(fs::relative(e.path(), src).generic_string());
    std::set<std::string> tabled;
    for (const folder_layer &f : folder_layers)
        tabled.insert(f.folder);
    EXPECT_EQ(folders, tabled);
}

TEST(Layers, TheReadmeNamesTheFoldersOfEachLayer)
{
    std::map<std::string, std::set<std::string>> tabled;
    for (const folder_layer &f : folder_layers)
        tabled[layer_names[f.where]].insert(f.folder);
    EXPECT_EQ(readme_layers(fs::path(MORVANE_SOURCE_DIR) / "README.md"), tabled);
}

// The include guard itself, on a small tree with one file of each kind of fault.
TEST(Layers, TheIncludeGuardNamesEachFault)
{
    const fs::path root = fs::temp_directory_path() / ("morvane_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto put = [&](const char *name, const char *text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    put("core/startup.h", "#pragma once\n");
    put("core/base/memory.h", "#pragma once\n");
    for (const char *f : curses_files)
        put(f, "#include <curses.h>\n#include \"core/base/memory.h\"\n");
    put("ui/text.cpp",
        "  #  include \"core/startup.h\" // up\n#include <ncurses.h>\n#include \"core/base/memory.h\"\n");
    put("world/state/level.cpp", "#include \"core/startup.h\"\n#include \"ui/gone.h\"\n");
    put("sound/mixer.cpp", "#include \"core/base/memory.h\"\n");

    std::vector<std::string> found = include_violations(root);
    std::sort(found.begin(), found.end());
    fs::remove_all(root);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "sound/mixer.cpp lies in a folder of no layer: add the folder to the table of layers",
                         "ui/text.cpp (terminal) includes \"core/startup.h\" (top): a layer may only include "
                         "its own and lower ones",
                         "ui/text.cpp includes <ncurses.h>: only ui/screen.cpp, ui/screen_draw.cpp, "
                         "ui/screen_keys.cpp, ui/screen_output.cpp talk to curses",
                         "world/state/level.cpp (game state) includes \"core/startup.h\" (top): a layer may "
                         "only include its own and lower ones",
                         "world/state/level.cpp includes \"ui/gone.h\", which is no file under src/",
                     }));
}

// The link guard on listings as nm prints them: a use upward is named once, uses of the
// own layer, of lower ones, of weak (inline) definitions and of the runtime are not.
TEST(Layers, TheLinkGuardNamesAUseUpward)
{
    const std::vector<object_symbols> objects = {
        read_nm_listing("core/errors.cpp", "SIGINT_PENDING B 0 4\n_Z8ERROROUTPKc T 10 20\n"),
        read_nm_listing("ui/screen.cpp", "SIGINT_PENDING U\nSIGINT_PENDING U\n_Z5beepsv T 0 8\n"
                                         "_Z6inlinev W 0 4\nmemcpy U\n"),
        read_nm_listing("world/turn.cpp", "_Z5beepsv U\n_Z6inlinev U\n"),
    };
    EXPECT_EQ(link_violations(objects),
              (std::vector<std::string>{"ui/screen.cpp (terminal) uses SIGINT_PENDING, defined in "
                                        "core/errors.cpp (top): a layer may only use its own and lower ones"}));
}

} // namespace
