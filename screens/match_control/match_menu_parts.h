// What the match menu control's two sources share: the frame step, the
// active user, the controller's navigation row and source, and the raise of
// an input event.
#pragma once

#include <cstdint>

#include "render/display_timing.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"

namespace match_menu {

inline float FrameStepOfMenu() { return gDisplayTiming.frameStep; }

inline int32_t ActiveUser() { return MatchActiveUser(-1); }

// The navigation row of the controller row (cursor set); out of range: the
// default row.
inline const uint32_t* NavigationRow(const MatchMenuControl* control) {
  int32_t row = control->cursorSet;
  if (row < 0 || row >= match_data::kNavigationRows) row = 4;
  return match_data::kNavigationMaskTable[row];
}

// The source controller of a pressed button of the listener layout.
inline int32_t SourceOf(const MatchMenuControl* control, uint32_t button) {
  for (int32_t bit = 0; bit < 32; ++bit)
    if (button == (1u << bit)) return control->sourceController[bit];
  return -1;
}

inline void RaiseEvent(MatchMenuControl* control, uint32_t bit) {
  control->buttonMask |= bit;
  if (bit == match_data::kEventRefused) {
    control->OnInputRefused(int32_t(bit));
  } else {
    control->OnInputAccepted(int32_t(bit));
  }
}

}  // namespace match_menu
