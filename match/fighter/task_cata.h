// The 'CATA' task base: the part of a character that takes part in the
// attack test of the 'ACTL' task. It carries the shape set of the current
// attack, the shape set that can be hit, the identities an attack has
// already hit and the activity word. The per-actor shape-set classes derive
// from it (the ring code's shape-set layer and the match's ActorShapeSet
// with its contact state) and fill in the contact operations.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class MotionObject;
struct ShapeSet;

inline constexpr uint32_t kHitListEntries = 8;
// An attack records at most this many identities; the eighth entry stays 0.
inline constexpr uint32_t kHitListUsable = 7;

class TaskCATA : public TaskBase {
 public:
  // The member tagged 'CATA', then ConstructTaskCATA.
  explicit TaskCATA(MotionObject* owner);
  // DestroyTaskCATA: leaves the 'ACTL' registry (RemoveRegistryEntry), then
  // the task-list member's destructor.
  ~TaskCATA() override;

  // The contact operations the attack test calls on the attacker, in this
  // table order: the contact entry (member: the touched object's task-list
  // member; input: the contact input word, the first word of the contact
  // record (ContactInputByte, match/collision/shape_set.h); shapes: the attack
  // shape set), the operation between, and the listeners' notice. Nothing in
  // the base (0).
  virtual int32_t ContactBegin(int32_t ignored, TaskBase* member, const uint32_t* input,
                               const ShapeSet* shapes);
  virtual int32_t ContactBetween();
  virtual int32_t NotifyContactListeners(TaskBase* member);

  // Fields, in their order.
  ShapeSet* attackShapes = nullptr;  // `wordA`: the current attack's shape set, none when not attacking
  ShapeSet* hurtShapes = nullptr;    // the shape set attacks can hit; none = cannot be hit (shape-set layer)
  uint64_t hitList[kHitListEntries] = {};  // `scratch`: identities already hit by the current attack
  MotionObject* owner;                     // the character; its serial is its identity
  int32_t activity = 0;                    // `wordB`: non-zero while the task takes part
  // Five state words and the callbacks other actors register (at most
  // kCataCallbackSlots; AddCataCallback).
  uint32_t stateWords[5] = {};
  int32_t (*callbacks[5])() = {};
  uint32_t callbackCount = 0;
};
inline constexpr uint32_t kCataCallbackSlots = 5;

// The constructor's work on the tagged member: payload the task itself, the
// owner; no attack shapes, an empty hit list, activity 0. Returns the task.
TaskCATA* ConstructTaskCATA(TaskCATA* cata, MotionObject* owner);
// Deleting destructor: bit 0 of flags frees the block.
TaskCATA* DeleteTaskCATA(TaskCATA* cata, uint32_t flags);
// The payload of the 'CATA' task found from `list` by tag, or null.
TaskCATA* GetTaskCATA(TaskBase* list);
// `RegisterFloatHandler`: the seven usable hit-list entries 0 and, with an
// attack shape set, its strength kFloatZero; nothing for null.
void ResetTaskCATA(TaskCATA* cata);
// The five state words, the callback count and the five callbacks cleared;
// nothing for null.
void ResetCataState(TaskCATA* cata);
// With fewer than five callbacks held: stores the callback in the next
// entry, counts it, 1; else 0 (also for null).
int32_t AddCataCallback(TaskCATA* cata, int32_t (*callback)());
// Empties the contact list (all eight entries); 1, or 0 for null.
int32_t ClearCataContacts(TaskCATA* cata);

// Hit-list rules: a look-up compares all eight entries; an insertion takes
// the first free entry of the first seven (none when they are all used).
bool HitListHas(const TaskCATA* cata, uint64_t id);
void HitListInsert(TaskCATA* cata, uint64_t id);
