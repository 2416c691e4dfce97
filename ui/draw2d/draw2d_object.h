// Drawing a 2D object: the one call through which screens, overlays and the
// front end draw a 2D object, usually once per frame. It builds the object
// on demand, puts the calling thread's render context into the state 2D
// drawing needs (alpha blend and alpha test on, alpha function and
// reference, sampler 0's filter), optionally hands the frame's time step to
// the object's animations, resets the object's draw state, draws the
// selected layer nodes (kind 11) and gives the render context its five
// states back. The node walk is in draw2d.h (Draw2DNode, Draw2DElement).
#pragma once

#include <cstdint>

#include "ui/draw2d/object2d.h"

// Builds the object when it can (keep 0, reset 0); an unbuilt object draws
// nothing and leaves the render context alone. node index: the kind-11
// node to draw, -1 for every one; advance non-zero: the animations take the
// frame's step; layer: the layer byte drawn besides layer 0.
void Draw2DObject(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer);

// A watcher told of each Draw2DObject call that drew (the object was built),
// after the drawing, on the drawing thread. For the screens' tests (their
// call log); the game sets none. nullptr clears it.
using Draw2DObjectObserver = void (*)(Object2D* object, int32_t nodeIndex, int32_t advance, int32_t layer);
void SetDraw2DObjectObserver(Draw2DObjectObserver observer);
