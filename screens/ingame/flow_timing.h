// The in-game screens' layout, recomputed from the display timing block
// whenever the flow resource holder is reset (`UpdateScreenLayout` is the
// screens' UpdateScreenLayout, screens/ingame_screens/elements/layout_points.h).
#pragma once

#include "screens/ingame_screens/elements/layout_points.h"
