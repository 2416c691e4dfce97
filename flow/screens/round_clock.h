// The match timer of the fight HUD (`TimerDisplay`). Least form: a display
// node that keeps the value it shows.
#pragma once

#include <cstdint>

#include "flow/screens/elements/display_node.h"

class RoundClock : public DisplayNode {
 public:
  uint32_t value = 0;
};

inline void SetTimerDisplayValue(RoundClock* clock, uint32_t value) { clock->value = value; }
