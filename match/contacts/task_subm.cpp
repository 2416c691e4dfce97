/*
 * Attaches extra models to an actor and keeps them in its pose. Construction makes one entry per
 * descriptor item, each with a model and a map from its bones to the actor's bones of the same
 * name. Each frame the mapped bones copy the actor's matrices, after which the unmapped ones can
 * be computed from their parents. The models are then gathered with the actor's own for the
 * skinned mesh pass. The task owns the entry block, the maps and the models.
 */
#include "match/contacts/task_subm.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/actors/member_listener.h"
#include "match/match_scene_data.h"
#include "match/state/sub_model_provider.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"
#include "render/passes/skinned_mesh_pass.h"
#include "render/scene/sprite_node.h"

namespace {

// The inverse bind matrices are not required here; ComputeBone tests for them itself.
bool HasMatrices(const SkeletonModel* model) {
  return model != nullptr && model->localMatrices != nullptr && model->worldMatrices != nullptr &&
         model->skinMatrices != nullptr;
}

// The world matrix must come first, as the skin matrix is built from it. Without inverse bind
// matrices the skin matrix keeps its old value.
void ComputeBone(SkeletonModel* m, int32_t i, const Matrix4& parentWorld) {
  SdkMatrixMultiply(&m->worldMatrices[i], m->localMatrices[i], parentWorld);
  if (m->inverseBindMatrices != nullptr)
    SdkMatrixMultiply(&m->skinMatrices[i], m->inverseBindMatrices[i], m->worldMatrices[i]);
}

}  // namespace

TaskSUBM::TaskSUBM(const ParamRecord*, const SubModelDescriptor* descriptor, Actor* actor)
    : FrameHandler(kSubModelFrameGroup), TaskBase(kTagSUBM), actor(actor) {
  payload = static_cast<void*>(this);
  owner = actor;
  const uint32_t n = descriptor != nullptr ? descriptor->itemCount : 0;
  ReserveSubModelEntries(this, n);
  SkeletonModel* actorModel = actor != nullptr ? actor->skeletonModel : nullptr;
  // The loop goes by EntryCount() and not by n, because a failed reservation leaves the list
  // empty.
  for (uint32_t i = 0; i < EntryCount(); ++i) InitSubModelEntry(&begin[i], i, descriptor, actorModel);
}

TaskSUBM::~TaskSUBM() {
  for (uint32_t i = 0; i < EntryCount(); ++i) {
    SubModelEntry& e = begin[i];
    // The listener is told while the entry still has its definition word and model; both are
    // cleared below.
    if (owner != nullptr && owner->memberListener != nullptr)
      NotifyMemberReleased(owner->memberListener, e.entryIndex, e.definitionWord);
    // The entries live in a raw heap block, and freeing that block runs no destructors, so what
    // each entry owns has to be released by hand first.
    if (e.boneLinks != nullptr) HeapFree(e.boneLinks, kAllocArray);
    if (e.skeleton != nullptr) DeleteSkeletonModel(e.skeleton, 1);
    e.boneLinks = nullptr;
    e.skeleton = nullptr;
    e.definitionWord = nullptr;
  }
  if (begin != nullptr) HeapFree(begin, kAllocArray);
  begin = capacityEnd = end = nullptr;
}

void TaskSUBM::Run() { FollowActorPose(); }

// Without an actor the source is null: no pose is copied, but bones are still recomputed when
// updateBones is set.
void TaskSUBM::FollowActorPose() { VisitSubModels(this, actor != nullptr ? actor->skeletonModel : nullptr); }

void TaskSUBM::ClearSubModelMarks() {
  for (uint32_t i = 0; i < EntryCount(); ++i) begin[i].mark = 0;
}

TaskSUBM* ConstructTaskSUBM(void* storage, const ParamRecord* setupEntry,
                            const SubModelDescriptor* descriptor, Actor* actor) {
  return storage != nullptr ? new (storage) TaskSUBM(setupEntry, descriptor, actor) : nullptr;
}

SubModelDescriptor SubModelsOfRecord(const FigureResource* record) {
  SubModelDescriptor descriptor;
  // The count is tested as signed before the cast, so a negative one cannot become a huge
  // itemCount. The items stay the record's property.
  if (record != nullptr && record->nodeEntries != nullptr && record->nodeCount > 0) {
    descriptor.items = record->nodeEntries;
    descriptor.itemCount = uint32_t(record->nodeCount);
  }
  return descriptor;
}

TaskSUBM* GetTaskSUBM(TaskBase* list) {
  TaskBase* found = FindTaskByTag(list, kTagSUBM);
  return found != nullptr ? static_cast<TaskSUBM*>(found->payload) : nullptr;
}

// Provides room, not contents: growing frees the old block without copying it, and a large enough
// block is reused with end moved to n. Entries must be filled by InitSubModelEntry afterwards.
void ReserveSubModelEntries(TaskSUBM* list, uint32_t n) {
  if (list->EntryCount() < n) {
    if (list->begin != nullptr) HeapFree(list->begin, kAllocArray);
    list->begin = list->capacityEnd = list->end = nullptr;
    // The product is taken in 64 bits so that a large count shows up as too big instead of
    // wrapping to a small size.
    const uint64_t bytes = uint64_t(n) * sizeof(SubModelEntry);
    // A count whose bytes do not fit 32 bits asks for all ones, which the
    // heap refuses.
    void* block = AllocHeapBlock(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes), kAllocArray);
    if (block == nullptr) return;  // no block: the list stays empty rather than reaching past null
    list->begin = static_cast<SubModelEntry*>(block);
    list->capacityEnd = list->begin + n;
  }
  if (list->begin != nullptr) list->end = list->begin + n;
}

void InitSubModelEntry(SubModelEntry* entry, uint32_t index, const SubModelDescriptor* descriptor,
                       SkeletonModel* actorModel) {
  *entry = SubModelEntry{};
  // The entry already has its default values here, so returning early leaves no raw heap contents
  // for the destructor to mistake for pointers.
  if (descriptor == nullptr || descriptor->items == nullptr || index >= descriptor->itemCount) return;
  const RenderNodeEntry* item = &descriptor->items[index];
  entry->definitionWord = item;
  entry->key = item->nodeTag;
  entry->entryIndex = uint16_t(index);
  entry->shown = 1;
  entry->follow = 1;
  entry->mark = 0;
  // Mode 2 lets UpdateSubModelBones compute whole chains of unmapped bones, roots included.
  entry->boneMode = 2;

  RenderNodePlayRecord record;
  InitRenderNodeRecord(&record);
  record.scale = kSubModelRecordScale;
  record.modeWord = 1;

  SkeletonModel* model;
  if (descriptor->provider != nullptr) {
    model = descriptor->provider->CreateModel(int32_t(index), item, &record);
  } else {
    // A drawable node set up from the item's data node; no room leaves the
    // entry without a model.
    model = AllocRenderNodeA();
    if (model != nullptr) {
      model->SetupModelRenderNode(item->renderNode, &record);
      model->drawMode = 2;
    }
  }
  // Stored before the null test and the setup, so the destructor releases the model even if the
  // bone map cannot be allocated.
  entry->skeleton = model;
  if (model == nullptr) return;
  // A member is drawn wherever its actor's model is, the fighters' glare
  // included (its alternate-mode word).
  if (actorModel != nullptr) model->altSelect = actorModel->altSelect;
  model->SetDescriptorWord(descriptor->word);
  model->PrepareNodes();
  model->FinishSetup();

  const int32_t n = model->BoneCount();
  if (n < 0) return;
  // Four bytes per bone, so 20 bones take 80. In 32 bits a count of 0x40000000 would wrap to 0.
  const uint64_t bytes = uint64_t(uint32_t(n)) * 4;
  int32_t* map =
      static_cast<int32_t*>(AllocHeapBlock(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes), kAllocArray));
  entry->boneLinks = map;
  if (map == nullptr) return;
  for (int32_t i = 0; i < n; ++i) {
    const SkeletonBone* bone = model->GetBone(i);
    // A -1 marks a bone the actor lacks. CopySubModelPose skips it, and UpdateSubModelBones works
    // on exactly these bones.
    map[i] = (actorModel != nullptr && bone != nullptr && bone->name != nullptr)
                 ? actorModel->FindBoneByName(bone->name)
                 : -1;
  }
}

void CopySubModelPose(SubModelEntry* entry, SkeletonModel* actorModel) {
  if (entry->boneLinks == nullptr || entry->skeleton == nullptr || actorModel == nullptr) return;
  SkeletonModel* model = entry->skeleton;
  const int32_t n = model->BoneCount();
  const int32_t sourceCount = actorModel->BoneCount();
  // Missing matrices on either side skip the bones alone; the root matrix below is still copied
  // and the model told of it.
  if (HasMatrices(model) && HasMatrices(actorModel)) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t s = entry->boneLinks[i];
      if (s == -1) continue;
      if (s < 0 || s >= sourceCount) continue;  // a link past the actor's bones copies nothing
      model->localMatrices[i] = actorModel->localMatrices[s];
      model->worldMatrices[i] = actorModel->worldMatrices[s];
      model->skinMatrices[i] = actorModel->skinMatrices[s];
    }
  }
  model->rootMatrix = actorModel->rootMatrix;
  model->OnRootTransformChanged();
}

void VisitSubModels(TaskSUBM* root, SkeletonModel* source) {
  if (root == nullptr) return;
  const uint32_t count = root->EntryCount();
  for (uint32_t i = 0; i < count; ++i) {
    SubModelEntry* entry = &root->begin[i];
    if (entry->skeleton == nullptr) continue;
    // Copying comes before computing, since an unmapped bone may hang from a mapped one and needs
    // that parent's world matrix of this frame.
    if (entry->follow != 0) CopySubModelPose(entry, source);
    if (root->updateBones != 0) UpdateSubModelBones(entry);
  }
}

void UpdateSubModelBones(SubModelEntry* entry) {
  SkeletonModel* m = entry->skeleton;
  if (m == nullptr) return;
  const int32_t n = m->BoneCount();
  if (entry->boneLinks == nullptr || !HasMatrices(m)) return;
  const uint8_t mode = entry->boneMode;
  if (mode != 1 && mode != 2) return;
  // Bones are computed in index order, so a parent must have a lower index than its child for the
  // child to use this frame's matrix.
  for (int32_t i = 0; i < n; ++i) {
    if (entry->boneLinks[i] != -1) continue;
    const SkeletonBone* bone = m->GetBone(i);
    const int32_t parent = bone != nullptr ? bone->parent : -1;
    // With links {4, -1, -1} and parents {-1, 0, 1}, mode 2 computes bones 1 and 2, while mode 1
    // stops at bone 1, because bone 2's parent is itself unmapped.
    if (mode == 2) {
      if (parent == -1) {
        // A bone without a parent hangs from the model's placement. Mode 1 leaves such bones as
        // they are.
        ComputeBone(m, i, m->placementMatrix);
      } else if (parent >= 0 && parent < n) {
        ComputeBone(m, i, m->worldMatrices[parent]);
      }
    } else if (parent >= 0 && parent < n && entry->boneLinks[parent] != -1) {
      ComputeBone(m, i, m->worldMatrices[parent]);
    }
  }
}

void SetSubModelEnabledByKey(TaskSUBM* root, uint32_t key, uint32_t value) {
  for (uint32_t i = 0; i < root->EntryCount(); ++i) {
    // The first entry with the key is the one changed; later entries sharing it keep their value,
    // and an unknown key changes nothing.
    if (uint32_t(root->begin[i].key) == key) {
      root->begin[i].shown = value;
      return;
    }
  }
}

void SetSubModelFollowById(TaskSUBM* root, uint32_t key, uint32_t value) {
  for (uint32_t i = 0; i < root->EntryCount(); ++i) {
    if (uint32_t(root->begin[i].key) == key) {
      root->begin[i].follow = value;
      return;
    }
  }
}

void SetSubModelEnabledByIndex(TaskSUBM* root, uint32_t index, uint32_t value) {
  // The index is checked against the entries instead of trusting the caller.
  if (index >= root->EntryCount()) return;
  root->begin[index].shown = value;
}

void FollowActorPose(TaskSUBM* set) { set->FollowActorPose(); }

void ClearSubModelMarks(TaskSUBM* root) { root->ClearSubModelMarks(); }

void CollectActorModels(TaskSUBM* set) {
  ModelRenderNode* list[kModelListSize] = {};
  const bool first = set->actor == nullptr || set->actor->tableIndex == 0;
  const int32_t* table = first ? kModelSlotsFirst : kModelSlotsOther;
  const uint32_t count = set->EntryCount();
  // Entries past the slot table, and slots outside the list, are left out
  // instead of being written past the 16 slots.
  for (uint32_t k = 0; k < count && k < kModelSlotTableSize; ++k) {
    const int32_t slot = table[k];
    if (slot >= 0 && slot < int32_t(kModelListSize)) list[slot] = set->begin[k].skeleton;
  }
  // Written after the loop, so the actor's own model takes place 3 whatever the slot table put
  // there.
  list[3] = set->actor != nullptr ? set->actor->skeletonModel : nullptr;
  // The extra one is for the actor's model: 3 entries hand over 4 places, and 20 entries are
  // capped at the 16 the list has. Places left unfilled are null.
  const uint32_t handed = count + 1 < kModelListSize ? count + 1 : kModelListSize;
  DrawSkinnedMeshPassListForThread(list, handed);
}
