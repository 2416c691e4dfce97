// Screen-space quads: full-screen or rectangle-sized quads in screen
// pixels for the post effects and the system screens. A recording thread
// does not draw them: it records a callback record (type 56: the routine
// and a 64-byte block) whose replay draws the quad on the render thread
// with the block's values. The source of a quad is a post-effect stage:
// the object its resourceA handle resolves to holds the quad's vertex
// declaration, and its quadDepth is the depth of the scaled quads.
//
// A quad is four 24-byte vertices (x, y, z, w, u, v) in the order top-left,
// top-right, bottom-right, bottom-left, drawn as one quad-list primitive.
#pragma once

#include <cstddef>
#include <cstdint>

class PostEffectStage;

// The block of the first quad.
struct QuadBlockA {
  PostEffectStage* source;
  uint8_t unused[32 - sizeof(PostEffectStage*)];
  float uLeft;
  float vTop;
  float uRight;
  float vBottom;
  uint8_t rest[16];
};
static_assert(sizeof(QuadBlockA) == 64 && offsetof(QuadBlockA, uLeft) == 32);

// The block of the scaled quad.
struct QuadBlockB {
  PostEffectStage* source;
  uint8_t unused[32 - sizeof(PostEffectStage*)];
  float uLeft;
  float vTop;
  float uRight;
  float vBottom;
  uint32_t flag;
  float xScale;
  float yScale;
  float depth;
};
static_assert(sizeof(QuadBlockB) == 64 && offsetof(QuadBlockB, flag) == 48 &&
              offsetof(QuadBlockB, depth) == 60);

struct ScreenQuadVertex {
  float x, y, z, w;
  float u, v;
};
static_assert(sizeof(ScreenQuadVertex) == 24);

// Recording thread: the viewport switch off, one type-56 record of
// DrawScreenQuadCallback with a QuadBlockA, the viewport switch on.
void RecordScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom);
// Render thread: unpacks the block and draws.
void DrawScreenQuadCallback(const void* block);
// Render thread: the device's viewport {x, y, width, height} with the
// half-pixel shift h gives the corners (x - h, y - h) to (x + width - h,
// y + height - h), z and w the services data's constant; the source's
// vertex declaration is selected and the quad drawn. Mended: a source
// whose resourceA does not resolve draws nothing (logged once).
void DrawScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom);

// Recording thread: one type-56 record of DrawScaledScreenQuadCallback with
// a QuadBlockB (depth from the source's quadDepth); the viewport switch is
// not touched.
void RecordScaledScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom,
                            uint32_t flag, float xScale, float yScale);
void DrawScaledScreenQuadCallback(const void* block);
// Render thread: as DrawScreenQuad, but the left and top edges at the near
// edge constant, the right and bottom at width x xScale - h and height x
// yScale - h, z the depth; the rasteriser's half-pixel bit is cleared for
// the draw and put back, and with flag 0 the depth test (render state 40)
// too.
void DrawScaledScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom,
                          uint32_t flag, float xScale, float yScale, float depth);

// Recording thread: saves alpha blend, alpha test, colour write, colour
// write alpha, depth write, depth test, cull enable and depth function;
// sets them for a copy (blend and test off, writes on, depth test on,
// culling off, depth function 1); begins the source's copy pass (type 8),
// binds the renderer's texture set's texture B to stage 0 and texture A to
// stage 1 (type 34) with clamped, linear sampling; records a screen quad
// over the viewport; ends the pass (type 9) and restores the eight words
// in the order saved.
void DrawTwoTextureCopy(PostEffectStage* source);
