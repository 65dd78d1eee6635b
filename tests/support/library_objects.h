#pragma once
// The objects of the game library as the build lists them, and what the binary tools say of
// them: the layer test reads the symbols they use, the session test their writable globals.
#include <string>
#include <vector>

struct library_object {
    std::string source; // below src/, e.g. "ui/screen.cpp"
    std::string path;   // the object file
};

std::vector<library_object> library_objects();
// What a shell command printed on standard output (nothing when it could not run).
std::string command_output(const std::string &command);
// The C++ name of a mangled symbol; the symbol itself when it is no C++ name.
std::string demangled(const std::string &symbol);
