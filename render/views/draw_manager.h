// The draw manager: the render-side object that keeps the current
// render-state pair of the scene's drawing. Its drawing work belongs to the
// render context side, which is not built yet; this form keeps the pair the
// fight sequence reads and sets.
#pragma once

#include <cstdint>

struct DrawManager {
  uint32_t statePair[2] = {0, 0};
};

// Null while absent.
inline DrawManager* gDrawManager = nullptr;

// Stores the manager's pair into the two words (nothing without a manager).
inline void RenderContextStateCall2(DrawManager* manager, uint32_t* a, uint32_t* b) {
  if (manager == nullptr) return;
  *a = manager->statePair[0];
  *b = manager->statePair[1];
}
// Sets the pair.
inline void RenderContextStateCall1(DrawManager* manager, uint32_t a, uint32_t b) {
  if (manager == nullptr) return;
  manager->statePair[0] = a;
  manager->statePair[1] = b;
}
