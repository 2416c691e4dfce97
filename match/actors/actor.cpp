#include "match/actors/actor.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "match/actors/figure_resource.h"
#include "match/actors/param_record.h"
#include "match/fighter/task_sync.h"
#include "match/scene_data.h"
#include "render/models/skeleton_model.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"

namespace {

// The actor's model: a drawable render node set up from the figure's own
// data node (its bones and batches). A figure without loaded data gives a
// model without bones; no room gives none.
SkeletonModel* MakeActorModel(const FigureResource* descriptor) {
  SkeletonModel* model = AllocRenderNodeA();
  if (model == nullptr) {
    EngineLog().error("actor: no room for the actor's model");
    return nullptr;
  }
  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  record.scale = kActorModelRecordScale;
  record.modeWord = 1;
  RenderNodeB* source = descriptor != nullptr ? descriptor->figureNode : nullptr;
  if (source != nullptr && source->data == nullptr) source = nullptr;
  model->SetupModelRenderNode(source, &record);
  return model;
}

}  // namespace

Actor::Actor(const ParamRecord* params) : Character(params) { SetupFighterParts(this, params); }

Actor::~Actor() = default;

int32_t Actor::AttachEnabled() { return 0; }
int32_t Actor::IsVibrationMuted() { return 0; }
int32_t Actor::DrawParameter() { return 0; }
int32_t Actor::IsComputerActor() { return static_cast<int32_t>(computerControlled); }

Actor* DeleteActor(Actor* actor, uint32_t flags) { return DeleteHeapObject(actor, flags); }

Actor* ActorOf(const TaskBase* root) { return static_cast<Actor*>(CharacterOf(root)); }

Actor* ConstructActor(void* memory, const ParamRecord* setupEntry, FigureResource* descriptor) {
  if (memory == nullptr) return nullptr;
  auto* actor = new (memory) Actor(setupEntry);
  if (setupEntry != nullptr) {
    actor->roleCode = setupEntry->role;
    actor->heapCategory = setupEntry->heapIndex;
    actor->scaleA = setupEntry->floatA;
    actor->scaleB = setupEntry->floatB;
  }
  actor->skeletonModel = MakeActorModel(descriptor);
  if (actor->skeletonModel != nullptr) {
    BuildBonePointerTables(actor);
    if (Matrix4* root = actor->bonePointersB[0])
      actor->positionSource = reinterpret_cast<Vector4*>(&root->m[12]);
  }
  ClearActorCounters(actor->taskLinks);
  return actor;
}
