// View data for drawing effects: the current camera's view-projection and
// four camera-facing offset vectors.
#pragma once

#include "engine/math/math_types.h"

Matrix4* IdentityMatrixInit(Matrix4* matrix);
void FacingOffsetsInit(Vector4 block[4]);
// out = view x projection of the calling thread's current camera; out is
// unchanged when the thread has no camera.
void ComputeCurrentViewProjection(Matrix4* out);
// Vectors -R-U, U-R, U-R, R+U with R = U x F (F, U the normalised inputs).
// Vector 2 repeats vector 1 and R-U is never produced: the effect code
// that reads the block is written for exactly these four.
void ComputeFacingOffsets(Vector4 out[4], const Vector4& forward, const Vector4& up);
