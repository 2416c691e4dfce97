// The rope node holder ('BRC0'): the rope object's child task that holds the
// rope node layout at the rope height. Its frame (group 25) and job (group
// 23) handlers hand the layout to no simulation: the ropes do not move by
// themselves. `currentRopeNodes` is the live holder.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/ring/rope_layout.h"

inline constexpr HandlerGroup kBrc0FrameGroup = 25;
inline constexpr HandlerGroup kBrc0JobGroup = 23;

class TaskRopeNodes : public FrameHandler, public JobHandler, public TaskBase {
 public:
  // ConstructTaskRopeNodes: the handlers, the 'BRC0' member, `currentRopeNodes`, the
  // layout at the rope height (none when its allocation fails).
  TaskRopeNodes();
  // DestroyTaskRopeNodes: `currentRopeNodes` cleared, the layout freed.
  ~TaskRopeNodes() override;

  // The handlers' callbacks are the bases' (nothing): the node layout is
  // stepped by no simulation.
  // ResetTaskRopeNodes: the layout laid out again at the rope height.
  void Reset() override;
  // The task part's deleting destructor: DeleteTaskRopeNodes.
  TaskBase* DeleteMember(uint32_t flags) override;

  RopeLayout* nodes = nullptr;
  int32_t ropeContactWord = 0;  // set when a fighter pressed a rope
};

extern TaskRopeNodes* currentRopeNodes;

// The rope height: base - scale x 0.
float RopeHeight();
TaskRopeNodes* ConstructTaskRopeNodes(void* memory);
TaskRopeNodes* DeleteTaskRopeNodes(TaskRopeNodes* holder, uint32_t flags);
void ResetTaskRopeNodes(TaskRopeNodes* holder);
