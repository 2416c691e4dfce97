// The arena's container task 'STFL': other code appends tasks to its list
// (among them the 'HIDC' tasks); each frame, while the stage's update is
// switched on, it visits its active members. One container, in a global.
// Game thread only.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class StflFramePart : public FrameHandler {
 public:
  StflFramePart() : FrameHandler(10) {}
  void Run() override;  // UpdateTaskSTFL
};

class TaskSTFL : public StflFramePart, public TaskBase {
 public:
  // ConstructTaskSTFL: frame handler of group 10, then the member tagged
  // 'STFL' standing for the task.
  TaskSTFL();
};

// A member tagged 'HIDC' that stands for itself, keyed by an actor
// (pointer-sized; 0 none).
class HIDCTask : public TaskBase {
 public:
  explicit HIDCTask(uintptr_t key);
  uintptr_t hidcKey;
};

// Makes the container on the current heap and stores it (null when the
// allocation fails); a container already held is not deleted first.
void CreateTaskSTFL();
TaskSTFL* GetTaskSTFL();
// Deletes the container when it exists; the global becomes null.
void DestroyTaskSTFL();
// With heap 10 selected: DestroyTaskSTFL; the caller's heap is put back.
void ReleaseStflTask();
// Deletes the first 'HIDC' member whose key matches; nothing for key 0.
void RemoveHidcTask(uintptr_t key);
