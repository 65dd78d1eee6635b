#include "player/experience.h"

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
