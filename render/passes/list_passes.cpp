/*
 * Walks the batches of model render nodes and turns each into a begin record where needed,
 * parameter uploads and draws. Every pass saves the render context words, runs its batches through
 * one BatchLoop, closes the last bracket and restores the words. Within a batch the order is
 * fixed: resolve and check, set culling, track effect and then pass key, begin, upload, draw. A
 * batch rejected by the checks has not yet touched culling or the effect tracking. GroupPass
 * serves both group entry points, while the two list passes share TakeCulledBatch.
 */
#include "render/passes/list_passes.h"

#include <cstring>

#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/passes/batch_draw.h"
#include "render/passes/detail/batch_loop.h"
#include "render/passes/node/parameter_upload.h"
#include "render/passes/pass_parameters.h"
#include "render/passes/pass_targets.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/views/view_camera.h"
#include "sdk/d3dx/vector_block.h"

using namespace pass_detail;

std::atomic<BlurTarget*> gBlurTarget{nullptr};
// While this is null, EmitThreadWordCState sets a null texture at slot 0.
std::atomic<SharedTextureHolder*> gSharedTextureHolder{nullptr};

namespace {

// The thread-dependent state of the full passes while render word C of the
// record is set: the shared texture at slot 0 and registers 200 and 193.
void EmitThreadWordCState(RenderViewState* state) {
  alignas(16) uint8_t scratch[32];
  SharedTextureHolder* holder = gSharedTextureHolder.load();
  EmitSetTexture(scratch, holder ? holder->texture : nullptr, 0);
  alignas(16) const float c[4] = {kThreadStateXY, kThreadStateXY, kThreadStateZ, kThreadStateW};
  EmitPixelFloatConstants(scratch, kThreadStateRegisterA, c, 1);
  EmitPixelFloatConstants(scratch, kThreadStateRegisterB, ThreadViewVectorD(state), 1);
}

// What the group passes build before their batches when the view switch
// is set: the view product and its scaled twin, each transposed.
struct ViewProducts {
  // Stays false when the view switch is 0 or no view exists; GroupPass then leaves out the second
  // draw and does not read the matrices.
  bool made = false;
  Matrix4 plain;
  Matrix4 scaled;
};

ViewProducts MakeViewProducts(const ModelRenderNode* node) {
  ViewProducts out;
  if (node->nodeRecord.viewSwitch == 0) return out;
  // Mended: without a render object A there is no view to build from; the
  // second draw is left out.
  ViewCamera* view = GetThreadRenderWordA(gRenderer.load());
  if (view == nullptr) return out;
  Matrix4 w;
  // Works on a copy, because row 0 is scaled below and the camera's own matrix must stay as it is.
  VectorBlockCopy(&w, &view->view, sizeof w);
  SdkMatrixMultiply(&out.plain, w, view->projection);
  MatrixTransposeInPlace(&out.plain);
  // Scales only after the plain product has been taken from w; done earlier, both products would
  // carry the scale.
  for (int c = 0; c < 4; ++c) w.at(0, c) = w.at(0, c) * kSecondDrawRowScale;
  SdkMatrixMultiply(&out.scaled, w, view->projection);
  MatrixTransposeInPlace(&out.scaled);
  out.made = true;
  return out;
}

// Answers 1 even for a null node or when no batch was drawn. fixedPass selects the named pass and
// the node's single handle, and leaves value unused.
uint32_t GroupPass(ModelRenderNode* node, uint32_t group, const Matrix4* matrices, float value,
                   bool fixedPass) {
  if (node == nullptr) return 1;
  const ViewProducts products = MakeViewProducts(node);
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  const uint32_t flags = BeginFlags(node, !fixedPass);
  if (!fixedPass) UploadParameter(node, node->EntryAt(153), ScalarValue(&value));
  RenderContext* context = CurrentRenderContext();
  // Without a context the word counts as 0, which selects the route with full binding work.
  const uint32_t overrideWord = context ? context->baseWord : 0;
  RenderViewState* state = gRenderViewState.load();
  // The fixed pass leaves these at 0, so none of the thread's view words can influence it.
  uint32_t wordC = 0, wordA = 0, wordAB = 0, wordB = 0;
  if (!fixedPass) {
    wordC = GetThreadViewWordF(state);
    wordA = GetThreadViewWordE(state);
    wordAB = GetThreadViewWordC(state);
    wordB = GetThreadViewWordG(state);
  }
  BatchLoop loop;
  alignas(16) uint8_t scratch[48];
  for (uint32_t j = 0; j < node->batchCount && node->batchViews; ++j) {
    if (node->batchWords[j] != group) continue;
    const uint8_t* batch = node->batchViews[j].record;
    const int32_t payload = PayloadIndex(batch, true);
    const uint32_t drawFlags = BatchWord(batch, batch_field::kDrawFlags);
    if (overrideWord == 0) {
      // The first set word wins: with wordA and wordB both non-zero the batch takes
      // materialHandlesC, and with none set materialHandles.
      const HandleRef* array = node->materialHandles;
      if (fixedPass)
        array = &node->fixedPassHandle;
      else if (wordA != 0)
        array = node->materialHandlesC;
      else if (wordAB != 0)
        array = node->materialHandlesLM;
      else if (wordB != 0)
        array = node->materialHandlesHQ;
      // fixedPassHandle is one record shared by all batches of the node, so it must not be indexed
      // by j.
      loop.binding = fixedPass ? *array : array[j];
      void* effect = nullptr;
      if (!ResolveBinding(&loop.binding, &effect)) continue;
      if (!BatchAcceptable(node, j, matrices, payload, loop)) continue;
      // Bit 1 of the draw flags turns culling on: flags 6 enable it, flags 5 disable it.
      SetCullEnable(gRenderInterface, (drawFlags & 2) ? 1 : 0);
      TrackEffect(&loop, effect);
      const uint32_t passKey = BatchWord(batch, batch_field::kPassKey);
      // In the fixed pass a key of 0xFFFFFFFF lets the batch join the open bracket, while any
      // other key forces a new begin. The full pass begins anew when the key differs from the last
      // one recorded.
      TrackPassKey(&loop, fixedPass ? passKey != 0xFFFFFFFFu : passKey != loop.lastPassKey);
      if (BeginDue(loop)) {
        if (fixedPass) {
          EmitBeginPassByName(scratch, &loop.binding, kFixedPassName, flags, 0);
          UploadNodeTransforms(node);
        } else {
          // Word C overrides the batch's own key: key 3 still begins pass 1.
          const uint32_t passNumber = wordC != 0 ? 1 : passKey;
          EmitBeginPassByIndex(scratch, &loop.binding, passNumber, flags, 0);
          loop.lastPassKey = passNumber;
          // Runs after every begin, and only then; batches that share a bracket also share these
          // parameters.
          UploadSharedPassParameters(node, loop.binding);
        }
        ClearPending(&loop);
      }
      UploadVariantFlags(node, BatchInt(batch, batch_field::kVariantNumber), &loop);
      EmitVariantPayload(node, payload, &loop);
      UploadNamedParameters(node, j, NamedFilter::SkipReserved);
      if (node->batchParameterSets)
        UploadParameter(node, node->EntryAt(152), ScalarValue(&node->batchParameterSets[j].phase));
      // Comes after the named parameters, so for slot 0 and the two registers this state is the
      // later write.
      if (!fixedPass && wordC != 0) EmitThreadWordCState(state);
    } else {
      // With the override word the batch is drawn without any binding work;
      // its bones must still name matrices of the array.
      BatchLoop bonesOnly;
      // Presetting the payload makes BatchAcceptable skip its payload test and check the bones
      // alone, as this route emits no payload.
      bonesOnly.lastPayload = payload;
      if (!BatchAcceptable(node, j, matrices, payload, bonesOnly)) continue;
    }
    UploadBatchPalette(node, j, matrices);
    if (node->drawSwitch != 0) DrawMeshWithOverlay(node, j);
    // The second draw reuses the palette and parameters of the first; only the view product and,
    // for batches with draw flag 2, the cull mode change.
    if (products.made && node->secondDrawSwitch != 0) {
      EmitVertexFloatConstants(scratch, kSecondDrawRegister, &products.scaled, 4);
      if (drawFlags & 2) SetCullMode(gRenderInterface, 1);
      DrawMeshWithOverlay(node, j);
      // Puts the plain product and then cull mode 2 back, otherwise the next batch's first draw
      // would run with the scaled product.
      EmitVertexFloatConstants(scratch, kSecondDrawRegister, &products.plain, 4);
      if (drawFlags & 2) SetCullMode(gRenderInterface, 2);
    }
  }
  // When the override word skipped all binding work, lastEffect is still null and no end record is
  // written.
  CloseBracket(&loop);
  RestoreRenderContextState(&saved);
  return 1;
}

// Batch j of a list pass, its binding in loop.binding: false where the
// binding has no effect or the pass does not draw the batch; otherwise its
// record and payload, with culling on and its effect tracked.
bool TakeCulledBatch(ModelRenderNode* node, uint32_t j, const Matrix4* matrices, BatchLoop& loop,
                     const uint8_t*& batch, int32_t& payload) {
  // The caller reads batch and payload only after true; when the binding fails they are not
  // assigned.
  void* effect = nullptr;
  if (!ResolveBinding(&loop.binding, &effect)) return false;
  batch = node->batchViews[j].record;
  payload = PayloadIndex(batch, true);
  if (!BatchAcceptable(node, j, matrices, payload, loop)) return false;
  // Unlike GroupPass, the list passes cull every batch whatever its draw flags say.
  SetCullEnable(gRenderInterface, 1);
  TrackEffect(&loop, effect);
  return true;
}

}  // namespace

void DrawPassObjectBatches(ModelRenderNode* const* list, uint32_t count) {
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  RenderViewState* state = gRenderViewState.load();
  const uint32_t wordAB = GetThreadViewWordC(state);
  const uint32_t wordB = GetThreadViewWordG(state);
  // One state serves the whole list, so a bracket can stay open from one object to the next while
  // effect and pass key are unchanged.
  BatchLoop loop;
  alignas(16) uint8_t scratch[48];
  for (uint32_t i = 0; list != nullptr && i < count; ++i) {
    ModelRenderNode* node = list[i];
    // Mended: a null entry of the list is skipped.
    if (node == nullptr) continue;
    const uint32_t flags = BeginFlags(node, true);
    // Sent once, for entry 0, and before the threshold test, so it goes out even if that object is
    // not drawn.
    if (i == 0) UploadParameter(node, node->EntryAt(153), ScalarValue(&node->shaderScalar));
    // An object whose scalar equals the threshold is still drawn.
    if (kVisibilityThreshold > node->shaderScalar) continue;
    const Matrix4* matrices = node->skinMatrices;
    for (uint32_t j = 0; j < node->batchCount && node->batchViews; ++j) {
      // The C array that GroupPass can pick is not a choice here.
      const HandleRef* array = wordAB != 0 ? node->materialHandlesLM
                                           : (wordB != 0 ? node->materialHandlesHQ : node->materialHandles);
      loop.binding = array[j];
      const uint8_t* batch = nullptr;
      int32_t payload = 0;
      if (!TakeCulledBatch(node, j, matrices, loop, batch, payload)) continue;
      const uint32_t passKey = BatchWord(batch, batch_field::kPassKey);
      TrackPassKey(&loop, passKey != loop.lastPassKey);
      if (BeginDue(loop)) {
        EmitBeginPassByIndex(scratch, &loop.binding, passKey, flags, 0);
        UploadSharedPassParameters(node, loop.binding);
        loop.lastPassKey = passKey;
        ClearPending(&loop);
      }
      UploadVariantFlags(node, BatchInt(batch, batch_field::kVariantNumber), &loop);
      EmitVariantPayload(node, payload, &loop);
      UploadNamedParameters(node, j, NamedFilter::SkipReserved);
      UploadBatchPalette(node, j, matrices);
      DrawMeshWithOverlay(node, j);
    }
  }
  CloseBracket(&loop);
  RestoreRenderContextState(&saved);
}

void DrawPassObjectBatchesFixedPass(ModelRenderNode* const* list, uint32_t count) {
  // Mended: empty leading slots are passed over, so the first model present
  // gives the list its alternate-mode word and begin flag.
  while (list != nullptr && count != 0 && list[0] == nullptr) {
    // With {null, null, X} and count 3 the list becomes {X} with count 1; later null entries are
    // skipped in the loop.
    ++list;
    --count;
  }
  // The count test must come before list[0] is read, since a list of nulls ends here with count 0.
  if (list == nullptr || count == 0 || list[0]->altSelect == 0) return;
  RenderContextStateRecord saved;
  SaveRenderContextState(&saved);
  // Taken from the first object and used for every begin in the list, whatever the mode words of
  // the others.
  const uint32_t beginFlag = BeginFlags(list[0], false);
  BatchLoop loop;
  alignas(16) uint8_t scratch[48];
  for (uint32_t i = 0; i < count; ++i) {
    ModelRenderNode* node = list[i];
    if (node == nullptr) continue;
    const Matrix4* matrices = node->skinMatrices;
    for (uint32_t j = 0; j < node->batchCount && node->batchViews; ++j) {
      loop.binding = node->fixedPassHandle;
      const uint8_t* batch = nullptr;
      int32_t payload = 0;
      if (!TakeCulledBatch(node, j, matrices, loop, batch, payload)) continue;
      TrackPassKey(&loop, BatchWord(batch, batch_field::kPassKey) != 0xFFFFFFFFu);
      if (BeginDue(loop)) {
        EmitBeginPassByName(scratch, &loop.binding, kFixedPassName, beginFlag, 0);
        UploadNodeTransforms(node);
        ClearPending(&loop);
      }
      UploadVariantFlags(node, BatchInt(batch, batch_field::kVariantNumber), &loop);
      EmitVariantPayload(node, payload, &loop);
      UploadNamedParameters(node, j, NamedFilter::OnlyReserved);
      UploadBatchPalette(node, j, matrices);
      // Draws the plain batch directly; the overlay record plays no part in this pass.
      EmitPassBatchDraw(node, j);
    }
  }
  CloseBracket(&loop);
  RestoreRenderContextState(&saved);
}

uint32_t DrawPassObjectGroup(ModelRenderNode* node, uint32_t group, const Matrix4* matrices, float value) {
  return GroupPass(node, group, matrices, value, false);
}

uint32_t DrawPassObjectGroupFixedPass(ModelRenderNode* node, uint32_t group, const Matrix4* matrices) {
  // The 0.0f is a filler: GroupPass uploads value only when fixedPass is false.
  return GroupPass(node, group, matrices, 0.0f, true);
}

uint32_t RunPassObjectGroupDraw(ModelRenderNode* node, uint32_t group) {
  Renderer* renderer = gRenderer.load();
  if (node == nullptr || GetThreadRenderWordA(renderer) == nullptr) return 0;
  const uint32_t wordB = GetThreadRenderWordB(renderer);
  const uint32_t wordD = GetThreadRenderWordD(renderer);
  // Word B takes precedence over word D. With B clear and D set, a node whose altSelect is 0 draws
  // nothing and the answer is 0.
  if (wordB != 0) return DrawSkinnedMeshPassGroup(node, group);
  if (wordD == 0) return DrawPassObjectGroup(node, group, node->skinMatrices, node->shaderScalar);
  if (node->altSelect != 0) return DrawPassObjectGroupFixedPass(node, group, node->skinMatrices);
  return 0;
}

uint32_t DrawPassObjectDefaultGroup(ModelRenderNode* node, const Matrix4* matrices, float value) {
  return DrawPassObjectGroup(node, 0, matrices, value);
}
