// The stored image of the player record, through its field list.
#include "player/state/player.h"
#include "player/state/player_fields.h"

bool playerinfo_encode(const playerinfo &p, uint8_t *buf, std::size_t size)
{
    return rec_encode(p, buf, size);
}

bool playerinfo_decode(const uint8_t *buf, std::size_t size, playerinfo &p)
{
    return rec_decode(buf, size, p);
}
