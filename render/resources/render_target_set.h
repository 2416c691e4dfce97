// The render-target set: five off-screen targets sized from the back
// buffer (full, two quarter colour; full, quarter depth) and the resolves
// of the frame's colour and depth into the full-size textures.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"

struct RenderTargetSet {
  uint32_t skipColourResolve;
  uint32_t skipDepthResolve;
  HandleRef fullColour;
  HandleRef quarterColourA;
  HandleRef quarterColourB;
  HandleRef fullDepth;
  HandleRef quarterDepth;
};

extern std::atomic<RenderTargetSet*> gRenderTargetSet;

RenderTargetSet* CreateRenderTargetSet(RenderTargetSet* set);
void DestroyRenderTargetSet(RenderTargetSet* set);
void ResolveColourTarget(RenderTargetSet* set);
void ResolveDepthTarget(RenderTargetSet* set);
