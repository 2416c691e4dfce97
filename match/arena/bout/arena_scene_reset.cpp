#include "match/arena/bout/arena_scene_reset.h"

#include <cstring>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/foundation_commands.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/actor_walkers.h"
#include "match/arena/bout/arena_objects.h"
#include "match/arena/bout/bout_data.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/flow_gate.h"
#include "match/arena/bout/handler_chain.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/bout/scene_table.h"
#include "match/arena/bout/task_cmsl.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_gstg.h"
#include "match/camera/camera_setup_script.h"
#include "match/events/task_blur.h"
#include "match/flow_statics.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/ring/draw_material.h"
#include "match/steps/in_game_flow_port.h"
#include "match/task_tags.h"
#include "match/view/managed_object_host.h"

namespace {

constexpr uint32_t kModeSix = 6;

// The visitor the manager list walk runs: it registers the arena's
// cameras (the ring camera and the match camera) on the emptied manager, so
// a reset scene has its cameras again.
class SceneResetVisitor : public CameraSetupScript {
 public:
  void Fill() override { SetUpControllerHandlers(this); }
};

// The arena scene's one handler chain: the round handlers of the fight
// steps link into it, the scene reset begins it.
HandlerChain gArenaHandlerChain;
// The scene's object slot group, from its restart to its release (null
// while no bout runs or when its allocation failed).
ObjectSlotGroup* gArenaSlotGroup = nullptr;

bool ModeSixKeepsTheScene() { return GameModeWord == kModeSix && GetMatchOpeningWord() == 1; }

// The scene's cameras made anew on the last heap (the manager emptied first).
void SetUpSceneCameras() {
  if (gCameraManager == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  SceneResetVisitor visitor;
  ManagerListHelper(gCameraManager, &visitor);
}

// Every 'CMSL' task of the scene's task list, one per pass, until none is
// found or one stands for nothing.
void DeleteSceneCmslTasks() {
  for (;;) {
    TaskBase* member = FindGlobalTask(kTagCMSL);
    if (member == nullptr || member->payload == nullptr) return;
    auto* cmsl = static_cast<TaskCMSL*>(member->payload);
    TaskUnlink(static_cast<TaskBase*>(cmsl));
    DeleteHeapObject(cmsl, 1);
  }
}

void ResetBoutData() {
  const int32_t a = GetGlobalA();
  ResetManagerGlobals(SceneWord);
  SetGlobalA(a);
  if (gGameRoot != nullptr) {
    // The root's first slots from their backup (33 slot images).
    std::memcpy(GetRootSlot(0)->data(), GetEntryB(GetRootTable(), 0)->data(),
                sizeof(SlotData) * size_t(kRootSlotCount));
  }
  GameStatics* statics = GetGameStatics();
  std::memset(statics->data() + GameStaticsLayout::kMatchRecord, 0, GameStaticsLayout::kMatchRecordSize);
  InitRecordA(statics->data() + GameStaticsLayout::kMatchRecord);
  RecreateSceneTableObject();
  SettledResult::SetHow(RoundEnd::kNone);
  SettledResult::ClearWinner();
  if (BoutOutcomeInstance != nullptr) ResetBoutOutcomeTask(BoutOutcomeInstance);
  for (int32_t slot = 0; slot < kActorTableSize; ++slot) {
    Actor* a = GetActorTableEntry(slot);
    if (a != nullptr && GetTaskSTFL() != nullptr) RemoveHidcTask(reinterpret_cast<uintptr_t>(a));
  }
  StageTaskReleaseCall();
  SlotManagerCallAB();
  SlotManagerCallA();
  ArenaCallVirtualB();
  const FoundationCommandRecord record{16, 16, {0, 1, 0, 0}};
  SendFoundationStopCommand(&record);
  DeleteSceneCmslTasks();
  TaskgSTG* arena = ArenaObject.load();
  if (TaskC3DD* c3dd = GetTaskC3DD(arena)) c3dd->zeroFloat = bout_data::kC3ddResetFloat;
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ResetFlowOverlay(flow);
  if (auto* cmvb = arena != nullptr ? PayloadOf<TaskCMVB>(arena, kTagCMVB) : nullptr) cmvb->Restart();
}

}  // namespace

TaskC3DD* GetTaskC3DD(TaskBase* anchor) {
  return anchor != nullptr ? PayloadOf<TaskC3DD>(anchor, kTagC3DD) : nullptr;
}

void RestartArenaScene() {
  if (gSceneHandlerTable == nullptr) gSceneHandlerTable = &gArenaHandlerChain;
  CreateArenaFlowGate();
  if (gArenaSlotGroup == nullptr) {
    if (auto* group = static_cast<ObjectSlotGroup*>(AllocHeapBlock(sizeof(ObjectSlotGroup), kAllocObject)))
      gArenaSlotGroup = InitObjectSlotGroup(group);
  }
  // The scene's blur, idle until a camera event times it.
  CreateSceneBlurTask();
  if (!ModeSixKeepsTheScene()) SetUpSceneCameras();
}

void ReleaseArenaScene() {
  ReleaseArenaFlowGate();
  DestroySceneBlurTask();
  if (gArenaSlotGroup != nullptr) {
    ReleaseObjectSlotGroup(gArenaSlotGroup);
    HeapFree(gArenaSlotGroup, kAllocObject);
    gArenaSlotGroup = nullptr;
  }
  if (gSceneHandlerTable == &gArenaHandlerChain) {
    ClearHandlerChain(&gArenaHandlerChain);
    gSceneHandlerTable = nullptr;
  }
}

void ResetArenaScene(int32_t full) {
  if (full == 0) ResetBoutData();
  if (!ModeSixKeepsTheScene()) SetUpSceneCameras();
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
  if (!ModeSixKeepsTheScene()) {
    SwitchRingStageParts(0);
    SwitchAllStageParts(0);
  }
  SetupActorPlacement();
  ActorPlacementRun();
  CallWithGlobalA();
  FindActorsRefl();
  ClearActorBoutWords();
  SetupActorPlacement();
  if (!ModeSixKeepsTheScene()) NotifyRingListElement();
  if (gSceneHandlerTable != nullptr) CallHandlerTable(gSceneHandlerTable);
  ResetDrawMaterialOverrides();
}
