// The shape-set layer of an actor's 'CATA' task: the actor's probe spheres
// and target spheres on its joints. The sphere set-up from the character's
// slot items and the per-frame placement belong to the ring code's shape
// set, which is not built yet: this form stores the actor and leaves both
// shape sets absent, which the attack test skips.
#pragma once

#include <cstdint>

#include "match/fighter/task_cata.h"

class Actor;

class ActorShapeSetBase : public TaskCATA {
 public:
  // InitActorShapeSet: the 'CATA' base for the actor, then `actor`.
  explicit ActorShapeSetBase(Actor* actor);
  ~ActorShapeSetBase() override;

  Actor* actor;  // the actor again, the owner of the joint table
};

ActorShapeSetBase* InitActorShapeSet(void* storage, Actor* actor);
