// The 'CPRO' task: a fighter's character parameters. It keeps two copies of
// the first 420 bytes of the character's table entry, the 66 halfwords that
// follow them, and the character's style code (byte 402), which the
// condition picks table rows and cues by. It has no frame work; the
// fighter's other tasks reach it through the actor's task links.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

inline constexpr uint32_t kCproParamBytes = 420;
inline constexpr uint32_t kCproWordTableBytes = 132;
inline constexpr uint32_t kCproStyleCodeByte = 402;
// The kind the motion-request filters test (kind 4 asks for variant 10):
// the byte after the style code.
inline constexpr uint32_t kCproControlKindByte = 403;
inline constexpr uint32_t kCproSpecialFlagByte = 410;
// Entries of the halfword table that fighter-command, stage and effect code
// read and write by index.
inline constexpr int32_t kCproHalfwordCount = int32_t(kCproWordTableBytes / 2);

class TaskCPRO : public TaskBase {
 public:
  // ConstructTaskCPRO: tag 'CPRO', payload the task; the blocks copied from
  // params and wordTable (a null block leaves its copy zero).
  TaskCPRO(Actor* actor, const uint8_t* params, const uint8_t* wordTable);

  // ReloadTaskCPRO: the blocks again from the actor's character-table entry;
  // nothing without an actor or without an entry.
  virtual void Reload();
  // The task's reset, run with every task of its actor when the actor's
  // motion state is reset: the character's blocks come back, undoing what
  // the match wrote into the halfword table.
  void Reset() override { Reload(); }

  Actor* actor;  // the owning actor
  uint8_t params[kCproParamBytes] = {};
  uint8_t paramsBase[kCproParamBytes] = {};
  uint16_t wordTable[kCproWordTableBytes / 2] = {};
  uint32_t styleCode = 0;      // byte 402 of paramsBase
  uint8_t pairBytes[16] = {};  // two 8-byte halves a paired action hands to the partner
  uint8_t variantByte = 0;     // 0 from construction; the presented motion's variant
};

// The builders pass 0 for `flag`, which the task does not keep.
inline TaskCPRO* ConstructTaskCPRO(void* task, Actor* actor, const uint8_t* params, const uint8_t* wordTable,
                                   uint32_t /*flag*/ = 0) {
  return task != nullptr ? new (task) TaskCPRO(actor, params, wordTable) : nullptr;
}
void ReloadTaskCPRO(TaskCPRO* task);
// The 66 halfwords (`CproHalfwordTable`); null without a task.
inline uint16_t* GetCproWordTable(TaskCPRO* task) { return task != nullptr ? task->wordTable : nullptr; }
// Byte 410 of paramsBase: non-zero marks a character with the special
// reactions of the chance checks.
inline uint8_t CproSpecialFlag(const TaskCPRO* task) { return task->paramsBase[kCproSpecialFlagByte]; }

// The actor's 'CPRO' task (its task link), or null.
TaskCPRO* ActorCpro(const Actor* actor);

// 1 when the actor's style code is non-zero and equals k, else 0.
int32_t ActorActionStat(const Actor* actor, uint32_t k);
// The style table's factor of the actor's style code (x the factor scale)
// when the code is non-zero and equals k; otherwise the floor constant.
// Without the game data's style table, or a code past it: the floor constant.
float ActorStyleFactor(const Actor* actor, uint32_t k);
// The same when the actor's style code lies in first..last.
float ActorStyleFactorInRange(const Actor* actor, uint32_t first, uint32_t last);
