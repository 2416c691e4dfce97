// The profile manager lives in screens/profile/; this header keeps the older
// include path of its callers working.
#pragma once

#include "screens/profile/profile_manager.h"
