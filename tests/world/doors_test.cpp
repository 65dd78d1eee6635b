/*
 * Checks how doors are created, opened, closed, forced and revealed, by calling the door functions
 * on one square and reading back its type, state bits, stuck and trap values and the newest
 * message. Both fixtures inherit DoorLevel, and the test framework builds a new fixture for each
 * test, so a test starts from its own corridor with one closed door at (10, 10). Passing a null
 * creature means that the player acts; a creature pointer makes that creature act with its own
 * stats. The low-level calls that rewrite a square return true or false, while door_open and
 * door_close add prompts, traps, noises and a result code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "creatures/state/creature.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "ui/curses_fixture.h"
#include "ui/message.h"
#include "world/doors.h"
#include "world/generate.h"
#include "world/state/level.h"
#include "world/traps.h"

namespace {

// Gives an empty string when there is no message or it has no text, so a comparison fails cleanly
// instead of reading a null pointer. Only the newest message is seen; an earlier one has to be
// searched for in the list.
std::string last_message()
{
    const _msgnode *n = msg.newest();
    return n && n->text ? n->text : "";
}

// Clears ten entries, so stats must point to a full array of them. Force is the average of
// strength and toughness, so 20 and 20 give a force of 20.
void set_strength(_statpack *stats, int str, int tgh)
{
    mem_clear(stats, sizeof(_statpack) * 10);
    stats[STAT_STR] = {static_cast<int16_t>(str), 0, 0, 0, 100};
    stats[STAT_TGH] = {static_cast<int16_t>(tgh), 0, 0, 0, 100};
}

std::vector<std::string> corridor()
{
    // Ten empty rows push the drawn one to y = 10, and five blanks plus five floor squares put the
    // door at x = 10.
    std::vector<std::string> rows(10);
    rows.push_back("     :::::+:::::");
    return rows;
}

// A corridor row 10 with a door at (10, 10), in rock.
struct DoorLevel {
    // Must stay declared before level, because members are initialised in this order and level
    // refers into the map.
    testmap::TestMap map{corridor(), 70, 30};
    level_type &level = *map.level;
    DoorLevel() { set_strength(player.stats, 20, 20); }
    levelsquare &door() { return level.loc[10][10]; }
};

struct DoorTest : ::testing::Test, DoorLevel {};
// For tests where the player forces a stuck door or shuts one on a creature: both ask a yes or no
// question that needs a queued key.
struct DoorPromptTest : CursesTest, DoorLevel {};

} // namespace

TEST_F(DoorTest, PlainDoorIsClosed)
{
    EXPECT_EQ(door().type, TER_DOOR);
    // Compared as a whole, not masked, so a stray extra flag on a drawn door fails too.
    EXPECT_EQ(door().flags, SQ_DOOR);
    EXPECT_EQ(door().state, DOOR_CLOSED);
    EXPECT_TRUE(isitadoor(&level, 10, 10));
    EXPECT_FALSE(is_secretdoor(&level, 10, 10));
}

TEST_F(DoorTest, OnlyStrictlyInside)
{
    EXPECT_FALSE(door_create(&level, 0, 10, false));
    EXPECT_FALSE(door_create(&level, 10, 0, false));
    EXPECT_FALSE(door_create(&level, 70, 10, false));
    EXPECT_FALSE(door_create(&level, 10, 30, false));
    // loc is indexed row first, so this is the square (0, 10) refused above.
    EXPECT_EQ(level.loc[10][0].type, TER_ROCK);
    EXPECT_TRUE(door_create(&level, 69, 29, false));
    // set_terrain puts door terrain on the border anyway, which shows that isitadoor rejects the
    // square by its position and not by its type.
    set_terrain(&level, 0, 5, TER_DOOR);
    EXPECT_FALSE(isitadoor(&level, 0, 5)) << "the border is never a door";
}

TEST_F(DoorTest, RandomDoorsDrawSecretStuckAndTrapInThatOrder)
{
    // Replay the draws door_create makes and compare with what it built.
    player.dlevdef = &Testhole[0]; // doortraps 0: 20 percent
    int secret = 0, stuck = 0, traps = 0;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        RC4RandomSetSeed(seed);
        const bool want_secret = RANDU(100) < 15;
        const bool want_stuck = RANDU(100) < 25;
        // Drawn only for a stuck door; a draw of 27 gives resistance 77. Drawing it for other
        // doors as well would shift the values that follow.
        const int resistance = want_stuck ? RANDU(100) + 50 : 0;
        const bool want_trap = RANDU(100) < 20;
        int kind = 0, power = 0;
        if (want_trap) {
            kind = RANDU(3) + 1;
            while (kind == TRAP_ESHOCK) // no door carries a shock trap
                kind = RANDU(3) + 1;
            power = throwdice(4, 4, 1);
        }
        // The next value in the stream serves as a marker: after the same seed, door_create must
        // leave the generator at this very point.
        const uint16_t after = RANDU(60000);

        RC4RandomSetSeed(seed);
        // The same square is rebuilt for all 400 seeds, so the resistance and, at the end of the
        // loop, the trap values are zeroed to keep one seed's door from showing up in the next.
        level.loc[12][12].stuck = 0;
        ASSERT_TRUE(door_create(&level, 12, 12, true));
        const levelsquare &sq = level.loc[12][12];
        EXPECT_EQ(sq.type, want_secret ? TER_SECRETDOOR : TER_DOOR);
        EXPECT_EQ(sq.state, DOOR_CLOSED | (want_stuck ? DOOR_STUCK : 0) | (want_trap ? DOOR_TRAPPED : 0));
        EXPECT_EQ(sq.stuck, resistance);
        EXPECT_EQ(sq.trap, kind);
        EXPECT_EQ(sq.trappower, power);
        EXPECT_EQ(RANDU(60000), after) << "door_create drew a different number of values";
        secret += want_secret;
        stuck += want_stuck;
        traps += want_trap;
        level.loc[12][12].trap = level.loc[12][12].trappower = 0;
    }
    // With 400 doors the expected counts are 60 secret (15 percent), 100 stuck (25 percent) and 80
    // trapped (20 percent); the bounds leave 30, 40 and 30 either side.
    EXPECT_GT(secret, 30);
    EXPECT_LT(secret, 90);
    EXPECT_GT(stuck, 60);
    EXPECT_LT(stuck, 140);
    EXPECT_GT(traps, 50);
    EXPECT_LT(traps, 110);
}

TEST_F(DoorTest, OpenAndCloseRewriteTheState)
{
    // Extra bits are set first to show that opening replaces the whole state; closing again then
    // yields a plain closed door, neither stuck nor trapped.
    door().state |= DOOR_STUCK | DOOR_TRAPPED;
    door().flags |= SQ_KNOWN;
    EXPECT_TRUE(door_closed2open(&level, 10, 10));
    EXPECT_EQ(door().type, TER_OPENDOOR);
    EXPECT_EQ(door().state, DOOR_OPEN);
    EXPECT_TRUE(ispassable(&level, 10, 10));
    EXPECT_TRUE(door().flags & SQ_KNOWN) << "the player still remembers the door";
    EXPECT_FALSE(door_closed2open(&level, 10, 10));
    EXPECT_TRUE(door_open2closed(&level, 10, 10));
    EXPECT_EQ(door().type, TER_DOOR);
    EXPECT_EQ(door().state, DOOR_CLOSED);
    EXPECT_FALSE(ispassable(&level, 10, 10));
    EXPECT_FALSE(door_open2closed(&level, 10, 10));
}

TEST_F(DoorTest, SecretDoorFoundKeepsItsBits)
{
    set_terrain(&level, 10, 10, TER_SECRETDOOR);
    door().state = DOOR_CLOSED | DOOR_STUCK | DOOR_TRAPPED;
    door().stuck = 77;
    door().trap = 2;
    EXPECT_TRUE(is_secretdoor(&level, 10, 10));
    EXPECT_FALSE(isitadoor(&level, 10, 10));
    // Only the type changes, so a found door is as stuck and as trapped as it was while hidden. A
    // second call fails because the door is no longer secret.
    EXPECT_TRUE(door_secret2normal(&level, 10, 10));
    EXPECT_EQ(door().type, TER_DOOR);
    EXPECT_EQ(door().state, DOOR_CLOSED | DOOR_STUCK | DOOR_TRAPPED);
    EXPECT_EQ(door().stuck, 77);
    EXPECT_EQ(door().trap, 2);
    EXPECT_FALSE(door_secret2normal(&level, 10, 10));
    EXPECT_FALSE(door_secret2normal(&level, 11, 10));
}

TEST_F(DoorTest, StuckDoorWearsDownAcrossAttempts)
{
    door().state |= DOOR_STUCK;
    // Each failed push takes off the force of 20: seven failures leave 149 - 140 = 9, which the
    // eighth push overcomes. Calling door_handlestuck directly avoids the question door_open asks
    // the player.
    door().stuck = 149;
    int attempts = 0;
    while (!door_handlestuck(&level, 10, 10, nullptr)) {
        attempts++;
        EXPECT_EQ(door().stuck, 149 - 20 * attempts);
        EXPECT_EQ(last_message(), "The door seems to loose up a bit, but it's still stuck.");
        // Ends the loop if the resistance ever stops falling.
        ASSERT_LT(attempts, 20);
    }
    EXPECT_EQ(attempts, 7);
    EXPECT_EQ(door().stuck, 0);
    EXPECT_FALSE(door().state & DOOR_STUCK);
    EXPECT_EQ(last_message(), "With a forceful push you manage to get the door open!");
}

TEST_F(DoorTest, CreatureForcesWithItsOwnStrength)
{
    _levmonster orc;
    mem_clear(&orc, sizeof orc);
    set_strength(orc.stat, 90, 70);
    orc.x = 9;
    orc.y = 10;
    door().state |= DOOR_STUCK;
    // One more than the force of 80, so the push fails and leaves 1. Below, a resistance equal to
    // the force is enough to open the door.
    door().stuck = 81;
    EXPECT_EQ(door_open(&level, 10, 10, &orc), DOOR_FAILED); // force (90 + 70) / 2 = 80
    EXPECT_EQ(door().stuck, 1);
    EXPECT_EQ(last_message(), "You hear distant banging.");
    door().stuck = 80;
    EXPECT_EQ(door_open(&level, 10, 10, &orc), DOOR_DONE);
    EXPECT_EQ(door().type, TER_OPENDOOR);
    EXPECT_EQ(last_message(), "You hear a distant creak...") << "the creature is out of view";
}

TEST_F(DoorTest, OpenResults)
{
    EXPECT_EQ(door_open(&level, 5, 10, nullptr), DOOR_NOTADOOR);
    EXPECT_EQ(last_message(), "That isn't a door.");
    door().state |= DOOR_LOCKED;
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_ISLOCKED);
    EXPECT_EQ(last_message(), "The door is locked tight.");
    // Assigning the state drops the locked bit, so the same door can go on to the opened and
    // already open results.
    door().state = DOOR_CLOSED;
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_DONE);
    EXPECT_EQ(last_message(), "Squiik..");
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_ALREADY);
    EXPECT_EQ(last_message(), "The door is already wide open.");
}

TEST_F(DoorTest, NoisesCycleSeparatelyForOpeningAndClosing)
{
    // Three noises repeat in order, so the fourth opening is back at the first.
    const char *expect_open[] = {"Squiik..", "Nkrriin..", "Iiiiii-iii..", "Squiik.."};
    for (const char *noise : expect_open) {
        ASSERT_EQ(door_open(&level, 10, 10, nullptr), DOOR_DONE);
        EXPECT_EQ(last_message(), noise);
        // The low-level call makes no noise and leaves the closing cycle where it was, which is
        // why the first door_close below still gets the first noise.
        door_open2closed(&level, 10, 10);
    }
    door_closed2open(&level, 10, 10);
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_DONE);
    EXPECT_EQ(last_message(), "Squiik..") << "closing starts its own cycle";
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_ALREADY);
    EXPECT_EQ(last_message(), "The door is closed!");
}

TEST_F(DoorTest, DoorWithoutStateIsNeitherOpenedNorClosed)
{
    // With neither the closed nor the open bit set, both calls must refuse and leave the square as
    // it is, though its type still says door.
    door().state = 0; // as a map drawn by hand may hold it
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_NOTADOOR);
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(door().type, TER_DOOR);
    EXPECT_EQ(door().state, 0);
}

TEST_F(DoorTest, CloseFailsOnAnItem)
{
    door_closed2open(&level, 10, 10);
    invnode node;
    mem_clear(&node, sizeof node);
    node.x = 10;
    node.y = 10;
    level.items.first = &node;
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(last_message(), "The door won't stay closed.");
    EXPECT_EQ(door().type, TER_OPENDOOR);
    // The node lives on this function's stack, so it is unlinked before the function returns;
    // otherwise the level would keep a dangling pointer.
    level.items.first = nullptr;
}

TEST_F(DoorTest, CreatureClosesWithoutCheckingTheDoorway)
{
    door_closed2open(&level, 10, 10);
    // The creature closing the door is itself standing in the doorway. The player would be asked
    // first in that case, but here the door simply shuts.
    _levmonster &orc = map.creature(10, 10);
    level.loc[10][10].flags |= SQ_INVIEW;
    EXPECT_EQ(door_close(&level, 10, 10, &orc), DOOR_DONE);
    EXPECT_EQ(door().type, TER_DOOR);
}

TEST_F(DoorTest, ATrapOfNoKnownKindGoesOffHarmlesslyAndTheDoorStaysShut)
{
    door().trap = 9; // only a drawn map can hold such a kind
    door().state |= DOOR_TRAPPED;
    // The trap uses up the first attempt, so opening the door takes a second call.
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(last_message(), "The door stands unharmed.");
    EXPECT_EQ(door().type, TER_DOOR);
    EXPECT_EQ(door().trap, 0) << "the trap is spent";
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_DONE);
    EXPECT_EQ(door().type, TER_OPENDOOR);
}

TEST_F(DoorPromptTest, PlayerDeclinesToForce)
{
    door().state |= DOOR_STUCK;
    door().stuck = 60;
    // Refusing costs the door nothing. Each yes is one push of 20: 60 falls to 40, then to 20, and
    // the last push matches what is left and opens it.
    keys({'n'});
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(door().stuck, 60);
    keys({'y'});
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(door().stuck, 40);
    keys({'y', 'y'});
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(door_open(&level, 10, 10, nullptr), DOOR_DONE);
    EXPECT_EQ(door().type, TER_OPENDOOR);
}

TEST_F(DoorPromptTest, SlammingOnACreatureNeedsAYes)
{
    door_closed2open(&level, 10, 10);
    _levmonster &inway = map.creature(10, 10);
    keys({'\n'}); // the default is no
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_FAILED);
    EXPECT_EQ(door().type, TER_OPENDOOR);
    keys({'y'});
    EXPECT_EQ(door_close(&level, 10, 10, nullptr), DOOR_DONE);
    EXPECT_EQ(door().type, TER_DOOR);
    // The slam need not be the newest message, so the whole list is searched from the oldest one.
    bool slammed = false;
    for (const _msgnode *n = msg.oldest(); n; n = n->next)
        slammed |= std::strcmp(n->text, "You slam the door.") == 0;
    EXPECT_TRUE(slammed);
    EXPECT_TRUE(inway.info.status & ST_HOSTILE) << "the creature in the doorway takes it badly";
    EXPECT_EQ(inway.target, nullptr);
}
