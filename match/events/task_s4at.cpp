#include "match/events/task_s4at.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "match/actors/actor.h"
#include "match/events/events_data.h"
#include "match/events/motion_switch_events.h"
#include "match/events/s4at_event_operations.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"

S4atEventHook S4atEventHookTable[kS4atHookCount] = {};
uint32_t s4atHookTableReady = 0;

namespace {

constexpr int32_t kGateOpen = 0;
constexpr int32_t kGateClosed = 2;

// The opcodes the gate lets through while `gateState` is neither open nor
// closed (a motion plays): the motion requests and the operations on the
// motion itself. 49 is not among them, though it lies between 48 and 50.
bool PassesPartialGate(int32_t opcode) {
  switch (opcode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 10:
    case 48:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 71:
    case 89:
    case 90:
    case 110:
    case 192:
    case 193:
      return true;
    default:
      return false;
  }
}

}  // namespace

void InitS4atHookContext(S4atHookContext* context) {
  if (context == nullptr) return;
  context->contextText[0] = '\0';
  CopyStringSafe(context->contextText, int32_t(sizeof context->contextText), kS4atDefaultContextText);
  std::memset(context->contextShortText, 0, sizeof context->contextShortText);
  CopyStringSafe(context->contextShortText, int32_t(sizeof context->contextShortText),
                 kS4atDefaultContextText);
  context->contextWordA = 0;
  context->contextWordB = 0;
  for (uint32_t& word : context->contextWords) word = 0;
}

void ResetS4atEventHooks() {
  for (S4atEventHook& hook : S4atEventHookTable) hook = S4atEventHook{};
  s4atHookTableReady = 1;
}

TaskS4AT::TaskS4AT(TaskBase* listMember) : TaskBase(kTagS4AT) {
  payload = static_cast<TaskBase*>(this);
  motionControl = GetTaskMCTL(listMember);
  character = ActorOf(FindTaskByTag(listMember, kTagCHAR));
  // A stage figure's 'MCTL' task drives a motion object that is no actor:
  // the event operations then have no actor.
  actor = motionControl != nullptr ? dynamic_cast<Actor*>(motionControl->actor) : nullptr;
}

TaskS4AT::~TaskS4AT() = default;

int32_t TaskS4AT::S4atActorEvent(Actor*, Actor*, EventRecord) { return 1; }

void TaskS4AT::OnEventRecord(EventRecord) {}

int32_t TaskS4AT::IsS4atEventAllowed(int32_t opcode) {
  if (gateState == kGateOpen) return 1;
  if (gateState == kGateClosed) return 0;
  return PassesPartialGate(opcode) ? 1 : 0;
}

// The class's table: each opcode's operation (match/match_scene_data.h lists
// them); slots without an operation of their own run ReturnTrue.
int32_t TaskS4AT::OnEvent66(Actor*, EventRecord) { return ReturnTrue(); }
// OnEvent139 and OnEvent67 are event operations of their own (s4at_event_operations.cpp).
int32_t TaskS4AT::OnEvent140(Actor*, uint8_t) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent100(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent101(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent102(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent103(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent134(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent173(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent105(Actor*, EventRecord) { return ReturnTrue(); }
void TaskS4AT::UnlistedSlotAfterOnEvent105A() {}
void TaskS4AT::UnlistedSlotAfterOnEvent105B() {}
int32_t TaskS4AT::OnEvent75(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent68(Actor* character, EventRecord record) {
  return EventEndContact(this, character, record);
}
int32_t TaskS4AT::OnEvent44(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent45(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent96(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent97(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent98(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent99(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent138(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent162(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent117(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent171(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent62(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent63(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent137(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent120(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent121(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent125(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent126(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent179(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent156(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent157(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent49(Actor*, int32_t) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent54(EventRecord record) { return EventPassPartner(this, record); }
int32_t TaskS4AT::OnEvent108(EventRecord record) { return ScriptSetSubModelVisible(this, record); }
int32_t TaskS4AT::OnEvent141(EventRecord) { return ReturnTrue(); }
void TaskS4AT::UnlistedSlotAfterOnEvent141() {}
int32_t TaskS4AT::OnEvent1(EventRecord record) { return EventRequestAction(this, record); }
int32_t TaskS4AT::OnEvent10(EventRecord record) { return ScriptRequestMotionB(this, record); }
int32_t TaskS4AT::OnEvent48(EventRecord record) { return EventSubStateReset(this, record); }
int32_t TaskS4AT::OnEvent88(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent50(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent2(EventRecord record) { return EventRequestActionTimed(this, record); }
int32_t TaskS4AT::OnEvent51(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent3(EventRecord record) { return EventRequestActionWordTimed(this, record); }
int32_t TaskS4AT::OnEvent4(EventRecord record) { return ScriptRequestMotion(this, record); }
int32_t TaskS4AT::OnEvent5(EventRecord record) { return ScriptRestartMotion(this, record); }
int32_t TaskS4AT::OnEvent52(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent90(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent53(EventRecord record) { return EventSetRequestState(this, record); }
int32_t TaskS4AT::OnEvent110(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent55(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent13(EventRecord record) { return EventControlEntry(this, record); }
int32_t TaskS4AT::OnEvent15(EventRecord record) { return EventSetControlBits(this, record); }
int32_t TaskS4AT::OnEvent118(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent56(EventRecord record) { return EventSetSwitch(this, record); }
int32_t TaskS4AT::OnEvent71(EventRecord record) { return EventSetActionFrames(this, record); }
int32_t TaskS4AT::OnEvent58(EventRecord record) { return EventSetPendingTurn(this, record); }
int32_t TaskS4AT::OnEvent109(EventRecord record) { return ScriptIkteStep(this, record); }
int32_t TaskS4AT::OnEvent87(EventRecord record) { return ScriptSaraStep(this, record); }
int32_t TaskS4AT::OnEvent94(EventRecord record) { return ScriptCmopParams(this, record); }
int32_t TaskS4AT::OnEvent84(EventRecord record) { return ScriptRequestVibration(this, record); }
int32_t TaskS4AT::OnEvent92(EventRecord record) { return ScriptCmopParam(this, record); }
int32_t TaskS4AT::OnEvent78(EventRecord) {
  ClearS4atWord7(this);
  return 1;
}
int32_t TaskS4AT::OnEvent82(EventRecord record) { return ScriptSetOwnerWord(this, record); }
int32_t TaskS4AT::OnEvent0(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent151(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent166(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent167(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent81(EventRecord record) { return ScriptAddActorFloat(this, record); }
int32_t TaskS4AT::OnEvent80(EventRecord record) { return ScriptPostActorEvent(this, record); }
int32_t TaskS4AT::OnEvent79(EventRecord) {
  ClearS4atOverride(this);
  return 1;
}
int32_t TaskS4AT::OnEvent107(EventRecord record) { return ScriptSetSubModelFollow(this, record); }
int32_t TaskS4AT::OnEvent16(EventRecord record) { return EventActorPreset(this, record); }
int32_t TaskS4AT::OnEvent21(EventRecord record) { return EventClearGratEntry(this, record); }
int32_t TaskS4AT::OnEvent23(EventRecord record) { return EventManageYNav(this, record); }
int32_t TaskS4AT::OnEvent89(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent95(EventRecord record) { return ScriptCmopSelect(this, record); }
int32_t TaskS4AT::OnEvent86(EventRecord record) { return ScriptSetActorFlags(this, record); }
int32_t TaskS4AT::ApplyEventToActor(EventRecord, Actor*, Actor*) { return 1; }
int32_t TaskS4AT::OnEvent33(EventRecord record) { return EventCountRequest(this, record); }
int32_t TaskS4AT::OnEvent34(EventRecord record) { return EventFacadeAction(this, record); }
int32_t TaskS4AT::OnEvent35(EventRecord record) { return EventFacadeActionWord(this, record); }
int32_t TaskS4AT::OnEvent36(EventRecord record) { return EventPostCue(this, record); }
int32_t TaskS4AT::OnEvent32(EventRecord record) { return EventSetPartnerSlot(this, record); }
void TaskS4AT::UnlistedSlotAfterOnEvent32A() {}
void TaskS4AT::UnlistedSlotAfterOnEvent32B() {}
int32_t TaskS4AT::OnEvent148(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent149(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent150(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent57(EventRecord record) { return EventClearSwitch(this, record); }
int32_t TaskS4AT::OnEvent76(EventRecord record) { return EventIkTableChain(this, record); }
int32_t TaskS4AT::OnEvent65(EventRecord record) { return EventCmopParam(this, record); }
int32_t TaskS4AT::OnEvent114(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent224(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent180(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent124(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent111(EventRecord record) { return ScriptSpawnCobl(this, record); }
int32_t TaskS4AT::OnEvent185(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent186(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent181(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent187(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent188(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent189(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent190(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent191(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent183(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent182(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent184(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent7(EventRecord record) { return EventSetControlWord1(this, record); }
int32_t TaskS4AT::OnEvent8(EventRecord record) { return EventClearControlWord30(this, record); }
int32_t TaskS4AT::OnEvent26(EventRecord record) { return EventApplyToSelf(this, record); }
int32_t TaskS4AT::OnEvent122(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent192(EventRecord record) { return ScriptSetMotionTime(this, record); }
int32_t TaskS4AT::OnEvent193(EventRecord record) { return ScriptSetThirdActionWord(this, record); }
int32_t TaskS4AT::OnEvent40(EventRecord record) { return EventPostCueAt(this, record); }
int32_t TaskS4AT::OnEvent41(EventRecord record) { return EventSetValue(this, record); }
int32_t TaskS4AT::OnEvent69(EventRecord record) { return EventIkTargetFromData(this, record); }
int32_t TaskS4AT::OnEvent70(EventRecord record) { return EventIkOpponentChain(this, record); }
int32_t TaskS4AT::OnEvent27(EventRecord record) { return EventApplyToTarget(this, record); }
int32_t TaskS4AT::OnEvent42(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent43(Actor*, EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent18(EventRecord record) { return EventSetGratEntry(this, record); }
int32_t TaskS4AT::OnEvent142(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent143(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent153(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent154(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent155(EventRecord) { return ReturnTrue(); }
void TaskS4AT::UnlistedSlotAfterOnEvent155A() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155B() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155C() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155D() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155E() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155F() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155G() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155H() {}
void TaskS4AT::UnlistedSlotAfterOnEvent155I() {}
int32_t TaskS4AT::OnEvent225(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent227(EventRecord) { return ReturnTrue(); }
int32_t TaskS4AT::OnEvent228(EventRecord) { return ReturnTrue(); }

TaskS4AT* ConstructTaskS4AT(void* memory, TaskBase* listMember) {
  return memory != nullptr ? new (memory) TaskS4AT(listMember) : nullptr;
}

TaskS4AT* DeleteTaskS4AT(TaskS4AT* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

int32_t RunS4atMotionScript(void* scriptTask, uint32_t length, const uint8_t* payload,
                            const uint8_t* lengthTable, int32_t filterOpcode, int32_t allRecords) {
  if (scriptTask == nullptr) return 1;
  // The payload of an 'S4AT' task is its task-list member.
  auto* task = static_cast<TaskS4AT*>(static_cast<TaskBase*>(scriptTask));
  const int32_t bytes = length > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(length);
  return task->RunS4atEvents(bytes, payload, lengthTable, filterOpcode, allRecords);
}

void ClearS4atWord7(TaskS4AT* task) {
  if (task != nullptr) task->eventWordA = 0;
}

void ClearS4atOverride(TaskS4AT* task) {
  if (task != nullptr) task->gateState = 0;
}

ActorScriptTask::ActorScriptTask(TaskBase* taskRoot) : TaskS4AT(taskRoot) {}

int32_t ActorScriptTask::S4atActorEvent(Actor*, Actor* eventTarget, EventRecord) {
  return ApplyTargetReaction(eventTarget);
}

int32_t ActorScriptTask::OnEvent50(EventRecord record) { return EventPairedActionStart(this, record); }
int32_t ActorScriptTask::OnEvent51(EventRecord record) { return EventPairedActionStartFull(this, record); }
int32_t ActorScriptTask::OnEvent52(EventRecord record) { return EventGroupActionStart(this, record); }
int32_t ActorScriptTask::OnEvent55(EventRecord record) { return EventActionWithAlternate(this, record); }
int32_t ActorScriptTask::OnEvent114(EventRecord record) { return EventSetLmogBlendFrames(this, record); }
int32_t ActorScriptTask::OnEvent122(EventRecord record) { return EventSnapToLmogPose(this, record); }
int32_t ActorScriptTask::OnEvent124(EventRecord record) { return EventReleaseSyncGroup(this, record); }
int32_t ActorScriptTask::OnEvent117(EventRecord record) { return EventSetTurn(this, record); }
int32_t ActorScriptTask::OnEvent118(EventRecord record) { return EventMoveByOffset(this, record); }
int32_t ActorScriptTask::SwitchActionSnapRoot(Actor* actor, int32_t action) {
  return ::SwitchActionSnapRoot(this, actor, action);
}

ActorScriptTask* ConstructS4atFor(void* memory, TaskBase* taskRoot) {
  return memory != nullptr ? new (memory) ActorScriptTask(taskRoot) : nullptr;
}

ActorScriptTask* ActorScriptTaskDelete(ActorScriptTask* task, uint32_t flags) {
  return DeleteHeapObject(task, flags);
}
