/*
 * Records the draw commands of a model node's batches: vertex streams and index buffer first, then
 * one indexed triangle strip. The overlay and skinned draws are built on that plain batch draw,
 * uploading their parameters before calling it. Batches that are missing or not drawable are
 * skipped without recording anything. Render states go through the shared render interface, so
 * code that changes them has to put them back.
 */
#include "render/passes/batch_draw.h"

#include <cstring>

#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/node/model_render_node.h"
#include "render/passes/node/parameter_upload.h"

namespace {

// Gives null unless batch `b` exists and is drawable. Callers rely on this bounds check before
// they index the node's other per-batch arrays with `b`.
const ModelBatchView* DrawableView(const ModelRenderNode* node, uint32_t b) {
  if (node == nullptr || node->batchViews == nullptr || b >= node->batchCount) return nullptr;
  const ModelBatchView* view = &node->batchViews[b];
  return view->drawable ? view : nullptr;
}

ShaderParameter FixedEntry(const char* name, uint16_t reg, uint32_t form, uint32_t kind) {
  ShaderParameter entry{};
  Name16 key;
  CopyName16(&key, name);
  std::memcpy(entry.name, key.text, 16);
  entry.reg = reg;
  entry.count = 1;
  entry.valueForm = form;
  entry.kind = kind;
  return entry;
}

}  // namespace

void EmitBatchStreamRecord(ModelRenderNode* node, uint32_t b, uint32_t slot, uint32_t stream,
                           uint32_t offset) {
  const ModelBatchView* view = DrawableView(node, b);
  if (view == nullptr || stream >= view->streamCount) return;
  // Each bit of `altMask` moves one stream to the alternate buffers while `altSelect` is set: mask
  // 0x5 moves streams 0 and 2. Streams from 32 up stay on the normal buffers, since shifting a
  // 32-bit mask that far is undefined.
  const bool alternate = node->altSelect != 0 && stream < 32 && ((node->altMask >> stream) & 1) != 0;
  d3d::VertexBuffer*** buffers = alternate ? node->altVertexBuffers : node->vertexBuffers;
  const BatchFormat* formats = alternate ? node->altBatchFormats : node->batchFormats;
  if (buffers == nullptr || formats == nullptr || buffers[b] == nullptr) return;
  alignas(16) uint8_t scratch[32];
  EmitSetStreamSource(scratch, slot, buffers[b][stream], offset, formats[b].stride);
}

// Returns 1 when a draw was recorded and 0 when the batch was skipped, which lets callers combine
// several results.
uint32_t EmitPassBatchDraw(ModelRenderNode* node, uint32_t b) {
  const ModelBatchView* view = DrawableView(node, b);
  if (view == nullptr || node->indexBuffers == nullptr || node->indexBuffers[b] == nullptr) return 0;
  const uint32_t indices = node->batchMarks[b];
  // Mended: a strip of fewer than 3 indices has no primitive.
  if (indices < 3) return 0;
  alignas(16) uint8_t scratch[32];
  EmitBatchStreamRecord(node, b, 0, 0, 0);
  const uint32_t set = BatchWord(view->record, batch_field::kStreamSet);
  const PassStreamSet* sets = node->streamSets;
  if (sets != nullptr && set < node->streamSetCount && sets[set].enabled != 0 && sets[0].streamCount > 0 &&
      sets[set].bufferNumbers != nullptr) {
    // Set 0 decides how many extra slots are filled, whichever set the batch names. If set 0
    // counts 4 and the chosen set 2, slots 1 and 2 are visited and the loop ends at 3.
    const int32_t extra = sets[0].streamCount;
    for (int32_t k = 1; k <= extra; ++k) {
      // Mended: the list holds the set's own count of entries, and each
      // buffer must be one of the batch's streams.
      if (k > sets[set].streamCount) break;
      // The list numbers buffers from the one after stream 0, so entry 0 means stream 1.
      const uint32_t n = sets[set].bufferNumbers[k - 1] + 1;
      // A skipped entry leaves its slot unbound by this draw, while later entries keep their own
      // slot numbers.
      if (n >= view->streamCount) continue;
      const bool alternate = node->altSelect != 0 && n < 32 && ((node->altMask >> n) & 1) != 0;
      d3d::VertexBuffer*** table = alternate ? node->altVertexBuffers : node->vertexBuffers;
      if (table == nullptr || table[b] == nullptr) continue;
      EmitSetStreamSource(scratch, uint32_t(k), table[b][n], 0, kMorphDeltaBytes);
    }
  }
  EmitSetIndexBuffer(scratch, node->indexBuffers[b]);
  // A strip of n indices makes n - 2 triangles, so 10 indices draw 8. The check for fewer than 3
  // keeps this unsigned subtraction from wrapping.
  EmitDrawIndexed(scratch, d3d::kPrimitiveTriangleStrip, 0, 0, indices - 2);
  return 1;
}

// Not a ScopedRenderState: the pass code's own bracket, whose record the
// passes keep and give back on each of their ends.
void SaveRenderContextState(RenderContextStateRecord* record) {
  record->blendMode = BlendMode(gRenderInterface);
  record->alphaBlendEnable = AlphaBlendEnable(gRenderInterface);
  record->alphaTestEnable = AlphaTestEnable(gRenderInterface);
  record->wordA = CullEnable(gRenderInterface);
}

// Writes back all four words, so the record must have been filled by SaveRenderContextState first;
// `wordA` carries the cull enable.
void RestoreRenderContextState(const RenderContextStateRecord* record) {
  SetBlendMode(gRenderInterface, record->blendMode);
  SetAlphaBlendEnable(gRenderInterface, record->alphaBlendEnable);
  SetAlphaTestEnable(gRenderInterface, record->alphaTestEnable);
  SetCullEnable(gRenderInterface, record->wordA);
}

FixedRegisterEntries GetFixedRegisterEntries() {
  // Filled completely before any thread reads them (a function-local
  // static is made once, whichever thread comes first).
  static const ShaderParameter entries[3] = {
      FixedEntry(kFixedRegisterNameA, kFixedRegisterA, 0, kShaderParamBothFloat),
      FixedEntry(kFixedRegisterNameB, kFixedRegisterB, 0, kShaderParamBothFloat),
      FixedEntry(kFixedRegisterNameC, kFixedRegisterC, 1, kShaderParamPixelFloat)};
  return FixedRegisterEntries{&entries[0], &entries[1], &entries[2]};
}

// Mode 0 draws the batch plainly, mode 1 draws only the overlay, mode 2 draws the batch and then
// the overlay on top; other modes draw nothing. The result is 1 if either draw was recorded.
uint32_t DrawMeshWithOverlay(ModelRenderNode* node, uint32_t b) {
  if (node == nullptr || node->batchStates == nullptr || b >= node->batchCount) return 0;
  const BatchOverlayRecord& record = node->batchStates[b];
  uint32_t result = 0;
  switch (record.mode) {
    case 0:
      return EmitPassBatchDraw(node, b);
    case 1:
      break;
    case 2:
      result = EmitPassBatchDraw(node, b);
      break;
    default:
      return 0;
  }
  const FixedRegisterEntries entries = GetFixedRegisterEntries();
  // Only the record's three colour channels are scaled; alpha is the fixed overlay value.
  alignas(16)
      const float colour[4] = {record.colour[0] * kOverlayColourScale, record.colour[1] * kOverlayColourScale,
                               record.colour[2] * kOverlayColourScale, kOverlayAlpha};
  ScopedRenderState cull(RenderWord::kCullEnable);
  UploadParameter(node, entries.a, VectorValue(colour));
  UploadParameter(node, entries.b, VectorValue(colour));
  SetCullEnable(gRenderInterface, record.contextWord);
  alignas(16) uint8_t scratch[32];
  EmitSetRenderState(scratch, kOverlayRenderState, kOverlayRenderStateValue);
  result |= EmitPassBatchDraw(node, b);
  // The state is set to 0 after the overlay, not to a value read beforehand, so later draws start
  // from 0.
  EmitSetRenderState(scratch, kOverlayRenderState, 0);
  return result;
}

void DrawSkinnedBatch(ModelRenderNode* node) {
  if (node == nullptr || node->owner() == nullptr || node->batchViews == nullptr || node->batchCount == 0)
    return;
  const RenderNodeBData* table = GetBatchTable(node->owner());
  if (table == nullptr || BatchTableCount(table) == 0) return;
  const uint8_t* batch = BatchRecord(table, 0);
  // The bone indices the batch table holds from batch 0's first one on.
  const uint64_t held = (uint64_t(BatchTableCount(table)) * kModelBatchBytes - batch_field::kBoneIndices) / 4;
  // The stored count is limited from below by 0 and from above by the palette's size and by the
  // indices the table holds, so neither the reads nor the palette writes run over.
  int32_t bones = BatchInt(batch, batch_field::kBoneCount);
  if (bones < 0) bones = 0;
  if (bones > kMaxSkinnedBatchBones) bones = kMaxSkinnedBatchBones;
  if (uint64_t(bones) > held) bones = int32_t(held);
  for (int32_t k = 0; k < bones; ++k) {
    const uint32_t bone = BatchBoneIndex(batch, k);
    // Bone indices count from 1: with 4 matrices, 1 to 4 are valid and name skin matrices 0 to 3.
    // One bad index drops the whole draw, and this loop finishes before anything is uploaded.
    if (bone == 0 || bone > node->matrixCount || node->skinMatrices == nullptr) return;
  }
  UploadParameter(node, node->EntryAt(153), ScalarValue(&node->shaderScalar));
  alignas(16) float palette[kMaxSkinnedBatchBones * 3][4];
  for (int32_t k = 0; k < bones; ++k) {
    Matrix4 t;
    // The matrices use row vectors with translation in the last row. Transposing moves translation
    // into the fourth column, so the first three rows (48 bytes) hold all of an affine matrix.
    MatrixTranspose(&t, node->skinMatrices[BatchBoneIndex(batch, k) - 1]);
    std::memcpy(palette[3 * k], t.m, 48);
  }
  // Each bone takes three four-float vectors: 2 bones upload 6, with the second bone's at palette
  // rows 3 to 5.
  UploadShaderParameter(node, node->EntryAt(126), VectorValue(palette, 3 * uint32_t(bones)),
                        uint32_t(3 * bones) & 0xFFFF);
  EmitPassBatchDraw(node, 0);
}
