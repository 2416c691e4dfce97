// The online layer lives in online/frontend/.
#pragma once

#include "online/frontend/online_layer.h"
