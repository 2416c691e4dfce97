// The 'ACTL' task: the scene's attack registry and its per-frame attack test.
// Each frame every registered attacker's attack shape set is tested against
// the hurt shape sets of the other registered characters and against the
// registered hittable objects; the hit list of the attacker keeps one
// attack from reaching the same target twice. The task lives in the global
// match task list (GetTaskACTL finds it).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "match/collision/shape_set.h"

class MotionObject;
class TaskACTL;
class TaskCATA;

inline constexpr HandlerGroup kActlFrameGroup = 23;
inline constexpr int32_t kActlMemberSlots = 48;
inline constexpr int32_t kActlPropSlots = 8;

// A hittable object: its owner (whose serial is its identity) and its
// shape set.
struct HittableProp {
  MotionObject* owner = nullptr;
  ShapeSet shapes;
};

// The frame-handler part: its run operation is UpdateAttackHits.
class ActlFramePart : public FrameHandler {
 public:
  ActlFramePart() : FrameHandler(kActlFrameGroup, 1) {}
  void Run() final { RunAttackTest(); }
  virtual void RunAttackTest() = 0;
};

class TaskACTL : public SerialHandler, public ActlFramePart, public TaskBase {
 public:
  // ConstructTaskACTL: the serial handler (registered), the frame handler
  // (group 23), the member tagged 'ACTL' (payload the task), then
  // CurrentTaskACTL = the task and every count and array cleared.
  TaskACTL();
  // DestroyTaskACTL: the member, the frame handler, the serial handler, in
  // this order. CurrentTaskACTL is left as it is.
  ~TaskACTL() override;
  void RunAttackTest() override;

  int32_t memberCount = 0;                   // `entryCount`: registered attackers, 0..48
  TaskCATA* members[kActlMemberSlots] = {};  // `entries`, in registration order
  int32_t order[kActlMemberSlots] = {};      // `entriesB`: this frame's order of processing
  int32_t orderToggle = 0;                   // `wordA`: alternates a two-member scene's order
  int32_t propCount = 0;                     // `wordB`
  HittableProp* props[kActlPropSlots] = {};  // `tail`
  uint32_t overflowLogged = 0;               // a refused registration was reported
};

// The most recently constructed 'ACTL' task (not cleared by its destructor).
extern TaskACTL* CurrentTaskACTL;

TaskACTL* ConstructTaskACTL(void* storage);
// Deleting destructor; bit 0 frees the block. The frame-handler part's entry
// steps back to the whole task.
TaskACTL* DeleteTaskACTL(TaskACTL* actl, uint32_t flags);
FrameHandler* DeleteTaskACTLFromFrameHandler(FrameHandler* frameHandler, uint32_t flags);
// The 'ACTL' payload of the global match task list, or null.
TaskACTL* GetTaskACTL();
// Creates the task and appends it to the global match task list when the
// list has none (nothing when the allocation fails or there is no list).
void EnsureTaskACTL();
// Registers an attacker at the end of `members`; one already listed is
// not listed again. A 49th registration is refused (and reported once): the
// array has 48 slots.
void RegisterAttackMember(TaskCATA* cata);
// Registers a hittable object; a ninth is refused.
void RegisterAttackProp(HittableProp* prop);
// `ScanEntries72`: removes the first entry equal to value, moving the rest
// down; answers the new count (0 for no registry; a count that is not
// positive becomes 0).
int32_t RemoveRegistryEntry(TaskACTL* registry, TaskCATA* value);
// The per-frame attack test.
void UpdateAttackHits(TaskACTL* actl);
