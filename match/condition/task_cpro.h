// The 'CPRO' task (an actor's condition profile). This form holds the tag,
// the owning actor and the two parts of the actor's record it works from;
// the profile work belongs to the ring's condition tasks, which are not built
// yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class Actor;

// Entries of the halfword table that fighter-command, stage and effect code
// read and write by index.
inline constexpr int32_t kCproHalfwordCount = 64;

class TaskCPRO : public TaskBase {
 public:
  TaskCPRO(Actor* actor, uint8_t* record, uint8_t* fieldBlock)
      : TaskBase(kTagCPRO), actor(actor), record(record), fieldBlock(fieldBlock) {
    payload = this;
  }

  Actor* actor;                                 // the owning actor
  uint8_t* record;                              // the actor's record entry (null without one)
  uint8_t* fieldBlock;                          // the record entry's field block (null without one)
  uint16_t halfwords[kCproHalfwordCount] = {};  // per-actor values by index (CproHalfwordTable)
  uint8_t pairBytes[16] = {};                   // two 8-byte halves a paired action hands to the partner
  uint8_t variantByte = 0;                      // 0 from construction; nothing reads or writes it otherwise
};

// The task's table of 16-bit entries.
inline uint16_t* CproHalfwordTable(TaskCPRO* cpro) { return cpro != nullptr ? cpro->halfwords : nullptr; }

// The builders pass 0 for `flag`, which this form does not keep.
inline TaskCPRO* ConstructTaskCPRO(void* task, Actor* actor, uint8_t* record, uint8_t* fieldBlock,
                                   uint32_t /*flag*/) {
  return task != nullptr ? new (task) TaskCPRO(actor, record, fieldBlock) : nullptr;
}
