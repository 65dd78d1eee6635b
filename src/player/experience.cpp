#include "player/experience.h"

#include "core/colour.h"
#include "player/player.h"
#include "ui/message.h"

uint32_t expneeded[101];

void init_exptable()
{
    expneeded[0] = 150;
    for (int j = 1; j < 100; j++) {
        if (j > 10)
            expneeded[j] = static_cast<uint32_t>((j / 50.0 + 1) * expneeded[8]) + expneeded[j - 1];
        else
            expneeded[j] = static_cast<uint32_t>(expneeded[j - 1] * 1.6);
    }
    expneeded[0] = 0;
    expneeded[1] = 0;
    expneeded[100] = 0;
}

void player_checkexpneeded()
{
    // The table ends at level 100; past it there is nothing more to earn.
    int next = player.level < 100 ? player.level + 1 : 100;
    long need = expneeded[next];
    long missing = need > static_cast<long>(player.exp) ? need - static_cast<long>(player.exp) : 0;
    msg.vnewmsg(C_GREEN, "Level %d needs %ld exp points, you need %ld points!", next, need, missing);
}
