// What the renderer's parts share: the GL objects kept per guest resource,
// the renderer's own objects, and the replay of one frame's calls (its
// calls and their draws in guest_replay.cpp, the draws' GL state in
// guest_draw_state.cpp). Only for the renderer's own sources.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/guest_frame_values.h"
#include "runtime/host/gpu/xenos/gl_api.h"
#include "runtime/host/gpu/xenos/gl_state.h"
#include "runtime/host/gpu/xenos/guest_renderer.h"
#include "runtime/logging.h"

namespace zorn::gpu {

namespace g = zorn::guest;

namespace renderer_parts {

// The 8-bit pictures (textures and targets): an unsized format, which the
// pixels given in the window's byte order make the software rasteriser
// store in that order, so that the picture shown reaches the window by its
// copying path. A target of it is never drawn on without a depth buffer
// (GuestRenderer::Framebuffer), which keeps its draws off that rasteriser's
// 8-bit paths: their rounding differs from its own.
inline constexpr GLenum kPictureFormat = GL_RGBA;

LogCategoryId GpuLog();
// Logs a message once per key for the life of the process: what the
// plug-in cannot draw is told once, not at every frame.
void LogOnce(const std::string& key, const std::string& message);

// Attribute locations: one per element usage and index.
struct UsageLocation {
  uint8_t usage;
  uint8_t count;  // indices 0..count-1
  const char* name;
};
inline constexpr UsageLocation kUsageLocations[] = {
    {g::kUsagePosition, 2, "inPosition"},
    {g::kUsageBlendWeight, 1, "inBlendWeight"},
    {g::kUsageBlendIndices, 1, "inBlendIndices"},
    {g::kUsageNormal, 2, "inNormal"},
    {g::kUsageColour, 2, "inColour"},
    {g::kUsageTangent, 1, "inTangent"},
    {g::kUsageBinormal, 1, "inBinormal"},
    {g::kUsageTexCoord, 6, "inTexCoord"},
};
inline constexpr GLuint kAttributeCount = 16;

// The shaders' preludes: the constants, the attributes (vertex) or the
// samplers and the alpha test (pixel).
std::string VertexPrelude();
// With `alphaTest`, zornWrite discards what the draw's alpha test fails;
// without, it only writes (the draw's test is off).
std::string PixelPrelude(bool alphaTest);
// 0 when it does not compile or link (the log says why).
GLuint CompileShader(GLenum stage, const std::string& source, std::string* log);
GLuint LinkProgram(GLuint vs, GLuint ps, std::string* log);
// Points the program's samplers at their units and its constants at block
// 0; answers the units it samples (bit s for s<s>), so that a draw binds
// only those.
uint32_t BindProgramSlots(GLState& gl, GLuint program);

// A level's width or height.
inline uint32_t Extent(uint32_t size, uint32_t level) { return std::max<uint32_t>(1, size >> level); }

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

// What a draw, clear, resolve or present does with the pictures, for the
// plan of the calls left out.
struct PictureEvent {
  PictureUse* writes[2] = {};    // drawn on in part: colour, depth
  PictureUse* replaces[2] = {};  // replaced whole
  PictureUse* reads[2 + g::kSamplersDrawn] = {};
  uint32_t writeCount = 0, replaceCount = 0, readCount = 0;
  bool shows = false;  // presented: always made
  size_t call = 0;     // its index in the frame's calls
  template <size_t N>
  static void Add(PictureUse* (&list)[N], uint32_t* count, PictureUse* u) {
    if (!u || *count >= N) return;
    for (uint32_t i = 0; i < *count; ++i)
      if (list[i] == u) return;
    list[(*count)++] = u;
  }
  void Writes(PictureUse* u) { Add(writes, &writeCount, u); }
  void Replaces(PictureUse* u) { Add(replaces, &replaceCount, u); }
  void Reads(PictureUse* u) { Add(reads, &readCount, u); }
};

// A framebuffer's attachments: a colour texture's level, or a depth
// texture's level when there is no colour, and a depth texture.
struct FramebufferKey {
  GLuint colour = 0, depth = 0;
  GLint level = 0;
  auto operator<=>(const FramebufferKey&) const = default;
};

// What a draw, clear or resolve goes into.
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

}  // namespace renderer_parts

using renderer_parts::BindProgramSlots;
using renderer_parts::CompileShader;
using renderer_parts::ConstantBlock;
using renderer_parts::Extent;
using renderer_parts::FramebufferKey;
using renderer_parts::GpuLog;
using renderer_parts::kAttributeCount;
using renderer_parts::kUsageLocations;
using renderer_parts::LinkProgram;
using renderer_parts::LogOnce;
using renderer_parts::PictureEvent;
using renderer_parts::PictureUse;
using renderer_parts::PixelPrelude;
using renderer_parts::Target;
using renderer_parts::UsageLocation;
using renderer_parts::VertexPrelude;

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
  // A pixel shader's build with the alpha test (`shader` is without).
  GLuint alphaTestedShader = 0;
  bool alphaTestedShaderFailed = false;
  bool depth = false;
  bool drawable = true;  // a texture of a format the plug-in samples
  // A depth texture's last clear, held back until something reads or draws
  // on it: a whole clear that comes first replaces it unmade (a frame that
  // clears depth for drawing that tests none, then clears it again in the
  // next frame, costs the rasteriser one clear, not two).
  struct HeldClear {
    GLbitfield mask = 0;  // depth and/or stencil; 0: none held
    float z = 1;
    GLint stencil = 0;
    uint32_t width = 0, height = 0;  // the rectangle from the top-left texel
  };
  HeldClear heldClear;
};

struct GuestRenderer::Impl {
  GLState gl;
  GLuint vao = 0;       // the guest's draws
  GLuint emptyVao = 0;  // the full-window passes: no attributes
  GLuint constants = 0;
  GLuint inlineBuffer = 0;
  size_t inlineCapacity = 0;  // bytes of its store
  GLuint quadIndices = 0;
  uint32_t quadIndexCount = 0;      // quads the index buffer covers
  GLuint fallbackPrograms[2] = {};  // without and with the alpha test
  GLuint showProgram = 0;
  GLuint copyProgram = 0;
  GLuint texelCopyProgram = 0;
  GLint texelCopyOffset = -1;  // its offset's location
  GLuint white = 0, magenta = 0, backBuffer = 0, backDepth = 0;
  uint32_t backWidth = 0, backHeight = 0;
  PictureUse backUse, backDepthUse;
  uint64_t replays = 0;
  // The paint's passes so far: the framebuffer the last draw went into and
  // those drawn into.
  GLuint passFramebuffer = 0;
  std::vector<GLuint> passTargets;
  // The plan of the calls a replay leaves out (kept for their storage).
  std::vector<PictureEvent> planEvents;
  std::vector<PictureUse*> unreadPictures;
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
  bool lastShownIsPicture = false;  // in kPictureFormat: the window's bytes
  int windowAlphaBits = -1;         // -1: not asked yet
  GLuint samplers[g::kSamplersDrawn] = {};
  GLuint showSampler = 0;                         // nearest texels, as the picture is shown
  std::map<FramebufferKey, GLuint> framebuffers;  // 0: not complete
  // A depth buffer no draw tests, by size, beside each 8-bit picture drawn
  // without one.
  std::map<std::pair<GLsizei, GLsizei>, GLuint> idleDepths;
  struct Program {
    GLuint program = 0;
    uint32_t units = 0;  // the units it samples
  };
  // A program by its vertex and pixel shader ids and whether its draws
  // test alpha.
  struct ProgramKey {
    uint64_t vertexShader = 0, pixelShader = 0;
    bool alphaTest = false;
    auto operator<=>(const ProgramKey&) const = default;
  };
  std::map<ProgramKey, Program> programs;
  std::set<ProgramKey> failedPrograms;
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

// The state the frame's calls change, as the device keeps it.
struct GuestRenderer::State {
  GuestDeviceState d;
  bool halfPixel() const { return d.halfPixelOffset != 0; }
  uint32_t rs(uint32_t id) const { return id / 4 < 256 ? d.renderStates[id / 4] : 0; }
};

// One Draw: the frame's calls run in order, each family of them by its own
// member; what they share lives here for the length of the frame.
struct GuestRenderer::Replay {
  Replay(GuestRenderer& renderer, const GuestFrame& guestFrame, int windowWidth, int windowHeight)
      : r(renderer),
        m(*renderer.impl_),
        gl(m.gl),
        frame(guestFrame),
        st{guestFrame.initialState},
        backW(frame.backBufferWidth ? frame.backBufferWidth : uint32_t(std::max(windowWidth, 1))),
        backH(frame.backBufferHeight ? frame.backBufferHeight : uint32_t(std::max(windowHeight, 1))),
        replay(++m.replays),
        firstVertex(m.inlineFirst),
        inlineBytes(m.inlineBytes) {}

  GuestRenderer& r;
  Impl& m;
  GLState& gl;
  const GuestFrame& frame;
  State st;
  // The picture drawn without a bound target: the back buffer.
  const uint32_t backW, backH;
  // What the replay does with pictures: a frame that reads a picture it
  // also draws carries its effect over to the next replay of its calls.
  const uint64_t replay;
  bool carried = false;
  std::vector<uint32_t>& firstVertex;
  std::vector<uint8_t>& inlineBytes;
  // Inline vertices of consecutive draws that change no state between them
  // go to OpenGL as one draw.
  struct InlineBatch {
    uint32_t prim = 0, stride = 0, count = 0, first = 0;
  } batch;
  // The calls left out (1): draws, clears and resolves whose pictures the
  // frame replaces before anything reads them. Planned before the calls
  // run, on a copy of the state (`planning`: the constants left unsent).
  std::vector<uint8_t> unread;
  bool planning = false;
  bool presented = false;
  GLuint shown = 0;
  uint32_t shownW = 0, shownH = 0;
  bool shownIsPicture = false;  // in kPictureFormat

  // The renderer's own work the calls ask for.
  uint32_t Framebuffer(uint32_t colour, uint32_t depth) { return r.Framebuffer(colour, depth); }
  void DeleteTexture(GLuint* texture) { r.DeleteTexture(texture); }
  void BeforeRead(Resource* res) { r.BeforeRead(res); }
  void BeforeWrite(Resource* res, bool whole) { r.BeforeWrite(res, whole); }
  bool ResolveByHandOver(Resource* source, Resource* dest) { return r.ResolveByHandOver(source, dest); }
  void CopyRect(uint32_t fromTexture, uint32_t fromWidth, uint32_t fromHeight, bool depth, uint32_t toTexture,
                uint32_t toWidth, uint32_t toHeight, int level, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1, int32_t dx, int32_t dy, bool sameFormat) {
    r.CopyRect(fromTexture, fromWidth, fromHeight, depth, toTexture, toWidth, toHeight, level, x0, y0, x1, y1,
               dx, dy, sameFormat);
  }

  // The back buffer, made again when its size changed.
  void PrepareBackBuffer();
  // The live guest resource of an id; null for none.
  Resource* Find(uint64_t id);
  // What the calls draw into now: the render target (or the back buffer)
  // and the depth target that fits it.
  Target CurrentTarget();
  // A picture read, drawn on, or wholly replaced.
  void Reads(PictureUse* u);
  void Writes(PictureUse* u);
  void Replaces(PictureUse* u);
  // A draw reads what it draws on (blending, depth tests, what it leaves).
  void DrawsOn(const Target& t);
  // The frame's inline vertices go to OpenGL in one upload, each draw's
  // (its whole primitives when it may merge with the next) at a whole
  // number of its strides, so that a draw names its first vertex and the
  // attributes keep their offsets; consecutive draws of one stride lie one
  // after the other, as merged draws need them.
  void UploadInlineVertices();
  // The constants as the frame begins, and the objects every draw uses.
  void BindConstants();
  // The program the shaders set draw with, built the first time.
  Impl::Program CurrentProgram();
  // The viewport a draw goes through: the device's, or the whole target
  // when none is set.
  void ViewportOf(const Target& t, float* x, float* y, float* w, float* h);
  // Whether a draw into the target can change it: what it covers lies in
  // the viewport (and the scissor rectangle), which must meet the target,
  // and it writes colour, depth or stencil. One that cannot is left out.
  bool DrawShows(const Target& t);
  // Before a draw: the pictures its target holds for others and those of
  // the textures it samples are put where they belong (a draw may blend
  // with and test against what its targets hold).
  void BeforeDraw(const Target& t, uint32_t units);
  // Sets the GL state a draw needs from the device's states.
  void ApplyDrawState(const Target& t, const Impl::Program& program);
  // A vertex buffer with the packed normals of an element repacked: one
  // copy per stride and offset within it, made again only when the
  // buffer's contents changed.
  GLuint RepackedBuffer(Resource* vb, uint64_t offset, uint32_t stride);
  // Points the attributes at the declaration's elements; inline vertices
  // come from `inlineBuffer` with their stride.
  bool ApplyVertices(bool inlineVertices, uint32_t inlineStride);
  // What every draw does before its own call: the target's framebuffer
  // bound (a draw that cannot change the target is counted as skipped),
  // the pictures put in place, the state and the vertices set. False when
  // the draw is left out.
  bool PrepareDraw(bool inlineVertices, uint32_t inlineStride);
  // The GL mode of a primitive type; false for one not drawn.
  static bool PrimitiveMode(uint32_t prim, GLenum* mode);
  // Inline vertices placed in the frame's upload, drawn at once.
  void DrawInline(uint32_t prim, uint32_t count, uint32_t stride, uint32_t first);
  // The batch of inline vertices drawn, if any.
  void FlushInline();
  // Whether a call leaves every state a draw reads as it is.
  bool KeepsState(const GuestCall& call, const uint8_t* data);
  // The device state a call sets; the calls that draw or show set none.
  void SetState(const GuestCall& call, const uint8_t* data);
  // Clear and BeginTiling: the target cleared.
  void Clear(const GuestCall& call, const uint8_t* data);
  // Inline vertices: drawn, or added to the batch.
  void EndVertices(const GuestCall& call, const uint8_t* data, size_t callIndex);
  // A draw of indexed vertices from the streams.
  void DrawIndexed(const GuestCall& call);
  // Resolve and EndTiling: a target copied into a texture.
  struct ResolveArgs {
    Resource* dest = nullptr;
    Target t;
    bool depth = false;
    int32_t sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0, dx = 0, dy = 0;
    uint32_t level = 0;
    Resource* from = nullptr;
    bool whole = false;  // the whole picture into a texture of its size
  };
  // The call's source, destination and rectangles; false when it copies
  // nothing.
  bool ReadResolve(const GuestCall& call, const uint8_t* data, ResolveArgs* a);
  void Resolve(const GuestCall& call, const uint8_t* data);
  // The target presented, or a front buffer swapped in.
  void Present();
  void Swap(const GuestCall& call);
  // Fills `unread`; the state is as before.
  void PlanUnreadCalls();
  // What a draw, clear or resolve would do with the pictures; false when
  // it would draw nothing.
  bool PlanDraw(PictureEvent* e);
  bool PlanClear(const GuestCall& call, const uint8_t* data, PictureEvent* e);
  bool PlanResolve(const GuestCall& call, const uint8_t* data, PictureEvent* e);
  // A draw goes into a framebuffer, over so many pixels: the paint's passes,
  // targets and pixels counted.
  void CountPass(GLuint framebuffer, const Target& t);
  // Every call of the frame, in order, but those left out.
  void RunCalls();
  // What the frame leaves: the last batch drawn, what it shows and the ramp.
  void Finish();
};

}  // namespace zorn::gpu
