/*
 * Puts the shared game state back to its start: session parts first, then options, tables and
 * hooks.
 */
#include "core/session.h"

#include "core/base/globals.h"
#include "core/base/session.h"
#include "core/startup.h"
#include "creatures/state/races.h"
#include "player/experience.h"
#include "storage/config.h"

void session_reset()
{
    session_reset_parts();
    config_init();
    init_tables();
    init_exptable();
    init_creaturetables();
    install_game_hooks();
}
