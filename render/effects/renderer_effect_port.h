// The effect module's render port as the title installs it: the render
// command records of the base class, the registry of drawable items (the
// graphics resource loader, ResourceLoaderInstance: a registered item's
// loader is a key of its, enabled for the next frame each time the set
// asks whether the item is registered), and the view of the drawing
// thread's render context. An item draws itself (DrawEffect).
#pragma once

#include <cstdint>

#include "render/effects/render_command_effect_port.h"

class RendererEffectPort final : public RenderCommandEffectPort {
 public:
  void RegisterGraphicsItem(const void* item) override;
  bool IsGraphicsItemRegistered(const void* item) override;
  int32_t FindRegisteredGraphicsItem(const void* item) override;
  // The set's graphics resource `index` built from the resource set
  // (GraphicsResourceSetInit, GraphicsResourceBuild, then the temporary's
  // release).
  void BuildGraphicsResource(EffectSet* set, uint32_t index, const uint8_t* data, uint32_t size) override;
  // The boot-created graphics resource loader (ResourceLoaderInstance).
  void CancelGraphicsLoad(uintptr_t address) override;
  void UnregisterGraphicsItem(const void* item) override;
  HandleRef FindParameterByName(const char* name) override;
  HandleRef FindShaderHandle(const char* name) override;
  bool HasRenderContext() override;
  void ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) override;
  void DrawEffectItem(const void* item) override;
};
