/*
 * Finds the room of the level that holds the player and keeps its index in player.room, or -1 when
 * none does; a room not yet described is announced when he enters it from outside any room.
 */
#include "core/base/colour.h"
#include "player/state/player.h"
#include "ui/message.h"
#include "world/state/level.h"

bool player_inroom(level_type *level)
{
    if (!level)
        return false;
    const int count = level->roomcount < LEVEL_MAXROOMS ? level->roomcount : LEVEL_MAXROOMS;
    for (int r = 0; r < count; r++) {
        _roomdef &room = level->room[r];
        if (player.x < room.x1 || player.x > room.x2 || player.y < room.y1 || player.y > room.y2)
            continue;
        // Read before player.room is overwritten: stepping straight from one room into another
        // announces nothing.
        const bool was_outside = player.room < 0;
        player.room = static_cast<int16_t>(r);
        if (was_outside && !(room.roomflags & ROOM_DESCRIBED)) {
            room.roomflags |= ROOM_DESCRIBED;
            msg.vnewmsg(C_WHITE, "This looks like %.*s.", static_cast<int>(sizeof room.name), room.name);
        }
        return true;
    }
    player.room = -1;
    return false;
}
