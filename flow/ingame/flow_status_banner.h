// The status banner of the fight HUD. Least form: the operations the flow's
// step, draw and close run.
#pragma once

#include <cstdint>

class FlowStatusBanner {
 public:
  virtual ~FlowStatusBanner() = default;

  uint32_t updates = 0;
  uint32_t draws = 0;
  uint32_t releases = 0;
};

inline void UpdateStatusBanner(FlowStatusBanner* banner) { ++banner->updates; }
inline void DrawStatusBanner(FlowStatusBanner* banner) { ++banner->draws; }
inline void ReleaseStatusBanner(FlowStatusBanner* banner) { ++banner->releases; }
