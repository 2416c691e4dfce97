// The clear and resolve records of the two-stage screen passes, written with
// their rectangle (and point) carried in the record (command_layouts.h:
// CmdClearCarriedLayout, CmdResolveCarriedLayout), so that nothing names the
// writer's stack when the render thread replays them a frame later.
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_types.h"

// One type-52 record clearing the one rectangle.
void EmitClearCarried(const d3d::Rect& rect, uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
// One type-53 record resolving the rectangle into the texture at the point
// (level 0, slice 0, no clear colour, no parameters).
void EmitResolveCarried(uint32_t flags, const d3d::Rect& rect, d3d::Texture* texture, d3d::Point point,
                        float clearDepth);
