// The screen passes: pass routines that draw a view (a material view of
// render/views/material.h) as one screen quad with its own shader
// technique, and the effect-begin operation of the effect objects. Each
// routine takes the view, the corners its pass job computed (corner 0's z
// kept as the view step wrote it) and the view's colour record (the
// embedded draw record: its four integers scaled to shader values).
//
// The routines read their settings from the material fields:
//   - the texture rectangle is the view's first and second texture pair
//     (left, top, right, bottom);
//   - the state enable word is the view's blend switch, the state word its
//     blend preset, the sampler word its renderWordB;
//   - the device's veto word is the renderer's blend override.
//
// RenderBlurFilterPass (the blur filter pass) draws a TexturedMaterial: source
// texture = its texture, program record = its named binding, payload
// record = its shader binding, with the blur settings of the material.
// RenderPassBlur draws a BlurView (below): source = its texture, effect =
// its named binding, state = its shader binding, its corner colours.
// RenderPassCombine draws a SixSlotMaterial: sources slots 1 to 4, effect
// slot 5, state slot 6. DrawScreenRectPass draws a FiveSlotMaterial:
// textures slots 1 to 3, program slot 4, payload slot 5.
//
// Every record goes into the calling thread's command buffer; nothing
// locks. Records of types 36, 37 and 49 name the blur target's surface
// words (pass_targets.h), which outlive the frames in flight.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"

// The view of the blur pass: a corner-coloured textured material with the
// blur settings.
class BlurView : public CornerColourTexturedMaterial {
 public:
  uint8_t pairA = 0;  // the pair vector's components (either set turns it on)
  uint8_t pairB = 0;
  uint8_t kernelMode = 0;      // 1 axis kernel, 2 direction kernel
  uint8_t axisWidth = 0;       // 0: no axis kernel
  uint8_t directionWidth = 0;  // 0: no direction kernel
  uint8_t directionAngle = 0;  // in 256ths of a turn
  float directionStep = 0.0f;  // distance between two direction taps
};

// The blur pass. Nothing without a resolving source;
// one stage (feature masks 0, 1, 4, 5) or two stages through the blur
// target (masks 2 and 3). Mended: the stage rectangle is kept inside the
// blur target.
void RenderPassBlur(BlurView* view, Vector4 corners[4], const int32_t viewport[4]);

// Four sources through one technique. Nothing unless all six
// handles resolve.
void RenderPassCombine(SixSlotMaterial* view, Vector4 corners[4], const int32_t viewport[4]);

// The blur filter pass. Answers 1 when it drew, 0 when it did not.
// Mended: a path that ends without a draw gives the render context's word A
// back.
uint32_t RenderBlurFilterPass(TexturedMaterial* view, Vector4 corners[4], const int32_t viewport[4]);

// A watcher told of each blur filter pass asked for with a material, before
// the pass draws. For the in-game screens' tests (their pass log); the game
// sets none. nullptr clears it.
using BlurFilterPassObserver = void (*)(const TexturedMaterial* view, const Vector4 corners[4],
                                        const int32_t viewport[4]);
void SetBlurFilterPassObserver(BlurFilterPassObserver observer);

// Three textures through the screen-rectangle technique. Nothing
// unless all five handles resolve.
void DrawScreenRectPass(FiveSlotMaterial* view, Vector4 corners[4], const int32_t viewport[4]);

// An effect object's draw begin.
class EffectDrawObject {
 public:
  virtual ~EffectDrawObject() = default;
  int8_t offsetX = 0;
  int8_t offsetY = 0;
  uint32_t stateWord = 0;
  uint32_t samplerWord = 0;
  uint32_t switchRequest = 0;
  uint32_t savedWordA = 0;  // written by BeginEffectDraw
  HandleRef programRecord{0, nullptr};
  HandleRef payloadRecord{0, nullptr};
};
// Keeps word A, sets the context's switches and sampler 0, then (when both
// records resolve) the begin record, the offset constant, the payload and
// the texel constant; 1 when written, else 0. Mended: a back-buffer size of
// 0 gives a texel constant of 0.
uint32_t BeginEffectDraw(EffectDrawObject* object);

// The passes' twelve effects built and registered (pass_data.h);
// FindPassShader finds one by name once they exist.
void CreatePassShaders();
HandleRef FindPassShader(const char* name);
void ReleasePassShaders();
