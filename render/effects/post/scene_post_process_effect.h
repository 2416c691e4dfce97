// The scene post-process effect (index 2 of the stage's list): the bloom
// chain over a reduced copy of the frame, then one full-screen composite
// pass whose shader variant is chosen by six switches. The switches form a
// 6-bit mask, both the composite technique's pass number and the selector
// of its constant uploads and texture bindings:
//   bit 0 range blend (its settings switch and the thread's view),
//   bit 1 bloom, bit 2 adaptation B, bit 3 adaptation A, bit 4 the colour
//   block, bit 5 the auxiliary textures (the service's switch and the view).
// The view is the calling thread's render word A (a ViewCamera); the
// composite uploads the transpose of its view-projection matrix.
//
// Mended: a chain whose targets could not all be created (among them a
// back buffer under 8 pixels) runs nothing; a capture or auxiliary texture
// that is missing is not bound; a composite shader that does not resolve
// skips the composite pass.
#pragma once

#include <cstdint>

#include "render/effects/post/bloom_chain.h"
#include "render/effects/post/effect_base.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class ScenePostProcessEffect : public EffectBase {
 public:
  // ConstructScenePostProcessEffect: the chain initialised, the composite
  // shader bound by N4, the device's default surfaces copied, the chain's
  // targets created.
  explicit ScenePostProcessEffect(PostEffectStage* owner);
  // DeleteScenePostProcessEffect's body: the chain's targets released, the
  // default surface words cleared.
  ~ScenePostProcessEffect() override;
  uint32_t Run() override;

  BloomChain chain;
  HandleRef compositeShader{0, nullptr};
  d3d::Surface* defaultColourSurface = nullptr;
  d3d::Surface* defaultDepthSurface = nullptr;
  uint32_t trailingWords[2] = {};
};

// Slot 2: 1 (0 only when the chain's targets are missing).
uint32_t DrawScenePostProcessEffect(ScenePostProcessEffect* effect);
void CompositeScenePostProcess(ScenePostProcessEffect* effect);
void BindCompositeTextures(ScenePostProcessEffect* effect, uint32_t range, uint32_t colourBlock,
                           uint32_t bloom, uint32_t adaptationB, uint32_t adaptationA, uint32_t auxiliary);
void BindBloomChainTextures(BloomChain* chain);
void SetRangeBlendConstants(ScenePostProcessEffect* effect);
void SetColourTermConstants(ScenePostProcessEffect* effect);
void SetBloomConstants(ScenePostProcessEffect* effect);
void SetViewMatrixConstants(ScenePostProcessEffect* effect);
void DrawCompositePass(ScenePostProcessEffect* effect, uint32_t mask);
ScenePostProcessEffect* DeleteScenePostProcessEffect(ScenePostProcessEffect* effect, uint32_t flags);

// The composite's sampler table: sampler, address and filter values, and
// the texture each entry binds (the capture's references 1, 3, 4 and 3,
// then the service's T1, T3, T2 and T4; entries 4 to 6 bind nothing).
struct CompositeSamplerEntry {
  uint32_t sampler;
  uint32_t address;
  uint32_t filter;
};
inline constexpr uint32_t kCompositeSamplerEntries = 11;
extern const CompositeSamplerEntry kCompositeSamplers[kCompositeSamplerEntries];
