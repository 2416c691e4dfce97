// The rope's draw-phase work: which sides and corners of the ring face the
// camera and which lie close in front of it, and the fades of the rope
// models that follow. The render-state bracket and the rope drawing routines
// are not built yet.
#pragma once

#include "engine/math/math_types.h"

class TaskROPE;

// Steps 1-8 of the rope pass: the visibility flags, from the thread's
// view-projection matrix and the render object's view matrix (null: the
// camera at the origin).
void UpdateRopeVisibility(TaskROPE* rope, const Matrix4& viewProjection, const Matrix4* renderView);
// Step 9: the fades of the managed models.
void UpdateRopeFades(TaskROPE* rope);
