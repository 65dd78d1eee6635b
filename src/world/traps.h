#pragma once
// Traps on doors and squares, what they do when they go off, searching and disarming.
#include <array>
#include <cstdint>

struct level_type;
struct _levmonster;

// Placement flags of a trap kind.
enum : uint8_t { TRAPF_DOOR = 0x1, TRAPF_FLOOR = 0x2, TRAPF_STAYS = 0x4 };
// Trap kinds, the `trap` of a square; a square without a trap holds TRAP_DISARMED.
enum : uint8_t { TRAP_DISARMED = 0, TRAP_BOULDER, TRAP_BOMB, TRAP_ESHOCK, TRAP_END };
// The kinds that go off, the ones a new trap is drawn from.
constexpr int TRAP_FIRST_ARMED = TRAP_BOULDER;
constexpr int TRAP_ARMED_KINDS = TRAP_END - TRAP_FIRST_ARMED;

// What a trap does at (x, y), set off by someone coming from (fromx, fromy); true when it did
// something.
using trap_effect = bool (*)(level_type *level, int x, int y, int fromx, int fromy);

struct _Ttrap {
    const char *name;
    char symbol;
    uint8_t color;
    uint8_t flags;
    trap_effect spring; // null: nothing happens
};
// The kinds by number, then a row with a null name.
extern const std::array<_Ttrap, TRAP_END + 1> list_traps;
// The row of a kind; kinds beyond the table read as "disarmed".
const _Ttrap &trap_kind(int kind);
// True for a kind that goes off (not "disarmed", not beyond the table).
bool trap_armed(int kind);

void trap_create(level_type *level, int x, int y, int kind);
void trap_remove(level_type *level, int x, int y);
void trap_makevisible(level_type *level, int x, int y);
// `who` set it off; null is the player. True when the trap did something.
bool handletrap(level_type *level, int x, int y, _levmonster *who);
bool trap_boulder(level_type *level, int x, int y, int fromx, int fromy);
bool trap_bomb(level_type *level, int x, int y);
bool trap_eshock(level_type *level, int x, int y);
// The direction from (x, y) to the neighbouring (tx, ty), diagonals straightened where the
// straight square is passable; 10 when they are no neighbours.
int get_dir_to(const level_type *level, int x, int y, int tx, int ty);

// What a search of one square finds.
enum : int { FOUND_NOTHING = 0, FOUND_SECRETDOOR = 1, FOUND_DOORTRAP = 3, FOUND_TRAP = 4 };
int search_location(const level_type *level, int x, int y);
bool search_surroundings(level_type *level, _levmonster *who, bool passive);
bool skill_disarmtrap(level_type *level, _levmonster *who);
