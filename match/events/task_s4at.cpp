/*
 * Binds a script task to the motion control and actors it finds in a task list, and gives each
 * event operation of a motion stream its target. RunS4atMotionScript turns an untyped payload back
 * into the task and starts the walk, which consults the shared hook table and IsS4atEventAllowed
 * before it reaches an operation. Most operations forward to free functions with the task as first
 * argument, so the logic lives there and the state in the task. ActorScriptTask fills in several
 * slots that the base class answers with ReturnTrue.
 */
#include "match/events/task_s4at.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/events/motion_switch_events.h"
#include "match/events/s4at_event_operations.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"

// One table serves every task, so an entry put in use acts on all walks. A hook runs in place of
// the gate test, so its opcode is handled even while gateState is closed.
S4atEventHook S4atEventHookTable[kS4atHookCount] = {};
// Becomes 1 once ResetS4atEventHooks has cleared the table. The reset does not test it, so a
// second call drops whatever hooks were entered in between.
uint32_t s4atHookTableReady = 0;

namespace {

// Only 0 and 2 have a fixed meaning; any other gateState, such as 1 or -1, selects the partial
// list. ClearS4atOverride writes the open value as a plain 0, so the two have to change together.
constexpr int32_t kGateOpen = 0;
constexpr int32_t kGateClosed = 2;

// The opcodes the gate lets through while `gateState` is neither open nor
// closed (a motion plays): the motion requests and the operations on the
// motion itself. 49 is not among them, though it lies between 48 and 50.
constexpr int32_t kPartialGateOpcodes[] = {1,  2,  3,  4,  10, 48, 50,  51,  52,
                                           53, 54, 55, 71, 89, 90, 110, 192, 193};

// A linear search, so the list needs no order. Opcode 52 is found and passes; opcode 5 runs to the
// end of the array and is refused.
bool PassesPartialGate(int32_t opcode) {
  return std::find(std::begin(kPartialGateOpcodes), std::end(kPartialGateOpcodes), opcode) !=
         std::end(kPartialGateOpcodes);
}

}  // namespace

// Both texts receive the same default, each copy bounded by the size of its own buffer. The sizeof
// expressions give that size only while the members are arrays; with pointers they would give the
// pointer's size.
void InitS4atHookContext(S4atHookContext* context) {
  if (context == nullptr) return;
  context->contextText[0] = '\0';
  CopyStringSafe(context->contextText, int32_t(sizeof context->contextText), kS4atDefaultContextText);
  // The short text is zeroed whole before its copy, while the first one only gets a terminator, so
  // the bytes behind the first text are not cleared by this function.
  std::memset(context->contextShortText, 0, sizeof context->contextShortText);
  CopyStringSafe(context->contextShortText, int32_t(sizeof context->contextShortText),
                 kS4atDefaultContextText);
  context->contextWordA = 0;
  context->contextWordB = 0;
  for (uint32_t& word : context->contextWords) word = 0;
}

void ResetS4atEventHooks() {
  // Assigning a fresh value also restores any defaults the hook type declares, which filling the
  // table with zero bytes would not do.
  for (S4atEventHook& hook : S4atEventHookTable) hook = S4atEventHook{};
  s4atHookTableReady = 1;
}

// The lookups run once, at construction, so the 'MCTL' and 'CHAR' tasks have to be in the list by
// then; one added later is not picked up by this code.
TaskS4AT::TaskS4AT(TaskBase* listMember) : TaskBase(kTagS4AT) {
  // Stored as the TaskBase part because the pointer loses its type in the payload:
  // RunS4atMotionScript casts back through TaskBase, and both directions must name the same base.
  payload = static_cast<TaskBase*>(this);
  // Has to come before the actor, which is read out of this task.
  motionControl = GetTaskMCTL(listMember);
  // Found by its own tag and not through the motion control, so character and actor are separate
  // results and one can be set while the other is null.
  character = ActorOf(FindTaskByTag(listMember, kTagCHAR));
  // A stage figure's 'MCTL' task drives a motion object that is no actor:
  // the event operations then have no actor.
  actor = motionControl != nullptr ? dynamic_cast<Actor*>(motionControl->actor) : nullptr;
}

TaskS4AT::~TaskS4AT() = default;

// The base version touches neither actor and reports success; ActorScriptTask replaces it with a
// reaction of the second actor.
int32_t TaskS4AT::S4atActorEvent(Actor*, Actor*, EventRecord) { return 1; }

// The walk calls this before the hook and the gate, so an override also sees records whose
// operation is then refused.
void TaskS4AT::OnEventRecord(EventRecord) {}

// With gateState 1, opcode 48 answers 1 and opcode 49 answers 0; with 0 both answer 1, with 2 both
// answer 0.
int32_t TaskS4AT::IsS4atEventAllowed(int32_t opcode) {
  if (gateState == kGateOpen) return 1;
  if (gateState == kGateClosed) return 0;
  return PassesPartialGate(opcode) ? 1 : 0;
}

// The class's table: each opcode's operation (match/match_scene_data.h lists
// them); slots without an operation of their own run ReturnTrue.
int32_t TaskS4AT::OnOpenOperation(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnOpenActorOperation(Actor*, EventRecord) { return ReturnTrue(); }
// OnLook and OnContact are event operations of their own (s4at_event_operations.cpp).
int32_t TaskS4AT::OnLookAlt(Actor*, uint8_t) { return ReturnTrue(); }
// A call to one of these empty slots has no effect and, being void, gives no answer.
void TaskS4AT::UnlistedSlotAfterOnLookAltA() {}
void TaskS4AT::UnlistedSlotAfterOnLookAltB() {}
// The parameter hides the task's field of the same name: the actor passed on is the caller's, not
// the one found by the constructor.
int32_t TaskS4AT::OnEndContact(Actor* character, EventRecord record) {
  return EventEndContact(this, character, record);
}
// A plain TaskS4AT accepts the record and changes nothing; the turn is only set through
// ActorScriptTask's version.
int32_t TaskS4AT::OnSetTurn(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnActionById(Actor*, int32_t) { return ReturnTrue(); }
int32_t TaskS4AT::OnPassPartner(EventRecord record) { return EventPassPartner(this, record); }
int32_t TaskS4AT::OnSubModelVisible(EventRecord record) { return ScriptSetSubModelVisible(this, record); }
void TaskS4AT::UnlistedSlotBeforeOnRequestAction() {}
int32_t TaskS4AT::OnRequestAction(EventRecord record) { return EventRequestAction(this, record); }
int32_t TaskS4AT::OnRequestMotionB(EventRecord record) { return ScriptRequestMotionB(this, record); }
int32_t TaskS4AT::OnSubStateReset(EventRecord record) { return EventSubStateReset(this, record); }
// This slot and OnPairedActionStartFull, OnGroupActionStart and OnActionWithAlternate do nothing
// in the base class, so these records take effect only on an ActorScriptTask.
int32_t TaskS4AT::OnPairedActionStart(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnRequestActionTimed(EventRecord record) { return EventRequestActionTimed(this, record); }
int32_t TaskS4AT::OnPairedActionStartFull(EventRecord) { return ReturnTrue(); }
// Forwards to the timed form of the word request, although the method's name does not say so;
// OnRequestActionTimed leads to a different function.
int32_t TaskS4AT::OnRequestActionWord(EventRecord record) {
  return EventRequestActionWordTimed(this, record);
}
int32_t TaskS4AT::OnRequestMotion(EventRecord record) { return ScriptRequestMotion(this, record); }
int32_t TaskS4AT::OnRestartMotion(EventRecord record) { return ScriptRestartMotion(this, record); }
int32_t TaskS4AT::OnGroupActionStart(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnSetRequestState(EventRecord record) { return EventSetRequestState(this, record); }
int32_t TaskS4AT::OnActionWithAlternate(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnControlEntry(EventRecord record) { return EventControlEntry(this, record); }
int32_t TaskS4AT::OnSetControlBits(EventRecord record) { return EventSetControlBits(this, record); }
int32_t TaskS4AT::OnMoveByOffset(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnSetSwitch(EventRecord record) { return EventSetSwitch(this, record); }
int32_t TaskS4AT::OnSetActionFrames(EventRecord record) { return EventSetActionFrames(this, record); }
int32_t TaskS4AT::OnSetPendingTurn(EventRecord record) { return EventSetPendingTurn(this, record); }
int32_t TaskS4AT::OnIkteStep(EventRecord record) { return ScriptIkteStep(this, record); }
int32_t TaskS4AT::OnSaraStep(EventRecord record) { return ScriptSaraStep(this, record); }
int32_t TaskS4AT::OnScriptCmopParams(EventRecord record) { return ScriptCmopParams(this, record); }
int32_t TaskS4AT::OnRequestVibration(EventRecord record) { return ScriptRequestVibration(this, record); }
int32_t TaskS4AT::OnScriptCmopParam(EventRecord record) { return ScriptCmopParam(this, record); }
// The record is not read, and the 1 is supplied by this method because the clearing function
// returns nothing.
int32_t TaskS4AT::OnClearWordA(EventRecord) {
  ClearS4atEventWordA(this);
  return 1;
}
int32_t TaskS4AT::OnSetOwnerWord(EventRecord record) { return ScriptSetOwnerWord(this, record); }
int32_t TaskS4AT::OnNoOperation(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnAddActorFloat(EventRecord record) { return ScriptAddActorFloat(this, record); }
int32_t TaskS4AT::OnPostActorEvent(EventRecord record) { return ScriptPostActorEvent(this, record); }
// Reopens the gate for the records that follow in the same walk: opcode 49, refused at gateState
// 1, passes afterwards. At gateState 2 the walk does not get here, since the gate refuses this
// operation too.
int32_t TaskS4AT::OnClearGate(EventRecord) {
  ClearS4atOverride(this);
  return 1;
}
int32_t TaskS4AT::OnSubModelFollow(EventRecord record) { return ScriptSetSubModelFollow(this, record); }
int32_t TaskS4AT::OnActorPreset(EventRecord record) { return EventActorPreset(this, record); }
int32_t TaskS4AT::OnClearGratEntry(EventRecord record) { return EventClearGratEntry(this, record); }
int32_t TaskS4AT::OnManageYNav(EventRecord record) { return EventManageYNav(this, record); }
int32_t TaskS4AT::OnCmopSelect(EventRecord record) { return ScriptCmopSelect(this, record); }
int32_t TaskS4AT::OnSetActorFlags(EventRecord record) { return ScriptSetActorFlags(this, record); }
// Answers 1 without looking at its arguments. The record comes first here but last in
// S4atActorEvent, so the two signatures are not interchangeable.
int32_t TaskS4AT::ApplyEventToActor(EventRecord, Actor*, Actor*) { return 1; }
int32_t TaskS4AT::OnCountRequest(EventRecord record) { return EventCountRequest(this, record); }
int32_t TaskS4AT::OnFacadeAction(EventRecord record) { return EventFacadeAction(this, record); }
int32_t TaskS4AT::OnFacadeActionWord(EventRecord record) { return EventFacadeActionWord(this, record); }
int32_t TaskS4AT::OnPostCue(EventRecord record) { return EventPostCue(this, record); }
int32_t TaskS4AT::OnSetPartnerSlot(EventRecord record) { return EventSetPartnerSlot(this, record); }
void TaskS4AT::UnlistedSlotAfterOnSetPartnerSlotA() {}
void TaskS4AT::UnlistedSlotAfterOnSetPartnerSlotB() {}
int32_t TaskS4AT::OnClearSwitch(EventRecord record) { return EventClearSwitch(this, record); }
int32_t TaskS4AT::OnIkTableChain(EventRecord record) { return EventIkTableChain(this, record); }
int32_t TaskS4AT::OnCmopParam(EventRecord record) { return EventCmopParam(this, record); }
// Like OnReleaseSyncGroup and OnSnapToLmogPose, a success answer without effect until
// ActorScriptTask overrides it.
int32_t TaskS4AT::OnSetLmogBlendFrames(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnReleaseSyncGroup(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnSpawnCobl(EventRecord record) { return ScriptSpawnCobl(this, record); }
int32_t TaskS4AT::OnRaiseControlFlag(EventRecord record) { return EventRaiseControlFlag(this, record); }
int32_t TaskS4AT::OnClearControlBits(EventRecord record) { return EventClearControlBits(this, record); }
int32_t TaskS4AT::OnApplyToSelf(EventRecord record) { return EventApplyToSelf(this, record); }
int32_t TaskS4AT::OnSnapToLmogPose(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnSetMotionTime(EventRecord record) { return ScriptSetMotionTime(this, record); }
int32_t TaskS4AT::OnSetThirdActionWord(EventRecord record) { return ScriptSetThirdActionWord(this, record); }
int32_t TaskS4AT::OnPostCueAt(EventRecord record) { return EventPostCueAt(this, record); }
int32_t TaskS4AT::OnSetValue(EventRecord record) { return EventSetValue(this, record); }
int32_t TaskS4AT::OnIkTargetFromData(EventRecord record) { return EventIkTargetFromData(this, record); }
int32_t TaskS4AT::OnIkOpponentChain(EventRecord record) { return EventIkOpponentChain(this, record); }
int32_t TaskS4AT::OnApplyToTarget(EventRecord record) { return EventApplyToTarget(this, record); }
int32_t TaskS4AT::OnSetGratEntry(EventRecord record) { return EventSetGratEntry(this, record); }
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryA() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryB() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryC() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryD() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryE() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryF() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryG() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryH() {}
void TaskS4AT::UnlistedSlotAfterOnSetGratEntryI() {}

// Builds in place, so the block must be large enough and aligned for a TaskS4AT. Null memory
// answers null and leaves the list unsearched.
TaskS4AT* ConstructTaskS4AT(void* memory, TaskBase* listMember) {
  return memory != nullptr ? new (memory) TaskS4AT(listMember) : nullptr;
}

TaskS4AT* DeleteTaskS4AT(TaskS4AT* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

int32_t RunS4atMotionScript(void* scriptTask, uint32_t length, const uint8_t* payload,
                            const uint8_t* lengthTable, int32_t filterOpcode, int32_t allRecords) {
  // A missing task gives the same answer as a stream that ran to its normal end, so the caller
  // cannot tell the two apart.
  if (scriptTask == nullptr) return 1;
  // The payload of an 'S4AT' task is its task-list member.
  auto* task = static_cast<TaskS4AT*>(static_cast<TaskBase*>(scriptTask));
  // A plain cast would turn 0x80000000 into a negative length, which the walk takes as an empty
  // stream. The clamp makes it 2147483647; a length of 100 stays 100.
  const int32_t bytes = length > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(length);
  return task->RunS4atEvents(bytes, payload, lengthTable, filterOpcode, allRecords);
}

void ClearS4atEventWordA(TaskS4AT* task) {
  if (task != nullptr) task->eventWordA = 0;
}

// Opens the gate from any state, including the closed one, when called directly and not through an
// event record.
void ClearS4atOverride(TaskS4AT* task) {
  if (task != nullptr) task->gateState = 0;
}

// The base constructor does all the lookups and stores the payload, so RunS4atMotionScript can
// drive this type through its TaskS4AT part unchanged.
ActorScriptTask::ActorScriptTask(TaskBase* taskRoot) : TaskS4AT(taskRoot) {}

// Only the second actor counts; the first one and the record are ignored. The answer is that of
// the reaction, no longer a fixed 1.
int32_t ActorScriptTask::S4atActorEvent(Actor*, Actor* eventTarget, EventRecord) {
  return ApplyTargetReaction(eventTarget);
}

// From here on the answer comes from the event function and not from ReturnTrue, so it can differ
// from the base class's.
int32_t ActorScriptTask::OnPairedActionStart(EventRecord record) {
  return EventPairedActionStart(this, record);
}
int32_t ActorScriptTask::OnPairedActionStartFull(EventRecord record) {
  return EventPairedActionStartFull(this, record);
}
int32_t ActorScriptTask::OnGroupActionStart(EventRecord record) {
  return EventGroupActionStart(this, record);
}
int32_t ActorScriptTask::OnActionWithAlternate(EventRecord record) {
  return EventActionWithAlternate(this, record);
}
int32_t ActorScriptTask::OnSetLmogBlendFrames(EventRecord record) {
  return EventSetLmogBlendFrames(this, record);
}
int32_t ActorScriptTask::OnSnapToLmogPose(EventRecord record) { return EventSnapToLmogPose(this, record); }
int32_t ActorScriptTask::OnReleaseSyncGroup(EventRecord record) {
  return EventReleaseSyncGroup(this, record);
}
int32_t ActorScriptTask::OnSetTurn(EventRecord record) { return EventSetTurn(this, record); }
int32_t ActorScriptTask::OnMoveByOffset(EventRecord record) { return EventMoveByOffset(this, record); }
// The leading :: is needed: inside the class the plain name finds this two-argument member first,
// and the call with the task as extra argument would not compile.
int32_t ActorScriptTask::SwitchActionSnapRoot(Actor* actor, int32_t action) {
  return ::SwitchActionSnapRoot(this, actor, action);
}

// The block must hold the derived type, not just a TaskS4AT; a failed allocation can be passed
// straight in and comes back as null.
ActorScriptTask* ConstructS4atFor(void* memory, TaskBase* taskRoot) {
  return memory != nullptr ? new (memory) ActorScriptTask(taskRoot) : nullptr;
}

ActorScriptTask* ActorScriptTaskDelete(ActorScriptTask* task, uint32_t flags) {
  return DeleteHeapObject(task, flags);
}
