// The look command's full-screen description of a creature.
#include <cstdio>

#include "core/base/colour.h"
#include "core/base/configvars.h"
#include "core/base/globals.h"
#include "creatures/state/creature.h"
#include "creatures/state/monster.h"
#include "creatures/state/races.h"
#include "player/state/player.h"
#include "player/state/stats.h"
#include "ui/screen.h"
#include "ui/text.h"

const char *const condition_txt[10] = {
    "is very near to death.",          "is in VERY bad condition.",       "is in very bad condition.",
    "is in pretty bad condition.",     "has some serious looking wounds.", "has has some wounds.",
    "has got some bruises and scars.", "is looking healthy.",             "is in good shape.",
    "is in exellent condition",
};

namespace {

const char *held(const _levmonster *m, int slot)
{
    const invnode *node = m->equip[slot].item;
    return node ? node->item.name : nullptr;
}

void equipment_sentence(const _levmonster *m)
{
    const unsigned g = m->info.gender;
    const char *he = gender_of(g).he, *him = gender_of(g).him, *his = gender_of(g).his;
    zprintf("As you examine %s closer, you notice that ", him);
    bool any = false;
    if (const char *item = held(m, EQ_RIGHTHAND)) {
        zprintf("%s has readied a %.40s in %s right hand", he, item, his);
        any = true;
    }
    if (const char *item = held(m, EQ_LEFTHAND)) {
        zprintf("%sin %s left hand %s has a %.40s", any ? " and " : "", his, he, item);
        any = true;
    }
    if (const char *item = held(m, EQ_MISSILES)) {
        zprintf("%s%s seems to have some missiles readied (%.40s)", any ? " and " : "", he, item);
        any = true;
    }
    if (any)
        ww_print(".\n");
    else
        zprintf("%s is not using anything particular.\n", he);
}

void cheat_values(const _levmonster *m, const _Tnpcrace *race)
{
    my_setcolor(C_LBLUE);
    zprintf("\nCheat values here: (monster id=%ld)\n", static_cast<long>(m->id));
    my_setcolor(C_WHITE);
    ww_print("It can target:");
    const struct {
        uint8_t bit;
        int part;
    } targets[] = {{TARGET_HEAD, BP_HEAD}, {TARGET_BODY, BP_BODY}, {TARGET_LHAND, BP_LHAND},
                   {TARGET_RHAND, BP_RHAND}, {TARGET_LEGS, BP_LEGS}};
    for (const auto &t : targets)
        if (race && (race->targets & t.bit))
            zprintf(" %s", body_parts[t.part].name);
    zprintf("\nAlignment=%d\tLevel=%d (exp=%ld)\n", m->info.align, m->info.level, static_cast<long>(m->exp));
    zprintf("It's hitpoints are %d/%d\n", m->hp, m->maxhp);
    const bool flying = m->info.flags & RACE_FLYING;
    for (int part = 0; part < BP_LIVING; part++)
        if (race_haspart(m->info, part))
            zprintf("%s [%d/%d] ", flying ? body_parts[part].flying_name : body_parts[part].name, m->hpslot[part].cur,
                    m->hpslot[part].max);
    ww_print("\n");
    if (m->info.status & ST_FLEEING)
        ww_print(", It's fleeing");
    if (m->info.status & ST_HOSTILE) {
        ww_print(", It's attacking");
        if (m->target)
            zprintf(" %.40s", m->target->info.name);
        else
            ww_print(" YOU");
    }
    ww_print("\n");
    zprintf("STR=%d DEX=%d CON=%d WIS=%d INT=%d CHA=%d TGH=%d SPD=%d LCK=%d\n", get_stat(&m->stat[STAT_STR]),
            get_stat(&m->stat[STAT_DEX]), get_stat(&m->stat[STAT_CON]), get_stat(&m->stat[STAT_WIS]),
            get_stat(&m->stat[STAT_INT]), get_stat(&m->stat[STAT_CHA]), get_stat(&m->stat[STAT_TGH]),
            get_stat(&m->stat[STAT_SPD]), get_stat(&m->stat[STAT_LUC]));
    int con = get_stat(&m->stat[STAT_CON]);
    con = con < 0 ? 0 : con > 100 ? 100 : con;
    zprintf("Regen at %d, current %d. It take appr. %4.2f turns per Hp.\n", static_cast<int>(CON_HITP[con]),
            static_cast<int>(m->regen), CON_HITP[con] / 800.0);
    zprintf("It flees when hitpoints fall below %4.2f\n", 0.2 * m->maxhp);
}

} // namespace

int monster_conditionindex(const _levmonster *m)
{
    const int tenth = m->maxhp / 10;
    int k = tenth > 0 ? m->hp / tenth : (m->hp > 0 ? 9 : 0);
    return k < 0 ? 0 : k > 9 ? 9 : k;
}

void monster_showdesc(_levmonster *creature)
{
    if (!creature)
        return;
    char name[MONSTER_NAMESIZE];
    monster_sprintf(name, sizeof name, creature, false, false);
    my_clrscr();
    my_setcolor(C_LWHITE);
    my_gotoxy(1, 1);
    my_addstr(name);
    my_setcolor(C_YELLOW);
    drawline(2, '-');
    my_setcolor(C_WHITE);
    const auto bottom = static_cast<uint8_t>(SCREEN_LINES - 1), right = static_cast<uint8_t>(SCREEN_COLS - 1);
    if (creature->info.desc != SPECIAL_NONE && creature->info.desc < SPECIAL_END) {
        my_wordwraptext(desclist[creature->info.desc], 4, bottom, 1, right);
        showmore(false, false);
    }
    const _Tnpcrace *race = race_of(creature->info);
    my_wordwraptext(race && race->desc ? race->desc : "\nNo race description.\n", 4, bottom, 1, right);
    ww_print("\n");
    if (creature->info.flags & RACE_ANIMAL)
        ww_print(creature->info.flags & RACE_USESITEMS ? "It's an animal but it's known to use some items. "
                                                        : "It's an animal. ");
    if (creature->info.flags & RACE_FLYING)
        ww_print("It can fly.");
    ww_print("\n");
    const uint8_t attack = race ? race->attack : 0;
    if (attack & ATT_BITE)
        ww_print("It can bite. ");
    if (attack & ATT_KICK)
        ww_print("It can kick. ");
    if ((attack & ATT_HIT) || !(attack & (ATT_BITE | ATT_HIT | ATT_KICK)))
        ww_print("It can hit. ");
    ww_print("\n");
    equipment_sentence(creature);
    zprintf("%s %s\n", name, condition_txt[monster_conditionindex(creature)]);
    if (CONFIGVARS.CHEAT)
        cheat_values(creature, race);
    showmore(false, false);
}
