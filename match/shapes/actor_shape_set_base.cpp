#include "match/shapes/actor_shape_set_base.h"

#include <new>

#include "match/actors/actor.h"

ActorShapeSetBase::ActorShapeSetBase(Actor* actor) : TaskCATA(actor), actor(actor) {}

ActorShapeSetBase::~ActorShapeSetBase() = default;

ActorShapeSetBase* InitActorShapeSet(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) ActorShapeSetBase(actor) : nullptr;
}
