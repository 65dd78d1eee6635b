// Commands that show things, change options and talk to the player.
#include "core/commands.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/errors.h"
#include "creatures/quest.h"
#include "items/itemlist.h"
#include "items/state/inventory.h"
#include "player/skill_select.h"
#include "player/state/player.h"
#include "player/state/skills.h"
#include "storage/config.h"
#include "storage/directories.h"
#include "storage/savegame.h"
#include "time/gametime.h"
#include "time/weather.h"
#include "ui/message.h"
#include "ui/screen.h"
#include "ui/text.h"
#include "ui/viewer.h"
#include "world/display.h"
#include "world/shop.h"
#include "world/state/level.h"
#include "world/vision.h"

void cmd_quit()
{
    // Only the flag is set here: nothing is freed and the process goes on, unlike the interrupt
    // question, whose yes ends the game on the spot through clean_tmpfiles, freeall and exit.
    if (confirm_yn("Really quit", false, true))
        GAME_NOT_ALIVE = true;
}

void cmd_lastmessage()
{
    msg.showlast();
}

void cmd_showversion()
{
    msg.newmsg(MORVANE_VERSTRING, C_LWHITE);
}

void cmd_msgbuffer()
{
    msg.showall(chdir_totempdir());
}

void cmd_showtime()
{
    worldtime.show_worldtime();
}

void cmd_showtimepassed()
{
    passedtime.show_passed();
}

void cmd_showquests()
{
    quest_showall(&player.quests);
}

void cmd_showhp()
{
    // The slots are read by fixed position: 0 head, 1 left hand, 2 right hand, 3 body, 4 legs.
    // cmd_showac relies on the same order, so a change of order must reach both texts.
    const _hpslot *h = player.hpslots;
    msg.vnewmsg(C_LCYAN, "Hp: head %d/%d, left hand %d/%d, right hand %d/%d, body %d/%d, legs %d/%d.",
                h[0].cur, h[0].max, h[1].cur, h[1].max, h[2].cur, h[2].max, h[3].cur, h[3].max, h[4].cur,
                h[4].max);
}

void cmd_showac()
{
    const _hpslot *h = player.hpslots;
    msg.vnewmsg(C_LCYAN, "Damage resistance: Head %d, Left hand %d, Right hand %d, Body %d, Legs %d.",
                h[0].ac, h[1].ac, h[2].ac, h[3].ac, h[4].ac);
}

void cmd_options()
{
    // The old value is kept because game_config may change the option. Only a switch from off to
    // on during this visit leads to the question; cheating that was on before, or is off at the
    // end, returns without one.
    bool cheat_before = CONFIGVARS.CHEAT;
    game_config();
    if (cheat_before || !CONFIGVARS.CHEAT)
        return;
    msg.update();
    msg.newmsg("You're entering the cheatmode, no scores will be saved.", C_RED);
    // A yes marks the game itself, and that mark keeps the hang-up handler from calling
    // score_calculate for a dead character. Switching the option off later returns early above and
    // leaves GAME_CHEATER set. A no takes the option back to 0.
    if (confirm_yn("Are you sure", false, true))
        GAME_CHEATER = true;
    else
        CONFIGVARS.CHEAT = 0;
}

namespace {

void quickskill(int n)
{
    player_quickskill(c_level, n);
}

} // namespace

void cmd_qskill_0() { quickskill(0); }
void cmd_qskill_1() { quickskill(1); }
void cmd_qskill_2() { quickskill(2); }
void cmd_qskill_3() { quickskill(3); }
void cmd_qskill_4() { quickskill(4); }
void cmd_qskill_5() { quickskill(5); }
void cmd_qskill_6() { quickskill(6); }
void cmd_qskill_7() { quickskill(7); }
void cmd_qskill_8() { quickskill(8); }
void cmd_qskill_9() { quickskill(9); }

void cmd_redraw()
{
    screen_repaint();
    do_redraw(c_level);
}

void cmd_useskill()
{
    player_useskill(c_level, SKILLGROUP_ALL, -1);
}

void cmd_cast()
{
    player_useskill(c_level, SKILLGROUP_MAGIC, -1);
}

void cmd_checkbill()
{
    if (player.debt == 0) {
        msg.newmsg("You don't have any debts!", C_WHITE);
        return;
    }
    uint32_t gold, silver, copper;
    // Fills the three amounts by reference; they hold no value before this call. The casts below
    // give %ld the long it expects.
    shopkeeper_coppervalue(player.debt, gold, silver, copper);
    msg.vnewmsg(C_WHITE, "Your current bill: %ld gold, %ld silver and %ld copper!", static_cast<long>(gold),
                static_cast<long>(silver), static_cast<long>(copper));
}

void cmd_help()
{
    msg.add("Which help [M]anual, [K]eybindings or [V]ariables?", C_LWHITE);
    const int key = my_getch();
    // Answered: the question must not come back with the next redraw.
    msg.update();
    switch (key) {
    case 'K':
    case 'k':
        cmd_showkeys();
        break;
    case 'M':
    case 'm':
        cmd_showmanual();
        break;
    case 'V':
    case 'v':
        config_listvars();
        break;
    default:
        break;
    }
}

void cmd_showmanual()
{
    if (!chdir_tohelpdir()) {
        msg.newmsg("Error: Unable to find the help directory.", C_LRED);
        return;
    }
    // The viewer clears the screen even when it cannot show the file.
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    viewfile("manual.txt");
}

namespace {

// storage_command takes a function without arguments, so saving and loading are each wrapped into
// that shape.
bool save_game()
{
    return save();
}

bool load_game()
{
    // A failed load returns before the calendar is touched. set_events has to follow a good load,
    // because player_outdoors must be asked about the restored player.
    if (!load(false))
        return false;
    // The calendar's announcements go with the place, which is not stored.
    worldtime.set_events(player_outdoors());
    return true;
}

// Saving and loading print at the cursor, so the screen is theirs until a key.
void storage_command(bool (*run)(), const char *done, const char *failed)
{
    GAME_NOTIFYFLAGS |= NOTIFY_REDRAW;
    my_clrscr();
    if (run())
        msg.newmsg(done, C_WHITE);
    else
        msg.newmsg(failed, C_LRED_BLINK);
    showmore(false, false);
}

} // namespace

void cmd_save()
{
    storage_command(save_game, "Game saved.", "Saved failed!");
}

void cmd_load()
{
    storage_command(load_game, "Game loaded!", "Loading failed!");
    // A restore that failed half way has let the running game go: it cannot go on. The
    // save file is still there for the next start.
    if (!c_level || !c_level->loc[0] || !player.dlevdef) {
        my_clrscr();
        my_printw("The game cannot go on.\n");
        // Waits for a key while the screen is still open, so the message can be read: freeall
        // below closes it with my_endwin.
        showmore(false, false);
        clean_tmpfiles();
        freeall();
        std::exit(0);
    }
}

void cheat_light()
{
    if (!CONFIGVARS.CHEAT)
        return;
    // Any light but 0 is put out, and the old value is not remembered: 7 becomes 0, and the next
    // call gives 15.
    player.light = player.light == 0 ? 15 : 0;
}

void cheat_identify()
{
    // Without a pick the node is null and nothing changes. The bit is or-ed in, so the item's
    // other flags stay.
    if (invnode *node = inv_listitems(&player.inv, "Identify what?", -1, -1, -1))
        node->item.flags |= ITEM_KNOWN;
}
