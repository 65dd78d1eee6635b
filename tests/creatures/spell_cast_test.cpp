// The spells on each kind of target they take, on hand-made levels; casting and reading
// through the screen where a choice is asked.
#include <gtest/gtest.h>

#include "support/said.h"
#include "ui/curses_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/globals.h"
#include "creatures/behaviour.h"
#include "creatures/scroll_read.h"
#include "creatures/spell_cast.h"
#include "creatures/state/conditions.h"
#include "creatures/state/monster.h"
#include "creatures/state/path.h"
#include "creatures/state/spells.h"
#include "items/state/create.h"
#include "items/state/inventory.h"
#include "items/state/item.h"
#include "items/state/scrolls.h"
#include "player/experience.h"
#include "random/dice.h"
#include "support/test_map.h"
#include "support/window_rules.h"
#include "ui/message.h"
#include "world/display.h"

namespace {

using testmap::TestMap;

// The outer ring is wall, so the floor is x 1 to 7 and y 1 to 3. The '@' puts the player on (1,1),
// which the fixed coordinates and direction keys below count on.
const std::vector<std::string> ROOM = {
    "#########",
    "#@......#",
    "#.......#",
    "#.......#",
    "#########",
};

invnode *dagger(_Sinventory &inv, long count = 1)
{
    return inv_createitem(&inv, &weapons[WEAPON_DAGGER], count);
}

// The item from init_scrollitem belongs to the caller, so it is deleted here once the pack has its
// node. The node holds its item by value, which is why the tests can go on reading it after the
// delete.
invnode *give_scroll(_Sinventory &inv, int kind, long count = 1)
{
    _Sitemdata *s = init_scrollitem(kind);
    invnode *n = inv_createitem(&inv, s, count);
    delete s;
    return n;
}

// A null square counts as not open. A creature standing there doesn't make the answer false, so
// the tests compare positions themselves to rule out two on one square.
bool open_free(level_type *level, int x, int y)
{
    const levelsquare *sq = level_square(level, x, y);
    return sq && (sq->flags & SQ_OPEN);
}

} // namespace

TEST(Teleport, MovesThePlayerACreatureOrThePilesOnTheSquare)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(4, 2);
    invnode *pile = level_createitem(map.level, 6, 3, CAT_ONEHANDED, WEAPON_DAGGER, 3, -1);
    ASSERT_NE(pile, nullptr);

    Ttarget self{nullptr, player.x, player.y, 0};
    EXPECT_TRUE(spell_teleport(map.level, nullptr, &self, 40));
    EXPECT_TRUE(said("You're displaced by strange forces."));
    EXPECT_TRUE(open_free(map.level, player.x, player.y));
    EXPECT_FALSE(player.x == orc.x && player.y == orc.y);
    EXPECT_EQ(window_problems(*map.level), "");
    EXPECT_TRUE(GAME_NOTIFYFLAGS & NOTIFY_REDRAW);

    const int ox = orc.x, oy = orc.y;
    Ttarget at_orc{nullptr, static_cast<int16_t>(ox), static_cast<int16_t>(oy), 0};
    EXPECT_TRUE(spell_teleport(map.level, nullptr, &at_orc, 40));
    EXPECT_TRUE(open_free(map.level, orc.x, orc.y));
    EXPECT_FALSE(orc.x == player.x && orc.y == player.y);
    EXPECT_TRUE(said("You hear a distant \"swoosh\"-sound.")); // out of the player's view

    Ttarget at_pile{nullptr, 6, 3, 0};
    initdice(5);
    EXPECT_TRUE(spell_teleport(map.level, nullptr, &at_pile, 40));
    // The pile is read through the pointer from before the spell, so teleporting must move the
    // existing node and update its x and y, not build a new one.
    EXPECT_TRUE(open_free(map.level, pile->x, pile->y));
    EXPECT_EQ(pile->count, 3u);

    // Nobody and nothing there: nothing moves, the spell still counts.
    const int px = player.x, py = player.y;
    Ttarget empty{nullptr, 1, 3, 0};
    // The first teleport may have dropped the player on (1,3). Aiming there would move him and
    // break the two checks below, so in that case the target shifts to (2,3).
    if (empty.x == player.x && empty.y == player.y)
        empty.x = 2;
    EXPECT_TRUE(spell_teleport(map.level, nullptr, &empty, 40));
    EXPECT_EQ(player.x, px);
    EXPECT_EQ(player.y, py);
}

// What the player sees go and come is named with the words its name takes.
TEST(Teleport, APileSeenToGoIsNamedRightly)
{
    const struct {
        int group, index;
        long count;
        const char *gone, *come;
    } cases[] = {
        {CAT_ONEHANDED, WEAPON_ARROW, 1, "An arrow disappears.", "An arrow appears in your sight."},
        {CAT_LIGHT, MISC_TORCH, 3, "A pile of torches disappears.", "A pile of torches appears in your sight."},
        {CAT_ARMOR, ARMOR_BOOTS, 1, "A pair of boots disappears.", "A pair of boots appears in your sight."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gone);
        TestMap map(ROOM);
        // The landing square isn't known beforehand, so the whole level is lit and put in view.
        // Otherwise the arrival could go unseen and its message would be missing.
        for (int y = 0; y < map.level->sizey; y++)
            for (int x = 0; x < map.level->sizex; x++)
                map.at(x, y).flags |= SQ_LIT | SQ_INVIEW;
        ASSERT_NE(level_createitem(map.level, 6, 3, c.group, c.index, c.count, -1), nullptr);
        Ttarget at_pile{nullptr, 6, 3, 0};
        EXPECT_TRUE(spell_teleport(map.level, nullptr, &at_pile, 40));
        EXPECT_TRUE(said(c.gone));
        EXPECT_TRUE(said(c.come));
    }
}

// The path is computed from the square where the walker first stood. Once it has been thrown
// elsewhere, following the path blindly could carry it back across the level in one move, so the
// test measures how far each move goes.
TEST(Teleport, ACreatureOnAWalkPathDoesNotStepBackAlongItFromAfar)
{
    TestMap map({"###########",
                 "#@........#",
                 "#.........#",
                 "#.........#",
                 "###########"});
    _levmonster &walker = map.creature(8, 1);
    walker.path = path_findroute(map.level, 8, 1, 8, 3);
    ASSERT_NE(walker.path, nullptr);
    Ttarget at{nullptr, 8, 1, 0};
    initdice(3);
    ASSERT_TRUE(spell_teleport(map.level, nullptr, &at, 40));
    // If the teleport had left the walker on its old square, the path would still fit and the loop
    // would prove nothing, so the test stops here.
    ASSERT_FALSE(walker.x == 8 && walker.y == 1);
    // It still walks to where it was going, one step at a time.
    for (int step = 0; step < 20 && walker.path; step++) {
        const int fx = walker.x, fy = walker.y;
        move_monster(&walker, map.level);
        ASSERT_LE(std::abs(walker.x - fx), 1) << "from " << fx << "," << fy << " to " << walker.x << "," << walker.y;
        ASSERT_LE(std::abs(walker.y - fy), 1) << "from " << fx << "," << fy << " to " << walker.x << "," << walker.y;
    }
    // The loop ends on a null path or after 20 moves. A null path together with the position (8,3)
    // shows that the walk was finished, not given up or cut off by the limit.
    EXPECT_EQ(walker.path, nullptr);
    EXPECT_EQ(walker.x, 8);
    EXPECT_EQ(walker.y, 3);
}

// Bless and curse are not mirror images: blessing a cursed item gives a plain one, while cursing a
// blessed item makes it cursed at once. Uncurse clears one mark, cursed before blessed: with both
// set it leaves blessed, and with blessed alone it leaves nothing.
TEST(ItemSpells, IdentifyBlessCurseAndUncurseOnAPackItem)
{
    TestMap map(ROOM);
    inititems();
    invnode *n = dagger(player.inv, 2);
    Ttarget t{n, 0, 0, 0};
    struct {
        uint32_t before;
        bool (*spell)(level_type *, _levmonster *, Ttarget *, int);
        uint32_t after;
        const char *text;
    } cases[] = {
        {0, spell_bless, ITEM_BLESSED, "Your daggers glows bright white for a moment."},
        {ITEM_CURSED, spell_bless, 0, "Your daggers glows bright white for a moment."},
        {ITEM_BLESSED, spell_curse, ITEM_CURSED, "Your daggers vibrates violently for a moment."},
        {0, spell_curse, ITEM_CURSED, "Your daggers vibrates violently for a moment."},
        {ITEM_CURSED | ITEM_BLESSED, spell_uncurse, ITEM_BLESSED, "Your daggers glows light blue for a moment."},
        {ITEM_BLESSED, spell_uncurse, 0, "Your daggers glows light blue for a moment."},
    };
    for (const auto &c : cases) {
        n->item.flags = (n->item.flags & ~(ITEM_CURSED | ITEM_BLESSED)) | c.before;
        EXPECT_TRUE(c.spell(map.level, nullptr, &t, 40));
        EXPECT_EQ(n->item.flags & (ITEM_CURSED | ITEM_BLESSED), c.after) << c.text;
        EXPECT_TRUE(said(c.text));
    }
    Ttarget none{};
    EXPECT_TRUE(spell_bless(map.level, nullptr, &none, 40));
    EXPECT_TRUE(spell_uncurse(map.level, nullptr, &none, 40));

    // Identify: an unknown scroll and its kind become known; a known item is a failure.
    invnode *s = give_scroll(player.inv, SCR_CURSING);
    ASSERT_FALSE(s->item.flags & ITEM_KNOWN);
    Ttarget ts{s, 0, 0, 0};
    // Being known is kept twice: on this item and on the kind in list_scroll. The first call sets
    // both, so the second finds a known item and returns false.
    EXPECT_TRUE(spell_identify(map.level, &ts, 40));
    EXPECT_TRUE(s->item.flags & ITEM_KNOWN);
    EXPECT_TRUE(list_scroll[SCR_CURSING].flags & SCROLL_KNOWN);
    EXPECT_FALSE(spell_identify(map.level, &ts, 40));
    EXPECT_FALSE(spell_identify(map.level, &none, 40));
}

// The duration is five times the strength: 40 gives 200 on the player and 10 gives 50 on the orc.
// An empty square makes this spell return false, unlike teleport, which returns true there.
TEST(Confuze, ThePlayerACreatureOrNobody)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(3, 2);
    Ttarget self{nullptr, player.x, player.y, 0};
    EXPECT_TRUE(spell_confuze(map.level, &self, 40));
    EXPECT_EQ(cond_check(player.conditions, COND_CONFUSED), 200);
    EXPECT_TRUE(said("The world spins around you."));
    Ttarget at_orc{nullptr, 3, 2, 0};
    EXPECT_TRUE(spell_confuze(map.level, &at_orc, 10));
    EXPECT_EQ(cond_check(orc.conds, COND_CONFUSED), 50);
    Ttarget empty{nullptr, 5, 3, 0};
    EXPECT_FALSE(spell_confuze(map.level, &empty, 40));
}

TEST(MagicMap, KnowsEverySquareNextToAPassableOneButUnmappedOnes)
{
    TestMap map({"##########",
                 "#@..,#   #",
                 "#....#   #",
                 "##########"},
                12, 6);
    EXPECT_TRUE(spell_magicmap(map.level, nullptr, 40));
    EXPECT_TRUE(said("Suddenly you can remember the locations in this level."));
    EXPECT_TRUE(map.known(2, 2));
    // This wall touches the floor at (4,2). The square (4,1), drawn as a comma, lies beside the
    // floor at (3,1) and yet stays unknown, and so does (0,1), though it touches the player's own
    // square.
    EXPECT_TRUE(map.known(5, 1)) << "a wall next to the floor";
    EXPECT_FALSE(map.known(4, 1)) << "unmapped";
    EXPECT_FALSE(map.known(7, 1)) << "rock far from any floor";
    EXPECT_FALSE(map.known(0, 1)) << "the border";
    _levmonster &orc = map.creature(2, 2);
    EXPECT_FALSE(spell_magicmap(map.level, &orc, 40));
}

TEST(SpellZap, ManaTheTargetlessSpellAndTheUnknownOne)
{
    TestMap map(ROOM);
    player.sp = 6;
    EXPECT_TRUE(spell_zap(map.level, SPELL_MAGICMAP, 50, false));
    // Magic map at strength 50 costs 4 mana: 6 becomes 2, and 2 no longer pays for another. With
    // true as the last argument nothing is charged, so the third cast works and leaves the 2
    // alone.
    EXPECT_EQ(player.sp, 2);
    EXPECT_FALSE(spell_zap(map.level, SPELL_MAGICMAP, 50, false));
    EXPECT_TRUE(said("You don't have enough mana."));
    EXPECT_TRUE(spell_zap(map.level, SPELL_MAGICMAP, 50, true));
    EXPECT_EQ(player.sp, 2);
    // Healing at strength 40: the own square without asking, and no effect.
    EXPECT_TRUE(spell_zap(map.level, SPELL_HEAL, 40, true));
    // The zap returns true although the spell reports failure, so the result tells that a spell
    // was carried through on a target, not that it had an effect. SPELL_END and 99 name no spell
    // and get false.
    EXPECT_TRUE(said("Error! Trying to zap an unknown spell 0."));
    EXPECT_TRUE(said("Spell failed!"));
    EXPECT_FALSE(spell_zap(map.level, SPELL_END, 40, true));
    EXPECT_FALSE(spell_zap(map.level, 99, 40, true));
}

// scroll_readit acts on a bare item outside any pack and leaves it to the caller, so the test
// deletes the scrolls itself. Using a scroll up is checked through player_readscroll below.
TEST(Scrolls, ReadingEachKindThatNeedsNoChoice)
{
    TestMap map(ROOM);
    inititems();
    _Sitemdata rock = weapons[WEAPON_DAGGER];
    EXPECT_FALSE(scroll_readit(map.level, &rock));
    EXPECT_TRUE(said("This item contains no writing."));

    _Sitemdata *blank = init_scrollitem(SCR_BLANK);
    EXPECT_TRUE(scroll_readit(map.level, blank));
    EXPECT_FALSE(said("The scroll disappears in a huge puff of smoke."));
    bool blank_text = false;
    for (const char *t : txt_blankscrollmsg)
        blank_text |= said(t);
    EXPECT_TRUE(blank_text);
    delete blank;

    _Sitemdata *rumour = init_scrollitem(SCR_RUMOUR);
    EXPECT_TRUE(scroll_readit(map.level, rumour));
    EXPECT_TRUE(rumour->flags & ITEM_KNOWN);
    EXPECT_TRUE(list_scroll[SCR_RUMOUR].flags & SCROLL_KNOWN);
    EXPECT_TRUE(said("This is a scroll of rumour."));
    EXPECT_TRUE(said("The scroll contains a message:"));
    delete rumour;

    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            map.at(x, y).flags |= SQ_KNOWN | SQ_LIT | SQ_INVIEW;
    _Sitemdata *amnesia = init_scrollitem(SCR_AMNESIA);
    EXPECT_TRUE(scroll_readit(map.level, amnesia));
    delete amnesia;
    for (int y = 0; y < map.level->sizey; y++)
        for (int x = 0; x < map.level->sizex; x++)
            EXPECT_FALSE(map.at(x, y).flags & (SQ_KNOWN | SQ_LIT | SQ_INVIEW)) << x << "," << y;

    _Sitemdata *healing = init_scrollitem(SCR_HEALING);
    EXPECT_TRUE(scroll_readit(map.level, healing));
    EXPECT_TRUE(said("Error! Trying to zap an unknown spell 0."));
    delete healing;
}

class SpellScreenTest : public CursesTest {};

TEST_F(SpellScreenTest, AChoiceOfTargetKindsThenADirection)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(2, 1);
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // Teleport at 50 offers the map target and a direction; "x" is no choice.
    keys({'x', 'D', '6'});
    // The "x" is refused and the question stays open; "D" picks a direction and "6" points east,
    // from (1,1) to the orc on (2,1).
    EXPECT_TRUE(spell_zap(map.level, SPELL_TELEPORT, 50, true));
    EXPECT_TRUE(said("Which type of target, [T]arget [D]ir? "));
    EXPECT_TRUE(said("Not a valid choice!"));
    EXPECT_FALSE(orc.x == 2 && orc.y == 1);
    // Confuze at 2 offers every kind but shows no choice: the map chooser, where escape
    // selects nothing.
    keys({27});
    EXPECT_FALSE(spell_zap(map.level, SPELL_CONFUZE, 1, true));
    EXPECT_TRUE(said("Use movement keys for target, quit with ESC or ENTER."));
    EXPECT_TRUE(said("No target selected."));
}

TEST_F(SpellScreenTest, EscapeAtTheChoiceOfTargetKindGivesTheSpellUp)
{
    TestMap map(ROOM);
    _levmonster &orc = map.creature(2, 1);
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    player.sp = 10;
    // Teleport at 50 asks between the map target and a direction.
    keys({27});
    EXPECT_FALSE(spell_zap(map.level, SPELL_TELEPORT, 50, false));
    EXPECT_TRUE(said("No target selected."));
    EXPECT_FALSE(said("Not a valid choice!"));
    EXPECT_EQ(player.sp, 10) << "nothing cast, nothing paid";
    EXPECT_TRUE(orc.x == 2 && orc.y == 1);
}

TEST_F(SpellScreenTest, TheMapCursorAimsAtWhatItLastStandsOn)
{
    // Teleport at 50, "t" the map cursor; the orc stands east of the player.
    const struct {
        // The cursor starts on the player at (1,1): one "6" ends on the orc at (2,1), two end on
        // bare floor at (3,1). The last two cases end with Enter and with escape, and both must
        // cast nothing.
        std::initializer_list<int> cursor;
        bool cast;
        bool orc_moved;
    } cases[] = {
        {{'6', '\n'}, true, true},
        // Past the orc onto bare floor: the floor is no target, the orc is not one either.
        {{'6', '6', '\n'}, false, false},
        {{'6', '6', 27}, false, false},
    };
    for (const auto &c : cases) {
        TestMap map(ROOM);
        map.town(); // lit by day: the cursor goes where the player sees
        _levmonster &orc = map.creature(2, 1);
        printmaze(map.level, 0, 0);
        showplayer(map.level);
        // Spare keys for any (more) on the way; what is left is thrown away.
        keys({' ', ' ', ' ', ' '});
        keys(c.cursor);
        // Keys queued by a later call are read before those already waiting. So the groups go in
        // backwards: "t" answers the question first, then the cursor keys run, and the spaces
        // remain for the end.
        keys({'t'});
        EXPECT_EQ(spell_zap(map.level, SPELL_TELEPORT, 50, true), c.cast);
        flushinp();
        EXPECT_EQ(!(orc.x == 2 && orc.y == 1), c.orc_moved);
        EXPECT_EQ(player.x, 1);
        EXPECT_EQ(player.y, 1);
        ASSERT_NE(msg.newest(), nullptr);
        EXPECT_EQ(std::strcmp(msg.newest()->text, "No target selected.") == 0, !c.cast) << msg.newest()->text;
    }
}

TEST_F(SpellScreenTest, TheCursorBackOnThePlayerAimsAtHimEvenOverItems)
{
    // Teleport and confuze at 50 both take the player; only teleport takes items.
    for (int spell : {SPELL_TELEPORT, SPELL_CONFUZE}) {
        TestMap map(ROOM);
        map.town();
        inititems();
        invnode *pile = level_createitem(map.level, 1, 1, CAT_ONEHANDED, WEAPON_DAGGER, 3, -1); // under the player
        ASSERT_NE(pile, nullptr);
        printmaze(map.level, 0, 0);
        showplayer(map.level);
        keys({' ', ' ', ' ', ' '});
        keys({'6', '4', '\n'});
        keys({'t'});
        EXPECT_TRUE(spell_zap(map.level, spell, 50, true)) << spell;
        flushinp();
        EXPECT_TRUE(said("Target = yourself.")) << spell;
        // The square holds two things that teleport could move. The player takes precedence, so
        // the daggers stay on (1,1) while he is the one displaced.
        EXPECT_EQ(pile->x, 1) << spell;
        EXPECT_EQ(pile->y, 1) << spell;
        if (spell == SPELL_TELEPORT)
            EXPECT_TRUE(said("You're displaced by strange forces."));
        else
            EXPECT_TRUE(said("The world spins around you."));
    }
}

TEST_F(SpellScreenTest, ReadingAnUnknownScrollAsksForANameAndUsesOneUp)
{
    TestMap map(ROOM);
    inititems();
    init_exptable();
    // Two scrolls, one for each reading: the first leaves this same node with a count of 1, the
    // second empties the pack, and s must not be used after that.
    invnode *s = give_scroll(player.inv, SCR_CONFUZION, 2); // not self-identifying
    ASSERT_NE(s, nullptr);
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // The list: the scroll "a"; the spell's choice: a direction, "5" the own square; the name.
    keys({'a', 'd', '5'});
    type("foo\n");
    player_readscroll();
    EXPECT_TRUE(said("The scroll disappears in a huge puff of smoke."));
    EXPECT_TRUE(said("The world spins around you."));
    EXPECT_TRUE(list_scroll[SCR_CONFUZION].flags & SCROLL_NAMED);
    EXPECT_STREQ(list_scroll[SCR_CONFUZION].called, "foo");
    ASSERT_EQ(player.inv.first, s);
    EXPECT_EQ(s->count, 1u);
    // The true name in another case identifies the kind and pays.
    list_scroll[SCR_CONFUZION].flags &= ~SCROLL_NAMED;
    const uint32_t before = player.exp;
    keys({'a', 'd', '5'});
    type("CONFUZION\n");
    player_readscroll();
    EXPECT_TRUE(list_scroll[SCR_CONFUZION].flags & SCROLL_KNOWN);
    // The subtraction is unsigned, so a loss of experience would wrap round to a huge value and
    // fail this bound, just as too large a gain does.
    EXPECT_LE(player.exp - before, 398u);
    EXPECT_EQ(player.inv.first, nullptr);
}

// Reading makes the scroll known before its spell asks for an item. Aimed at the same scroll,
// identify then meets a known item and returns false, and yet the scroll is used up.
TEST_F(SpellScreenTest, AScrollOfIdentifyAimedAtItselfIsUsedUpAndNothingElseIsLost)
{
    TestMap map(ROOM);
    inititems();
    invnode *s = give_scroll(player.inv, SCR_IDENTIFY); // tells itself
    invnode *d = dagger(player.inv);
    printmaze(map.level, 0, 0);
    showplayer(map.level);
    // The list: the scroll; the (more) after its name; the spell's item, in the list of
    // everything after the dagger: the scroll again.
    keys({'a', ' ', 'b'});
    player_readscroll();
    EXPECT_TRUE(said("This is a scroll of identify."));
    EXPECT_TRUE(said("Spell failed!")) << "the scroll was known by then";
    ASSERT_EQ(player.inv.first, d);
    EXPECT_EQ(d->next, nullptr);
    (void)s;
}

TEST_F(SpellScreenTest, AfterReadingTheMapIsBackNotTheLists)
{
    // Each kind's keys: the scroll in its list, then what its spell asks; the name comes last.
    const struct {
        int kind;
        std::initializer_list<int> keys;
        const char *said; // the beginning of a message on the way
    } cases[] = {
        {SCR_BLANK, {'a'}, "What do you want to call it?"},
        {SCR_HEALING, {'a'}, "Spell failed!"},
        {SCR_CONFUZION, {'a', 't', '\n'}, "Which type of target, [T]arget [D]ir? "},
        // On the own square: the player stands somewhere else when he is asked for the name.
        {SCR_TELEPORTING, {'a', 'd', '5'}, "You're displaced by strange forces."},
        // Its own list of the whole pack, the dagger first.
        {SCR_BLESSING, {'a', 'a'}, "Your "},
    };
    for (const auto &c : cases) {
        TestMap map(ROOM);
        map.town();
        inititems();
        init_exptable();
        dagger(player.inv);
        ASSERT_NE(give_scroll(player.inv, c.kind), nullptr);
        printmaze(map.level, 0, 0);
        showplayer(map.level);
        keys(c.keys);
        // Typed text is read after the queued keys, so the "x" answers the naming question once
        // the scroll's own choices are done.
        type("x\n");
        player_readscroll();
        flushinp();
        EXPECT_TRUE(said_prefix(c.said)) << c.kind;
        EXPECT_TRUE(said("What do you want to call it?")) << c.kind;
        // The word "scroll" and the help line belong to the item lists, so finding either in these
        // rows means that a list is still on the screen. Rows 1 and 2 aren't searched.
        for (int r = 3; r <= 25; r++) {
            EXPECT_EQ(row(r).find("scroll"), std::string::npos) << c.kind << " row " << r << ": " << row(r);
            EXPECT_EQ(row(r).find("To get help with this screen"), std::string::npos) << c.kind << " row " << r;
        }
        // Square (x, y) of the map appears at column 20 + x, row 2 + y. Row 4 is therefore y = 2
        // of the room, and a player on (1,1) would show at column 21, row 3.
        EXPECT_EQ(text_at(20, 4, 9), "#.......#") << c.kind;
        EXPECT_EQ(text_at(1, 4, 6), "Moves:") << c.kind;
        // Uses the position after reading, because the teleport scroll has moved the player by now
        // and the map must show him at his new place.
        EXPECT_EQ(text_at(20 + player.x, 2 + player.y, 1), "@") << c.kind;
    }
}
