// The 'MoUp' task: applies the actor's motion root (the rotation and
// position the motion code leaves in the actor) to the actor's placement
// every frame. It owns a frame handler of group 16 that the visit marks as
// pending and whose run clears the mark.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class TaskMCTL;
class TaskCMMD;
class Actor;

inline constexpr HandlerGroup kMoUpHandlerGroup = 16;

class MoUpFrameHandler : public FrameHandler {
 public:
  // ConstructMoUpFrameHandler: group 16, enabled; the 'MCTL' and 'CMMD'
  // payloads found from the 'CMMD' task (none for null).
  explicit MoUpFrameHandler(TaskBase* cmmdTask);
  // MoUpFrameHandlerRun: clears `pending`.
  void Run() override;

  TaskMCTL* mctl = nullptr;
  TaskCMMD* cmmd = nullptr;
  uint32_t pending = 0;
};

class TaskMoUp : public TaskBase {
 public:
  // ConstructTaskMoUp: the 'MCTL' and 'CMMD' payloads of the list, and the
  // handler (none when its allocation fails).
  explicit TaskMoUp(TaskBase* anchor);
  // TaskMoUpDelete's body: deletes the handler.
  ~TaskMoUp() override;
  // TaskMoUpVisit: the motion root of the 'MCTL' task's actor applied to
  // it, then the handler marked pending. A missing link or handler skips
  // its part.
  void Visit() override;

  TaskMCTL* mctl = nullptr;
  TaskCMMD* cmmd = nullptr;
  MoUpFrameHandler* handler = nullptr;
};

TaskMoUp* ConstructTaskMoUp(void* memory, TaskBase* anchor);
// The actor's world matrix (`bodyTransform`, when it has one) = the rotation
// of the root's three angles with the actor's present position as its last
// row; then the actor's position = the root's position. Nothing for null.
void ApplyMotionRootToActor(Actor* actor, const Vector4* motionRoot);
