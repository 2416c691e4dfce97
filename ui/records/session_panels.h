// The timed panel and the fade-part panel the online session screen draws
// beside its caption. Least form: their display parts are still to come;
// each keeps whether it was started and how often it was drawn.
#pragma once

#include <cstdint>

class TimedPanel {
 public:
  TimedPanel() = default;
  virtual ~TimedPanel() = default;

  int32_t started = 0;
  // The frames counted since the panel started, and the frames it shows.
  int32_t counter = 0;
  int32_t frames = 0;
  int32_t draws = 0;
};

class FadePartPanel {
 public:
  FadePartPanel() = default;
  virtual ~FadePartPanel() = default;

  int32_t draws = 0;
};

// Shows the panel for the given number of frames.
inline void TimedPanelStart(TimedPanel* panel, int32_t frames) {
  if (panel == nullptr) return;
  panel->frames = frames;
  panel->started = 1;
}
// The timed panel draws only while started.
inline void TimedPanelDraw(TimedPanel* panel) {
  if (panel != nullptr && panel->started != 0) ++panel->draws;
}
inline void FadePartPanelDraw(FadePartPanel* panel) {
  if (panel != nullptr) ++panel->draws;
}
