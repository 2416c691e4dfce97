// The 'RCTL' task: the scene's collision pass. The actors' collision bodies
// ('REFL', task_refl.h) register with it in a fixed list of 64, kept in
// registration order. Each frame (frame group 23, after the actors' frame
// runs) it prepares every active body (the owner's correction records
// reset, its contact histories aged, the body's bound refreshed), lets each
// pair of bodies resolve their overlap, tests every element against the
// stage (stage_contacts.h) and shifts the owner by the strongest correction per
// axis, and finally hands each owner's total correction to its attached
// object. It lives in the scene's task list, found by tag.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class TaskREFL;

inline constexpr int32_t kRctlBodySlots = 64;
inline constexpr HandlerGroup kRctlFrameGroup = 23;
// Contacts the pass follows at once for its log; more are not logged.
inline constexpr int32_t kRctlLoggedContacts = 8;

class TaskRCTL : public SerialHandler, public FrameHandler, public TaskBase {
 public:
  // ConstructTaskRCTL: a fresh serial number, frame handler of group 23,
  // the member tagged 'RCTL' with the task as payload, no bodies.
  TaskRCTL();
  // RctlUpdate, while the task is active: the introduction and the round
  // break switch the pass off through the task's active word.
  void Run() override;

  int32_t bodyCount = 0;                  // live entries 0 .. bodyCount - 1
  TaskREFL* bodies[kRctlBodySlots] = {};  // not owned

  // The pairs of actors whose bodies pushed each other apart in the last
  // pass, for the debug log's contact lines: the bodies (compared, never
  // read), the owners' table indices and the closest the owners came
  // during the contact (distance on the ground plane after the pass).
  struct Contact {
    const TaskREFL* a;
    const TaskREFL* b;
    int32_t indexA;
    int32_t indexB;
    float closest;
  };
  int32_t contactCount = 0;
  Contact contacts[kRctlLoggedContacts] = {};

  // The bodies whose owners the stage (the ropes, the posts, the zones and
  // the play area) held back in the last pass, for the debug log's hold
  // lines: the body (compared, never read), the owner's table index and
  // the farthest the owner stood from the ring's centre on x and on z
  // during the hold (after the pass's shift).
  struct StageHold {
    const TaskREFL* body;
    int32_t index;
    float farthestX;
    float farthestZ;
  };
  int32_t holdCount = 0;
  StageHold holds[kRctlLoggedContacts] = {};
};

TaskRCTL* ConstructTaskRCTL(void* storage);
// `DeleteTaskRCTL`: the bases in reverse; bit 0 frees the block. The
// bodies are not touched.
TaskRCTL* DeleteTaskRCTL(TaskRCTL* rctl, uint32_t flags);
// Appends a new task to the scene's task list (nothing when the allocation
// fails or there is no list).
void CreateTaskRCTL();
// The 'RCTL' payload of the scene's task list, or null.
TaskRCTL* GetTaskRCTL();
// Registers the body at the end of the list (1); a body already listed
// keeps its one entry (1). The list holds 64: a 65th is refused with a log
// line (0).
int32_t RctlAddBody(TaskRCTL* rctl, TaskREFL* body);
// Removes the first entry equal to the body, moving the later ones down;
// a body that is not in the list leaves it unchanged. Nothing for null.
void RemoveRctlBody(TaskRCTL* rctl, TaskREFL* body);
// The pass of one frame. A pair of actors whose bodies begin to push each
// other apart is named in the debug log with where they stand, and again
// when they part, with the closest they came. An actor that the stage
// begins to hold back on the ground plane is named with where it stands,
// and again when the stage lets it go, with the farthest it stood out.
void RctlUpdate(TaskRCTL* rctl);
