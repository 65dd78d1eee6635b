#pragma once
// The town level: grass, trees and buildings stamped from templates.
#include "world/lair.h"

// Town buildings by what they are and where their door is; the end row has a null name.
enum : std::size_t {
    TOWN_BIGSHOP_S,
    TOWN_BIGSHOP_N,
    TOWN_SHOP_N,
    TOWN_SHOP_S,
    TOWN_SMALLSHOP_E,
    TOWN_SMALLSHOP_W,
    TOWN_CASTLE,
    TOWN_FARM,
    TOWN_HOUSE_S,
    TOWN_HOUSE_N,
    TOWN_END
};
constexpr int TOWN_TEMPLATES = TOWN_END;
extern const std::array<_Troomtemplate, TOWN_TEMPLATES + 1> towntemplates;

bool generate_town(level_type *level);
bool generate_townroom(level_type *level, int t);
