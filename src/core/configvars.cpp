/*
 * Defines the single set of options, zeroed before any dynamic initialiser runs.
 */
#include "core/configvars.h"

_Sconfigvars CONFIGVARS;
