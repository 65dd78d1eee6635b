// The lines of an asciinema v2 cast file.
#include <cstdio>

#include "core/replay.h"

std::string cast_json_text(const std::string &bytes)
{
    std::string out = "\"";
    // Read as unsigned, so a byte such as 0xE9 compares as 233 and takes the escape branch, not as
    // a negative number.
    for (unsigned char c : bytes) {
        char esc[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || c >= 0x80) {
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string cast_header(int cols, int lines, long long timestamp, const std::string &title)
{
    char head[160];
    std::snprintf(head, sizeof head, "{\"version\": 2, \"width\": %d, \"height\": %d, \"timestamp\": %lld, ", cols,
                  lines, timestamp);
    // The title is joined on outside the fixed buffer, so a long one is not cut off.
    return head + std::string("\"title\": ") + cast_json_text(title) +
           ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
}

std::string cast_line(double seconds, char kind, const std::string &data)
{
    char at[48];
    // Times before the start count as zero; 1.5 with kind 'o' gives [1.500000, "o", and then the
    // data.
    std::snprintf(at, sizeof at, "[%.6f, \"%c\", ", seconds < 0 ? 0.0 : seconds, kind);
    return at + cast_json_text(data) + "]\n";
}
