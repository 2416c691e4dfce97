/*
 * Brings a match scene up and takes it down in small steps that a caller repeats until they answer
 * 1. Loading resets the counters, scans the tables, creates the tasks, waits for slots and
 * renderer, and then switches drawing on. Unloading first asks for an overlay, waits for it to
 * end, and switches the same things off again over several passes. The steps share their state
 * through globals, such as the render flags, rather than through the phase objects; only the
 * unload countdown is kept in the object.
 */
#include "match/view/scene_phases.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/handle_groups.h"
#include "engine/game_root.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_runs.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/stage/task_gstg.h"
#include "match/collision/task_rctl.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_ckyo.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/screen_services_port.h"
#include "match/view/managed_object_host.h"
#include "render/render_hook.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/render_task_list.h"
#include "render/services/screen_effect_service.h"

namespace {

// The game modes and the sequence the phases tell apart.
constexpr uint32_t kModeWithoutControl = 5;
constexpr uint32_t kModeTwoRequest = 7;
constexpr int32_t kSequenceWithoutOverlay = 8;
// The stage render object (the render task list): its job's handler group.
constexpr HandlerGroup kStageRenderParameter = 42;
// The device service's request: frame check 0, the mode, resolution 5.
constexpr int32_t kRequestResolution = 5;
// The closing overlay: job group 89, kind 1.
constexpr int32_t kUnloadOverlayGroup = 89;
constexpr int32_t kUnloadOverlayKind = 1;

// The two render words: the off-screen view pass's job run (C) and the
// screen effect service's (D), each when it exists.
void PhaseBindRenderWords(uint32_t on) {
  // Each instance pointer is loaded once into a local, so the null test and the call see the same
  // object.
  if (OffscreenViewPass* pass = OffscreenViewPassInstance.load()) BindDeviceRenderWordC(pass, on);
  if (ScreenEffectService* effects = ScreenEffectServiceInstance.load()) SetScreenEffectEnabled(effects, on);
}

}  // namespace

int32_t SceneLoadPhase::ResetMatchCounters() {
  // The guard lives to the end of the function, so the render task list is created while it is in
  // force.
  ScopedThreadHeap heap(LastHeapIndex());
  ResetStageObject(gStageObject, 0);
  const RenderTaskListDescriptor parameters{kStageRenderParameter};
  CreateRenderTaskList(&parameters);
  ClockHoldWord = 0;
  FightTickWord = 0;
  return 1;
}

int32_t SceneLoadPhase::ScanBootTableA() {
  ScanRegistryTable();
  return 1;
}

int32_t SceneLoadPhase::ScanBootTableB() {
  // A busy resource set answers 0 before the scan, so the slots are not looked at until it is
  // idle.
  if (gResourceSetBusy != 0) return 0;
  return AllSlotsReady();
}

int32_t SceneLoadPhase::PrepareSceneSystems() {
  ScopedThreadHeap heap(LastHeapIndex());
  // Mode 5 skips both of these tasks, but the task and the actor rebuild below run in every mode.
  if (GameModeWord.load() != kModeWithoutControl) {
    EnsureTaskACTL();
    CreateTaskRCTL();
  }
  CreateTaskCKyo();
  RebuildAllActors();
  return 1;
}

int32_t SceneLoadPhase::SceneSlotsReady() {
  ScopedThreadHeap heap(LastHeapIndex());
  // Without a slot manager no slot is ready.
  if (gActorSlotManager == nullptr || AreActorSlotsReady(gActorSlotManager) == 0) return 0;
  // Folds every non-zero answer into 1, the value that means done.
  return IsRenderReady() != 0 ? 1 : 0;
}

int32_t SceneLoadPhase::StartSceneRendering() {
  ScopedThreadHeap heap(LastHeapIndex());
  SlotManagerCallA();
  ArenaCallVirtualB();
  SetArenaUpdateEnabled(0, 1);
  StageRenderFlags.words[0] = 1;
  ScreenServices().RequestRenderMode(GameModeWord.load() == kModeTwoRequest ? 2 : 1, kRequestResolution);
  PhaseBindRenderWords(1);
  return 1;
}

int32_t SceneUnloadPhase::StartUnloadOverlay() {
  const int32_t next = GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode);
  // Both tests must hold: mode 7 alone, or a next code of 8 alone, skips the overlay. The step is
  // done either way.
  if (GameModeWord.load() != kModeTwoRequest && next != kSequenceWithoutOverlay)
    FrontEndOverlay().StartOverlay(kUnloadOverlayGroup, kUnloadOverlayKind);
  return 1;
}

int32_t SceneUnloadPhase::StopSceneRendering() {
  // Only an overlay that is active and not yet ended holds the step back; with none active it goes
  // straight on. Returning here leaves the countdown alone, so waiting frames do not use up
  // passes.
  if (FrontEndOverlay().IsOverlayActive() != 0 && FrontEndOverlay().IsOverlayEnded() == 0) return 0;
  if (gCameraManager != nullptr) gCameraManager->enabled = 0;
  SetArenaUpdateEnabled(0, 0);
  SetArenaDrawEnabled(0, 0);
  SlotManagerCallAA(0, 0);
  SlotManagerCallAC(0);
  for (Actor* actor : ActorPoolTable) {
    // The pool table may have empty places.
    if (actor == nullptr) continue;
    StoreWordAtG(&actor->statusRecord, 0);
    StoreWordAt(&actor->statusRecord, 0);
    actor->actorPoolWord = 0;
  }
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SetFlowDrawEnabled(flow, 0);
  PhaseBindRenderWords(0);
  MarkHandleGroups(1);
  ScreenServices().RestoreRenderMode();
  StageRenderFlags.words[0] = 0;
  // Starting at 3, the passes leave 2, 1, 0 and -1, so the first three answer 0 and the fourth
  // answers 1. All the switching off above is repeated on each of them.
  --countdown;
  return countdown < 0 ? 1 : 0;
}

SceneUnloadPhase* DeleteSceneUnloadPhase(SceneUnloadPhase* phase, uint32_t flags) {
  return DeleteHeapObject(phase, flags);
}
