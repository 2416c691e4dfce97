// The colour-matrix effect (index 6 of the stage's list): redraws the whole
// screen from the frame capture's full-size colour and its blurred
// quarter-size copy, with the settings' colour transformed by a fixed 3 x 3
// matrix. It draws into the device's default surfaces and puts back the
// ones that were current, with the saved-target protocol
// (effect_support.h): fetch (37, 40), default surfaces (36, 39), the pass,
// restore (36, 39) and a release (49) for each saved word the render thread
// has filled by then.
//
// Mended: a capture texture that is missing skips the pass (a direct
// texture record of none would unbind the stage), as does a parameter that
// does not resolve; the save and restore records are still written.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class ColourMatrixEffect : public EffectBase {
 public:
  // ConstructColourMatrixEffect: param bound by name, the saved pair 0.
  explicit ColourMatrixEffect(PostEffectStage* owner);
  // DeleteColourMatrixEffect's body: the saved surfaces are not touched.
  ~ColourMatrixEffect() override;
  uint32_t Run() override;

  HandleRef param{0, nullptr};
  d3d::Surface* savedColourSurface = nullptr;  // written by the render thread
  d3d::Surface* savedDepthSurface = nullptr;
};

// Slot 2: 1 when it drew, 0 when switched off or the pass was skipped.
uint32_t DrawColourMatrixEffect(ColourMatrixEffect* effect);
// out = (r K0 + g K3 + b K6, g K1 + r K4 + b K7, g K2 + b K5 + r K7, a): the
// first product of a row rounded, each further term a fused multiply-add.
// The effect is not read.
void ComputeColourMatrix(ColourMatrixEffect* effect, Vector4* out, const Vector4& colour);
// The restore of the saved-target protocol on this class's pair.
void RestoreSavedTargetsB(ColourMatrixEffect* effect);
ColourMatrixEffect* DeleteColourMatrixEffect(ColourMatrixEffect* effect, uint32_t flags);
