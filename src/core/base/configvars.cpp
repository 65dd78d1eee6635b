#include "core/base/configvars.h"
#include "core/base/session.h"

_Sconfigvars CONFIGVARS;
// Zeros: the options reader puts the defaults in.
SESSION_PART(CONFIGVARS, [] { session_renew(CONFIGVARS); });
