/*
 * Reads the list of object files that the build wrote and pairs each path with the source it came
 * from, and helps examine them by capturing a shell command's output and by turning linker symbols
 * into C++ names.
 */
#include "support/library_objects.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

std::vector<library_object> library_objects()
{
    std::vector<library_object> objects;
    std::ifstream list(MORVANE_LIBRARY_OBJECTS);
    std::string path;
    const std::string marker = "/src/";
    while (std::getline(list, path)) {
        if (path.empty())
            continue;
        // ".../morvane_lib.dir/src/ui/screen.cpp.o" comes from "ui/screen.cpp"
        const std::size_t at = path.rfind(marker);
        // rfind finds the last /src/, so a checkout below another src directory still gives
        // "ui/screen.cpp"; a path without the marker is kept whole.
        std::string source = at == std::string::npos ? path : path.substr(at + marker.size());
        if (source.size() > 2 && source.compare(source.size() - 2, 2, ".o") == 0)
            source.resize(source.size() - 2);
        objects.push_back({source, path});
    }
    return objects;
}

std::string command_output(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string demangled(const std::string &symbol)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with std::free.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}
