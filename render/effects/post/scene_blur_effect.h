// The scene blur effect (index 1 of the stage's list): every frame it makes
// sure the frame drawn so far (colour and depth) has been copied into the
// frame capture's textures; when any of its four switches equals 1 it then
// reduces the captured colour into the quarter-size capture texture
// (reference 2) and blurs that into the second one (reference 3), which the
// colour-matrix effect and the bloom chain sample later in the same frame.
// Both passes draw into a quarter-size surface of its own and copy the
// result out; the current targets are saved before and restored after
// (the saved-target protocol, colour_matrix_effect.h). Its draw answers 0
// even when it drew.
//
// Mended: a capture reference without an object skips the pass that reads
// or writes it; the Gaussian kernel stops at 16 taps and a zero weight sum
// is not divided.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class SceneBlurEffect : public EffectBase {
 public:
  // ConstructSceneBlurEffect: the handles and the saved pair cleared, the
  // quarter-size target created, the two shaders bound by name.
  explicit SceneBlurEffect(PostEffectStage* owner);
  // DeleteSceneBlurEffect's body: the target to the deferred release lists.
  ~SceneBlurEffect() override;
  uint32_t Run() override;

  d3d::Surface* blurTarget = nullptr;
  HandleRef downsampleShader{0, nullptr};
  HandleRef blurShader{0, nullptr};
  d3d::Surface* savedColourSurface = nullptr;
  d3d::Surface* savedDepthSurface = nullptr;
};

uint32_t DrawSceneBlurEffect(SceneBlurEffect* effect);  // slot 2: always 0
uint32_t DownsampleFrameCapture(SceneBlurEffect* effect);
void BlurQuarterCapture(SceneBlurEffect* effect, HandleRef target);
void RestoreSceneBlurTargets(SceneBlurEffect* effect);
SceneBlurEffect* DeleteSceneBlurEffect(SceneBlurEffect* effect, uint32_t flags);

// The mode-0 kernel for a texture of width x height: the taps of the 5 x 5
// neighbourhood within the bound, x-major, their offsets and normalised
// weights. Answers the tap count; entries past it are not written.
uint32_t BuildSceneBlurKernel(int32_t width, int32_t height, Vector4* offsets, Vector4* weights);
