/*
 * Finds, pushes and breaks the items lying on a level's squares, and wears down weapons blow by
 * blow. Floor items form one linked list in the level, so every search by position walks that list
 * and compares coordinates. An item that blocks also owns the SQ_OPEN bit of the square it lies
 * on, and a push must keep the two in step. Breaking is a change of condition only: nothing here
 * unlinks or frees an item.
 */
#include "world/items_upkeep.h"

#include "core/base/colour.h"
#include "core/base/direction.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "random/dice.h"
#include "ui/message.h"
#include "world/movement.h"
#include "world/state/level.h"
#include "world/turn.h"

namespace {

uint32_t item_weight(_Sitemdata &item)
{
    return item_calcweight(&item);
}

struct material_view {
    int durability;
    bool brittle;
    const char *name;
};

// An item without a material (or with one beyond the table) does not wear.
bool lookup_material(int material, material_view *out)
{
    // The name handed out still points into the material's own record; on failure out is left
    // untouched.
    const _Tmaterial *m = item_material(material);
    if (!m)
        return false;
    *out = {m->durability, (m->flags & MAT_BRITTLE) != 0, m->name};
    return true;
}

} // namespace

invnode *giveiteminfo(level_type *level, int x, int y)
{
    if (!level)
        return nullptr;
    for (invnode *node = level->items.first; node; node = node->next) {
        if (node->x == x && node->y == y)
            return node;
    }
    return nullptr;
}

// Of equally heavy items the first in the list wins, and an item of weight zero is still found
// when it lies alone.
invnode *largestitem(level_type *level, int x, int y)
{
    if (!level)
        return nullptr;
    invnode *best = nullptr;
    uint32_t bestweight = 0;
    for (invnode *node = level->items.first; node; node = node->next) {
        if (node->x != x || node->y != y)
            continue;
        uint32_t w = item_weight(node->item);
        if (!best || w > bestweight) {
            best = node;
            bestweight = w;
        }
    }
    return best;
}

int move_item(level_type *level, invnode *node, int dir, bool checkcreatures)
{
    if (!level || !node || dir < 0 || dir > DIR_NORTHEAST)
        return 0;
    // A blocking item has closed its own square, so that square is opened before the move. The
    // closing step at the end uses the node's position by then, which is the old square again if
    // the push failed.
    const bool blocks = node->item.flags & ITEM_BLOCKS;
    levelsquare *from = level_square(level, node->x, node->y);
    if (blocks && from)
        from->flags |= SQ_OPEN;

    int tx = node->x + move_dx[dir], ty = node->y + move_dy[dir];
    levelsquare *to = level_square(level, tx, ty);
    int result;
    if (!to) {
        result = 2;
    } else if (checkcreatures && blocks && istheremonster(level, tx, ty)) {
        result = 1;
    } else if (to->flags & SQ_OPEN) {
        node->x = static_cast<int16_t>(tx);
        node->y = static_cast<int16_t>(ty);
        result = 0;
    } else {
        result = 2;
    }

    if (blocks) {
        levelsquare *now = level_square(level, node->x, node->y);
        if (now)
            now->flags &= static_cast<uint16_t>(~SQ_OPEN);
    }
    return result;
}

void crush_items(level_type *level, int x, int y, const invnode *except)
{
    if (!level)
        return;
    bool first = true;
    for (invnode *node = level->items.first; node; node = node->next) {
        if (node == except || node->x != x || node->y != y)
            continue;
        node->item.condition = COND_BROKEN;
        // One sound stands for the whole pile, and only when the square is nearer to the player
        // than the sight range.
        if (first && distance(player.x, player.y, x, y) < player.sight)
            msg.add("You hear a nasty crushing sound.", C_WHITE);
        first = false;
    }
}

int age_weapon(_Sitemdata *item, int luck, bool show)
{
    if (!item)
        return WEAR_USABLE;
    if (item->condition == COND_BROKEN)
        return WEAR_GONE;
    // Negative life marks a weapon that does not wear.
    if (item->life < 0)
        return WEAR_USABLE;
    item->life -= 1;
    // Bad luck adds wear: at luck 4 a blow costs 1 to 6 life, at luck 10 or more exactly 1.
    if (luck < 10)
        item->life -= RANDU(static_cast<uint16_t>(10 - luck));
    if (item->life > 0)
        return WEAR_USABLE;

    material_view mat{};
    if (!lookup_material(item->material, &mat))
        return WEAR_USABLE;
    // Used-up life costs one step of condition and a point of each bonus, then life starts again
    // from the material's durability.
    item->condition++;
    item->life = mat.durability;
    item->dbonus--;
    item->mbonus--;
    bool shattered = false;
    // At luck 10 a brittle weapon shatters on rolls of 51 to 100, half the time; from luck 60 on
    // it cannot.
    if (mat.brittle && RANDU(100) + 1 > luck + 40) {
        item->condition = COND_BROKEN;
        shattered = true;
    }
    if (item->condition < COND_BROKEN) {
        if (show)
            msg.vnewmsg(C_LBLUE, "Your %s %.40s seems worse.", mat.name, item->name);
        return WEAR_USABLE;
    }
    if (show) {
        if (shattered)
            msg.vnewmsg(C_LRED, "Your %s %.40s breaks into million pieces.", mat.name, item->name);
        else
            msg.vnewmsg(C_LRED, "Your %s %.40s breaks up.", mat.name, item->name);
    }
    item->dice[0] = item->dice[1] = 0;
    item->mdice[0] = item->mdice[1] = 0;
    item->dbonus = 0;
    item->mbonus = 0;
    item->condition = COND_BROKEN;
    return shattered ? WEAR_GONE : WEAR_BROKE;
}
