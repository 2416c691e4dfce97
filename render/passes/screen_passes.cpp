/*
 * Draws textured screen quads by writing render records: each draw resolves its handles, picks a
 * technique, saves the cull word, then emits constants, declaration, textures, begin, inline
 * vertices and end. DrawSlotQuad does this for the two slot materials. The two blur routines build
 * their own eight-tap kernels and may detour through the shared blur target: the image is drawn
 * there at source size, resolved to a texture, and that texture is drawn to the screen.
 * BeginEffectDraw only opens a pass and leaves the draw to its caller. Screen size and blend veto
 * come from gRenderer, the intermediate target from gBlurTarget.
 */
#include "render/passes/screen_passes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/math/saturating_truncate.h"
#include "render/commands/command_layouts.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/pass_data.h"
#include "render/passes/pass_records.h"
#include "render/passes/pass_targets.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"

namespace {

// Null means no observer. It may be changed while passes run, so RenderBlurFilterPass loads it
// once and calls through that copy.
std::atomic<BlurFilterPassObserver> gBlurFilterPassObserver{nullptr};

// The target size and blend override as read by one DeviceScreen call; a non-zero veto makes
// EmitEndStates switch blending and alpha test off.
struct Screen {
  float width;
  float height;
  uint32_t veto;
};

// Without a renderer both sizes are 0 and there is no veto, so callers that divide by the size
// have to allow for that.
Screen DeviceScreen() {
  Renderer* renderer = gRenderer.load();
  if (renderer == nullptr) return Screen{0.0f, 0.0f, 0};
  return Screen{float(renderer->targetWidth), float(renderer->targetHeight), renderer->blendOverride.load()};
}

// The quad depth from the kept element: U - Z x z, clamped to O..U.
float QuadDepth(float kept, float zScale) {
  // A kept element of 0 gives U itself; with a positive zScale a larger one moves the depth
  // towards O until the clamp stops it.
  float z = kPassU - float(zScale * kept);
  if (z < kPassO) z = kPassO;
  if (z > kPassU) z = kPassU;
  return z;
}

void EmitVertexVector(uint32_t reg, float x, float y, float z, float w) {
  alignas(16) const float v[4] = {x, y, z, w};
  alignas(16) uint8_t scratch[32];
  EmitVertexFloatConstants(scratch, reg, v, 1);
}

void EmitPixelVector(uint32_t reg, float x, float y, float z, float w) {
  alignas(16) const float v[4] = {x, y, z, w};
  alignas(16) uint8_t scratch[32];
  EmitPixelFloatConstants(scratch, reg, v, 1);
}

// The viewport vector of register 1: the record's integers scaled.
void EmitViewportVector(const int32_t viewport[4], float scale) {
  EmitVertexVector(1, scale * float(viewport[0]), scale * float(viewport[1]), scale * float(viewport[2]),
                   scale * float(viewport[3]));
}

// The end states of a screen pass: switches 2 and 3 on with the state word
// while the view asks and the device does not veto, else off.
void EmitEndStates(uint32_t enable, uint32_t stateWord, const Screen& screen) {
  // Both conditions must hold: with enable 1 and veto 1 the two switches go off, and the blend
  // mode is left as it was because it has no effect while blending is off.
  if (enable != 0 && screen.veto == 0) {
    SetAlphaBlendEnable(gRenderInterface, 1);
    SetAlphaTestEnable(gRenderInterface, 1);
    SetBlendMode(gRenderInterface, stateWord);
  } else {
    SetAlphaBlendEnable(gRenderInterface, 0);
    SetAlphaTestEnable(gRenderInterface, 0);
  }
}

// The stage rectangle of the two-stage draws: the image plus the border,
// rounded up to the alignment; mended: kept inside the target.
int32_t StageExtent(float image, int32_t targetExtent) {
  // The sum is made in 64 bits, so an image size at the top of the int32 range plus the border
  // cannot overflow.
  int64_t a = int64_t(TruncateSaturating(image)) + kStageRectBorder;
  if (a % kStageRectAlign != 0) a = kStageRectAlign * (a / kStageRectAlign + 1);
  // Clamping comes after the rounding, so the target's edge wins over the alignment: an image
  // extent of 3000 on a target of 1280 gives 1280, aligned or not.
  if (a > targetExtent) a = targetExtent;
  if (a < 0) a = 0;
  return int32_t(a);
}

// The handle is resolved anew at each call, and a target whose handle no longer resolves gives
// null.
d3d::Texture* TargetTexture(BlurTarget* target) {
  auto* object = static_cast<GraphicsObject*>(GetRendererArrayEntry(&target->texture));
  return object ? static_cast<d3d::Texture*>(object->GetTexture()) : nullptr;
}

// The Gaussian kernel of the blur pass: eight taps, tap 0 once and the
// others times S in the sum, normalised.
void NormaliseTaps(float taps[8][4], float sum) {
  const float n = kPassU / sum;
  for (int i = 0; i < 8; ++i) taps[i][3] = taps[i][3] * n;
}

// The weight is exp(i * i * k * e), where k is U over sigma squared. Tap 0 has exponent 0 and so
// weight 1; the others are relative to it until NormaliseTaps scales them.
float TapWeight(int i, float k, float e) { return float(std::exp(double(float(float(i * i) * k) * e))); }

// A screen quad's vertices (x, y, z, u, v) in drawing order: the view's
// corners at the depth, its first texture pair at corner 0 and its second
// at the opposite corner.
struct ScreenQuad {
  float vertices[4][5];
};

ScreenQuad ViewQuad(const ViewObject* view, const Vector4 corners[4], float z) {
  const float left = view->firstUv[0], top = view->firstUv[1];
  const float right = view->secondUv[0], bottom = view->secondUv[1];
  // The corners are taken as 0, 2, 3, 1 because a quad list needs its points in order round the
  // edge: left top, right top, right bottom, left bottom. Taken as 0, 1, 2, 3 the sides would
  // cross.
  return {{{corners[0].x, corners[0].y, z, left, top},
           {corners[2].x, corners[2].y, z, right, top},
           {corners[3].x, corners[3].y, z, right, bottom},
           {corners[1].x, corners[1].y, z, left, bottom}}};
}

// The quad of the slot materials: the textures in slots 0 to textures - 1,
// the effect in the next slot and the declaration in the one after; drawn
// with the technique, register 0 the texel scale over the screen size and
// the offset, register 1 the viewport scaled, the depth from the first
// corner. Nothing is drawn while a slot does not resolve.
void DrawSlotQuad(AlignedView* view, HandleRef* slots, uint32_t textures, const char* technique,
                  float texelScale, float offset, float viewportScale, float depthScale, Vector4 corners[4],
                  const int32_t viewport[4]) {
  // All the handles are checked before any state is touched or record written, so a slot that
  // fails to resolve leaves no half-open pass.
  for (uint32_t i = 0; i < textures; ++i)
    if (GetRendererArrayEntry(&slots[i]) == nullptr) return;
  HandleRef* effect = &slots[textures];
  HandleRef* declaration = &slots[textures + 1];
  if (GetGraphicsArrayEntry(effect) == nullptr) return;
  if (ResolveHandle(declaration) == nullptr) return;
  const Screen screen = DeviceScreen();
  ScopedRenderState cull(RenderWord::kCullEnable);
  EmitEndStates(view->blendSwitch, view->blendPreset, screen);
  for (uint32_t s = 0; s < textures; ++s) SetPixelSamplerAddress(gRenderInterface, s, view->renderWordB);
  // The cull word is only switched off when it was on, which spares a needless state change; the
  // guard holds the old value either way.
  if (cull.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(gRenderInterface, 0);
  alignas(16) uint8_t scratch[48];
  EmitBeginPassByName(scratch, effect, technique, 0, 0);
  EmitVertexVector(0, texelScale / screen.width, texelScale / screen.height, offset, offset);
  EmitViewportVector(viewport, viewportScale);
  const float z = QuadDepth(corners[0].z, depthScale);
  EmitSetVertexDeclaration(scratch, declaration);
  const ScreenQuad quad = ViewQuad(view, corners, z);
  for (uint32_t s = 0; s < textures; ++s) EmitCallObject(scratch, &slots[s], s);
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kScreenQuadStride, quad.vertices);
  EmitEndPass(scratch, effect);
  cull.Restore();
  // The texture slots are emptied once the pass has ended, so that later draws do not find these
  // textures still bound.
  for (uint32_t s = 0; s < textures; ++s) EmitSetTexture(scratch, nullptr, s);
}

}  // namespace

// Draws the view's texture in one stage, or in two through the blur target when the axis kernel is
// chosen. Both ways share the kernel upload, the vertex colours and the last draw; the two-stage
// way only replaces the texture and its coordinates before that draw. A source that does not
// resolve draws nothing.
void RenderPassBlur(BlurView* view, Vector4 corners[4], const int32_t viewport[4]) {
  auto* source = static_cast<GraphicsObject*>(GetRendererArrayEntry(&view->texture));
  if (source == nullptr) return;
  BlurTarget* target = gBlurTarget.load();
  // The mask is built from bit 1 for the offset pair, bit 2 for the axis kernel and bit 4 for the
  // directional one, and it indexes kBlurTechniques. Kernel mode 1 with a width and a non-zero
  // pairA gives 1 + 2 = 3. Bits 2 and 4 cannot both be set, as they need different modes.
  uint32_t mask = 0;
  uint32_t stages = 1;
  if (view->pairA != 0 || view->pairB != 0) mask |= 1;
  float sigma = 0.0f;
  if (view->kernelMode == 1 && view->axisWidth != 0) {
    mask |= 2;
    stages = 2;
    sigma = kPassC * float(float(view->axisWidth) * kPassB);
  } else if (view->kernelMode == 2 && view->directionWidth != 0) {
    mask |= 4;
    sigma = kPassC * float(float(view->directionWidth) * kPassB);
  }
  const float sigma2 = sigma * sigma;
  const float left = view->firstUv[0], top = view->firstUv[1];
  const float right = view->secondUv[0], bottom = view->secondUv[1];
  // The two-stage way needs a target and texture coordinates no greater than U. Otherwise bit 2 is
  // dropped with the second stage, so a mask of 3 becomes 1 and the axis kernel, which reads
  // target->height, is not built.
  if (target == nullptr || left > kPassU || top > kPassU || right > kPassU || bottom > kPassU) {
    mask &= ~2u;
    stages = 1;
  }
  ScopedRenderState cull(RenderWord::kCullEnable);
  SetPixelSamplerAddress(gRenderInterface, 0, view->renderWordB);
  if (cull.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(gRenderInterface, 0);
  EmitViewportVector(viewport, kPassK);
  if (mask & 1) EmitPixelVector(2, kPassO, kPassB * float(view->pairA), kPassB * float(view->pairB), kPassO);
  const float srcWidth = float(source->textureWidth);
  const float srcHeight = float(source->textureHeight);
  // Entered only when a kernel width was non-zero, which is what allows the division by sigma2.
  if (mask & 6) {
    alignas(16) float taps[8][4];
    const float k = kPassU / sigma2;
    float sum = kPassO;
    if (mask & 2) {
      // One table serves both stages: lane 0 is scaled by the width of the source, bound in the
      // first stage, and lane 1 by the height of the target, bound in the second.
      const float sx = kPassU / srcWidth;
      const float sy = kPassU / float(target->height);
      for (int i = 0; i < 8; ++i) {
        const float d = float(i) * kPassS;
        taps[i][0] = d * sx;
        taps[i][1] = d * sy;
        taps[i][2] = kPassO;
        taps[i][3] = TapWeight(i, k, kPassE);
      }
    } else {
      const float theta = kPassA * float(view->directionAngle);
      const float s = float(std::sin(double(theta)));
      const float c = float(std::cos(double(theta)));
      const float ps = s * kPassO, pc = c * kPassO;
      const float sx = kPassU / srcWidth, sy = kPassU / srcHeight;
      for (int i = 0; i < 8; ++i) {
        const float a = float(float(i) * kPassS) * view->directionStep;
        // Each tap lies at distance a along the angle, with y negated. At angle 0 the sine is 0
        // and the cosine 1, so x is a and y is O, whatever the tap.
        const float x = std::fma(a, c, ps);
        const float y = -std::fma(a, s, -pc);
        taps[i][0] = x * sx;
        taps[i][1] = y * sy;
        taps[i][2] = kPassO;
        taps[i][3] = TapWeight(i, k, kPassE);
      }
    }
    // Tap 0 is added plain and taps 1 to 7 times S, so after scaling w0 + S * (w1 + ... + w7)
    // equals U and the blur keeps the overall brightness.
    for (int i = 0; i < 8; ++i) sum = i == 0 ? sum + taps[i][3] : std::fma(taps[i][3], kPassS, sum);
    NormaliseTaps(taps, sum);
    alignas(16) uint8_t scratch[32];
    EmitPixelFloatConstants(scratch, 3, taps, 8);
  }
  // The draw stages.
  const Screen screen = DeviceScreen();
  const float z = QuadDepth(corners[0].z, kPassZ);
  constexpr uint32_t kFloats = kBlurQuadStride / 4;
  float quad[4][kFloats];
  // Maps drawing order to corner index. The colours are read with the same index as the position,
  // so each colour stays with its own corner.
  const int rows[4] = {0, 2, 3, 1};
  const float us[4] = {left, right, right, left};
  const float vs[4] = {top, top, bottom, bottom};
  for (int q = 0; q < 4; ++q) {
    const int r = rows[q];
    float* out = quad[q];
    out[0] = corners[r].x;
    out[1] = corners[r].y;
    out[2] = z;
    out[3] = us[q];
    out[4] = vs[q];
    for (int c = 0; c < 4; ++c) out[5 + c] = kPassK * float(view->cornerColours[r][c]);
  }
  alignas(16) uint8_t scratch[48];
  EmitSetVertexDeclaration(scratch, &view->shaderBinding);
  EmitCallObject(scratch, &view->texture, 0);
  const char* technique = kBlurTechniques[mask];
  if (stages == 1) {
    EmitVertexVector(0, kPassS / screen.width, kPassS / screen.height, kPassO, kPassO);
    EmitBeginPassByName(scratch, &view->namedBinding, technique, 0, 0);
  } else {
    // The current render target is kept in surfaceB while surfaceA is drawn into, and it is set
    // again after the resolve. The records hold the addresses of these words, not their values.
    EmitGetRenderTarget(scratch, 0, &target->surfaceB);
    EmitSetRenderTarget(scratch, 0, &target->surfaceA);
    // Register 0 follows the size of the surface being drawn to, so it is set for the blur target
    // here and for the screen again before the second stage.
    EmitVertexVector(0, kPassS / float(target->width), kPassS / float(target->height), kPassO, kPassO);
    EmitBeginPassByName(scratch, &view->namedBinding, technique, 0, 0);
    // The first stage must overwrite the target unmixed, so blending, alpha test and depth are
    // off. EmitEndStates sets the first two again for the last draw.
    SetAlphaBlendEnable(gRenderInterface, 0);
    SetAlphaTestEnable(gRenderInterface, 0);
    SetDepthWrite(gRenderInterface, 0);
    SetDepthEnable(gRenderInterface, 0);
    // The image keeps its source size in the target: a 1024-wide source shown from u 0.25 to 0.75
    // gives wi = 1024 * 0.5 = 512.
    const float wi = float(srcWidth * (right - left));
    const float hi = float(srcHeight * (bottom - top));
    const float stage[4][kFloats] = {{kPassO, kPassO, z, left, top, kPassU, kPassU, kPassU, kPassU},
                                     {wi, kPassO, z, right, top, kPassU, kPassU, kPassU, kPassU},
                                     {wi, hi, z, right, bottom, kPassU, kPassU, kPassU, kPassU},
                                     {kPassO, hi, z, left, bottom, kPassU, kPassU, kPassU, kPassU}};
    // The clear and the resolve share this rectangle, which reaches past the image where the
    // target has room. Taps that step just over the image's edge then read cleared texels instead
    // of an earlier blur's.
    const d3d::Rect rect{0, 0, StageExtent(wi, target->width), StageExtent(hi, target->height)};
    EmitClearCarried(rect, 1, 0, kPassU, 0);
    EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kBlurQuadStride, stage);
    EmitEndPass(scratch, &view->namedBinding);
    EmitResolveCarried(0, rect, TargetTexture(target), d3d::Point{rect.left, rect.top}, 0.0f);
    EmitSetRenderTarget(scratch, 0, &target->surfaceB);
    if (target->surfaceB != nullptr) EmitReleaseResourceAt(scratch, &target->surfaceB);
    EmitVertexVector(0, kPassS / screen.width, kPassS / screen.height, kPassO, kPassO);
    EmitBeginPassByName(scratch, &view->namedBinding, technique, 1, 0);
    HandleRef texture = target->texture;
    EmitCallObject(scratch, &texture, 0);
    // Only the part of the target that the image filled is shown. With wi 512 on a target 1280
    // wide, the right edge is at u = 512 / 1280 = 0.4.
    const float uRight = float(wi / float(target->width));
    const float vBottom = float(hi / float(target->height));
    for (int q = 0; q < 4; ++q) {
      quad[q][3] = (q == 1 || q == 2) ? uRight : kPassO;
      quad[q][4] = (q == 2 || q == 3) ? vBottom : kPassO;
    }
  }
  EmitEndStates(view->blendSwitch, view->blendPreset, screen);
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kBlurQuadStride, quad);
  EmitEndPass(scratch, &view->namedBinding);
}

// With four textures in slots 0 to 3, DrawSlotQuad takes the effect from slot 4 and the
// declaration from slot 5.
void RenderPassCombine(SixSlotMaterial* view, Vector4 corners[4], const int32_t viewport[4]) {
  DrawSlotQuad(view, view->slots, 4, kCombineTechnique, kPassS, kPassO, kPassK, kPassZ, corners, viewport);
}

// The release store pairs with the acquire load in RenderBlurFilterPass, so whatever the observer
// relies on must be written before this call. Null turns it off.
void SetBlurFilterPassObserver(BlurFilterPassObserver observer) {
  gBlurFilterPassObserver.store(observer, std::memory_order_release);
}

// Returns 1 once the quad has been recorded and 0 when nothing was drawn. The observer is called
// before the source is resolved, so it also sees calls that end in 0.
uint32_t RenderBlurFilterPass(TexturedMaterial* view, Vector4 corners[4], const int32_t viewport[4]) {
  if (view != nullptr)
    if (BlurFilterPassObserver observer = gBlurFilterPassObserver.load(std::memory_order_acquire))
      observer(view, corners, viewport);
  auto* source = static_cast<GraphicsObject*>(GetRendererArrayEntry(&view->texture));
  if (source == nullptr) return 0;
  BlurTarget* target = gBlurTarget.load();
  uint32_t bits = 0;
  uint32_t passes = 1;
  float sigma2 = 0.0f;
  if (view->offsetX != 0 || view->offsetY != 0) bits |= 1;
  // Minus one means that no kernel was chosen: sigma2 then stays 0, and with bits 2 and 4 clear
  // nothing divides by it.
  int32_t radius = -1;
  if (view->blurMode == 1 && view->radiusA != 0) {
    bits |= 2;
    passes = 2;
    radius = view->radiusA;
  }
  if (view->blurMode == 2 && view->radiusB != 0) {
    bits |= 4;
    passes = 1;
    radius = view->radiusB;
  }
  if (radius >= 0) {
    const float sigma = kFilterSigmaPerRadius * float(float(radius) * kFilterRadiusUnit);
    sigma2 = sigma * sigma;
  }
  // The pass count is not changed here. Without a target an axis blur therefore reaches the check
  // in the two-pass branch and ends with 0, where RenderPassBlur would draw in one stage.
  if (target == nullptr) bits &= ~2u;
  ScopedRenderState cull(RenderWord::kCullEnable);
  SetPixelSamplerAddress(gRenderInterface, 0, view->renderWordB);
  if (cull.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(gRenderInterface, 0);
  EmitViewportVector(viewport, kFilterColourScale);
  if (bits & 1)
    EmitPixelVector(2, 0.0f, float(view->offsetX) * kFilterRadiusUnit,
                    float(view->offsetY) * kFilterRadiusUnit, 0.0f);
  const float srcWidth = float(source->textureWidth);
  const float srcHeight = float(source->textureHeight);
  alignas(16) uint8_t scratch[48];
  if (bits & 6) {
    alignas(16) float taps[8][4];
    for (int i = 0; i < 8; ++i) {
      const float w = float(std::exp(double(float(kFilterGaussianExponent * float(i * i)) / sigma2)));
      if (bits & 2) {
        const float d = float(i) * kFilterClipSpan;
        // As in RenderPassBlur, the x step is in texels of the source and the y step in texels of
        // the target, since the two passes sample different textures.
        taps[i][0] = d / srcWidth;
        taps[i][1] = d / float(target->height);
      } else {
        const float a = kFilterAngleUnit * float(view->blurAngle);
        const float ca = float(std::cos(double(a)));
        const float sa = float(std::sin(double(a)));
        const float d = float(float(i) * kFilterClipSpan) * view->tapSpacing;
        taps[i][0] = float(d * ca) / srcWidth;
        taps[i][1] = -float(d * sa) / srcHeight;
      }
      // The direction kernel leaves the third lane unwritten; it is zero here.
      taps[i][2] = 0.0f;
      taps[i][3] = w;
    }
    // Here tap 0 carries the factor and taps 1 to 7 are added plain, the reverse of
    // RenderPassBlur. The two sums are not interchangeable.
    float sum = kFilterClipSpan * taps[0][3];
    for (int i = 1; i < 8; ++i) sum = sum + taps[i][3];
    const float n = 1.0f / sum;
    for (int i = 0; i < 8; ++i) taps[i][3] = taps[i][3] * n;
    EmitPixelFloatConstants(scratch, 3, taps, 8);
  }
  const Screen screen = DeviceScreen();
  const float z = QuadDepth(corners[0].z, kFilterDepthScale);
  const float left = view->firstUv[0], top = view->firstUv[1];
  const float right = view->secondUv[0], bottom = view->secondUv[1];
  const ScreenQuad quad = ViewQuad(view, corners, z);
  EmitSetVertexDeclaration(scratch, &view->shaderBinding);
  EmitCallObject(scratch, &view->texture, 0);
  if (passes == 1) {
    EmitVertexVector(0, kFilterClipSpan / screen.width, kFilterClipSpan / screen.height, 0.0f, 0.0f);
    if (bits != 0 && bits != 1 && bits != 4 && bits != 5) {
      // Mended: the path that ends without a draw gives word A back (the
      // guard's put-back on leaving).
      return 0;
    }
    EmitBeginPassByName(scratch, &view->namedBinding, kFilterTechniques[bits], 0, 0);
  } else {
    if ((bits & 2) == 0) {
      // Mended: as above.
      return 0;
    }
    EmitGetRenderTarget(scratch, 0, &target->surfaceA);
    EmitSetRenderTarget(scratch, 0, &target->surfaceB);
    EmitVertexVector(0, kFilterClipSpan / float(target->width), kFilterClipSpan / float(target->height), 0.0f,
                     0.0f);
    const char* technique = kFilterTechniques[bits];
    EmitBeginPassByName(scratch, &view->namedBinding, technique, 0, 0);
    SetAlphaBlendEnable(gRenderInterface, 0);
    SetAlphaTestEnable(gRenderInterface, 0);
    SetDepthWrite(gRenderInterface, 0);
    SetDepthEnable(gRenderInterface, 0);
    // The first pass draws at source size from the target's corner: a 512-high source shown from v
    // 0 to 0.5 gives ph 256.
    const float pw = srcWidth * (right - left);
    const float ph = srcHeight * (bottom - top);
    const float stage[4][5] = {{0.0f, 0.0f, z, left, top},
                               {pw, 0.0f, z, right, top},
                               {pw, ph, z, right, bottom},
                               {0.0f, ph, z, left, bottom}};
    const d3d::Rect rect{0, 0, StageExtent(pw, target->width), StageExtent(ph, target->height)};
    EmitClearCarried(rect, 1, 0, 1.0f, 0);
    EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kScreenQuadStride, stage);
    EmitEndPass(scratch, &view->namedBinding);
    EmitResolveCarried(0, rect, TargetTexture(target), d3d::Point{0, 0}, 0.0f);
    EmitSetRenderTarget(scratch, 0, &target->surfaceA);
    if (target->surfaceA != nullptr) EmitReleaseResourceAt(scratch, &target->surfaceA);
    // Output goes to the screen again, so register 0 has to leave the blur target's size before
    // pass 1 begins.
    EmitVertexVector(0, kFilterClipSpan / screen.width, kFilterClipSpan / screen.height, 0.0f, 0.0f);
    EmitBeginPassByName(scratch, &view->namedBinding, technique, 1, 0);
    HandleRef texture = target->texture;
    EmitCallObject(scratch, &texture, 0);
  }
  EmitEndStates(view->blendSwitch, view->blendPreset, screen);
  EmitDrawInlineVertices(scratch, d3d::kPrimitiveQuadList, 4, kScreenQuadStride, quad.vertices);
  EmitEndPass(scratch, &view->namedBinding);
  return 1;
}

// Three textures in slots 0 to 2 put the effect in slot 3 and the declaration in slot 4.
void DrawScreenRectPass(FiveSlotMaterial* view, Vector4 corners[4], const int32_t viewport[4]) {
  DrawSlotQuad(view, view->slots, 3, kScreenRectTechnique, kScreenRectClipSpan, 0.0f, kScreenRectColourScale,
               kScreenRectDepthScale, corners, viewport);
}

// Sets the states and opens the object's pass, returning 1 with the pass still open: the caller
// records the draw and the end, and puts the cull word back from savedWordA.
uint32_t BeginEffectDraw(EffectDrawObject* object) {
  if (object == nullptr) return 0;
  const Screen screen = DeviceScreen();
  // Kept in the object, not a guard: the draw goes on after this returns.
  object->savedWordA = CullEnable(gRenderInterface);
  if (object->switchRequest != 0 && screen.veto == 0) {
    SetAlphaBlendEnable(gRenderInterface, 1);
    SetAlphaTestEnable(gRenderInterface, 1);
    SetBlendMode(gRenderInterface, object->stateWord);
  } else {
    SetAlphaBlendEnable(gRenderInterface, 0);
    SetAlphaTestEnable(gRenderInterface, 0);
  }
  SetPixelSamplerAddress(gRenderInterface, 0, object->samplerWord);
  if (object->savedWordA != 0) SetCullEnable(gRenderInterface, 0);
  // The states are already changed by now, so after a 0 from these two checks savedWordA still
  // holds the cull word to put back; after the 0 for a null object there is nothing to restore.
  if (GetGraphicsArrayEntry(&object->programRecord) == nullptr) return 0;
  if (ResolveHandle(&object->payloadRecord) == nullptr) return 0;
  alignas(16) uint8_t scratch[48];
  // Register 2 is only written for the offset technique. Offsets of 3 and 0 pick that technique
  // and give (0, 3 * kEffectOffsetScale, 0, 0); one non-zero offset is enough.
  if (object->offsetX == 0 && object->offsetY == 0) {
    EmitBeginPassByName(scratch, &object->programRecord, kEffectPlainTechnique, 0, 0);
  } else {
    EmitBeginPassByName(scratch, &object->programRecord, kEffectOffsetTechnique, 0, 0);
    EmitPixelVector(2, 0.0f, float(object->offsetX) * kEffectOffsetScale,
                    float(object->offsetY) * kEffectOffsetScale, 0.0f);
  }
  EmitSetVertexDeclaration(scratch, &object->payloadRecord);
  // Mended: a back-buffer size of 0 gives 0, not an infinity.
  const float x = screen.width != 0.0f ? kEffectTexelConstant / screen.width : 0.0f;
  const float y = screen.height != 0.0f ? kEffectTexelConstant / screen.height : 0.0f;
  EmitVertexVector(0, x, y, 0.0f, 0.0f);
  return 1;
}
