#pragma once
// Whether a text stood on a row of the screen at some moment, for tests that read what the
// terminal was sent: the game sends only the cells that change, in the order that costs
// least, so a text shown whole need not come in one piece. The bytes are those of the
// "screen" terminal of the curses fixture; anything but the cursor moves, the line moves and
// the erases only says how the text looks, and is passed over.
#include <string>
#include <vector>

inline bool ever_shown(const std::string &bytes, const std::string &text, int rows = 25, int cols = 80)
{
    std::vector<std::string> screen(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    int r = 0, c = 0;
    const auto clamp = [&] {
        r = r < 0 ? 0 : r >= rows ? rows - 1 : r;
        c = c < 0 ? 0 : c >= cols ? cols - 1 : c;
    };
    const auto scroll = [&] {
        screen.erase(screen.begin());
        screen.emplace_back(static_cast<std::size_t>(cols), ' ');
    };
    for (std::size_t k = 0; k < bytes.size(); k++) {
        const char ch = bytes[k];
        if (ch == '\033' && k + 1 < bytes.size()) {
            if (bytes[k + 1] == 'M') {
                r--;
                clamp();
                k++;
                continue;
            }
            if (bytes[k + 1] != '[') {
                k += bytes[k + 1] == '(' || bytes[k + 1] == ')' ? 2 : 1;
                continue;
            }
            std::size_t j = k + 2;
            int n[2] = {0, 0}, at = 0;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?')) {
                if (bytes[j] == ';')
                    at = at < 1 ? at + 1 : at;
                else if (bytes[j] != '?')
                    n[at] = n[at] * 10 + (bytes[j] - '0');
                j++;
            }
            if (j >= bytes.size())
                break;
            const int a = n[0] ? n[0] : 1;
            switch (bytes[j]) {
            case 'H': r = a - 1, c = (n[1] ? n[1] : 1) - 1; break;
            case 'G': c = a - 1; break;
            case 'd': r = a - 1; break;
            case 'C': c += a; break;
            case 'D': c -= a; break;
            case 'A': r -= a; break;
            case 'B': r += a; break;
            case 'K': screen[static_cast<std::size_t>(r)].replace(static_cast<std::size_t>(c), std::string::npos, static_cast<std::size_t>(cols - c), ' '); break;
            case 'J':
                screen[static_cast<std::size_t>(r)].replace(static_cast<std::size_t>(c), std::string::npos, static_cast<std::size_t>(cols - c), ' ');
                for (int below = r + 1; below < rows; below++)
                    screen[static_cast<std::size_t>(below)].assign(static_cast<std::size_t>(cols), ' ');
                break;
            default: break;
            }
            clamp();
            k = j;
            continue;
        }
        if (ch == '\r')
            c = 0;
        else if (ch == '\n') {
            if (r == rows - 1)
                scroll();
            else
                r++;
        } else if (ch == '\b')
            c = c > 0 ? c - 1 : 0;
        else if (ch == '\t')
            c = (c / 8 + 1) * 8;
        else if (static_cast<unsigned char>(ch) >= ' ') {
            screen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ch;
            if (screen[static_cast<std::size_t>(r)].find(text) != std::string::npos)
                return true;
            c++;
        }
        clamp();
    }
    return false;
}
