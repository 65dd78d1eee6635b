#pragma once
// The hand-drawn maps live in tests/support now; this name stays for tests written against it.
#include "support/test_map.h"
