#pragma once
// The status screen of the body parts.
void player_showstatus();
