#pragma once
// One clean game for every unit test.
//
// A listener installed with the unit tests runs reset_game_state() before each test (TEST and
// TEST_F alike) is built, so no test starts from what an earlier one left behind and none
// has to put anything back. Call it again only to start over inside a test.
//
// It is the game's own session_reset (every part of the game's state afresh: no current
// level, an empty player record, the option defaults, the clocks, the weather, the messages,
// the scroll kinds and the dungeons as a new game finds them, the tables built from formulas,
// the hooks installed), then the random sources seeded with 1. While no screen is open, the
// screen sizes are those of an 80x25 terminal; an open screen keeps its own.
void reset_game_state();
