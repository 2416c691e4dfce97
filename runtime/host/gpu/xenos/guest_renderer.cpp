#include "runtime/host/gpu/xenos/guest_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/host/gpu/xenos/gl_state.h"
#include "runtime/host/gpu/xenos/guest_renderer_parts.h"
#include "runtime/logging.h"

namespace zorn::gpu {

namespace g = zorn::guest;

namespace renderer_parts {

LogCategoryId GpuLog() {
  static LogCategoryId category = RegisterLogCategory("gpu");
  return category;
}

// Logs a message once per key for the life of the process: what the
// plug-in cannot draw is told once, not at every frame.
void LogOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> told;
  if (!told.insert(key).second) return;
  ZORN_LOG(GpuLog(), spdlog::level::info, "{}", message);
}

}  // namespace renderer_parts

namespace {

std::string AttributeDeclarations() {
  std::string out;
  int location = 0;
  for (const UsageLocation& u : kUsageLocations)
    for (int i = 0; i < u.count; ++i, ++location)
      out +=
          "layout(location = " + std::to_string(location) + ") in vec4 " + u.name + std::to_string(i) + ";\n";
  return out;
}

const char kConstantBlock[] = R"(layout(std140) uniform ZornConstants {
  vec4 zornFloats[512];
  uvec4 zornBoolWords[4];
  vec4 zornScreen;     // x: positions in pixels; z, w: 2 / target width, 2 / target height
  vec4 zornAlphaTest;  // x: on; y: compare function; z: reference 0-1
  vec4 zornPixelShift; // added to clip x and y (times w)
};
vec4 zornStore(int i) { return zornFloats[clamp(i, 0, 511)]; }
bool zornStoreBool(int b) {
  b = clamp(b, 0, 511);
  return ((zornBoolWords[b >> 7][(b >> 5) & 3] >> uint(b & 31)) & 1u) != 0u;
}
)";

// The write of a draw without the alpha test: no discard in the program,
// so a software rasteriser keeps its quicker paths (no test, no late depth
// write); what it writes is what the tested write writes with the test off.
const char kPlainWrite[] = "void zornWrite(vec4 c) { zornColour = c; }\n#line 1\n";
const char kAlphaTestedWrite[] = R"(void zornWrite(vec4 c) {
  if (zornAlphaTest.x > 0.5 && !zornPasses(c.a)) discard;
  zornColour = c;
}
#line 1
)";

}  // namespace

namespace renderer_parts {

std::string VertexPrelude() {
  return std::string("#version 330 core\n") + kConstantBlock +
         "vec4 zornConst(int r) { return zornStore(r); }\n"
         "bool zornBool(int r) { return zornStoreBool(r); }\n" +
         AttributeDeclarations() + R"(
void zornSetPosition(vec4 p) {
  vec4 q = p;
  if (zornScreen.x > 0.5) q = vec4(q.x * zornScreen.z - q.w, q.w - q.y * zornScreen.w, q.z, q.w);
  q.xy += zornPixelShift.xy * q.w;
  // Target rows run top-down: the picture's top is row 0.
  gl_Position = vec4(q.x, -q.y, 2.0 * q.z - q.w, q.w);
}
#line 1
)";
}

std::string PixelPrelude(bool alphaTest) {
  std::string samplers;
  for (uint32_t s = 0; s < g::kSamplersDrawn; ++s)
    samplers += "uniform sampler2D s" + std::to_string(s) + ";\n";
  return std::string("#version 330 core\n") + kConstantBlock +
         "vec4 zornConst(int r) { return zornStore(256 + r); }\n"
         "bool zornBool(int r) { return zornStoreBool(256 + r); }\n" +
         samplers + R"(layout(location = 0) out vec4 zornColour;
bool zornPasses(float a) {
  int f = int(zornAlphaTest.y);
  float r = zornAlphaTest.z;
  if (f == 0) return false;
  if (f == 1) return a < r;
  if (f == 2) return a == r;
  if (f == 3) return a <= r;
  if (f == 4) return a > r;
  if (f == 5) return a != r;
  if (f == 6) return a >= r;
  return true;
}
)" + (alphaTest ? kAlphaTestedWrite : kPlainWrite);
}

GLuint CompileShader(GLenum stage, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    if (log) *log = text.c_str();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(GLuint vs, GLuint ps, std::string* log) {
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, ps);
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  glDetachShader(program, vs);
  glDetachShader(program, ps);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    if (log) *log = text.c_str();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Points the program's samplers at their units and its constants at block
// 0; answers the units it samples (bit s for s<s>), so that a draw binds
// only those.
uint32_t BindProgramSlots(GLState& gl, GLuint program) {
  gl.UseProgram(program);
  uint32_t used = 0;
  for (uint32_t s = 0; s < g::kSamplersDrawn; ++s) {
    char name[8];
    std::snprintf(name, sizeof name, "s%u", unsigned(s));
    const GLint at = glGetUniformLocation(program, name);
    if (at >= 0) {
      glUniform1i(at, GLint(s));
      used |= 1u << s;
    }
  }
  const GLuint block = glGetUniformBlockIndex(program, "ZornConstants");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
  return used;
}

}  // namespace renderer_parts

namespace {

// The plain program for shaders without GLSL: sampler 0 (or white) times
// the colour element (or white), the position as clip space.
const char kFallbackVertex[] = R"(
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  vColour = inColour0;
  vTexCoord = inTexCoord0.xy;
  zornSetPosition(inPosition0);
}
)";
const char kFallbackPixel[] = R"(
in vec4 vColour;
in vec2 vTexCoord;
void main() { zornWrite(texture(s0, vTexCoord) * vColour); }
)";

// One triangle over the viewport, for the passes that cover it: texture
// coordinates 0 to 1 over it (rows flipped).
const char kCoverVertex[] = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Shows a target in the window, rows flipped: two triangles over it (six
// vertices), a rectangle, which the software rasteriser draws with a plain
// copying program by its own copying path (a window of 8-bit pixels, no
// depth, a picture in the window's byte order).
const char kShowVertex[] = R"(#version 330 core
out vec2 vUv;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0),
                                  vec2(1.0, 0.0), vec2(1.0, 1.0));
  vec2 p = corners[gl_VertexID];
  vUv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The gamma ramp applied.
const char kShowPixel[] = R"(#version 330 core
in vec2 vUv;
uniform sampler2D picture;
uniform sampler2D ramp;
layout(location = 0) out vec4 colour;
void main() {
  vec4 c = texture(picture, vUv);
  // The ramp maps each channel's 256 levels.
  vec3 i = floor(clamp(c.rgb, 0.0, 1.0) * 255.0 + 0.5);
  colour = vec4(texelFetch(ramp, ivec2(int(i.r), 0), 0).r, texelFetch(ramp, ivec2(int(i.g), 1), 0).r,
                texelFetch(ramp, ivec2(int(i.b), 2), 0).r, 1.0);
}
)";

// The same without the ramp, for an identity ramp: what it writes to an
// 8-bit window is what the lookups would give, at a third of their cost on
// a software rasteriser.
const char kCopyPixel[] = R"(#version 330 core
in vec2 vUv;
uniform sampler2D picture;
layout(location = 0) out vec4 colour;
void main() { colour = vec4(texture(picture, vUv).rgb, 1.0); }
)";

// Copies a rectangle of one texture into another (the viewport): each
// pixel takes the source texel at its own position plus the offset, as it
// is (converted to the destination's format). Drawn, the copy is the
// rasteriser's work, queued after what drew the source; a blit of two
// textures of one format is a copy on the calling thread that first waits
// for that drawing to end.
const char kTexelCopyPixel[] = R"(#version 330 core
uniform sampler2D source;
uniform ivec2 offset;
layout(location = 0) out vec4 colour;
void main() { colour = texelFetch(source, ivec2(gl_FragCoord.xy) + offset, 0); }
)";

}  // namespace

GuestRenderer::GuestRenderer() : impl_(std::make_unique<Impl>()) {}

GuestRenderer::~GuestRenderer() = default;

bool GuestRenderer::Initialize() {
  Impl& m = *impl_;
  std::string log;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, VertexPrelude() + kFallbackVertex, &log);
  for (bool alphaTest : {false, true}) {
    GLuint ps = vs ? CompileShader(GL_FRAGMENT_SHADER, PixelPrelude(alphaTest) + kFallbackPixel, &log) : 0;
    if (vs && ps) m.fallbackPrograms[alphaTest] = LinkProgram(vs, ps, &log);
    if (ps) glDeleteShader(ps);
  }
  if (vs) glDeleteShader(vs);
  GLuint ps = 0;
  vs = CompileShader(GL_VERTEX_SHADER, kShowVertex, &log);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kShowPixel, &log) : 0;
  if (vs && ps) m.showProgram = LinkProgram(vs, ps, &log);
  if (ps) glDeleteShader(ps);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kCopyPixel, &log) : 0;
  if (vs && ps) m.copyProgram = LinkProgram(vs, ps, &log);
  if (ps) glDeleteShader(ps);
  if (vs) glDeleteShader(vs);
  vs = CompileShader(GL_VERTEX_SHADER, kCoverVertex, &log);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kTexelCopyPixel, &log) : 0;
  if (vs && ps) m.texelCopyProgram = LinkProgram(vs, ps, &log);
  if (vs) glDeleteShader(vs);
  if (ps) glDeleteShader(ps);
  if (!m.fallbackPrograms[0] || !m.fallbackPrograms[1] || !m.showProgram || !m.copyProgram ||
      !m.texelCopyProgram) {
    ZORN_LOG(GpuLog(), spdlog::level::err, "gpu: the plug-in's own programs do not build: {}", log);
    return false;
  }
  m.gl.Invalidate();
  for (GLuint program : m.fallbackPrograms) m.fallbackUnits = BindProgramSlots(m.gl, program);
  m.gl.UseProgram(m.showProgram);
  glUniform1i(glGetUniformLocation(m.showProgram, "picture"), 0);
  glUniform1i(glGetUniformLocation(m.showProgram, "ramp"), 1);
  m.gl.UseProgram(m.copyProgram);
  glUniform1i(glGetUniformLocation(m.copyProgram, "picture"), 0);
  m.gl.UseProgram(m.texelCopyProgram);
  glUniform1i(glGetUniformLocation(m.texelCopyProgram, "source"), 0);
  m.texelCopyOffset = glGetUniformLocation(m.texelCopyProgram, "offset");
  m.gl.UseProgram(0);
  glGenVertexArrays(1, &m.vao);
  glGenVertexArrays(1, &m.emptyVao);
  glGenBuffers(1, &m.constants);
  glBindBuffer(GL_UNIFORM_BUFFER, m.constants);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(ConstantBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  // Sent whole the first time.
  m.dirtyFrom = 0;
  m.dirtyTo = sizeof(ConstantBlock);
  glGenBuffers(1, &m.inlineBuffer);
  glGenBuffers(1, &m.quadIndices);
  glGenSamplers(GLsizei(g::kSamplersDrawn), m.samplers);
  glGenSamplers(1, &m.showSampler);
  glSamplerParameteri(m.showSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(m.showSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(m.showSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(m.showSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  auto solid = [](uint32_t argb) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &argb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return t;
  };
  m.white = solid(0xFFFFFFFFu);
  m.magenta = solid(0xFFFF00FFu);
  glGenTextures(1, &m.gammaRamp);
  glBindTexture(GL_TEXTURE_2D, m.gammaRamp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  m.gl.Invalidate();
  return true;
}

void GuestRenderer::Shutdown() {
  Impl& m = *impl_;
  for (auto& [id, r] : resources_) {
    if (r->texture) glDeleteTextures(1, &r->texture);
    if (r->buffer) glDeleteBuffers(1, &r->buffer);
    for (const Resource::Repacked& c : r->repacked) glDeleteBuffers(1, &c.buffer);
    if (r->shader) glDeleteShader(r->shader);
    if (r->alphaTestedShader) glDeleteShader(r->alphaTestedShader);
  }
  resources_.clear();
  pendingReleases_.clear();
  staleSources_.clear();
  for (auto& [key, program] : m.programs) glDeleteProgram(program.program);
  m.programs.clear();
  for (GLuint program :
       {m.fallbackPrograms[0], m.fallbackPrograms[1], m.showProgram, m.copyProgram, m.texelCopyProgram})
    if (program) glDeleteProgram(program);
  for (auto& [key, framebuffer] : m.framebuffers)
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  m.framebuffers.clear();
  for (auto& [size, idle] : m.idleDepths) glDeleteRenderbuffers(1, &idle);
  m.idleDepths.clear();
  GLuint textures[] = {m.white, m.magenta, m.backBuffer, m.backDepth, m.gammaRamp};
  glDeleteTextures(GLsizei(std::size(textures)), textures);
  GLuint buffers[] = {m.constants, m.inlineBuffer, m.quadIndices};
  glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.emptyVao) glDeleteVertexArrays(1, &m.emptyVao);
  if (m.samplers[0]) glDeleteSamplers(GLsizei(g::kSamplersDrawn), m.samplers);
  if (m.showSampler) glDeleteSamplers(1, &m.showSampler);
  *impl_ = Impl{};
}

void GuestRenderer::BeginPaint() {
  impl_->gl.Invalidate();
  impl_->gl.counts() = PaintCounts{};
  impl_->passFramebuffer = 0;
  impl_->passTargets.clear();
}

const PaintCounts& GuestRenderer::paint_counts() const { return impl_->gl.counts(); }

bool GuestRenderer::LastDrawRepeats() const { return !impl_->carried && impl_->lastShown != 0; }

GLuint GuestRenderer::Framebuffer(GLuint colour, GLuint depth, int level) {
  Impl& m = *impl_;
  const FramebufferKey key{colour, depth, level};
  if (auto it = m.framebuffers.find(key); it != m.framebuffers.end()) return it->second;
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  m.gl.BindDrawFramebuffer(framebuffer);
  if (colour) {
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, level);
    if (depth) {
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    } else if (GLuint idle = IdleDepthFor(colour, level)) {
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, idle);
    }
  } else {
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, level);
  }
  // Its attachments keep their storage: checked once.
  m.gl.CountReadback();
  if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    m.gl.BindDrawFramebuffer(0);
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
  }
  m.framebuffers[key] = framebuffer;
  return framebuffer;
}

GLuint GuestRenderer::IdleDepthFor(GLuint colour, int level) {
  Impl& m = *impl_;
  m.gl.EditTexture(colour);
  GLint redBits = 0, redType = 0, width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_RED_SIZE, &redBits);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_RED_TYPE, &redType);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
  if (redBits != 8 || redType != GL_UNSIGNED_NORMALIZED || width <= 0 || height <= 0) return 0;
  GLuint& idle = m.idleDepths[{width, height}];
  if (!idle) {
    glGenRenderbuffers(1, &idle);
    glBindRenderbuffer(GL_RENDERBUFFER, idle);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  return idle;
}

void GuestRenderer::DeleteTexture(GLuint* texture) {
  Impl& m = *impl_;
  if (!*texture) return;
  // A name deleted may come back for a new texture: no framebuffer may keep
  // the old one.
  for (auto it = m.framebuffers.begin(); it != m.framebuffers.end();) {
    if (it->first.colour == *texture || it->first.depth == *texture) {
      if (it->second) glDeleteFramebuffers(1, &it->second);
      it = m.framebuffers.erase(it);
    } else {
      ++it;
    }
  }
  glDeleteTextures(1, texture);
  *texture = 0;
  // Deleting unbinds it (and a framebuffer) wherever it was bound.
  m.gl.Invalidate();
}

namespace {

// How a texture format is stored and uploaded; false for one the plug-in
// does not sample.
struct GLFormat {
  bool known = false;
  bool compressed = false;
  bool depth = false;
  GLenum internal = 0, format = 0, type = 0;
};

GLFormat TextureFormat(uint32_t format) {
  switch (format & g::kFormatKindMask) {
    case g::kFormatKindArgb8:
      return {true, false, false, renderer_parts::kPictureFormat, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case g::kFormatKindDxt1:
      return {true, true, false, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0};
    case g::kFormatKindDxt5:
      return {true, true, false, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0};
    case g::kFormatKindDepth24S8:
      return {true, false, true, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case g::kFormatKindFloat16x4:
      return {true, false, false, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    default:
      return {};
  }
}

uint64_t LevelByteCount(const GLFormat& f, uint32_t w, uint32_t h) {
  if (f.compressed) {
    const uint64_t blocks = uint64_t((w + 3) / 4) * ((h + 3) / 4);
    return blocks * (f.internal == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? 8 : 16);
  }
  const uint64_t texel = f.type == GL_HALF_FLOAT ? 8 : 4;
  return uint64_t(w) * h * texel;
}

}  // namespace

void GuestRenderer::Apply(std::vector<GuestResourceChange>& changes, bool newFrame) {
  Impl& m = *impl_;
  if (newFrame) {
    for (uint64_t id : pendingReleases_) {
      auto it = resources_.find(id);
      if (it == resources_.end()) continue;
      Resource& r = *it->second;
      // A stale source's picture leaves with the texture holding it.
      r.heldClear = Resource::HeldClear{};
      BeforeWrite(&r, true);
      DeleteTexture(&r.texture);
      if (r.buffer) glDeleteBuffers(1, &r.buffer);
      for (const Resource::Repacked& c : r.repacked) glDeleteBuffers(1, &c.buffer);
      if (r.shader) glDeleteShader(r.shader);
      if (r.alphaTestedShader) glDeleteShader(r.alphaTestedShader);
      for (auto p = m.programs.begin(); p != m.programs.end();) {
        if (p->first.vertexShader == id || p->first.pixelShader == id) {
          glDeleteProgram(p->second.program);
          p = m.programs.erase(p);
        } else {
          ++p;
        }
      }
      resources_.erase(it);
      // What was deleted is unbound wherever it was bound.
      m.gl.Invalidate();
    }
    pendingReleases_.clear();
  }
  for (GuestResourceChange& c : changes) {
    switch (c.type) {
      case GuestResourceChange::Type::Create: {
        auto r = std::make_unique<Resource>();
        r->kind = c.kind;
        r->width = c.width;
        r->height = c.height;
        r->levels = std::max<uint32_t>(1, c.levels);
        r->format = c.format;
        r->usage = c.usage;
        r->elements = c.elements;
        switch (c.kind) {
          case GuestResourceKind::Surface:
          case GuestResourceKind::Texture: {
            GLFormat f = TextureFormat(c.format);
            if (c.kind == GuestResourceKind::Surface && !f.known) {
              // A surface of another format still takes drawing.
              f = TextureFormat(g::kFormatKindArgb8);
            }
            if (!f.known || c.width == 0 || c.height == 0 || c.width > 8192 || c.height > 8192) {
              LogOnce("format" + std::to_string(c.format),
                      fmt::format("gpu: texture format {:#x} is drawn as magenta", c.format));
              r->drawable = false;
              break;
            }
            r->depth = f.depth;
            r->internalFormat = f.internal;
            if (c.kind == GuestResourceKind::Surface) r->levels = 1;
            glGenTextures(1, &r->texture);
            m.gl.EditTexture(r->texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(r->levels - 1));
            for (uint32_t level = 0; level < r->levels; ++level) {
              const uint32_t w = Extent(c.width, level), h = Extent(c.height, level);
              if (f.compressed) {
                std::vector<uint8_t> zeros(size_t(LevelByteCount(f, w, h)), 0);
                glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), f.internal, GLsizei(w), GLsizei(h), 0,
                                       GLsizei(zeros.size()), zeros.data());
                m.gl.CountTextureUpload(zeros.size());
              } else {
                glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(f.internal), GLsizei(w), GLsizei(h), 0,
                             f.format, f.type, nullptr);
              }
            }
            break;
          }
          case GuestResourceKind::CubeTexture:
          case GuestResourceKind::VolumeTexture:
            LogOnce("kind" + std::to_string(uint32_t(c.kind)),
                    "gpu: cube and volume textures are drawn as magenta");
            r->drawable = false;
            break;
          case GuestResourceKind::VertexBuffer:
          case GuestResourceKind::IndexBuffer:
            r->bytes.assign(c.width, 0);
            glGenBuffers(1, &r->buffer);
            m.gl.BindArrayBuffer(r->buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r->bytes.size()), r->bytes.data(), GL_DYNAMIC_DRAW);
            m.gl.CountBufferUpload(r->bytes.size());
            break;
          case GuestResourceKind::Shader:
            r->stage = c.usage;
            r->code = c.format;
            r->glsl = std::move(c.glsl);
            break;
          case GuestResourceKind::VertexDeclaration:
            break;
        }
        resources_[c.id] = std::move(r);
        break;
      }
      case GuestResourceChange::Type::Contents: {
        auto it = resources_.find(c.id);
        if (it == resources_.end()) break;
        Resource& r = *it->second;
        if (r.buffer) {
          // Only the bytes that changed are sent; contents the buffer holds
          // already change nothing.
          const size_t n = std::min(c.bytes.size(), r.bytes.size());
          size_t from = 0, to = n;
          while (from < n && c.bytes[from] == r.bytes[from]) ++from;
          if (from == n) break;
          while (to > from && c.bytes[to - 1] == r.bytes[to - 1]) --to;
          std::memcpy(r.bytes.data() + from, c.bytes.data() + from, to - from);
          ++r.version;
          m.gl.BindArrayBuffer(r.buffer);
          glBufferSubData(GL_ARRAY_BUFFER, GLintptr(from), GLsizeiptr(to - from), r.bytes.data() + from);
          m.gl.CountBufferUpload(to - from);
        } else if (r.texture && c.face == 0 && c.level < r.levels) {
          const GLFormat f =
              TextureFormat(r.kind == GuestResourceKind::Surface ? g::kFormatKindArgb8 : r.format);
          const uint32_t w = Extent(r.width, c.level), h = Extent(r.height, c.level);
          const uint64_t needed = LevelByteCount(f, w, h);
          // Rows of the guest's texels are stored top row first, as drawn.
          if (c.bytes.size() < needed) break;
          BeforeWrite(&r, false);
          m.gl.EditTexture(r.texture);
          m.gl.CountStateChange();
          glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
          if (f.compressed)
            glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(c.level), 0, 0, GLsizei(w), GLsizei(h), f.internal,
                                      GLsizei(needed), c.bytes.data());
          else
            glTexSubImage2D(GL_TEXTURE_2D, GLint(c.level), 0, 0, GLsizei(w), GLsizei(h), f.format, f.type,
                            c.bytes.data());
          m.gl.CountTextureUpload(needed);
          // Its picture is what the frames describe again.
          if (c.level == 0) r.use = PictureUse{};
        }
        break;
      }
      case GuestResourceChange::Type::Release:
        pendingReleases_.push_back(c.id);
        break;
    }
  }
}

void GuestRenderer::ShowAgain(int windowWidth, int windowHeight) {
  ShowPicture(windowWidth, windowHeight);
  LeaveForOthers();
}

void GuestRenderer::LeaveForOthers() {
  // The overlays draw next, with the state they set themselves; what they
  // do not set is left plain.
  GLState& gl = impl_->gl;
  gl.BindReadFramebuffer(0);
  gl.UseProgram(0);
  gl.UnbindSamplers();
  gl.Enable(GL_PRIMITIVE_RESTART, false);
  gl.BindVertexArray(0);
  gl.BindTexture(0, 0);
}

void GuestRenderer::ShowPicture(int windowWidth, int windowHeight) {
  Impl& m = *impl_;
  GLState& gl = m.gl;
  // The picture, its aspect kept, on the window.
  gl.BindDrawFramebuffer(0);
  gl.Enable(GL_SCISSOR_TEST, false);
  gl.Enable(GL_DEPTH_TEST, false);
  gl.Enable(GL_STENCIL_TEST, false);
  gl.Enable(GL_BLEND, false);
  gl.Enable(GL_CULL_FACE, false);
  gl.PolygonMode(GL_FILL);
  gl.ColorMask(true, true, true, true);
  gl.Viewport(0, 0, windowWidth, windowHeight);
  int w = 0, h = 0;
  ShownSize(windowWidth, windowHeight, &w, &h);
  // Only the bars beside the picture need the clear.
  if (w < windowWidth || h < windowHeight) {
    gl.ClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (!m.lastShown) return;
  if (m.rampIdentity && w == windowWidth && h == windowHeight && ShownAsItsBytes()) {
    // The picture's bytes are the window's: copied, rows flipped (the
    // window counts them from the bottom), which the software rasteriser
    // does as a copy of the rows on this thread rather than a draw.
    const GLuint read = Framebuffer(m.lastShown, 0);
    gl.BindDrawFramebuffer(0);  // one made just now is left bound
    if (read) {
      gl.BindReadFramebuffer(read);
      gl.CountCopy();
      glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      return;
    }
  }
  gl.BindTexture(1, m.gammaRamp);
  gl.BindSampler(1, 0);
  gl.BindTexture(0, m.lastShown);
  gl.BindSampler(0, m.showSampler);
  gl.Viewport((windowWidth - w) / 2, (windowHeight - h) / 2, w, h);
  gl.BindVertexArray(m.emptyVao);
  gl.UseProgram(m.rampIdentity ? m.copyProgram : m.showProgram);
  gl.CountDraw();
  glDrawArrays(GL_TRIANGLES, 0, 6);
  gl.Viewport(0, 0, windowWidth, windowHeight);
}

bool GuestRenderer::ShownAsItsBytes() {
  Impl& m = *impl_;
  if (m.windowAlphaBits < 0) {
    // The window's own alpha, if it has one, is left to the drawn copy,
    // which makes it opaque.
    GLint bits = 0;
    m.gl.BindDrawFramebuffer(0);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &bits);
    m.windowAlphaBits = bits;
  }
  return m.windowAlphaBits == 0 && m.lastShownIsPicture;
}

void GuestRenderer::ShownSize(int windowWidth, int windowHeight, int* width, int* height) const {
  const Impl& m = *impl_;
  *width = *height = 0;
  if (!m.lastShown || !m.lastShownW || !m.lastShownH) return;
  const double scale = std::min(double(windowWidth) / m.lastShownW, double(windowHeight) / m.lastShownH);
  *width = int(m.lastShownW * scale + 0.5);
  *height = int(m.lastShownH * scale + 0.5);
}

void GuestRenderer::CopyRect(GLuint fromTexture, uint32_t fromWidth, uint32_t fromHeight, bool depth,
                             GLuint toTexture, uint32_t toWidth, uint32_t toHeight, int level, int32_t x0,
                             int32_t y0, int32_t x1, int32_t y1, int32_t dx, int32_t dy, bool sameFormat) {
  Impl& m = *impl_;
  GLState& gl = m.gl;
  // A rectangle given right to left (bottom to top) is the same copy.
  if (x1 < x0) {
    dx += x1 - x0;
    std::swap(x0, x1);
  }
  if (y1 < y0) {
    dy += y1 - y0;
    std::swap(y0, y1);
  }
  // What lies outside either texture is not copied.
  auto clip = [](int64_t* fromStart, int64_t* fromEnd, int64_t* to, int64_t fromSize, int64_t toSize) {
    if (*fromStart < 0) {
      *to -= *fromStart;
      *fromStart = 0;
    }
    *fromEnd = std::min(*fromEnd, fromSize);
    if (*to < 0) {
      *fromStart -= *to;
      *to = 0;
    }
    *fromEnd = std::min(*fromEnd, *fromStart + (toSize - *to));
  };
  int64_t ax0 = x0, ax1 = x1, adx = dx, ay0 = y0, ay1 = y1, ady = dy;
  clip(&ax0, &ax1, &adx, fromWidth, toWidth);
  clip(&ay0, &ay1, &ady, fromHeight, toHeight);
  if (ax1 <= ax0 || ay1 <= ay0) return;
  const GLint w = GLint(ax1 - ax0), h = GLint(ay1 - ay0);
  gl.CountCopy();
  gl.Enable(GL_SCISSOR_TEST, false);
  gl.ColorMask(true, true, true, true);
  if (depth || sameFormat || fromTexture == toTexture) {
    const GLuint read = depth ? Framebuffer(0, fromTexture) : Framebuffer(fromTexture, 0);
    const GLuint draw = depth ? Framebuffer(0, toTexture, level) : Framebuffer(toTexture, 0, level);
    if (!read || !draw) return;
    gl.BindReadFramebuffer(read);
    gl.BindDrawFramebuffer(draw);
    gl.DepthMask(true);
    gl.StencilMask(0xFF);
    // Rows run top-down in both: the rectangle is copied as it is.
    glBlitFramebuffer(GLint(ax0), GLint(ay0), GLint(ax1), GLint(ay1), GLint(adx), GLint(ady), GLint(adx) + w,
                      GLint(ady) + h,
                      depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return;
  }
  const GLuint draw = Framebuffer(toTexture, 0, level);
  if (!draw) return;
  gl.BindDrawFramebuffer(draw);
  gl.Enable(GL_DEPTH_TEST, false);
  gl.Enable(GL_STENCIL_TEST, false);
  gl.Enable(GL_BLEND, false);
  gl.Enable(GL_CULL_FACE, false);
  gl.PolygonMode(GL_FILL);
  gl.Viewport(GLint(adx), GLint(ady), w, h);
  gl.BindVertexArray(m.emptyVao);
  gl.UseProgram(m.texelCopyProgram);
  gl.CountStateChange();
  glUniform2i(m.texelCopyOffset, GLint(ax0 - adx), GLint(ay0 - ady));
  gl.BindTexture(0, fromTexture);
  gl.BindSampler(0, m.showSampler);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GuestRenderer::CopyPicture(const Resource& from, const Resource& to) {
  CopyRect(from.texture, from.width, from.height, from.depth, to.texture, to.width, to.height, 0, 0, 0,
           int32_t(from.width), int32_t(from.height), 0, 0, from.internalFormat == to.internalFormat);
}

void GuestRenderer::MakeHeldClear(Resource* r) {
  if (!r || !r->heldClear.mask) return;
  const Resource::HeldClear c = std::exchange(r->heldClear, Resource::HeldClear{});
  const GLuint framebuffer = Framebuffer(0, r->texture);
  if (!framebuffer) return;
  GLState& gl = impl_->gl;
  gl.BindDrawFramebuffer(framebuffer);
  gl.DepthMask(true);
  gl.StencilMask(0xFF);
  // The target it was cleared with may have been smaller than the depth.
  const bool part = c.width < r->width || c.height < r->height;
  gl.Enable(GL_SCISSOR_TEST, part);
  if (part) gl.Scissor(0, 0, GLsizei(c.width), GLsizei(c.height));
  gl.ClearDepth(c.z);
  gl.ClearStencil(c.stencil);
  glClear(c.mask);
}

void GuestRenderer::BeforeRead(Resource* r) {
  MakeHeldClear(r);
  if (!r || staleSources_.empty()) return;
  auto it = staleSources_.find(r);
  if (it == staleSources_.end()) return;
  CopyPicture(*it->second, *r);
  staleSources_.erase(it);
}

void GuestRenderer::BeforeWrite(Resource* r, bool whole) {
  MakeHeldClear(r);
  if (!r || staleSources_.empty()) return;
  for (auto it = staleSources_.begin(); it != staleSources_.end();) {
    if (it->second == r) {
      CopyPicture(*r, *it->first);
      it = staleSources_.erase(it);
    } else {
      ++it;
    }
  }
  if (whole) {
    staleSources_.erase(r);
  } else {
    BeforeRead(r);
  }
}

bool GuestRenderer::ResolveByHandOver(Resource* source, Resource* dest) {
  if (source == dest || !source->texture || !dest->texture || source->depth != dest->depth ||
      source->internalFormat != dest->internalFormat)
    return false;
  // Resolved before and neither changed since: the destination holds it.
  auto it = staleSources_.find(source);
  if (it != staleSources_.end() && it->second == dest) return true;
  // The source's texture leaves with its own picture only; the
  // destination's is replaced whole (a clear held on it is moot).
  BeforeWrite(source, false);
  dest->heldClear = Resource::HeldClear{};
  BeforeWrite(dest, true);
  std::swap(source->texture, dest->texture);
  staleSources_[source] = dest;
  return true;
}

bool GuestRenderer::ReadWindowPicture(int windowWidth, int windowHeight, uint32_t* width, uint32_t* height,
                                      std::vector<uint8_t>* rgba) {
  Impl& m = *impl_;
  *width = *height = 0;
  rgba->clear();
  int w = 0, h = 0;
  ShownSize(windowWidth, windowHeight, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // The rectangle ShowPicture drew the picture into (rows from the bottom).
  const int x0 = (windowWidth - w) / 2, y0 = (windowHeight - h) / 2;
  std::vector<uint8_t> bottomUp(size_t(w) * size_t(h) * 4);
  // The overlays drew since the state was last known.
  m.gl.Invalidate();
  m.gl.BindReadFramebuffer(0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  m.gl.CountReadback();
  glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Each pixel of the picture's own size takes the window's pixel under its
  // centre (the same pixel when the window shows it at its size).
  const uint32_t pw = m.lastShownW, ph = m.lastShownH;
  rgba->resize(size_t(pw) * ph * 4);
  for (uint32_t y = 0; y < ph; ++y) {
    const size_t sy =
        std::min(size_t(h) - 1, size_t((uint64_t(y) * 2 + 1) * uint64_t(h) / (uint64_t(ph) * 2)));
    const uint8_t* from = bottomUp.data() + (size_t(h) - 1 - sy) * size_t(w) * 4;
    uint8_t* to = rgba->data() + size_t(y) * pw * 4;
    for (uint32_t x = 0; x < pw; ++x) {
      const size_t sx =
          std::min(size_t(w) - 1, size_t((uint64_t(x) * 2 + 1) * uint64_t(w) / (uint64_t(pw) * 2)));
      std::memcpy(to + size_t(x) * 4, from + sx * 4, 4);
    }
  }
  *width = pw;
  *height = ph;
  return true;
}

}  // namespace zorn::gpu
