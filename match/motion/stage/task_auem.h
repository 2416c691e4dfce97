// The figure-reaction task 'AUEM': makes the stage's 20 primary figures
// react to what the first fighter does. Each primary instance group of the
// stage display (its slots 0..19) carries a reaction state; a dispatcher
// every fifth tick hands new states to a random share of the idle groups
// whose action-id ranges match the fighter's action, a state machine every
// frame applies the changes as the figures report their events, and every
// applied change asks the group's figure to replay its reaction action.
// Script events interrupt a share of the busy figures through
// TriggerAuemReaction. Its data (a settings block and five range tables)
// comes from the stage's nested reaction pack, little-endian, copied into
// native records when loaded. Game thread only.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "engine/core/task_list.h"

class TaskC3DD;

inline constexpr int32_t kAuemSettingsBytes = 74;
inline constexpr int32_t kAuemCountSetOffset = 24;  // five count sets of five signed counts
inline constexpr int32_t kAuemCountSets = 5;
inline constexpr int32_t kAuemKinds = 5;
inline constexpr int32_t kAuemRangeTables = 5;
inline constexpr int32_t kAuemRangeHeaderBytes = 16;
inline constexpr int32_t kAuemRangeRecordBytes = 32;
inline constexpr int32_t kAuemGroups = 20;
inline constexpr int32_t kAuemReservedWords = 80;
inline constexpr int32_t kReactionStates = 13;  // 0..12
inline constexpr int16_t kReactionInterrupted = 12;
inline constexpr int16_t kReactionBridgeDown = 10;  // from {2, 3, 4, 9} toward {0, 1, 8}
inline constexpr int16_t kReactionBridgeUp = 11;    // from {0, 1, 8} toward {2, 3, 4, 9}

// One range record in native order (32 bytes in the file).
struct AuemRangeRecord {
  int16_t firstId;
  int16_t lastId;  // inclusive
  int8_t percentA;
  int8_t percentB;
  uint16_t argument;  // its low byte becomes a group's waitReload
  int8_t chance[kAuemGroups];
  uint8_t condition;  // 1: a role-0 actor matches; 2: the fighter's conditionTwoByte; else none
};

struct AuemRangeTable {
  uint8_t header[kAuemRangeHeaderBytes] = {};
  int16_t count = 0;                   // records held (0: none)
  AuemRangeRecord* records = nullptr;  // array block (kind 2), owned
};

class TaskAUEM : public TaskBase {
 public:
  // ConstructTaskAUEM: tag 'AUEM', the owner, state word -1, countdowns and
  // the actor slot 0, no tables; DominantKindCode and AuemAuxWord 0; the
  // random tables filled (flag 0); AuemSingleton = the task.
  explicit TaskAUEM(TaskC3DD* owner = nullptr);
  // DestroyTaskAUEM: AuemSingleton cleared (when it is this task), the
  // record arrays freed (table 4 first), then the member.
  ~TaskAUEM() override;
  // TaskAUEMUpdateEntry: the per-frame update.
  void Visit() override;
  // ResetTaskAUEM.
  void Reset() override;

  int32_t stateWord = -1;  // the count set of the last kind assignment; -1 before the set-up
  int32_t dispatchCountdown = 0;
  int32_t updateCountdown = 0;
  uint32_t stepFlag = 0;
  TaskC3DD* owner;
  int32_t actorSlot = 0;  // the fighter the task answers (ActorTable index)
  uint8_t settings[kAuemSettingsBytes] = {};
  uint32_t reserved[kAuemReservedWords] = {};
  int8_t groupKinds[kAuemGroups] = {};
  AuemRangeTable rangeTables[kAuemRangeTables];
};

// The current task (`StageEventTarget`), null while none exists.
extern TaskAUEM* AuemSingleton;
// 1 + the dominant kind of the last kind assignment by table (or of the
// last state step); 0 after construction.
extern int32_t DominantKindCode;
extern uint32_t AuemAuxWord;

// CreateTaskAUEM: made on heap 12 and added to the owner's list; nothing
// when the allocation fails (the heap selection is restored either way).
void CreateTaskAUEM(TaskC3DD* owner);
TaskAUEM* ConstructTaskAUEM(void* memory, TaskC3DD* owner);
TaskAUEM* DeleteTaskAUEM(TaskAUEM* task, uint32_t flags);
void ResetTaskAUEM(TaskAUEM* task);

// `MotionDriverLoadMain`: the settings entry's first 74 bytes. Answers 1,
// or 0 (nothing kept) for a null task, an entry shorter than 74 bytes.
int32_t LoadAuemSettings(TaskAUEM* task, ByteView data);
// `MotionDriverLoadSlot`: range table k from its entry (16-byte header, a
// signed 16-bit count at 4, then count records of 32 bytes, little-endian).
// A previous array of the table is freed first. Refused (answer 0, the table
// left empty) for k outside 0..4, an entry shorter than its count says, a
// record whose last id is below its first, or records that are not sorted
// and apart. A count of 0 or less keeps no records (answer 1).
int32_t LoadAuemRangeTable(TaskAUEM* task, int32_t k, ByteView data);

// Count c of count set s (signed), 0 outside the ranges.
int32_t AuemCount(const TaskAUEM* task, int32_t set, int32_t c);
void AssignGroupKindsByTable(TaskAUEM* task, int32_t set);
void AssignGroupKindsByGenerator(TaskAUEM* task);

// The record of range table k holding actionId, or -1.
int32_t FindAuemRange(const TaskAUEM* task, int32_t actionId, int32_t k);
// Condition 1 of a record: a role-0 actor of the actor table whose action
// matches and whose action predicate holds (the predicate is false for
// every action, so this answers 0).
int32_t AnyRoleZeroActorMatches(const TaskAUEM* task, int32_t actionId);
void DispatchAuemReactions(TaskAUEM* task);
void StepGroupReactions(TaskAUEM* task);
// `StartStageFigureEvent`: interrupts a share (percent; 0 or 100+ all) of
// the busy primary figures for waitEvents figure events (mode 1..6), or
// ends their groups' pending waits (mode 0). Nothing for a null task.
void TriggerAuemReaction(TaskAUEM* task, int32_t mode, int32_t waitEvents, int32_t percent);

void TaskAUEMUpdate(TaskAUEM* task);
void TaskAUEMTick(TaskAUEM* task);
