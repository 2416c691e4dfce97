/*
 * Brings an online match scene up once its session is ready, and puts the match into a state that
 * starts from the session's shared seed. StartMatchSceneOnce retries StartMatchScene until it
 * succeeds; that builds the actor tasks, unless a statics byte skips this, and then runs
 * ResyncMatchScene, which looks such tasks up by tag. The in-game flow is reached only through
 * gSceneFlowPort.
 */
#include "match/motion/scene_resync.h"

#include "engine/core/global_task_list.h"
#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_builder.h"
#include "match/arena/arena_object.h"
#include "match/arena/bout/arena_scene_reset.h"
#include "match/arena/stage/task_gstg.h"
#include "match/cmif/task_cmif.h"
#include "match/cmif/task_cmwo.h"
#include "match/collision/task_rctl.h"
#include "match/collision/task_refl.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_ckyo.h"
#include "match/motion/float_kernels.h"
#include "match/motion/match_services_data.h"
#include "match/ring/task_ring.h"
#include "match/steps/screen_services_port.h"
#include "match/task_tags.h"
#include "online/frontend/online_layer.h"
#include "online/online_session.h"

namespace {}  // namespace

SceneFlowPort gSceneFlowPort;

TaskCMIF* GetTaskCMIF(Actor* actor) {
  if (actor == nullptr || actor->auxTaskList == nullptr) return nullptr;
  return PayloadOf<TaskCMIF>(FindTaskByTag(actor->auxTaskList, kTagCMIF));
}

void StartMatchSceneOnce(MatchSceneStarter* starter) {
  if (starter == nullptr || starter->sceneStarted != 0) return;
  if (StartMatchScene() != 0) starter->sceneStarted = 1;
}

int32_t StartMatchScene() {
  if (IsOnlineLayerRunning() == 0) return 0;
  if (IsOnlineSessionObjectPresent() == 0) return 0;
  // The readiness step takes the session object, so it must come after the presence test. A 0 here
  // leaves the scene untouched and the starter's latch open for another attempt.
  if (OnlineSessionReadyStep(gOnlineSessionObject) == 0) return 0;
  ScreenServices().NotifyPairedHandlers(1);
  if (GetGameStaticsByte(int32_t(kSkipTaskBuildByte)) == 0) {
    BuildAllActorTasks(gActorSlotManager);
    if (gSceneFlowPort.flow != nullptr && gSceneFlowPort.fillActors != nullptr) {
      Actor* fighters[2] = {GetActorTableEntry(0), GetActorTableEntry(1)};
      gSceneFlowPort.fillActors(gSceneFlowPort.flow, fighters, 2);
    }
  }
  ResyncMatchScene(0);
  return 1;
}

void ResyncMatchScene(int32_t mode) {
  // Both random sources start from one number. The byte cursor keeps only its low eight bits: a
  // seed of 0x1234 gives 0x34, which is 52.
  const uint32_t seed = IsOnlineSessionObjectPresent() != 0 ? OnlineSessionSharedSeed() : 0;
  SeedRandom(seed);
  RandomByteIndex.store(uint8_t(seed), std::memory_order_relaxed);
  // The arena scene's own resettable object comes with its owner; the
  // distance table is the global list's 'CKyo' task.
  ResetActorDistanceTable();
  TaskRCTL* bodies = GetTaskRCTL();
  TaskACTL* registry = GetTaskACTL();
  if (TaskCMIF* cmif = GetTaskCMIF(GetActorTableEntry(kResyncCmifActorSlot))) ResetTaskCMIF(cmif);
  // Both registries are rescanned together, or neither.
  if (bodies != nullptr && registry != nullptr) {
    // The two tasks are removed independently of each other, and an actor that has neither still
    // gets its list word.
    for (int32_t k = 0; k < kActorTableSize; ++k) {
      Actor* actor = GetActorTableEntry(k);
      if (actor == nullptr) continue;
      if (TaskBase* refl = FindTaskByTag(&actor->taskRoot, kTagREFL);
          refl != nullptr && refl->payload != nullptr)
        RemoveRctlBody(bodies, static_cast<TaskREFL*>(refl->payload));
      if (TaskCATA* cata = GetTaskCATA(&actor->taskRoot)) RemoveRegistryEntry(registry, cata);
      actor->listWordC = kResyncListWordC;
    }
  }
  if (ArenaObject.load() != nullptr && MatchServiceHubPtr != nullptr) {
    StageTaskReleaseCall();
    SlotManagerCallAB();
    SlotManagerCallA();
    ArenaCallVirtualB();
  }
  // StartMatchScene passes mode 0, so a scene start leaves the overlay alone.
  if (mode == 1 && gSceneFlowPort.flow != nullptr && gSceneFlowPort.resetOverlay != nullptr) {
    gSceneFlowPort.resetOverlay(gSceneFlowPort.flow);
  }
  if (TaskgSTG* stage = ArenaObject.load()) {
    if (auto* ring = PayloadOf<TaskRING>(FindTaskByTag(static_cast<TaskBase*>(stage), kTagRING))) {
      ResetTaskRING(ring);
    }
  }
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    if (Actor* actor = GetActorTableEntry(k)) StoreFloatAtLeastZero(&actor->resyncFloat, 0.0f);
  }
  // The arena scene's re-placement: the actors placed again and their
  // collision bodies, listed anew but inert after the rescan, armed.
  ResetArenaScene(1);  // ArenaSceneUpdate
  if (TaskCMWO* cmwo = GetCmwoPayload()) ResetTaskCMWO(cmwo);
  SlotManagerCallAA(1, 0);
  SlotManagerCallAC(1);
  // The stage parts are switched on again: the ring set first, then all.
  SetArenaUpdateEnabled(0, 1);
  SetArenaDrawEnabled(0, 1);
  // Raised last, so the flag is not set before the steps above have run.
  if (OnlineMatchSession* session = gOnlineSessionObject) session->sceneStarted = 1;
}
