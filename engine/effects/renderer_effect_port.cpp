/*
 * Keeps a list of registered item pointers under a mutex, and answers the effect code's questions
 * about the view and the render context. Registration adds a pointer once. ReleaseSetGraphics
 * later drops the pointers that lie inside one set's item array, so it has to run while that
 * array's address and count are still valid.
 */
#include "engine/effects/renderer_effect_port.h"

#include <algorithm>

#include "engine/effects/effect_set.h"
#include "render/effect_view.h"
#include "render/renderer.h"

void RendererEffectPort::RegisterGraphicsItem(const void* item) {
  std::lock_guard<std::mutex> guard(lock_);
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

bool RendererEffectPort::IsGraphicsItemRegistered(const void* item) { return FindRegisteredGraphicsItem(item) >= 0; }

// The index holds only until the next release: erasing an earlier item moves the later ones down.
int32_t RendererEffectPort::FindRegisteredGraphicsItem(const void* item) {
  std::lock_guard<std::mutex> guard(lock_);
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : int32_t(at - items_.begin());
}

void RendererEffectPort::BuildGraphicsResource(const EffectSet*, uint32_t, const uint8_t*) {}

void RendererEffectPort::ReleaseSetGraphics(const EffectSet* set) {
  if (set == nullptr || set->items == nullptr) return;
  // The bounds are compared as integers because the listed pointers may come from different
  // arrays, where pointer order is unspecified. The end is exclusive.
  const auto first = reinterpret_cast<uintptr_t>(set->items);
  const auto last = reinterpret_cast<uintptr_t>(set->items + set->itemCount);
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(items_, [&](const void* item) {
    const auto at = reinterpret_cast<uintptr_t>(item);
    return at >= first && at < last;
  });
}

HandleRef RendererEffectPort::FindParameterByName(const char*) { return HandleRef{0, nullptr}; }
HandleRef RendererEffectPort::FindShaderHandle(const char*) { return HandleRef{0, nullptr}; }

bool RendererEffectPort::HasRenderContext() { return CurrentRenderContext() != nullptr; }

void RendererEffectPort::ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) {
  IdentityMatrixInit(transform);
  IdentityMatrixInit(second);
  ComputeCurrentViewProjection(transform);
  FacingOffsetsInit(points);
}

void RendererEffectPort::DrawEffectItem(const void*) {}
