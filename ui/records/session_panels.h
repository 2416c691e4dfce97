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
  // Non-zero once the panel has shown its frames (its time ran out; the
  // reader clears it), the frames it shows and those it has shown.
  int32_t counter = 0;
  int32_t frames = 0;
  int32_t shown = 0;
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
  panel->shown = 0;
  panel->counter = 0;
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
// The timed panel draws only while started, one frame each time; once it
// has shown all its frames its time is out: the counter word says so and
// the panel is no longer shown.
inline void TimedPanelDraw(TimedPanel* panel) {
  if (panel == nullptr || panel->started == 0) return;
  ++panel->draws;
  if (++panel->shown < panel->frames) return;
  panel->counter = 1;
  panel->started = 0;
}
inline void FadePartPanelDraw(FadePartPanel* panel) {
  if (panel != nullptr) ++panel->draws;
}
