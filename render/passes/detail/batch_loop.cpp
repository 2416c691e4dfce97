/*
 * Serves the pass loops one batch at a time: it resolves the binding, checks bones and payload,
 * pairs end records with begins and uploads what the batch's shader reads. The caller's BatchLoop
 * carries the last effect, variant and payload from batch to batch, so unchanged state is not
 * written again. BatchAcceptable has to succeed before EmitVariantPayload and UploadBatchPalette
 * run, because those two index their tables unchecked.
 */
#include "render/passes/detail/batch_loop.h"

#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/pass_parameters.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"

namespace pass_detail {

bool ResolveBinding(HandleRef* binding, void** effect) {
  auto* game = static_cast<GameEffect*>(GetGraphicsArrayEntry(binding));
  // On failure *effect keeps its old value, so callers read it only after true.
  if (game == nullptr) return false;
  *effect = game->effect;
  return true;
}

uint32_t BeginFlags(const ModelRenderNode* node, bool withWordC) {
  uint32_t flags = node->nodeRecord.modeWord == 1 ? 1 : 0;
  // Mode word 1 with word C set gives 1 | 2 = 3; without withWordC the thread's word is not
  // consulted.
  if (withWordC && GetThreadRenderWordC(gRenderer.load()) != 0) flags |= 2;
  return flags;
}

int32_t PayloadIndex(const uint8_t* batch, bool upperFive) {
  int32_t index = BatchInt(batch, batch_field::kVariantNumber);
  // Variant number 3 with variant flag 2 gives 3 + 5 = 8; with flag 1 it stays 3.
  if (upperFive && BatchInt(batch, batch_field::kVariantFlag) >= 2) index += int32_t(kVariantUpperOffset);
  return index;
}

bool BatchAcceptable(const ModelRenderNode* node, uint32_t batch, const Matrix4* matrices, int32_t payload,
                     const BatchLoop& loop) {
  const ModelBatchView& view = node->batchViews[batch];
  for (int32_t k = 0; k < view.paletteBones; ++k) {
    const uint32_t bone = BatchBoneIndex(view.record, k);
    // Bone numbers start at 1: with 10 matrices, 1 to 10 pass. A 0 would make UploadBatchPalette
    // read before the array.
    if (bone == 0 || bone > node->matrixCount || matrices == nullptr) return false;
  }
  // An unchanged payload needs no check, since EmitVariantPayload returns early for it without
  // touching shaderHandles.
  if (payload != loop.lastPayload &&
      (payload < 0 || uint32_t(payload) >= kVariantHandleCount || node->shaderHandles == nullptr))
    return false;
  return true;
}

void UploadVariantFlags(ModelRenderNode* node, int32_t variant, BatchLoop* loop) {
  if (variant == loop->lastVariant) return;
  for (int32_t k = 1; k <= 4; ++k) {
    alignas(16) uint32_t flag[4];
    // Variant 2 sends 0, 1, 0, 0 to positions 128 to 131; a variant outside 1 to 4 clears all
    // four. This word is an integer, the other three carry the bits of the fill float.
    flag[0] = variant == k ? 1u : 0u;
    const float fill = kParameterFill;
    for (int w = 1; w < 4; ++w) std::memcpy(&flag[w], &fill, 4);
    UploadParameter(node, node->EntryAt(127 + uint32_t(k)), VectorValue(flag));
  }
  loop->lastVariant = variant;
}

void EmitVariantPayload(ModelRenderNode* node, int32_t payload, BatchLoop* loop) {
  if (payload == loop->lastPayload) return;
  loop->lastPayload = payload;
  alignas(16) uint8_t scratch[32];
  EmitSetVertexDeclaration(scratch, &node->shaderHandles[payload]);
}

void UploadNamedParameters(ModelRenderNode* node, uint32_t batch, NamedFilter filter) {
  if (node->batchParameterSets == nullptr) return;
  const ModelBatchView& view = node->batchViews[batch];
  const BatchParameterSet& set = node->batchParameterSets[batch];
  const uint32_t named = BatchWord(view.record, batch_field::kParameterCount);
  // Record, parameter set and view each bring their own count; stopping at the smallest keeps k
  // inside both tables.
  for (uint32_t k = 0; k < named && k < set.count && k < view.parameterCount; ++k) {
    const ShaderParameter* entry = &set.records[k];
    if (filter != NamedFilter::All) {
      const bool reserved = IsReservedParameterName(entry->name) != 0;
      if (reserved != (filter == NamedFilter::OnlyReserved)) continue;
    }
    const uint8_t* record = set.entryWords[k] ? set.entryWords[k] : view.valueRecords[k];
    // Mended: a parameter without a value record uploads nothing.
    if (record == nullptr) continue;
    // A count of 3 sends 48 bytes, a count of 0 is taken as 1 and sends 16; a sampler sends one
    // word.
    const uint32_t bytes =
        entry->kind == kShaderParamSampler ? 4 : 16 * (entry->count == 0 ? 1u : entry->count);
    UploadParameter(node, entry, ParameterValue{record + kValueRecordDataOffset, bytes});
  }
}

namespace {

// A bone's three palette registers: the first three rows of its transposed
// matrix, i.e. the matrix's first three columns, each with its translation
// term as w. Pure data movement, so both forms give the same bytes.
inline void StoreBoneRows(float (*rows)[4], const Matrix4& m) {
#if defined(__SSE2__)
  __m128 r0 = _mm_loadu_ps(&m.m[0]);
  __m128 r1 = _mm_loadu_ps(&m.m[4]);
  __m128 r2 = _mm_loadu_ps(&m.m[8]);
  __m128 r3 = _mm_loadu_ps(&m.m[12]);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  // The aligned stores need rows on a 16-byte boundary, which the palette's alignas gives; the
  // matrix itself may lie anywhere. r3 is dropped.
  _mm_store_ps(rows[0], r0);
  _mm_store_ps(rows[1], r1);
  _mm_store_ps(rows[2], r2);
#else
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) rows[c][r] = m.at(r, c);
#endif
}

}  // namespace

void UploadBatchPalette(ModelRenderNode* node, uint32_t batch, const Matrix4* matrices) {
  const ModelBatchView& view = node->batchViews[batch];
  const int32_t bones = view.paletteBones;
  alignas(16) float palette[kMaxPaletteBones * 3][4];
  for (int32_t b = 0; b < bones; ++b)
    StoreBoneRows(&palette[3 * b], matrices[BatchBoneIndex(view.record, b) - 1]);
  // Two bones make 6 registers, the second bone filling rows 3 to 5.
  const uint32_t registers = 3 * uint32_t(bones);
  UploadShaderParameter(node, node->EntryAt(126), VectorValue(palette, registers), registers & 0xFFFF);
}

void EmitEnd(const HandleRef* binding) {
  alignas(16) uint8_t scratch[32];
  EmitEndPass(scratch, binding);
}

void TrackEffect(BatchLoop* loop, void* effect) {
  if (effect == loop->lastEffect) return;
  // Before the first effect no bracket is open, so there is nothing to end.
  if (loop->lastEffect != nullptr) EmitEnd(&loop->binding);
  loop->effectPending = true;
  loop->lastEffect = effect;
}

void TrackPassKey(BatchLoop* loop, bool keyChanged) {
  if (!keyChanged) return;
  // Call after TrackEffect: a pending effect means the old bracket is already ended or none was
  // opened, and another end record would have no begin.
  if (!loop->effectPending) EmitEnd(&loop->binding);
  loop->keyPending = true;
}

bool BeginDue(const BatchLoop& loop) { return loop.effectPending || loop.keyPending; }

void ClearPending(BatchLoop* loop) { loop->effectPending = loop->keyPending = false; }

void CloseBracket(BatchLoop* loop) {
  if (GetGraphicsArrayEntry(&loop->binding) != nullptr && loop->lastEffect != nullptr)
    EmitEnd(&loop->binding);
}

}  // namespace pass_detail
