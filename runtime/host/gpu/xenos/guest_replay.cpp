// Runs a frame's calls into OpenGL: the device state they set, the draws,
// clears and resolves into the targets' textures, and the picture the
// frame presents shown in the window.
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

// Whether a ramp maps every level of an 8-bit picture to itself once its
// 16-bit entries are written to an 8-bit window (rounded to the nearest
// level, as a unorm conversion does).
bool RampIsIdentity(const uint16_t (&ramp)[3][256]) {
  // An entry v becomes v * 255 / 65535 rounded to nearest, written with whole numbers as (v * 510
  // + 65535) / 131070. Entry 257 gives (131070 + 65535) / 131070 = 1, so it fits level 1, while
  // 128 still rounds down to 0. The largest product, 65535 * 510, stays well within 32 bits.
  for (const auto& channel : ramp)
    for (uint32_t i = 0; i < 256; ++i)
      if ((uint32_t(channel[i]) * 510 + 65535) / 131070 != i) return false;
  return true;
}

// Vertices of one primitive of a list that merges with the next draw.
uint32_t MergeableVertices(uint32_t prim) {
  // Zero marks a type that must be drawn by itself: two strips or fans laid end to end would join
  // into one shape. UploadInlineVertices and EndVertices both rely on this value, so they trim and
  // merge the same draws.
  return prim == g::kPrimitiveQuadList       ? 4
         : prim == g::kPrimitiveTriangleList ? 3
         : prim == g::kPrimitiveLineList     ? 2
                                             : 0;
}

// Whether the rectangles (x, y, width, height) overlap.
bool Overlaps(int64_t x, int64_t y, int64_t w, int64_t h, int64_t targetW, int64_t targetH) {
  // Edges that merely touch do not overlap: x = -10 with w = 10 ends at 0 and gives false. An
  // empty or negative size never overlaps, and 64-bit sums keep x + w from overflowing for 32-bit
  // input.
  return w > 0 && h > 0 && x < targetW && y < targetH && x + w > 0 && y + h > 0;
}

}  // namespace

// Runs before anything asks for the current target, because CurrentTarget falls back to these two
// textures. They are kept from frame to frame and made anew only when the size changes or none
// exists yet.
void GuestRenderer::Replay::PrepareBackBuffer() {
  if (backW != m.backWidth || backH != m.backHeight || !m.backBuffer) {
    DeleteTexture(&m.backBuffer);
    DeleteTexture(&m.backDepth);
    glGenTextures(1, &m.backBuffer);
    gl.EditTexture(m.backBuffer);
    glTexImage2D(GL_TEXTURE_2D, 0, renderer_parts::kPictureFormat, GLsizei(backW), GLsizei(backH), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // Only level 0 is given storage. Without this limit a mipmapping filter, which is OpenGL's
    // default, would treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenTextures(1, &m.backDepth);
    gl.EditTexture(m.backDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, GLsizei(backW), GLsizei(backH), 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    m.backWidth = backW;
    m.backHeight = backH;
    // The use marks describe what happened to the old textures' pixels, so they start over with
    // the new ones.
    m.backUse = m.backDepthUse = PictureUse{};
  }
}

// The resource stays owned by resources_; the pointer is only borrowed. An unknown id gives null,
// which callers must expect.
GuestRenderer::Resource* GuestRenderer::Replay::Find(uint64_t id) {
  auto it = r.resources_.find(id);
  return it == r.resources_.end() ? nullptr : it->second.get();
}

// A colour target that is unset, unknown, without a texture or really a depth surface falls back
// to the back buffer. A null colourResource or depthResource therefore means that the picture, if
// there is one, belongs to the host and not to a guest resource.
Target GuestRenderer::Replay::CurrentTarget() {
  Target t;
  Resource* rt = Find(st.d.renderTarget);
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
  Resource* ds = Find(st.d.depthStencil);
  // A depth surface smaller than the colour target is not attached. The back buffer's own depth
  // steps in only when the guest set no depth surface at all, so one that was set but does not fit
  // leaves the target without depth.
  if (ds && ds->texture && ds->depth && ds->width >= t.width && ds->height >= t.height) {
    t.depth = ds->texture;
    t.depthResource = ds;
    t.depthUse = &ds->use;
  } else if (!st.d.depthStencil && t.colour == m.backBuffer) {
    t.depth = m.backDepth;
    t.depthUse = &m.backDepthUse;
  }
  return t;
}

// Notes that the replay depends on what the picture held before it. Once the picture has been
// replaced in this replay its old content no longer matters, so the read is not counted. A picture
// both read this way and written sets carried: running the same calls again would start from
// pixels this run has changed.
void GuestRenderer::Replay::Reads(PictureUse* u) {
  if (!u || u->replacedIn == replay) return;
  u->readOldIn = replay;
  if (u->writtenIn == replay) carried = true;
}

// Makes the same check as Reads from the other side, so carried is set whichever of the read and
// the write comes first.
void GuestRenderer::Replay::Writes(PictureUse* u) {
  if (!u) return;
  u->writtenIn = replay;
  if (u->readOldIn == replay) carried = true;
}

// Only later reads are excused by the mark. If the old picture was already read in this replay,
// the call to Writes still sets carried.
void GuestRenderer::Replay::Replaces(PictureUse* u) {
  if (!u) return;
  Writes(u);
  u->replacedIn = replay;
}

// A draw counts as a read too, since pixels it does not cover keep their old values and blending
// or depth tests use them. Drawing on a picture not yet replaced in this replay thus sets carried.
void GuestRenderer::Replay::DrawsOn(const Target& t) {
  Reads(t.colourUse);
  Writes(t.colourUse);
  Reads(t.depthUse);
  Writes(t.depthUse);
}

// Gathers the vertices of all the frame's inline draws into one buffer before any call runs.
// Neighbouring draws then lie side by side, which lets EndVertices join them, and the buffer is
// uploaded once. firstVertex has an entry for each call, so it can be indexed by call number.
void GuestRenderer::Replay::UploadInlineVertices() {
  firstVertex.assign(frame.calls.size(), 0);
  inlineBytes.clear();
  for (size_t i = 0; i < frame.calls.size(); ++i) {
    const GuestCall& call = frame.calls[i];
    if (call.op != GuestOp::EndVertices || call.argCount < 3) continue;
    const uint8_t* data = frame.CallData(call);
    const uint32_t prim = uint32_t(call.Arg(0)), count = uint32_t(call.Arg(1)),
                   stride = uint32_t(call.Arg(2));
    // EndVertices refuses the same draws with the same tests; keep the two in step, or a draw
    // would run with vertices that were never stored here. The product is taken in 64 bits so that
    // a huge count cannot wrap past the size check.
    if (!data || !count || !stride || uint64_t(count) * stride > call.dataSize) continue;
    const uint32_t per = MergeableVertices(prim);
    // Stray vertices at the end of a list are dropped so that the next draw follows without a gap.
    // Of 7 triangle-list vertices 6 are kept, and a next draw of the same stride starts at first +
    // 6, just where EndVertices looks for it.
    const uint32_t kept = per ? count - count % per : count;
    // The start is rounded up to a multiple of the stride, because a draw names its first vertex
    // by index and not by byte. With 100 bytes stored and a stride of 24, the data goes to byte
    // 120 and the first vertex is 5.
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
}

// Sends all the constants as they stand when the replay starts; after this, SetState writes a part
// only when a call sets it. The vertex array is bound first because it also holds the element
// buffer binding that the draws change.
void GuestRenderer::Replay::BindConstants() {
  gl.BindVertexArray(m.vao);
  gl.BindUniformBuffer(0, m.constants);
  m.WriteBlock(offsetof(ConstantBlock, floats), st.d.floatStore, sizeof m.block.floats);
  m.WriteBlock(offsetof(ConstantBlock, boolWords), st.d.boolWords, sizeof m.block.boolWords);
}

// Answers false only when the draw cannot change any pixel, and true when in doubt: an enabled
// stencil counts even if its operations would keep every value. Depth is written only while the
// depth test is on, so kZWriteEnable alone is not enough.
bool GuestRenderer::Replay::DrawShows(const Target& t) {
  const bool colour = (st.rs(g::kColorWriteEnable) & 0xF) != 0;
  const bool depth = st.rs(g::kZEnable) && t.depth && st.rs(g::kZWriteEnable);
  const bool stencil = st.rs(g::kStencilEnable) && t.depth;
  if (!colour && !depth && !stencil) return false;
  float vx, vy, vw, vh;
  ViewportOf(t, &vx, &vy, &vw, &vh);
  if (!Overlaps(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh), t.width, t.height)) return false;
  if (st.rs(g::kScissorTestEnable)) {
    const int32_t* s = st.d.scissor;
    // The scissor is stored as left, top, right and bottom, so the size is a difference, taken in
    // 64 bits. An inverted rectangle gives a negative size and hides the draw.
    if (!Overlaps(s[0], s[1], int64_t(s[2]) - s[0], int64_t(s[3]) - s[1], t.width, t.height)) return false;
  }
  return true;
}

// Brings the pictures up to date before the draw touches them. The false says that the targets are
// not wholly overwritten, so their earlier content is still needed. Only samplers whose bit is set
// in units are visited; a texture left bound but not used by the program costs nothing and is not
// marked as read.
void GuestRenderer::Replay::BeforeDraw(const Target& t, uint32_t units) {
  BeforeWrite(t.colourResource, false);
  BeforeWrite(t.depthResource, false);
  for (uint32_t s = 0; s < g::kSamplersDrawn; ++s) {
    if ((units & (1u << s)) == 0) continue;
    Resource* tex = Find(st.d.textures[s]);
    BeforeRead(tex);
    if (tex) Reads(&tex->use);
  }
  DrawsOn(t);
}

// On false, mode is left unset and must not be used. Quad lists have no entry: DrawInline turns
// them into triangles before it asks, and DrawIndexed logs them and draws nothing.
bool GuestRenderer::Replay::PrimitiveMode(uint32_t prim, GLenum* mode) {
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
}

// Puts the device in the state for one draw; on false the caller must not issue it. DrawShows is
// asked before the program is looked up, so a hidden draw costs little, and BeforeDraw comes after
// the lookup because it needs the program's sampler units.
bool GuestRenderer::Replay::PrepareDraw(bool inlineVertices, uint32_t inlineStride) {
  Target t = CurrentTarget();
  // A draw that neither tests depth nor uses stencil leaves the depth target
  // as it is: it draws without one, so its picture need not be in place, and
  // a software rasteriser keeps its quicker paths for a target alone.
  if (!st.rs(g::kZEnable) && !st.rs(g::kStencilEnable)) {
    // All three are cleared together: the framebuffer is chosen without depth, and BeforeDraw
    // neither readies the depth picture nor marks it as used.
    t.depth = 0;
    t.depthResource = nullptr;
    t.depthUse = nullptr;
  }
  const GLuint framebuffer = Framebuffer(t.colour, t.depth);
  if (!framebuffer) return false;
  if (!DrawShows(t)) {
    ++gl.counts().skippedDraws;
    return false;
  }
  const Impl::Program program = CurrentProgram();
  BeforeDraw(t, program.units);
  CountPass(framebuffer, t);
  gl.BindDrawFramebuffer(framebuffer);
  ApplyDrawState(t, program);
  return ApplyVertices(inlineVertices, inlineStride);
}

void GuestRenderer::Replay::CountPass(GLuint framebuffer, const Target& t) {
  PaintCounts& counts = gl.counts();
  // A pass is a run of draws into one framebuffer, so going from A to B and back to A counts
  // three. The test for zero passes starts a pass for the first draw counted even if its
  // framebuffer is the one remembered from before.
  if (framebuffer != m.passFramebuffer || !counts.passes) {
    ++counts.passes;
    m.passFramebuffer = framebuffer;
    if (std::find(m.passTargets.begin(), m.passTargets.end(), t.colour) == m.passTargets.end()) {
      m.passTargets.push_back(t.colour);
      ++counts.targetsDrawn;
    }
  }
  // What the draw may shade: its viewport (the whole target for positions
  // in pixels) and scissor rectangle, within the target.
  float vx, vy, vw, vh;
  ViewportOf(t, &vx, &vy, &vw, &vh);
  // The rectangle starts as the whole target and is narrowed in turn. On a 1280x720 target, a
  // viewport covering x 0 to 640 and a scissor covering x 320 to 1280, both at full height, leave
  // 320 * 720 = 230400 pixels. This is the area open to the draw, not what its triangles cover.
  int64_t x0 = 0, y0 = 0, x1 = t.width, y1 = t.height;
  if (st.rs(g::kViewportEnable)) {
    x0 = std::max<int64_t>(x0, int64_t(vx));
    y0 = std::max<int64_t>(y0, int64_t(vy));
    x1 = std::min<int64_t>(x1, int64_t(vx) + int64_t(vw));
    y1 = std::min<int64_t>(y1, int64_t(vy) + int64_t(vh));
  }
  if (st.rs(g::kScissorTestEnable)) {
    const int32_t* s = st.d.scissor;
    x0 = std::max<int64_t>(x0, s[0]);
    y0 = std::max<int64_t>(y0, s[1]);
    x1 = std::min<int64_t>(x1, s[2]);
    y1 = std::min<int64_t>(y1, s[3]);
  }
  if (x1 > x0 && y1 > y0) counts.pixels += uint64_t(x1 - x0) * uint64_t(y1 - y0);
}

void GuestRenderer::Replay::DrawInline(uint32_t prim, uint32_t count, uint32_t stride, uint32_t first) {
  if (!PrepareDraw(true, stride)) return;
  // Restart has to be off here: DrawIndexed leaves it on, and a quad index equal to the restart
  // value would cut a primitive short.
  gl.Enable(GL_PRIMITIVE_RESTART, false);
  if (prim == g::kPrimitiveQuadList) {
    const uint32_t quads = count / 4;
    gl.BindElementBuffer(m.quadIndices);
    // The index pattern depends only on the quad's number, so the buffer just grows and a smaller
    // draw uses its beginning. Quad 0 gives 0, 1, 2, 0, 2, 3 and quad 1 gives 4, 5, 6, 4, 6, 7.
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
    // The indices count from zero and the base vertex moves them to this batch: with first = 8,
    // index 5 reads vertex 13.
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr, GLint(first));
  } else {
    GLenum mode;
    if (PrimitiveMode(prim, &mode)) {
      gl.CountDraw();
      glDrawArrays(mode, GLint(first), GLsizei(count));
    } else {
      LogOnce("prim" + std::to_string(prim), "gpu: primitive type " + std::to_string(prim) + " is not drawn");
    }
  }
}

// Draws the waiting batch with the state as it is now, so it must run before that state changes. A
// count of zero is what marks the batch as empty, and it is reset even if the draw was skipped.
void GuestRenderer::Replay::FlushInline() {
  if (batch.count) DrawInline(batch.prim, batch.count, batch.stride, batch.first);
  batch.count = 0;
}

// Tells whether a waiting batch may stay open across this call. The answer must lean towards
// false: a needless false costs one more draw, but a wrong true would draw the batch with later
// state. A setter passes only if it sets the value already held, and any operation not listed ends
// the batch.
bool GuestRenderer::Replay::KeepsState(const GuestCall& call, const uint8_t* data) {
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
      // Vertex and pixel constants share one store of 512 rows of 16 bytes, with the pixel rows
      // from 256 on: pixel constant 3 is row 259.
      const uint64_t base = call.op == GuestOp::SetPixelShaderConstantF ? 256 : 0;
      const uint64_t first = call.Arg(0), count = call.Arg(1);
      if (!data || base + first + count > 512 || count * 16 > call.dataSize) return false;
      return std::memcmp(st.d.floatStore[base + first], data, size_t(count) * 16) == 0;
    }
    default:
      return false;
  }
}

// Changes only the recorded state; most of it reaches OpenGL when PrepareDraw applies it for a
// draw. Shader constants are the exception and are also written to the uniform block at once,
// except while planning, when nothing may be sent. Values out of range are ignored.
void GuestRenderer::Replay::SetState(const GuestCall& call, const uint8_t* data) {
  switch (call.op) {
    case GuestOp::SetRenderState: {
      const uint64_t id = call.Arg(0);
      // State ids are byte offsets of 4-byte slots: id 40 is slot 10, and an id that is not a
      // multiple of four is dropped.
      if (id % 4 == 0 && id / 4 < 256) st.d.renderStates[id / 4] = uint32_t(call.Arg(1));
      break;
    }
    case GuestOp::SetSamplerState: {
      const uint64_t s = call.Arg(0), id = call.Arg(1);
      if (s < 32 && id % 4 == 0 && id / 4 < 32) st.d.samplerStates[s][id / 4] = uint32_t(call.Arg(2));
      break;
    }
    // Only target 0 is followed; calls for other target numbers change nothing.
    case GuestOp::SetRenderTarget:
      // A new first target is drawn whole until a viewport is set for it.
      if (call.Arg(0) == 0) {
        st.d.renderTarget = call.Arg(1);
        std::fill(std::begin(st.d.viewport), std::end(st.d.viewport), 0.0f);
      }
      break;
    case GuestOp::SetDepthStencilSurface:
      st.d.depthStencil = call.Arg(0);
      break;
    case GuestOp::DetachTargets:
    case GuestOp::Reset:
      // With both ids zero, CurrentTarget gives the back buffer and its own depth.
      st.d.renderTarget = st.d.depthStencil = 0;
      break;
    case GuestOp::UnsetAll:
      std::fill(std::begin(st.d.textures), std::end(st.d.textures), 0);
      for (auto& s : st.d.streams) s = {};
      st.d.indices = st.d.vertexDeclaration = st.d.vertexShader = st.d.pixelShader = 0;
      st.d.renderTarget = st.d.depthStencil = 0;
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
        // The argument carries the float's bits, so they are copied and not converted: 0x3F800000
        // must become 1.0, not 1065353216.
        const uint32_t bits = uint32_t(call.Arg(size_t(i)));
        std::memcpy(&st.d.viewport[i], &bits, 4);
      }
      break;
    case GuestOp::SetScissorRect:
      // The low 32 bits are read as signed, which keeps negative edges: 0xFFFFFFF8 becomes -8.
      for (int i = 0; i < 4; ++i) st.d.scissor[i] = int32_t(uint32_t(call.Arg(size_t(i))));
      break;
    case GuestOp::SetHalfPixelOffset:
      st.d.halfPixelOffset = uint32_t(call.Arg(0)) & 1u;
      break;
    case GuestOp::SetGammaRamp:
      // The table is taken whole or not at all. Until gammaRampSet is true, Finish uses an
      // identity ramp instead.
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
      // The count is limited first by the data supplied and then by the end of the store. A pixel
      // call with first = 250 and count = 10 starts at row 506, so 6 rows are kept.
      const uint64_t kept = base + first >= 512 ? 0 : std::min<uint64_t>(count, 512 - (base + first));
      if (!kept) break;
      std::memcpy(st.d.floatStore[base + first], data, size_t(kept) * 16);
      if (!planning)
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
        // Each flag arrives as a 32-bit word of which only the lowest bit counts, and is packed 32
        // to a word. Pixel flag 5 is b = 261, which is bit 5 of word 8; the other bits of that
        // word are kept.
        st.d.boolWords[b >> 5] = (st.d.boolWords[b >> 5] & ~(1u << (b & 31))) | ((word & 1u) << (b & 31));
      }
      if (!planning) m.WriteBlock(offsetof(ConstantBlock, boolWords), st.d.boolWords, sizeof st.d.boolWords);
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
    default:
      break;
  }
}

// Serves both Clear and BeginTiling: each fills in the mask, colour, depth and stencil values in
// its own way, and the rest is shared. Parts of the mask that need a depth target are left out
// when there is none.
void GuestRenderer::Replay::Clear(const GuestCall& call, const uint8_t* data) {
  const Target t = CurrentTarget();
  const GLuint framebuffer = Framebuffer(t.colour, t.depth);
  if (!framebuffer) return;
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
    // The tiling data holds the rectangles first, 16 bytes each, and then the colour as four
    // floats. With two rectangles the colour starts at byte 32.
    const size_t rects = call.Arg(2) ? size_t(call.Arg(1)) * 16 : 0;
    if (hasColour && data && call.dataSize >= rects + 16) {
      float c[4];
      std::memcpy(c, data + rects, 16);
      auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
      // The floats come as red, green, blue, alpha and are packed with alpha on top, the layout
      // the Clear call uses. For example (1, 0.5, 0, 1) becomes 0xFFFF8000.
      colour = (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    const uint32_t bits = uint32_t(call.Arg(4));
    std::memcpy(&z, &bits, 4);
    stencil = uint32_t(call.Arg(5));
    if (t.depth) mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (!mask) return;
  // A clear of a whole target replaces a stale picture: nothing to copy back.
  const bool wholeColour = rect == nullptr;
  // Depth and stencil share one texture, so clearing just one of them leaves the other's old
  // values in use and does not replace the picture.
  const bool wholeDepth = rect == nullptr && (mask & GL_DEPTH_BUFFER_BIT) && (mask & GL_STENCIL_BUFFER_BIT);
  // A depth clear held back that this one covers is never made.
  Resource* depth = (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) ? t.depthResource : nullptr;
  if (depth && !rect) {
    // The held clear may be dropped only if the new one includes all its parts and its whole area.
    // Otherwise a depth-only clear would lose the stencil value of an earlier clear of both.
    const Resource::HeldClear& held = depth->heldClear;
    if ((mask & held.mask) == held.mask && t.width >= held.width && t.height >= held.height)
      depth->heldClear = Resource::HeldClear{};
  }
  if (mask & GL_COLOR_BUFFER_BIT) {
    BeforeWrite(t.colourResource, wholeColour);
    if (wholeColour) {
      Replaces(t.colourUse);
    } else {
      Reads(t.colourUse);
      Writes(t.colourUse);
    }
  }
  if (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) {
    BeforeWrite(t.depthResource, wholeDepth);
    if (wholeDepth) {
      Replaces(t.depthUse);
    } else {
      Reads(t.depthUse);
      Writes(t.depthUse);
    }
  }
  // A whole clear of a guest depth texture alone waits until the depth is
  // used: a later one may replace it first.
  if (depth && !rect && !(mask & GL_COLOR_BUFFER_BIT)) {
    // Everything needed to make the clear later is stored with the resource, and no device state
    // has been touched yet. Clears with a rectangle or with colour, and clears of the back
    // buffer's own depth, which has no resource, go on below.
    depth->heldClear = {mask, z, GLint(stencil & 0xFF), t.width, t.height};
    return;
  }
  gl.BindDrawFramebuffer(framebuffer);
  // OpenGL clears obey the write masks and the scissor. Left as the last draw set them, they could
  // hold back part of the clear.
  gl.ColorMask(true, true, true, true);
  gl.DepthMask(true);
  gl.StencilMask(0xFF);
  if (rect) {
    int32_t r[4];
    std::memcpy(r, rect, 16);
    gl.Enable(GL_SCISSOR_TEST, true);
    // OpenGL rejects a negative size, so an inverted rectangle becomes an empty one: left 10 and
    // right 4 give width 0, and nothing is cleared.
    gl.Scissor(r[0], r[1], std::max(0, r[2] - r[0]), std::max(0, r[3] - r[1]));
  } else {
    gl.Enable(GL_SCISSOR_TEST, false);
  }
  gl.ClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
  gl.ClearDepth(z);
  gl.ClearStencil(GLint(stencil & 0xFF));
  glClear(mask);
}

void GuestRenderer::Replay::EndVertices(const GuestCall& call, const uint8_t* data, size_t callIndex) {
  if (call.argCount < 3 || !data) return;
  const uint32_t prim = uint32_t(call.Arg(0)), count = uint32_t(call.Arg(1)), stride = uint32_t(call.Arg(2));
  if (!count || !stride || uint64_t(count) * stride > call.dataSize) return;
  const uint32_t per = MergeableVertices(prim);
  const uint32_t first = firstVertex[callIndex];
  // A draw joins the batch only if it has the same type and stride and its vertices begin right
  // where the batch ends. Otherwise the waiting batch is drawn first, which keeps the guest's
  // order.
  if (!per ||
      (batch.count && (batch.prim != prim || batch.stride != stride || batch.first + batch.count != first)))
    FlushInline();
  if (!per) {
    DrawInline(prim, count, stride, first);
    return;
  }
  // Whole primitives only: a list's stray vertices are not joined to the next draw's.
  const uint32_t whole = count - count % per;
  // Six triangle vertices at 0 followed by nine at 6 become one draw of 15 from vertex 0. A list
  // too short for one primitive adds nothing, and an empty batch stays empty.
  if (!batch.count) batch.first = first;
  batch.prim = prim;
  batch.stride = stride;
  batch.count += whole;
}

void GuestRenderer::Replay::DrawIndexed(const GuestCall& call) {
  const uint32_t prim = uint32_t(call.Arg(0));
  const int32_t baseVertex = int32_t(uint32_t(call.Arg(1)));
  const uint32_t start = uint32_t(call.Arg(2)), count = uint32_t(call.Arg(3));
  Resource* ib = Find(st.d.indices);
  GLenum mode;
  if (!ib || !ib->buffer || !count) return;
  if (!PrimitiveMode(prim, &mode)) {
    LogOnce("prim" + std::to_string(prim), "gpu: primitive type " + std::to_string(prim) + " is not drawn");
    return;
  }
  const bool sixteen = ib->format == g::kIndex16A || ib->format == g::kIndex16B;
  const uint64_t size = sixteen ? 2 : 4;
  // The last index read must lie inside the buffer. With start = 100, count = 50 and 16-bit
  // indices, 300 bytes are needed. The test comes before PrepareDraw, so a refused call changes no
  // device state.
  if ((uint64_t(start) + count) * size > ib->bytes.size()) return;
  if (!PrepareDraw(false, 0)) return;
  gl.Enable(GL_PRIMITIVE_RESTART, true);
  // 16-bit indices compare with the setting's low bits.
  const uint32_t reset = st.d.resetIndexSet ? st.d.resetIndex : g::kResetIndexUnset;
  // OpenGL widens a 16-bit index before comparing it, so a restart value with high bits set would
  // never match one.
  gl.PrimitiveRestartIndex(sixteen ? reset & g::kResetIndexMask16 : reset);
  gl.BindElementBuffer(ib->buffer);
  gl.CountDraw();
  glDrawElementsBaseVertex(mode, GLsizei(count), sixteen ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(uintptr_t(start * size)), baseVertex);
}

// Works out what a resolve copies and where to, without copying. On false there is nothing to copy
// and the contents of a must not be used. EndTiling has no rectangle, point or level of its own
// here: it takes the whole target to the corner of level 0.
bool GuestRenderer::Replay::ReadResolve(const GuestCall& call, const uint8_t* data, ResolveArgs* a) {
  const bool isResolve = call.op == GuestOp::Resolve;
  const uint32_t flags = uint32_t(call.Arg(0));
  a->dest = Find(call.Arg(2));
  if (!a->dest || !a->dest->texture || !a->dest->drawable) return false;
  a->t = CurrentTarget();
  a->depth = flags == g::kResolveDepth || flags == g::kResolveDepthAlso;
  const GLuint source = a->depth ? a->t.depth : a->t.colour;
  // Depth goes only to a depth texture and colour only to a colour texture.
  if (!source || a->depth != a->dest->depth) return false;
  GuestResolveData extra;
  if (data && call.dataSize >= sizeof extra) std::memcpy(&extra, data, sizeof extra);
  a->sx0 = 0, a->sy0 = 0, a->sx1 = int32_t(a->t.width), a->sy1 = int32_t(a->t.height);
  if (isResolve && call.Arg(1)) {
    a->sx0 = extra.sourceRect[0];
    a->sy0 = extra.sourceRect[1];
    a->sx1 = extra.sourceRect[2];
    a->sy1 = extra.sourceRect[3];
  }
  a->dx = isResolve && call.Arg(3) ? extra.destPoint[0] : 0;
  a->dy = isResolve && call.Arg(3) ? extra.destPoint[1] : 0;
  a->level = isResolve ? uint32_t(call.Arg(4)) : 0;
  if (a->level >= a->dest->levels) return false;
  a->from = a->depth ? a->t.depthResource : a->t.colourResource;
  const Resource* from = a->from;
  const Resource* dest = a->dest;
  // True when the copy would make the destination an exact twin of the source: one level, equal
  // sizes, full rectangle, no offset. The back buffer has no resource, so a resolve from it is
  // never whole in this sense.
  a->whole = from && a->level == 0 && dest->levels == 1 && a->dx == 0 && a->dy == 0 && a->sx0 == 0 &&
             a->sy0 == 0 && uint32_t(a->sx1) == from->width && uint32_t(a->sy1) == from->height &&
             dest->width == from->width && dest->height == from->height;
  return true;
}

void GuestRenderer::Replay::Resolve(const GuestCall& call, const uint8_t* data) {
  ResolveArgs a;
  if (!ReadResolve(call, data, &a)) return;
  Resource* dest = a.dest;
  Resource* from = a.from;
  const Target& t = a.t;
  // The source is marked before the destination. If both were the same picture, marking it
  // replaced first would hide this read of its old content.
  Reads(a.depth ? t.depthUse : t.colourUse);
  if (a.whole) {
    Replaces(&dest->use);
  } else {
    // A partial copy leaves the rest of the destination as it was, so its old picture counts as
    // read.
    Reads(&dest->use);
    Writes(&dest->use);
  }
  // The hand-over may decline, in which case the ordinary copy below does the work.
  if (a.whole && ResolveByHandOver(from, dest)) return;
  BeforeRead(from);
  BeforeWrite(dest, false);
  // The source is the target's texture: its size is the target's (the
  // depth texture's own when it is larger).
  const uint32_t sourceW = a.depth && from ? from->width : t.width;
  const uint32_t sourceH = a.depth && from ? from->height : t.height;
  const GLuint sourceTexture = a.depth ? t.depth : t.colour;
  CopyRect(sourceTexture, sourceW, sourceH, a.depth, dest->texture, Extent(dest->width, a.level),
           Extent(dest->height, a.level), int(a.level), a.sx0, a.sy0, a.sx1, a.sy1, a.dx, a.dy,
           (from ? from->internalFormat : GLenum(renderer_parts::kPictureFormat)) == dest->internalFormat);
}

// Only remembers which texture to show; the drawing to the window comes after the whole frame has
// run. If a frame presents more than once, the last one wins.
void GuestRenderer::Replay::Present() {
  const Target t = CurrentTarget();
  BeforeRead(t.colourResource);
  Reads(t.colourUse);
  shown = t.colour;
  shownW = t.width;
  shownH = t.height;
  // The back buffer (no resource) is one of the 8-bit pictures.
  shownIsPicture = !t.colourResource || t.colourResource->internalFormat == renderer_parts::kPictureFormat;
  presented = true;
}

void GuestRenderer::Replay::Swap(const GuestCall& call) {
  Resource* front = Find(call.Arg(0));
  if (front && front->texture && !front->depth) {
    BeforeRead(front);
    Reads(&front->use);
    shown = front->texture;
    shownW = front->width;
    shownH = front->height;
    shownIsPicture = front->internalFormat == renderer_parts::kPictureFormat;
  } else {
    // The frame still counts as presented, but Finish then leaves no picture to show.
    shown = 0;
  }
  presented = true;
}

void GuestRenderer::Replay::RunCalls() {
  for (size_t callIndex = 0; callIndex < frame.calls.size(); ++callIndex) {
    const GuestCall& call = frame.calls[callIndex];
    const uint8_t* data = frame.CallData(call);
    // The flush comes before the call is handled, so the batch is drawn with the state it was
    // given. EndVertices is left out because it decides for itself whether to join the batch.
    if (batch.count && call.op != GuestOp::EndVertices && !KeepsState(call, data)) FlushInline();
    if (unread[callIndex]) {
      ++gl.counts().deadCalls;
      continue;
    }
    switch (call.op) {
      case GuestOp::Clear:
      case GuestOp::BeginTiling:
        Clear(call, data);
        break;
      case GuestOp::EndVertices:
        EndVertices(call, data, callIndex);
        break;
      case GuestOp::DrawIndexedPrimitive:
        DrawIndexed(call);
        break;
      case GuestOp::Resolve:
      case GuestOp::EndTiling:
        Resolve(call, data);
        break;
      case GuestOp::Present:
        Present();
        break;
      case GuestOp::Swap:
        Swap(call);
        break;
      default:
        SetState(call, data);
        break;
    }
  }
}

void GuestRenderer::Replay::Finish() {
  // No later call will flush the last batch, so it is drawn here, before the picture is handed on.
  FlushInline();
  m.carried = carried;
  m.lastShown = 0;
  if (presented && shown && shownW && shownH) {
    m.lastShown = shown;
    m.lastShownW = shownW;
    m.lastShownH = shownH;
    m.lastShownIsPicture = shownIsPicture;
    // The ramp: identity until the game sets one.
    uint16_t ramp[3][256];
    // Multiplying by 257 spreads 8-bit levels over the full 16-bit range: 1 becomes 257 and 255
    // becomes 65535.
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 256; ++i) ramp[c][i] = st.d.gammaRampSet ? st.d.gammaRamp[c][i] : uint16_t(i * 257);
    // The ramp is uploaded only when it differs from the last one sent. rampIdentity is worked out
    // at the same time, so it always describes the uploaded ramp.
    if (!m.rampValid || std::memcmp(ramp, m.rampUploaded, sizeof ramp) != 0) {
      gl.EditTexture(m.gammaRamp);
      gl.CountStateChange();
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // The texture is 256 wide and 3 high, with one row for each colour channel.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R16, 256, 3, 0, GL_RED, GL_UNSIGNED_SHORT, ramp);
      gl.CountTextureUpload(sizeof ramp);
      std::memcpy(m.rampUploaded, ramp, sizeof ramp);
      m.rampValid = true;
      m.rampIdentity = RampIsIdentity(ramp);
    }
  }
}

// The order of the steps matters. The back buffer must exist before a target is chosen, the inline
// vertices must be placed before EndVertices looks up firstVertex, and the plan must be ready
// before RunCalls skips unread calls. Finish records the picture that ShowPicture then uses. The
// result is whether the frame held a Present or Swap that was run, even if it left nothing to
// show.
bool GuestRenderer::Draw(const GuestFrame& frame, int windowWidth, int windowHeight) {
  impl_->gl.counts().replayed = true;
  Replay run(*this, frame, windowWidth, windowHeight);
  run.PrepareBackBuffer();
  run.UploadInlineVertices();
  run.BindConstants();
  run.PlanUnreadCalls();
  run.RunCalls();
  run.Finish();
  ShowPicture(windowWidth, windowHeight);
  LeaveForOthers();
  return run.presented;
}

}  // namespace zorn::gpu
