/*
 * Carries out the single operations of an actor's event script: most functions here take the
 * script task and one event record, decode the operand bytes and change what a fighter plays, whom
 * it is paired with, or what its helper tasks do. The task offers three ways in: `motionControl`
 * for the running motion, `actor` for pair links and control words, and `character` for the
 * fighter's own task lists. Left and right operands are exchanged for an actor playing mirrored
 * before they reach a helper task. A turn can be parked in the frame block and is applied once the
 * motion entry has been taken again. Operations that find no target answer 0.
 */
#include "match/events/s4at_event_operations.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/foundation/action_banks.h"
#include "match/actor_presets.h"
#include "match/actor_requests.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/task_cobl.h"
#include "match/contacts/task_cnsp.h"
#include "match/contacts/task_subm.h"
#include "match/events/task_cvib.h"
#include "match/fighter/action_facade.h"
#include "match/fighter/body_level.h"
#include "match/fighter/control_record.h"
#include "match/fighter/heading_turn.h"
#include "match/fighter/keyed_tables.h"
#include "match/fighter/record_ops.h"
#include "match/fighter/task_sara.h"
#include "match/fighter/task_sync.h"
#include "match/ik/task_ikte.h"
#include "match/joints/task_cmop.h"
#include "match/motion/motion_clock.h"
#include "match/motion/scene_setup.h"
#include "match/motion/task_grat.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mctl.h"
#include "match/sound/task_sfxe.h"
#include "match/steps/judged_reaction.h"
#include "match/task_lfac.h"
#include "match/task_tags.h"
#include "render/effects/effect_request_queue.h"

// While this is null, EventSetPartnerSlot uses the script's slot number directly as an actor-table
// index. Once set, the slot is looked up here first, and an entry of -1 means no partner.
SceneSlotMapTable* SceneSlotMap = nullptr;

namespace {

// The control record's words that the operations write by position.
constexpr uint32_t kControlWordThirty = 30;
// Bits 0 to 5 all set, the same six bits that EventSetControlBits can exchange for a mirrored
// character. A target whose word already holds this value is not overwritten there.
constexpr int32_t kAllControlBits = 63;
// The 'CMOP' side exchange of a mirrored action.
constexpr int32_t kMirrorSideShift = 200;
constexpr int32_t kLastCmopTrack = 4;

TaskBase* RootOf(Actor* actor) { return actor != nullptr ? &actor->taskRoot : nullptr; }

// The debug log names a fighter by its actor-table index (-1: none).
int32_t IndexOf(const Actor* actor) { return actor != nullptr ? actor->tableIndex : -1; }

// The cast gives null both for a null object and for a motion object that is not an actor, so
// callers cover "no partner" and "partner of another kind" with one test.
Actor* AsActor(MotionObject* object) { return dynamic_cast<Actor*>(object); }

// A non-zero `requestFlag` marks an actor as playing mirrored; a missing actor counts as not
// mirrored.
bool Mirrored(const Actor* actor) { return actor != nullptr && actor->requestFlag != 0; }

// The side exchange of a mirrored action: side 1 becomes 2 with value + 200,
// side 2 becomes 1 with value - 200; other sides pass.
void MirrorSide(int32_t* side, int32_t* value) {
  // The two cases must stay exclusive: as separate tests, a side just changed from 1 to 2 would be
  // changed straight back. Side 1 with value 50 becomes side 2 with 250, and running that through
  // again gives side 1 with 50.
  if (*side == 1) {
    *side = 2;
    *value += kMirrorSideShift;
  } else if (*side == 2) {
    *side = 1;
    *value -= kMirrorSideShift;
  }
}

// CmopParamRun for a side taken from data: tracks above 4 lie outside the
// task's tables and are not passed on.
void RunCmopSide(TaskCMOP* cmop, int32_t side, int32_t value) {
  if (side < 0 || side > kLastCmopTrack) return;
  CmopParamRun(cmop, side, value, -1, 0, 0);
}

// The side comes from script data and indexes both arrays, so one outside the track count is
// dropped. The delay and the wake flag are written as a pair.
void SetCmopSideDelay(TaskCMOP* cmop, int32_t side, float delay) {
  if (side < 0 || side >= kCmopTrackCount) return;
  cmop->delayTimer[side] = delay;
  cmop->wakeFlag[side] = 1;
}

// One visit of the 'SATK' task of the character's `taskListC` and of its
// `taskListD` anchor, each when present.
void VisitAttackTasks(Actor* character) {
  if (TaskBase* satk = FindTaskByTag(character->taskListC, kTagSATK)) satk->Visit();
  if (character->taskListD != nullptr) character->taskListD->Visit();
}

// The lookup key holds the low 16 bits of the action and the low 8 bits of the sub-state and
// parameter, so a parameter of -1 is looked up as 255. The key is read from the character at this
// moment; new values have to be stored before the call.
void RefreshMotionEntry(TaskMCTL* motionControl, const Actor* character) {
  SetMctlMotionEntry(motionControl, GetCachedEntry(uint16_t(int32_t(character->actionId)),
                                                   uint8_t(int32_t(character->actionSubState)),
                                                   uint8_t(int32_t(character->actionParam))));
}

// The fighter's attack tasks visited and its motion entry taken again for
// its action (which `how` goes on in its sub-state), then any turn that
// waited.
void RetakeMotionEntry(TaskS4AT* task, TaskMCTL* mc, const char* how) {
  if (Actor* character = task->character) {
    VisitAttackTasks(character);
    RefreshMotionEntry(mc, character);
    EngineLog().debug(LOGLINE_FIGHTER_ACTION_START({}) "{} {}" LOGLINE_IN_SUB_STATE "{}", IndexOf(character),
                      int32_t(character->actionId), how, int32_t(character->actionSubState));
  }
  // The turn comes last, after the new entry is in place. It stands outside the test above because
  // ApplyPendingTurn does its own null check.
  ApplyPendingTurn(task->character);
}

// The linked record's two timers and the float beside them.
void SetLinkedPose(Actor* character, float value) {
  // Keeps the linked record's timers at the time just given to the motion, so both start from the
  // same point. A character without a linked record is left alone.
  if (character == nullptr) return;
  TasklMoG* linked = LinkedRecord(character);
  if (linked == nullptr) return;
  linked->requestTimerA = value;
  linked->requestTimerB = value;
  linked->linkedPoseValue = kLinkedPoseValue;
}

TaskSYNC* SyncTaskOf(Actor* actor) { return PayloadOf<TaskSYNC>(FindTaskByTag(RootOf(actor), kTagSYNC)); }

// Names each word instead of stepping a pointer through the actor, so the result does not depend
// on field layout. Any distance other than 0, 1 or 2 gives null, which the caller takes as
// "nothing to count".
int32_t* ActionWordAfterB(Actor* actor, int32_t distance) {
  switch (distance) {
    case 0:
      return &actor->actionWordB;
    case 1:
      return &actor->actionWordC;
    case 2:
      return &actor->actionWordD;
    default:
      return nullptr;
  }
}

// The record's side of the actor's 'CMOP' task run with its value, both
// mirrored for a mirrored actor; the task (null without one) and, where
// asked, the side it ran.
TaskCMOP* RunRecordCmopSide(TaskS4AT* task, EventRecord record, int32_t* ranSide) {
  // The search starts at the script task itself, not at an actor's root as for the other helper
  // tasks.
  TaskCMOP* cmop = PayloadOf<TaskCMOP>(FindTaskByTag(task, kTagCMOP));
  if (cmop == nullptr) return nullptr;
  int32_t side = record[1];
  int32_t value = record.s(2);
  if (Mirrored(task->actor)) MirrorSide(&side, &value);
  RunCmopSide(cmop, side, value);
  // Reports the side after mirroring, so that a following SetCmopSideDelay reaches the track that
  // was run. For a mirrored actor a record naming side 1 reports 2.
  if (ranSide != nullptr) *ranSide = side;
  return cmop;
}

}  // namespace

int32_t ReturnTrue() { return 1; }

int32_t EventRequestAction(TaskS4AT* task, EventRecord record) {
  MctlRequestAction(task->motionControl, record[1], 0, 0, 0);
  return 1;
}

// The time operand is doubled on its way to the request: a byte of 15 is passed as 30. The same
// doubling appears in the other script times below.
int32_t EventRequestActionTimed(TaskS4AT* task, EventRecord record) {
  MctlRequestAction(task->motionControl, record[1], 0, 0, 2 * record[2]);
  return 1;
}

// The action takes two bytes here, so ids above 255 can be requested: bytes 44 and 1 give 44 + 256
// = 300. The operands after it move up by one position.
int32_t EventRequestActionWordTimed(TaskS4AT* task, EventRecord record) {
  MctlRequestAction(task->motionControl, record.w(1), record[3], 0, 2 * record[4]);
  return 1;
}

int32_t EventSetRequestState(TaskS4AT* task, EventRecord record) {
  TaskMCTL* mc = task->motionControl;
  if (mc == nullptr) return 1;
  mc->requestState = record[1];
  float factor = float(record[2]);
  if (factor != kFloatZero) factor = factor * kEventRampStep;
  mc->rampFactor = factor;
  return 1;
}

// The time is written through the motion task's reference when there is one, and copied to the
// linked record either way. Only a missing motion task stops both.
int32_t EventSetActionFrames(TaskS4AT* task, EventRecord record) {
  TaskMCTL* mc = task->motionControl;
  if (mc == nullptr) return 1;
  const float value = float(record.w(1)) * kEventFramesStep;
  if (mc->framesRef != nullptr) *mc->framesRef = value;
  SetLinkedPose(task->character, value);
  return 1;
}

// Stays in the same action but moves it to the sub-state in the record, from time zero. The order
// matters: time and sub-state are stored first, because RetakeMotionEntry builds its lookup from
// the current action fields.
int32_t EventSubStateReset(TaskS4AT* task, EventRecord record) {
  TaskMCTL* mc = task->motionControl;
  if (mc == nullptr) return 1;
  if (mc->framesRef != nullptr) *mc->framesRef = kFloatZero;
  if (mc->subStateRef != nullptr) *mc->subStateRef = record[1];
  // The action id itself does not change here, so the previous id is set to the action that goes
  // on playing.
  if (task->character != nullptr && mc->actionIdRef != nullptr)
    task->character->previousActionId = int32_t(*mc->actionIdRef);
  RetakeMotionEntry(task, mc, LOGLINE_ACTION_GOES_ON_WORDS);
  return 1;
}

int32_t EventRaiseControlFlag(TaskS4AT* task, EventRecord) {
  if (Actor* actor = task->actor) SetMarkEventWord(&actor->controlRecord, 1);
  return 1;
}

// The control word is cleared before the actor event is run with the same record.
int32_t EventClearControlBits(TaskS4AT* task, EventRecord record) {
  Actor* actor = task->actor;
  if (actor == nullptr) return 1;
  StoreWordAtC(&actor->controlRecord, 0);
  task->S4atActorEvent(task->character, task->eventTarget, record);
  return 1;
}

int32_t EventControlEntry(TaskS4AT* task, EventRecord record) {
  if (Actor* actor = task->actor) ProcessIndexedEntry(&actor->controlRecord, record[1], 1);
  return 1;
}

int32_t EventSetControlBits(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) {
    Actor* target = task->eventTarget;
    // Without a character the operand is ignored: the event target's word becomes 1, unless all
    // six bits are already set.
    if (target != nullptr && target->controlRecord[kControlWordThirty] != kAllControlBits)
      target->controlRecord[kControlWordThirty] = 1;
    return 1;
  }
  const int32_t bits = record[1];
  int32_t value = bits;
  if (character->requestFlag != 0) {
    // Mirroring exchanges bit 2 with bit 3 and bit 4 with bit 5, while bits 0 and 1 stay. An
    // operand of 20 (4 + 16) becomes 40 (8 + 32). Bits 6 and 7 are not carried over on this path,
    // whereas the unmirrored path stores the byte whole.
    value = (bits & 3) | ((bits & 4) != 0 ? 8 : 0) | ((bits & 8) != 0 ? 4 : 0) | ((bits & 16) != 0 ? 32 : 0) |
            ((bits & 32) != 0 ? 16 : 0);
  }
  character->controlRecord[kControlWordThirty] = value;
  SetBitsEventWord(&character->controlRecord, 0);
  // Visited after the word and its event are written, so the task runs with the new bits at once
  // instead of waiting for its next turn.
  if (TaskBase* cata = FindTaskByTag(&character->taskRoot, kTagCATA)) cata->Visit();
  return 1;
}

int32_t EventActorPreset(TaskS4AT* task, EventRecord record) {
  ApplyActorParamCode(task->actor, record[1]);
  return 1;
}

namespace {

// A rope-hold body point from a script byte (1..6), the left and right
// points of the first two pairs exchanged while the actor plays mirrored;
// -1 for a byte outside 1..6.
int32_t RopeHoldPoint(const Actor* character, uint8_t byte) {
  static constexpr int32_t kMirroredPoint[6] = {1, 0, 3, 2, 4, 5};
  if (byte < 1 || byte > 6) return -1;
  const int32_t point = int32_t(byte) - 1;
  // Byte 3 is point 2, which a mirrored character turns into point 3; bytes 5 and 6 give points 4
  // and 5 either way. The character must not be null, which both callers test first.
  return character->requestFlag != 0 ? kMirroredPoint[point] : point;
}

}  // namespace

// The point is in byte 2 here, after the entry, while EventClearGratEntry has it in byte 1. A
// point byte outside 1..6 leaves the character unchanged.
int32_t EventSetGratEntry(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  const int32_t point = RopeHoldPoint(character, record[2]);
  if (point >= 0) SetGratEntry(character, record[1], point);
  return 1;
}

int32_t EventClearGratEntry(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  const int32_t point = RopeHoldPoint(character, record[1]);
  // Freeing uses entry -1 and a second range of point codes that begins at kRopeHoldFreeBase: byte
  // 4 on an unmirrored character is passed as the base plus 3. The mirror exchange is done before
  // the base is added, so a hold and its release name the same point.
  if (point >= 0) SetGratEntry(character, -1, point + kRopeHoldFreeBase);
  return 1;
}

int32_t EventManageYNav(TaskS4AT* task, EventRecord) {
  if (Actor* character = task->character) ForwardToManageYNavTask(character, 0);
  return 1;
}

// The null third argument says that no other actor is behind the event; EventApplyToTarget passes
// the character there. Both hand back the applied event's own answer.
int32_t EventApplyToSelf(TaskS4AT* task, EventRecord record) {
  return task->ApplyEventToActor(record, task->character, nullptr);
}

int32_t EventApplyToTarget(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 0;
  // The target is searched in a fixed order: the partner, then the actor in the focus slot, then
  // the opponent. The first one found is used, so an opponent is reached only when the other two
  // give none.
  Actor* target = AsActor(character->partner);
  // The focus slot may hold a value that names no actor, so its range is tested before it is used
  // as a table index.
  if (target == nullptr && character->focusSlot >= 0 && character->focusSlot < kActorTableSize)
    target = GetActorTableEntry(character->focusSlot);
  if (target == nullptr) target = character->opponent;
  if (target == nullptr) return 0;
  return task->ApplyEventToActor(record, target, character);
}

int32_t EventSetPartnerSlot(TaskS4AT* task, EventRecord record) {
  Actor* actor = task->actor;
  if (actor == nullptr) return 1;
  // Three bits are kept, so the slot is 0 to 7 whatever the byte holds: a byte of 10 names slot 2.
  const int32_t slot = record[1] & 7;
  Actor* partner = GetActorTableEntry(slot);
  if (const SceneSlotMapTable* map = SceneSlotMap) {
    const int32_t mapped = map->slots[slot];
    // The map replaces the direct lookup entirely: -1 clears the partner even if the actor table
    // has an entry at the slot's own number.
    partner = mapped == -1 ? nullptr : GetActorTableEntry(mapped);
  }
  actor->partner = partner;
  // `opponentSlot` keeps the number from the script, not the mapped table index, while `opponent`
  // is the actor found through the map.
  if (Actor* character = task->character) {
    character->opponentSlot = slot;
    character->opponent = partner;
  }
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_PARTNER_SLOT({}, {}), IndexOf(actor), slot, IndexOf(partner));
  return 1;
}

// Passes the actor's partner link one step along a chain, from its partner `t` to that one's
// partner `g`. With slot 2 in the record this needs `t` to have a parameter other than 2 and `g`
// to have 2. If a link is missing or a parameter does not fit, nothing changes and the answer is
// 0.
int32_t EventPassPartner(TaskS4AT* task, EventRecord record) {
  Actor* actor = task->actor;
  if (actor == nullptr) return 0;
  const int32_t slot = record[1] & 7;
  Actor* t = AsActor(actor->partner);
  if (t == nullptr || t->actionParam == slot) return 0;
  Actor* g = AsActor(t->partner);
  if (g == nullptr || g->actionParam != slot) return 0;
  if (actor->motionMode == 1) {
    TaskSYNC* syncA = SyncTaskOf(actor);
    TaskSYNC* syncT = SyncTaskOf(t);
    TaskSYNC* syncG = SyncTaskOf(g);
    // The links are rebuilt only when all three sync tasks exist, so no group is left half taken
    // apart. All three are cleared before the join, which leaves `t` outside the new pair.
    if (syncA != nullptr && syncT != nullptr && syncG != nullptr) {
      ClearLinkWords(syncA);
      ClearLinkWords(syncT);
      ClearLinkWords(syncG);
      JoinSyncGroups(syncA, syncG);
    }
    // `g` takes over the frame index before `t` is set to -1; in the other order the index would
    // be lost.
    g->frameBlock.frameIndex = t->frameBlock.frameIndex;
    t->frameBlock.frameIndex = -1;
  }
  actor->partner = g;
  if (Actor* character = task->character) character->opponentSlot = slot;
  return 1;
}

// `actionWordD` chooses the word to count, and with 2 it chooses itself: the count makes it 3, and
// the next call finds no word and changes nothing.
int32_t EventCountRequest(TaskS4AT* task, EventRecord) {
  Actor* actor = task->actor;
  if (actor == nullptr) return 1;
  // The distance is a word of the actor; past the action words it would
  // reach fields that are not counters.
  if (int32_t* word = ActionWordAfterB(actor, actor->actionWordD)) *word += 1;
  return 1;
}

// The whole record is handed on as raw bytes with its length, so the operands are decoded by the
// query, and its answer becomes the event's answer.
int32_t EventFacadeAction(TaskS4AT* task, EventRecord record) {
  return FacadeActionQuery(task, record.bytes(), record.length());
}

int32_t EventFacadeActionWord(TaskS4AT* task, EventRecord record) {
  return FacadeActionQueryWord(task, record.bytes(), record.length());
}

int32_t EventPostCue(TaskS4AT* task, EventRecord record) {
  // The operands: the effect's bank, its id and the point it hangs on (254
  // and 255 end or stop it at once).
  RequestTaskEffect(task, record[1], record[2], record[3]);
  return 1;
}

int32_t EventPostCueAt(TaskS4AT* task, EventRecord record) {
  // Three signed 16-bit operands in bytes 4 to 9, each scaled by kEventOffsetStep; a negative word
  // gives an offset the other way along its axis.
  const float offset[3] = {float(record.s(4)) * kEventOffsetStep, float(record.s(6)) * kEventOffsetStep,
                           float(record.s(8)) * kEventOffsetStep};
  PostCueRequestAt(task, record[1], record[2], record[3], offset);
  return 1;
}

int32_t EventSetValue(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  // The flag is raised along with the value, so a value of 0 can still be told from no value set.
  character->eventValueSet = 1;
  character->eventValue = record[1];
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_EVENT_VALUE({}), IndexOf(character),
                    int32_t(character->eventValue));
  return 1;
}

int32_t EventSetSwitch(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  const int32_t n = record[1];
  // The first two limbs exclude each other: locking limb 1 releases limb 2, and the reverse. The
  // script counts from 1 and the array from 0, so n = 1 clears index 1 here and sets index 0
  // below. Other limbs lock independently.
  if (n == 1) character->limbLockRequest[1] = 0;
  if (n == 2) character->limbLockRequest[0] = 0;
  if (n >= 1 && n <= int32_t(kLimbCount)) {
    character->limbLockRequest[n - 1] = 1;
    EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_LIMB_LOCK_ON({}), IndexOf(character), n - 1);
  }
  return 1;
}

int32_t EventClearSwitch(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  const int32_t n = record[1];
  // A 0 or a number past the last limb is ignored; without the test, n = 0 would write to index
  // -1.
  if (n >= 1 && n <= int32_t(kLimbCount)) {
    character->limbLockRequest[n - 1] = 0;
    EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_LIMB_LOCK_OFF({}), IndexOf(character), n - 1);
  }
  return 1;
}

int32_t EventSetPendingTurn(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  // The script's turn has the opposite sign to the stored one. The result is brought back by one
  // heading period when it passes either limit, so a value slightly above kHeadingMax comes out
  // near kHeadingMin.
  float t = float(-int32_t(record.s(1))) * kTurnStep;
  if (t > kHeadingMax) {
    t = t - kHeadingPeriod;
  } else if (t < kHeadingMin) {
    t = t + kHeadingPeriod;
  }
  // Stored, not applied: the turn waits for ApplyPendingTurn, which runs when the motion entry is
  // taken again. A turn already waiting is replaced, not added to.
  character->frameBlock.pendingTurn = t;
  return 1;
}

// The delay goes to the side that was really run, after any mirror exchange. The operand is
// doubled, so 30 sets a delay of 60.
int32_t EventCmopParam(TaskS4AT* task, EventRecord record) {
  int32_t side = 0;
  if (TaskCMOP* cmop = RunRecordCmopSide(task, record, &side))
    SetCmopSideDelay(cmop, side, float(2 * int32_t(record.s(4))));
  return 1;
}

int32_t EventIkTargetFromData(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  TasklMoG* linked = LinkedRecord(character);
  if (linked == nullptr) return 1;
  ChannelBlock blockA;
  PoseBlock blockB;
  // Both blocks are locals and are initialised before use: block A describes the action and frame
  // to solve for, and block B receives the solved pose for the IK task.
  InitFloatBlockC(&blockA);
  InitFloatBlockB(&blockB);
  // The linked record carries no byte-coded pose data: block A starts empty.
  ParseByteRecord(&blockA, nullptr);
  SetIkKeyFromAction(&blockA, int32_t(character->actionId) & 0xFFFF,
                     int32_t(character->actionSubState) & 0xFF, int32_t(character->actionParam) & 0xFF);
  // The top bit of the byte is masked off and the rest doubled, giving even frames from 0 to 254:
  // a byte of 200 gives 72, then 144.
  blockA.frame = float(2 * (record[1] & 127));
  IkSolveFromRecord(linked, &blockA, &blockB);
  if (TaskIKTE* ikte = GetTaskIKTE(&character->taskRoot)) IkteApplyBlock(ikte, &blockB);
  return 1;
}

int32_t EventIkOpponentChain(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  // A missing opponent does not stop the event; an opponent for which the body-level test holds
  // does, and the chain is then left as it is.
  if (character->opponent != nullptr && BodyLevelOrActionTest(character->opponent) != 0) {
    EngineLog().debug(LOGLINE_FIGHTER({}) "opponent chain {} left, the opponent is down", IndexOf(character),
                      int32_t(record[1]));
    return 1;
  }
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_OPPONENT_CHAIN({}, {}), IndexOf(character),
                    int32_t(record[1]), IndexOf(character->opponent));
  // The last operand is doubled and cut to 8 bits: 100 becomes 200, but 130 becomes 260 and then
  // 4. EventIkTableChain treats its time the same way.
  if (TaskIKTE* ikte = GetTaskIKTE(&character->taskRoot))
    IkteOpponentChain(ikte, record[1], record[2], (2 * record[3]) & 255);
  return 1;
}

int32_t EventIkTableChain(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  if (TaskIKTE* ikte = GetTaskIKTE(&character->taskRoot))
    IkteTableChain(ikte, record[1], (2 * record[2]) & 255);
  return 1;
}

int32_t EventEndContact(TaskS4AT*, Actor* character, EventRecord record) {
  if (character == nullptr) return 1;
  if (TaskCNSP* cnsp = GetTaskCNSP(&character->taskRoot)) {
    // The script counts contact slots from 1. The time is the byte plus 1, so a 0 still ends the
    // contact over one step and not over zero.
    EndContact(cnsp, int32_t(record[1]) - 1, float(int32_t(record[2]) + 1));
    EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_CONTACT_SLOT_ENDS({}), IndexOf(character),
                      int32_t(record[1]) - 1);
  }
  return 1;
}

// Sets the time as a doubled integer, a byte of 20 giving 40, and gives the linked record the same
// time. EventSetActionFrames differs in taking a 16-bit word with its own scale.
int32_t ScriptSetMotionTime(TaskS4AT* task, EventRecord record) {
  TaskMCTL* mc = task->motionControl;
  if (mc == nullptr) return 1;
  const int32_t time = 2 * record[1];
  SetMotionTimeFromInt(mc, time);
  SetLinkedPose(task->character, float(time));
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_MOTION_TIME_SET({}), IndexOf(task->character), time);
  return 1;
}

int32_t ScriptRequestMotion(TaskS4AT* task, EventRecord record) {
  MotionRequestFromTable(task->motionControl, record.w(1), record[3], 0, 0);
  return 1;
}

int32_t ScriptRequestMotionB(TaskS4AT* task, EventRecord record) {
  MotionRequestFromTable(task->motionControl, record.w(1), record[3], record[4], 0);
  return 1;
}

int32_t ScriptSetThirdActionWord(TaskS4AT* task, EventRecord record) {
  TaskMCTL* mc = task->motionControl;
  if (mc != nullptr && mc->paramRef != nullptr) *mc->paramRef = record[1];
  return 1;
}

// Passes on bytes 1 and 3 of the record; byte 2 is not read.
int32_t ScriptPostActorEvent(TaskS4AT* task, EventRecord record) {
  PostActorEvent(task, 2, record[1], record[3]);
  return 1;
}

int32_t ScriptAddActorFloat(TaskS4AT* task, EventRecord record) {
  if (Actor* character = task->character) AddNotBelowZero(&character->accumulatedFloat, float(record[1]));
  return 1;
}

int32_t ScriptSetOwnerWord(TaskS4AT* task, EventRecord record) {
  if (Actor* actor = task->actor) actor->ownerWord = record[1];
  return 1;
}

int32_t ScriptRequestVibration(TaskS4AT* task, EventRecord record) {
  if (Actor* character = task->character) RequestActorVibration(character, record[1]);
  return 1;
}

int32_t ScriptSetActorFlags(TaskS4AT* task, EventRecord) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  character->flagByteA = 1;
  character->flagByteB = 0;
  return 1;
}

// Time goes back to zero but the sub-state moves on by one, so an action in sub-state 3 goes on in
// 4. `previousActionId` is not touched, unlike in EventSubStateReset.
int32_t ScriptRestartMotion(TaskS4AT* task, EventRecord) {
  TaskMCTL* mc = task->motionControl;
  if (mc == nullptr) return 1;
  if (mc->framesRef != nullptr) *mc->framesRef = kFloatZero;
  if (mc->subStateRef != nullptr) *mc->subStateRef = int32_t(*mc->subStateRef) + 1;
  RetakeMotionEntry(task, mc, LOGLINE_ACTION_RESTARTS_WORDS);
  return 1;
}

int32_t ScriptSaraStep(TaskS4AT* task, EventRecord) {
  FloatKernelQ(GetTaskSARA(task), kScriptSaraHeight);
  return 1;
}

int32_t ScriptCmopParam(TaskS4AT* task, EventRecord record) {
  RunRecordCmopSide(task, record, nullptr);
  return 1;
}

int32_t ScriptCmopParams(TaskS4AT* task, EventRecord record) {
  TaskCMOP* cmop = PayloadOf<TaskCMOP>(FindTaskByTag(task, kTagCMOP));
  if (cmop == nullptr) return 1;
  const int32_t first = record.s(1);
  const int32_t second = record.s(3);
  const int32_t third = record.s(5);
  int32_t sideOne = second;
  int32_t sideTwo = third;
  // The same exchange as MirrorSide, done for both sides at once: with 30 for side 1 and 240 for
  // side 2, a mirrored actor runs side 1 with 40 and side 2 with 230. Track 0 has no opposite side
  // and keeps its value.
  if (Mirrored(task->actor)) {
    sideOne = third - kMirrorSideShift;
    sideTwo = second + kMirrorSideShift;
  }
  RunCmopSide(cmop, 0, first);
  RunCmopSide(cmop, 1, sideOne);
  RunCmopSide(cmop, 2, sideTwo);
  // One delay serves tracks 1 and 2; track 0 is run without one.
  const float delay = float(2 * record[7]);
  SetCmopSideDelay(cmop, 1, delay);
  SetCmopSideDelay(cmop, 2, delay);
  return 1;
}

int32_t ScriptCmopSelect(TaskS4AT* task, EventRecord record) {
  TaskCMOP* cmop = PayloadOf<TaskCMOP>(FindTaskByTag(task, kTagCMOP));
  if (cmop != nullptr) SetCmopMode(cmop, record[1]);
  return 1;
}

int32_t ScriptSetSubModelFollow(TaskS4AT* task, EventRecord record) {
  // The sub-model task is looked up under the character's root, and the event does nothing when
  // the character has none.
  if (TaskSUBM* subm = PayloadOf<TaskSUBM>(FindTaskByTag(RootOf(task->character), kTagSUBM)))
    SetSubModelFollowById(subm, record.w(1), record[3]);
  return 1;
}

int32_t ScriptSetSubModelVisible(TaskS4AT* task, EventRecord record) {
  if (TaskSUBM* subm = PayloadOf<TaskSUBM>(FindTaskByTag(RootOf(task->character), kTagSUBM)))
    SetSubModelEnabledByKey(subm, record.w(1), record[3]);
  return 1;
}

int32_t ScriptIkteStep(TaskS4AT* task, EventRecord record) {
  Actor* character = task->character;
  if (character == nullptr) return 1;
  if (TaskIKTE* ikte = GetTaskIKTE(&character->taskRoot)) FloatKernelH(ikte, record[1], record[2]);
  return 1;
}

int32_t ScriptSpawnCobl(TaskS4AT* task, EventRecord record) {
  CoblParams descriptor;
  ClearCoblParams(&descriptor);
  descriptor.rateIn = kFloatZero;
  descriptor.rateOut = kFloatZero;
  // A byte of 0 gives a scale of exactly one; each step above that adds kCoblScaleStep.
  descriptor.scale = std::fma(float(record[1]), kCoblScaleStep, kFloatOne);
  // A 0 keeps the rate at zero and avoids a division by zero. A larger byte means a slower change:
  // 20 gives half the rate of 10.
  if (record[2] != 0) descriptor.rateIn = kCoblRateNumerator / float(record[2]);
  if (record[3] != 0) descriptor.rateOut = kCoblRateNumerator / float(record[3]);
  // 255 stands for no node and is stored as -1; other bytes are taken as the slot itself.
  descriptor.nodeSlot = record[4] == 255 ? -1 : int32_t(record[4]);
  descriptor.colourR = record[5];
  descriptor.colourG = record[6];
  descriptor.colourB = record[7];
  descriptor.alpha = kCoblFlagWord;
  descriptor.actorIndex = task->character != nullptr ? task->character->tableIndex : -1;
  const bool built = BuildCobl(&descriptor) != nullptr;
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_COLOUR_TASK({}), descriptor.actorIndex,
                    built ? "built" : "not built");
  return 1;
}

void ApplyPendingTurn(Actor* actor) {
  if (actor == nullptr) return;
  const float turn = actor->frameBlock.pendingTurn;
  // Zero means that no turn is waiting. The field is set back to zero once the turn is applied, so
  // calling this again before a new turn is stored has no effect.
  if (turn == kFloatZero) return;
  MoHoS3mwUpdate(actor, &actor->taskRoot, turn);
  actor->frameBlock.pendingTurn = kFloatZero;
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_TURNED_BY() "{:.4f}", IndexOf(actor), turn);
}

int32_t ApplyTargetReaction(Actor* target) {
  if (target == nullptr) return 1;
  // True when the target's action and sub-state pass the reaction table's test and it has both a
  // partner and a live sync link. The partner test comes before the sync lookup, and one failed
  // condition is enough to take the ordinary path.
  const bool keyedPairReaction =
      TestRecordThroughA(reactionTable, target->actionId, target->actionSubState, 1) != 0 &&
      target->partner != nullptr && HasSyncLink(SyncTaskOf(target)) != 0;
  if (!keyedPairReaction) {
    // The target is entered under its own table index before the reaction is registered. A keyed
    // pair reaction skips this whole block, but the partner's sound cue below runs in both cases.
    target->reactionSlot = target->tableIndex;
    RegisterJudgedReaction(nullptr, target);
    target->frameBlock.reactionMark = 1;
  }
  if (TaskSFXE* sfxe = PayloadOf<TaskSFXE>(FindTaskByTag(&target->taskRoot, kTagSFXE)))
    SfxePartnerCue(sfxe, target->partner, 0);
  return 1;
}

// The contact operation of opcodes 67, 74 and 229, told apart by the
// record's opcode.
int32_t TaskS4AT::OnContact(Actor* character, EventRecord record) {
  if (character == nullptr) return 1;
  const uint8_t opcode = record.opcode();
  // Opcode 74 with 255 in byte 10 moves an IK limb instead of starting a contact. It is handled
  // before the contact task is looked up, so it also works for a character without one.
  if (opcode == 74 && record[10] == 255) {
    if (TaskIKTE* ikte = GetTaskIKTE(&character->taskRoot)) {
      IkteSetLimbTargetFromBone(ikte, 1, int32_t(record[1]) - 1);
      IkteSetLimbReach(ikte, record[9]);
    }
    return 1;
  }
  TaskCNSP* cnsp = GetTaskCNSP(&character->taskRoot);
  if (cnsp == nullptr) return 1;
  // The slot is a data byte minus 1: a 0 names no slot.
  const int32_t slot = int32_t(record[1]) - 1;
  // A byte of 0 gives slot -1 and is stopped here, as is a slot past the last one. Everything
  // below, the log line included, indexes by this slot.
  if (slot < 0 || slot >= int32_t(kContactSlotCount)) return 1;
  const Vector4 offset{float(record.s(3)) * kContactOffsetStep, float(record.s(5)) * kContactOffsetStep,
                       float(record.s(7)) * kContactOffsetStep, kFloatOne};
  // One is added to the byte, so the contact gets at least one frame: 0 gives 1 and 9 gives 10.
  // The IK branch above passes the same byte unchanged.
  const float frames = float(int32_t(record[9]) + 1);
  if (opcode == 74) {
    StartContact(cnsp, slot, record[2], &offset, frames, record[10]);
  } else if (opcode == 229) {
    // Opcode 229 uses nothing but the slot; the offset and frame count worked out above are
    // ignored.
    ClearContactTarget(cnsp, slot);
  } else {
    StartCnspChannel(cnsp, slot, record[2], &offset, frames);
    // The remaining opcode starts its channel first and then sets the slot's target to -1, so no
    // earlier target stays attached to it.
    SetContactTarget(cnsp, slot, -1);
  }
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_CONTACT_RECORD({}, {}, {}, {}), IndexOf(character),
                    int32_t(opcode), slot, cnsp->spotIndex[slot], int32_t(cnsp->targetSlot[slot]));
  return 1;
}

// The look operation of opcode 139: rate = kLookRate, divided by a when a
// is above 0. c = 0: the look task (when present) stops and the opponent is
// none. Otherwise the opponent becomes the actor of slot b when that is not
// the character itself: the look targets' table of actor-table indices is
// the actor slot manager's, one per slot (a slot past the table, or no
// manager, names none).
// Then, with an opponent, the look task looks at it at that rate, made and
// appended to the motion task list when there is none.
int32_t TaskS4AT::OnLook(Actor* character, uint8_t a, uint8_t b, uint8_t c) {
  if (character == nullptr) return 1;
  float rate = kLookRate;
  // The test keeps the full rate for 0 and avoids dividing by zero; a byte of 4 gives a quarter of
  // the rate.
  if (a > 0) rate = rate / float(a);
  TaskLFAC* look = PayloadOf<TaskLFAC>(FindTaskByTag(character->motionTaskList, kTagLFAC));
  if (c == 0) {
    if (look != nullptr) {
      look->turnSpeed = rate;
      look->trackingWord = 0;
    }
    character->opponent = nullptr;
  } else {
    // The slot is a data byte; the table holds one entry per actor slot.
    const ActorSlotManager* slots = gActorSlotManager;
    // The slot is compared with the table's size before it is used as an index, and the condition
    // yields null for a bad slot or a missing manager.
    Actor* t = slots != nullptr && b < kActorSlots ? GetActorTableEntry(slots->slotTableIndex[b]) : nullptr;
    // If the slot names the character itself, the earlier opponent is kept, and the look below
    // goes to that one. A slot that names no actor clears the opponent instead.
    if (t != character) character->opponent = t;
  }
  EngineLog().debug(LOGLINE_FIGHTER({}) LOGLINE_LOOKS_AT({}) " at rate {:.4f}", IndexOf(character),
                    IndexOf(character->opponent), rate);
  // The stop case ends here because it has just cleared the opponent. When a slot named no actor,
  // a running look task keeps its rate and tracking word.
  if (character->opponent == nullptr) return 1;
  // A look task already in the list is given the new rate and set tracking again, so repeated
  // events do not pile up tasks.
  if (look != nullptr) {
    look->turnSpeed = rate;
    look->trackingWord = 1;
  } else if (character->motionTaskList != nullptr) {
    // Without a motion task list the new task would belong to no list.
    if (TaskBase* made = CreateTaskLFAC(character, rate)) TaskAppend(character->motionTaskList, made);
  }
  return 1;
}
