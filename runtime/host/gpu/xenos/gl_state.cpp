/*
 * Keeps a copy of the OpenGL state beside the context and makes a GL call only where the wanted
 * value differs from the copy or the copy is unknown. Most setters go through Changes, which
 * stores the value and counts a state change before the call is made. Program and draw framebuffer
 * switches have counters of their own, so they do their own comparing and counting. Texture and
 * attribute setters build on the unit and buffer setters, because GL applies those calls to
 * whatever is active or bound at the time. Invalidate makes the whole copy unknown again.
 */
#include "runtime/host/gpu/xenos/gl_state.h"

namespace zorn::gpu {

void GLState::Invalidate() {
  // The assignment below resets every member, the counters too, so they are carried across it.
  const PaintCounts kept = counts_;
  *this = GLState{};
  counts_ = kept;
}

int GLState::CapabilityIndex(GLenum capability) {
  switch (capability) {
    case GL_DEPTH_TEST:
      return kDepthTest;
    case GL_STENCIL_TEST:
      return kStencilTest;
    case GL_SCISSOR_TEST:
      return kScissorTest;
    case GL_CULL_FACE:
      return kCullFace;
    case GL_BLEND:
      return kBlend;
    case GL_PRIMITIVE_RESTART:
      return kPrimitiveRestart;
    default:
      return -1;
  }
}

// A capability without a slot has index -1 and is never compared: its call is made and counted
// each time.
void GLState::Enable(GLenum capability, bool on) {
  const int i = CapabilityIndex(capability);
  if (i >= 0 && !enabled_[size_t(i)].Set(on)) return;
  ++counts_.stateChanges;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

void GLState::DepthFunc(GLenum func) {
  if (Changes(depthFunc_, func)) glDepthFunc(func);
}

void GLState::DepthMask(bool write) {
  if (Changes(depthMask_, write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GLState::DepthRange(double nearZ, double farZ) {
  if (Changes(depthRange_, {nearZ, farZ})) glDepthRange(nearZ, farZ);
}

void GLState::BlendFunc(GLenum source, GLenum dest) {
  if (Changes(blendFunc_, {source, dest})) glBlendFunc(source, dest);
}

void GLState::BlendEquation(GLenum equation) {
  if (Changes(blendEquation_, equation)) glBlendEquation(equation);
}

void GLState::ColorMask(bool r, bool g, bool b, bool a) {
  if (Changes(colorMask_, {r, g, b, a})) glColorMask(r, g, b, a);
}

void GLState::CullFace(GLenum face) {
  if (Changes(cullFace_, face)) glCullFace(face);
}

void GLState::FrontFace(GLenum winding) {
  if (Changes(frontFace_, winding)) glFrontFace(winding);
}

void GLState::PolygonMode(GLenum mode) {
  if (Changes(polygonMode_, mode)) glPolygonMode(GL_FRONT_AND_BACK, mode);
}

// Front and back have a slot each, and one call updates one slot. Passing both faces at once would
// leave the back slot out of date.
void GLState::StencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask) {
  if (Changes(stencilFunc_[face == GL_BACK ? 1 : 0], {func, ref, mask}))
    glStencilFuncSeparate(face, func, ref, mask);
}

void GLState::StencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum pass) {
  if (Changes(stencilOp_[face == GL_BACK ? 1 : 0], {fail, depthFail, pass}))
    glStencilOpSeparate(face, fail, depthFail, pass);
}

void GLState::StencilMask(GLuint mask) {
  if (Changes(stencilMask_, mask)) glStencilMask(mask);
}

void GLState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changes(viewport_, {x, y, width, height})) glViewport(x, y, width, height);
}

void GLState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changes(scissor_, {x, y, width, height})) glScissor(x, y, width, height);
}

void GLState::PrimitiveRestartIndex(GLuint index) {
  if (Changes(restartIndex_, index)) glPrimitiveRestartIndex(index);
}

void GLState::ClearColor(float r, float g, float b, float a) {
  if (Changes(clearColor_, {r, g, b, a})) glClearColor(r, g, b, a);
}

void GLState::ClearDepth(double depth) {
  if (Changes(clearDepth_, depth)) glClearDepth(depth);
}

void GLState::ClearStencil(GLint stencil) {
  if (Changes(clearStencil_, stencil)) glClearStencil(stencil);
}

void GLState::UseProgram(GLuint program) {
  // Set is used rather than Changes, so that the switch counts as a program change and not as a
  // state change too.
  if (!program_.Set(program)) return;
  ++counts_.programChanges;
  glUseProgram(program);
}

void GLState::BindVertexArray(GLuint vao) {
  if (Changes(vertexArray_, vao)) glBindVertexArray(vao);
}

void GLState::BindArrayBuffer(GLuint buffer) {
  if (Changes(arrayBuffer_, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GLState::BindElementBuffer(GLuint buffer) {
  if (Changes(elementBuffer_, buffer)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

// Another index than 0 has no slot, so its bind is made and counted each time.
void GLState::BindUniformBuffer(GLuint index, GLuint buffer) {
  // The renderer's constants use binding 0 only; binding it also binds the
  // generic uniform buffer point.
  if (index == 0 && !uniformBuffer_.Set(buffer)) return;
  ++counts_.stateChanges;
  glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer);
}

void GLState::ActiveUnit(uint32_t unit) {
  if (Changes(activeUnit_, unit)) glActiveTexture(GL_TEXTURE0 + unit);
}

void GLState::BindTexture(uint32_t unit, GLuint texture) {
  if (unit >= kUnits) return;
  if (!textures_[unit].Set(texture)) return;
  // glBindTexture acts on the active unit, so the unit is switched first, and only once a bind is
  // known to be needed.
  ActiveUnit(unit);
  ++counts_.stateChanges;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GLState::EditTexture(GLuint texture) {
  BindTexture(0, texture);
  // BindTexture returns early when the texture is already bound, leaving the active unit alone.
  // With texture 7 on unit 0 and unit 3 active, only this call moves the edit to unit 0.
  ActiveUnit(0);
}

void GLState::BindSampler(uint32_t unit, GLuint sampler) {
  if (unit >= kUnits) return;
  if (Changes(samplers_[unit], sampler)) glBindSampler(unit, sampler);
}

// After Invalidate all 20 units get a call; with a sampler known on unit 2 alone, just that one
// does.
void GLState::UnbindSamplers() {
  for (uint32_t unit = 0; unit < kUnits; ++unit)
    if (!samplers_[unit].known || samplers_[unit].value != 0) BindSampler(unit, 0);
}

// The slot belongs to the unit, not to the sampler object, so a unit must keep to one sampler: a
// second one given equal parameters would be skipped.
void GLState::SamplerParameters(uint32_t unit, GLuint sampler, GLint wrapS, GLint wrapT, GLint magFilter,
                                GLint minFilter) {
  if (unit >= kUnits) return;
  Known<Sampler>& known = samplerParameters_[unit];
  const Sampler wanted{wrapS, wrapT, magFilter, minFilter};
  if (known.known && known.value == wanted) return;
  // Copied before Set overwrites it, as the comparisons below need the old values. If only wrapS
  // differs, one call is made; if nothing was known, all four are.
  const Sampler was = known.value;
  const bool all = !known.known;
  known.Set(wanted);
  auto set = [&](GLenum name, GLint value, GLint old) {
    if (!all && value == old) return;
    ++counts_.stateChanges;
    glSamplerParameteri(sampler, name, value);
  };
  set(GL_TEXTURE_WRAP_S, wrapS, was.wrapS);
  set(GL_TEXTURE_WRAP_T, wrapT, was.wrapT);
  set(GL_TEXTURE_MAG_FILTER, magFilter, was.magFilter);
  set(GL_TEXTURE_MIN_FILTER, minFilter, was.minFilter);
}

void GLState::BindDrawFramebuffer(GLuint framebuffer) {
  if (drawFramebufferKnown_ && drawFramebuffer_ == framebuffer) return;
  // Invalidate puts this back to 0, so drawFramebuffer() answers 0 until the next bind.
  drawFramebuffer_ = framebuffer;
  drawFramebufferKnown_ = true;
  ++counts_.targetChanges;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GLState::BindReadFramebuffer(GLuint framebuffer) {
  if (Changes(readFramebuffer_, framebuffer)) glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

void GLState::AttributePointer(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride,
                               GLuint buffer, uintptr_t offset) {
  if (location >= kAttributes) return;
  Known<Attribute>& known = attributes_[location];
  // Read before Set, which stores the attribute as enabled. An unknown attribute counts as not
  // enabled, so it is enabled again.
  const bool wasEnabled = known.known && known.value.enabled;
  if (!known.Set({true, size, type, normalized, stride, buffer, offset})) return;
  // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the call, so the bind
  // must come first; offset is then a byte position in that buffer.
  BindArrayBuffer(buffer);
  ++counts_.stateChanges;
  glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  if (!wasEnabled) {
    ++counts_.stateChanges;
    glEnableVertexAttribArray(location);
  }
}

void GLState::AttributeOff(GLuint location) {
  if (location >= kAttributes) return;
  Known<Attribute>& known = attributes_[location];
  if (known.known && !known.value.enabled) return;
  // The old format stays in the slot, but with enabled false it cannot equal what AttributePointer
  // wants, so the next pointer is sent and the array enabled again.
  known.value.enabled = false;
  known.known = true;
  ++counts_.stateChanges;
  glDisableVertexAttribArray(location);
}

void GLState::AttributeConstant(GLuint location, float x, float y, float z, float w) {
  if (location >= kAttributes) return;
  // GL reads the constant only while the location's array is disabled.
  AttributeOff(location);
  if (Changes(constants_[location], {x, y, z, w})) glVertexAttrib4f(location, x, y, z, w);
}

}  // namespace zorn::gpu
