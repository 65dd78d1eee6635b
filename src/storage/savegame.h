#pragma once
// Saving the running game into the character's save file and taking it up again.
#include <cstddef>

// Saves the running game; true on success. Prints its progress at the cursor. With
// `unattended` (a hang-up: nobody is there to answer) a save file of another character
// under the same name is left alone instead of being asked about.
bool save(bool unattended = false);
// With `ask`: whether a save file of the player's name is there and the player wants to
// continue it. Without: restores it (and removes the save file). True on success.
bool load(bool ask);

// The full name of the character whose game the save file holds; false when the file is
// missing or holds no readable game.
bool savefile_character(const char *savename, char *name, std::size_t size);
