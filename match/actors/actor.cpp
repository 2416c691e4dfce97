#include "match/actors/actor.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/actors/param_record.h"
#include "match/fighter/task_sync.h"
#include "render/models/skeleton_model.h"

Actor::Actor(const ParamRecord* params) : Character(params) { SetupFighterParts(this, params); }

Actor::~Actor() = default;

int32_t Actor::AttachEnabled() { return 0; }
int32_t Actor::IsVibrationMuted() { return 0; }
int32_t Actor::DrawParameter() { return 0; }
int32_t Actor::IsComputerActor() { return static_cast<int32_t>(computerControlled); }

Actor* DeleteActor(Actor* actor, uint32_t flags) { return DeleteHeapObject(actor, flags); }

Actor* ActorOf(const TaskBase* root) { return static_cast<Actor*>(CharacterOf(root)); }

Actor* ConstructActor(void* memory, const ParamRecord* setupEntry, FigureResource*) {
  if (memory == nullptr) return nullptr;
  auto* actor = new (memory) Actor(setupEntry);
  if (setupEntry != nullptr) {
    actor->roleCode = setupEntry->role;
    actor->heapCategory = setupEntry->heapIndex;
    actor->scaleA = setupEntry->floatA;
    actor->scaleB = setupEntry->floatB;
  }
  actor->skeletonModel = NewHeapObject<SkeletonModel>();
  if (actor->skeletonModel != nullptr) {
    BuildBonePointerTables(actor);
    if (Matrix4* root = actor->bonePointersB[0])
      actor->positionSource = reinterpret_cast<Vector4*>(&root->m[12]);
  }
  ClearActorCounters(actor->taskLinks);
  return actor;
}
