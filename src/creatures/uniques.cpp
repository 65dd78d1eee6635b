// The special characters' remarks while they act, and the fatal meal.
#include "creatures/uniques.h"

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/table.h"
#include "creatures/state/conditions.h"
#include "creatures/state/creature.h"
#include "creatures/state/races.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"

// Lets special characters speak up on their turns and carries out what eating them does.
// act_specialmonster and eat_specialmonster both take the character's number to ways_of, which
// finds its row in the ways table, and call the function there if it is not null. Remarks come
// from a percentage draw and go out with the creature's square. The one deadly meal plays its
// messages first and then marks the player dead. A new character with ways of its own needs a row
// in way_rows.
const char *const msg_vornick[VORNICK_REMARKS] = {
    "Vornick smiles to you! UGh!",
    "Vornick is hideously blinking an eye to you!",
    "Vornick weeps...buuhhuu",
    "Vornick tells you: \"Did you know that our company sells a window to every second house of the world?\"",
    "Vornick whispers: \"Shares of my company, cheap, only today! They can only go up!\"",
    "Vornick offers you the newest product of his company: \"It almost never crashes!\"",
    "Vornick grins: \"Join my company! We need people who do what they are told.\"",
    "Vornick warns you: \"Never touch that penguin thing, it is free and therefore worthless!\"",
};

const char *const msg_oskarin[OSKARIN_REMARKS] = {
    "\"You really should pay a visit to my world!\", Oskarin says.",
    "\"Why are you wandering here?\", Oskarin asks.",
    "Oskarin says: \"Obviously you are in the wrong world!\"",
    "\"Have you ever played the game I come from? No? You should!\", Oskarin asks.",
};

namespace {

constexpr int REMARK_CHANCE = 10;

void remark(level_type *level, const _levmonster *m, const char *text, int colour)
{
    msg.add_dist(level, m->x, m->y, text, colour, nullptr, C_WHITE);
}

void vornick_act(_levmonster *m, level_type *level)
{
    // Ten draws in a hundred, 0 to 9, lead to a remark.
    if (RANDU(100) < REMARK_CHANCE) {
        const char *text = msg_vornick[RANDU(VORNICK_REMARKS)];
        // Colours run from 1 to 15, so 0 is left out of the draw.
        remark(level, m, text, 1 + RANDU(15));
    }
}

void oskarin_act(_levmonster *m, level_type *level)
{
    if (RANDU(100) < REMARK_CHANCE)
        remark(level, m, msg_oskarin[RANDU(OSKARIN_REMARKS)], C_LGREEN);
}

// The message delay is a setting that stays until changed, so it goes back to 0 before the death
// is recorded. The death is kept in three places that belong together: the COND_DEAD condition,
// the killer text and player.alive.
void eat_vornick()
{
    msg.setdelay(300);
    msg.newmsg("...as you finish your meal your stomach", C_WHITE);
    msg.newmsg("starts to vibrate violently", C_WHITE);
    msg.newmsg("..oh no..", C_WHITE);
    msg.newmsg("...this really...", C_GREEN);
    msg.newmsg("...wasn't a good idea...", C_LGREEN);
    msg.newmsg("...........", C_RED);
    msg.newmsg("...you turn into the newest product of Vornick's company...", C_RED);
    msg.newmsg("...you try to keep operating...", C_RED);
    msg.setdelay(500);
    msg.newmsg("...but then...", C_RED);
    msg.setdelay(0);
    cond_add(&player.conditions, COND_DEAD, 1);
    my_strcpy(player_killer, "eating a very unstable meal", sizeof player_killer);
    msg.newmsg("... you crash.", C_LRED);
    player.alive = 0;
}

// What a special character does of its own on its turn, and what eating it does; Kestrand and
// Merilda have nothing of their own.
struct special_ways {
    void (*act)(_levmonster *m, level_type *level);
    void (*eaten)();
};

constexpr keyed_row<special_ways> way_rows[] = {
    {SPECIAL_VORNICK, {.act = vornick_act, .eaten = eat_vornick}},
    {SPECIAL_OSKARIN, {.act = oskarin_act, .eaten = nullptr}},
};
constexpr auto ways = sparse_table<way_rows, SPECIAL_END>({.act = nullptr, .eaten = nullptr});

const special_ways &ways_of(uint32_t special)
{
    // A number beyond the table reads the SPECIAL_NONE row, so the index stays in range.
    return ways[special < SPECIAL_END ? special : uint32_t{SPECIAL_NONE}];
}

} // namespace

void act_specialmonster(_levmonster *m, level_type *level)
{
    if (m && ways_of(m->special).act)
        ways_of(m->special).act(m, level);
}

void eat_specialmonster(level_type *level, int special)
{
    (void)level;
    // Negative numbers stop here, before the cast would turn -1 into 4294967295.
    if (special >= 0 && ways_of(static_cast<uint32_t>(special)).eaten)
        ways_of(static_cast<uint32_t>(special)).eaten();
}
