#pragma once
// One clean game for every unit test.
//
// A listener installed with the unit tests runs reset_game_state() before each test (TEST and
// TEST_F alike) is built, so no test starts from what an earlier one left behind and none
// has to put anything back. Call it again only to start over inside a test.
//
// What a reset gives: no current level (c_level is only forgotten: levels belong to the test
// that built them), an empty player record, the option defaults, both clocks at zero with no
// announcements, the starting weather, an empty message history, no status notifications,
// the random sources seeded with 1, the editor off, cleared scratch buffers, no start or home
// directory, both door noise cycles and the generation placeholders from their start. While
// no screen is open, the screen sizes are those of an 80x25 terminal; an open screen keeps
// its own.
void reset_game_state();
