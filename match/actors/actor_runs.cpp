/*
 * Steps one actor's tasks and position history each frame, then draws its model between saved and
 * restored thread render words. The frame run leaves the actor's position behind, and both drawing
 * passes read it when they decide whether a role 4 actor is in view. The passes share that test
 * and the status words, but differ in their other gates and in how they treat sub-models. The draw
 * group move and its restore work as a pair through group numbers kept in the actor.
 */
#include "match/actors/actor_runs.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/actors/actor_round.h"
#include "match/camera/ring_camera.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/flow_statics.h"
#include "match/pad/task_gpad.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/context/render_interface.h"
#include "render/models/skeleton_model.h"
#include "render/renderer.h"
#include "render/services/offscreen_view_pass.h"
#include "render/views/render_settings_words.h"
#include "render/views/view_camera.h"

uint8_t ActorUpdateSwitch = 0;
uint32_t gActorViewLockWord = 0;
StageObject* gStageObject = nullptr;

namespace {

using namespace task_data;

// Stops the frame run and the main draw; the second drawing pass does not ask it.
bool HeldBack(const Actor* a) { return ActorUpdateSwitch == 0 && a->holdCount > 0; }

// The second resource object of the game data (member 6), or null.
const void* SecondResourceObject() {
  return gSlotDataTables != nullptr ? gSlotDataTables->modelResources.second : nullptr;
}

// Role 4's visibility test while the view is not locked: with the ring
// element at stage word 3 or more, the actor's position must lie in view.
bool HiddenByRingStage(Actor* a, Renderer* device) {
  if (gActorViewLockWord != 0 || a->roleCode != 4) return false;
  RingCamera* ring = RingListQuery();
  if (ring == nullptr || ring->mode < kActorRingStageWord) return false;
  // The live source is preferred because positionNow is just the copy taken by the last frame run.
  const Vector4 point = a->positionSource != nullptr ? *a->positionSource : a->positionNow;
  return IsPointInView(device, point, kActorVisibilityRadius) == 0;
}

TaskSUBM* SubmOf(Actor* a) { return GetTaskSUBM(&a->taskRoot); }

}  // namespace

int32_t ApplyModelHook(StageObject* stage, SkeletonModel* model, int32_t flag) {
  if (model == nullptr) return 0;
  const void* word = stage != nullptr ? stage->modelWord : nullptr;
  if (flag != 0)
    model->AttachSharedObject(word);
  else
    model->DetachSharedObject(word);
  // The result tells whether there was a model: with a null stage the model is still handed a null
  // word and the answer is 1.
  return 1;
}

void ActorFrameRun(Actor* a) {
  if (a == nullptr) return;
  // Read before PreFrameUpdate, so a change that call makes to these words takes effect from the
  // next frame run.
  const bool active = a->statusRecord.recordPresent != 0 && a->activityWord != 0;
  if (HeldBack(a)) return;
  // Runs ahead of the activity test, so the countdown also falls for an inactive actor, but not
  // for one held back. From 2, two runs overwrite the pad word and the third leaves it alone.
  // Online, a word of 0x8041 becomes 0x8000.
  if (a->padOverrideCountdown > 0) {
    if (auto* pad = static_cast<TaskgPAD*>(a->taskLinks[kTaskLinkgPAD])) {
      const GameRootPart* part = FindGameRootPart();
      const uint32_t v = part != nullptr && part->onlineSessionWord != 0 ? pad->padWord & 0x8000u : 0u;
      SetPadWord(pad, v);
    }
    --a->padOverrideCountdown;
  }
  if (a->roleCode != 4) a->PreFrameUpdate();
  if (!active) return;
  // The second, mode-5 and motion lists are plain list heads: their visit
  // is the visit of their active members ('COPE', 'CHP ', 'JdgP', ...; the
  // motion list's 'MotP', 'gRAT' and 'LFAC').
  if (GameModeWord == 1 && a->auxTaskList != nullptr) VisitActiveTasks(a->auxTaskList);
  if (GameModeWord == 5 && a->taskListE != nullptr) VisitActiveTasks(a->taskListE);
  if (a->motionTaskList != nullptr) VisitActiveTasks(a->motionTaskList);
  VisitActiveTasks(&a->taskRoot);
  // The third and fourth lists ('ExAC', 'KidB', 'SATK'; 'ESub', 'RopA')
  // hang under their own anchors, outside the task root: their per-frame
  // steps run here, after the main list has moved the actor, while the
  // actor's set-up keeps their anchors active (not in mode 5).
  for (TaskBase* list : {a->taskListC, a->taskListD})
    if (list != nullptr && list->active != 0) list->Visit();
  // Shifted oldest first, after the task visits, so that no value is lost and the new one includes
  // this frame's movement. With older 3, prev 4, now 5 and a source at 6, the result is 4, 5, 6.
  // Without a source, positionNow keeps its value.
  a->positionOlder = a->positionPrev;
  a->positionPrev = a->positionNow;
  if (a->positionSource != nullptr) a->positionNow = *a->positionSource;
  // The two fighters face each other while they fight.
  if (FightActiveWord != 0 && (a->tableIndex == 0 || a->tableIndex == 1)) FaceFighterTowardOpponent(a);
  a->FrameUpdate(0);
  if (a->opponentSlot >= kActorOpponentTwice) a->FrameUpdate(1);
}

void ActorDrawRun(Actor* a) {
  if (a == nullptr) return;
  if (a->drawSuppressWord != 0 || a->statusRecord.recordPresent == 0 || a->statusRecord.bodyPresent == 0 ||
      HeldBack(a))
    return;
  Renderer* device = gRenderer.load();
  // The value on entry is kept for the whole draw: zero lets the draw gate apply, has the actor's
  // lights set and picks the unbound split pair.
  const uint32_t bound = GetThreadRenderWordB(device);
  if (bound == 0 && GetThreadRenderWordD(device) == 0 && a->drawGateWord > 0) return;
  if (a->viewOverride != nullptr) {
    a->viewOverride->UpdateViewProjection();
    SetThreadViewMatrix(device, a->viewOverride);
  }
  if (HiddenByRingStage(a, device)) return;

  // The early returns all lie above this point, so once the words are saved the restores at the
  // end are reached.
  const uint32_t savedWordB = ThreadRenderWordB();
  StoreThreadRenderWordB(a->buildStateWord);
  if (bound == 0) ApplyTaskLIGX(&a->lightTask);

  SetThreadRenderWordC(device, 1);
  StoreThreadRenderWordA(1);
  const float savedFloatA = GetThreadRenderFloatA();
  const float savedFloatB = GetThreadRenderFloatB();
  if (const OffscreenViewPass* settings = OffscreenViewPassInstance.load(); settings == nullptr) {
    SetThreadRenderWordC(device, 0);
  } else {
    SetThreadRenderFloatA(settings->active != 0 && settings->externalMode != 0 ? kActorShadeFloatA
                                                                               : settings->passThreadValue);
  }
  StoreThreadRenderFloatB(kActorShadeFloatB);

  const uint32_t savedWordAA = ThreadRenderWordAB();
  ThreadRenderWordAA(0);
  uint32_t first = 0, second = 0;
  GetRenderSplitPair(gRenderInterface, &first, &second);
  const uint32_t* wanted = bound != 0 ? kActorBoundPair : kActorUnboundPair;
  // Set only on a difference. The pair is not put back afterwards, so a following draw that wants
  // the same one skips the call.
  if (first != wanted[0] || second != wanted[1]) SetRenderSplitPair(gRenderInterface, wanted[0], wanted[1]);

  // Zero draws the whole model directly. Any other answer goes through the sub-model root, and
  // without a root nothing is drawn.
  if (CheckIdByHundreds(a->actorId) == 0) {
    if (a->skeletonModel != nullptr) a->skeletonModel->DrawAll();
  } else if (TaskSUBM* root = SubmOf(a)) {
    // SubmDrawMembers: the members' models and the actor's own go to the
    // list passes as one list.
    CollectActorModels(root);
  }

  ThreadRenderWordAA(savedWordAA);
  SetThreadRenderFloatA(savedFloatA);
  StoreThreadRenderFloatB(savedFloatB);
  StoreThreadRenderWordB(savedWordB);
}

void ActorDrawPassB(Actor* a) {
  if (a == nullptr) return;
  if (a->drawSuppressWord != 0 || a->statusRecord.recordPresent == 0 || a->statusRecord.bodyPresent == 0)
    return;
  Renderer* device = gRenderer.load();
  if (HiddenByRingStage(a, device)) return;
  RenderInterface* ri = gRenderInterface;
  const uint32_t savedWordB = ThreadRenderWordB();
  StoreThreadRenderWordB(a->buildStateWord);
  // Unlike the main draw, this pass applies the lights whatever word B held on entry.
  ApplyTaskLIGX(&a->lightTask);

  // Put back in the order they are set.
  ScopedRenderState state(RenderWord::kDepthEnable, RenderWord::kAlphaBlendEnable,
                          RenderWord::kAlphaTestEnable, RenderWord::kBlendMode, RenderWord::kAlphaFunc);
  SetDepthEnable(ri, 1);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetBlendMode(ri, 0);
  SetAlphaFunc(ri, 5);
  SetThreadRenderWordC(device, 0);
  StoreThreadRenderWordA(1);

  uint32_t savedWordAA = ThreadRenderWordAB();
  ThreadRenderWordAA(0);
  // Parts are drawn here just for the ids whose main draw goes through the sub-model root; the
  // sub-model draw further down does not depend on the id.
  if (CheckIdByHundreds(a->actorId) != 0 && a->skeletonModel != nullptr) {
    SetAlphaRef(ri, 1);
    for (int32_t part : {5, 6, 7}) a->skeletonModel->DrawPart(part);
  }
  ThreadRenderWordAA(savedWordAA);

  if (TaskSUBM* root = SubmOf(a)) {
    savedWordAA = ThreadRenderWordAB();
    ThreadRenderWordAA(0);
    // SubmDrawMembersWith(root, model, 0, 128, 1, 0, 0): draw mode 128.
    DrawSubModels(root, 0, 0, 128, nullptr);
    ThreadRenderWordAA(savedWordAA);
  }

  state.Restore();
  StoreThreadRenderWordB(savedWordB);
}

void MoveActorDrawGroups(Actor* a) {
  if (a == nullptr) return;
  // Picks a column of the group table: index 1 uses entries 1 and 3, while index 0 or, say, 5 uses
  // entries 0 and 2.
  const int32_t i = a->tableIndex == 0 || a->tableIndex == 1 ? a->tableIndex : 0;
  // A second move without a restore between would save the draw group itself here, and the
  // original group would be lost.
  a->savedJobGroup = a->jobHandler()->group;
  SetJobGroup(a->jobHandler(), kActorDrawGroups[i]);
  if (auto* drtr = PayloadOf<TaskDRTR>(&a->taskRoot, kTagDRTR)) {
    a->savedDrtrGroup = drtr->group;
    SetJobGroup(drtr, kActorDrawGroups[i + 2]);
  }
}

void RestoreActorDrawGroups(Actor* a) {
  if (a == nullptr) return;
  SetJobGroup(a->jobHandler(), a->savedJobGroup);
  // The saved group is written only when the move found this task, so the task should be present
  // at both calls.
  if (auto* drtr = PayloadOf<TaskDRTR>(&a->taskRoot, kTagDRTR)) SetJobGroup(drtr, a->savedDrtrGroup);
}

void ActorModelHookSwitch(Actor* a, int32_t on) {
  if (a == nullptr) return;
  // The stage's word is detached before the game data's object is attached below. With a stage and
  // a non-zero switch, the stage's word is the only one attached.
  if (gStageObject != nullptr) ApplyModelHook(gStageObject, a->skeletonModel, on);
  if ((gStageObject == nullptr || on == 0) && a->skeletonModel != nullptr)
    a->skeletonModel->AttachSharedObject(SecondResourceObject());
}

void MarkStageObject(StageObject* stage) {
  if (stage != nullptr) stage->firstWord = 1;
}

void ResetStageObject(StageObject* stage, int32_t value) {
  if (stage == nullptr) return;
  stage->resetValue = value;
  ++stage->resets;
}
