/*
 * Builds an actor in storage the caller supplies and gives it a separately allocated skeleton
 * model; without a descriptor, the scales and heap category stay as the Actor constructor left
 * them.
 */
#include "match/actors/construct_actor.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/actor.h"
#include "match/actors/param_record.h"
#include "render/models/skeleton_model.h"

Actor* ConstructActor(void* block, const ParamRecord* descriptor, ActorResourceRecord*) {
  if (!block) return nullptr;
  auto* actor = new (block) Actor(descriptor);
  actor->skeletonModel = NewHeapObject<SkeletonModel>();
  if (descriptor) {
    actor->scaleA = descriptor->scaleA;
    actor->scaleB = descriptor->scaleB;
    actor->heapCategory = descriptor->heapIndex;
  }
  actor->stateObject = nullptr;
  return actor;
}
