// A slot-1 overlay scene for tests: the elements up to the countdown's
// number, each with an animation instance, and the nodes up to the fading
// element's second node.
#pragma once

#include <cstdint>

#include "ui/draw2d/tests/scene_tables.h"

namespace overlay_test {

constexpr int kOverlayElements = 226;
constexpr int kOverlayNodes = 77;

struct OverlayScene : draw2d_test::SceneTables {
  OverlayScene() : SceneTables({.mainElements = kOverlayElements, .nodes = kOverlayNodes}) {}
};

}  // namespace overlay_test
