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

class TaskCPRO : public TaskBase {
 public:
  TaskCPRO(Actor* actor, uint8_t* record, uint8_t* fieldBlock)
      : TaskBase(kTagCPRO), actor(actor), record(record), fieldBlock(fieldBlock) {
    payload = this;
  }

  Actor* actor;         // the owning actor
  uint8_t* record;      // the actor's record entry (null without one)
  uint8_t* fieldBlock;  // the record entry's field block (null without one)
};

// The builders pass 0 for `flag`, which this form does not keep.
inline TaskCPRO* ConstructTaskCPRO(void* task, Actor* actor, uint8_t* record, uint8_t* fieldBlock,
                                   uint32_t /*flag*/) {
  return task != nullptr ? new (task) TaskCPRO(actor, record, fieldBlock) : nullptr;
}
