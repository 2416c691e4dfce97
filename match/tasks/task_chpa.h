// The 'CHPA' task: an actor's timed requests. It holds 18 timer records;
// each active one counts down once a frame and, at zero, fires: it looks a
// rule up by its two keys in the rule records of the game data (member 4)
// and posts up to three 12-byte requests built from the rule to the request
// slot list, then reloads its timer from the rule (a base delay plus a
// random part). Records 0 and 1 are armed by the actor's side words, 2..17
// during actions 9200/9201 by the condition parts' states (ChpaArm).
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;

struct ChpaRecord {
  uint32_t active;
  int32_t timer;
  uint32_t keyA;
  uint32_t keyB;
};

class TaskCHPA : public TaskBase {
 public:
  // ConstructTaskCHPA: tag 'CHPA' (payload the task), then ResetTaskCHPA.
  explicit TaskCHPA(Actor* actor);
  void Visit() override;  // ChpaUpdate

  Actor* actor;  // the owning actor
  uint32_t flagA = 0;
  uint32_t flagB = 0;
  ChpaRecord records[18] = {};
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
TaskCHPA* ConstructTaskCHPA(void* task, Actor* actor);
TaskCHPA* DeleteTaskCHPA(TaskCHPA* task, uint32_t flags);
// The payload of the 'CHPA' task found from list, or null.
TaskCHPA* GetTaskCHPA(TaskBase* list);
void ResetTaskCHPA(TaskCHPA* task);
// The actor's 'CHPA' task runs ChpaArm (nothing for a null actor or task).
void ArmActorCHPA(Actor* actor);
void ChpaArm(TaskCHPA* chpa);
// Fires the rule of the keys after the action block and the opponent's
// event bytes chose them; 1.
int32_t ChpaFireSelected(TaskCHPA* chpa, uint32_t keyA, uint32_t keyB);
// The contact's two values (the names the contact code uses).
inline void NotifyChpa(TaskCHPA* chpa, uint8_t a, uint8_t b) {
  if (chpa != nullptr) ChpaFireSelected(chpa, a, b);
}
// 1 when the rule exists (its enabled slots posted), else 0.
int32_t ChpaFireRecord(TaskCHPA* chpa, uint32_t keyA, uint32_t keyB);
// 1 when slot 0..2 of the rule posted a request.
int32_t ChpaSendSlot(TaskCHPA* chpa, const uint8_t* rule, int32_t slot);
void ChpaUpdate(TaskCHPA* chpa);
// The setting table's byte n for the actor (the member-2 records, whose
// layout is the stage code's: none yet, 0).
uint8_t LookupActorRecordByte(const void* settingTable, const Actor* actor, int32_t n);
