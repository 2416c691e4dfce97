/*
 * Runs two kinds of build as state machines that take at most one step per update and return early
 * while something they wait for is not finished. A build first takes the shared token and keeps it
 * until it finishes, is abandoned or its cancel has settled, so builds of both kinds queue behind
 * one another. Kind A goes through a data loader and a node builder, kind B through one pack
 * loader that it keeps for its lifetime. Work outside this module is reached through
 * gModelBuildPorts, where an empty port mostly counts as nothing to wait for. The target's ready
 * word is set only in the last step.
 */
#include "match/actors/model_build_slots.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "match/actors/model_pack_loader.h"
#include "match/actors/model_slot.h"
#include "render/scene/sprite_node.h"

ModelBuildPorts gModelBuildPorts;

namespace {

// 0 is free, 1 is taken. No holder is recorded, so only the slot that took the token may release
// it; a stray release would let two builds run together.
std::atomic<uint32_t> gModelToken{0};

uint32_t CancelGate() { return GetGameStatics()->U32(GameStaticsLayout::kCancelGate); }

int32_t PostRequest(const ModelRequestRecord* record) {
  return gModelBuildPorts.postCmifRequest != nullptr ? gModelBuildPorts.postCmifRequest(record) : 0;
}

bool CmifSlotIdle(const ModelRequestRecord* record) {
  // A null record is treated as slot 2, which is outside 0 and 1 and therefore idle, so the wait
  // ends at once.
  const uint32_t slot = record != nullptr ? record->requestSlot : 2;
  if (slot > 1 || gModelBuildPorts.isCmifSlotIdle == nullptr) return true;
  return gModelBuildPorts.isCmifSlotIdle(slot) != 0;
}

void ClearHeapWords(const ModelRequestRecord* record) {
  // The heap index is made signed before the subtraction: heap 17 gives 0 and heap 16 gives -1
  // instead of wrapping to a huge number.
  if (gModelBuildPorts.clearSlotHeapWords != nullptr && record != nullptr)
    gModelBuildPorts.clearSlotHeapWords(int32_t(record->heapIndex) - 17);
}

bool CueServiceHere() {
  return gModelBuildPorts.cueServicePresent != nullptr && gModelBuildPorts.cueServicePresent() != 0;
}

bool CueBusy() {
  return CueServiceHere() && gModelBuildPorts.cueServiceBusy != nullptr &&
         gModelBuildPorts.cueServiceBusy(1) != 0;
}

// The cancel and failure exits of kind A: the record's block let go, the
// builder deleted, the token released, idle.
void AbandonA(ModelBuildSlotA* slot, ModelRequestRecord* record) {
  // The data loader is not deleted here, so callers must have deleted it or never had one. The
  // target is not marked ready.
  ReleaseRecordBlock(record);
  DeleteHeapObjectAndClear(slot->builder);
  ReleaseModelToken();
  slot->state = ModelBuildSlotA::kIdle;
}

void FinishTargetNodes(ModelBuildSlotA* slot) {
  ModelSlot* target = slot->workingTarget;
  // A target that already has a built object keeps it, and its nodes are not set up a second time.
  if (target != nullptr && target->builtObject == nullptr) {
    target->builtObject = slot->builder->BuiltObject(0);
    RenderNodePlayRecord record;
    InitRenderNodeRecord(&record);
    record.modeWord = 1;
    if (gModelBuildPorts.setupModelNodes != nullptr)
      gModelBuildPorts.setupModelNodes(target->builtObject, target->parentWord, &record, target);
    if (gModelBuildPorts.setupModelNodeElement != nullptr)
      for (uint32_t k = 0; k < target->elementCount; ++k)
        gModelBuildPorts.setupModelNodeElement(target->builtObject, k, &record);
  }
}

}  // namespace

int32_t TryAcquireModelToken() {
  uint32_t expected = 0;
  // The strong exchange does not fail spuriously, so an answer of 0 means the token really was
  // held.
  return gModelToken.compare_exchange_strong(expected, 1) ? 1 : 0;
}
void ReleaseModelToken() { gModelToken.store(0); }
int32_t ModelTokenHeld() { return int32_t(gModelToken.load()); }

void ReleaseRecordBlock(ModelRequestRecord* record) {
  if (record == nullptr) return;
  if (record->blockNotOwned == 0 && record->dataSize != 0 && record->dataBlock != nullptr)
    HeapFree(record->dataBlock, kAllocPlain);
  // Clearing the pointer even for a block that is not owned makes a second call harmless: it finds
  // null and frees nothing.
  record->dataBlock = nullptr;
}

// --- kind A ---------------------------------------------------------------------

ModelBuildSlotA::ModelBuildSlotA() : FrameHandler(kModelBuildGroup, 1) {}

ModelBuildSlotA::~ModelBuildSlotA() {
  DeleteHeapObjectAndClear(loader);
  DeleteHeapObjectAndClear(builder);
}

void ModelBuildSlotA::Run() { ModelBuildSlotAUpdate(this); }

void StartModelBuildSlotA(ModelBuildSlotA* slot, ModelRequestRecord* record, ModelSlot* target) {
  if (slot == nullptr) return;
  // Only the requested pair is written here; BeginModelNodeBuild copies it to the working pair
  // once the data has loaded.
  slot->requestedRecord = record;
  slot->requestedTarget = target;
  // A cancel left over from an earlier build would otherwise stop this one at its first check.
  slot->cancelWord = 0;
  if (target != nullptr) {
    // These values stay until the build succeeds, when the record's id and idByte replace them; an
    // abandoned build leaves them in place.
    target->wordA = -1;
    target->wordB = 14;
  }
  slot->state = ModelBuildSlotA::kAwaitToken;
}

int32_t CancelModelBuildSlotA(ModelBuildSlotA* slot) {
  if (slot == nullptr || CancelGate() != 1) return 0;
  slot->cancelWord = 1;
  switch (slot->state) {
    case ModelBuildSlotA::kAwaitToken:
      // No token is held yet in this state, so the slot can go idle without releasing one.
      slot->state = ModelBuildSlotA::kIdle;
      return 1;
    case ModelBuildSlotA::kIdle:
    case ModelBuildSlotA::kAwaitData:
    case ModelBuildSlotA::kAwaitBuilder:
      return 1;
    case ModelBuildSlotA::kBuilding:
      // Stop only asks: the builder is deleted by a later update, once it reports idle.
      if (slot->builder != nullptr) slot->builder->Stop();
      return 1;
    default:
      // From kAwaitRequestSlot on the nodes are already built, so the cancel is taken back and the
      // build runs to its end.
      slot->cancelWord = 0;
      return 0;
  }
}

void BeginModelNodeBuild(ModelBuildSlotA* slot) {
  slot->workingRecord = slot->requestedRecord;
  slot->workingTarget = slot->requestedTarget;
  ModelRequestRecord* record = slot->workingRecord;
  if (record == nullptr) return;
  ScopedThreadHeap recordHeap(record->heapIndex);
  // Returning without a builder is how failure is reported: kAwaitBuilder finds null and abandons
  // the build.
  if (CheckIdByHundreds(record->id) == 0) return;
  DeleteHeapObjectAndClear(slot->builder);
  if (gModelBuildPorts.newBuilder == nullptr) return;
  // This inner scope covers only the builder's allocation; the id check and the deletion above run
  // on the record's heap. Both scopes end with the function.
  ScopedThreadHeap last(LastHeapIndex());
  SetAllocFromTop();
  slot->builder =
      gModelBuildPorts.newBuilder(kModelBuildGroup, record->builderWords[0], record->builderWords[1],
                                  record->heapIndex, slot->workingTarget);
}

void ModelBuildSlotAUpdate(ModelBuildSlotA* slot) {
  if (slot == nullptr) return;
  switch (slot->state) {
    case ModelBuildSlotA::kAwaitToken: {
      // While another slot builds, the state stays as it is and the next update tries again.
      if (TryAcquireModelToken() == 0) return;
      {
        ScopedThreadHeap last(LastHeapIndex());
        slot->loader = gModelBuildPorts.newLoader != nullptr
                           ? gModelBuildPorts.newLoader(slot->requestedRecord)
                           : nullptr;
      }
      slot->state = ModelBuildSlotA::kAwaitData;
      return;
    }
    case ModelBuildSlotA::kAwaitData:
      // Without a loader there is nothing to wait for: the build ends.
      if (slot->loader == nullptr) {
        EngineLog().warn("model build: no loader for id {}",
                         slot->requestedRecord != nullptr ? slot->requestedRecord->id : 0u);
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      if (slot->loader->IsModelDataLoaded() == 0) return;
      // The loader goes before the cancel check because AbandonA does not delete it. A cancel
      // during loading therefore takes effect only after the loader reports its data loaded.
      DeleteHeapObjectAndClear(slot->loader);
      if (slot->cancelWord != 0) {
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      BeginModelNodeBuild(slot);
      slot->state = ModelBuildSlotA::kAwaitBuilder;
      return;
    case ModelBuildSlotA::kAwaitBuilder:
      if (slot->builder == nullptr) {
        EngineLog().warn("model build: no node builder for id {}",
                         slot->workingRecord != nullptr ? slot->workingRecord->id : 0u);
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      // A cancelled builder must also become ready before it is deleted, so this wait comes before
      // the cancel check.
      if (slot->builder->IsReady() == 0) return;
      if (slot->cancelWord != 0) {
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      slot->builder->Start();
      slot->state = ModelBuildSlotA::kBuilding;
      return;
    case ModelBuildSlotA::kBuilding: {
      if (slot->builder == nullptr) {
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      // The builder may still be working after Stop, so it is deleted only once idle, whether the
      // build was cancelled or completed.
      if (slot->builder->IsIdle() == 0) return;
      if (slot->cancelWord != 0) {
        AbandonA(slot, slot->requestedRecord);
        return;
      }
      // The built object is fetched from the builder here, so this must come before the builder is
      // deleted below.
      FinishTargetNodes(slot);
      ModelRequestRecord* record = slot->workingRecord;
      ReleaseRecordBlock(record);
      if (slot->workingTarget != nullptr && record != nullptr) {
        slot->workingTarget->wordA = int32_t(record->id);
        slot->workingTarget->wordB = record->idByte;
      }
      DeleteHeapObjectAndClear(slot->builder);
      // When no request was posted, which includes an empty port, there is no request slot to wait
      // for and the build goes straight to kAwaitOwner.
      slot->state =
          PostRequest(record) != 0 ? ModelBuildSlotA::kAwaitRequestSlot : ModelBuildSlotA::kAwaitOwner;
      return;
    }
    case ModelBuildSlotA::kAwaitRequestSlot:
      if (!CmifSlotIdle(slot->workingRecord)) return;
      if (slot->cancelWord != 0) {
        ReleaseModelToken();
        slot->state = ModelBuildSlotA::kIdle;
        return;
      }
      slot->state = ModelBuildSlotA::kAwaitOwner;
      return;
    case ModelBuildSlotA::kAwaitOwner:
      // Only 0 waits. An answer of -1, given without a record host, lets the build finish, and so
      // does an empty port.
      if (gModelBuildPorts.recordHostOwnerWord != nullptr && gModelBuildPorts.recordHostOwnerWord() == 0)
        return;
      ClearHeapWords(slot->workingRecord);
      slot->state = ModelBuildSlotA::kIdle;
      ReleaseModelToken();
      if (slot->workingTarget != nullptr) slot->workingTarget->ready = 1;
      slot->workingRecord = nullptr;
      slot->workingTarget = nullptr;
      return;
    default:
      return;
  }
}

// --- kind B ---------------------------------------------------------------------

ModelBuildSlotB::ModelBuildSlotB() : FrameHandler(kModelBuildGroup, 1) {
  // The loader is made once and reused by each build of this slot, so starting a build allocates
  // no new one.
  packLoader = ConstructModelPackLoader(AllocHeapBlock(sizeof(ModelPackLoader), kAllocObject), this);
}

ModelBuildSlotB::~ModelBuildSlotB() {
  if (packLoader != nullptr) DeleteModelPackLoader(packLoader, 1);
  packLoader = nullptr;
}

void ModelBuildSlotB::Run() { ModelBuildSlotBUpdate(this); }

void StartModelBuildSlotB(ModelBuildSlotB* slot, ModelRequestRecord* record, ModelSlot* target,
                          const uint8_t* packData, uint32_t packSize) {
  if (slot == nullptr) return;
  slot->record = record;
  slot->target = target;
  // Only the pointer is kept, so the pack data must stay valid while the slot waits for the token,
  // which can take many frames.
  slot->packData = packData;
  slot->packSize = packSize;
  slot->state = ModelBuildSlotB::kAwaitToken;
  slot->result = 0;
}

int32_t IsModelBuildSlotBDone(const ModelBuildSlotB* slot) {
  // The answer stays 1 until the next start. A cancelled build ends in kIdle, so it never reports
  // done.
  return slot != nullptr && slot->state == ModelBuildSlotB::kDone ? 1 : 0;
}

int32_t CancelModelBuildSlotB(ModelBuildSlotB* slot) {
  if (slot == nullptr) return 0;
  if (slot->state == ModelBuildSlotB::kAwaitToken) {
    slot->state = ModelBuildSlotB::kIdle;
    return 1;
  }
  if (slot->state == ModelBuildSlotB::kLoadingByName && slot->packLoader != nullptr &&
      gModelPackPorts.loadActive != nullptr && gModelPackPorts.loadActive(slot->packLoader) != 0) {
    slot->packLoader->ready = 0;
    if (gModelPackPorts.cancelLoad != nullptr && gModelPackPorts.cancelLoad(slot->packLoader) != 0) {
      slot->result = 2;
      // The token stays held in kCancelling, so no other build starts while the dropped load is
      // still settling.
      slot->state = ModelBuildSlotB::kCancelling;
      return 1;
    }
  }
  return 0;
}

void ModelBuildSlotBUpdate(ModelBuildSlotB* slot) {
  if (slot == nullptr) return;
  switch (slot->state) {
    case ModelBuildSlotB::kAwaitToken: {
      if (TryAcquireModelToken() == 0) return;
      const int32_t byName =
          StartModelPackLoader(slot->packLoader, slot->record, slot->target, slot->packData, slot->packSize);
      slot->state = byName != 0 ? ModelBuildSlotB::kLoadingByName : ModelBuildSlotB::kLoadedInline;
      return;
    }
    case ModelBuildSlotB::kLoadingByName:
      if (slot->packLoader == nullptr || slot->packLoader->ready == 0) return;
      // A non-zero failureWord skips the request but not the remaining steps: the build still
      // passes through the cue states to kFinish and marks the target ready.
      slot->state =
          slot->packLoader->failureWord != 0 ? ModelBuildSlotB::kSetCue : ModelBuildSlotB::kPostRequest;
      return;
    case ModelBuildSlotB::kLoadedInline:
      // A pack that came with the request also skips kPostRequest, so no request is posted for it.
      slot->state = ModelBuildSlotB::kSetCue;
      return;
    case ModelBuildSlotB::kPostRequest:
      slot->state =
          PostRequest(slot->record) != 0 ? ModelBuildSlotB::kAwaitRequestSlot : ModelBuildSlotB::kSetCue;
      return;
    case ModelBuildSlotB::kAwaitRequestSlot:
      if (!CmifSlotIdle(slot->record)) return;
      slot->state = ModelBuildSlotB::kSetCue;
      return;
    case ModelBuildSlotB::kSetCue:
      // State 64 is set only when setting 66 answers non-zero. Without a cue service both are
      // skipped, and kAwaitCue then passes at its next update.
      if (CueServiceHere() && gModelBuildPorts.setCueState != nullptr &&
          gModelBuildPorts.setCueState(66) != 0)
        gModelBuildPorts.setCueState(64);
      slot->state = ModelBuildSlotB::kAwaitCue;
      return;
    case ModelBuildSlotB::kAwaitCue:
      if (CueBusy()) return;
      slot->state = ModelBuildSlotB::kFinish;
      return;
    case ModelBuildSlotB::kFinish:
      ClearHeapWords(slot->record);
      if (slot->target != nullptr) slot->target->ready = 1;
      // Dropping the pointers keeps the finished slot from holding on to a record or pack its
      // caller may release.
      slot->record = nullptr;
      slot->target = nullptr;
      slot->packData = nullptr;
      slot->packSize = 0;
      slot->state = ModelBuildSlotB::kDone;
      ReleaseModelToken();
      return;
    case ModelBuildSlotB::kCancelling: {
      // A missing port or pack loader counts as settled, so the slot cannot hang here for lack of
      // an answer.
      const bool settled = gModelPackPorts.loadSettled == nullptr || slot->packLoader == nullptr ||
                           gModelPackPorts.loadSettled(slot->packLoader) != 0;
      if (!settled || CueBusy()) return;
      // Unlike kFinish, this leaves the target unready and keeps result at 2 until the next start,
      // which lets a caller tell the cancel apart.
      slot->state = ModelBuildSlotB::kIdle;
      ReleaseModelToken();
      return;
    }
    default:
      return;
  }
}
