#include "core/unfinished.h"

#include "ui/message.h"

void unfinished(const char *what)
{
    msg.vnewmsg(25, "%s is not available yet.", what ? what : "This");
}
