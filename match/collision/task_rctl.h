// The 'RCTL' task: the scene's registry of collision bodies (the actors'
// 'REFL' tasks), kept in registration order in a fixed list of 64. This
// form holds the registry only: the per-frame resolution of the bodies
// belongs to the collision code, which is not built yet, so the task has
// no frame handler. It lives in the global match task list, found by tag.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class TaskREFL;

inline constexpr int32_t kRctlBodySlots = 64;

class TaskRCTL : public TaskBase {
 public:
  // ConstructTaskRCTL: the member tagged 'RCTL' with itself as payload, no
  // bodies.
  TaskRCTL();

  int32_t bodyCount = 0;                  // live entries 0 .. bodyCount - 1
  TaskREFL* bodies[kRctlBodySlots] = {};  // not owned
};

TaskRCTL* ConstructTaskRCTL(void* storage);
// Deleting destructor; bit 0 frees the block. The bodies are not touched.
TaskRCTL* DeleteTaskRCTL(TaskRCTL* rctl, uint32_t flags);
// Appends a new task to the global match task list (nothing when the
// allocation fails or there is no list).
void CreateTaskRCTL();
// The 'RCTL' payload of the global match task list, or null.
TaskRCTL* GetTaskRCTL();
// Registers the body at the end of the list; a 65th has nowhere to go and
// is refused (answer 0). 1 when it was stored.
int32_t RctlAddBody(TaskRCTL* rctl, TaskREFL* body);
// Removes the first entry equal to the body, moving the later ones down;
// a body that is not in the list leaves it unchanged. Nothing for null.
void RemoveRctlBody(TaskRCTL* rctl, TaskREFL* body);
