/*
 * Quads are drawn in two halves. On the recording thread the Record functions pack a source
 * pointer and the quad's numbers into a block and emit a callback record; at replay the callback
 * unpacks the block and the matching Draw function computes four corners from the device's
 * viewport and submits them. Both draw paths share ResolveQuadTarget and DrawQuad.
 * DrawTwoTextureCopy is a client of the recording half, wrapping one such quad in a pass with its
 * own render states and textures.
 */
#include "render/services/screen_quads.h"

#include <atomic>
#include <cstring>

#include "engine/core/log.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/render_target_set.h"
#include "render/resources/shader_library.h"
#include "render/services/post_effect_stage.h"
#include "render/services/services_data.h"

namespace {

constexpr uint32_t kQuadVertexCount = 4;

// The source's vertex declaration, resolved into a copy of its handle so
// that the render thread writes nothing of the source; null when it does
// not resolve.
d3d::VertexDeclaration* SourceDeclaration(PostEffectStage* source) {
  if (source == nullptr) return nullptr;
  HandleRef ref = source->resourceA;
  auto* entry = static_cast<VertexDeclarationEntry*>(ResolveHandle(&ref));
  return entry ? entry->declaration : nullptr;
}

// The exchange returns the old value, so even with several threads one caller alone sees false and
// logs. The flag is shared by all sources and is not reset: after the first warning, another
// source that fails is skipped silently.
void WarnUnresolved() {
  static std::atomic<bool> logged{false};
  if (!logged.exchange(true))
    EngineLog().warn("screen quad: the source's vertex declaration does not resolve; quad not drawn");
}

// The device, the source's declaration and the viewport a quad is drawn
// with; false (nothing to draw) without a device or a declaration.
struct QuadTarget {
  d3d::Device* device = nullptr;
  d3d::VertexDeclaration* declaration = nullptr;
  d3d::Viewport viewport;
};
// A missing device returns quietly, while a null source counts as an unresolved declaration and
// warns. The viewport is read last and at replay, so a quad follows whatever viewport the device
// has then, not the one in force when it was recorded.
bool ResolveQuadTarget(PostEffectStage* source, QuadTarget* target) {
  target->device = GetGraphicsDevice(gRenderer.load());
  if (target->device == nullptr) return false;
  target->declaration = SourceDeclaration(source);
  if (target->declaration == nullptr) {
    WarnUnresolved();
    return false;
  }
  target->device->GetViewport(&target->viewport);
  return true;
}

void DrawQuad(const QuadTarget& target, const ScreenQuadVertex (&v)[4]) {
  target.device->SetVertexDeclaration(target.declaration);
  void* space =
      target.device->BeginVertices(d3d::kPrimitiveQuadList, kQuadVertexCount, sizeof(ScreenQuadVertex));
  // v is a reference to an array, so sizeof v is the whole quad, 4 x 24 = 96 bytes, and matches
  // the space requested. Without space the copy is skipped.
  if (space != nullptr) std::memcpy(space, v, sizeof v);
  target.device->EndVertices();
}

}  // namespace

void RecordScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom) {
  // The switch ends at 1 whatever it was before the call, since its earlier value is not saved.
  SetViewportEnable(gRenderInterface, 0);
  QuadBlockA block{};
  // The block holds the pointer alone and the stage is read again at replay, so the stage must
  // live until then.
  block.source = source;
  block.uLeft = uLeft;
  block.vTop = vTop;
  block.uRight = uRight;
  block.vBottom = vBottom;
  uint8_t scratch[96];
  EmitCallFunction(scratch, &DrawScreenQuadCallback, &block, sizeof block);
  SetViewportEnable(gRenderInterface, 1);
}

void DrawScreenQuadCallback(const void* block) {
  QuadBlockA b;
  // Copying into a local gives the fields proper type and alignment whatever the address of the
  // recorded bytes.
  std::memcpy(&b, block, sizeof b);
  DrawScreenQuad(b.source, b.uLeft, b.vTop, b.uRight, b.vBottom);
}

void DrawScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom) {
  QuadTarget target;
  if (!ResolveQuadTarget(source, &target)) return;
  const d3d::Viewport& vp = target.viewport;
  const float h = kScreenQuadHalfPixel;
  const float zw = kScreenQuadDepthW;
  // A viewport at (0, 0) of 1280 x 720 gives corners (-0.5, -0.5) and (1279.5, 719.5). The shift
  // lines texel centres up with pixel centres under Direct3D 9 rasterisation rules.
  const float left = vp.x - h;
  const float top = vp.y - h;
  const float right = vp.x + vp.width - h;
  const float bottom = vp.y + vp.height - h;
  const ScreenQuadVertex v[4] = {
      {left, top, zw, zw, uLeft, vTop},
      {right, top, zw, zw, uRight, vTop},
      {right, bottom, zw, zw, uRight, vBottom},
      {left, bottom, zw, zw, uLeft, vBottom},
  };
  DrawQuad(target, v);
}

void RecordScaledScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom,
                            uint32_t flag, float xScale, float yScale) {
  QuadBlockB block{};
  block.source = source;
  block.uLeft = uLeft;
  block.vTop = vTop;
  block.uRight = uRight;
  block.vBottom = vBottom;
  block.flag = flag;
  block.xScale = xScale;
  block.yScale = yScale;
  // Depth is taken now, so a later change of quadDepth does not affect this record. A null source
  // gets the default here, yet its quad is dropped at replay.
  block.depth = source ? source->quadDepth : kPostEffectQuadDepth;
  uint8_t scratch[96];
  EmitCallFunction(scratch, &DrawScaledScreenQuadCallback, &block, sizeof block);
}

void DrawScaledScreenQuadCallback(const void* block) {
  QuadBlockB b;
  std::memcpy(&b, block, sizeof b);
  DrawScaledScreenQuad(b.source, b.uLeft, b.vTop, b.uRight, b.vBottom, b.flag, b.xScale, b.yScale, b.depth);
}

void DrawScaledScreenQuad(PostEffectStage* source, float uLeft, float vTop, float uRight, float vBottom,
                          uint32_t flag, float xScale, float yScale, float depth) {
  QuadTarget target;
  if (!ResolveQuadTarget(source, &target)) return;
  d3d::Device* device = target.device;
  const d3d::Viewport& vp = target.viewport;
  const float h = kScreenQuadHalfPixel;
  const float w = kScreenQuadDepthW;
  const float nearEdge = kScaledQuadNearEdge;
  // The viewport's x and y play no part, and the scales multiply before the shift: width 1280 with
  // xScale 0.5 puts the right edge at 639.5, not 639.75.
  const float right = vp.width * xScale - h;
  const float bottom = vp.height * yScale - h;
  const ScreenQuadVertex v[4] = {
      {nearEdge, nearEdge, depth, w, uLeft, vTop},
      {right, nearEdge, depth, w, uRight, vTop},
      {right, bottom, depth, w, uRight, vBottom},
      {nearEdge, bottom, depth, w, uLeft, vBottom},
  };
  const uint32_t halfPixel = device->GetHalfPixelOffset();
  device->SetHalfPixelOffset(0);
  uint32_t depthTest = 0;
  // The same test guards saving and restoring, so the placeholder 0 in depthTest is never written
  // back when flag is nonzero.
  if (flag == 0) {
    depthTest = device->GetRenderState(kScaledQuadDepthState);
    device->SetRenderState(kScaledQuadDepthState, 0);
  }
  DrawQuad(target, v);
  if (flag == 0) device->SetRenderState(kScaledQuadDepthState, depthTest);
  device->SetHalfPixelOffset(halfPixel);
}

void DrawTwoTextureCopy(PostEffectStage* source) {
  RenderInterface* ri = gRenderInterface;
  // Put back in the order they are set.
  ScopedRenderState state(RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable,
                          RenderWord::kColorWrite, RenderWord::kColorWriteAlpha, RenderWord::kDepthWrite,
                          RenderWord::kDepthEnable, RenderWord::kCullEnable, RenderWord::kDepthFunc);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  SetColorWrite(ri, 1);
  SetColorWriteAlpha(ri, 1);
  SetDepthWrite(ri, 1);
  SetDepthEnable(ri, 1);
  SetCullEnable(ri, 0);
  SetDepthFunc(ri, 1);

  uint8_t scratch[96];
  // An empty handle stands in when the stage or the target set is absent, so the begin and end of
  // the pass are still emitted as a pair. It is a named local because parameter may refer to it
  // until the end of the function.
  const HandleRef none{0, nullptr};
  const HandleRef& parameter = source ? source->parameterHandle : none;
  EmitBeginPassByName(scratch, &parameter, kCopyPassTechnique, kCopyPassIndex, kCopyPassCommit);
  // One load serves both textures, so they come from the same set even if the global changes in
  // between.
  RenderTargetSet* set = gRenderTargetSet.load();
  const HandleRef textureB = set ? set->*kCopyPassTextureB : none;
  const HandleRef textureA = set ? set->*kCopyPassTextureA : none;
  EmitCallObject(scratch, &textureB, 0);
  SetPixelSamplerAddress(ri, 0, kCopyPassAddressMode);
  SetPixelSamplerFilter(ri, 0, kCopyPassFilter);
  EmitCallObject(scratch, &textureA, 1);
  SetPixelSamplerAddress(ri, 1, kCopyPassAddressMode);
  SetPixelSamplerFilter(ri, 1, kCopyPassFilter);

  RecordScreenQuad(source, kCopyPassUvLow, kCopyPassUvLow, kCopyPassUvHigh, kCopyPassUvHigh);

  // The pass ends before the saved render states return, because the destructor of state runs at
  // the closing brace.
  EmitEndPass(scratch, &parameter);
}
