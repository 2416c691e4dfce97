// The screen rectangle effects: they draw the captured frame back over the
// whole screen, or over a pixel rectangle the object holds, through one
// technique pass. The composite (index 8 of the stage's list, the
// render-context layer's AnimatedPhaseEffect) combines the capture with
// three textures of the settings and its tint colour; the offset effect
// (index 7) the colour capture with the depth capture and a pixel offset;
// the filter effect (index 0) the capture alone through a selectable pass.
//
// Each draw: the enable word, the frame capture's colour resolve, blend and
// test states off, the textures and sampler settings, the technique record,
// the constants, one rectangle, the end-technique record. A parameter that
// does not resolve (no effect of its name) skips the pass after the
// capture: its technique records would name no effect at replay.
//
// The rectangle fields are written by code outside the effects, through
// the class's instance slot; they start at 0 here.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"

class AnimatedPhaseEffect;

class ScreenOffsetEffect : public EffectBase {
 public:
  // ConstructScreenOffsetEffect: param bound by name, useRect 0, the object
  // published in gScreenOffsetEffect.
  explicit ScreenOffsetEffect(PostEffectStage* owner);
  // DeleteScreenOffsetEffect's body: the instance slot back to null.
  ~ScreenOffsetEffect() override;
  uint32_t Run() override;

  HandleRef param{0, nullptr};
  int32_t rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
  uint32_t unusedWords[2] = {};
  uint32_t useRect = 0;
};

class ScreenFilterEffect : public EffectBase {
 public:
  // ConstructScreenFilterEffect: param bound by name, useRect 0, published
  // in gScreenFilterEffect, passNumber 0.
  explicit ScreenFilterEffect(PostEffectStage* owner);
  ~ScreenFilterEffect() override;
  uint32_t Run() override;

  HandleRef param{0, nullptr};
  int32_t rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
  uint32_t unusedWords[2] = {};
  uint32_t useRect = 0;
  uint32_t passNumber = 0;
};

// The instance slots: the object from construction to destruction.
extern std::atomic<ScreenOffsetEffect*> gScreenOffsetEffect;
extern std::atomic<ScreenFilterEffect*> gScreenFilterEffect;

// The draws (slot 2): 1 when drawn, 0 when switched off (or skipped).
uint32_t DrawScreenOffsetEffect(ScreenOffsetEffect* effect);
uint32_t DrawScreenCompositeEffect(AnimatedPhaseEffect* effect);
uint32_t DrawScreenFilterEffect(ScreenFilterEffect* effect);

// The deleting destructors: bit 0 of flags frees the object.
ScreenOffsetEffect* DeleteScreenOffsetEffect(ScreenOffsetEffect* effect, uint32_t flags);
ScreenFilterEffect* DeleteScreenFilterEffect(ScreenFilterEffect* effect, uint32_t flags);

// The rectangle's corners in texture units: (0, 0) and (1, 1) without
// useRect; else the pixel rectangle times the reciprocal back-buffer size,
// the far corner from 32-bit integer sums. Not clamped.
struct EffectRect {
  float x0, y0, x1, y1;
};
EffectRect ScreenEffectRect(uint32_t useRect, int32_t x, int32_t y, int32_t width, int32_t height);
