/*
 * Records one full-screen pass that feeds two capture textures, a scalar and a transformed colour
 * to a shader. Run hands over to DrawColourMatrixEffect, which saves the current targets, moves to
 * the back buffer, draws if its inputs resolve, and restores. Between save and restore there is no
 * early return, so those records stay paired even when the pass is skipped. Settings words go
 * through ReadWord because another thread may be writing them.
 */
#include "render/effects/post/colour_matrix_effect.h"

#include <atomic>
#include <cmath>

#include "engine/core/heap_object.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/renderer.h"
#include "render/resources/render_target_set.h"

ColourMatrixEffect::ColourMatrixEffect(PostEffectStage* owner) : EffectBase(owner) {
  BindEffectParameter(&param, kColourMatrixParameterName);
}

ColourMatrixEffect::~ColourMatrixEffect() = default;

uint32_t ColourMatrixEffect::Run() { return DrawColourMatrixEffect(this); }

// The result is built in r and stored last, so out may point at the input colour. An input of (1,
// 0, 0, a) gives (k[0], k[4], k[7], a). Splitting the fused steps into separate products and sums
// would change the rounding.
void ComputeColourMatrix(ColourMatrixEffect*, Vector4* out, const Vector4& c) {
  const float* k = kColourMatrixK;
  Vector4 r;
  r.x = std::fma(c.z, k[6], std::fma(c.y, k[3], c.x * k[0]));
  r.y = std::fma(c.z, k[7], std::fma(c.x, k[4], c.y * k[1]));
  r.z = std::fma(c.x, k[7], std::fma(c.z, k[5], c.y * k[2]));
  r.w = c.w;
  *out = r;
}

void RestoreSavedTargetsB(ColourMatrixEffect* effect) {
  RestoreSavedTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
}

namespace {
// The group is the match menu's screen tint, which the game thread writes
// while the job reads it (render/services/match_render_words.h).
template <class T>
T ReadWord(const T& field) {
  // atomic_ref needs a non-const object, hence the cast; nothing is written. Relaxed order keeps
  // one word whole but not a group, so the four colour words may come from different updates.
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
}  // namespace

uint32_t DrawColourMatrixEffect(ColourMatrixEffect* effect) {
  const SceneEffectSettings* s = gSceneEffectSettings.load(std::memory_order_acquire);
  // Leaving here comes before the first record, so there is nothing to restore.
  if (effect == nullptr || s == nullptr || ReadWord(post_settings::ColourMatrixEnable(*s)) == 0) return 0;
  SaveCurrentTargets(&effect->savedColourSurface, &effect->savedDepthSurface);
  if (Renderer* renderer = gRenderer.load()) EmitBackBufferTargets(renderer);
  RenderTargetSet* capture = gRenderTargetSet.load();
  d3d::Texture* full = capture ? ReferenceTexture(capture->fullColour) : nullptr;
  d3d::Texture* blurred = capture ? ReferenceTexture(capture->quarterColourB) : nullptr;
  uint32_t drew = 0;
  if (full != nullptr && blurred != nullptr && RefreshEffectHandle(&effect->param)) {
    RenderInterface* ri = gRenderInterface;
    EffectScratch scratch;
    EmitSetTexture(scratch.bytes, full, 0);
    EmitSetTexture(scratch.bytes, blurred, 1);
    SetPixelSamplerAddress(ri, 0, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, 0, kEffectFilterLinear);
    SetPixelSamplerAddress(ri, 1, kEffectAddressClamp);
    SetPixelSamplerFilter(ri, 1, kEffectFilterPoint);
    // The scratch words the pass does not set are zero.
    const float a[4] = {ReadWord(post_settings::ColourMatrixScalar(*s)), kMatrixZero, kMatrixZero,
                        kMatrixZero};
    // Only b[0] is filled below. The upload of four vectors from register 1 covers registers 1 to
    // 4, so 2 to 4 receive zeros; register 0 takes a.
    Vector4 b[4] = {};
    const float* colour = post_settings::ColourMatrixColour(*s);
    ComputeColourMatrix(
        effect, &b[0],
        Vector4{ReadWord(colour[0]), ReadWord(colour[1]), ReadWord(colour[2]), ReadWord(colour[3])});
    EmitBeginPassByName(scratch.bytes, &effect->param, kColourMatrixTechnique, 0, 1);
    EmitPixelFloatConstants(scratch.bytes, 0, a, 1);
    EmitPixelFloatConstants(scratch.bytes, 1, b, 4);
    DrawFullScreenRect(effect->owner);
    EmitEndPass(scratch.bytes, &effect->param);
    drew = 1;
  }
  RestoreSavedTargetsB(effect);
  return drew;
}

ColourMatrixEffect* DeleteColourMatrixEffect(ColourMatrixEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
