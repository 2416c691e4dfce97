// The effect module's render port as the title installs it: the render
// command records of the base class, the registry of drawable items, and
// the view of the drawing thread's render context. Effect items have no
// graphics builder in the renderer yet, so items are registered but no
// graphics resource is built for them and drawing an item emits nothing.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "render/effects/render_command_effect_port.h"

class RendererEffectPort final : public RenderCommandEffectPort {
 public:
  void RegisterGraphicsItem(const void* item) override;
  bool IsGraphicsItemRegistered(const void* item) override;
  int32_t FindRegisteredGraphicsItem(const void* item) override;
  void BuildGraphicsResource(const EffectSet* set, uint32_t index, const uint8_t* data) override;
  // The boot-created graphics resource loader (ResourceLoaderInstance).
  void CancelGraphicsLoad(uintptr_t address) override;
  void UnregisterGraphicsItem(const void* item) override;
  HandleRef FindParameterByName(const char* name) override;
  HandleRef FindShaderHandle(const char* name) override;
  bool HasRenderContext() override;
  void ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) override;
  void DrawEffectItem(const void* item) override;

 private:
  // Sets register from the I/O thread and draw on the job workers.
  std::mutex lock_;
  std::vector<const void*> items_;
};
