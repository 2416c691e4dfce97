// The timed panel and the fade-part panel the online session screen draws
// beside its caption. Least form: their display parts are still to come;
// each keeps whether it was started and how often it was drawn.
#pragma once

#include <cstdint>
#include <cstring>

class TimedPanel {
 public:
  TimedPanel() = default;
  virtual ~TimedPanel() = default;

  int32_t started = 0;
  // The frames counted since the panel started, and the frames it shows.
  int32_t counter = 0;
  int32_t frames = 0;
  int32_t draws = 0;
  // The panel's state word (3 once switched) and whether its second
  // picture shows.
  int32_t stateWord = 0;
  int32_t secondPicture = 0;
};

class FadePartPanel {
 public:
  FadePartPanel() = default;
  virtual ~FadePartPanel() = default;

  int32_t draws = 0;
  // Non-zero while an event shows (0 = free for the next one), and the
  // event shown: its kind and its 16 bytes of data.
  int32_t busy = 0;
  int32_t shownKind = 0;
  uint8_t shownData[16] = {};
  int32_t shows = 0;
};
inline constexpr int32_t kTimedPanelSwitchedState = 3;

// Shows the panel for the given number of frames.
inline void TimedPanelStart(TimedPanel* panel, int32_t frames) {
  if (panel == nullptr) return;
  panel->frames = frames;
  panel->started = 1;
  if (panel->stateWord == 0) panel->stateWord = 1;
}
// Shows the second picture of a running panel.
inline void TimedPanelSwitch(TimedPanel* panel) {
  if (panel == nullptr || panel->stateWord == 0) return;
  panel->secondPicture = 1;
  panel->stateWord = kTimedPanelSwitchedState;
}
// Shows an event's text (with the second text when kind is non-zero) and
// keeps the panel busy until its fade has run.
inline void FadePartPanelShow(FadePartPanel* panel, const uint8_t* data, int32_t kind) {
  if (panel == nullptr) return;
  std::memset(panel->shownData, 0, sizeof(panel->shownData));
  if (data != nullptr) std::memcpy(panel->shownData, data, sizeof(panel->shownData));
  panel->shownKind = kind;
  panel->busy = 1;
  ++panel->shows;
}
// The timed panel draws only while started.
inline void TimedPanelDraw(TimedPanel* panel) {
  if (panel != nullptr && panel->started != 0) ++panel->draws;
}
inline void FadePartPanelDraw(FadePartPanel* panel) {
  if (panel != nullptr) ++panel->draws;
}
