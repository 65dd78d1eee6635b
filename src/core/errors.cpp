#include "core/errors.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "player/dump.h"
#include "player/state/player.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "storage/savegame.h"
#include "storage/score.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "world/state/level.h"

namespace {

const char fatal_errortxt[] =
    "The Legend of Morvane error handler reporting for duty, sir!\n\n"
    "A segmentation violation has happened: the game wrote data where it should\n"
    "not have. This means there is a bad bug in the code.\n\n"
    "Please try to remember what you did last, and report the bug with that\n"
    "description to the Morvane team at morvane-team@example.org.\n\n"
    "Press ANY KEY and I'll try to write an error report file MORVANE.ERR.";

// Corrupt memory must not turn the report into an endless walk.
constexpr int REPORT_MAXNODES = 10000;

bool install(int sig, void (*handler)(int), int flags)
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a key read waiting in the terminal must wake up for the interrupt.
    sa.sa_flags = flags;
    return sigaction(sig, &sa, nullptr) == 0;
}

const char *dungeon_name(int dungeon)
{
    if (dungeon < 0 || dungeon >= count_dungeons() || !dungeonlist[dungeon].name)
        return "?";
    return dungeonlist[dungeon].name;
}

void report_level(FILE *f, const level_type *level)
{
    std::fputs("Level information:\n------------------\n", f);
    if (!level) {
        std::fputs("No level in memory.\n", f);
        return;
    }
    std::fprintf(f, "Level size was: X%d * Y%d with %d rooms.\n", level->sizex, level->sizey, level->roomcount);
    int rooms = level->roomcount < LEVEL_MAXROOMS ? level->roomcount : LEVEL_MAXROOMS;
    for (int r = 0; r < rooms; r++) {
        const _roomdef &room = level->room[r];
        std::fprintf(f, "   %.*s (type %d) (%d,%d -> %d,%d)\n", static_cast<int>(sizeof room.name), room.name,
                     room.kind, room.x1, room.y1, room.x2, room.y2);
    }

    std::fputs("\nMonsters:\n---------\n", f);
    if (!level->monsters) {
        std::fputs("   No monsters in the level.\n", f);
        return;
    }
    int walked = 0;
    for (const _levmonster *m = level->monsters; m && walked < REPORT_MAXNODES; m = m->next, walked++) {
        std::fprintf(f, "   %.*s at %d,%d\n", static_cast<int>(sizeof m->info.name), m->info.name, m->x, m->y);
        if (m->target)
            std::fprintf(f, "     targets to %.*s at %d,%d\n", static_cast<int>(sizeof m->target->info.name),
                         m->target->info.name, m->target->x, m->target->y);
        int items = 0;
        for (const invnode *n = m->inv.first; n && items < REPORT_MAXNODES; n = n->next, items++)
            std::fprintf(f, "       %.*s (%ld)\n", static_cast<int>(sizeof n->item.name), n->item.name,
                         static_cast<long>(n->count));
    }
}

void report_player(FILE *f, const playerinfo &p)
{
    std::fputs("\nPlayer:\n-------\n", f);
    std::fprintf(f, "Name: \"%.*s\", Level: %d (%ld exp), Pos: %d,%d\n", static_cast<int>(sizeof p.name), p.name,
                 p.level, static_cast<long>(p.exp), p.x, p.y);
    std::fprintf(f, "Race: %d, class: %d, moves: %ld, sight: %d\n", p.race, p.pclass, static_cast<long>(p.moves),
                 p.sight);
    std::fprintf(f, "Dungeon: %d (%s) level %d, room %d\n", p.dungeon, dungeon_name(p.dungeon), p.dlevel, p.room);
    std::fputs("Stats: \n", f);
    for (int s = 0; s < 9; s++) {
        const _statpack &st = p.stats[s];
        std::fprintf(f, "\t%d, %d, %d, %d, %d\n", st.initial, st.temp, st.perm, st.min, st.max);
    }
    std::fprintf(f, "Hitpoints (%d/%d): \n", p.hp, p.maxhp);
    for (int h = 0; h < 5; h++)
        std::fprintf(f, "\t%d, %d, %d\n", p.hpslots[h].cur, p.hpslots[h].initial, p.hpslots[h].max);
    if (!p.inv.first) {
        std::fputs("\nNo inventory.\n", f);
    } else {
        int items = 0;
        for (const invnode *n = p.inv.first; n && items < REPORT_MAXNODES; n = n->next, items++)
            std::fprintf(f, "  %.*s (%ld)\n", static_cast<int>(sizeof n->item.name), n->item.name,
                         static_cast<long>(n->count));
    }
}

} // namespace

void write_crashreport(FILE *f)
{
    if (!f)
        return;
    std::fprintf(f, "%s\n", MORVANE_VERSTRING);
    std::fputs("Error report caused by a crash!\n\n", f);
    report_level(f, c_level);
    report_player(f, player);
    std::fputs("\nPlease send this report, with what you did last, to the Morvane team at "
               "morvane-team@example.org.\n",
               f);
}

bool init_errorhandlers()
{
    // Reset on entry: a fault inside the crash report ends the process instead of looping.
    bool segv = install(SIGSEGV, catch_SEGV, SA_RESETHAND);
    if (!segv)
        my_cputs_init(C_LRED, false, "Can't init Segmentation Violation signal handler.");
    // C-\ is the terminal's quit key: it must not end the game without a word.
    install(SIGQUIT, SIG_IGN, 0);
    // Closing the terminal or being told to stop ends the game as a quit does.
    install(SIGHUP, catch_SHUP, 0);
    install(SIGTERM, catch_SHUP, 0);
    if (!install(SIGINT, catch_SINT, 0)) {
        my_cputs_init(C_LRED, false, "Can't init Interrupt signal handler.\n");
        return false;
    }
    return segv;
}

void catch_SEGV(int)
{
    handle_SEGV();
}

void catch_SINT(int)
{
    SIGINT_PENDING = 1;
}

void catch_SHUP(int)
{
    HANGUP_PENDING = 1;
}

void handle_pending_hangup()
{
    HANGUP_PENDING = 0;
    // Only the copy that runs the game has anything to keep, and only once start-up is
    // over: before that the options on disk are still the player's own.
    if (lock_is_ours() && !global_initmode) {
        // Before the work files go. A dead character is not saved: its game ends in the
        // score table, as it would have without the hang-up.
        const bool ending = GAME_SAVE_SETTLED;
        bool saved = false;
        if (player.alive && !GAME_SAVE_SETTLED)
            saved = save(true);
        else if (!player.alive && !GAME_SCORE_RECORDED && !GAME_CHEATER)
            score_calculate();
        // Its dump too, unless the end of the game had begun and written it; with nobody to
        // tell, a dump that cannot be written is let go.
        if (!ending) {
            std::string path, why;
            dump_write(c_level, !player.alive ? DUMP_DEATH : saved ? DUMP_QUIT_SAVED : DUMP_QUIT, path, why);
        }
        config_save();
    }
    clean_tmpfiles();
    freeall();
    std::exit(0);
}

void handle_pending_interrupt()
{
    SIGINT_PENDING = 0;
    // Over a page (the game screen is to be drawn again) the question gets clean rows of
    // its own, and after a "no" the whole page comes back as it was.
    if (GAME_NOTIFYFLAGS & NOTIFY_REDRAW) {
        screen_keep_rows(SCREEN_LINES);
        msg.update();
        clearline(MSG_ROW1);
        clearline(MSG_ROW2);
    }
    if (confirm_yn("Do you want to quit", false, true)) {
        // A quit the player asked for leaves no lock file behind to claim a game is running.
        clean_tmpfiles();
        freeall();
        std::exit(0);
    }
    msg.update();
    my_refresh();
}

void freeall()
{
    static bool freeing = false;
    if (freeing)
        return;
    freeing = true;
    freeall_player();
    if (c_level)
        freelevel(c_level);
    // Work files belong to the copy holding the lock; a refused second copy has none.
    if (lock_is_ours())
        clean_tempdir();
    std::free(c_level);
    c_level = nullptr;
    my_endwin();
    freeing = false;
}

void free_before_fatal()
{
    freeall();
    showcursor();
}

bool log_error(const char *format, ...)
{
    if (!chdir_totempdir())
        return false;
    FILE *f = std::fopen("error.log", "a");
    if (!f)
        return false;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    char when[64] = "unknown time\n";
    // The form of asctime, without its fixed-size buffer.
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y\n", &local);
    std::fprintf(f, "--- Error generated at %s", when);
    if (format) {
        std::va_list ap;
        va_start(ap, format);
        std::vfprintf(f, format, ap);
        va_end(ap);
    }
    std::fputs("\n", f);
    return std::fclose(f) == 0;
}

void handle_SEGV()
{
    my_flash();
    showcursor();
    my_clrscr();
    my_addstr(fatal_errortxt);
    my_getch();
    FILE *f = std::fopen("MORVANE.ERR", "w");
    if (!f) {
        my_printw("\nSorry, couldn't write the error report!\n");
    } else {
        my_printw("\nWriting error report MORVANE.ERR... ");
        my_refresh();
        write_crashreport(f);
        std::fclose(f);
        my_printw("Ok!\n");
    }
    my_printw("\nFreeing resources...\n");
    my_refresh();
    freeall();
    std::fflush(nullptr);
    _exit(10);
}
