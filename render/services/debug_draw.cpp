/*
 * Records debug line strips and screen rectangles for the overlays. A line strip looks up its
 * effect and vertex declaration, sets the render state and constants, then splits the points into
 * strips between the begin and end of one pass. A rectangle instead fills a material and hands it
 * to pass A. CreateLineShader registers the declaration beforehand, and the line drawer adds it
 * itself if it is still absent on the device's thread.
 */
#include "render/services/debug_draw.h"

#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/services/services_data.h"
#include "render/views/material.h"
#include "sdk/d3d/d3d_types.h"

namespace {

constexpr d3d::VertexElement kLineDeclaration[] = {
    {0, 0, 3, 0, 0, 0, 0},  // float4 position
    {d3d::kEndStream, 0, 0, 0, 0, 0, 0},
};

// Four floats of four bytes, which must agree with both the declaration and the size of Vector4.
constexpr uint32_t kLineVertexBytes = 16;

void WriteStrip(void* scratch, const Vector4* vertices, uint32_t n) {
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveLineStrip, n, kLineVertexBytes, vertices);
}

}  // namespace

const d3d::VertexElement* LineShaderDeclaration() { return kLineDeclaration; }

void DrawDebugLineStrip(const Vector4* points, int32_t count, uint32_t colour, const Matrix4* matrix) {
  ShaderLibrary* table = gShaderLibrary.load();
  if (!table) return;
  Name16 effectName;
  CopyName16(&effectName, kLineEffectName);
  HandleRef effect{0, nullptr};
  FindEffectByName(&effect, table, effectName.text);
  // Leaves before any state is changed or command recorded, so nothing has to be undone.
  if (!GetGraphicsArrayEntry(&effect)) return;

  HandleRef shader{0, nullptr};
  FindVertexDeclaration(&shader, table, kLineDeclaration);
  if (!ResolveHandle(&shader) && OwnsGraphicsDevice(gRenderer.load())) {
    // Declarations are made only on the thread that holds the device.
    AddVertexDeclaration(table, kLineDeclaration);
    // The handle was filled before the entry existed, so it is looked up again.
    FindVertexDeclaration(&shader, table, kLineDeclaration);
  }

  RenderInterface* ri = gRenderInterface;
  // Culling is turned off only where on; it and blending are put back only
  // where they were on.
  ScopedRenderState state(PutBackWhenOn(RenderWord::kAlphaBlendEnable), RenderWord::kBlendMode,
                          PutBackWhenOn(RenderWord::kCullEnable));
  SetAlphaBlendEnable(ri, 0);
  SetBlendMode(ri, 0);
  if (state.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(ri, 0);

  alignas(16) uint8_t scratch[64];
  EmitSetVertexDeclaration(scratch, &shader);
  EmitBeginPassByName(scratch, &effect, kLinePassName, 0, 0);

  Matrix4 transform;
  MatrixIdentity(&transform);
  if (Renderer* renderer = gRenderer.load()) {
    if (const Matrix4* block = GetThreadMatrixBlock(renderer)) transform = *block;
  }
  if (matrix) {
    // The multiply writes into transform, so the thread's block is copied first to keep input and
    // output apart.
    const Matrix4 block = transform;
    SdkMatrixMultiply(&transform, *matrix, block);
  }
  // Must follow the multiply: the four constant registers take the transposed matrix.
  MatrixTransposeInPlace(&transform);
  EmitVertexFloatConstants(scratch, kLineMatrixRegister, &transform, 4);
  // Red is the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255 before scaling. The
  // top byte is ignored and alpha is 1.
  const float colourVector[4] = {float(colour & 0xFF) * kLineColourScale,
                                 float((colour >> 8) & 0xFF) * kLineColourScale,
                                 float((colour >> 16) & 0xFF) * kLineColourScale, 1.0f};
  EmitVertexFloatConstants(scratch, kLineColourRegister, colourVector, 1);

  // The strip is gathered here, per call: no thread shares it.
  Vector4 strip[kLineScratchPoints];
  uint32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Vector4& p = points[i];
    // Tested before the full-buffer case, because a new strip must not be joined to the last point
    // of the old one. The marker's w becomes 1 so that the point transforms as a position.
    if (p.w == 0.0f) {
      WriteStrip(scratch, strip, n);
      strip[0] = Vector4{p.x, p.y, p.z, 1.0f};
      n = 1;
      continue;
    }
    if (n == kLineScratchPoints) {
      // A full strip goes on from its last point in a further record.
      WriteStrip(scratch, strip, n);
      strip[0] = strip[n - 1];
      n = 1;
    }
    strip[n++] = p;
  }
  WriteStrip(scratch, strip, n);
  EmitEndPass(scratch, &effect);
}

void DrawScreenRect(void*, float x, float y, float w, float h, uint32_t colour) {
  ShaderMaterial rect;
  rect.size.x = w;
  rect.size.y = h;
  const Renderer* renderer = gRenderer.load();
  // Halves are whole pixels: a target 1280 wide gives 640, so x = -100 lands at 540. Without a
  // renderer both halves are 0.
  const int32_t halfWidth = renderer ? int32_t(renderer->targetWidth) >> 1 : 0;
  const int32_t halfHeight = renderer ? int32_t(renderer->targetHeight) >> 1 : 0;
  SetViewPositionXyz(&rect, x + float(halfWidth), y + float(halfHeight), kScreenRectDepth);
  rect.colour[0] = int32_t(colour & 0xFF);
  rect.colour[1] = int32_t((colour >> 8) & 0xFF);
  rect.colour[2] = int32_t((colour >> 16) & 0xFF);
  rect.colour[3] = int32_t((colour >> 24) & 0xFF);
  RunRenderPassJobA(&rect);
}

void CreateLineShader() {
  if (ShaderLibrary* table = gShaderLibrary.load()) AddVertexDeclaration(table, kLineDeclaration);
}
