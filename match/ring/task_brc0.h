// The rope node holder ('BRC0'): the rope object's child task that holds the
// rope node layout at the rope height. Its frame (group 25) and job (group
// 23) handlers hand the layout to no simulation: the ropes do not move by
// themselves. `currentBRC0` is the live holder.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/ring/rope_layout.h"

inline constexpr HandlerGroup kBrc0FrameGroup = 25;
inline constexpr HandlerGroup kBrc0JobGroup = 23;

class TaskBRC0 : public FrameHandler, public JobHandler, public TaskBase {
 public:
  // ConstructTaskBRC0: the handlers, the 'BRC0' member, `currentBRC0`, the
  // layout at the rope height (none when its allocation fails).
  TaskBRC0();
  // DestroyTaskBRC0: `currentBRC0` cleared, the layout freed.
  ~TaskBRC0() override;

  // The handlers' callbacks are the bases' (nothing): the node layout is
  // stepped by no simulation.
  // ResetTaskBRC0: the layout laid out again at the rope height.
  void Reset() override;
  // The task part's deleting destructor: DeleteTaskBRC0.
  TaskBase* DeleteMember(uint32_t flags) override;

  RopeLayout* nodes = nullptr;
  int32_t ropeContactWord = 0;  // set when a fighter pressed a rope
};

extern TaskBRC0* currentBRC0;

// The rope height: base - scale x 0.
float RopeHeight();
TaskBRC0* ConstructTaskBRC0(void* memory);
TaskBRC0* DeleteTaskBRC0(TaskBRC0* holder, uint32_t flags);
void ResetTaskBRC0(TaskBRC0* holder);
