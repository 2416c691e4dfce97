// The actor shape set: an actor's 'CATA' task with its shape sets and its
// contact fields. This form is the 'CATA' task base alone; the shape sets,
// the contact fields and the contact pipeline belong to the shape set, which
// is not built yet.
#pragma once

#include <new>

#include "match/fighter/task_cata.h"

class ActorShapeSet : public TaskCATA {
 public:
  explicit ActorShapeSet(Actor* actor) : TaskCATA(actor) {}
};

inline ActorShapeSet* ConstructActorShapeSet(void* task, Actor* actor) {
  return task != nullptr ? new (task) ActorShapeSet(actor) : nullptr;
}
