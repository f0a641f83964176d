// The flag classes are header-only; this unit anchors the economy folder in the build.
#include "economy/bad_logic.h"
#include "economy/pref_keys.h"
#include "economy/sta.h"
