/*
 * Carries out script events that switch an actor's action, alone, with its partner or across its
 * sync group, and those that turn or move it. The handlers read their operands from the event
 * record's bytes and write the action words either through the 'MCTL' task's references or by
 * posting a motion request. The snap switches first move the root by the 'lMoG' motion's offset,
 * then clear its blend and apply its turn. Turns and moves must keep the object, its 'MoHo' and
 * 'S3MW' point records and the 'MoHo' heading word in step, so they update them together.
 */
#include "match/events/motion_switch_events.h"

#include <cmath>
#include <span>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/foundation/action_banks.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/fighter/action_request.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/control_record.h"
#include "match/fighter/heading_turn.h"
#include "match/fighter/task_myrt.h"
#include "match/fighter/task_sara.h"
#include "match/fighter/task_sync.h"
#include "match/motion/float_kernels.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"
#include "match/ynav_manager.h"
#include "render/models/skeleton_model.h"

namespace {

// The motion actor: the owner of the task's 'MCTL' task (an actor or a
// stage figure), null without the task.
MotionObject* MotionActorOf(const TaskS4AT* task) {
  return task->motionControl != nullptr ? task->motionControl->actor : nullptr;
}

// The motion actor's action words and motion time, written through the
// 'MCTL' task's references; a task without them writes nothing.
void SetMotionWords(TaskMCTL* mc, int32_t actionId, const int32_t* subState, const int32_t* param) {
  if (mc == nullptr) return;
  if (mc->actionIdRef != nullptr) *mc->actionIdRef = actionId;
  // A null subState or param means that the event does not carry that word, and the current one is
  // kept.
  if (subState != nullptr && mc->subStateRef != nullptr) *mc->subStateRef = *subState;
  if (param != nullptr && mc->paramRef != nullptr) *mc->paramRef = *param;
  if (mc->framesRef != nullptr) *mc->framesRef = kFloatZero;
}

void VisitSatk(Actor* actor) {
  if (actor == nullptr) return;
  if (TaskBase* satk = FindTaskByTag(actor->taskListC, kTagSATK)) satk->Visit();
}

void VisitAnchor(Actor* actor) {
  if (actor != nullptr && actor->taskListD != nullptr) actor->taskListD->Visit();
}

const ActionRecord* CachedEntryOf(const MotionObject* object) {
  // The look-up key is built from the object's present words, cut to 16, 8 and 8 bits, so the
  // caller must have stored the new action before it asks for the entry.
  return GetCachedEntry(uint16_t(int32_t(object->actionId)), uint8_t(int32_t(object->actionSubState)),
                        uint8_t(int32_t(object->actionParam)));
}

TasklMoG* LmogOf(Actor* actor) {
  return actor != nullptr ? PayloadOf<TasklMoG>(FindTaskByTag(&actor->taskRoot, kTaglMoG)) : nullptr;
}

TaskSARA* SaraCacheOf(Actor* actor) { return static_cast<TaskSARA*>(actor->taskLinks[kTaskLinkSARA]); }

// The blend of the 'lMoG' motion: the frozen channel's weight and rate.
void ClearLmogBlend(TasklMoG* lmog) {
  // The rate goes with the weight so that no ramp set by EventSetLmogBlendFrames stays behind.
  lmog->channels[kFrozenChannel].weight.value = kFloatZero;
  lmog->channels[kFrozenChannel].weight.rate = kFloatZero;
}

// The root joint's translation row (the skeleton's first local matrix, or
// its root matrix while it has no bones).
Matrix4* RootMatrixOf(Actor* actor) {
  SkeletonModel* skeleton = actor->skeletonModel;
  if (skeleton == nullptr) return nullptr;
  if (skeleton->localMatrices != nullptr && skeleton->BoneCount() > 0) return &skeleton->localMatrices[0];
  return &skeleton->rootMatrix;
}

// The root re-based on the 'lMoG' motion: the root offsets taken off the
// root's x and z, the snap floats zero.
void RebaseRoot(Actor* actor, TasklMoG* lmog) {
  // The height is left alone; only x and z take the offset. Without a skeleton there is no root to
  // move, but the deltas below are still cleared.
  if (Matrix4* root = RootMatrixOf(actor)) {
    root->at(3, 0) = root->at(3, 0) - lmog->rootPosition.x;
    root->at(3, 2) = root->at(3, 2) - lmog->rootPosition.z;
  }
  lmog->channels[0].rootDelta.x = kFloatZero;
  lmog->channels[0].rootDelta.z = kFloatZero;
}

// The signed 16-bit turn in radians, brought back into the heading range
// by one period.
float WrappedTurn(uint16_t turn) {
  // The cast to int16_t gives the turn its sign: 0xC000 is read as -16384, a turn the other way,
  // and not as 49152.
  float angle = float(int16_t(turn)) * kAngleUnit;
  if (angle > kHeadingMax) {
    angle -= kHeadingPeriod;
  } else if (angle < kHeadingMin) {
    angle += kHeadingPeriod;
  }
  return angle;
}

// The posted half of a snap switch: 'SARA' step, root re-based, the action
// posted, the blend cleared and the motion's turn applied.
void PostSnapped(TaskS4AT* task, Actor* actor, TasklMoG* lmog, int32_t action, int32_t sub,
                 bool wrapByKernel) {
  FloatKernelQ(SaraCacheOf(actor), kNoHeight);
  RebaseRoot(actor, lmog);
  PostMotionRequest(actor, uint32_t(action), sub, 0, kFloatZero);
  ClearLmogBlend(lmog);
  // A motion without a turn of its own ends here, after the request and the cleared blend, and the
  // heading is not touched.
  if (lmog->dataTurn == 0) return;
  float angle;
  if (wrapByKernel) {
    angle = float(int16_t(lmog->dataTurn)) * kAngleUnit;
    FloatKernelP(&angle);
  } else {
    angle = WrappedTurn(lmog->dataTurn);
  }
  MoHoS3mwUpdate(actor, task, angle);
}

}  // namespace

int32_t EventPairedActionStart(TaskS4AT* task, EventRecord record) {
  // Written before the partner is looked for, so the task's own action changes even when there is
  // no partner to start.
  SetMotionWords(task->motionControl, record.w(1), nullptr, nullptr);
  Actor* actor = task->character;
  if (actor == nullptr) return 1;
  // Without its partner an actor has no paired action to start.
  auto* partner = dynamic_cast<Actor*>(actor->partner);
  if (partner == nullptr) return 1;
  partner->actionId = int32_t(actor->actionId);
  VisitSatk(actor);
  VisitSatk(partner);
  VisitAnchor(actor);
  // The partner's two motion times restart (the effect the paired start
  // asks of FloatFromFieldA, whose port sets the actor's motion frame).
  SetRequestTime(partner, kFloatZero);
  VisitAnchor(partner);
  // Both entries are fetched only now because CachedEntryOf reads the action words, and the
  // partner's id was stored above.
  SetMctlMotionEntry(task->motionControl, CachedEntryOf(actor));
  if (TaskMCTL* partnerControl = GetTaskMCTL(&partner->taskRoot)) {
    SetMctlMotionEntry(partnerControl, CachedEntryOf(partner));
  }
  return 1;
}

// The record holds the action id from byte 1, the sub-state in byte 3, this actor's parameter in
// byte 4 and the partner's in byte 5. The pair thus shares action and sub-state but can play
// different parameters.
int32_t EventPairedActionStartFull(TaskS4AT* task, EventRecord record) {
  const int32_t id = record.w(1);
  const int32_t sub = record[3];
  const int32_t param = record[4];
  SetMotionWords(task->motionControl, id, &sub, &param);
  Actor* actor = task->character;
  if (actor == nullptr) return 1;
  auto* partner = dynamic_cast<Actor*>(actor->partner);
  if (partner == nullptr) return 1;
  partner->actionId = id;
  partner->actionSubState = sub;
  partner->actionParam = int32_t(record[5]);
  VisitSatk(actor);
  VisitSatk(partner);
  VisitAnchor(actor);
  // Only the partner's time is restarted here; the time behind the task's own framesRef was set to
  // zero by SetMotionWords.
  ScaleTimeForRefreshRate(partner, 0);
  VisitAnchor(partner);
  return 1;
}

// The new action goes to the members of the actor's sync group in three passes: store the words,
// visit the 'SATK' tasks, then restart the times. No pass begins until the one before it has
// covered the whole group. The result is 0 on every path, where the paired starts give 1.
int32_t EventGroupActionStart(TaskS4AT* task, EventRecord record) {
  const int32_t id = record.w(1);
  const int32_t sub = record[3];
  SetMotionWords(task->motionControl, id, &sub, nullptr);
  Actor* actor = task->character;
  if (actor == nullptr || actor->partner == nullptr) return 0;
  // The group's chain is walked into a table of four members (and its end
  // mark): a longer chain starts only its first four.
  TaskSYNC* members[kSyncGroupMembers + 1] = {};
  const int32_t count = CollectSyncGroup(actor->syncTask, std::span<TaskSYNC*>(members));
  Actor* characters[kSyncGroupMembers] = {};
  for (int32_t i = 0; i < count; ++i) characters[i] = ActorOf(FindTaskByTag(members[i], kTagCHAR));
  for (int32_t i = 0; i < count; ++i) {
    if (characters[i] == nullptr || members[i]->actor == nullptr) continue;
    // A member with the parameter 0 keeps its action and sub-state, yet the passes below still
    // visit it and restart its time.
    if (int32_t(members[i]->actor->actionParam) == 0) continue;
    characters[i]->actionId = id;
    characters[i]->actionSubState = sub;
  }
  for (int32_t i = 0; i < count; ++i) VisitSatk(characters[i]);
  for (int32_t i = 0; i < count; ++i) {
    Actor* member = characters[i];
    if (member == nullptr) continue;
    ScaleTimeForRefreshRate(member, 0);
    VisitAnchor(member);
    // The sub-state comes from the member and not from the record, so a member passed over above
    // is requested with its own.
    McTlRequest(member, int32_t(member->actionSubState), 1);
  }
  return 0;
}

int32_t EventReleaseSyncGroup(TaskS4AT* task, EventRecord record) {
  MotionObject* motionActor = MotionActorOf(task);
  if (motionActor != nullptr) ProcessIndexedEntry(&motionActor->controlRecord, record[1], 0);
  // The entry number is handed on for any value, but only 16 goes on to release the group.
  if (record[1] != kSyncReleaseEntry) return 1;
  if (auto* sync = PayloadOf<TaskSYNC>(FindTaskByTag(task, kTagSYNC))) {
    // A group holds at most the nine actors; a longer chain is not walked on.
    for (int32_t i = 0; i < kActorTableSize; ++i) {
      TaskSYNC* member = GetSyncGroupMember(sync, i);
      if (member == nullptr) break;
      if (member->actor == nullptr) continue;
      member->actor->controlRecord[kReleaseWordRequest] = 0;
      member->actor->controlRecord[kReleaseWordFree] = 1;
    }
    // The links are cleared after the loop because the loop still finds the members through
    // `sync`.
    ClearLinkWords(sync);
  }
  if (motionActor == nullptr) return 1;
  // The partner is marked free while the pointer to it is still there; the pointer is dropped at
  // the end of the handler.
  if (MotionObject* partner = motionActor->partner) partner->controlRecord[kReleaseWordFree] = 1;
  if (auto* myrt = static_cast<TaskMYRT*>(GetTaskMYRT(task->actor))) myrt->MyrtSignal(1);
  motionActor->partner = nullptr;
  return 1;
}

// Starts a fade of the frozen channel's weight over twice the record's frame byte. A byte of 5
// gives n = 10; at a frame time scale of 1 the rate is -0.1 and the weight starts at 0.9, one step
// already taken. A byte of 0 sets both to zero at once, which also keeps n out of the division.
int32_t EventSetLmogBlendFrames(TaskS4AT* task, EventRecord record) {
  TasklMoG* lmog = LmogOf(task->character);
  if (lmog == nullptr) return 1;
  const float n = float(record[1] * 2);
  FloatParamRecord& weight = lmog->channels[kFrozenChannel].weight;
  if (!(n > kFloatZero)) {
    weight.value = kFloatZero;
    weight.rate = kFloatZero;
    return 1;
  }
  weight.rate = -(kFloatOne / n) / FrameTimeScale();
  weight.value = kFloatOne + weight.rate;
  return 1;
}

int32_t EventSnapToLmogPose(TaskS4AT* task, EventRecord) {
  Actor* actor = task->character;
  if (actor == nullptr) {
    // Without a character there is no pose to copy, but the motion time is still restarted.
    if (task->motionControl != nullptr && task->motionControl->framesRef != nullptr) {
      *task->motionControl->framesRef = kFloatZero;
    }
    return 1;
  }
  TasklMoG* lmog = LmogOf(actor);
  if (lmog == nullptr) return 1;
  SkeletonModel* skeleton = actor->skeletonModel;
  const int32_t joints = lmog->jointCount < kLmogMaxJoints ? lmog->jointCount : kLmogMaxJoints;
  const int32_t bones = skeleton != nullptr ? skeleton->BoneCount() : 0;
  // Joint 0 is left out of the copy. The count was capped at kLmogMaxJoints above, so a larger
  // count in the motion does not run the loop further.
  for (int32_t j = 1; j < joints && skeleton != nullptr && lmog->jointSkeletonIndex != nullptr; ++j) {
    const int32_t index = lmog->jointSkeletonIndex[j];
    Matrix4* destination = nullptr;
    // The low 16 bits are compared, so the mark is recognised whether it was stored as -1 or as
    // 65535. The test has to come before the range check, which would turn both away.
    if (uint16_t(index) == 0xFFFF) {
      destination = &skeleton->rootMatrix;
    } else if (index >= 0 && index < bones && skeleton->localMatrices != nullptr) {
      // A joint index from the data beyond the skeleton's bones is skipped.
      destination = &skeleton->localMatrices[index];
    }
    if (destination == nullptr) continue;
    const Vector4& t = lmog->poseB.position[j];
    destination->at(3, 0) = t.x;
    destination->at(3, 1) = t.y;
    destination->at(3, 2) = t.z;
    destination->at(3, 3) = t.w;
  }
  FloatKernelQ(SaraCacheOf(actor), kNoHeight);
  // This must follow the joint copy: the loop may just have written this same matrix, and copying
  // afterwards would undo the offset.
  if (Matrix4* root = RootMatrixOf(actor)) {
    root->at(3, 0) = root->at(3, 0) - lmog->rootPosition.x;
    root->at(3, 2) = root->at(3, 2) - lmog->rootPosition.z;
  }
  ManageYNavTask(actor);
  // Here the blend is cleared only along with a turn; PostSnapped clears it in either case.
  if (lmog->dataTurn != 0) {
    MoHoS3mwUpdate(actor, task, WrappedTurn(lmog->dataTurn));
    ClearLmogBlend(lmog);
  }
  lmog->channels[0].rootDelta.x = kFloatZero;
  lmog->channels[0].rootDelta.z = kFloatZero;
  return 1;
}

int32_t SwitchActionSnapRoot(TaskS4AT* task, Actor* actor, int32_t action) {
  TasklMoG* lmog = actor != nullptr ? LinkedRecord(actor) : nullptr;
  if (lmog == nullptr) return 1;
  PostSnapped(task, actor, lmog, action, 0, false);
  // The fixed heading is stored last so that it replaces whatever the motion's turn did to the
  // yaw.
  if (int32_t(actor->previousActionId) == kActionTurnReset) actor->orientation.y = kTurnAfterTurnReset;
  return 1;
}

// The record carries two choices: action from byte 1 with sub-state in byte 3, and action from
// byte 4 with sub-state in byte 6. The second is taken only when both condition words are 3; one
// alone is not enough.
int32_t EventActionWithAlternate(TaskS4AT* task, EventRecord record) {
  Actor* actor = task->character;
  if (actor == nullptr) return 1;
  int32_t action = record.w(1);
  int32_t sub = record[3];
  if (actor->conditionWordB == kAlternateConditionValue &&
      actor->conditionWordC == kAlternateConditionValue) {
    action = record.w(4);
    sub = record[6];
  }
  TasklMoG* lmog = LinkedRecord(actor);
  if (lmog == nullptr) return 1;
  // Action 2050 with sub-state 0 is written straight into the actor: no request is posted, the
  // blend is not cleared and the motion's turn is not applied. With any other sub-state it takes
  // the posted path below.
  if (action == kActionStoredDirectly && sub == 0) {
    RebaseRoot(actor, lmog);
    actor->actionId = kActionStoredDirectly;
    actor->actionSubState = 0;
    ActorByteCheckA(actor);
    return 1;
  }
  PostSnapped(task, actor, lmog, action, sub, true);
  return 1;
}

namespace {

// These three search from the 'S4AT' task itself and give null when the sibling is absent, so
// their results need a check before use.
TaskMoHo* SiblingMoHo(TaskS4AT* task) { return PayloadOf<TaskMoHo>(FindTaskByTag(task, kTagMoHo)); }
TaskMoHo* SiblingS3mw(TaskS4AT* task) { return PayloadOf<TaskMoHo>(FindTaskByTag(task, kTagS3MW)); }
TaskSARA* SiblingSara(TaskS4AT* task) { return PayloadOf<TaskSARA>(FindTaskByTag(task, kTagSARA)); }

// The 'MoHo' heading word.
void SetHeading(TaskMoHo* moho, uint16_t heading) {
  if (moho != nullptr) moho->spareHalf = heading;
}

// The three position triples of the first point record: the origin (the
// rest translation), the anchor (the translation target) and the far point
// (the pending target).
void SetPointComponent(TaskMoHo* holder, int32_t axis, float value) {
  if (holder == nullptr || holder->joints == nullptr || holder->jointCount <= 0) return;
  MoHoJoint& j = holder->joints[0];
  // All three rows get the same value, which leaves no distance between the point's rest place and
  // its targets on this axis.
  j.restMatrix.at(3, axis) = value;
  j.translationTarget[axis] = value;
  j.pendingTranslationTarget[axis] = value;
}

float OriginY(const TaskMoHo* holder) {
  if (holder == nullptr || holder->joints == nullptr || holder->jointCount <= 0) return kFloatZero;
  return holder->joints[0].restMatrix.at(3, 1);
}

float WrapOnce(float angle) {
  if (angle > kHeadingMax) return angle - kHeadingPeriod;
  if (angle < kHeadingMin) return angle + kHeadingPeriod;
  return angle;
}

}  // namespace

// The first case that fits decides: an action in 2800..2899 with sub-state 0, then an event
// target, then the actor's request flag, then the plain turn. Each applies the record's angle to
// the motion actor; they differ in the height given to 'SARA' and in the heading word.
int32_t EventSetTurn(TaskS4AT* task, EventRecord record) {
  const int16_t a = record.s(1);
  const float angle = float(a) * kAngleUnit;
  MotionObject* motionActor = MotionActorOf(task);
  Actor* actor = task->character;
  if (actor != nullptr && int32_t(actor->actionId) >= kTurnActionFirst &&
      int32_t(actor->actionId) <= kTurnActionLast && int32_t(actor->actionSubState) == 0) {
    FloatKernelQ(GetTaskSARA(task), kNoHeight);
    if (motionActor != nullptr) MoHoS3mwUpdate(motionActor, task, angle);
    SetHeading(SiblingMoHo(task), record.w(1));
    return 1;
  }
  if (Actor* second = task->eventTarget) {
    // With an event target the step takes the target's height instead of kNoHeight, and the 'MoHo'
    // heading word is left as it was.
    FloatKernelQ(SiblingSara(task), second->position.y);
    if (motionActor != nullptr) MoHoS3mwUpdate(motionActor, task, angle);
    return 1;
  }
  TaskSARA* sara = SiblingSara(task);
  if (sara == nullptr) return 1;
  FloatKernelQ(sara, kNoHeight);
  if (actor != nullptr && actor->requestFlag != 0) {
    float wrapped = angle;
    FloatKernelP(&wrapped);
    if (motionActor != nullptr) MoHoS3mwUpdate(motionActor, task, wrapped);
    // The heading word gets the opposite angle. Negating in 16 bits keeps -32768 in range, where
    // it stays -32768. For a = 16384, if FloatKernelP leaves h as it is, h is a negative quarter
    // turn; adding the period makes it positive before the unsigned cast, at about 49152.
    float h = float(int16_t(uint16_t(-uint16_t(a)))) * kAngleUnit;
    FloatKernelP(&h);
    SetHeading(SiblingMoHo(task), uint16_t(int32_t((h + kHeadingPeriod) * kStepsPerRadian)));
    return 1;
  }
  if (motionActor != nullptr) MoHoS3mwUpdate(motionActor, task, angle);
  SetHeading(SiblingMoHo(task), record.w(1));
  return 1;
}

// Moves the object by an offset given in its own heading and turns it, while its point records are
// recomputed around the new place. The record holds signed words: the offset at bytes 1, 3 and 5
// and the turn at byte 7.
int32_t EventMoveByOffset(TaskS4AT* task, EventRecord record) {
  MotionObject* object = MotionActorOf(task);
  if (object == nullptr) return 1;
  const int16_t d1 = record.s(1);
  const int16_t d2 = record.s(3);
  const int16_t d3 = record.s(5);
  const int16_t t = record.s(7);
  Vector4& position = object->position;
  float dy = float(d2) * kScriptPositionScale;
  if (d2 != 0) {
    auto* actor = dynamic_cast<Actor*>(object);
    const float floor = SelectActorFloatByPosition(actor);
    float h = position.y + dy - floor;
    if (h < kFloatZero) h = kFloatZero;
    // A move that ends below or just above the floor is changed to end on it. At height 0.35 over
    // a floor of 0, a step of -0.3 would leave 0.05, under the snap of 0.1, so dy becomes -0.35.
    if (h < kScriptFloorSnap) dy = floor - position.y;
  }
  TaskMoHo* moho = SiblingMoHo(task);
  Matrix4 rotation;
  MatrixRotationY(&rotation, object->orientation.y);
  Vector4 w{float(d1) * kScriptPositionScale, dy, float(d3) * kScriptPositionScale, kFloatZero};
  TransformVectorByTranspose(&w, rotation);
  const Vector4 moved{position.x + w.x, position.y + w.y, position.z + w.z, position.w};
  // A step is rare (one record of a move): the debug log names how far it
  // takes the object along the ground.
  if (const auto* stepping = dynamic_cast<const Actor*>(object))
    EngineLog().debug(LOGLINE_FIGHTER_STEPS({}) "{:.1f}" LOGLINE_ALONG_GROUND, stepping->tableIndex,
                      std::sqrt(w.x * w.x + w.z * w.z));
  const Vector4 ground = object->positionSource != nullptr ? *object->positionSource : position;
  Vector4 local{ground.x - moved.x, ground.y - moved.y, ground.z - moved.z, ground.w - moved.w};
  // The point's height shifts against the object's: an origin at 1.0 with dy = -0.35 goes to 1.35.
  // It is read before the loop below overwrites the origin.
  if (moho != nullptr) local.y = OriginY(moho) - dy;
  const float a = WrapOnce(float(t) * kAngleUnit);
  const float turnedYaw = WrapOnce(object->orientation.y + a);
  Matrix4 back;
  // The difference is turned back by the heading the object will have after this event, since the
  // point records are relative to that heading.
  MatrixRotationY(&back, -turnedYaw);
  TransformVectorByTranspose(&local, back);
  // The position is stored inside the loop, so an object with neither task stays where it is. With
  // both tasks it is stored twice, but `moved` was worked out beforehand, so the offset is not
  // added a second time.
  for (TaskMoHo* holder : {moho, SiblingS3mw(task)}) {
    if (holder == nullptr) continue;
    position.x = moved.x;
    SetPointComponent(holder, 0, local.x);
    if (dy != kFloatZero) {
      position.y = moved.y;
      SetPointComponent(holder, 1, local.y);
    }
    position.z = moved.z;
    SetPointComponent(holder, 2, local.z);
    if (holder == moho) SetHeading(moho, record.w(7));
  }
  MoHoS3mwUpdate(object, task, a);
  return 1;
}
