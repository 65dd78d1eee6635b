/*
 * Tells the player through msg; a null name reads "This".
 */
#include "core/unfinished.h"

#include "core/colour.h"
#include "ui/message.h"

void unfinished(const char *what)
{
    msg.vnewmsg(C_LRED_BLINK, "%s is not available yet.", what ? what : "This");
}
