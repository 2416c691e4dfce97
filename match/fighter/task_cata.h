// The 'CATA' task base: the tagged part of an actor's shape set that the
// 'ACTL' attack test reads (its two shape sets, its list of actors already
// hit, its owner and its activity word). The shape-set layer of the ring code
// and the match's most-derived shape set (match/contacts/actor_shape_set.h)
// derive from it. This form holds the fields and the constructor, the reset
// and the lookup; the 'ACTL' registry that a destroyed task leaves is not
// built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
struct ShapeSet;

inline constexpr uint32_t kHitListSize = 8;

class TaskCATA : public TaskBase {
 public:
  // ConstructTaskCATA: tag 'CATA', payload the object; `owner`; no attack
  // shapes, `hitList` all 0, `activity` 0.
  explicit TaskCATA(Actor* owner);
  ~TaskCATA() override;

  ShapeSet* attackShapes = nullptr;     // the shape set of the current attack
  ShapeSet* hurtShapes = nullptr;       // the shape set that can be hit
  uint64_t hitList[kHitListSize] = {};  // identities of the actors this attack already reached
  Actor* owner;
  uint32_t activity = 0;  // written by the slot activity setters
};

TaskCATA* ConstructTaskCATA(void* storage, Actor* owner);
// Clears `hitList`. (Its shape set's strength belongs to the shape sets,
// which are not built yet.)
void ResetTaskCATA(TaskCATA* task);
// The payload of the 'CATA' task found from list, or null.
TaskCATA* GetTaskCATA(TaskBase* list);
