/*
 * Writes the effect drawing's render commands, one record per call, by giving the renderer's
 * command writers a 64-byte scratch block on the stack and the caller's values. The port keeps no
 * state between calls beyond the object reference it passes with each object call.
 */
#include "render/effects/render_command_effect_port.h"

#include "render/commands/render_commands.h"
#include "render/resources/handle_table.h"

namespace {
// The effect pass is begun as pass 0 with its parameters committed.
inline constexpr uint32_t kEffectPassIndex = 0;
inline constexpr uint32_t kEffectPassCommit = 1;
}  // namespace

void EmitShaderBindCommand(HandleRef shader) {
  uint8_t scratch[64];
  EmitSetVertexDeclaration(scratch, &shader);
}

// The leading :: picks the free function above; without it the name would find this method again
// and recurse without end.
void RenderCommandEffectPort::EmitShaderBindCommand(const HandleRef& shader) {
  ::EmitShaderBindCommand(shader);
}

void RenderCommandEffectPort::EmitPassBegin(const HandleRef& param, const char* passName) {
  uint8_t scratch[64];
  EmitBeginPassByName(scratch, &param, passName, kEffectPassIndex, kEffectPassCommit);
}

void RenderCommandEffectPort::EmitShaderConstants(uint32_t startRegister, const Vector4* vectors,
                                                  uint32_t count) {
  uint8_t scratch[64];
  EmitPixelFloatConstants(scratch, startRegister, vectors, count);
}

void RenderCommandEffectPort::EmitObjectCall(uint32_t value) {
  uint8_t scratch[64];
  EmitCallObject(scratch, &objectCallRef, value);
}

void RenderCommandEffectPort::EmitPassEnd(const HandleRef& param) {
  uint8_t scratch[64];
  EmitEndPass(scratch, &param);
}
