/*
 * Puts an actor on its base motion and drives it each frame through six state objects that share
 * this navigator. While the actor's action id lies in the navigation range, a frame runs the three
 * layer states, the steering step, the current state and then the closing state; a layer state
 * that returns 0 ends the frame early. Outside that range only the outside state runs.
 * Construction and reset both restart the motion before they make a stand state the current one.
 */
#include "match/navigation/ynav_navigator.h"

#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/character.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/motion_records.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_state.h"
#include "render/display_timing.h"

namespace {

// The navigation code's clamps and marks see a layer through these fields.
constexpr uint8_t kLayerMarked = 1;

// The part of the motion restart after the base motion id is known: the
// actor's action words, then the base motion on the first layer.
void RestartNavigatorMotion(YNavNavigator* n) {
  Actor* actor = n->actor;
  const int32_t id = int32_t(n->motionWord);
  // Read before the overwrite, so previousActionId gets the action being left; a restart on the
  // same motion leaves both words equal.
  const int32_t old = actor->actionId;
  actor->actionId = id;
  actor->actionWordB = 0;
  actor->actionWordC = 0;
  actor->previousActionId = old;
  SetNavIdleWord(&actor->statusRecord, 1);
  if (ChannelBlock* first = NavigatorLayer(n, 0)) {
    InitFloatBlockA(first);
    first->motionId = uint16_t(id);
    first->motionBank = uint8_t(kDirectionBase);
    first->position = 0.0f;
    first->frame = 0.0f;
    first->prevFrame = 0.0f;
    first->loopFrame = 1;
  }
}

// The uint16_t cast zero-extends: a halfword of 0xFFFF becomes 65535, not -1, so the id always
// fits the layer's 16-bit motionId.
void TakeBaseMotion(YNavNavigator* n) { n->motionWord = uint32_t(uint16_t(GetCproHalfword(n->actor, 0))); }

}  // namespace

// A null actor leaves the tasks and all six states null. Otherwise the order matters: the restart
// reads motionWord for the id and motionTask for the first layer, so both are set before it. A
// reset keeps the task pointers looked up here.
YNavNavigator::YNavNavigator(Actor* actor) : actor(actor), directionBase(kDirectionBase) {
  if (actor == nullptr) return;
  actorCharacter = actor;
  TakeBaseMotion(this);
  blockerObject = static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]);
  pad = static_cast<TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  motionTask = static_cast<TasklMoG*>(actor->taskLinks[kTaskLinklMoG]);
  RestartNavigatorMotion(this);
  outsideState = CreateYNavState(7, this);
  layerStates[0] = CreateYNavState(5, this);
  layerStates[1] = CreateYNavState(4, this);
  layerStates[2] = CreateYNavState(6, this);
  currentState = CreateYNavState(0, this);
  closingState = CreateYNavState(8, this);
}

YNavNavigator::~YNavNavigator() {
  // After construction with a null actor this is null too, so both blocks are skipped and actor is
  // not dereferenced.
  if (actorCharacter != nullptr) actorCharacter->navigationByte = 0;
  // The display record is the actor's own part: not written once it is gone.
  if (actorCharacter != nullptr && actorCharacter->actorPartGone == 0) {
    SetNavIdleWord(&actor->statusRecord, 0);
    StoreNavStateWord(&actor->statusRecord, 0);
  }
  for (YNavState** slot :
       {&outsideState, &layerStates[0], &layerStates[1], &layerStates[2], &currentState, &closingState}) {
    if (*slot != nullptr) DeleteYNavState(*slot, 1);
    *slot = nullptr;
  }
}

void YNavNavigator::ResetYNavNavigator() {
  if (actor == nullptr) return;
  TakeBaseMotion(this);
  RestartNavigatorMotion(this);
  // A slot whose state could not be made is skipped.
  for (YNavState* state :
       {outsideState, layerStates[0], layerStates[1], layerStates[2], currentState, closingState})
    if (state != nullptr) state->Reset();
  // Any hand-over state may be in this slot, so it is replaced by a stand state without
  // predecessor. The slot is nulled in between so that it holds no deleted pointer while the new
  // state is built.
  if (currentState != nullptr) DeleteYNavState(currentState, 1);
  currentState = nullptr;
  currentState = CreateYNavState(0, this);
}

int32_t YNavNavigator::UpdateYNavNavigator(TaskBase* task) {
  if (actor == nullptr) return 0;
  if (IsActionIdValueInRange(actor->actionId, kActionNavMotionFirst, kActionNavMotionLast) == 0)
    return outsideState != nullptr ? outsideState->Update(task) : 0;
  // Slot order is call order: kinds 5, 4, 6. A 0, as when the command state requests action 2020,
  // skips everything below for this frame.
  for (YNavState* layer : layerStates)
    if (layer != nullptr && layer->Update(task) == 0) return 0;
  NavigatorSteer(this);
  if (currentState != nullptr) {
    // The successor reads the old state as its predecessor while it is constructed, so the old one
    // is deleted only after NextState returns. The new state gets its first update in the same
    // frame.
    if (YNavState* next = currentState->NextState()) {
      DeleteYNavState(currentState, 1);
      currentState = next;
    }
    currentState->Update(task);
  }
  return closingState != nullptr ? closingState->Update(task) : 0;
}

YNavNavigator* DeleteYNavNavigator(YNavNavigator* navigator, uint32_t flags) {
  return DeleteHeapObject(navigator, flags);
}

ChannelBlock* NavigatorLayer(YNavNavigator* navigator, int32_t k) {
  if (navigator == nullptr || navigator->motionTask == nullptr || k < 0 || k > 2) return nullptr;
  return &navigator->motionTask->channels[k];
}

uint32_t NavigatorUnscaledStep(const YNavNavigator* navigator) {
  return navigator != nullptr && navigator->actor != nullptr ? navigator->actor->unscaledStep : 0u;
}

void NavigatorTurnToTarget(YNavNavigator* navigator, float value, float threshold) {
  // The negated comparison also leaves the facing alone when value or threshold is NaN.
  if (navigator == nullptr || navigator->actor == nullptr || !(value > threshold)) return;
  Actor* actor = navigator->actor;
  TurnAngleToward(&actor->facingAngle, actor->wantedFacing, kNavTurnStep);
}

float NavigatorTimeStep(const YNavNavigator* navigator) {
  const float step = gDisplayTiming.frameStep;
  // Without a 'CHP ' task the actor's time is not scaled.
  if (NavigatorUnscaledStep(navigator) != 0 || navigator == nullptr || navigator->blockerObject == nullptr)
    return step;
  // A frame step of 1 with a stepScale of 0.5 gives 0.5.
  return step * navigator->blockerObject->stepScale;
}

void NavigatorSettleLayers(YNavNavigator* navigator) {
  ChannelBlock* layers[3] = {NavigatorLayer(navigator, 0), NavigatorLayer(navigator, 1),
                             NavigatorLayer(navigator, 2)};
  // For k 0..2 a null layer depends only on the navigator and its motion task, so this one test
  // covers all three.
  if (layers[0] == nullptr) return;
  if (NavigatorUnscaledStep(navigator) != 0) {
    for (ChannelBlock* layer : layers) {
      // Marks are rewritten on each unscaled call, so a layer whose bank has left these four codes
      // loses its mark.
      const uint8_t code = layer->motionBank;
      layer->motionVariant = code == 10 || code == 11 || code == 12 || code == 18 ? kLayerMarked : 0;
    }
    return;
  }
  for (ChannelBlock* layer : layers) {
    if (layer->motionVariant != kLayerMarked) continue;
    // A position at or below the decrement stays as it is, so the step back never takes a layer to
    // 0 or below.
    if (layer->position > kNavSettleDecrement) {
      layer->position = layer->position - kNavSettleDecrement;
      layer->frame = layer->position;
      layer->prevFrame = layer->position;
    }
  }
  // Clearing the marks makes the step back happen once after an unscaled spell, not on every
  // scaled call.
  for (ChannelBlock* layer : layers) layer->motionVariant = 0;
}
