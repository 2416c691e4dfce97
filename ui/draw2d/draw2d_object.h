// Drawing a 2D object, in its least form: the build on demand and the draw
// state reset, with each call that would draw noted for the screens' tests.
// The drawing of the layers through the render context replaces it.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/draw2d/object2d.h"

// One Draw2DObject call that reached the drawing (the object was built).
struct Draw2DCall {
  const Object2D* object;
  int32_t nodeIndex;
  int32_t advance;
  int32_t layer;
};

// Builds the object when it can (keep 0, reset 0); an unbuilt object draws
// nothing. node index: the kind-11 node to draw, -1 for every one; advance
// non-zero: the animations take the frame's step; layer: the layer byte
// drawn besides layer 0.
void Draw2DObject(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer);

// The calls noted since the last clear (all threads), oldest first.
std::vector<Draw2DCall> Draw2DObjectCalls();
void ClearDraw2DObjectCalls();
