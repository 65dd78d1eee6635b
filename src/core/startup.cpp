#include "core/startup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/hooks.h"
#include "core/base/memory.h"
#include "core/commands.h"
#include "core/errors.h"
#include "core/replay.h"
#include "creatures/state/races.h"
#include "items/itemlist.h"
#include "items/state/create.h"
#include "player/birth.h"
#include "player/dump.h"
#include "player/experience.h"
#include "player/state/classes.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "random/dice.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "storage/recording.h"
#include "storage/savegame.h"
#include "storage/score.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/display.h"
#include "world/generate.h"
#include "world/state/level.h"
#include "world/turn.h"
#include "world/vision.h"

namespace {

struct logo_line {
    int colour;
    const char *text;
};

// Stored from the bottom of the screen upwards: show_logo launches index 0 first and gives it the
// lowest target row. The null text ends the list, so new lines go before it.
const logo_line txt_logo[] = {
    {C_CYAN, "Feedback and bug reports: morvane-team@example.org"},
    {C_CYAN, "Programming and design by the Morvane team"},
    {C_WHITE, ""},
    {C_YELLOW, "A roguelike fantasy roleplaying game."},
    {C_WHITE, ""},
    {C_WHITE, "#########################     "},
    {C_WHITE, "#.......................#     "},
    {C_WHITE, "#######################.#     "},
    {C_WHITE, "   Legend of Morvane  #.######"},
    {C_WHITE, "###########      The  #......+"},
    {C_WHITE, "#.........#           #.######"},
    {C_WHITE, "#....$....#############.#     "},
    {C_WHITE, "#.................@.....#     "},
    {C_WHITE, "#########################     "},
    {C_WHITE, ""},
    {C_RED, "Welcome to "},
    {C_BLACK, nullptr},
};

const char txt_cmdhelp[] = "The following command line parameters are available:\n\n"
                           "-l      license\n"
                           "-s      skip the animated logo at startup\n"
                           "-?      this help\n"
                           "-debug  start the game in debug mode\n\n";

const char txt_license[] =
    "Legend of Morvane is free software.\n\n"
    "You may copy and give away this game, its data files and its source, whole\n"
    "and unchanged, to anyone, as long as you ask nothing for it beyond the cost\n"
    "of the copy and keep this notice with it. You may change it for yourself;\n"
    "changed copies you give away must say that they were changed, and by whom.\n\n"
    "The game comes without any warranty: you play it at your own risk.\n\n";

const char txt_notice[] = "(c) 2026 the Morvane team";

void progress(const char *text)
{
    my_cputs_init(C_LYELLOW, true, text);
}

void show_title()
{
    int l = SCREEN_LINES;
    my_setcolor(C_LGREEN);
    my_cputs(l / 2 - 1, "the");
    my_cputs(l / 2, "Legend of Morvane");
    my_setcolor(C_LYELLOW);
    my_cputs(l / 2 + 1, "V0.34.15-Linux (Mon Apr 19 03:24:42 1999)");
    my_cputs(l / 2 + 2, txt_notice);
    // Seen with the first progress line, which follows at once.
    my_refresh_later();
}

// The whole game screen again after a resize, unless a page or dialogue (character
// creation, a list) has taken the screen: that stays as it was. A cursor that waited on the
// player (the command prompt) stays on him, as after C-r: the map window keeps to the right
// edge, so his column moves with the width. Elsewhere the messages drawn last leave it at
// their end, where a question waits.
void redraw_game_screen()
{
    if (!c_level || !c_level->loc[0] || !game_screen_showing())
        return;
    const screen_layout was = screen_before_resize();
    const bool on_player = was.row == player.scry + 1 && was.col == was.cols - MAPWIN_SIZEX + player.scrx - 1;
    do_redraw(c_level);
    int col, row;
    if (on_player && map_to_screen(player.x, player.y, &col, &row))
        my_gotoxy(col, row);
}

// What the message line's second row covered, once it is free again.
void redraw_under_messages()
{
    if (c_level && c_level->loc[0])
        show_under_messages(c_level);
}

// What the lower layers ask of the game: whether the player sees a square.
bool player_sees_square(const level_type *level, int x, int y)
{
    // A column past the map is answered here, before the lookup; a null square from level_square
    // likewise counts as not in view.
    if (x >= LEVEL_MAXX)
        return false;
    const levelsquare *sq = level_square(level, x, y);
    return sq && (sq->flags & SQ_INVIEW) != 0;
}

// The start-up stages, each shown by its progress line before it runs. A stage that
// returns false has told the player why; the game then ends with status 10.
bool stage_globals()
{
    init_game();
    return true;
}

// Has to run before the time jump and the level, since the start date already draws from RANDU.
bool stage_dice()
{
    initdice(0);
    return true;
}

bool stage_tables()
{
    init_tables();
    init_exptable();
    return true;
}

bool stage_spells()
{
    init_spellskills();
    return true;
}

bool stage_errorhandlers()
{
    // A failure here does not stop the start: the player presses a key and the remaining stages
    // run.
    if (!init_errorhandlers()) {
        showmore(false, false);
        my_getch();
    }
    return true;
}

bool stage_level()
{
    // calloc leaves loc[0] zero, so a resize during the next stages finds a level but does not try
    // to draw it.
    c_level = static_cast<level_type *>(std::calloc(1, sizeof(level_type)));
    if (!c_level) {
        my_cputs_init(C_LRED, false, "Error! No memory for level data!");
        screen_stop_reason("Error! No memory for level data!");
        return false;
    }
    mem_clear(c_level, sizeof(level_type));
    return true;
}

bool stage_directories()
{
    if (!init_directories())
        return false;
    // The recording starts as soon as it has a place; what the game read before is kept.
    recording_open();
    outside_file("outworld.map", OUTSIDE_CHECK);
    outside_file("morvane/error.log", OUTSIDE_PRESENCE);
    return true;
}

bool stage_config()
{
    config_load();
    return true;
}

bool stage_player()
{
    player_init();
    return true;
}

bool stage_items()
{
    inititems();
    init_worldtables();
    init_creaturetables();
    init_classes();
    // DEBUGMODE can be read here because both the arguments and the configuration stage come
    // earlier.
    if (CONFIGVARS.DEBUGMODE)
        items_printcounts();
    return true;
}

// The start date is drawn field by field in this order; a seed replays it.
bool stage_timejump()
{
    // The ranges are years 1200 to 1299, months 0 to 11, days 0 to 28, hours 6 to 18 and minutes 0
    // to 59. The fields stay in globals because morvane_main sets the clock a second time from
    // them once the character's age is known.
    cyear = static_cast<int16_t>(1200 + RANDU(100));
    cmonth = static_cast<int16_t>(RANDU(12));
    cday = static_cast<int16_t>(RANDU(29));
    chour = static_cast<int16_t>(6 + RANDU(13));
    cmin = static_cast<int16_t>(RANDU(60));
    worldtime.set(cyear, cmonth, cday, chour, cmin);
    return true;
}

bool stage_newlevel()
{
    createlevel(c_level);
    return true;
}

struct startup_stage {
    const char *label;
    bool (*run)();
};

// Run from top to bottom. The dice come before the stages that draw random numbers, and the
// level's memory before the stage that generates a level in it.
const startup_stage startup_stages[] = {
    {"Global game data...", stage_globals},
    {"Random system and dice...", stage_dice},
    {"Tables and global variables...", stage_tables},
    {"Magic spells ...", stage_spells},
    {"Signal (error) handlers...", stage_errorhandlers},
    {"Level structures and memory...", stage_level},
    {"Directories and files...", stage_directories},
    {"Loading configuration file...", stage_config},
    {"Player...", stage_player},
    {"Items...", stage_items},
    {"Performing a transdimensional time jump...", stage_timejump},
    {"Creating a new level...", stage_newlevel},
};

bool saved_for_quitting(bool &saved);
void end_of_game(bool saved);

} // namespace

void install_game_hooks()
{
    game_hooks = {
        .redraw = redraw_game_screen,
        .under_messages = redraw_under_messages,
        .sees_square = player_sees_square,
        .interrupt = handle_pending_interrupt,
        .hangup = handle_pending_hangup,
        .before_fatal = free_before_fatal,
    };
}

int logo_row(int step, int lines, int target)
{
    // The sine makes the line fall fast at first and slow down as step nears 90. With 25 lines,
    // step 0 gives row 1 and step 30 gives 1 + 24 * 0.5 = 13.
    int row = 1 + static_cast<int>((lines - 1) * std::sin(step * 3.141592654 / 180));
    // On a tall screen one step can jump over the target row; the line would never stop.
    return row > target ? target : row;
}

// Animates up to eight lines at once, each in a slot that is free while its index is -1. Every
// pass moves each busy slot by one step, and a slot is freed for a later line when its text
// reaches the target row. The loop ends after a pass in which no line was launched and none is
// still on its way.
void show_logo()
{
    struct slot {
        int index;
        int step;
        int row;
        int prev;
        int target;
    };
    const int l = SCREEN_LINES;
    slot slots[8];
    for (auto &s : slots)
        s = {-1, 0, 1, 1, 1};
    int launch = 0;
    int next = 0;
    hidecursor();
    bool active = true;
    while (active) {
        active = false;
        bool allowed = false;
        // Lets one line start in every tenth pass, which keeps the falling lines apart; allowed is
        // cleared by the first free slot that uses it.
        if (launch == 0) {
            launch = 10;
            allowed = true;
        }
        launch--;
        for (auto &s : slots) {
            if (s.index < 0) {
                if (txt_logo[next].text && allowed) {
                    s.index = next;
                    s.step = 0;
                    s.row = s.prev = 1;
                    // On 25 lines index 0 stops on row 21 and index 15, the last text, on row 6.
                    s.target = l - 4 - next;
                    allowed = false;
                    active = true;
                    next++;
                }
                continue;
            }
            s.prev = s.row;
            s.row = logo_row(s.step, l, s.target);
            // Wipes the row of the previous step first, or the falling text would leave a trail of
            // copies.
            clearline(s.prev);
            my_setcolor(txt_logo[s.index].colour);
            my_cputs(s.row, txt_logo[s.index].text);
            my_refresh();
            my_delay(3);
            s.step++;
            if (s.row == s.target)
                s.index = -1;
            else
                active = true;
        }
    }
    showcursor();
}

int morvane_main(int argc, char **argv)
{
    install_game_hooks();
    GAME_NOT_ALIVE = false;
    GAME_CHEATER = false;
    GAME_SAVE_SETTLED = false;
    GAME_SCORE_RECORDED = false;
    config_init();

    bool animated = false;
    const char *replay_file = nullptr;
    bool cast = false;
    for (int k = 1; k < argc; k++) {
        if (my_stricmp(argv[k], "-debug") == 0) {
            CONFIGVARS.DEBUGMODE = 1;
        } else if (my_stricmp(argv[k], "-?") == 0) {
            std::fputs(txt_cmdhelp, stdout);
            return 0;
        } else if (my_stricmp(argv[k], "-s") == 0) {
            animated = true;
        } else if (my_stricmp(argv[k], "-l") == 0) {
            std::fputs(txt_license, stdout);
            return 0;
        } else if (my_stricmp(argv[k], "-replay") == 0 || my_stricmp(argv[k], "-cast") == 0) {
            if (k + 1 >= argc) {
                std::fprintf(stderr, "%s needs the recording to play: %s FILE\n", argv[k], argv[k]);
                return 1;
            }
            cast = my_stricmp(argv[k], "-cast") == 0;
            replay_file = argv[++k];
        } else {
            std::fprintf(stderr, "Unknown command \"%s\" in parameter list!\n", argv[k]);
            return 1;
        }
    }

    if (replay_file)
        return replay_main(replay_file, cast);
    record_game(animated);
    return play_game(animated);
}

int play_game(bool animated)
{
    my_initscr();
    // The title starts on a clean screen, also after the colour test of debug mode.
    my_clrscr();
    if (animated)
        show_logo();
    else
        show_title();

    global_initmode = true;
    for (const startup_stage &stage : startup_stages) {
        progress(stage.label);
        if (!stage.run()) {
            // The terminal must not stay in the game's input mode.
            showcursor();
            my_endwin();
            std::free(c_level);
            c_level = nullptr;
            return 10;
        }
    }
    progress("Initialization ok!");
    my_setcolor(C_LGREEN);
    my_cputs(SCREEN_LINES, "[continue]");
    my_getch();

    cyearadd = static_cast<int16_t>(player_born());
    global_initmode = false;
    recording_name(player.name);
    if (cyearadd >= 0) {
        worldtime.set(static_cast<int16_t>(cyear + cyearadd), cmonth, cday, chour, cmin);
        std::snprintf(tempstr, sizeof tempstr, "%d years later, you suddenly find yourself in a small cave...",
                      cyearadd);
        msg.newmsg(tempstr, C_LWHITE);
    }
    // The town is outdoors: its hours are announced as on every later visit.
    worldtime.set_events(player_outdoors());
    my_setcolor(C_WHITE);
    do_redraw(c_level);
    // The messages of the start greet the player on the first screen; their (more) keys
    // only page through them.
    msg.notice();
    int col, row;
    if (map_to_screen(player.x, player.y, &col, &row))
        my_gotoxy(col, row);

    drawmode = false;
    editmode = false;
    bool saved = false;
    for (;;) {
        while (!GAME_NOT_ALIVE) {
            if (player.alive == 0)
                break;
            read_cmd();
            if (editmode && drawmode) {
                set_terrain(c_level, player.x, player.y, editerrain);
                GAME_NOTIFYFLAGS |= NOTIFY_MAP;
            }
            game_passturn(c_level, true, true);
        }
        if (saved_for_quitting(saved))
            break;
        GAME_NOT_ALIVE = false;
        do_redraw(c_level);
    }
    end_of_game(saved);
    return 0;
}

namespace {

// The save question of a quit; false when the save failed and the player goes back to the
// game rather than lose it. `saved` tells whether the game was saved.
bool saved_for_quitting(bool &saved)
{
    saved = false;
    if (!GAME_NOT_ALIVE || !player.alive || GAME_CHEATER || !confirm_yn("Do you want to save", true, true))
        return true;
    my_clrscr();
    saved = save();
    if (!saved)
        my_printw("Save failed!\n");
    showmore(false, false);
    my_clrscr();
    return saved || confirm_yn("Quit anyway", false, true);
}

// Where the end names the character dump: below the score table, on a page of its own when
// the table has filled this one.
void tell_dump(bool written, const std::string &path, const std::string &why)
{
    if (my_gety() + 2 > SCREEN_LINES - 1) {
        showmore(false, false);
        my_clrscr();
    }
    my_setcolor(C_WHITE);
    if (written)
        my_printw("\nCharacter dump written to %s.\n", path.c_str());
    else
        my_printw("\nCan't write the character dump (%s).\n", why.c_str());
}

void end_of_game(bool saved)
{
    GAME_SAVE_SETTLED = true;
    // First, while everything is as it was when the game ended.
    std::string dumped, failure;
    const bool written = dump_write(c_level, !player.alive ? DUMP_DEATH : saved ? DUMP_QUIT_SAVED : DUMP_QUIT,
                                    dumped, failure);
    if (player.inv.weight != 0) {
        if (confirm_yn("Do you want to see your stuff", true, true))
            inv_listitems(&player.inv, "Items in your backpack", -1, -1, -1);
    }
    my_setcolor(C_WHITE);
    my_clrscr();
    uint32_t stamp = 0;
    if (player.alive) {
        if (GAME_CHEATER)
            my_printw("Sorry, cheaters don't get scores!\n\n");
        else
            my_printw("Sorry, quitting doesn't give any scores.\n\n");
    } else if (GAME_CHEATER) {
        my_printw("Sorry, cheaters don't get scores!\n\n");
    } else {
        stamp = score_calculate();
        GAME_SCORE_RECORDED = true;
        my_printw("\n%s, you were killed by %s!\n\n", player.name, player_killer);
    }
    score_showbest(4, 4, stamp);
    tell_dump(written, dumped, failure);
    showmore(false, false);

    my_setcolor(C_WHITE);
    my_clrscr();
    freeall_player();
    freelevel(c_level);
    if (!clean_tmpfiles()) {
        my_printw("Tempdir cleaning failed! (press key)\n");
        showmore(false, false);
    }
    if (!config_save()) {
        my_printw("Can't save the configuration.\n");
        showmore(false, false);
    }
    if (chdir_totempdir() && testfile("error.log")) {
        my_printw("Error log was generated while you're playing.\n");
        showmore(false, false);
    }
    my_endwin();
    showcursor();
    std::free(c_level);
    c_level = nullptr;
    std::exit(0);
}

} // namespace
