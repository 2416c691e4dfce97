// The 'ATTS' task: the receiver of the motion events of a 'MotS' task. Least
// form: the owner and the event receiver operation, which answers 1 (go on)
// until the record handlers of the motion playback records exist.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/task_tags.h"

class TaskMotS;

class TaskATTS : public TaskBase {
 public:
  explicit TaskATTS(TaskMotS* owner) : TaskBase(kTagATTS), owner(owner) { payload = this; }
  // The event receiver: (bytes of the block from this command on, the
  // command's type byte, the event length table, -1). 0 stops the walk.
  virtual int32_t HandleMotionEvent(int32_t remaining, const uint8_t* command, const uint8_t* eventLength,
                                    int32_t constant) {
    (void)remaining;
    (void)command;
    (void)eventLength;
    (void)constant;
    return 1;
  }

  TaskMotS* owner;
};

inline TaskATTS* ConstructTaskATTS(void* memory, TaskMotS* owner) {
  return memory != nullptr ? new (memory) TaskATTS(owner) : nullptr;
}
