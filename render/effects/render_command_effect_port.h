// The effect drawing's render command records written through the
// renderer's command writers (types 5, 8, 26, 34 and 9). The graphics
// registry and the view queries stay with the adapter that derives from it.
#pragma once

#include "render/effects/effect_ports.h"
#include "render/resources/handle_table.h"  // ResolveHandle: the registry array's lookup

// Writes the type-5 record that binds a shader handle (EmitRenderCmd5Value).
void EmitShaderBindCommand(HandleRef shader);

class RenderCommandEffectPort : public EffectRenderPort {
 public:
  void EmitShaderBindCommand(const HandleRef& shader) override;
  void EmitPassBegin(const HandleRef& param, const char* passName) override;
  void EmitShaderConstants(uint32_t startRegister, const Vector4* vectors, uint32_t count) override;
  void EmitObjectCall(uint32_t value) override;
  void EmitPassEnd(const HandleRef& param) override;

  // The object reference that the renderer's boot-created singleton holds
  // for the type-34 record.
  HandleRef objectCallRef{0, nullptr};
};
