#include "render/views/view_quad.h"

#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"
#include "render/views/views_data.h"
#include "sdk/d3d/d3d_types.h"

namespace {

// The order in which the four vertices take the corners: once around.
constexpr int kQuadCornerOrder[4] = {0, 2, 3, 1};

// 1 - z x D, clamped to 0..1; a NaN passes through.
float QuadDepth(const Vector4& firstCorner) {
  const float d = kMatrixOne - firstCorner.z * kViewDepthScale;
  if (d < kMatrixZero) return kMatrixZero;
  if (d > kMatrixOne) return kMatrixOne;
  return d;
}

void ColourVector(float out[4], const int32_t colour[4]) {
  for (int i = 0; i < 4; ++i) out[i] = float(colour[i]) * kViewColourScale;
}

// The shared body of the two view quads. writeColour(k, out) writes the
// colour part of the vertex of corner k after x, y and z.
template <uint32_t Stride, typename WriteColour>
void EmitQuad(const AlignedView& view, HandleRef* named, HandleRef* shader, const char* technique,
              const Vector4 corners[4], const int32_t colour[4], WriteColour writeColour) {
  RenderInterface* ri = gRenderInterface;
  alignas(16) uint8_t scratch[64];
  ScopedRenderState cull(RenderWord::kCullEnable);
  const Renderer* renderer = gRenderer.load();
  const uint32_t blendOverride =
      renderer != nullptr ? renderer->blendOverride.load(std::memory_order_relaxed) : 0;
  if (view.blendSwitch != 0 && blendOverride == 0) {
    SetAlphaBlendEnable(ri, 1);
    SetBlendMode(ri, view.blendPreset);
  } else {
    SetAlphaBlendEnable(ri, 0);
  }
  if (cull.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(ri, 0);
  // A quad whose handles do not resolve is not drawn and leaves culling as set.
  if (GetGraphicsArrayEntry(named) == nullptr || ResolveHandle(shader) == nullptr) {
    cull.Keep();
    return;
  }

  EmitBeginPassByName(scratch, named, technique, 0, 0);
  // The display size is read unsigned: a word with the top bit set is a
  // large size, not a negative one.
  const uint32_t width = renderer != nullptr ? renderer->targetWidth : 0;
  const uint32_t height = renderer != nullptr ? renderer->targetHeight : 0;
  const float pixel[4] = {kViewSpan / float(width), kViewSpan / float(height), kMatrixZero, kMatrixZero};
  EmitVertexFloatConstants(scratch, 0, pixel, 1);
  float colourVector[4];
  ColourVector(colourVector, colour);
  EmitVertexFloatConstants(scratch, 1, colourVector, 1);
  const HandleRef declaration = *shader;
  EmitSetVertexDeclaration(scratch, &declaration);

  constexpr uint32_t kFloats = Stride / 4;
  float vertices[4 * kFloats];
  const float depth = QuadDepth(corners[0]);
  for (int v = 0; v < 4; ++v) {
    const int k = kQuadCornerOrder[v];
    float* out = &vertices[v * kFloats];
    out[0] = corners[k].x;
    out[1] = corners[k].y;
    out[2] = depth;
    writeColour(k, out + 3);
  }
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, Stride, vertices);
  EmitEndPass(scratch, named);
}

}  // namespace

void EmitViewQuad(ShaderMaterial* view, const Vector4 corners[4], const int32_t colour[4]) {
  EmitQuad<kViewQuadStride>(*view, &view->namedBinding, &view->shaderBinding, kViewQuadTechnique, corners,
                            colour, [](int, float*) {});
}

void EmitViewQuadCornerColours(CornerColourMaterial* view, const Vector4 corners[4],
                               const int32_t colour[4]) {
  EmitQuad<kViewQuadCornerColourStride>(
      *view, &view->namedBinding, &view->shaderBinding, kViewQuadCornerColourTechnique, corners, colour,
      [view](int k, float* out) { ColourVector(out, view->cornerColours[k]); });
}

void DrawBoundTextureQuad(TexturedView* view, const Vector4 corners[4], const int32_t colour[4]) {
  if (GetRendererArrayEntry(&view->texture) == nullptr) return;
  alignas(16) uint8_t scratch[64];
  EmitCallObject(scratch, &view->texture, 0);
  float colourVector[4];
  ColourVector(colourVector, colour);
  EmitVertexFloatConstants(scratch, 1, colourVector, 1);
  const float depth = QuadDepth(corners[0]);
  const float u[4] = {view->firstUv[0], view->firstUv[0], view->secondUv[0], view->secondUv[0]};  // by corner
  const float v[4] = {view->firstUv[1], view->secondUv[1], view->firstUv[1], view->secondUv[1]};
  constexpr uint32_t kFloats = kBoundTextureQuadStride / 4;
  float vertices[4 * kFloats];
  for (int i = 0; i < 4; ++i) {
    const int k = kQuadCornerOrder[i];
    float* out = &vertices[i * kFloats];
    out[0] = corners[k].x;
    out[1] = corners[k].y;
    out[2] = depth;
    out[3] = u[k];
    out[4] = v[k];
  }
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kBoundTextureQuadStride, vertices);
}
