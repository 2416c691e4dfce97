// The event dispatcher made with the capacities the boot gives it, for the
// suites that run handlers, tasks or phases through it.
#pragma once

#include "engine/core/dispatcher.h"

namespace engine_test {

inline void CreateBootEventDispatcher() {
  CreateEventDispatcher(kPhaseListCapacity);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
}

}  // namespace engine_test
