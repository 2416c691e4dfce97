// The event receiver 'S4AT' of an actor. Motion data carries event records,
// byte strings of an opcode and its operands that fire at points of a motion
// (start a contact, request a motion, vibrate the controller, change a flag
// of the character). Each actor built for a match has one 'S4AT' task that
// receives them: the motion code hands it a stream, RunS4atEvents
// (s4at_event_runner.cpp) walks it and hands each record either to a hook of
// the game-wide hook table or to the task's own event operation for the
// opcode (s4at_event_operations.h), which acts on the actor and its other
// tasks. Everything runs on the thread of the actor's update, the game
// thread.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
class TaskMCTL;
class TaskS4AT;

// An event record seen through its length: rec[0] is the opcode, rec[1],
// rec[2], ... the operand bytes. The length is the length table's entry for
// the opcode and never more than the stream holds, so a record is read only
// inside the stream; an operand beyond the record's length reads as 0.
class EventRecord {
 public:
  EventRecord(const uint8_t* bytes, uint32_t length)
      : bytes_(bytes), length_(bytes != nullptr ? length : 0) {}

  uint8_t operator[](uint32_t k) const { return k < length_ ? bytes_[k] : 0; }
  // rec[k] + 256 x rec[k + 1], unsigned.
  uint16_t w(uint32_t k) const { return uint16_t((*this)[k] | ((*this)[k + 1] << 8)); }
  // The same 16 bits read as a signed value.
  int16_t s(uint32_t k) const { return int16_t(w(k)); }
  uint8_t opcode() const { return (*this)[0]; }
  const uint8_t* bytes() const { return bytes_; }
  uint32_t length() const { return length_; }

 private:
  const uint8_t* bytes_;
  uint32_t length_;
};

// The record a hook function receives, built by RunS4atEvents on its own
// stack when the task has an `actor`.
struct S4atHookContext {
  char contextText[256] = {};
  char contextShortText[32] = {};
  uint32_t contextWordA = 0;
  uint32_t contextWordB = 0;
  uint32_t untouchedWordsA[2] = {};  // not set by the initialiser
  float contextPosition[4] = {};     // the actor's position, filled by RunS4atEvents
  uint32_t untouchedWordsB[4] = {};  // not set by the initialiser
  uint32_t contextWords[4] = {};
};

// contextText = the title's default text (bounded copy, limit 256, after its
// first character is set to the terminator); contextShortText zeroed, then
// the same text (limit 32); contextWordA, contextWordB and contextWords 0.
// The other fields keep what they held.
void InitS4atHookContext(S4atHookContext* context);

// A hook: called with the task, the record and the hook context (null when
// the task has no `actor`); an answer of 0 ends the walk.
using S4atHookFunction = int32_t (*)(TaskS4AT* task, EventRecord record, S4atHookContext* context);
struct S4atEventHook {
  S4atHookFunction hookFunction = nullptr;
  uint32_t hookWordA = 0;  // the entry is in use when both words are non-zero
  uint32_t hookWordB = 0;
};
inline constexpr uint32_t kS4atHookCount = 230;  // one entry per opcode 0..229

// The game-wide hook table, cleared at boot. Its entries are data of the
// game that no code of the game fills: every record goes to the task's own
// operations, whose table reaches the script handlers.
extern S4atEventHook S4atEventHookTable[kS4atHookCount];
extern uint32_t s4atHookTableReady;
// The engine's service set-up, once at boot: every entry zero, then
// `s4atHookTableReady` = 1.
void ResetS4atEventHooks();

class TaskS4AT : public TaskBase {
 public:
  // ConstructTaskS4AT: listMember is any member of the list the task will
  // join (the actor's task root). Tag 'S4AT', payload the task itself;
  // `motionControl` = the payload of the 'MCTL' task found from listMember,
  // `character` = the actor of the 'CHAR' task found from it, `actor` = the
  // 'MCTL' task's actor; the event words 0. The caller adds the task to the
  // list.
  explicit TaskS4AT(TaskBase* listMember);
  // The body of DeleteTaskS4AT (`DestroyTaskS4AT`): the member goes.
  ~TaskS4AT() override;

  // The operations, in the order of the class's table. A per-opcode
  // operation is named after the operation the title gives its opcode (On
  // and the opcode's name in S4atOpcode); the opcodes the title leaves empty
  // share OnOpenOperation or OnOpenActorOperation (OnContact also serves 74
  // and 229); each runs the event operation the title gives its opcode (s4at_event_operations.h,
  // match/match_scene_data.h) and answers its result. The unlisted slots are operations of the class these
  // tasks do not use; they do nothing.
  virtual int32_t RunS4atEvents(int32_t length, const uint8_t* stream, const uint8_t* lengthTable,
                                int32_t filterOpcode, int32_t allRecords);
  // Told of a record by EventClearControlBits; this class does nothing and
  // answers 1 (the match class reacts on the event target).
  virtual int32_t S4atActorEvent(Actor* character, Actor* eventTarget, EventRecord record);
  // The opcodes whose operation this class leaves open: each answers 1, and
  // a class that gives one a meaning reads the opcode from the record.
  virtual int32_t OnOpenOperation(EventRecord record);
  virtual int32_t OnOpenActorOperation(Actor* actor, EventRecord record);
  virtual int32_t OnLook(Actor* character, uint8_t a, uint8_t b, uint8_t c);
  virtual int32_t OnLookAlt(Actor* character, uint8_t a);
  virtual void UnlistedSlotAfterOnLookAltA();
  virtual void UnlistedSlotAfterOnLookAltB();
  virtual int32_t OnContact(Actor* character, EventRecord record);
  virtual int32_t OnEndContact(Actor* character, EventRecord record);
  virtual int32_t OnSetTurn(EventRecord record);
  virtual int32_t OnActionById(Actor* character, int32_t id);
  virtual int32_t OnPassPartner(EventRecord record);
  virtual int32_t OnSubModelVisible(EventRecord record);
  virtual void UnlistedSlotBeforeOnRequestAction();
  virtual int32_t OnRequestAction(EventRecord record);
  virtual int32_t OnRequestMotionB(EventRecord record);
  virtual int32_t OnSubStateReset(EventRecord record);
  virtual int32_t OnPairedActionStart(EventRecord record);
  virtual int32_t OnRequestActionTimed(EventRecord record);
  virtual int32_t OnPairedActionStartFull(EventRecord record);
  virtual int32_t OnRequestActionWord(EventRecord record);
  virtual int32_t OnRequestMotion(EventRecord record);
  virtual int32_t OnRestartMotion(EventRecord record);
  virtual int32_t OnGroupActionStart(EventRecord record);
  virtual int32_t OnSetRequestState(EventRecord record);
  virtual int32_t OnActionWithAlternate(EventRecord record);
  virtual int32_t OnControlEntry(EventRecord record);
  virtual int32_t OnSetControlBits(EventRecord record);
  virtual int32_t OnMoveByOffset(EventRecord record);
  virtual int32_t OnSetSwitch(EventRecord record);
  virtual int32_t OnSetActionFrames(EventRecord record);
  virtual int32_t OnSetPendingTurn(EventRecord record);
  virtual int32_t OnIkteStep(EventRecord record);
  virtual int32_t OnSaraStep(EventRecord record);
  virtual int32_t OnScriptCmopParams(EventRecord record);
  virtual int32_t OnRequestVibration(EventRecord record);
  virtual int32_t OnScriptCmopParam(EventRecord record);
  virtual int32_t OnClearWordA(EventRecord record);
  virtual int32_t OnSetOwnerWord(EventRecord record);
  virtual int32_t OnNoOperation(EventRecord record);
  virtual int32_t OnAddActorFloat(EventRecord record);
  virtual int32_t OnPostActorEvent(EventRecord record);
  virtual int32_t OnClearGate(EventRecord record);
  virtual int32_t OnSubModelFollow(EventRecord record);
  virtual int32_t OnActorPreset(EventRecord record);
  virtual int32_t OnClearGratEntry(EventRecord record);
  virtual int32_t OnManageYNav(EventRecord record);
  virtual int32_t OnCmopSelect(EventRecord record);
  virtual int32_t OnSetActorFlags(EventRecord record);
  virtual int32_t ApplyEventToActor(EventRecord record, Actor* target, Actor* source);
  virtual int32_t OnCountRequest(EventRecord record);
  virtual int32_t OnFacadeAction(EventRecord record);
  virtual int32_t OnFacadeActionWord(EventRecord record);
  virtual int32_t OnPostCue(EventRecord record);
  virtual int32_t OnSetPartnerSlot(EventRecord record);
  virtual void UnlistedSlotAfterOnSetPartnerSlotA();
  virtual void UnlistedSlotAfterOnSetPartnerSlotB();
  virtual int32_t OnClearSwitch(EventRecord record);
  virtual int32_t OnIkTableChain(EventRecord record);
  virtual int32_t OnCmopParam(EventRecord record);
  virtual int32_t OnSetLmogBlendFrames(EventRecord record);
  virtual int32_t OnReleaseSyncGroup(EventRecord record);
  virtual int32_t OnSpawnCobl(EventRecord record);
  virtual int32_t OnRaiseControlFlag(EventRecord record);
  virtual int32_t OnClearControlBits(EventRecord record);
  virtual int32_t OnApplyToSelf(EventRecord record);
  virtual int32_t OnSnapToLmogPose(EventRecord record);
  virtual int32_t OnSetMotionTime(EventRecord record);
  virtual int32_t OnSetThirdActionWord(EventRecord record);
  virtual int32_t OnPostCueAt(EventRecord record);
  virtual int32_t OnSetValue(EventRecord record);
  virtual int32_t OnIkTargetFromData(EventRecord record);
  virtual int32_t OnIkOpponentChain(EventRecord record);
  virtual int32_t OnApplyToTarget(EventRecord record);
  virtual int32_t OnSetGratEntry(EventRecord record);
  virtual void UnlistedSlotAfterOnSetGratEntryA();
  virtual void UnlistedSlotAfterOnSetGratEntryB();
  virtual void UnlistedSlotAfterOnSetGratEntryC();
  virtual void UnlistedSlotAfterOnSetGratEntryD();
  virtual void UnlistedSlotAfterOnSetGratEntryE();
  virtual void UnlistedSlotAfterOnSetGratEntryF();
  virtual void UnlistedSlotAfterOnSetGratEntryG();
  virtual void UnlistedSlotAfterOnSetGratEntryH();
  virtual void UnlistedSlotAfterOnSetGratEntryI();
  // Called for every record that passes the opcode filter; nothing here.
  virtual void OnEventRecord(EventRecord record);
  // The event gate: may the task's own operations see the opcode? gateState
  // 0: every opcode; 2: none; any other value: only 1-4, 10, 48, 50-55, 71,
  // 89, 90, 110, 192 and 193.
  virtual int32_t IsS4atEventAllowed(int32_t opcode);

  // Fields, in their order.
  TaskMCTL* motionControl = nullptr;  // the 'MCTL' task of the same list, or null
  Actor* character = nullptr;         // the actor whose task this is (the 'CHAR' payload), or null
  Actor* actor = nullptr;             // the actor the 'MCTL' task drives (motion owner), or null
  Actor* eventTarget = nullptr;       // cleared at the start of every walk
  uint8_t eventFlag = 0;
  uint32_t eventWordA = 0;  // cleared by an event operation (ClearS4atEventWordA)
  int32_t gateState = 0;    // read by the gate; a 'MotP' task sets it to 1 while it runs
};

TaskS4AT* ConstructTaskS4AT(void* memory, TaskBase* listMember);
// Deleting destructor (`DestroyTaskS4AT`(record, flags)): the member goes,
// bit 0 of flags frees it.
TaskS4AT* DeleteTaskS4AT(TaskS4AT* task, uint32_t flags);
// The motion-data step's script run (gMotionScriptRun, match/motion/
// task_modt.h): the receiver's RunS4atEvents over a script header's
// payload. scriptTask is the payload of an 'S4AT' task; null runs nothing
// (answers 1, no repeat).
int32_t RunS4atMotionScript(void* scriptTask, uint32_t length, const uint8_t* payload,
                            const uint8_t* lengthTable, int32_t filterOpcode, int32_t allRecords);
// `eventWordA` = 0 / `gateState` = 0.
void ClearS4atEventWordA(TaskS4AT* task);
void ClearS4atOverride(TaskS4AT* task);

// The actor script task (`ActorScriptTask`, the match's class of the
// receiver), which the match builders and the stage figures' task sets
// create: the receiver, then two bytes and three 16-bit words, all 0. Told
// of a record (S4atActorEvent), it runs ApplyTargetReaction on the event
// target. Its own table gives the motion-switch, turn and move script
// events their opcodes (match/match_scene_data.h): the action switches (50-52,
// 55) end the walk after their event, so the motion step re-evaluates the
// new action; the others (114, 117, 118, 122, 124) let the walk go on.
class ActorScriptTask : public TaskS4AT {
 public:
  explicit ActorScriptTask(TaskBase* taskRoot);
  int32_t S4atActorEvent(Actor* character, Actor* eventTarget, EventRecord record) override;
  int32_t OnPairedActionStart(EventRecord record) override;
  int32_t OnPairedActionStartFull(EventRecord record) override;
  int32_t OnGroupActionStart(EventRecord record) override;
  int32_t OnActionWithAlternate(EventRecord record) override;
  int32_t OnSetLmogBlendFrames(EventRecord record) override;
  int32_t OnSetTurn(EventRecord record) override;
  int32_t OnMoveByOffset(EventRecord record) override;
  int32_t OnSnapToLmogPose(EventRecord record) override;
  int32_t OnReleaseSyncGroup(EventRecord record) override;
  // The operation the task's table reaches SwitchActionSnapRoot through.
  virtual int32_t SwitchActionSnapRoot(Actor* actor, int32_t action);

  uint8_t byteA = 0;
  uint8_t byteB = 0;
  uint16_t halfA = 0;
  uint16_t halfB = 0;
  uint16_t halfC = 0;
};
// The builders' name for the class.
// `EventRecord`: the record an event routine receives.

// ConstructS4atFor: the actor script task on the given memory.
ActorScriptTask* ConstructS4atFor(void* memory, TaskBase* taskRoot);
// The task's deleting destructor: the receiver's destructor, then bit 0 of
// flags frees the object. Answers the object.
ActorScriptTask* ActorScriptTaskDelete(ActorScriptTask* task, uint32_t flags);
// The 'S4AT' task of a build (`CreateS4atTask`) is made by the builders
// (match/actors/match_builder.h).
