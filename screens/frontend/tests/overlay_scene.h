// A slot-1 overlay scene for tests: the elements up to the countdown's
// number, each with an animation instance, and the nodes up to the fading
// element's second node.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/heap_object.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/scene2d/scene2d_resource.h"

namespace overlay_test {

constexpr int kOverlayElements = 226;
constexpr int kOverlayNodes = 77;

struct OverlayScene : draw2d_test::SceneTables {
  OverlayScene() : SceneTables({.mainElements = kOverlayElements, .nodes = kOverlayNodes}) {}
};

// The display hub's slot the front end's loaded scene stands in.
constexpr int kLoadedSceneSlot = 1;

// The scene in the display hub's loaded-scene slot with an object table, as
// the loader leaves it (the hub made first if there is none; a table already
// in the slot stays).
inline void InstallAsLoadedScene(OverlayScene& overlay) {
  if (gDisplaySlotHub == nullptr) CreateDisplaySlotHub(0);
  ASSERT_NE(gDisplaySlotHub, nullptr);
  gDisplaySlotHub->slotObject[kLoadedSceneSlot] = &overlay.object;
  if (gDisplaySlotHub->slotTable[kLoadedSceneSlot] == nullptr)
    gDisplaySlotHub->slotTable[kLoadedSceneSlot] = NewHeapObject<Scene2DResource>(0, 1u);
}

}  // namespace overlay_test
