// The class table and the class kits.
#include "player/classes.h"

#include <iterator>

#include "core/globals.h"
#include "core/unfinished.h"

// Gives each class number its name and, for some, the function that fits out a creature of that
// class; a null function marks a class that has none. The row's position is the class number, so
// rows cannot be reordered freely. A row of nulls closes the table, and init_classes leaves it out
// of the count.
const _Tclass classes[CLASS_COUNT + 1] = {
    {"", nullptr},                 // 0
    {"ninja", init_ninja},         // 1
    {"fighter", init_fighter},     // 2
    {"knight", init_knight},       // 3
    {"mage", init_mage},           // 4
    {"priest", nullptr},           // 5
    {"paladin", nullptr},          // 6
    {"shaman", nullptr},           // 7
    {"necromancer", nullptr},      // 8
    {"caveman", nullptr},          // 9
    {"ranger", nullptr},           // 10
    {"farmer", nullptr},           // 11
    {"rogue", init_rogue},         // 12
    {"merchant", init_merchant},   // 13
    {"tourist", nullptr},          // 14
    {"healer", nullptr},           // 15
    {"hunter", init_hunter},       // 16
    {nullptr, nullptr},
};
// The array's size comes from CLASS_COUNT, so this holds CLASS_COUNT at 17: numbers 0 to 16, and
// the closing row on top.
static_assert(std::size(classes) == 18);

// The count is 17 and includes the nameless class 0, so valid numbers run up to num_classes - 1.
void init_classes()
{
    num_classes = static_cast<int16_t>(std::size(classes) - 1);
}

namespace {

// Every creature made with one of these classes comes here; once is enough to say so.
void kit_missing()
{
    static bool said = false;
    if (!said) {
        said = true;
        unfinished("Class kits");
    }
}

} // namespace

void init_ninja(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_fighter(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_knight(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_mage(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_rogue(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_merchant(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
void init_hunter(_skillnode **, _Sinventory *, _statpack *, _hpslot *) { kit_missing(); }
