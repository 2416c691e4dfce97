/*
 * Draws a model render node by recording commands batch by batch: a batch that passes
 * BatchAcceptable gets its variant flags, payload and palette, then its draw. The context-scoped
 * pass resolves its program once and opens at most one begin record, while the other two share a
 * loop that opens a new one when the effect or pass key changes. After a begin record the node
 * transforms and thread state are uploaded again, ahead of the batch's own values. BatchLoop
 * carries the binding and bracket state from batch to batch.
 */
#include "render/passes/object_passes.h"

#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/batch_draw.h"
#include "render/passes/detail/batch_loop.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/pass_parameters.h"
#include "render/renderer.h"

using namespace pass_detail;

uint32_t DrawPassObjectContextScoped(ModelRenderNode* node) {
  if (node == nullptr || GetThreadRenderWordA(gRenderer.load()) == nullptr) return 0;
  BatchLoop loop;
  loop.binding = node->programHandleA;
  void* effect = nullptr;
  if (!ResolveBinding(&loop.binding, &effect)) return 0;
  // Saved after both early returns, so every path from here reaches the restore at the end.
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  UploadNodeTransforms(node);
  // This call leaves thread view word A at zero, so the repeat after the begin record sends the
  // view vector but skips the state block unless the word is set again.
  SetThreadStateParameters(node, loop.binding);
  SetAlphaBlendEnable(gRenderInterface, 1);
  SetAlphaTestEnable(gRenderInterface, 0);
  SetCullEnable(gRenderInterface, 0);
  bool begun = false;
  alignas(16) uint8_t scratch[48];
  const Matrix4* matrices = node->skinMatrices;
  for (uint32_t i = 0; i < node->batchCount && node->batchViews; ++i) {
    const uint8_t* batch = node->batchViews[i].record;
    const int32_t payload = PayloadIndex(batch, true);
    if (!BatchAcceptable(node, i, matrices, payload, loop)) continue;
    // Opened by the first acceptable batch, so rejected leading batches record no begin.
    if (!begun) {
      EmitBeginPassByName(scratch, &loop.binding, kContextScopedTechnique, 0, 0);
      UploadNodeTransforms(node);
      SetThreadStateParameters(node, loop.binding);
      begun = true;
    }
    UploadVariantFlags(node, BatchInt(batch, batch_field::kVariantNumber), &loop);
    EmitVariantPayload(node, payload, &loop);
    UploadBatchPalette(node, i, matrices);
    EmitPassBatchDraw(node, i);
  }
  if (GetGraphicsArrayEntry(&loop.binding) != nullptr && effect != nullptr) EmitEnd(&loop.binding);
  RestoreRenderContextState(&saved);
  return 1;
}

namespace {

// The batch loop the flagged and own-key passes share: every batch under the
// program of `program`, runs of batches with one effect and one pass key
// bracketed by a type-6 begin record that carries `beginKey`.
void DrawKeyedBatchRuns(ModelRenderNode* node, const HandleRef& program, uint32_t beginKey, uint32_t flags) {
  BatchLoop loop;
  alignas(16) uint8_t scratch[48];
  const Matrix4* matrices = node->skinMatrices;
  for (uint32_t i = 0; i < node->batchCount && node->batchViews; ++i) {
    const uint8_t* batch = node->batchViews[i].record;
    loop.binding = program;
    void* effect = nullptr;
    if (!ResolveBinding(&loop.binding, &effect)) continue;
    const int32_t variant = BatchInt(batch, batch_field::kVariantNumber);
    if (!BatchAcceptable(node, i, matrices, variant, loop)) continue;
    TrackEffect(&loop, effect);
    const uint32_t passKey = BatchWord(batch, batch_field::kPassKey);
    // lastPassKey moves only when a begin is recorded: after a begin with key 7, a batch of key 7
    // reports no change and one of key 9 does. Rejected batches never get here, so they cannot
    // split a run.
    TrackPassKey(&loop, passKey != loop.lastPassKey);
    if (BeginDue(loop)) {
      EmitBeginPassByIndex(scratch, &loop.binding, beginKey, flags, 0);
      UploadNodeTransforms(node);
      SetThreadStateParameters(node, loop.binding);
      loop.lastPassKey = passKey;
      ClearPending(&loop);
    }
    UploadVariantFlags(node, variant, &loop);
    EmitVariantPayload(node, variant, &loop);
    UploadBatchPalette(node, i, matrices);
    EmitPassBatchDraw(node, i);
  }
  CloseBracket(&loop);
}

}  // namespace

uint32_t DrawPassObjectFlagged(ModelRenderNode* node, uint32_t flag) {
  if (node == nullptr) return 1;
  const uint32_t flags = BeginFlags(node, true);
  UploadParameter(node, node->EntryAt(153), ScalarValue(&node->shaderScalar));
  // Any non-zero flag becomes key 1, so 8 and 1 record the same begin key.
  DrawKeyedBatchRuns(node, node->programHandleB, flag != 0 ? 1 : 0, flags);
  return 1;
}

uint32_t DrawPassObjectOwnKey(ModelRenderNode* node) {
  if (node == nullptr) return 1;
  const FixedRegisterEntries entries = GetFixedRegisterEntries();
  UploadParameter(node, entries.a, VectorValue(kOneVector));
  UploadParameter(node, entries.b, VectorValue(kOneVector));
  UploadParameter(node, node->EntryAt(153), ScalarValue(&node->shaderScalar));
  const uint32_t flags = BeginFlags(node, true);
  DrawKeyedBatchRuns(node, node->programHandleC, node->passKey, flags);
  return 1;
}
