// The names the camera code uses for the off-screen view pass service
// (render/services/offscreen_view_pass.h): the depth range it is fed (the
// light's focus point, the near and far distances, the field of view) while
// its job run is switched on.
#pragma once

#include <atomic>

#include "render/services/offscreen_view_pass.h"

inline std::atomic<OffscreenViewPass*>& gDepthRangeObject = OffscreenViewPassInstance;
