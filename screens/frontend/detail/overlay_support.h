// What the front end's overlay objects share: the display hub's slot-1
// scene (loaded on heap 44 when it is not open), its 2D object, and the
// faded draw of one node.
#pragma once

#include <cstdint>

#include "engine/core/heap_indices.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/frontend_data.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace overlay_support {

// The overlay scene is loaded once by whichever overlay object needs it
// first.
inline void EnsureOverlayScene() {
  DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub == nullptr || DisplaySlotIsOpen(hub, 1) != 0) return;
  ScopedThreadHeap onOverlayHeap{uint32_t(ManagerHeapIndex())};
  LoadFrontEndSlotScene(hub);
}

// The slot-1 2D object; null without a hub or an entry.
inline Object2D* OverlayObject() { return GetDisplaySlotObject(gDisplaySlotHub, 1); }

inline void SetOverlayElementHidden(Object2D* object, int32_t element, uint32_t hidden) {
  if (element < 0) return;
  if (Scene2DElement* e = Object2DElement(object, element)) e->hidden = hidden;
}

// The node with opacity scale x value, drawn only above the threshold.
inline void DrawFadedOverlayNode(Object2D* object, int32_t node, float value) {
  if (object == nullptr) return;
  const float a = frontend_data::kOverlayOpacityScale * value;
  if (!(a > frontend_data::kOverlayOpacityThreshold)) return;
  if (object->nodeTable != nullptr && node >= 0 && node < object->nodeCount) {
    object->nodeTable[node].colourFactors[3] = a;
  }
  Draw2DObject(object, node, 1, 0);
}

}  // namespace overlay_support
