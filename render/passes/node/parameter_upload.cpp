/*
 * Sends a model node's shader parameters out as constants or texture bindings.
 * UploadShaderParameter picks the route from the entry's kind and trims the register count to the
 * bytes supplied; the node-level functions gather matrices and sizes and pass them through it.
 * They find their entries by fixed index, so those must be filled in beforehand.
 */
#include "render/passes/node/parameter_upload.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/views/view_camera.h"

namespace {

// The "both" kind passes both tests, so one call sends the same data to the vertex and the pixel
// constants at the same register number.
void EmitFloat(uint32_t kind, uint32_t reg, const void* data, uint32_t count) {
  alignas(16) uint8_t scratch[32];
  if (kind == kShaderParamVertexFloat || kind == kShaderParamBothFloat)
    EmitVertexFloatConstants(scratch, reg, data, count);
  if (kind == kShaderParamPixelFloat || kind == kShaderParamBothFloat)
    EmitPixelFloatConstants(scratch, reg, data, count);
}

void EmitBool(uint32_t kind, uint32_t reg, const void* data, uint32_t count) {
  alignas(16) uint8_t scratch[32];
  if (kind == kShaderParamVertexBool || kind == kShaderParamBothBool)
    EmitVertexBoolConstants(scratch, reg, data, count);
  if (kind == kShaderParamPixelBool || kind == kShaderParamBothBool)
    EmitPixelBoolConstants(scratch, reg, data, count);
}

void BindTexture(ModelRenderNode* node, uint32_t reg, ParameterValue value) {
  // Fewer than 4 bytes cannot hold the texture index, so nothing is bound.
  if (node == nullptr || node->handleRecords == nullptr || value.bytes < 4) return;
  int32_t index;
  std::memcpy(&index, value.data, 4);
  if (index < 0 || index >= node->handleCount) return;
  // The node's record keeps the object it resolves to; recording threads
  // drawing one node at once refresh it through an atomic store.
  HandleRef* record = &node->handleRecords[index];
  // The copy starts with a null object, so the lookup begins from the handle alone and not from
  // the pointer kept in the record.
  HandleRef copy{record->handle, nullptr};
  void* object = GetRendererArrayEntry(&copy);
  // The result is stored even when null, which clears a pointer kept from an earlier draw. Relaxed
  // order protects the pointer itself and orders no other memory.
  std::atomic_ref<void*>(record->object).store(object, std::memory_order_relaxed);
  if (object == nullptr) return;
  alignas(16) uint8_t scratch[32];
  EmitCallObject(scratch, &copy, reg);
  SetPixelSamplerAddress(gRenderInterface, reg, node->bindingStateWord);
  SetPixelSamplerFilter(gRenderInterface, reg, 2);
}

}  // namespace

void UploadShaderParameter(ModelRenderNode* node, const ShaderParameter* entry, ParameterValue value,
                           uint32_t count) {
  if (entry == nullptr || entry->reg == 0xFFFF) return;
  const uint32_t kind = entry->kind;
  const uint32_t reg = entry->reg;
  if (kind == kShaderParamSampler) {
    BindTexture(node, reg, value);
    return;
  }
  const bool floatKind =
      kind == kShaderParamVertexFloat || kind == kShaderParamPixelFloat || kind == kShaderParamBothFloat;
  const bool boolKind =
      kind == kShaderParamVertexBool || kind == kShaderParamPixelBool || kind == kShaderParamBothBool;
  if (!floatKind && !boolKind) return;
  alignas(16) float staged[4] = {kParameterFill, kParameterFill, kParameterFill, kParameterFill};
  const void* data = value.data;
  const uint32_t held = value.data ? value.bytes : 0;
  // Scalar forms fill just the first component and leave the rest at kParameterFill. Form 1 copies
  // the bits as they are, while form 2 converts an integer, so a word of 3 becomes 3.0. A value
  // under 4 bytes counts as 0, and at most one register is sent.
  if (floatKind && (entry->valueForm == 1 || entry->valueForm == 2)) {
    uint32_t word = 0;
    if (held >= 4) std::memcpy(&word, value.data, 4);
    if (entry->valueForm == 1)
      std::memcpy(&staged[0], &word, 4);
    else
      staged[0] = float(int32_t(word));
    data = staged;
    count = std::min(count, 1u);
  } else if (held < 16 * count) {
    // Mended: the count is cut to what the value holds; a value shorter than
    // one register goes in a zeroed vector.
    if (held < 16) {
      std::memcpy(staged, value.data, held);
      data = staged;
      count = std::min(count, 1u);
    } else {
      // Only whole registers are sent: a count of 4 asks for 64 bytes, and a value of 40 gives 40
      // / 16 = 2. A value of 8 bytes goes through the staged vector instead, with kParameterFill
      // in the last two components.
      count = held / 16;
    }
  }
  if (floatKind)
    EmitFloat(kind, reg, data, count);
  else
    EmitBool(kind, reg, data, count);
}

void UploadParameter(ModelRenderNode* node, const ShaderParameter* entry, ParameterValue value) {
  if (entry != nullptr) UploadShaderParameter(node, entry, value, entry->count);
}

void UploadNodeTransforms(ModelRenderNode* node) {
  if (node == nullptr) return;
  Renderer* renderer = gRenderer.load();
  Matrix4 m;
  MatrixTranspose(&m, *GetThreadMatrixBlock(renderer));
  UploadParameter(node, node->EntryAt(118), MatrixValue(&m));
  // Without a current view entry 117 is skipped, while the thread's matrix and the node matrix are
  // still sent.
  if (ViewCamera* view = GetThreadRenderWordA(renderer)) {
    MatrixTranspose(&m, view->view);
    UploadParameter(node, node->EntryAt(117), MatrixValue(&m));
  }
  // A count of 3 sends the first 48 of the transposed matrix's 64 bytes and leaves out the last
  // four floats.
  MatrixTranspose(&m, node->nodeMatrix());
  // Three registers: the node matrix as a one-bone palette.
  UploadShaderParameter(node, node->EntryAt(126), MatrixValue(&m), 3);
}

void UploadRenderSettingsParameters(ModelRenderNode* node) {
  if (node == nullptr) return;
  RenderViewState* state = gRenderViewState.load();
  // A nonzero counter skips everything here, including the node transforms at the end.
  if (GetThreadViewCounter(state) != 0) return;
  Matrix4 m;
  // The render settings' matrix is their shadow warp matrix (matrix B).
  if (const Matrix4* settings = RenderViewMatrixB(state)) {
    MatrixTranspose(&m, *settings);
    UploadParameter(node, node->EntryAt(120), MatrixValue(&m));
  }
  // Word 0 the second float, word 1 the first: the first float's value is
  // its own word, the second's runs on into the first.
  const float pair[2] = {GetRenderViewTargetHeight(state), GetRenderViewTargetWidth(state)};
  // Entry 141 gets the width alone, and entry 142 the height followed by the width. Both are
  // shorter than one register, so UploadShaderParameter stages them before sending.
  UploadParameter(node, node->EntryAt(141), ParameterValue{&pair[1], 4});
  UploadParameter(node, node->EntryAt(142), ParameterValue{&pair[0], 8});
  UploadNodeTransforms(node);
}
