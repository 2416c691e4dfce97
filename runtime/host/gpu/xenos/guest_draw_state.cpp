// The GL state a draw needs, set from the device's states: the program,
// the fixed-function states, the textures and samplers, and the vertices.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/host/gpu/xenos/gl_state.h"
#include "runtime/host/gpu/xenos/guest_renderer.h"
#include "runtime/host/gpu/xenos/guest_renderer_parts.h"
#include "runtime/logging.h"

namespace zorn::gpu {

namespace {

// The location of a usage and index; -1 for none.
int AttributeLocation(uint8_t usage, uint8_t index) {
  // Locations are handed out by walking kUsageLocations, in the same order in which
  // AttributeDeclarations numbers the shader inputs. With counts 2 and 3 in the first two entries,
  // index 1 of the second usage gets 2 + 1 = 3. An index past its usage's count gives -1 instead
  // of running into the next usage's locations.
  int base = 0;
  for (const UsageLocation& u : kUsageLocations) {
    if (u.usage == usage) return index < u.count ? base + index : -1;
    base += u.count;
  }
  return -1;
}

// OpenGL's eight compare functions are consecutive values from GL_NEVER to GL_ALWAYS, so 3 gives
// GL_LEQUAL. Anything above 7 becomes GL_ALWAYS.
GLenum CompareFunc(uint32_t v) { return GL_NEVER + std::min<uint32_t>(v, 7); }

GLenum BlendFactor(uint32_t v) {
  switch (v) {
    case g::kBlendZero:
      return GL_ZERO;
    case g::kBlendOne:
      return GL_ONE;
    case g::kBlendSrcColor:
      return GL_SRC_COLOR;
    case 5:
      return GL_ONE_MINUS_SRC_COLOR;
    case g::kBlendSrcAlpha:
      return GL_SRC_ALPHA;
    case g::kBlendInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 8:
      return GL_DST_COLOR;
    case g::kBlendInvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case 10:
      return GL_DST_ALPHA;
    case 11:
      return GL_ONE_MINUS_DST_ALPHA;
    // The value is part of the log key, so each unknown factor is reported once.
    default:
      LogOnce("blend" + std::to_string(v), "gpu: blend factor " + std::to_string(v) + " drawn as one");
      return GL_ONE;
  }
}

GLenum BlendEquation(uint32_t v) {
  switch (v) {
    case g::kBlendOpAdd:
      return GL_FUNC_ADD;
    case 1:
      return GL_FUNC_SUBTRACT;
    case 2:
      return GL_MIN;
    case 3:
      return GL_MAX;
    case g::kBlendOpRevSubtract:
      return GL_FUNC_REVERSE_SUBTRACT;
    // An unknown operation adds, without a log line.
    default:
      return GL_FUNC_ADD;
  }
}

GLenum StencilOp(uint32_t v) {
  // The guest's value is the index, so the order of the entries is the mapping: 2 is GL_REPLACE, 5
  // is GL_INVERT.
  static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                    GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return v < 8 ? kOps[v] : GL_KEEP;
}

GLenum AddressMode(uint32_t v) {
  switch (v) {
    case g::kAddressWrap:
      return GL_REPEAT;
    case g::kAddressMirror:
      return GL_MIRRORED_REPEAT;
    case g::kAddressClamp:
      return GL_CLAMP_TO_EDGE;
    case g::kAddressMirrorOnce:
      return 0x8743;  // GL_MIRROR_CLAMP_TO_EDGE
    case g::kAddressBorder:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_CLAMP_TO_EDGE;
  }
}

bool IsPointFilter(uint32_t v) { return v == g::kFilterPoint; }

// The packed normal word as a signed 2:10:10:10 word OpenGL reads.
uint32_t RepackNormal(uint32_t word) {
  // Sign-extends a field by hand: the ten bits 0x3FF are 1023 with the top bit set, so 1023 - 1024
  // gives -1.
  auto field = [](uint32_t w, int shift, int bits) {
    int32_t v = int32_t((w >> shift) & ((1u << bits) - 1));
    if (v & (1 << (bits - 1))) v -= 1 << bits;
    return v;
  };
  const int32_t x = field(word, 0, 10);
  const int32_t y = field(word, 10, 11), z = field(word, 21, 11);
  // Adding half away from zero before the truncating cast rounds to nearest. The clamp brings an x
  // of -512 to -511, and the mask keeps the low ten bits of a negative number, so -1 is stored as
  // 0x3FF.
  auto to10 = [](float unit) {
    int32_t v = int32_t(unit * 511.0f + (unit < 0 ? -0.5f : 0.5f));
    return uint32_t(std::clamp(v, -511, 511)) & 0x3FFu;
  };
  // y and z lose a bit of precision: a y of 512 is 512 / 1023 * 511, about 255.7, and becomes 256.
  // The top two bits stay 0, so the shader reads w as 0.
  return to10(float(x) / 511.0f) | (to10(float(y) / 1023.0f) << 10) | (to10(float(z) / 1023.0f) << 20);
}

}  // namespace

// Programs are cached by both shader ids and the alpha test; the compiled shader objects are kept
// on the shader resources, so several pairs can share one. Whatever cannot be built falls back to
// the plain program, and the draw still happens.
GuestRenderer::Impl::Program GuestRenderer::Replay::CurrentProgram() {
  Resource* vs = Find(st.d.vertexShader);
  Resource* ps = Find(st.d.pixelShader);
  // Only a draw that tests alpha gets the program that can discard.
  const bool alphaTest = st.rs(g::kAlphaTestEnable) != 0;
  const Impl::Program fallback{m.fallbackPrograms[alphaTest], m.fallbackUnits};
  const Impl::ProgramKey key{st.d.vertexShader, st.d.pixelShader, alphaTest};
  // Failed pairs are looked up before any work, so a pair that does not build is not compiled or
  // linked again at the next draw.
  if (vs && ps && !vs->glsl.empty() && !ps->glsl.empty() && !m.failedPrograms.count(key)) {
    if (auto found = m.programs.find(key); found != m.programs.end()) return found->second;
    std::string log;
    // A shader is compiled at most once per variant: later calls find either the handle or the
    // failed flag, and get 0 for a failure. This is also why the message below appears once per
    // variant.
    auto compile = [&](Resource* r, GLenum stage, const std::string& prelude, GLuint* shader, bool* failed) {
      if (!*shader && !*failed) {
        *shader = CompileShader(stage, prelude + r->glsl, &log);
        if (!*shader) {
          *failed = true;
          ZORN_LOG(GpuLog(), spdlog::level::info, "gpu: shader {:#x} does not compile, drawn plain: {}",
                   r->code, log);
        }
      }
      return *shader;
    };
    const GLuint v = compile(vs, GL_VERTEX_SHADER, VertexPrelude(), &vs->shader, &vs->shaderFailed);
    // The pixel shader has two objects with separate failed flags because the prelude differs;
    // failing in one form does not rule out the other.
    const GLuint p =
        alphaTest ? compile(ps, GL_FRAGMENT_SHADER, PixelPrelude(true), &ps->alphaTestedShader,
                            &ps->alphaTestedShaderFailed)
                  : compile(ps, GL_FRAGMENT_SHADER, PixelPrelude(false), &ps->shader, &ps->shaderFailed);
    const GLuint linked = v && p ? LinkProgram(v, p, &log) : 0;
    if (linked) {
      const Impl::Program built{linked, BindProgramSlots(gl, linked)};
      m.programs[key] = built;
      return built;
    }
    // A compile failure was already reported in compile, so only a failed link is told here.
    if (v && p)
      ZORN_LOG(GpuLog(), spdlog::level::info, "gpu: shaders {:#x} and {:#x} do not link, drawn plain: {}",
               vs->code, ps->code, log);
    m.failedPrograms.insert(key);
    return fallback;
  }
  // A pair known to have failed also gets here, but both its shaders have GLSL, so nothing is
  // logged for it.
  for (Resource* r : {vs, ps})
    if (r && r->glsl.empty())
      LogOnce("plain" + std::to_string(r->code),
              fmt::format("gpu: shader {:#x} has no GLSL; drawn with the plain program", r->code));
  return fallback;
}

void GuestRenderer::Replay::ViewportOf(const Target& t, float* x, float* y, float* w, float* h) {
  const float* vp = st.d.viewport;
  *x = vp[0];
  *y = vp[1];
  *w = vp[2];
  *h = vp[3];
  // A width or height of zero or less counts as no viewport, and the whole target is used.
  if (*w <= 0 || *h <= 0) {
    *x = *y = 0;
    *w = float(t.width);
    *h = float(t.height);
  }
}

void GuestRenderer::Replay::ApplyDrawState(const Target& t, const Impl::Program& program) {
  float vx, vy, vw, vh;
  ViewportOf(t, &vx, &vy, &vw, &vh);
  const float* vp = st.d.viewport;
  const bool screenSpace = st.rs(g::kViewportEnable) == 0;
  // Positions in pixels are the target's own pixels, wherever the viewport
  // lies (a quad placed from a corner viewport covers that corner).
  if (screenSpace) {
    vx = vy = 0;
    vw = float(t.width);
    vh = float(t.height);
  }
  gl.Viewport(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh));
  // A viewport never set covers the target with the whole depth range.
  const bool viewportSet = vp[2] > 0 && vp[3] > 0;
  gl.DepthRange(viewportSet ? vp[4] : 0.0, viewportSet ? vp[5] : 1.0);
  // Positions in pixels go over the whole target; clip space over the viewport.
  const float screen[4] = {screenSpace ? 1.0f : 0.0f, 0, 2.0f / float(t.width), 2.0f / float(t.height)};
  // Without the half-pixel offset, pixel centres lie on whole coordinates:
  // the picture moves half a pixel right and down.
  const float pw = screenSpace ? float(t.width) : vw, ph = screenSpace ? float(t.height) : vh;
  // Clip space is 2 units wide, so half a pixel is 1 / width: 1/1280 on a 1280-pixel target. The y
  // term is negative because zornSetPosition adds it before negating y. The shader multiplies the
  // shift by w so that it survives the perspective divide.
  const float shift[4] = {st.halfPixel() ? 0.0f : 1.0f / pw, st.halfPixel() ? 0.0f : -1.0f / ph, 0, 0};
  const bool alphaTest = st.rs(g::kAlphaTestEnable) != 0;
  // The shader's zornPasses compares by these numbers, with 7 as pass. Only the low byte of the
  // reference counts: 128 becomes about 0.502.
  const float alpha[4] = {alphaTest ? 1.0f : 0.0f, float(std::min<uint32_t>(st.rs(g::kAlphaFunc), 7)),
                          float(st.rs(g::kAlphaRef) & 0xFF) / 255.0f, 0};
  // Shaders read this memory as ZornConstants, so the field offsets of ConstantBlock have to match
  // that block's std140 layout. The writes come before SendBlock so that this draw sees them.
  m.WriteBlock(offsetof(ConstantBlock, screen), screen, sizeof screen);
  m.WriteBlock(offsetof(ConstantBlock, pixelShift), shift, sizeof shift);
  m.WriteBlock(offsetof(ConstantBlock, alphaTest), alpha, sizeof alpha);
  m.SendBlock();
  // Depth.
  const bool depthTest = st.rs(g::kZEnable) && t.depth;
  // Framebuffer may attach a shared idle depth buffer to a colour target that has none, so the
  // test depends on t.depth and not on what is attached. With the test off OpenGL writes no depth
  // either, whatever the mask below says.
  gl.Enable(GL_DEPTH_TEST, depthTest);
  if (depthTest) gl.DepthFunc(CompareFunc(st.rs(g::kZFunc)));
  gl.DepthMask(st.rs(g::kZWriteEnable) != 0);
  // Faces as they wind on screen: a clockwise face is counter-clockwise in
  // GL's window coordinates, whose rows here run top-down.
  const uint32_t cull = st.rs(g::kCullMode);
  gl.Enable(GL_CULL_FACE, cull == g::kCullClockwise || cull == g::kCullCounterClockwise);
  // The winding turns because zornSetPosition negates y, so that sign and the faces chosen here
  // have to change together. Any other cull value leaves culling off.
  if (cull == g::kCullClockwise) gl.CullFace(GL_FRONT);
  if (cull == g::kCullCounterClockwise) gl.CullFace(GL_BACK);
  gl.FrontFace(GL_CCW);
  const uint32_t fill = st.rs(g::kFillMode);
  gl.PolygonMode(fill == g::kFillWireframe ? GL_LINE : fill == g::kFillPoint ? GL_POINT : GL_FILL);
  // Blending.
  const bool blend = st.rs(g::kAlphaBlendEnable) != 0;
  gl.Enable(GL_BLEND, blend);
  if (blend) {
    gl.BlendFunc(BlendFactor(st.rs(g::kSrcBlend)), BlendFactor(st.rs(g::kDestBlend)));
    gl.BlendEquation(BlendEquation(st.rs(g::kBlendOp)));
  }
  const uint32_t mask = st.rs(g::kColorWriteEnable);
  // Bits 0 to 3 are red, green, blue and alpha: a mask of 7 writes the colour and keeps the
  // target's alpha.
  gl.ColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
  // Stencil: the plain settings for clockwise faces (GL's front), the
  // counter-clockwise ones for the others when two-sided.
  const bool stencil = st.rs(g::kStencilEnable) && t.depth;
  gl.Enable(GL_STENCIL_TEST, stencil);
  if (stencil) {
    const bool twoSided = st.rs(g::kTwoSidedStencilMode) != 0;
    const GLuint readMask = st.rs(g::kStencilMask) & 0xFF, writeMask = st.rs(g::kStencilWriteMask) & 0xFF;
    gl.StencilFunc(GL_FRONT, CompareFunc(st.rs(g::kStencilFunc)), GLint(st.rs(g::kStencilRef) & 0xFF),
                   readMask);
    gl.StencilOp(GL_FRONT, StencilOp(st.rs(g::kStencilFail)), StencilOp(st.rs(g::kStencilZFail)),
                 StencilOp(st.rs(g::kStencilPass)));
    if (twoSided) {
      gl.StencilFunc(GL_BACK, CompareFunc(st.rs(g::kCcwStencilFunc)), GLint(st.rs(g::kCcwStencilRef) & 0xFF),
                     readMask);
      gl.StencilOp(GL_BACK, StencilOp(st.rs(g::kCcwStencilFail)), StencilOp(st.rs(g::kCcwStencilZFail)),
                   StencilOp(st.rs(g::kCcwStencilPass)));
    } else {
      // OpenGL keeps separate stencil state for back faces even when one setting is meant for
      // both. Without this copy, the settings of an earlier two-sided draw would still apply to
      // them.
      gl.StencilFunc(GL_BACK, CompareFunc(st.rs(g::kStencilFunc)), GLint(st.rs(g::kStencilRef) & 0xFF),
                     readMask);
      gl.StencilOp(GL_BACK, StencilOp(st.rs(g::kStencilFail)), StencilOp(st.rs(g::kStencilZFail)),
                   StencilOp(st.rs(g::kStencilPass)));
    }
    gl.StencilMask(writeMask);
  }
  // Scissor: rectangles in the target's rows, top row first.
  const bool scissor = st.rs(g::kScissorTestEnable) != 0;
  gl.Enable(GL_SCISSOR_TEST, scissor);
  if (scissor) {
    const int32_t* s = st.d.scissor;
    // The guest gives left, top, right and bottom, OpenGL wants a size: 100, 50, 300, 200 becomes
    // 200 by 150 at (100, 50). An inverted rectangle becomes empty, since a negative size is an
    // OpenGL error.
    gl.Scissor(s[0], s[1], std::max(0, s[2] - s[0]), std::max(0, s[3] - s[1]));
  }
  // Textures and samplers of the units the program samples.
  for (uint32_t s = 0; s < g::kSamplersDrawn; ++s) {
    if ((program.units & (1u << s)) == 0) continue;
    Resource* tex = Find(st.d.textures[s]);
    GLuint name = m.white;
    // No texture set gives white, which leaves a product such as the plain program's unchanged. A
    // texture that is set but cannot be drawn shows as magenta.
    if (st.d.textures[s]) name = tex && tex->texture && tex->drawable ? tex->texture : m.magenta;
    gl.BindTexture(s, name);
    const uint32_t* ss = st.d.samplerStates[s];
    // The state constants count bytes and ss holds 32-bit words, hence the division by 4. Any
    // filter other than point is treated as linear.
    const bool magPoint = IsPointFilter(ss[g::kMagFilter / 4]);
    const bool minPoint = IsPointFilter(ss[g::kMinFilter / 4]);
    const uint32_t mip = ss[g::kMipFilter / 4];
    GLenum minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
    // Mip filters are used only when there are levels to choose from. A linear minify filter with
    // a point mip filter gives GL_LINEAR_MIPMAP_NEAREST.
    if (tex && tex->levels > 1 && mip != g::kFilterNone)
      minFilter = minPoint ? (IsPointFilter(mip) ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR)
                           : (IsPointFilter(mip) ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    // A bound sampler object overrides the texture's own parameters, so one texture can be sampled
    // differently on two units.
    gl.SamplerParameters(s, m.samplers[s], GLint(AddressMode(ss[g::kAddressU / 4])),
                         GLint(AddressMode(ss[g::kAddressV / 4])), magPoint ? GL_NEAREST : GL_LINEAR,
                         GLint(minFilter));
    gl.BindSampler(s, m.samplers[s]);
  }
  gl.UseProgram(program.program);
}

GLuint GuestRenderer::Replay::RepackedBuffer(Resource* vb, uint64_t offset, uint32_t stride) {
  // Offsets that differ by whole vertices reach the same column, so they share a copy: with stride
  // 32, offsets 12 and 1036 both give 12. The stride must not be 0, which the caller checks.
  const uint64_t first = offset % stride;
  Resource::Repacked* copy = nullptr;
  for (Resource::Repacked& c : vb->repacked)
    if (c.offset == first && c.stride == stride) copy = &c;
  // Apply raises the version when it changes the buffer's bytes; a copy with an older version is
  // converted again into the same GL buffer.
  if (copy && copy->version == vb->version) return copy->buffer;
  if (!copy) {
    copy = &vb->repacked.emplace_back();
    copy->offset = first;
    copy->stride = stride;
    glGenBuffers(1, &copy->buffer);
  }
  // OpenGL has no 10:11:11 form: the words as signed 2:10:10:10.
  std::vector<uint8_t> bytes = vb->bytes;
  // The copy keeps the layout of the original and only this column's words change, so the caller's
  // full offset and stride still fit it. The loop stops before a word that would run past the end.
  for (uint64_t at = first; at + 4 <= bytes.size(); at += stride) {
    uint32_t word;
    // The words may lie at any byte offset, so they are copied in and out rather than read through
    // a cast pointer.
    std::memcpy(&word, bytes.data() + at, 4);
    word = RepackNormal(word);
    std::memcpy(bytes.data() + at, &word, 4);
  }
  gl.BindArrayBuffer(copy->buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
  gl.CountBufferUpload(bytes.size());
  copy->version = vb->version;
  return copy->buffer;
}

bool GuestRenderer::Replay::ApplyVertices(bool inlineVertices, uint32_t inlineStride) {
  Resource* decl = Find(st.d.vertexDeclaration);
  if (!decl) return false;
  gl.BindVertexArray(m.vao);
  // The elements are gathered per location first and sent to OpenGL afterwards, so each location
  // is set once. When two elements share a location, the later one wins.
  struct Wanted {
    bool on = false;
    GLint size = 0;
    GLenum type = 0;
    bool normalized = false;
    GLsizei stride = 0;
    GLuint buffer = 0;
    uint64_t offset = 0;
  } wanted[kAttributeCount];
  for (const GuestVertexElement& e : decl->elements) {
    const int location = AttributeLocation(e.usage, e.usageIndex);
    // Inline vertices come from one buffer that stands for stream 0, so elements of other streams
    // have no data there.
    if (location < 0 || e.stream >= g::kMaxStreamsDrawn || (inlineVertices && e.stream != 0)) {
      LogOnce(fmt::format("usage{}.{}.{}", e.usage, e.usageIndex, e.stream),
              fmt::format("gpu: element usage {} index {} of stream {} is not drawn", e.usage, e.usageIndex,
                          e.stream));
      continue;
    }
    Wanted w;
    w.on = true;
    w.buffer = m.inlineBuffer;
    w.offset = e.offset;
    w.stride = GLsizei(inlineStride);
    if (!inlineVertices) {
      const GuestDeviceState::Stream& s = st.d.streams[e.stream];
      Resource* vb = Find(s.buffer);
      // An element without a buffer leaves its location unset, and it gets the defaults at the
      // end.
      if (!vb || !vb->buffer) continue;
      w.buffer = vb->buffer;
      w.offset += s.offset;
      w.stride = GLsizei(s.stride);
      // The zero check matters because RepackedBuffer takes the offset modulo the stride.
      if (e.type == g::kElementPackedNormal && s.stride) w.buffer = RepackedBuffer(vb, w.offset, s.stride);
    }
    switch (e.type) {
      case g::kElementFloat2:
      case g::kElementFloat2B:
        w.size = 2, w.type = GL_FLOAT;
        break;
      case g::kElementFloat3:
      case g::kElementFloat3B:
        w.size = 3, w.type = GL_FLOAT;
        break;
      case g::kElementFloat4:
      case g::kElementFloat4B:
        w.size = 4, w.type = GL_FLOAT;
        break;
      case g::kElementColour:
      case g::kElementColourB:
        // GL_BGRA as the size makes OpenGL read the bytes as blue, green, red, alpha and hand them
        // over as RGBA. It is only allowed with normalized unsigned bytes or packed words.
        w.size = GL_BGRA, w.type = GL_UNSIGNED_BYTE, w.normalized = true;
        break;
      case g::kElementUnsignedBytes:
        // Not normalized: a byte of 255 arrives in the shader as 255.0, not 1.0.
        w.size = 4, w.type = GL_UNSIGNED_BYTE;
        break;
      case g::kElementHalf2:
        w.size = 2, w.type = GL_HALF_FLOAT;
        break;
      case g::kElementHalf4:
        w.size = 4, w.type = GL_HALF_FLOAT;
        break;
      case g::kElementPackedNormal:  // repacked above; inline words as they are
        w.size = 4, w.type = GL_INT_2_10_10_10_REV, w.normalized = true;
        break;
      default:
        // The continue goes to the next element, so the half-filled entry is not stored.
        LogOnce(fmt::format("type{:x}", e.type), fmt::format("gpu: element type {:#x} is not drawn", e.type));
        continue;
    }
    wanted[location] = w;
  }
  // Were the usage not in the table, -1 would become the largest GLuint, which equals no location
  // in the loop below.
  const GLuint colourLocation = GLuint(AttributeLocation(g::kUsageColour, 0));
  const GLuint texCoordLocation = GLuint(AttributeLocation(g::kUsageTexCoord, 0));
  // The vertex array object is shared by the draws and keeps its state, so locations this draw
  // does not use are reset too. A missing colour reads as white, which leaves the plain program's
  // texture unchanged, and a missing texture coordinate as 0, 0, 0, 1.
  for (GLuint a = 0; a < kAttributeCount; ++a) {
    const Wanted& w = wanted[a];
    if (w.on)
      gl.AttributePointer(a, w.size, w.type, w.normalized, w.stride, w.buffer, uintptr_t(w.offset));
    else if (a == colourLocation)
      gl.AttributeConstant(a, 1, 1, 1, 1);
    else if (a == texCoordLocation)
      gl.AttributeConstant(a, 0, 0, 0, 1);
    else
      gl.AttributeOff(a);
  }
  return true;
}

}  // namespace zorn::gpu
