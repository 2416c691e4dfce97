// The draw manager's render-state pair as the front end's menus read and
// set it: a pair of its own in this global, apart from the pair that the
// render interface keeps on the calling thread's render context
// (SetRenderSplitPair / GetRenderSplitPair in
// render/context/render_interface.h).
#pragma once

#include <cstdint>

struct DrawManager {
  uint32_t statePair[2] = {0, 0};
};

// Null while absent.
inline DrawManager* gDrawManager = nullptr;

// Stores the manager's pair into the two words (nothing without a manager).
inline void GetRenderSplitPair(DrawManager* manager, uint32_t* a, uint32_t* b) {
  if (manager == nullptr) return;
  *a = manager->statePair[0];
  *b = manager->statePair[1];
}
// Sets the pair.
inline void SetRenderSplitPair(DrawManager* manager, uint32_t a, uint32_t b) {
  if (manager == nullptr) return;
  manager->statePair[0] = a;
  manager->statePair[1] = b;
}
