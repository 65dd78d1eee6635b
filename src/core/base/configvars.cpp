#include "core/base/configvars.h"

_Sconfigvars CONFIGVARS;
