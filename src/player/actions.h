#pragma once
// What the player does with commands besides moving and fighting: taking and dropping,
// equipment, pushing, doors, looking, tactics, talking and paying.
struct level_type;
struct invnode;
struct _Sitemdata;

extern const char *const item_unpaymsg[5];

// Direction 1..9, or 10 for a key that is none.
constexpr int DIR_INVALID = 10;
int dir_askdir(const char *prompt, bool allowhere);

void player_getitem();
// Items taken, 0, or -1 for an error.
long player_getitem_inner(level_type *level, invnode *node);
bool player_autopickup(level_type *level);
void player_dropitem();
bool player_dropitem_inner(invnode *node);

void player_equip();
void player_equip_show();
// Result codes of equipitem.
enum : int {
    EQUIP_DONE = 0,
    EQUIP_REMOVED = 1,
    EQUIP_NOITEMS = -1,
    EQUIP_NOTCHOSEN = -2,
    EQUIP_NOMEMORY = -3,
    EQUIP_RESERVED = -4,
    EQUIP_NOFIT = -5,
    EQUIP_NOTWOHANDED = -6,
    EQUIP_UNPAID = -7,
    EQUIP_CURSED = -8,
    EQUIP_INUSE = -9,
};
int equipitem(int slot);
// The text shown for an equipitem result code; the item names the equipped item.
const char *equip_resulttext(int code, const _Sitemdata *item, char *buffer, unsigned size);
// -1 fits, 4 or 5 fits and reserves that hand, -9 two-handed but the other hand is gone, -10 no.
int equip_checkfit(int slot, const _Sitemdata *item);

bool player_push(level_type *level, int dir);
void player_chat();
void player_opendoor();
void player_closedoor();
void player_locationselect(level_type *level);
void player_lookdir();
void player_paybill();
void player_changetactics();
