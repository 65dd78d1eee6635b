// The creature tables: races, special characters, shopkeepers, body parts and gender words.
#include "creatures/state/races.h"

#include <iterator>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/table.h"
#include "creatures/state/conditions.h"
#include "player/state/classes.h"

namespace {

// Adjacent literals join with nothing between them, so the space before a closing quote is what
// keeps two words apart. Each description in this file ends with its own newline, and a new one
// should do the same.
const char desc_human[] =
    "Humans are a tall and thin race of wanderers, found in every corner of the world. They have "
    "no special abilities and no special weaknesses; they are generally good in everything.\n";
const char desc_cathuman[] =
    "Cat humans are a feline race mixed with some humanly features. They look fast and dangerous, "
    "build with fast and strong muscles.\n";
// High, wood, gray and dark elves all point at this one text, so a change here shows for four
// races.
const char desc_elves[] =
    "There are many races of elves, each with its own lands and customs. All of them are "
    "intelligent and gifted in magic and with missile weapons, but they lack the strength of the "
    "other races.\n";
const char desc_dwarf[] =
    "Dwarves are short and sturdy folk from the deep halls under the mountains. They are tough "
    "and strong, and hard to bring down.\n";
const char desc_cat[] =
    "Cats are fast small carnivores. They see well in the night and their nails are sharp.\n";
const char desc_kobold[] = "Kobolds are deadly creatures. (to be continued... :-)\n";
const char desc_orc[] =
    "Orcs are strong and deadly, but stupid and ugly. They fear nothing in the world but the "
    "light.\n";
const char desc_snake[] =
    "Snakes hiss as they move, fast and small along the ground. Some of them strangle their "
    "victims.\n";
// Shared by the spider, the large spider and the giant spider.
const char desc_spiders[] =
    "Spiders are fast and mostly poisonous. They are good fighters, though they lack any "
    "intelligence.\n";
const char desc_bat[] =
    "Bats are creatures of the night that find their way by sound. A single bat is weak, but a "
    "swarm of them is dangerous, and they are fast.\n";
// Shared by the gorilla and the monkey, which is why it compares the two.
const char desc_monkeys[] =
    "Monkeys are fast, furry and strong, and able to make use of some items. Gorillas are "
    "stronger but slower than their smaller kin.\n";
// The deer and the rabbit use this text, so their desc is not null.
const char desc_none[] = "No description...\n";

// Fills the SPECIAL_NONE place of desclist, which would otherwise hold a null pointer.
const char desc_oddmonster[] = "This is a monster of some sort.\n";
// The quest table has its own text of the same name. Both are local to their source files, so the
// two don't clash and can be changed separately.
const char desc_vornick[] =
    "Oh no, not him again. This is the chairman of a large company, and he speaks of nothing but "
    "his company's wonderful products, all day long. Do not listen to him, and whatever he "
    "offers, never agree.\n";
const char desc_kestrand[] =
    "You look at Kestrand, a scar faced adventurer. This mighty knight has a long scar going on "
    "the left side of his face, maybe a souvenier from a battle. \n";
const char desc_oskarin[] =
    "This visitor comes from the world of another game. The corruption of its teleports threw "
    "him into this reality, and chaos has mutilated his body. He is relieved to find that this "
    "world has no corruption traps.\n";
const char desc_merilda[] =
    "She has very humanly looking body, but has also some cat features. Her skin is covered with "
    "short blueish fur and her face looks like cat's face. But still, she is really beautiful and "
    "charming. She has thad odd attraction. Her swift muscles seem to be ready for danger at all "
    "times.\n";

// Builds one shopkeeper identity from the word for his trade. The entries of shopkeeper_list
// differ in that word alone; the rest of the values are set here once for all of them.
constexpr _Smonster shopkeeper(const char *kind)
{
    // The empty braces clear the identity first. The copy below doesn't write a closing zero, so
    // it relies on this: "merchant" fills places 0 to 7 and place 8 is already zero. Fields not
    // set below, such as special and pname, keep their empty values.
    _Smonster s{};
    for (int k = 0; k < 40 && kind[k]; k++)
        s.name[k] = kind[k];
    s.weight = 48000;
    s.level = 24;
    s.align = 6000;
    s.race = RACE_HUMAN;
    s.cls = CLASS_MERCHANT;
    s.gender = GENDER_MALE;
    // The places count as in basestat of a race: strength is 67, constitution 75 and the last one,
    // speed, 101. Inserting a value in the middle would shift the ones after it to the wrong stat.
    const uint8_t stats[9] = {67, 64, 55, 75, 46, 55, 65, 20, 101};
    for (int k = 0; k < 9; k++)
        s.basestat[k] = stats[k];
    s.status = ST_SHOPKEEPER;
    return s;
}

// One row per race, keyed by its RACE_ number. Dice are count and sides, so hpdice {3, 2} gives 3
// to 6 per level and {4, 5} gives 4 to 20. The places of hitpenalty follow BP_HEAD to BP_LEGS, and
// PART_ABSENT there is what makes race_haspart deny a part: the cat, the spiders and the deer lack
// both hands, the snake lacks its legs as well. targets is a separate matter, the parts the race
// can aim at on its victim. The closing RACE_END row stays empty, so its name is null.
constexpr keyed_row<_Tnpcrace> race_rows[] = {
    {RACE_HUMAN,
     {.name = "human", .desc = desc_human, .symbol = '@', .colour = C_WHITE,
      .attack = 0, .flags = 0, .weight = 65000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {3, 2}, .mpdice = {2, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 43, .attdice = {3, 2}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {50, 50, 50, 50, 50, 50, 50, 10, 100}}},
    {RACE_CATHUMAN,
     {.name = "cat human", .desc = desc_cathuman, .symbol = 'F', .colour = C_BLUE,
      .attack = 0, .flags = 0, .weight = 65000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {3, 2}, .mpdice = {2, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 43, .attdice = {3, 2}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {45, 55, 55, 55, 55, 60, 50, 15, 102}}},
    {RACE_HIGHELF,
     {.name = "high elf", .desc = desc_elves, .symbol = '@', .colour = C_LYELLOW,
      .attack = 0, .flags = 0, .weight = 60000, .status = 0, .align = 12000,
      .hpdice = {2, 4}, .mpdice = {3, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 45, .attdice = {3, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {45, 55, 54, 54, 60, 56, 43, 15, 102}}},
    {RACE_WOODELF,
     {.name = "wood elf", .desc = desc_elves, .symbol = '@', .colour = C_YELLOW,
      .attack = 0, .flags = 0, .weight = 60000, .status = 0, .align = 6000,
      .hpdice = {2, 4}, .mpdice = {2, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 25, .attdice = {3, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {47, 53, 53, 53, 56, 54, 45, 15, 100}}},
    {RACE_GRAYELF,
     {.name = "gray elf", .desc = desc_elves, .symbol = '@', .colour = C_WHITE,
      .attack = 0, .flags = 0, .weight = 60000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {2, 4}, .mpdice = {2, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 25, .attdice = {3, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {48, 52, 53, 52, 57, 54, 44, 12, 99}}},
    {RACE_DARKELF,
     {.name = "dark elf", .desc = desc_elves, .symbol = '@', .colour = C_GRAY,
      .attack = 0, .flags = 0, .weight = 60000, .status = 0, .align = 0,
      .hpdice = {1, 6}, .mpdice = {3, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 26, .attdice = {3, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {50, 56, 55, 53, 43, 56, 44, 14, 100}}},
    {RACE_DWARF,
     {.name = "dwarf", .desc = desc_dwarf, .symbol = '@', .colour = C_WHITE,
      .attack = 0, .flags = 0, .weight = 70000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {2, 6}, .mpdice = {3, 4}, .basehp = 22, .basemp = 8, .ac = 0, .temper = 0,
      .exp = 22, .attdice = {3, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {60, 46, 45, 62, 46, 54, 66, 15, 99}}},
    {RACE_CAT,
     {.name = "cat", .desc = desc_cat, .symbol = 'f', .colour = C_YELLOW,
      .attack = 0, .flags = RACE_ANIMAL, .weight = 8400, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {3, 2}, .mpdice = {2, 4}, .basehp = 12, .basemp = 12, .ac = 0, .temper = 0,
      .exp = 43, .attdice = {3, 2}, .attbonus = 0,
      .targets = TARGET_BODY | TARGET_LHAND | TARGET_RHAND | TARGET_LEGS,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, 3}, .resist = {},
      .basestat = {34, 35, 58, 57, 39, 30, 54, 10, 100}}},
    {RACE_KOBOLD,
     {.name = "kobold", .desc = desc_kobold, .symbol = 'k', .colour = C_GREEN,
      .attack = 0, .flags = 0, .weight = 70000, .status = 0, .align = 0,
      .hpdice = {1, 6}, .mpdice = {2, 2}, .basehp = 9, .basemp = 2, .ac = 0, .temper = 0,
      .exp = 20, .attdice = {1, 4}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {50, 50, 50, 50, 50, 50, 50, 10, 100}}},
    {RACE_ORC,
     {.name = "orc", .desc = desc_orc, .symbol = 'o', .colour = C_WHITE,
      .attack = 0, .flags = 0, .weight = 110000, .status = 0, .align = 0,
      .hpdice = {3, 6}, .mpdice = {1, 2}, .basehp = 24, .basemp = 4, .ac = 0, .temper = 0,
      .exp = 30, .attdice = {3, 4}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {60, 30, 40, 60, 20, 30, 70, 5, 99}}},
    {RACE_SNAKE,
     {.name = "snake", .desc = desc_snake, .symbol = 's', .colour = C_YELLOW,
      .attack = ATT_BITE, .flags = RACE_ANIMAL, .weight = 4000, .status = 0, .align = 0,
      .hpdice = {4, 2}, .mpdice = {1, 2}, .basehp = 4, .basemp = 4, .ac = 0, .temper = 0,
      .exp = 10, .attdice = {2, 2}, .attbonus = 1,
      .targets = TARGET_LHAND | TARGET_RHAND | TARGET_LEGS,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, PART_ABSENT}, .resist = {},
      .basestat = {30, 60, 55, 40, 10, 60, 50, 10, 101}}},
    {RACE_SPIDER,
     {.name = "spider", .desc = desc_spiders, .symbol = 'x', .colour = C_GRAY,
      .attack = ATT_BITE, .flags = RACE_ANIMAL, .weight = 5500, .status = 0, .align = 0,
      .hpdice = {2, 4}, .mpdice = {1, 2}, .basehp = 10, .basemp = 2, .ac = 0, .temper = 0,
      .exp = 10, .attdice = {1, 4}, .attbonus = 0, .targets = TARGET_LEGS,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, 3}, .resist = {},
      .basestat = {56, 10, 65, 40, 10, 10, 55, 10, 101}}},
    {RACE_LARGESPIDER,
     {.name = "large spider", .desc = desc_spiders, .symbol = 'x', .colour = C_GRAY,
      .attack = ATT_BITE | ATT_HIT, .flags = RACE_ANIMAL, .weight = 5500, .status = 0, .align = 0,
      .hpdice = {3, 4}, .mpdice = {1, 2}, .basehp = 15, .basemp = 2, .ac = 0, .temper = 0,
      .exp = 10, .attdice = {3, 2}, .attbonus = 1,
      .targets = TARGET_LHAND | TARGET_RHAND | TARGET_LEGS,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, 3}, .resist = {},
      .basestat = {60, 10, 60, 40, 10, 10, 55, 10, 101}}},
    {RACE_GIANTSPIDER,
     {.name = "giant spider", .desc = desc_spiders, .symbol = 'X', .colour = C_GRAY,
      .attack = ATT_BITE | ATT_HIT, .flags = RACE_ANIMAL, .weight = 23000, .status = 0, .align = 0,
      .hpdice = {3, 4}, .mpdice = {1, 2}, .basehp = 24, .basemp = 4, .ac = 0, .temper = 0,
      .exp = 10, .attdice = {3, 4}, .attbonus = 1,
      .targets = TARGET_BODY | TARGET_LHAND | TARGET_RHAND | TARGET_LEGS,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, 3}, .resist = {},
      .basestat = {65, 10, 58, 40, 10, 10, 55, 10, 101}}},
    {RACE_BAT,
     {.name = "bat", .desc = desc_bat, .symbol = 'b', .colour = C_GRAY,
      .attack = ATT_BITE, .flags = RACE_ANIMAL | RACE_FLYING, .weight = 2000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {1, 3}, .mpdice = {1, 1}, .basehp = 6, .basemp = 1, .ac = 0, .temper = 0,
      .exp = 15, .attdice = {2, 2}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {30, 20, 65, 60, 20, 10, 30, 10, 102}}},
    {RACE_GORILLA,
     {.name = "gorilla", .desc = desc_monkeys, .symbol = 'G', .colour = C_YELLOW,
      .attack = 0, .flags = RACE_ANIMAL | RACE_USESITEMS, .weight = 86000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {4, 5}, .mpdice = {0, 0}, .basehp = 22, .basemp = 0, .ac = 0, .temper = 0,
      .exp = 30, .attdice = {3, 4}, .attbonus = 1, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {70, 26, 60, 65, 30, 24, 65, 4, 101}}},
    {RACE_MONKEY,
     {.name = "monkey", .desc = desc_monkeys, .symbol = 'g', .colour = C_YELLOW,
      .attack = 0, .flags = RACE_ANIMAL | RACE_USESITEMS, .weight = 86000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {4, 5}, .mpdice = {0, 0}, .basehp = 22, .basemp = 0, .ac = 0, .temper = 0,
      .exp = 30, .attdice = {2, 4}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {70, 26, 60, 65, 30, 24, 65, 4, 102}}},
    {RACE_DEER,
     {.name = "deer", .desc = desc_none, .symbol = 'd', .colour = C_WHITE,
      .attack = 0, .flags = RACE_ANIMAL, .weight = 122000, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {4, 5}, .mpdice = {0, 0}, .basehp = 22, .basemp = 0, .ac = 0, .temper = 0,
      .exp = 30, .attdice = {2, 4}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, PART_ABSENT, PART_ABSENT, 1, 3}, .resist = {},
      .basestat = {50, 50, 50, 50, 50, 50, 50, 4, 102}}},
    {RACE_RABBIT,
     {.name = "rabbit", .desc = desc_none, .symbol = 'b', .colour = C_LWHITE,
      .attack = 0, .flags = RACE_ANIMAL, .weight = 5200, .status = 0, .align = ALIGN_RANDOM,
      .hpdice = {4, 5}, .mpdice = {0, 0}, .basehp = 22, .basemp = 0, .ac = 0, .temper = 0,
      .exp = 30, .attdice = {2, 4}, .attbonus = 0, .targets = TARGET_ALL,
      .hitpenalty = {5, 2, 2, 1, 3}, .resist = {},
      .basestat = {50, 50, 50, 50, 50, 50, 50, 4, 102}}},
    {RACE_END, {}},
};

// The identities of the special characters. In each named row the key, desc and special are the
// same number and must stay so: the key places the row in npc_list, desc picks the long text in
// desclist, and special is the number quest givers are matched by. name is the description seen by
// a stranger's eye, such as "scar faced knight", while pname holds the proper name. Vornick is the
// one named character without RACE_PEACEFUL.
constexpr keyed_row<_Smonster> special_rows[] = {
    {SPECIAL_NONE, {}},
    {SPECIAL_VORNICK,
     {.name = "dull looking chairman", .pname = "Vornick", .desc = SPECIAL_VORNICK, .weight = 48000,
      .level = 4, .reserved1 = 0, .align = 0, .special = SPECIAL_VORNICK, .race = RACE_HUMAN,
      .cls = CLASS_MERCHANT, .gender = GENDER_MALE, .temper = 0, .reserved2 = {}, .flags = 0,
      .basestat = {50, 50, 30, 50, 50, 50, 50, 20, 100}, .reserved3 = {}, .status = 0}},
    {SPECIAL_KESTRAND,
     {.name = "scar faced knight", .pname = "Kestrand", .desc = SPECIAL_KESTRAND, .weight = 121000,
      .level = 6, .reserved1 = 0, .align = 12000, .special = SPECIAL_KESTRAND, .race = RACE_HIGHELF,
      .cls = CLASS_KNIGHT, .gender = GENDER_MALE, .temper = 0, .reserved2 = {}, .flags = RACE_PEACEFUL,
      .basestat = {50, 50, 56, 70, 50, 50, 50, 20, 101}, .reserved3 = {}, .status = 0}},
    {SPECIAL_OSKARIN,
     {.name = "very corrupted adventurer", .pname = "Oskarin", .desc = SPECIAL_OSKARIN, .weight = 77500,
      .level = 12, .reserved1 = 0, .align = 12000, .special = SPECIAL_OSKARIN, .race = RACE_HUMAN,
      .cls = CLASS_MAGE, .gender = GENDER_MALE, .temper = 0, .reserved2 = {}, .flags = RACE_PEACEFUL,
      .basestat = {50, 60, 53, 50, 50, 50, 50, 20, 102}, .reserved3 = {}, .status = 0}},
    {SPECIAL_MERILDA,
     {.name = "beautiful cat lady", .pname = "Merilda", .desc = SPECIAL_MERILDA, .weight = 44500,
      .level = 8, .reserved1 = 0, .align = 6000, .special = SPECIAL_MERILDA, .race = RACE_CATHUMAN,
      .cls = CLASS_MAGE, .gender = GENDER_FEMALE, .temper = 0, .reserved2 = {}, .flags = RACE_PEACEFUL,
      .basestat = {45, 55, 55, 55, 68, 60, 50, 25, 103}, .reserved3 = {}, .status = 0}},
};

// Keyed by the desc of an identity. Each number below SPECIAL_END has a row, so a new special
// character needs one here as well as in special_rows.
constexpr keyed_row<const char *> desc_rows[] = {
    {SPECIAL_NONE, desc_oddmonster},
    {SPECIAL_VORNICK, desc_vornick},
    {SPECIAL_KESTRAND, desc_kestrand},
    {SPECIAL_OSKARIN, desc_oskarin},
    {SPECIAL_MERILDA, desc_merilda},
};

} // namespace

// The header declares this table extern, and that earlier declaration gives the constexpr
// definition external linkage; without it the table would be local to this file. Being built at
// compile time, it can be read by the start-up code of other files whatever order that runs in.
constexpr std::array<_Tnpcrace, RACE_END + 1> npc_races = dense_table<race_rows>();
// RACE_END is 19, and the empty closing row makes 20. A race added to the enumeration stops the
// build here until the count is raised.
static_assert(npc_races.size() == 19 + 1);

// Unlike npc_races this table has no closing row. Its empty row comes first, at SPECIAL_NONE, and
// the four characters follow at 1 to 4, so a walk has to be bounded by SPECIAL_END and not by an
// empty name.
constexpr std::array<_Smonster, SPECIAL_END> npc_list = dense_table<special_rows>();
static_assert(npc_list.size() == 4 + 1);

// These rows have no keys; a keeper is known by his position alone. The final empty braces make
// the row with the empty name that closes the list, so a new keeper goes before it and
// NPC_SHOPKEEPERS grows by one.
const _Smonster shopkeeper_list[NPC_SHOPKEEPERS + 1] = {
    shopkeeper("merchant"), shopkeeper("trader"), shopkeeper("dealer"), shopkeeper("shopkeeper"),
    shopkeeper("storekeeper"), {},
};
// Five keepers and the closing row make six. Since the bound is written in the declaration, this
// holds the size only: with too few names the remaining rows would be empty ones.
static_assert(std::size(shopkeeper_list) == NPC_SHOPKEEPERS + 1);

constexpr std::array<const char *, SPECIAL_END> desclist = dense_table<desc_rows>();

namespace {

// Keyed by the BP_ numbers. Only the hands and the legs name a condition in lost_cond; the head,
// the body and the odd place have -1, which has to be tested before the value is used as a
// condition. The verb agrees with the name, hence "are" for the legs. flying_name differs from
// name for the hands alone, which become vanes. BP_ODD lies beyond BP_LIVING, so it has words here
// but no place in the hitpenalty of a race.
constexpr keyed_row<_Tbodypart> bodypart_rows[] = {
    {BP_HEAD,
     {.name = "head", .flying_name = "head", .verb = "is", .eqslot = EQ_HEAD, .share = 0.5, .lost_cond = -1}},
    {BP_LHAND,
     {.name = "left hand", .flying_name = "left vane", .verb = "is", .eqslot = EQ_LEFTHAND, .share = 0.75,
      .lost_cond = COND_LARM_BAD}},
    {BP_RHAND,
     {.name = "right hand", .flying_name = "right vane", .verb = "is", .eqslot = EQ_RIGHTHAND, .share = 0.75,
      .lost_cond = COND_RARM_BAD}},
    {BP_BODY,
     {.name = "body", .flying_name = "body", .verb = "is", .eqslot = EQ_UPPERBODY, .share = 1.0, .lost_cond = -1}},
    {BP_LEGS,
     {.name = "legs", .flying_name = "legs", .verb = "are", .eqslot = EQ_LEGS, .share = 0.75,
      .lost_cond = COND_LEGS_BAD}},
    {BP_ODD,
     {.name = "odd place", .flying_name = "odd place", .verb = "", .eqslot = EQ_HEAD, .share = 1.0,
      .lost_cond = -1}},
};

// The keys are the stored gender numbers. GENDER_UNKNOWN has printable words instead of null
// pointers because gender_of falls back on it.
constexpr keyed_row<_Tgender> gender_rows[] = {
    {GENDER_UNKNOWN, {.name = "UNKNOWN SEX", .he = "???", .him = "???", .his = "???"}},
    {GENDER_MALE, {.name = "male", .he = "he", .him = "him", .his = "his"}},
    {GENDER_FEMALE, {.name = "female", .he = "she", .him = "her", .his = "her"}},
    {GENDER_NEUTRAL, {.name = "neutral", .he = "it", .him = "it", .his = "its"}},
};

} // namespace

// Neither this table nor genders has a closing row: the sizes are exactly BP_COUNT and GENDER_END,
// and an index equal to either is already outside.
constexpr std::array<_Tbodypart, BP_COUNT> body_parts = dense_table<bodypart_rows>();
constexpr std::array<_Tgender, GENDER_END> genders = dense_table<gender_rows>();

const _Tnpcrace *race_of(const _Smonster &info)
{
    // The comparison leaves out the closing row: race 19 gives null although npc_races[19] exists,
    // so a caller never receives a race without a name. The pointer leads into the constant table;
    // it stays valid for the whole run and must not be freed.
    return info.race < RACE_END ? &npc_races[info.race] : nullptr;
}

// Several races share a symbol, and the lowest race number wins. '@' gives RACE_HUMAN although the
// elves and the dwarf are drawn with it too, and 'x' gives RACE_SPIDER, not RACE_LARGESPIDER.
// Reordering the races can therefore change the answer.
int race_bysymbol(char symbol)
{
    // Stopping before RACE_END keeps the empty row out of the search. Its symbol is zero, so a
    // zero character would otherwise match it and return 19, which is no race.
    for (int k = 0; k < RACE_END; k++) {
        if (npc_races[k].symbol == symbol)
            return k;
    }
    return -1;
}

// Combines the race lookup with the hitpenalty row. For a cat, BP_LHAND reads place 1, finds
// PART_ABSENT and gives false, while BP_LEGS reads place 4, finds 3 and gives true.
bool race_haspart(const _Smonster &info, int part)
{
    // Answered before the race is looked up, so these two hold even for an identity whose race is
    // outside the table.
    if (part == BP_HEAD || part == BP_BODY)
        return true;
    const _Tnpcrace *race = race_of(info);
    // The order of the tests matters: the null check and both bounds come before the array is
    // read. BP_ODD is 5, equal to BP_LIVING, and so gives false, as does a negative part.
    return race && part >= 0 && part < BP_LIVING && race->hitpenalty[part] != PART_ABSENT;
}

// Returns a reference into the constant table for whatever number comes in, so callers can use the
// words without a check.
const _Tgender &gender_of(unsigned gender)
{
    // As the parameter is unsigned, one comparison covers both ends: a stored 7 is too large, and
    // a negative number passed in turns into a very large one. Both read the GENDER_UNKNOWN row.
    return genders[gender < GENDER_END ? gender : unsigned{GENDER_UNKNOWN}];
}

// Has to run before anything reads the two counts. The functions above bound themselves by
// RACE_END and don't depend on it.
void init_creaturetables()
{
    // The closing row of each table is not counted: 20 - 1 gives 19 races and 6 - 1 gives 5
    // shopkeepers. A loop up to these counts thus never meets an empty row.
    num_npcraces = static_cast<int16_t>(std::size(npc_races) - 1);
    num_shopkeepers = static_cast<int16_t>(std::size(shopkeeper_list) - 1);
}
