/*
 * Gives the post effects their common steps: shader lookup, capture textures, target save and
 * restore, and the creation and release of their own resources. The drawing helpers only write
 * records, which the render thread replays later, so addresses handed to them must stay valid
 * until then. Creation answers null on failure, and the release helpers accept null, so an effect
 * can pass on whatever it holds.
 */
#include "render/effects/post/effect_support.h"

#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/effects/post/post_effect_data.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/resources/shader_library.h"
#include "render/services/screen_quads.h"

void BindEffectParameter(HandleRef* out, const char* name) {
  Name16 buffer;
  CopyName16(&buffer, name);
  FindEffectByName(out, gShaderLibrary.load(), buffer.text);
}

bool RefreshEffectHandle(HandleRef* handle) { return GetGraphicsArrayEntry(handle) != nullptr; }

// The 0 given without a renderer makes CreateEffectTexture answer null, so an effect built that
// early simply has no texture.
int32_t BackBufferWidth() {
  Renderer* renderer = gRenderer.load();
  return renderer ? int32_t(renderer->presentParameters.backBufferWidth) : 0;
}

int32_t BackBufferHeight() {
  Renderer* renderer = gRenderer.load();
  return renderer ? int32_t(renderer->presentParameters.backBufferHeight) : 0;
}

GraphicsObject* ReferenceObject(const HandleRef& reference) {
  return static_cast<GraphicsObject*>(reference.object);
}

// The kind is tested because the static_cast checks nothing: a base texture of another kind gives
// null, which DrawColourMatrixEffect takes as a reason to skip its pass.
d3d::Texture* ReferenceTexture(const HandleRef& reference) {
  GraphicsObject* object = ReferenceObject(reference);
  d3d::BaseTexture* texture = object ? object->GetTexture() : nullptr;
  return texture && texture->kind() == d3d::ResourceKind::Texture ? static_cast<d3d::Texture*>(texture)
                                                                  : nullptr;
}

void DrawFullScreenRect(PostEffectStage* owner) {
  RecordScreenQuad(owner, kMatrixZero, kMatrixZero, kMatrixOne, kMatrixOne);
}

void EmitResolveInto(d3d::Texture* texture, float clearDepth, const d3d::Rect* sourceRect) {
  EffectScratch scratch;
  EmitResolve(scratch.bytes, d3d::kResolveColourTarget, sourceRect, texture, nullptr, 0, 0, nullptr,
              clearDepth, 0, nullptr);
}

// atomic_ref takes a non-const object, hence the cast; the word is only read.
d3d::Surface* LoadSavedSurface(d3d::Surface* const& word) {
  return std::atomic_ref<d3d::Surface*>(const_cast<d3d::Surface*&>(word)).load(std::memory_order_acquire);
}

// On return the two words are not yet filled, since only their addresses have been recorded.
// Reading them straight away would show an earlier frame's result.
void SaveCurrentTargets(d3d::Surface** colourWord, d3d::Surface** depthWord) {
  EffectScratch scratch;
  EmitGetRenderTarget(scratch.bytes, 0, colourWord);
  EmitGetDepthStencil(scratch.bytes, depthWord);
}

void RestoreSavedTargets(d3d::Surface** colourWord, d3d::Surface** depthWord) {
  EffectScratch scratch;
  // The address is passed, not the surface, because the value is unknown while recording. Both
  // sets come before the releases, so the surfaces are bound again while the fetched references
  // still hold them.
  EmitSetRenderTarget(scratch.bytes, 0, colourWord);
  EmitSetDepthStencil(scratch.bytes, depthWord);
  // Always recorded: the words tell only what an earlier frame's replay
  // stored, and that replay runs while this frame records, so a test of
  // them here would miss releases when it lags (the back buffer would
  // never go). The replay passes over a word its fetch left empty.
  EmitReleaseResourceAt(scratch.bytes, colourWord);
  EmitReleaseResourceAt(scratch.bytes, depthWord);
}

d3d::Texture* CreateEffectTexture(int32_t width, int32_t height, uint32_t format) {
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  // The sign test must come before the casts below: a width of -1 would turn into 4294967295 as an
  // unsigned word.
  if (device == nullptr || width <= 0 || height <= 0) return nullptr;
  return device->CreateTexture(uint32_t(width), uint32_t(height), kEffectTextureLevels, kEffectTextureUsage,
                               format, kEffectTexturePool, 0, kEffectTextureType);
}

d3d::Surface* CreateEffectSurface(int32_t width, int32_t height, uint32_t format) {
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  if (device == nullptr || width <= 0 || height <= 0) return nullptr;
  const d3d::SurfaceParameters parameters{};
  return device->CreateSurface(uint32_t(width), uint32_t(height), format, 0, &parameters);
}

// Takes over the caller's reference, so the caller must not use the pointer afterwards. Release is
// put off while a queue exists because records already written may still name the texture.
void DeferTextureRelease(d3d::Texture* texture) {
  if (texture == nullptr) return;
  if (DeferredReleaseQueue* queue = gDeferredReleaseQueue)
    LockedAppendA(queue, texture);
  else
    texture->Release();
}

// Follows the same ownership rule as DeferTextureRelease, but surfaces go to a list of their own.
void DeferSurfaceRelease(d3d::Surface* surface) {
  if (surface == nullptr) return;
  if (DeferredReleaseQueue* queue = gDeferredReleaseQueue)
    LockedAppendB(queue, surface);
  else
    surface->Release();
}
