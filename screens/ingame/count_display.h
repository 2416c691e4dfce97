// The count display of the in-game screen: the number the bout outcome
// task counts while a fighter is down, shown, finished or hidden. The
// record keeps what is shown (number, style and whether it is visible);
// each call goes on as the flow's count announcement (flow_announcer.h:
// AnnounceCount, AnnounceCountMilestone, AnnounceCountAfter), which puts
// the count's state on the announcer and sends its facade cue.
#pragma once

#include <cstdint>

struct InGameCountDisplay {
  int32_t number = 0;  // the number shown, 0 when hidden
  int32_t style = 0;   // the display style it was shown with
  uint32_t visible = 0;
};
extern InGameCountDisplay gInGameCountDisplay;

// The cue of count number n is 60148 + n.
inline constexpr uint16_t kCountCueBase = 60148;
inline constexpr int32_t kCountStyleShow = 0;
inline constexpr int32_t kCountStyleFinish = 60;
inline constexpr int32_t kCountStyleHide = 20;

// For 0 < n <= 20: shows n (style 0) and plays its cue.
void CountShow(int32_t n);
// For n = 5, 10 or 20: shows n (style 60) and plays its cue; else nothing.
void CountFinish(int32_t n);
// For 0 < n < 20: hides the count (style 20); else nothing.
void CountClear(int32_t n);
