// The corners of a drawn view. A view's drawing builds its four corners
// from the view's fields, transforms them (the view's TransformViewCorners,
// with the current display mode applied, keeping corner 0's z), shifts them
// when the view's offset flag is set, and hands them to a quad body
// (view_quad.h).
//
// Corner order: 0 = (low x, low y), 1 = (low x, high y), 2 = (high x, low
// y), 3 = (high x, high y); each (x, y, z, w) with z the view's depth.
#pragma once

#include "engine/math/math_types.h"

class ViewObject;
class AlignedView;

// Alignment 1: the corners span (0, 0) to the scaled size (W, H);
// alignment 2: (-W, 0) to (0, H); any other alignment: the pivot form.
// z is the depth word read as unsigned, w is 1.
void BuildViewCorners(const AlignedView* view, Vector4 corners[4]);
// The corners around the view's origin: (-pivot.x * W, -pivot.y * H) to
// (W - pivot.x * W, H - pivot.y * H).
void BuildViewCornersPivot(const ViewObject* view, Vector4 corners[4]);
// Alignment 0 changes nothing; otherwise every corner moves by
// dx = size.x * (1 - scale.x) for alignment 1, size.x * (scale.x - 1) for
// the others, and dy = size.y * (1 - scale.y).
void ApplyViewScaleOffset(const AlignedView* view, Vector4 corners[4]);

// The whole corner sequence of a view's drawing: build, transform (corner
// 0 keeps its z), and the scale offset when the view's offset flag is set.
void ComputeViewCorners(const AlignedView* view, Vector4 corners[4]);
