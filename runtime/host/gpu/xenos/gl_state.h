// The OpenGL state the guest renderer draws with, as it last set it: a call
// that would set what is already set is not made, and every call that is
// made is counted for the paint. Everything the renderer sets between its
// Invalidate calls goes through here, so the copy stays true; others that
// draw with the context (the overlays) come after an Invalidate.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/paint_counts.h"

namespace zorn::gpu {

class GLState {
 public:
  static constexpr uint32_t kUnits = 20;       // texture units the renderer binds
  static constexpr uint32_t kAttributes = 16;  // vertex attribute locations

  // Forgets what is set: the next call of each kind is made (the counts
  // stay).
  void Invalidate();
  PaintCounts& counts() { return counts_; }

  // Capabilities: depth, stencil, scissor and cull tests, blending,
  // primitive restart.
  void Enable(GLenum capability, bool on);
  void DepthFunc(GLenum func);
  void DepthMask(bool write);
  void DepthRange(double nearZ, double farZ);
  void BlendFunc(GLenum source, GLenum dest);
  void BlendEquation(GLenum equation);
  void ColorMask(bool r, bool g, bool b, bool a);
  void CullFace(GLenum face);
  void FrontFace(GLenum winding);
  void PolygonMode(GLenum mode);
  // face: GL_FRONT or GL_BACK.
  void StencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask);
  void StencilOp(GLenum face, GLenum fail, GLenum depthFail, GLenum pass);
  void StencilMask(GLuint mask);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void PrimitiveRestartIndex(GLuint index);
  void ClearColor(float r, float g, float b, float a);
  void ClearDepth(double depth);
  void ClearStencil(GLint stencil);

  void UseProgram(GLuint program);
  // The element buffer and the attributes kept here are those of the one
  // vertex array that takes them: none are set while another is bound.
  void BindVertexArray(GLuint vao);
  void BindArrayBuffer(GLuint buffer);
  void BindElementBuffer(GLuint buffer);
  void BindUniformBuffer(GLuint index, GLuint buffer);
  // GL_TEXTURE_2D on the unit (made active when the binding changes).
  void BindTexture(uint32_t unit, GLuint texture);
  // Binds the texture on unit 0 and makes that unit active, for calls that
  // edit the active unit's texture (uploads, parameters).
  void EditTexture(GLuint texture);
  void BindSampler(uint32_t unit, GLuint sampler);
  // No sampler object on any unit (those not known to be free are freed).
  void UnbindSamplers();
  // The parameters of one of the renderer's sampler objects, by its unit.
  void SamplerParameters(uint32_t unit, GLuint sampler, GLint wrapS, GLint wrapT, GLint magFilter,
                         GLint minFilter);
  // GL_DRAW_FRAMEBUFFER or GL_READ_FRAMEBUFFER; a switch of the draw
  // framebuffer is a target change.
  void BindDrawFramebuffer(GLuint framebuffer);
  void BindReadFramebuffer(GLuint framebuffer);
  GLuint drawFramebuffer() const { return drawFramebuffer_; }

  // Vertex attributes of the bound vertex array: on with a format from a
  // buffer, or off with a constant value.
  void AttributePointer(GLuint location, GLint size, GLenum type, bool normalized, GLsizei stride,
                        GLuint buffer, uintptr_t offset);
  void AttributeConstant(GLuint location, float x, float y, float z, float w);
  void AttributeOff(GLuint location);

  // Counted here, made by the caller.
  void CountDraw() { ++counts_.draws; }
  void CountBufferUpload(uint64_t bytes) {
    ++counts_.bufferUploads;
    counts_.bufferBytes += bytes;
  }
  void CountTextureUpload(uint64_t bytes) {
    ++counts_.textureUploads;
    counts_.textureBytes += bytes;
  }
  void CountCopy() { ++counts_.copies; }
  void CountReadback() { ++counts_.readbacks; }
  // A state call made outside the cache (one that needs no memory of its own).
  void CountStateChange() { ++counts_.stateChanges; }

 private:
  // A value known to be set, or not known.
  template <typename T>
  struct Known {
    T value{};
    bool known = false;
    // True when `v` differs from what is set (and so is to be set now).
    bool Set(const T& v) {
      if (known && value == v) return false;
      value = v;
      known = true;
      return true;
    }
  };
  // True, counting a state change, when `v` differs from what `known`
  // holds (and so is to be set now).
  template <typename T>
  bool Changes(Known<T>& known, const std::type_identity_t<T>& v) {
    if (!known.Set(v)) return false;
    ++counts_.stateChanges;
    return true;
  }
  struct StencilFace {
    GLenum func = 0;
    GLint ref = 0;
    GLuint mask = 0;
    bool operator==(const StencilFace&) const = default;
  };
  struct StencilOps {
    GLenum fail = 0, depthFail = 0, pass = 0;
    bool operator==(const StencilOps&) const = default;
  };
  struct Rect {
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  struct Attribute {
    bool enabled = false;
    GLint size = 0;
    GLenum type = 0;
    bool normalized = false;
    GLsizei stride = 0;
    GLuint buffer = 0;
    uintptr_t offset = 0;
    bool operator==(const Attribute&) const = default;
  };
  struct Sampler {
    GLint wrapS = 0, wrapT = 0, magFilter = 0, minFilter = 0;
    bool operator==(const Sampler&) const = default;
  };
  enum Capability { kDepthTest, kStencilTest, kScissorTest, kCullFace, kBlend, kPrimitiveRestart, kCount };
  static int CapabilityIndex(GLenum capability);

  void ActiveUnit(uint32_t unit);

  PaintCounts counts_;
  std::array<Known<bool>, kCount> enabled_{};
  Known<GLenum> depthFunc_, blendEquation_, cullFace_, frontFace_, polygonMode_;
  Known<bool> depthMask_;
  Known<std::array<double, 2>> depthRange_;
  Known<std::array<GLenum, 2>> blendFunc_;
  Known<std::array<bool, 4>> colorMask_;
  Known<StencilFace> stencilFunc_[2];
  Known<StencilOps> stencilOp_[2];
  Known<GLuint> stencilMask_, restartIndex_;
  Known<Rect> viewport_, scissor_;
  Known<std::array<float, 4>> clearColor_;
  Known<double> clearDepth_;
  Known<GLint> clearStencil_;
  Known<GLuint> program_, vertexArray_, arrayBuffer_, elementBuffer_, uniformBuffer_, readFramebuffer_;
  Known<GLuint> activeUnit_;
  Known<GLuint> textures_[kUnits], samplers_[kUnits];
  Known<Sampler> samplerParameters_[kUnits];
  Known<Attribute> attributes_[kAttributes];
  Known<std::array<float, 4>> constants_[kAttributes];
  GLuint drawFramebuffer_ = 0;
  bool drawFramebufferKnown_ = false;
};

}  // namespace zorn::gpu
