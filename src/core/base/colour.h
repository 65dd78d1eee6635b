#pragma once
// The 32 game colours by name; the numbers index the screen layer's colour table.
// 0..7 plain, +8 bright, +16 blinking, +24 bright and blinking.
enum colour : int {
    C_BLACK = 0,
    C_RED,
    C_GREEN,
    C_YELLOW,
    C_BLUE,
    C_MAGENTA,
    C_CYAN,
    C_WHITE, // plain text
    C_GRAY,
    C_LRED,
    C_LGREEN,
    C_LYELLOW,
    C_LBLUE,
    C_LMAGENTA,
    C_LCYAN,
    C_LWHITE,
    C_BLACK_BLINK,
    C_RED_BLINK,
    C_GREEN_BLINK,
    C_YELLOW_BLINK,
    C_BLUE_BLINK,
    C_MAGENTA_BLINK,
    C_CYAN_BLINK,
    C_WHITE_BLINK,
    C_GRAY_BLINK,
    C_LRED_BLINK, // internal errors
    C_LGREEN_BLINK,
    C_LYELLOW_BLINK,
    C_LBLUE_BLINK,
    C_LMAGENTA_BLINK,
    C_LCYAN_BLINK,
    C_LWHITE_BLINK,
    C_COUNT
};
static_assert(C_COUNT == 32);
