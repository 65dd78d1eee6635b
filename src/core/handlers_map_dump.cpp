// The level map and the character dump asked for during play.
#include "core/commands.h"

#include <string>

#include "core/base/colour.h"
#include "player/dump.h"
#include "ui/message.h"
#include "world/level_map.h"
#include "world/state/level.h"

void cmd_levelmap()
{
    level_map_show(c_level);
}

void cmd_dump()
{
    std::string path, why;
    if (dump_write(c_level, DUMP_ASKED, path, why))
        msg.vnewmsg(C_WHITE, "Character dump written to %s.", path.c_str());
    else
        msg.vnewmsg(C_LRED, "Error: Unable to write the character dump (%s).", why.c_str());
}
