#include "match/actors/actor.h"

#include <new>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/matrix.h"
#include "engine/records/id_records.h"
#include "engine/slots/fighter_figure.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor_runs.h"
#include "match/actors/attack_words.h"
#include "match/actors/figure_resource.h"
#include "match/actors/member_listener.h"
#include "match/actors/param_record.h"
#include "match/contacts/task_cflk.h"
#include "match/fighter/task_sync.h"
#include "match/light_set_registry.h"
#include "match/match_scene_data.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/task_dwmg.h"
#include "match/tasks/task_kidb.h"
#include "render/models/skeleton_model.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"

namespace {

// A figure record whose node holds no data takes the fighters' figure read
// at boot (a skeleton without batches), so that the model has the bones its
// spheres and the camera sit on. Without that file the node stays empty.
void GiveFigureItsBones(FigureResource* descriptor) {
  if (descriptor == nullptr || descriptor->figureNode == nullptr || descriptor->figureNode->data != nullptr)
    return;
  const std::vector<uint8_t>& figure = FighterFigureData();
  if (figure.empty()) return;
  if (descriptor->figureNode->LoadData(figure.data(), uint32_t(figure.size())) == 0)
    EngineLog().warn("actor: the fighters' figure is not a node data file; the model has no bones");
}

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
  // The fighters' glare draws an actor's model in the fixed pass (render
  // word D on) only while its alternate-mode word is set; the streams stay
  // the model's own (no alternative mask).
  model->altSelect = 1;
  return model;
}

}  // namespace

Actor::Actor(const ParamRecord* params) : Character(params) {
  // Mended: the actor's world matrix was never given, so every test of
  // which side of an actor another one stands on (FloatKernelT: the contact
  // guard, the computer control's in-front word) read the identity and
  // answered by the other actor's world z alone.
  MatrixIdentity(&worldFrame);
  bodyTransform = &worldFrame;
  SetupFighterParts(this, params);
}

// DestroyActor: the action id and the second state word cleared, the model
// withdrawn from the member listener, the limb locks released; the embedded
// 'LIGX' task and the character's parts follow as members and bases.
Actor::~Actor() {
  // Mended: an engagement on the mat still running as the match closes was
  // ended by the task lists once one of its fighters (whose records, roles
  // and log name it writes back to) was gone; every engagement this fighter
  // takes part in, its own or the other's, ends here, while it is whole.
  EndEngagementsWith(this);
  actionId = 0;
  actionSubState = 0;
  if (memberListener != nullptr) ReleaseModelFromListener(memberListener, skeletonModel);
  // ReleaseCflkState: the locks' own state (the 'IKTE' chains are left).
  if (auto* cflk = PayloadOf<TaskCFLk>(&taskRoot, kTagCFLk)) InitLimbLocks(cflk);
  actorPartGone = 1;
}

void Actor::PreFrameUpdate() {}
void Actor::OnActionRequested() {
  TakeAttackWords(this);
  if (tableIndex == 0 || tableIndex == 1) {
    EngineLog().debug(LOGLINE_FIGHTER_ACTION({}, {}, {}), tableIndex, previousActionId, actionId);
    if (pairBlock.attackPower != 0)
      EngineLog().debug(LOGLINE_FIGHTER_ATTACK({}, {}, {}, {}), tableIndex, actionId, pairBlock.attackPower,
                        pairBlock.pairStance);
  }
  ArmActorReaction(this);
}
void Actor::TakeSlotByte(uint32_t slotByte) { slotByteWord = slotByte; }
void Actor::CharacterFrame() { ActorFrameRun(this); }
void Actor::RunCharacterJob() { ActorDrawRun(this); }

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
    // An id below 5000 takes the data's float for both, whatever the
    // record holds.
    if (IsPlayerRecordCode(setupEntry->id) != 0)
      actor->scaleA = actor->scaleB = task_data::kActorSmallIdFloat;
    actor->actorId = setupEntry->id;
  }
  GiveFigureItsBones(descriptor);
  actor->skeletonModel = MakeActorModel(descriptor);
  if (SkeletonModel* model = actor->skeletonModel) {
    // The game data's two resource objects, then the model's preparation.
    if (gSlotDataTables != nullptr) {
      model->AttachSharedObject(gSlotDataTables->modelResources.first);
      model->AttachSharedObject(gSlotDataTables->modelResources.second);
    }
    model->PrepareNodes();
    // The collision pass's push moves the drawn model with the actor.
    actor->attachedObject = &model->transformFields;
    BuildBonePointerTables(actor);
    if (Matrix4* root = actor->bonePointersB[0])
      actor->positionSource = reinterpret_cast<Vector4*>(&root->m[12]);
  }
  ClearActorCounters(actor->taskLinks);
  actor->dataListIndex = LockedListIndexOf(gBootRegistry, task_data::kActorRegistryValue);
  actor->memberListener = nullptr;
  actor->buildStateWord = 1;
  return actor;
}
