#pragma once
// Taking, completing and failing quests, and the quest log screen.
#include "creatures/state/quest_log.h"

struct _levmonster;

// 0 taken, 2 already in the log, the availability code when not available, 10 on an error.
int quest_add(_questlist **list, _levmonster *creature, int quest);
// The player killed `victim`: kill quests naming it are completed.
void quest_checkkill(_questlist **list, const _levmonster *victim);
void quest_complete(_questlist **list, int quest);
// Pays a completed quest's reward once.
void quest_reward(_questlist **list, int quest);
// The giver died: its unfinished quests fail. True when one did.
bool quest_ownerdied(_questlist **list, const _levmonster *creature);
// The quest log in the text viewer.
void quest_showall(_questlist **list);
// The offer's text on the conversation screen.
void quest_showdesc(int quest);
