/*
 * Puts an actor whose tasks already exist into its starting state, in one pass. The task links are
 * cleared and reconnected first, then the computer-control part runs with the thread's heap
 * switched to the actor's own. After that the tasks found by tag are restarted or registered, and
 * an absent one is skipped. A missing root slot reads as zeros instead of stopping the set-up.
 */
#include "match/actors/setup_actor_tasks.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/slot_data.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/actors/actor_runs.h"
#include "match/actors/fighter_item_look.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/task_cmif.h"
#include "match/collision/task_refl.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_sync.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

// GetRootSlot(ClampSlotTableIndex(index)): an index outside 0..32 selects slot 0;
// null without a game root.
const SlotData* RootSlotOf(const Actor* a) {
  if (GetGameRoot() == nullptr) return nullptr;
  return GetRootSlot(ClampSlotTableIndex(a->rootSlot));
}

}  // namespace

void SetupActorTasks(TaskBase* head) {
  Actor* actor = ActorOf(head);
  if (actor == nullptr) return;
  ClearActorCounters(actor->taskLinks);
  ConnectActorTasks(actor->taskLinks, actor);
  if (GameModeWord == 1 || GameModeWord == 6) {
    // Without a game root the role code keeps the value it had.
    if (const SlotData* slot = RootSlotOf(actor))
      actor->roleCode = int32_t(slot->U32(SlotDataLayout::kSlotWord));
  }
  ResetActorMotionState(head);
  for (int32_t& mirror : actor->indexMirrors) mirror = actor->tableIndex;

  // The heap is a setting of the whole thread, so the old one is kept and put back below; an early
  // return added in between would leave later allocations on the actor's heap.
  const uint32_t previous = GetThreadHeap();
  SetThreadHeap(actor->heapCategory);
  TaskCMIF* cmif = FindActorCmifTask(actor);
  if (actor->IsComputerActor() != 0) {
    const SlotData* slot = RootSlotOf(actor);
    const uint32_t slotWord = slot != nullptr ? slot->U32(SlotDataLayout::kSlotWord) : 0;
    const uint8_t slotByte = slot != nullptr ? slot->U8(SlotDataLayout::kSlotByte) : 0;
    const uint8_t setting = slot != nullptr ? slot->U8(kRootSlotCmifSettingByte) : 0;
    // An actor that already has the task just takes the slot byte, so a repeated set-up adds no
    // second one. A new task gets the low 16 bits of the slot word: 0x00020005 passes 5.
    if (cmif != nullptr) {
      actor->TakeSlotByte(slotByte);
    } else if (auto* task = NewHeapObject<TaskCMIF>(actor, slotWord & 0xFFFFu, kCmifSetupDecisionFlag,
                                                    actor->heapCategory)) {
      AddToAuxList(actor, task);
    }
    // A slot that carries no setting: the level of the fighter's place on
    // the ladder.
    const uint32_t level =
        setting != 0 ? setting
                     : CmifLadderLevel(slot != nullptr ? slot->U32(SlotDataLayout::kVariantCode) : 0);
    // A setting of 3 gives level 3; a setting of 0 takes the ladder level of the variant code, or
    // of code 0 without a slot. The level is set even when no task could be made.
    SetActorCmifLevel(actor, level);
    EngineLog().debug(LOGLINE_CMIF_PLAYS_AT_LEVEL({}, {}), actor->tableIndex, level);
  }
  SetThreadHeap(previous);

  if (auto* refl = PayloadOf<TaskREFL>(head, kTagREFL)) {
    refl->Restart();
    RegisterReflWithRctl(refl);
    // Cleared after the restart and the registration, so the body starts inactive whatever those
    // two left here.
    refl->active = 0;
  }
  if (TaskCATA* cata = GetTaskCATA(head)) {
    ResetCataState(cata);
    RegisterAttackMember(cata);
    cata->activity = 0;
  }
  if (TaskSUBM* subm = GetTaskSUBM(head)) subm->enabled = 1;
  if (TaskBase* pad = FindTaskByTag(head, kTaggPAD)) pad->Reset();  // ResetTaskgPAD
  const uint32_t on = GameModeWord == 5 ? 0u : 1u;
  if (actor->taskListC != nullptr) actor->taskListC->active = on;
  if (actor->taskListD != nullptr) actor->taskListD->active = on;
  actor->dataListIndex = LockedListIndexOf(gBootRegistry, task_data::kActorRegistryValue);
  // The stage hook takes precedence; the shared resource object is attached just when there is no
  // stage object.
  if (gStageObject != nullptr) {
    ApplyModelHook(gStageObject, actor->skeletonModel, 1);
  } else if (actor->skeletonModel != nullptr) {
    actor->skeletonModel->AttachSharedObject(
        gSlotDataTables != nullptr ? gSlotDataTables->modelResources.second : nullptr);
  }
  // The items' colours on its model and parts, before the first frame draws it.
  ApplyFighterItemLook(actor);
  AddCataCallbackForActor(actor->tableIndex);
  actor->viewOverride = nullptr;
  actor->savedJobGroup = 0;
  actor->savedDrtrGroup = 0;
}
