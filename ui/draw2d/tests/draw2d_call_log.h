// The calls that reach Draw2DObject, for the tests of the screens that draw
// 2D objects. The log watches the drawing through Draw2DObject's observer
// from its first clear on (gorvane_ui_draw2d_call_log); the game links
// nothing of it.
#pragma once

#include <cstdint>
#include <vector>

class Object2D;

// One Draw2DObject call that reached the drawing (the object was built
// when it was drawn).
struct Draw2DCall {
  const Object2D* object;
  int32_t nodeIndex;
  int32_t advance;
  int32_t layer;
};

// The calls noted since the last clear (all threads), oldest first. Nothing
// is noted until the first clear.
std::vector<Draw2DCall> Draw2DObjectCalls();
void ClearDraw2DObjectCalls();
