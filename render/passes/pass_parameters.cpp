/*
 * Uploads the values that draws share from the thread's view and the render settings: light and
 * shadow vectors, scalars, sample offsets, texture matrices and a few textures with their sampler
 * states. Thread view word A is the gate: UploadRenderSettingParameters runs only while it is
 * non-zero and leaves it alone, whereas SetThreadStateParameters clears it. Parameters go through
 * the node's entries, while textures and the thread vectors go straight to fixed slots and
 * registers.
 */
#include "render/passes/pass_parameters.h"

#include <cstring>

#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/batch_draw.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/node/parameter_upload.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/scene/render_view_state.h"
#include "render/views/view_camera.h"

namespace {

// The texture of a render-item handle word, or null.
d3d::Texture* ItemTexture(uint32_t handle) {
  HandleRef ref{handle, nullptr};
  auto* object = static_cast<GraphicsObject*>(GetRendererArrayEntry(&ref));
  return object ? static_cast<d3d::Texture*>(object->GetTexture()) : nullptr;
}

}  // namespace

void SetThreadStateParameters(ModelRenderNode* node, HandleRef) {
  if (node == nullptr) return;
  // The view vector stands ahead of the gate, so it goes up on every call that finds a view
  // camera, even when word A is zero.
  if (ViewCamera* view = GetThreadRenderWordA(gRenderer.load())) {
    const Vector4 vector = view->forward;
    UploadParameter(node, node->EntryAt(122), VectorValue(&vector));
  }
  RenderViewState* state = gRenderViewState.load();
  if (GetThreadViewWordA(state) == 0) return;
  // Cleared before the record is looked up, so a missing record also uses up the gate, and later
  // calls send only the view vector until the word is set again.
  SetThreadViewWordA(state, 0);
  ThreadViewRecord* record = ThreadRenderStateA(state);
  if (record == nullptr) return;
  const LightParamBlock& block = record->blockA;
  UploadParameter(node, node->EntryAt(155), VectorValue(kCameraRangeBlock));
  UploadParameter(node, node->EntryAt(107), VectorValue(block.vectorsA, 4));
  UploadParameter(node, node->EntryAt(106), VectorValue(block.vectorsB, 4));
  UploadParameter(node, node->EntryAt(138), VectorValue(&block.keyDirection));
  UploadParameter(node, node->EntryAt(139), VectorValue(&block.rim));
  UploadParameter(node, node->EntryAt(137), VectorValue(kShadowFadeBlock));
  UploadParameter(node, node->EntryAt(124), VectorValue(kShadowBiasBlock));
  UploadParameter(node, node->EntryAt(125), VectorValue(kShadowScaleBlock));
  alignas(16) uint8_t scratch[32];
  HandleRef texture{record->pair.first, nullptr};
  if (GetRendererArrayEntry(&texture) != nullptr) {
    EmitCallObject(scratch, &texture, kThreadTextureSlotB);
    SetPixelSamplerAddress(gRenderInterface, kThreadTextureSlotB, 0);
    SetPixelSamplerFilter(gRenderInterface, kThreadTextureSlotB, 2);
    EmitVertexFloatConstants(scratch, kThreadVectorRegisterC, ThreadViewVectorC(state), 1);
    EmitPixelFloatConstants(scratch, kThreadVectorRegisterA, ThreadViewVectorA(state), 1);
    EmitPixelFloatConstants(scratch, kThreadVectorRegisterB, ThreadViewVectorB(state), 1);
    EmitPixelFloatConstants(scratch, kThreadVectorRegisterC, ThreadViewVectorC(state), 1);
  } else {
    // With no texture to bind, null replaces whatever slot 14 held, so a later draw does not
    // sample an earlier one's texture; registers 194 to 196 are not written.
    EmitSetTexture(scratch, nullptr, kThreadTextureSlotB);
  }
  if (GetThreadViewWordB(state) != 0 && GetThreadViewWordC(state) != 0) {
    EmitSetTexture(scratch, ItemTexture(GetThreadViewWordB(state)), kThreadTextureSlotA);
    SetPixelSamplerAddress(gRenderInterface, kThreadTextureSlotA, 2);
    SetPixelSamplerFilter(gRenderInterface, kThreadTextureSlotA, 2);
  } else {
    EmitSetTexture(scratch, nullptr, kThreadTextureSlotA);
  }
}

void UploadRenderSettingParameters(ModelRenderNode* node) {
  if (node == nullptr) return;
  RenderViewState* state = gRenderViewState.load();
  if (GetThreadViewWordA(state) == 0) return;
  // ScalarValue holds an address, so the returned floats need storage here.
  const float scalars[4] = {GetRenderViewPassValue(state), GetThreadViewFloatA(state),
                            GetRenderViewLightNear(state), GetRenderViewLightFar(state)};
  UploadParameter(node, node->EntryAt(140), ScalarValue(&scalars[0]));
  UploadParameter(node, node->EntryAt(127), ScalarValue(&scalars[1]));
  UploadParameter(node, node->EntryAt(141), ScalarValue(&scalars[2]));
  UploadParameter(node, node->EntryAt(142), ScalarValue(&scalars[3]));
  float a = GetRenderViewTargetWidth(state);
  float b = GetRenderViewTargetHeight(state);
  float sx = kSampleFallbackScale;
  float sy = kSampleFallbackScale;
  // One zero size puts both axes on the fallback scale. For 1280 by 720 and r = 1, tap 1 gets
  // 0.866 / 1280 = 0.000677 and 0.5 / 720 = 0.000694.
  if (a != 0.0f && b != 0.0f) {
    sx = 1.0f / a;
    sy = 1.0f / b;
  }
  const float r = GetThreadViewFloatB(state);
  sx = sx * r;
  sy = sy * r;
  alignas(16) float offsets[12][4];
  for (int i = 0; i < 12; ++i) {
    offsets[i][0] = sx * kSampleOffsetX[i];
    offsets[i][1] = sy * kSampleOffsetY[i];
    offsets[i][2] = 0.0f;
    offsets[i][3] = 0.0f;
  }
  UploadParameter(node, node->EntryAt(145), VectorValue(offsets, 12));
  Matrix4 t;
  MatrixIdentity(&t);
  // Maps clip space to texture space, with the translation in row 3: at a target width of 1280, x
  // = -1 becomes -0.5 + 0.5 + 0.5 / 1280 = 0.00039, half a texel in. Unlike the offsets, a zero
  // width falls back for x alone.
  t.at(0, 0) = kTextureSpaceS;
  t.at(1, 1) = kTextureSpaceT;
  a = GetRenderViewTargetWidth(state);
  b = GetRenderViewTargetHeight(state);
  // Mended: a zero divisor takes the fallback scale, as the offsets do.
  t.at(3, 0) = kTextureSpaceS + (a != 0.0f ? kTextureSpaceS / a : kTextureSpaceS * kSampleFallbackScale);
  t.at(3, 1) = kTextureSpaceS - (b != 0.0f ? kTextureSpaceS / b : kTextureSpaceS * kSampleFallbackScale);
  t.at(3, 2) = 0.0f;
  Matrix4 p;
  Matrix4 upload;
  // The setting picks the matrices as it picks the texture in BindSettingsTexture: 0 sends A and A
  // x T, 1 also sends C and puts B between A and T, and other values send no matrix.
  switch (GetRenderSettingC(state)) {
    case 0:
      MatrixTranspose(&upload, *RenderViewMatrixA(state));
      UploadParameter(node, node->EntryAt(119), MatrixValue(&upload));
      SdkMatrixMultiply(&p, *RenderViewMatrixA(state), t);
      MatrixTranspose(&upload, p);
      UploadParameter(node, node->EntryAt(121), MatrixValue(&upload));
      break;
    case 1:
      MatrixTranspose(&upload, *RenderViewMatrixC(state));
      UploadParameter(node, node->EntryAt(143), MatrixValue(&upload));
      MatrixTranspose(&upload, *RenderViewMatrixA(state));
      UploadParameter(node, node->EntryAt(119), MatrixValue(&upload));
      SdkMatrixMultiply(&p, *RenderViewMatrixA(state), *RenderViewMatrixB(state));
      // p is input and output at once, which SdkMatrixMultiply has to allow.
      SdkMatrixMultiply(&p, p, t);
      MatrixTranspose(&upload, p);
      UploadParameter(node, node->EntryAt(121), MatrixValue(&upload));
      break;
    default:
      break;
  }
}

// Compares all 16 bytes, so name must have 16 readable bytes and the same padding after its text
// as CopyName16 leaves; case counts too.
uint32_t IsReservedParameterName(const char name[16]) {
  // Filled once, before the first comparison, whichever thread comes first.
  static const struct Names {
    Name16 names[5];
    Names() {
      for (int i = 0; i < 5; ++i) CopyName16(&names[i], kReservedParameterNames[i]);
    }
  } reserved;
  if (name == nullptr) return 0;
  for (const Name16& n : reserved.names)
    if (std::memcmp(n.text, name, 16) == 0) return 1;
  return 0;
}

void BindSettingsTexture() {
  RenderViewState* state = gRenderViewState.load();
  const uint32_t mode = GetRenderSettingC(state);
  d3d::Texture* texture =
      mode == 0 ? GetRenderSettingA(state) : (mode == 1 ? GetRenderSettingB(state) : nullptr);
  alignas(16) uint8_t scratch[32];
  // For a mode other than 0 or 1, or a null texture, slot 12 keeps its texture, yet the sampler
  // states are still set.
  if (texture != nullptr) EmitSetTexture(scratch, texture, kSettingsTextureSlot);
  SetPixelSamplerAddress(gRenderInterface, kSettingsTextureSlot, 2);
  SetPixelSamplerFilter(gRenderInterface, kSettingsTextureSlot, 1);
}

void UploadSharedPassParameters(ModelRenderNode* node, HandleRef binding) {
  // Has to come before SetThreadStateParameters, which zeroes word A: in the other order the
  // scalars, offsets and matrices would be skipped.
  UploadRenderSettingParameters(node);
  UploadNodeTransforms(node);
  SetThreadStateParameters(node, binding);
  BindSettingsTexture();
  const FixedRegisterEntries entries = GetFixedRegisterEntries();
  UploadParameter(node, entries.a, VectorValue(kOneVector));
  UploadParameter(node, entries.b, VectorValue(kOneVector));
  UploadParameter(node, entries.c, ScalarValue(&kOneScalar));
}
