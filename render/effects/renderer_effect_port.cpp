#include "render/effects/renderer_effect_port.h"

#include <algorithm>

#include "render/effects/effect_set.h"
#include "render/renderer.h"
#include "render/resources/resource_loader.h"
#include "render/views/effect_view.h"

void RendererEffectPort::RegisterGraphicsItem(const void* item) {
  std::lock_guard<std::mutex> guard(lock_);
  if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

bool RendererEffectPort::IsGraphicsItemRegistered(const void* item) {
  return FindRegisteredGraphicsItem(item) >= 0;
}

int32_t RendererEffectPort::FindRegisteredGraphicsItem(const void* item) {
  std::lock_guard<std::mutex> guard(lock_);
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : int32_t(at - items_.begin());
}

void RendererEffectPort::BuildGraphicsResource(const EffectSet*, uint32_t, const uint8_t*) {}

void RendererEffectPort::CancelGraphicsLoad(uintptr_t address) {
  ::CancelGraphicsLoad(ResourceLoaderInstance.load(), address);
}

void RendererEffectPort::UnregisterGraphicsItem(const void* item) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase(items_, item);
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
