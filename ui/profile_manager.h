// The profile manager lives in ui/profile/; this header keeps the older
// include path of its callers working.
#pragma once

#include "ui/profile/profile_manager.h"
