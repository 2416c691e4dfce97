// A slot-1 overlay scene for tests: the elements up to the countdown's
// number, each with an animation instance, and the nodes up to the fading
// element's second node.
#pragma once

#include <cstdint>

#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace overlay_test {

constexpr int kOverlayElements = 226;
constexpr int kOverlayNodes = 77;

struct OverlayScene {
  Ag2dInstance instances[kOverlayElements];
  Scene2DResource list;
  Scene2DElement elements[kOverlayElements];
  Scene2DNode nodes[kOverlayNodes];
  Object2D object{0};
  OverlayScene() {
    list.instances = instances;
    list.assetCount = kOverlayElements;
    list.createInstances = 1;
    for (int k = 0; k < kOverlayElements; ++k) {
      elements[k].id = uint32_t(5000 + k);
      elements[k].slotIndex = k;
    }
    object.elementTable = elements;
    object.elementCount = kOverlayElements;
    object.nodeTable = nodes;
    object.nodeCount = kOverlayNodes;
    object.imageList = &list;
    object.builtFlag = 1;
  }
  ~OverlayScene() {
    object.elementTable = nullptr;
    object.nodeTable = nullptr;
    object.imageList = nullptr;
  }
};

}  // namespace overlay_test
