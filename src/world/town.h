#pragma once
// The town level: grass, trees and buildings stamped from templates.
#include "world/lair.h"

constexpr int TOWN_TEMPLATES = 10;
extern const _Troomtemplate towntemplates[TOWN_TEMPLATES + 1];

bool generate_town(level_type *level);
bool generate_townroom(level_type *level, int t);
