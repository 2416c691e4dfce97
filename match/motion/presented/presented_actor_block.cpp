/*
 * Shows one actor on its own: it publishes a single block, decides which actor that block presents
 * and sends the actor its motion requests. A new block is inactive; OnFrameStart activates it once
 * the match data is loaded, and from then on OnAfterFrameGroups publishes the camera view each
 * frame. The motion functions look the actor up again through GetPresentedActor on each call, so a
 * change of mode or slot takes effect at once. They all depend on CurrentPresentedActorBlock,
 * which must point to a live block or be null.
 */
#include "match/motion/presented/presented_actor_block.h"

#include "engine/boot/facade_objects.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/match_data_holder.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_request.h"
#include "match/joints/task_3mfa.h"
#include "match/joints/task_cmop.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/motion_data.h"
#include "match/motion/presented/cmol_data_resource.h"
#include "match/motion/task_mctl.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "match/task_tags.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/screen_effect_service.h"

PresentedActorBlock* CurrentPresentedActorBlock = nullptr;
uint32_t* gStageSideViewWord = nullptr;

namespace {

// The presented actor's two passes: the off-screen view pass service's job
// run (`BindDeviceRenderWordC`) and the screen effect service's
// (`SetScreenEffectEnabled`, `BindDeviceRenderWordD`), each when it exists.
void BindDepthBandPass(uint32_t on) {
  // The two services are looked up independently, so either one is switched even when the other
  // does not exist.
  if (OffscreenViewPass* pass = OffscreenViewPassInstance.load()) BindDeviceRenderWordC(pass, on);
  if (ScreenEffectService* effects = ScreenEffectServiceInstance.load()) SetScreenEffectEnabled(effects, on);
}

TaskCMOP* FirstListCmop(Actor* actor) {
  return actor != nullptr ? PayloadOf<TaskCMOP>(FindTaskByTag(&actor->taskRoot, kTagCMOP)) : nullptr;
}

const PresentedActorBlock* ActiveBlock() {
  const PresentedActorBlock* block = CurrentPresentedActorBlock;
  return block != nullptr && block->active != 0 ? block : nullptr;
}

}  // namespace

PresentedMotionState::PresentedMotionState() : FrameHandler(kPresentedMotionGroup, 1) {
  EnsureStagedPackLoader();
}

PresentedMotionState::~PresentedMotionState() = default;

PresentedActorBlock::PresentedActorBlock() {
  CreateFacadeObjectA();
  // The members are constructed before this body, so the camera rig and the motion state already
  // exist when the passes go on.
  BindDepthBandPass(1);
}

PresentedActorBlock::~PresentedActorBlock() {
  ReleaseFacadeObjectA();
  if (cmolResource != nullptr) {
    // Deleting the resource also resets the light-set registry, so the light sets built from its
    // data do not outlive the block.
    DeleteCmolDataResource(cmolResource, 1);
    cmolResource = nullptr;
  }
  // The motion state and the camera rig go after this body, in that order.
}

void PresentedActorBlock::OnFrameStart() {
  // A latch: once active is set the holder is not asked again, so a later zero word does not
  // deactivate the block.
  if (active == 0 && GetItemListAuxWord() != 0) active = 1;
}

void PresentedActorBlock::OnAfterFrameGroups() {
  if (active != 0) CameraRigPublishView(&cameraRig);
}

uint32_t GetItemListAuxWord() {
  const MatchDataHolder* holder = gMatchDataHolder;
  return holder != nullptr ? holder->done.load() : 0;
}

// The pointer is assigned only after construction ends, so code run by the constructor still sees
// the previous value.
void CreatePresentedActorBlock() { CurrentPresentedActorBlock = NewHeapObject<PresentedActorBlock>(); }

void SetUpPresentedActor(uint32_t withResource, uint32_t resourceFlag) {
  CreatePresentedActorBlock();
  if (withResource == 0) return;
  PresentedActorBlock* block = CurrentPresentedActorBlock;
  if (block == nullptr) return;
  block->cmolResource = NewHeapObject<CmolDataResource>(resourceFlag != 0 ? 1u : 0u);
}

PresentedActorBlock* DeletePresentedActorBlock(PresentedActorBlock* block, uint32_t flags) {
  return DeleteHeapObject(block, flags);
}

PresentedMotionState* DeletePresentedMotionState(PresentedMotionState* state, uint32_t flags) {
  return DeleteHeapObject(state, flags);
}

void DisablePresentedActorPasses() {
  BindDepthBandPass(0);
  if (gStageSideViewWord != nullptr) *gStageSideViewWord = 0;
}

uint32_t IsPresentedActorActive() {
  const PresentedActorBlock* block = CurrentPresentedActorBlock;
  return block != nullptr ? block->active : 0;
}

// The pointer leads into the block itself and is valid only as long as the block lives, so it
// should be fetched again rather than kept.
CameraRig* GetPresentedCameraRig() {
  PresentedActorBlock* block = CurrentPresentedActorBlock;
  return block != nullptr && block->active != 0 ? &block->cameraRig : nullptr;
}

PresentedMotionState* GetPresentedMotionState() {
  PresentedActorBlock* block = CurrentPresentedActorBlock;
  return block != nullptr && block->active != 0 ? &block->motionState : nullptr;
}

Actor* GetPresentedActor() {
  const PresentedActorBlock* block = ActiveBlock();
  if (block == nullptr) return nullptr;
  // Both participant modes follow the director's current slot, so the presented actor can change
  // without any change to the block.
  if (block->mode == kPresentSelectedParticipant || block->mode == kPresentSelectedParticipantToo) {
    StateDirector* director = GetCurrentStateDirector();
    return director != nullptr ? GetStateEntryBySlot(director) : nullptr;
  }
  if (block->mode == kPresentFirstFighter) return GetActorTableEntry(kFirstFighter);
  return nullptr;
}

int32_t GetPresentedMotionVariant() {
  const PresentedActorBlock* block = CurrentPresentedActorBlock;
  if (block == nullptr || block->mode != kPresentFirstFighter) return 0;
  const TaskCPRO* cpro = GetTaskCPRO(GetPresentedActor());
  return cpro != nullptr ? int32_t(cpro->variantByte) : 0;
}

void MotionStateRun(PresentedMotionState* state, int32_t n, float time) {
  Actor* actor = GetPresentedActor();
  if (actor == nullptr || state == nullptr) return;
  const int32_t variant = GetPresentedMotionVariant();
  // Stored only once an actor is known, so it keeps the last motion that was really requested.
  state->presentedMotion = n;
  // With variant 4, motion 3 gives 4 + 2 * 3 = 10 and motion 0 gives 4, while motions 1 and 2 give
  // 0 whatever the variant.
  const int32_t wordA = n == 1 || n == 2 ? 0 : variant + 2 * n;
  RequestLMoGMotion(actor, uint32_t(kStandbyActionId), wordA, 0, ActionNotify::kSilent, time);
}

void MotionStateReset(PresentedMotionState* state) { MotionStateRun(state, 0, 0.0f); }

void MirrorStateParticipantMotion(PresentedMotionState* state) {
  StateDirector* director = GetCurrentStateDirector();
  Actor* other = director != nullptr ? GetBuildSlotActor(director) : nullptr;
  Actor* presented = GetPresentedActor();
  // The motion number stays the same; only the time comes from the other actor, which puts both at
  // the same point.
  if (other != nullptr && state != nullptr) MotionStateRun(state, state->presentedMotion, other->requestTime);
  // This restart needs only the presented actor's task, so it happens even without another
  // participant. When there is one, the loop below then offers slot 0 that actor's stream.
  if (TaskCMOP* own = FirstListCmop(GetPresentedActor())) CmopParamRun(own, 0, kMirrorCmopStream, -1, 0, 0);
  TaskCMOP* src = FirstListCmop(other);
  TaskCMOP* dst = FirstListCmop(presented);
  if (src != nullptr && dst != nullptr) {
    for (int32_t i = 0; i < kCmopTrackCount; ++i) {
      CmopParamRun(dst, i, src->streamId[i], -1, src->streamSubA[i], src->streamSubB[i]);
      // Delay and wake flag are set whether or not the slot accepted the stream: a disabled slot
      // keeps its old stream but is still woken.
      dst->delayTimer[i] = 0.0f;
      dst->wakeFlag[i] = 1;
    }
  }
  ApplyPresentedFactor(state);
}

void ApplyPresentedFactor(PresentedMotionState*) {
  Actor* actor = GetPresentedActor();
  if (actor == nullptr || actor->factorEnable == 0) return;
  // The two tasks are handled independently, so a missing one does not stop the other. Factors 1.5
  // and 2 store a product of 3.
  if (TaskMCTL* control = GetTaskMCTL(&actor->taskRoot))
    control->factorProduct = actor->factorA * actor->factorB;
  if (auto* mfa = PayloadOf<Task3MFA>(FindTaskByTag(&actor->taskRoot, kTag3MFA))) Task3MFAUpdate(mfa);
}
