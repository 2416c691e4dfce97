// The rope's draw-phase work: which sides and corners of the ring face the
// camera and which lie close in front of it, the fades of the rope models
// that follow, and the two drawing passes (the opaque layer 0 in the rope's
// own job, the fading layer 1 in its draw job) inside their render-state
// brackets, and the projected ropes.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class TaskROPE;
class RopeDrawJob;

// The rotation and position of each model of rope set 0 and of the
// alternative set (written by the match's other code).
extern Vector4 ropePartRotation[4];
extern Vector4 ropePartPosition[4];
extern Vector4 altRopePartRotation[4];
extern Vector4 altRopePartPosition[4];

// Layer 0 draws the models whose fade is exactly 1.0, any other layer those
// whose fade is not.
void DrawRopeParts(TaskROPE* rope, uint32_t layer);
void DrawRopePartsAlt(TaskROPE* rope, uint32_t layer);
void DrawRopeSideParts(TaskROPE* rope, uint32_t layer);
void DrawRopeSidePartsPass(TaskROPE* rope, uint32_t layer);
// The projected ropes follow the rope nodes and are drawn over their stencil
// marks, then the cover model; nothing while the parts are hidden, the
// thread's render word B is set or a projected model is missing.
void DrawRopeProjection(TaskROPE* rope);
// The two passes; nothing while the thread's render word B is set.
void RopeDrawPass(TaskROPE* rope);
void RopeSecondDrawPass(RopeDrawJob* job);

// Steps 1-8 of the rope pass: the visibility flags, from the thread's
// view-projection matrix and the render object's view matrix (null: the
// camera at the origin).
void UpdateRopeVisibility(TaskROPE* rope, const Matrix4& viewProjection, const Matrix4* renderView);
// Step 9: the fades of the managed models.
void UpdateRopeFades(TaskROPE* rope);
