#include "render/passes/skinned_mesh_pass.h"

#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/passes/batch_draw.h"
#include "render/passes/detail/batch_loop.h"
#include "render/passes/list_passes.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/object_passes.h"
#include "render/passes/pass_parameters.h"
#include "render/passes/pass_targets.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"

using namespace pass_detail;

namespace {

// One item of the reduced passes: the technique begun at the first drawn
// item, variant flags, variant declaration, palette and draw.
struct ReducedLoop {
  HandleRef binding;
  uint32_t commit;
  bool begun = false;
  BatchLoop filters;
};

void DrawReducedItem(ModelRenderNode* pass, uint32_t s, ReducedLoop* loop) {
  const uint8_t* item = pass->batchViews[s].record;
  const int32_t payload = PayloadIndex(item, true);
  const Matrix4* matrices = pass->skinMatrices;
  if (!BatchAcceptable(pass, s, matrices, payload, loop->filters)) return;
  if (!loop->begun) {
    alignas(16) uint8_t scratch[48];
    EmitBeginPassByName(scratch, &loop->binding, kReducedTechniqueName, 0, loop->commit);
    UploadRenderSettingsParameters(pass);
    loop->begun = true;
  }
  UploadVariantFlags(pass, BatchInt(item, batch_field::kVariantNumber), &loop->filters);
  EmitVariantPayload(pass, payload, &loop->filters);
  UploadBatchPalette(pass, s, matrices);
  EmitPassBatchDraw(pass, s);
}

// The begin's commit flag: 1 for a node of mode word 1. Mended: not once
// the thread's counter is raised. The commit writes the effect's stored
// parameters over the registers, and with the counter raised the settings
// and transforms a caster needs are not uploaded again after it: the first
// caster's stay only while no commit overwrites them, so every later caster
// of the frame would draw through stale matrices and miss the map.
uint32_t ReducedCommit(const ModelRenderNode* node) {
  if (GetThreadViewCounter(gRenderViewState.load()) != 0) return 0;
  return node->nodeRecord.modeWord == 1 ? 1 : 0;
}

void CloseReduced(ReducedLoop* loop, void* effect) {
  if (GetGraphicsArrayEntry(&loop->binding) != nullptr && effect != nullptr) EmitEnd(&loop->binding);
  IncThreadViewCounter(gRenderViewState.load());
}

}  // namespace

uint32_t RunSkinnedMeshPass(ModelRenderNode* pass) {
  if (pass == nullptr) return 1;
  const uint32_t flags = BeginFlags(pass, true);
  UploadParameter(pass, pass->EntryAt(154), MatrixValue(&pass->nodeMatrix()));
  UploadParameter(pass, pass->EntryAt(153), ScalarValue(&pass->shaderScalar));
  RenderViewState* state = gRenderViewState.load();
  BatchLoop loop;
  alignas(16) uint8_t scratch[48];
  const Matrix4* matrices = pass->skinMatrices;
  for (uint32_t i = 0; i < pass->batchCount && pass->batchViews; ++i) {
    if (pass->batchWords[i] == 0xFFFFFFFFu) continue;
    const uint8_t* item = pass->batchViews[i].record;
    loop.binding = pass->skinnedHandle;
    void* effect = nullptr;
    if (!ResolveBinding(&loop.binding, &effect)) continue;
    const int32_t payload = PayloadIndex(item, true);
    if (!BatchAcceptable(pass, i, matrices, payload, loop)) continue;
    const uint32_t drawFlags = BatchWord(item, batch_field::kDrawFlags);
    SetCullEnable(gRenderInterface, (drawFlags & 2) ? 1 : 0);
    TrackEffect(&loop, effect);
    const uint32_t stateKey = BatchWord(item, batch_field::kPassKey);
    TrackPassKey(&loop, stateKey != loop.lastPassKey);
    if (BeginDue(loop)) {
      const uint32_t w = GetThreadViewWordF(state);
      EmitBeginPassByIndex(scratch, &loop.binding, 0, flags, 0);
      loop.lastPassKey = w != 0 ? 1 : stateKey;
      UploadSharedPassParameters(pass, loop.binding);
      ClearPending(&loop);
    }
    UploadVariantFlags(pass, BatchInt(item, batch_field::kVariantNumber), &loop);
    EmitVariantPayload(pass, payload, &loop);
    UploadNamedParameters(pass, i, NamedFilter::All);
    if (pass->batchParameterSets) {
      const float scalar = pass->batchParameterSets[i].phase;
      UploadParameter(pass, pass->EntryAt(152), ScalarValue(&scalar));
    }
    if (GetThreadViewWordF(state) != 0) {
      SharedTextureHolder* holder = gSharedTextureHolder.load();
      EmitSetTexture(scratch, holder ? holder->texture : nullptr, 0);
      alignas(16) const float k[4] = {kSkinnedStateXY, kSkinnedStateXY, kSkinnedStateZ, kSkinnedStateW};
      EmitPixelFloatConstants(scratch, kThreadStateRegisterA, k, 1);
      EmitPixelFloatConstants(scratch, kThreadStateRegisterB, ThreadViewVectorD(state), 1);
    }
    UploadBatchPalette(pass, i, matrices);
    EmitPassBatchDraw(pass, i);
  }
  CloseBracket(&loop);
  return 1;
}

void DrawSkinnedMeshPassList(ModelRenderNode* const* list, uint32_t count) {
  // Mended: empty leading slots are passed over, so the first model present
  // gives the list its effect and mode.
  while (list != nullptr && count != 0 && list[0] == nullptr) {
    ++list;
    --count;
  }
  if (list == nullptr || count == 0) return;
  ModelRenderNode* first = list[0];
  ReducedLoop loop;
  loop.binding = first->skinnedHandle;
  void* effect = nullptr;
  if (!ResolveBinding(&loop.binding, &effect)) return;
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  loop.commit = ReducedCommit(first);
  UploadRenderSettingsParameters(first);
  SetAlphaBlendEnable(gRenderInterface, 0);
  SetAlphaTestEnable(gRenderInterface, 0);
  SetCullEnable(gRenderInterface, 1);
  for (uint32_t i = 0; i < count; ++i) {
    ModelRenderNode* pass = list[i];
    // Mended: a null entry of the list is skipped.
    if (pass == nullptr || pass->batchViews == nullptr) continue;
    const uint32_t items = pass->batchCount;
    for (uint32_t s = 0; s < items; ++s) DrawReducedItem(pass, s, &loop);
  }
  CloseReduced(&loop, effect);
  RestoreRenderContextState(&saved);
}

uint32_t DrawSkinnedMeshPassGroup(ModelRenderNode* pass, uint32_t group) {
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  if (pass == nullptr) {
    RestoreRenderContextState(&saved);
    return 0;
  }
  ReducedLoop loop;
  loop.binding = pass->skinnedHandle;
  void* effect = nullptr;
  if (!ResolveBinding(&loop.binding, &effect)) {
    RestoreRenderContextState(&saved);
    return 0;
  }
  loop.commit = ReducedCommit(pass);
  UploadRenderSettingsParameters(pass);
  SetAlphaBlendEnable(gRenderInterface, 0);
  SetAlphaTestEnable(gRenderInterface, 0);
  for (uint32_t s = 0; s < pass->batchCount && pass->batchViews; ++s)
    if (pass->batchWords[s] == group) DrawReducedItem(pass, s, &loop);
  CloseReduced(&loop, effect);
  RestoreRenderContextState(&saved);
  return 1;
}

uint32_t PrepareSkinnedMeshPassState(ModelRenderNode* pass) {
  if (pass == nullptr || GetThreadRenderWordA(gRenderer.load()) == nullptr) return 0;
  const uint32_t flags = BeginFlags(pass, true);
  // Mended: a pass without items, or whose first item names no variant of
  // the ten, writes nothing.
  if (pass->batchCount == 0 || pass->batchViews == nullptr || pass->shaderHandles == nullptr) return 0;
  const int32_t code = BatchInt(pass->batchViews[0].record, batch_field::kVariantNumber);
  if (code < 0 || uint32_t(code) >= kVariantHandleCount) return 0;
  alignas(16) uint8_t scratch[48];
  HandleRef effect = pass->skinnedHandle;
  EmitBeginPassByIndex(scratch, &effect, 0, flags, 0);
  UploadNodeTransforms(pass);
  SetThreadStateParameters(pass, effect);
  BatchLoop loop;
  UploadVariantFlags(pass, code, &loop);
  EmitSetVertexDeclaration(scratch, &pass->shaderHandles[code]);
  return 1;
}

void DrawSkinnedMeshPassListForThread(ModelRenderNode* const* list, uint32_t count) {
  Renderer* renderer = gRenderer.load();
  if (GetThreadRenderWordA(renderer) == nullptr || count == 0) return;
  const uint32_t wordB = GetThreadRenderWordB(renderer);
  const uint32_t wordD = GetThreadRenderWordD(renderer);
  if (wordB != 0)
    DrawSkinnedMeshPassList(list, count);
  else if (wordD != 0)
    DrawPassObjectBatchesFixedPass(list, count);
  else
    DrawPassObjectBatches(list, count);
}

uint32_t DrawSkinnedMeshPassWhenViewSet(ModelRenderNode* pass) {
  if (GetThreadRenderWordA(gRenderer.load()) != nullptr) DrawPassObjectOwnKey(pass);
  return 0;
}

uint32_t DrawSkinnedMeshPassForThread(ModelRenderNode* pass) {
  if (pass == nullptr) return 0;
  if (pass->shaderScalar < kSkipThreshold) return 1;
  // A visible object draws its group 0 with the pass the thread's render
  // words choose.
  return RunPassObjectGroupDraw(pass, 0);
}
