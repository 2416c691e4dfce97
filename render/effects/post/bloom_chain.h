// The bloom chain of the scene post-process effect: its render targets,
// shader handles and preset (BloomChain, embedded in the effect), and the
// steps that fill the textures the composite samples each frame: the
// brightness measure, the adapted brightness, the bright-image downsample,
// its three-pass Gaussian blur and the light streaks. Every step records
// into the calling thread's command buffer; the render thread replays them
// in the next frame.
//
// Each pass selects a render target (36, carrying the address of the
// chain's surface field), binds its inputs (35 or 34), begins its technique
// (8), uploads pixel-shader constants (26), draws one full-screen rectangle
// (56), ends the technique (9) and copies the target into its output
// texture (53).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/effects/post/effect_presets.h"
#include "render/effects/post/post_effect_data.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class PostEffectStage;

struct BloomChain {
  PostEffectStage* owner = nullptr;
  EffectPresetRecord preset;
  d3d::Texture* adaptTextureA = nullptr;  // after the frame's swap: receives the new level
  d3d::Texture* adaptTextureB = nullptr;  // holds the previous one
  d3d::Texture* bloomSourceTexture = nullptr;
  d3d::Texture* bloomBlurTexture = nullptr;
  d3d::Texture* extraTextures[kBloomExtraTextures] = {};
  d3d::Texture* measureTexture = nullptr;
  d3d::Surface* bloomSourceTarget = nullptr;
  d3d::Surface* bloomBlurTarget = nullptr;
  d3d::Surface* extraTarget = nullptr;
  d3d::Surface* measureTarget = nullptr;
  d3d::Surface* adaptTarget = nullptr;
  HandleRef downsampleShader{0, nullptr};
  HandleRef blurShader{0, nullptr};
  HandleRef measureShader{0, nullptr};
  HandleRef adaptShader{0, nullptr};
  d3d::Rect rects[4] = {};
  int32_t width = 0;  // the back-buffer width less its remainder modulo 8
  int32_t height = 0;
  // Mended: 1 once every texture and surface of the chain was created (a
  // back buffer under 8 pixels gives sizes of 0, which are not created);
  // the effect does not run without them.
  uint32_t targetsReady = 0;
};

// InitBloomChain: the preset reset, the four handles cleared.
void InitBloomChain(BloomChain* chain);
// Owner, sizes, preset 4, the 22 creations in their order, the five
// textures cleared to zero, the four handles bound by name, the rectangles.
void CreateBloomChainTargets(BloomChain* chain, PostEffectStage* owner);
// The 17 textures (list A) and 5 surfaces (list B) to the deferred release
// lists, in the chain's release order; the fields keep their values.
void ReleaseBloomChainTargets(BloomChain* chain);

// Gaussian kernels: 16 offset and 16 weight vectors; the entries past the
// last tap are not written. The chain is not read.
void BuildGaussianKernel2D(const BloomChain* chain, int32_t w, int32_t h, Vector4* offsets, Vector4* weights,
                           float scale);
void BuildGaussianKernel1D(const BloomChain* chain, int32_t n, Vector4* offsets, Vector4* weights,
                           float sigma, float gain);

// 1 when it ran or its switch is off, 0 without the measure shader.
uint32_t MeasureSceneBrightness(BloomChain* chain);
// 1 when it ran (also with the preset's streaks off); nothing without the
// blur shader.
uint32_t RenderBloomStreaks(BloomChain* chain);
// The 24 streak colours (3 rows of 8) rebuilt by each streak run; one run
// at a time (one scene post-process effect exists).
extern Vector4 StreakColourTable[kStreakMaxPasses][kStreakSamples];

void RunBloomChain(BloomChain* chain);
// 1 when it ran or the adaptation is off; 0 (nothing recorded, no swap)
// without the adaptation shader.
uint32_t AdaptLuminance(BloomChain* chain, float rate);
uint32_t DownsampleBloomSource(BloomChain* chain);
uint32_t BlurBloomTexture(BloomChain* chain);
