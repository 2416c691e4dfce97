// The announcements played over a match one at a time. Least form: the
// operations the flow's step, draw and close run.
#pragma once

#include <cstdint>

class FlowAnnouncer {
 public:
  explicit FlowAnnouncer(uint32_t capacity) : capacity(capacity) {}
  virtual ~FlowAnnouncer() = default;

  uint32_t capacity;
  uint32_t updates = 0;
  uint32_t draws = 0;
  uint32_t clears = 0;
};

inline void UpdateAnnouncer(FlowAnnouncer* announcer) { ++announcer->updates; }
inline void DrawAnnouncer(FlowAnnouncer* announcer) { ++announcer->draws; }
inline void ClearAnnouncer(FlowAnnouncer* announcer) { ++announcer->clears; }
