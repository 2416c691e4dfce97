#include "runtime/host/gpu/xenos/guest_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/host/gpu/xenos/gl_state.h"
#include "runtime/logging.h"

namespace zorn::gpu {

namespace g = zorn::guest;

namespace {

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

// Attribute locations: one per element usage and index.
struct UsageLocation {
  uint8_t usage;
  uint8_t count;  // indices 0..count-1
  const char* name;
};
constexpr UsageLocation kUsageLocations[] = {
    {g::kUsagePosition, 2, "inPosition"},
    {g::kUsageBlendWeight, 1, "inBlendWeight"},
    {g::kUsageBlendIndices, 1, "inBlendIndices"},
    {g::kUsageNormal, 2, "inNormal"},
    {g::kUsageColour, 2, "inColour"},
    {g::kUsageTangent, 1, "inTangent"},
    {g::kUsageBinormal, 1, "inBinormal"},
    {g::kUsageTexCoord, 6, "inTexCoord"},
};
constexpr GLuint kAttributeCount = 16;

// The location of a usage and index; -1 for none.
int AttributeLocation(uint8_t usage, uint8_t index) {
  int base = 0;
  for (const UsageLocation& u : kUsageLocations) {
    if (u.usage == usage) return index < u.count ? base + index : -1;
    base += u.count;
  }
  return -1;
}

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

std::string PixelPrelude() {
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
void zornWrite(vec4 c) {
  if (zornAlphaTest.x > 0.5 && !zornPasses(c.a)) discard;
  zornColour = c;
}
#line 1
)";
}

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

// Shows a target in the window: rows flipped, the gamma ramp applied.
const char kShowVertex[] = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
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
void main() { colour = vec4(clamp(texture(picture, vUv).rgb, 0.0, 1.0), 1.0); }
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

// Whether a ramp maps every level of an 8-bit picture to itself once its
// 16-bit entries are written to an 8-bit window (rounded to the nearest
// level, as a unorm conversion does).
bool RampIsIdentity(const uint16_t (&ramp)[3][256]) {
  for (const auto& channel : ramp)
    for (uint32_t i = 0; i < 256; ++i)
      if ((uint32_t(channel[i]) * 510 + 65535) / 131070 != i) return false;
  return true;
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
    default:
      return GL_FUNC_ADD;
  }
}

GLenum StencilOp(uint32_t v) {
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
  auto field = [](uint32_t w, int shift, int bits) {
    int32_t v = int32_t((w >> shift) & ((1u << bits) - 1));
    if (v & (1 << (bits - 1))) v -= 1 << bits;
    return v;
  };
  const int32_t x = field(word, 0, 10);
  const int32_t y = field(word, 10, 11), z = field(word, 21, 11);
  auto to10 = [](float unit) {
    int32_t v = int32_t(unit * 511.0f + (unit < 0 ? -0.5f : 0.5f));
    return uint32_t(std::clamp(v, -511, 511)) & 0x3FFu;
  };
  return to10(float(x) / 511.0f) | (to10(float(y) / 1023.0f) << 10) | (to10(float(z) / 1023.0f) << 20);
}

struct ConstantBlock {
  float floats[512][4];
  uint32_t boolWords[16];
  float screen[4];
  float alphaTest[4];
  float pixelShift[4];
};

// What a replay did with a picture (a target's or a texture's), by replay
// serial: to know whether a frame, replayed again with the same calls,
// would draw the same.
struct PictureUse {
  uint64_t replacedIn = 0;  // wholly replaced (a whole clear or resolve)
  uint64_t readOldIn = 0;   // read, or drawn on, while it held an earlier replay's picture
  uint64_t writtenIn = 0;   // drawn on, cleared or resolved into
};

// A framebuffer's attachments: a colour texture's level, or a depth
// texture's level when there is no colour, and a depth texture.
struct FramebufferKey {
  GLuint colour = 0, depth = 0;
  GLint level = 0;
  auto operator<=>(const FramebufferKey&) const = default;
};

}  // namespace

struct GuestRenderer::Resource {
  GuestResourceKind kind{};
  uint32_t width = 0, height = 0, levels = 1, format = 0, usage = 0;
  GLuint texture = 0;          // surfaces and textures
  GLenum internalFormat = 0;   // the texture's
  GLuint buffer = 0;           // vertex and index buffers
  std::vector<uint8_t> bytes;  // buffers: their contents, for conversions and index ranges
  uint64_t version = 0;
  // A vertex buffer's copies with the packed normals of an element (its
  // offset and stride) repacked, made from `version` of the contents.
  struct Repacked {
    uint64_t offset = 0;
    uint32_t stride = 0;
    uint64_t version = 0;
    GLuint buffer = 0;
  };
  std::vector<Repacked> repacked;
  std::vector<GuestVertexElement> elements;
  PictureUse use;
  // Shaders.
  uint32_t stage = 0, code = 0;
  std::string glsl;
  GLuint shader = 0;
  bool shaderFailed = false;
  bool depth = false;
  bool drawable = true;  // a texture of a format the plug-in samples
};

struct GuestRenderer::Impl {
  GLState gl;
  GLuint vao = 0;       // the guest's draws
  GLuint emptyVao = 0;  // the full-window passes: no attributes
  GLuint constants = 0;
  GLuint inlineBuffer = 0;
  size_t inlineCapacity = 0;  // bytes of its store
  GLuint quadIndices = 0;
  uint32_t quadIndexCount = 0;  // quads the index buffer covers
  GLuint fallbackProgram = 0;
  GLuint showProgram = 0;
  GLuint copyProgram = 0;
  GLuint texelCopyProgram = 0;
  GLint texelCopyOffset = -1;  // its offset's location
  GLuint white = 0, magenta = 0, backBuffer = 0, backDepth = 0;
  uint32_t backWidth = 0, backHeight = 0;
  PictureUse backUse, backDepthUse;
  uint64_t replays = 0;
  // The last replay read a picture that it also drew (so that a replay of
  // the same calls would read what this one drew: an effect carried from
  // frame to frame).
  bool carried = true;
  GLuint gammaRamp = 0;
  uint16_t rampUploaded[3][256] = {};
  bool rampValid = false;     // rampUploaded is what the texture holds
  bool rampIdentity = false;  // the window is shown with copyProgram
  // What the last Draw showed (0: nothing).
  GLuint lastShown = 0;
  uint32_t lastShownW = 0, lastShownH = 0;
  GLuint samplers[g::kSamplersDrawn] = {};
  GLuint showSampler = 0;                         // nearest texels, as the picture is shown
  std::map<FramebufferKey, GLuint> framebuffers;  // 0: not complete
  struct Program {
    GLuint program = 0;
    uint32_t units = 0;  // the units it samples
  };
  std::map<std::pair<uint64_t, uint64_t>, Program> programs;  // by vertex and pixel shader id
  std::set<std::pair<uint64_t, uint64_t>> failedPrograms;
  uint32_t fallbackUnits = 0;
  // The frame's inline vertices and each EndVertices call's first vertex
  // in them (kept from frame to frame for their storage).
  std::vector<uint8_t> inlineBytes;
  std::vector<uint32_t> inlineFirst;
  ConstantBlock block{};
  // The bytes of `block` changed since it was last sent: [dirtyFrom, dirtyTo).
  size_t dirtyFrom = sizeof(ConstantBlock), dirtyTo = 0;

  // Writes into the block, marking what changes.
  void WriteBlock(size_t offset, const void* from, size_t size) {
    uint8_t* at = reinterpret_cast<uint8_t*>(&block) + offset;
    if (std::memcmp(at, from, size) == 0) return;
    std::memcpy(at, from, size);
    dirtyFrom = std::min(dirtyFrom, offset);
    dirtyTo = std::max(dirtyTo, offset + size);
  }
  void SendBlock() {
    if (dirtyFrom >= dirtyTo) return;
    // Binding point 0 binds the generic point too.
    gl.BindUniformBuffer(0, constants);
    glBufferSubData(GL_UNIFORM_BUFFER, GLintptr(dirtyFrom), GLsizeiptr(dirtyTo - dirtyFrom),
                    reinterpret_cast<const uint8_t*>(&block) + dirtyFrom);
    gl.CountBufferUpload(dirtyTo - dirtyFrom);
    dirtyFrom = sizeof(ConstantBlock);
    dirtyTo = 0;
  }
};

GuestRenderer::GuestRenderer() : impl_(std::make_unique<Impl>()) {}

GuestRenderer::~GuestRenderer() = default;

bool GuestRenderer::Initialize() {
  Impl& m = *impl_;
  std::string log;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, VertexPrelude() + kFallbackVertex, &log);
  GLuint ps = vs ? CompileShader(GL_FRAGMENT_SHADER, PixelPrelude() + kFallbackPixel, &log) : 0;
  if (vs && ps) m.fallbackProgram = LinkProgram(vs, ps, &log);
  if (vs) glDeleteShader(vs);
  if (ps) glDeleteShader(ps);
  vs = CompileShader(GL_VERTEX_SHADER, kShowVertex, &log);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kShowPixel, &log) : 0;
  if (vs && ps) m.showProgram = LinkProgram(vs, ps, &log);
  if (ps) glDeleteShader(ps);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kCopyPixel, &log) : 0;
  if (vs && ps) m.copyProgram = LinkProgram(vs, ps, &log);
  if (ps) glDeleteShader(ps);
  ps = vs ? CompileShader(GL_FRAGMENT_SHADER, kTexelCopyPixel, &log) : 0;
  if (vs && ps) m.texelCopyProgram = LinkProgram(vs, ps, &log);
  if (vs) glDeleteShader(vs);
  if (ps) glDeleteShader(ps);
  if (!m.fallbackProgram || !m.showProgram || !m.copyProgram || !m.texelCopyProgram) {
    ZORN_LOG(GpuLog(), spdlog::level::err, "gpu: the plug-in's own programs do not build: {}", log);
    return false;
  }
  m.gl.Invalidate();
  m.fallbackUnits = BindProgramSlots(m.gl, m.fallbackProgram);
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
  }
  resources_.clear();
  pendingReleases_.clear();
  staleSources_.clear();
  for (auto& [key, program] : m.programs) glDeleteProgram(program.program);
  m.programs.clear();
  for (GLuint program : {m.fallbackProgram, m.showProgram, m.copyProgram, m.texelCopyProgram})
    if (program) glDeleteProgram(program);
  for (auto& [key, framebuffer] : m.framebuffers)
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  m.framebuffers.clear();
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
    if (depth)
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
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
      return {true, false, false, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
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

uint32_t Extent(uint32_t size, uint32_t level) { return std::max<uint32_t>(1, size >> level); }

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
      BeforeWrite(&r, true);
      DeleteTexture(&r.texture);
      if (r.buffer) glDeleteBuffers(1, &r.buffer);
      for (const Resource::Repacked& c : r.repacked) glDeleteBuffers(1, &c.buffer);
      if (r.shader) glDeleteShader(r.shader);
      for (auto p = m.programs.begin(); p != m.programs.end();) {
        if (p->first.first == id || p->first.second == id) {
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

// The state the frame's calls change, as the device keeps it.
struct GuestRenderer::State {
  GuestDeviceState d;
  bool halfPixel() const { return d.halfPixelOffset != 0; }
  uint32_t rs(uint32_t id) const { return id / 4 < 256 ? d.renderStates[id / 4] : 0; }
};

namespace {

struct Target {
  GLuint colour = 0, depth = 0;
  uint32_t width = 0, height = 0;
  // The guest resources behind them (null for the back buffer's).
  GuestRenderer::Resource* colourResource = nullptr;
  GuestRenderer::Resource* depthResource = nullptr;
  // Their pictures' uses (null without a depth target).
  PictureUse* colourUse = nullptr;
  PictureUse* depthUse = nullptr;
};

// Vertices of one primitive of a list that merges with the next draw.
uint32_t MergeableVertices(uint32_t prim) {
  return prim == g::kPrimitiveQuadList       ? 4
         : prim == g::kPrimitiveTriangleList ? 3
         : prim == g::kPrimitiveLineList     ? 2
                                             : 0;
}

// Whether the rectangles (x, y, width, height) overlap.
bool Overlaps(int64_t x, int64_t y, int64_t w, int64_t h, int64_t targetW, int64_t targetH) {
  return w > 0 && h > 0 && x < targetW && y < targetH && x + w > 0 && y + h > 0;
}

}  // namespace

bool GuestRenderer::Draw(const GuestFrame& frame, int windowWidth, int windowHeight) {
  Impl& m = *impl_;
  GLState& gl = m.gl;
  gl.counts().replayed = true;
  State st{frame.initialState};
  // The picture drawn without a bound target: the back buffer.
  const uint32_t backW = frame.backBufferWidth ? frame.backBufferWidth : uint32_t(std::max(windowWidth, 1));
  const uint32_t backH =
      frame.backBufferHeight ? frame.backBufferHeight : uint32_t(std::max(windowHeight, 1));
  if (backW != m.backWidth || backH != m.backHeight || !m.backBuffer) {
    DeleteTexture(&m.backBuffer);
    DeleteTexture(&m.backDepth);
    glGenTextures(1, &m.backBuffer);
    gl.EditTexture(m.backBuffer);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(backW), GLsizei(backH), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenTextures(1, &m.backDepth);
    gl.EditTexture(m.backDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, GLsizei(backW), GLsizei(backH), 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    m.backWidth = backW;
    m.backHeight = backH;
    m.backUse = m.backDepthUse = PictureUse{};
  }
  auto find = [&](uint64_t id) -> Resource* {
    auto it = resources_.find(id);
    return it == resources_.end() ? nullptr : it->second.get();
  };
  auto currentTarget = [&]() {
    Target t;
    Resource* rt = find(st.d.renderTarget0);
    if (rt && rt->texture && !rt->depth) {
      t.colour = rt->texture;
      t.width = rt->width;
      t.height = rt->height;
      t.colourResource = rt;
      t.colourUse = &rt->use;
    } else {
      t.colour = m.backBuffer;
      t.width = backW;
      t.height = backH;
      t.colourUse = &m.backUse;
    }
    Resource* ds = find(st.d.depthStencil);
    if (ds && ds->texture && ds->depth && ds->width >= t.width && ds->height >= t.height) {
      t.depth = ds->texture;
      t.depthResource = ds;
      t.depthUse = &ds->use;
    } else if (!st.d.depthStencil && t.colour == m.backBuffer) {
      t.depth = m.backDepth;
      t.depthUse = &m.backDepthUse;
    }
    return t;
  };
  // What the replay does with pictures: a frame that reads a picture it
  // also draws carries its effect over to the next replay of its calls.
  const uint64_t replay = ++m.replays;
  bool carried = false;
  auto reads = [&](PictureUse* u) {
    if (!u || u->replacedIn == replay) return;
    u->readOldIn = replay;
    if (u->writtenIn == replay) carried = true;
  };
  auto writes = [&](PictureUse* u) {
    if (!u) return;
    u->writtenIn = replay;
    if (u->readOldIn == replay) carried = true;
  };
  auto replaces = [&](PictureUse* u) {
    if (!u) return;
    writes(u);
    u->replacedIn = replay;
  };
  // A draw reads what it draws on (blending, depth tests, what it leaves).
  auto drawsOn = [&](const Target& t) {
    reads(t.colourUse);
    writes(t.colourUse);
    reads(t.depthUse);
    writes(t.depthUse);
  };

  // The frame's inline vertices go to OpenGL in one upload, each draw's
  // (its whole primitives when it may merge with the next) at a whole
  // number of its strides, so that a draw names its first vertex and the
  // attributes keep their offsets; consecutive draws of one stride lie one
  // after the other, as merged draws need them.
  std::vector<uint32_t>& firstVertex = m.inlineFirst;
  std::vector<uint8_t>& inlineBytes = m.inlineBytes;
  firstVertex.assign(frame.calls.size(), 0);
  inlineBytes.clear();
  for (size_t i = 0; i < frame.calls.size(); ++i) {
    const GuestCall& call = frame.calls[i];
    if (call.op != GuestOp::EndVertices || call.argCount < 3) continue;
    const uint8_t* data = frame.CallData(call);
    const uint32_t prim = uint32_t(call.Arg(0)), count = uint32_t(call.Arg(1)),
                   stride = uint32_t(call.Arg(2));
    if (!data || !count || !stride || uint64_t(count) * stride > call.dataSize) continue;
    const uint32_t per = MergeableVertices(prim);
    const uint32_t kept = per ? count - count % per : count;
    const size_t at = (inlineBytes.size() + stride - 1) / stride * stride;
    firstVertex[i] = uint32_t(at / stride);
    inlineBytes.resize(at + size_t(kept) * stride);
    std::memcpy(inlineBytes.data() + at, data, size_t(kept) * stride);
  }
  if (!inlineBytes.empty()) {
    gl.BindArrayBuffer(m.inlineBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inlineBytes.size()), inlineBytes.data(), GL_STREAM_DRAW);
    gl.CountBufferUpload(inlineBytes.size());
  }

  gl.BindVertexArray(m.vao);
  gl.BindUniformBuffer(0, m.constants);
  m.WriteBlock(offsetof(ConstantBlock, floats), st.d.floatStore, sizeof m.block.floats);
  m.WriteBlock(offsetof(ConstantBlock, boolWords), st.d.boolWords, sizeof m.block.boolWords);

  // The program the shaders set draw with, built the first time.
  auto currentProgram = [&]() -> Impl::Program {
    Resource* vs = find(st.d.vertexShader);
    Resource* ps = find(st.d.pixelShader);
    const Impl::Program fallback{m.fallbackProgram, m.fallbackUnits};
    const auto key = std::make_pair(st.d.vertexShader, st.d.pixelShader);
    if (vs && ps && !vs->glsl.empty() && !ps->glsl.empty() && !m.failedPrograms.count(key)) {
      if (auto found = m.programs.find(key); found != m.programs.end()) return found->second;
      std::string log;
      auto compile = [&](Resource* r, GLenum stage, const std::string& prelude) {
        if (!r->shader && !r->shaderFailed) {
          r->shader = CompileShader(stage, prelude + r->glsl, &log);
          if (!r->shader) {
            r->shaderFailed = true;
            ZORN_LOG(GpuLog(), spdlog::level::info, "gpu: shader {:#x} does not compile, drawn plain: {}",
                     r->code, log);
          }
        }
        return r->shader;
      };
      const GLuint v = compile(vs, GL_VERTEX_SHADER, VertexPrelude());
      const GLuint p = compile(ps, GL_FRAGMENT_SHADER, PixelPrelude());
      const GLuint linked = v && p ? LinkProgram(v, p, &log) : 0;
      if (linked) {
        const Impl::Program built{linked, BindProgramSlots(gl, linked)};
        m.programs[key] = built;
        return built;
      }
      if (v && p)
        ZORN_LOG(GpuLog(), spdlog::level::info, "gpu: shaders {:#x} and {:#x} do not link, drawn plain: {}",
                 vs->code, ps->code, log);
      m.failedPrograms.insert(key);
      return fallback;
    }
    for (Resource* r : {vs, ps})
      if (r && r->glsl.empty())
        LogOnce("plain" + std::to_string(r->code),
                fmt::format("gpu: shader {:#x} has no GLSL; drawn with the plain program", r->code));
    return fallback;
  };

  // The viewport a draw goes through: the device's, or the whole target
  // when none is set.
  auto viewportOf = [&](const Target& t, float* x, float* y, float* w, float* h) {
    const float* vp = st.d.viewport;
    *x = vp[0];
    *y = vp[1];
    *w = vp[2];
    *h = vp[3];
    if (*w <= 0 || *h <= 0) {
      *x = *y = 0;
      *w = float(t.width);
      *h = float(t.height);
    }
  };

  // Whether a draw into the target can change it: what it covers lies in
  // the viewport (and the scissor rectangle), which must meet the target,
  // and it writes colour, depth or stencil. One that cannot is left out.
  auto drawShows = [&](const Target& t) {
    const bool colour = (st.rs(g::kColorWriteEnable) & 0xF) != 0;
    const bool depth = st.rs(g::kZEnable) && t.depth && st.rs(g::kZWriteEnable);
    const bool stencil = st.rs(g::kStencilEnable) && t.depth;
    if (!colour && !depth && !stencil) return false;
    float vx, vy, vw, vh;
    viewportOf(t, &vx, &vy, &vw, &vh);
    if (!Overlaps(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh), t.width, t.height)) return false;
    if (st.rs(g::kScissorTestEnable)) {
      const int32_t* s = st.d.scissor;
      if (!Overlaps(s[0], s[1], int64_t(s[2]) - s[0], int64_t(s[3]) - s[1], t.width, t.height)) return false;
    }
    return true;
  };

  // Before a draw: the pictures its target holds for others and those of
  // the textures it samples are put where they belong (a draw may blend
  // with and test against what its targets hold).
  auto beforeDraw = [&](const Target& t, uint32_t units) {
    BeforeWrite(t.colourResource, false);
    BeforeWrite(t.depthResource, false);
    for (uint32_t s = 0; s < g::kSamplersDrawn; ++s) {
      if ((units & (1u << s)) == 0) continue;
      Resource* tex = find(st.d.textures[s]);
      BeforeRead(tex);
      if (tex) reads(&tex->use);
    }
    drawsOn(t);
  };

  // Sets the GL state a draw needs from the device's states.
  auto applyDrawState = [&](const Target& t, const Impl::Program& program) {
    float vx, vy, vw, vh;
    viewportOf(t, &vx, &vy, &vw, &vh);
    const float* vp = st.d.viewport;
    gl.Viewport(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh));
    // A viewport never set covers the target with the whole depth range.
    const bool viewportSet = vp[2] > 0 && vp[3] > 0;
    gl.DepthRange(viewportSet ? vp[4] : 0.0, viewportSet ? vp[5] : 1.0);
    const bool screenSpace = st.rs(g::kViewportEnable) == 0;
    // Positions in pixels go over the whole target; clip space over the viewport.
    const float screen[4] = {screenSpace ? 1.0f : 0.0f, 0, 2.0f / float(t.width), 2.0f / float(t.height)};
    // Without the half-pixel offset, pixel centres lie on whole coordinates:
    // the picture moves half a pixel right and down.
    const float pw = screenSpace ? float(t.width) : vw, ph = screenSpace ? float(t.height) : vh;
    const float shift[4] = {st.halfPixel() ? 0.0f : 1.0f / pw, st.halfPixel() ? 0.0f : -1.0f / ph, 0, 0};
    const bool alphaTest = st.rs(g::kAlphaTestEnable) != 0;
    const float alpha[4] = {alphaTest ? 1.0f : 0.0f, float(std::min<uint32_t>(st.rs(g::kAlphaFunc), 7)),
                            float(st.rs(g::kAlphaRef) & 0xFF) / 255.0f, 0};
    m.WriteBlock(offsetof(ConstantBlock, screen), screen, sizeof screen);
    m.WriteBlock(offsetof(ConstantBlock, pixelShift), shift, sizeof shift);
    m.WriteBlock(offsetof(ConstantBlock, alphaTest), alpha, sizeof alpha);
    m.SendBlock();
    // Depth.
    const bool depthTest = st.rs(g::kZEnable) && t.depth;
    gl.Enable(GL_DEPTH_TEST, depthTest);
    if (depthTest) gl.DepthFunc(CompareFunc(st.rs(g::kZFunc)));
    gl.DepthMask(st.rs(g::kZWriteEnable) != 0);
    // Faces as they wind on screen: a clockwise face is counter-clockwise in
    // GL's window coordinates, whose rows here run top-down.
    const uint32_t cull = st.rs(g::kCullMode);
    gl.Enable(GL_CULL_FACE, cull == g::kCullClockwise || cull == g::kCullCounterClockwise);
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
        gl.StencilFunc(GL_BACK, CompareFunc(st.rs(g::kCcwStencilFunc)),
                       GLint(st.rs(g::kCcwStencilRef) & 0xFF), readMask);
        gl.StencilOp(GL_BACK, StencilOp(st.rs(g::kCcwStencilFail)), StencilOp(st.rs(g::kCcwStencilZFail)),
                     StencilOp(st.rs(g::kCcwStencilPass)));
      } else {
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
      gl.Scissor(s[0], s[1], std::max(0, s[2] - s[0]), std::max(0, s[3] - s[1]));
    }
    // Textures and samplers of the units the program samples.
    for (uint32_t s = 0; s < g::kSamplersDrawn; ++s) {
      if ((program.units & (1u << s)) == 0) continue;
      Resource* tex = find(st.d.textures[s]);
      GLuint name = m.white;
      if (st.d.textures[s]) name = tex && tex->texture && tex->drawable ? tex->texture : m.magenta;
      gl.BindTexture(s, name);
      const uint32_t* ss = st.d.samplerStates[s];
      const bool magPoint = IsPointFilter(ss[g::kMagFilter / 4]);
      const bool minPoint = IsPointFilter(ss[g::kMinFilter / 4]);
      const uint32_t mip = ss[g::kMipFilter / 4];
      GLenum minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
      if (tex && tex->levels > 1 && mip != g::kFilterNone)
        minFilter = minPoint ? (IsPointFilter(mip) ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR)
                             : (IsPointFilter(mip) ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
      gl.SamplerParameters(s, m.samplers[s], GLint(AddressMode(ss[g::kAddressU / 4])),
                           GLint(AddressMode(ss[g::kAddressV / 4])), magPoint ? GL_NEAREST : GL_LINEAR,
                           GLint(minFilter));
      gl.BindSampler(s, m.samplers[s]);
    }
    gl.UseProgram(program.program);
  };

  // A vertex buffer with the packed normals of an element repacked: one
  // copy per stride and offset within it, made again only when the
  // buffer's contents changed.
  auto repacked = [&](Resource* vb, uint64_t offset, uint32_t stride) {
    const uint64_t first = offset % stride;
    Resource::Repacked* copy = nullptr;
    for (Resource::Repacked& c : vb->repacked)
      if (c.offset == first && c.stride == stride) copy = &c;
    if (copy && copy->version == vb->version) return copy->buffer;
    if (!copy) {
      copy = &vb->repacked.emplace_back();
      copy->offset = first;
      copy->stride = stride;
      glGenBuffers(1, &copy->buffer);
    }
    // OpenGL has no 10:11:11 form: the words as signed 2:10:10:10.
    std::vector<uint8_t> bytes = vb->bytes;
    for (uint64_t at = first; at + 4 <= bytes.size(); at += stride) {
      uint32_t word;
      std::memcpy(&word, bytes.data() + at, 4);
      word = RepackNormal(word);
      std::memcpy(bytes.data() + at, &word, 4);
    }
    gl.BindArrayBuffer(copy->buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gl.CountBufferUpload(bytes.size());
    copy->version = vb->version;
    return copy->buffer;
  };

  // Points the attributes at the declaration's elements; inline vertices
  // come from `inlineBuffer` with their stride.
  auto applyVertices = [&](bool inlineVertices, uint32_t inlineStride) {
    Resource* decl = find(st.d.vertexDeclaration);
    if (!decl) return false;
    gl.BindVertexArray(m.vao);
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
        Resource* vb = find(s.buffer);
        if (!vb || !vb->buffer) continue;
        w.buffer = vb->buffer;
        w.offset += s.offset;
        w.stride = GLsizei(s.stride);
        if (e.type == g::kElementPackedNormal && s.stride) w.buffer = repacked(vb, w.offset, s.stride);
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
          w.size = GL_BGRA, w.type = GL_UNSIGNED_BYTE, w.normalized = true;
          break;
        case g::kElementUByte4:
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
          LogOnce(fmt::format("type{:x}", e.type),
                  fmt::format("gpu: element type {:#x} is not drawn", e.type));
          continue;
      }
      wanted[location] = w;
    }
    const GLuint colour0 = GLuint(AttributeLocation(g::kUsageColour, 0));
    const GLuint texCoord0 = GLuint(AttributeLocation(g::kUsageTexCoord, 0));
    for (GLuint a = 0; a < kAttributeCount; ++a) {
      const Wanted& w = wanted[a];
      if (w.on)
        gl.AttributePointer(a, w.size, w.type, w.normalized, w.stride, w.buffer, uintptr_t(w.offset));
      else if (a == colour0)
        gl.AttributeConstant(a, 1, 1, 1, 1);
      else if (a == texCoord0)
        gl.AttributeConstant(a, 0, 0, 0, 1);
      else
        gl.AttributeOff(a);
    }
    return true;
  };

  auto primitiveMode = [](uint32_t prim, GLenum* mode) {
    switch (prim) {
      case 1:
        *mode = GL_POINTS;
        return true;
      case g::kPrimitiveLineList:
        *mode = GL_LINES;
        return true;
      case g::kPrimitiveLineStrip:
        *mode = GL_LINE_STRIP;
        return true;
      case g::kPrimitiveTriangleList:
        *mode = GL_TRIANGLES;
        return true;
      case g::kPrimitiveTriangleFan:
        *mode = GL_TRIANGLE_FAN;
        return true;
      case g::kPrimitiveTriangleStrip:
        *mode = GL_TRIANGLE_STRIP;
        return true;
      default:
        return false;
    }
  };

  // Inline vertices placed in the frame's upload, drawn at once.
  auto drawInline = [&](uint32_t prim, uint32_t count, uint32_t stride, uint32_t first) {
    const Target t = currentTarget();
    const GLuint framebuffer = Framebuffer(t.colour, t.depth);
    if (!framebuffer) return;
    if (!drawShows(t)) {
      ++gl.counts().skippedDraws;
      return;
    }
    const Impl::Program program = currentProgram();
    beforeDraw(t, program.units);
    gl.BindDrawFramebuffer(framebuffer);
    applyDrawState(t, program);
    if (!applyVertices(true, stride)) return;
    gl.Enable(GL_PRIMITIVE_RESTART, false);
    if (prim == g::kPrimitiveQuadList) {
      const uint32_t quads = count / 4;
      gl.BindElementBuffer(m.quadIndices);
      if (quads > m.quadIndexCount) {
        std::vector<uint32_t> indices;
        indices.reserve(size_t(quads) * 6);
        for (uint32_t q = 0; q < quads; ++q)
          for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(4 * q + i);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        gl.CountBufferUpload(indices.size() * 4);
        m.quadIndexCount = quads;
      }
      gl.CountDraw();
      glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr, GLint(first));
    } else {
      GLenum mode;
      if (primitiveMode(prim, &mode)) {
        gl.CountDraw();
        glDrawArrays(mode, GLint(first), GLsizei(count));
      } else {
        LogOnce("prim" + std::to_string(prim),
                "gpu: primitive type " + std::to_string(prim) + " is not drawn");
      }
    }
  };
  // Inline vertices of consecutive draws that change no state between them
  // go to OpenGL as one draw.
  struct InlineBatch {
    uint32_t prim = 0, stride = 0, count = 0, first = 0;
  } batch;
  auto flushInline = [&] {
    if (batch.count) drawInline(batch.prim, batch.count, batch.stride, batch.first);
    batch.count = 0;
  };
  // Whether a call leaves every state a draw reads as it is.
  auto keepsState = [&](const GuestCall& call, const uint8_t* data) {
    switch (call.op) {
      case GuestOp::BeginVertices:
      case GuestOp::GetViewport:
      case GuestOp::GetRenderState:
      case GuestOp::GetHalfPixelOffset:
      case GuestOp::MarkSamplerFetchConstantDirty:
        return true;
      case GuestOp::SetRenderState:
        return call.Arg(0) % 4 == 0 && call.Arg(0) / 4 < 256 &&
               st.d.renderStates[call.Arg(0) / 4] == call.Arg(1);
      case GuestOp::SetSamplerState:
        return call.Arg(0) < 32 && call.Arg(1) % 4 == 0 && call.Arg(1) / 4 < 32 &&
               st.d.samplerStates[call.Arg(0)][call.Arg(1) / 4] == call.Arg(2);
      case GuestOp::SetTexture:
        return call.Arg(0) < 32 && st.d.textures[call.Arg(0)] == call.Arg(1);
      case GuestOp::SetVertexDeclaration:
        return st.d.vertexDeclaration == call.Arg(0);
      case GuestOp::SetVertexShader:
        return st.d.vertexShader == call.Arg(0);
      case GuestOp::SetPixelShader:
        return st.d.pixelShader == call.Arg(0);
      case GuestOp::SetHalfPixelOffset:
        return st.d.halfPixelOffset == (call.Arg(0) & 1);
      case GuestOp::SetVertexShaderConstantF:
      case GuestOp::SetPixelShaderConstantF: {
        const uint64_t base = call.op == GuestOp::SetPixelShaderConstantF ? 256 : 0;
        const uint64_t first = call.Arg(0), count = call.Arg(1);
        if (!data || base + first + count > 512 || count * 16 > call.dataSize) return false;
        return std::memcmp(st.d.floatStore[base + first], data, size_t(count) * 16) == 0;
      }
      default:
        return false;
    }
  };
  bool presented = false;
  GLuint shown = 0;
  uint32_t shownW = 0, shownH = 0;
  for (size_t callIndex = 0; callIndex < frame.calls.size(); ++callIndex) {
    const GuestCall& call = frame.calls[callIndex];
    const uint8_t* data = frame.CallData(call);
    if (batch.count && call.op != GuestOp::EndVertices && !keepsState(call, data)) flushInline();
    switch (call.op) {
      case GuestOp::SetRenderState: {
        const uint64_t id = call.Arg(0);
        if (id % 4 == 0 && id / 4 < 256) st.d.renderStates[id / 4] = uint32_t(call.Arg(1));
        break;
      }
      case GuestOp::SetSamplerState: {
        const uint64_t s = call.Arg(0), id = call.Arg(1);
        if (s < 32 && id % 4 == 0 && id / 4 < 32) st.d.samplerStates[s][id / 4] = uint32_t(call.Arg(2));
        break;
      }
      case GuestOp::SetRenderTarget:
        if (call.Arg(0) == 0) st.d.renderTarget0 = call.Arg(1);
        break;
      case GuestOp::SetDepthStencilSurface:
        st.d.depthStencil = call.Arg(0);
        break;
      case GuestOp::DetachTargets:
      case GuestOp::Reset:
        st.d.renderTarget0 = st.d.depthStencil = 0;
        break;
      case GuestOp::UnsetAll:
        std::fill(std::begin(st.d.textures), std::end(st.d.textures), 0);
        for (auto& s : st.d.streams) s = {};
        st.d.indices = st.d.vertexDeclaration = st.d.vertexShader = st.d.pixelShader = 0;
        st.d.renderTarget0 = st.d.depthStencil = 0;
        break;
      case GuestOp::SetTexture:
        if (call.Arg(0) < 32) st.d.textures[call.Arg(0)] = call.Arg(1);
        break;
      case GuestOp::SetVertexDeclaration:
        st.d.vertexDeclaration = call.Arg(0);
        break;
      case GuestOp::SetIndices:
        st.d.indices = call.Arg(0);
        break;
      case GuestOp::SetStreamSource:
        if (call.Arg(0) < 16)
          st.d.streams[call.Arg(0)] = {call.Arg(1), uint32_t(call.Arg(2)), uint32_t(call.Arg(3))};
        break;
      case GuestOp::SetVertexShader:
        st.d.vertexShader = call.Arg(0);
        break;
      case GuestOp::SetPixelShader:
        st.d.pixelShader = call.Arg(0);
        break;
      case GuestOp::SetViewport:
        for (int i = 0; i < 6; ++i) {
          const uint32_t bits = uint32_t(call.Arg(size_t(i)));
          std::memcpy(&st.d.viewport[i], &bits, 4);
        }
        break;
      case GuestOp::SetScissorRect:
        for (int i = 0; i < 4; ++i) st.d.scissor[i] = int32_t(uint32_t(call.Arg(size_t(i))));
        break;
      case GuestOp::SetHalfPixelOffset:
        st.d.halfPixelOffset = uint32_t(call.Arg(0)) & 1u;
        break;
      case GuestOp::SetGammaRamp:
        if (data && call.dataSize >= sizeof st.d.gammaRamp) {
          std::memcpy(st.d.gammaRamp, data, sizeof st.d.gammaRamp);
          st.d.gammaRampSet = true;
        }
        break;
      case GuestOp::SetVertexShaderConstantF:
      case GuestOp::SetPixelShaderConstantF: {
        const uint64_t base = call.op == GuestOp::SetPixelShaderConstantF ? 256 : 0;
        const uint64_t first = call.Arg(0);
        if (!data || (base && first >= 256)) break;
        const uint64_t count = std::min<uint64_t>(call.Arg(1), call.dataSize / 16);
        const uint64_t kept = base + first >= 512 ? 0 : std::min<uint64_t>(count, 512 - (base + first));
        if (!kept) break;
        std::memcpy(st.d.floatStore[base + first], data, size_t(kept) * 16);
        m.WriteBlock(offsetof(ConstantBlock, floats) + size_t(base + first) * 16, data, size_t(kept) * 16);
        break;
      }
      case GuestOp::SetVertexShaderConstantB:
      case GuestOp::SetPixelShaderConstantB: {
        const uint64_t base = call.op == GuestOp::SetPixelShaderConstantB ? 256 : 0;
        const uint64_t first = call.Arg(0);
        if (!data || (base && first >= 256)) break;
        const uint64_t count = std::min<uint64_t>(call.Arg(1), call.dataSize / 4);
        for (uint64_t i = 0; i < count && base + first + i < 512; ++i) {
          uint32_t word;
          std::memcpy(&word, data + 4 * i, 4);
          const uint64_t b = base + first + i;
          st.d.boolWords[b >> 5] = (st.d.boolWords[b >> 5] & ~(1u << (b & 31))) | ((word & 1u) << (b & 31));
        }
        m.WriteBlock(offsetof(ConstantBlock, boolWords), st.d.boolWords, sizeof st.d.boolWords);
        break;
      }
      case GuestOp::SetDeviceSetting:
        if (call.Arg(0) == g::kSettingPrimitiveResetIndex) {
          st.d.resetIndexSet = true;
          st.d.resetIndex = uint32_t(call.Arg(1));
        }
        break;
      case GuestOp::SetPredication:
        // Tiles are drawn once, over the whole target.
        st.d.predication = uint32_t(call.Arg(0));
        break;
      case GuestOp::Clear:
      case GuestOp::BeginTiling: {
        const Target t = currentTarget();
        const GLuint framebuffer = Framebuffer(t.colour, t.depth);
        if (!framebuffer) break;
        GLbitfield mask = 0;
        uint32_t colour = 0;
        float z = 1;
        uint32_t stencil = 0;
        const int32_t* rect = nullptr;
        if (call.op == GuestOp::Clear) {
          const uint32_t flags = uint32_t(call.Arg(2));
          colour = uint32_t(call.Arg(3));
          z = [&] {
            const uint32_t bits = uint32_t(call.Arg(4));
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
          }();
          stencil = uint32_t(call.Arg(5));
          if (flags & g::kClearAllTargets) mask |= GL_COLOR_BUFFER_BIT;
          if ((flags & g::kClearDepth) && t.depth) mask |= GL_DEPTH_BUFFER_BIT;
          if ((flags & g::kClearStencil) && t.depth) mask |= GL_STENCIL_BUFFER_BIT;
          if (call.Arg(0) >= 1 && data && call.dataSize >= 16) rect = reinterpret_cast<const int32_t*>(data);
        } else {
          // The tiles begin cleared: the colour when one is given, depth and stencil.
          const bool hasColour = call.Arg(3) != 0;
          const size_t rects = call.Arg(2) ? size_t(call.Arg(1)) * 16 : 0;
          if (hasColour && data && call.dataSize >= rects + 16) {
            float c[4];
            std::memcpy(c, data + rects, 16);
            auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            colour = (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
            mask |= GL_COLOR_BUFFER_BIT;
          }
          const uint32_t bits = uint32_t(call.Arg(4));
          std::memcpy(&z, &bits, 4);
          stencil = uint32_t(call.Arg(5));
          if (t.depth) mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        if (!mask) break;
        // A clear of a whole target replaces a stale picture: nothing to copy back.
        const bool wholeColour = rect == nullptr;
        const bool wholeDepth =
            rect == nullptr && (mask & GL_DEPTH_BUFFER_BIT) && (mask & GL_STENCIL_BUFFER_BIT);
        if (mask & GL_COLOR_BUFFER_BIT) {
          BeforeWrite(t.colourResource, wholeColour);
          if (wholeColour) {
            replaces(t.colourUse);
          } else {
            reads(t.colourUse);
            writes(t.colourUse);
          }
        }
        if (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) {
          BeforeWrite(t.depthResource, wholeDepth);
          if (wholeDepth) {
            replaces(t.depthUse);
          } else {
            reads(t.depthUse);
            writes(t.depthUse);
          }
        }
        gl.BindDrawFramebuffer(framebuffer);
        gl.ColorMask(true, true, true, true);
        gl.DepthMask(true);
        gl.StencilMask(0xFF);
        if (rect) {
          int32_t r[4];
          std::memcpy(r, rect, 16);
          gl.Enable(GL_SCISSOR_TEST, true);
          gl.Scissor(r[0], r[1], std::max(0, r[2] - r[0]), std::max(0, r[3] - r[1]));
        } else {
          gl.Enable(GL_SCISSOR_TEST, false);
        }
        gl.ClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                      float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
        gl.ClearDepth(z);
        gl.ClearStencil(GLint(stencil & 0xFF));
        glClear(mask);
        break;
      }
      case GuestOp::EndVertices: {
        if (call.argCount < 3 || !data) break;
        const uint32_t prim = uint32_t(call.Arg(0)), count = uint32_t(call.Arg(1)),
                       stride = uint32_t(call.Arg(2));
        if (!count || !stride || uint64_t(count) * stride > call.dataSize) break;
        const uint32_t per = MergeableVertices(prim);
        const uint32_t first = firstVertex[callIndex];
        if (!per || (batch.count &&
                     (batch.prim != prim || batch.stride != stride || batch.first + batch.count != first)))
          flushInline();
        if (!per) {
          drawInline(prim, count, stride, first);
          break;
        }
        // Whole primitives only: a list's stray vertices are not joined to the next draw's.
        const uint32_t whole = count - count % per;
        if (!batch.count) batch.first = first;
        batch.prim = prim;
        batch.stride = stride;
        batch.count += whole;
        break;
      }
      case GuestOp::DrawIndexedPrimitive: {
        const uint32_t prim = uint32_t(call.Arg(0));
        const int32_t baseVertex = int32_t(uint32_t(call.Arg(1)));
        const uint32_t start = uint32_t(call.Arg(2)), count = uint32_t(call.Arg(3));
        Resource* ib = find(st.d.indices);
        GLenum mode;
        if (!ib || !ib->buffer || !count) break;
        if (!primitiveMode(prim, &mode)) {
          LogOnce("prim" + std::to_string(prim),
                  "gpu: primitive type " + std::to_string(prim) + " is not drawn");
          break;
        }
        const bool sixteen = ib->format == g::kIndex16A || ib->format == g::kIndex16B;
        const uint64_t size = sixteen ? 2 : 4;
        if ((uint64_t(start) + count) * size > ib->bytes.size()) break;
        const Target t = currentTarget();
        const GLuint framebuffer = Framebuffer(t.colour, t.depth);
        if (!framebuffer) break;
        if (!drawShows(t)) {
          ++gl.counts().skippedDraws;
          break;
        }
        const Impl::Program program = currentProgram();
        beforeDraw(t, program.units);
        gl.BindDrawFramebuffer(framebuffer);
        applyDrawState(t, program);
        if (!applyVertices(false, 0)) break;
        gl.Enable(GL_PRIMITIVE_RESTART, true);
        // 16-bit indices compare with the setting's low bits.
        const uint32_t reset = st.d.resetIndexSet ? st.d.resetIndex : g::kResetIndexUnset;
        gl.PrimitiveRestartIndex(sixteen ? reset & g::kResetIndexMask16 : reset);
        gl.BindElementBuffer(ib->buffer);
        gl.CountDraw();
        glDrawElementsBaseVertex(mode, GLsizei(count), sixteen ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(uintptr_t(start * size)), baseVertex);
        break;
      }
      case GuestOp::Resolve:
      case GuestOp::EndTiling: {
        const bool isResolve = call.op == GuestOp::Resolve;
        const uint32_t flags = uint32_t(call.Arg(0));
        Resource* dest = find(call.Arg(2));
        if (!dest || !dest->texture || !dest->drawable) break;
        const Target t = currentTarget();
        const bool depth = flags == g::kResolveDepth || flags == g::kResolveDepthAlso;
        const GLuint source = depth ? t.depth : t.colour;
        if (!source || depth != dest->depth) break;
        GuestResolveData extra;
        if (data && call.dataSize >= sizeof extra) std::memcpy(&extra, data, sizeof extra);
        int32_t sx0 = 0, sy0 = 0, sx1 = int32_t(t.width), sy1 = int32_t(t.height);
        if (isResolve && call.Arg(1)) {
          sx0 = extra.sourceRect[0];
          sy0 = extra.sourceRect[1];
          sx1 = extra.sourceRect[2];
          sy1 = extra.sourceRect[3];
        }
        const int32_t dx = isResolve && call.Arg(3) ? extra.destPoint[0] : 0;
        const int32_t dy = isResolve && call.Arg(3) ? extra.destPoint[1] : 0;
        const uint32_t level = isResolve ? uint32_t(call.Arg(4)) : 0;
        if (level >= dest->levels) break;
        Resource* from = depth ? t.depthResource : t.colourResource;
        reads(depth ? t.depthUse : t.colourUse);
        const bool whole = from && level == 0 && dest->levels == 1 && dx == 0 && dy == 0 && sx0 == 0 &&
                           sy0 == 0 && uint32_t(sx1) == from->width && uint32_t(sy1) == from->height &&
                           dest->width == from->width && dest->height == from->height;
        if (whole) {
          replaces(&dest->use);
        } else {
          reads(&dest->use);
          writes(&dest->use);
        }
        if (whole && ResolveByHandOver(from, dest)) break;
        BeforeRead(from);
        BeforeWrite(dest, false);
        // The source is the target's texture: its size is the target's (the
        // depth texture's own when it is larger).
        const uint32_t sourceW = depth && from ? from->width : t.width;
        const uint32_t sourceH = depth && from ? from->height : t.height;
        const GLuint sourceTexture = depth ? t.depth : t.colour;
        CopyRect(sourceTexture, sourceW, sourceH, depth, dest->texture, Extent(dest->width, level),
                 Extent(dest->height, level), int(level), sx0, sy0, sx1, sy1, dx, dy);
        break;
      }
      case GuestOp::Present: {
        const Target t = currentTarget();
        BeforeRead(t.colourResource);
        reads(t.colourUse);
        shown = t.colour;
        shownW = t.width;
        shownH = t.height;
        presented = true;
        break;
      }
      case GuestOp::Swap: {
        Resource* front = find(call.Arg(0));
        if (front && front->texture && !front->depth) {
          BeforeRead(front);
          reads(&front->use);
          shown = front->texture;
          shownW = front->width;
          shownH = front->height;
        } else {
          shown = 0;
        }
        presented = true;
        break;
      }
      default:
        break;
    }
  }

  flushInline();
  m.carried = carried;
  m.lastShown = 0;
  if (presented && shown && shownW && shownH) {
    m.lastShown = shown;
    m.lastShownW = shownW;
    m.lastShownH = shownH;
    // The ramp: identity until the game sets one.
    uint16_t ramp[3][256];
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 256; ++i) ramp[c][i] = st.d.gammaRampSet ? st.d.gammaRamp[c][i] : uint16_t(i * 257);
    if (!m.rampValid || std::memcmp(ramp, m.rampUploaded, sizeof ramp) != 0) {
      gl.EditTexture(m.gammaRamp);
      gl.CountStateChange();
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, 256, 3, 0, GL_RED, GL_UNSIGNED_SHORT, ramp);
      gl.CountTextureUpload(sizeof ramp);
      std::memcpy(m.rampUploaded, ramp, sizeof ramp);
      m.rampValid = true;
      m.rampIdentity = RampIsIdentity(ramp);
    }
  }
  ShowPicture(windowWidth, windowHeight);
  LeaveForOthers();
  return presented;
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
  gl.BindTexture(1, m.gammaRamp);
  gl.BindSampler(1, 0);
  gl.BindTexture(0, m.lastShown);
  gl.BindSampler(0, m.showSampler);
  gl.Viewport((windowWidth - w) / 2, (windowHeight - h) / 2, w, h);
  gl.BindVertexArray(m.emptyVao);
  gl.UseProgram(m.rampIdentity ? m.copyProgram : m.showProgram);
  gl.CountDraw();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  gl.Viewport(0, 0, windowWidth, windowHeight);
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
                             int32_t y0, int32_t x1, int32_t y1, int32_t dx, int32_t dy) {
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
  auto clip = [](int64_t* from0, int64_t* from1, int64_t* to, int64_t fromSize, int64_t toSize) {
    if (*from0 < 0) {
      *to -= *from0;
      *from0 = 0;
    }
    *from1 = std::min(*from1, fromSize);
    if (*to < 0) {
      *from0 -= *to;
      *to = 0;
    }
    *from1 = std::min(*from1, *from0 + (toSize - *to));
  };
  int64_t ax0 = x0, ax1 = x1, adx = dx, ay0 = y0, ay1 = y1, ady = dy;
  clip(&ax0, &ax1, &adx, fromWidth, toWidth);
  clip(&ay0, &ay1, &ady, fromHeight, toHeight);
  if (ax1 <= ax0 || ay1 <= ay0) return;
  const GLint w = GLint(ax1 - ax0), h = GLint(ay1 - ay0);
  gl.CountCopy();
  gl.Enable(GL_SCISSOR_TEST, false);
  gl.ColorMask(true, true, true, true);
  if (depth || fromTexture == toTexture) {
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
           int32_t(from.width), int32_t(from.height), 0, 0);
}

void GuestRenderer::BeforeRead(Resource* r) {
  if (!r || staleSources_.empty()) return;
  auto it = staleSources_.find(r);
  if (it == staleSources_.end()) return;
  CopyPicture(*it->second, *r);
  staleSources_.erase(it);
}

void GuestRenderer::BeforeWrite(Resource* r, bool whole) {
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
  // destination's is replaced whole.
  BeforeWrite(source, false);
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
