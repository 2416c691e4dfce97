/*
 * Builds, advances and tears down a character, whose tasks hang off one 'CHAR' root and several
 * separately owned lists. Construction ends in ResetActorState, which supplies list roots;
 * SetupFighterParts later adds the anchors and binds the bones of a skeleton model that is already
 * attached. From then on CharacterFrame reads the position through a pointer into that model's
 * matrices, so the model and the bone pointers have to change together.
 */
#include "match/fighter/character.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actors/param_record.h"
#include "match/fighter/actor_motion_state.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

// With an offset of 2 the group is 13 + 2 = 15. It runs while the bases are being constructed, so
// it may use the parameters but no character state.
HandlerGroup JobGroupOf(const ParamRecord* params) {
  return kCharacterJobGroupBase + (params != nullptr ? HandlerGroup(params->jobGroupOffset) : 0);
}

// Deletes a list through its root's deleting destructor (argument 1).
void DeleteList(TaskBase*& list) {
  // The pointer is taken by reference so that the caller's field is cleared and a second call does
  // nothing.
  if (list == nullptr) return;
  DeleteTask(list, 1);
  list = nullptr;
}

}  // namespace

TaskExLk::TaskExLk() : TaskBase(kTagExLk) {}

void TaskExLk::Visit() { VisitActiveTasks(this); }

TaskExLk* DeleteExLkTask(TaskExLk* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

CharacterTaskRoot::CharacterTaskRoot(Character* owner) : TaskBase(kTagCHAR, owner) {}

void CharacterTaskRoot::Prepare() { ResetActorMotionState(this); }

void CharacterTaskRoot::Reset() { Prepare(); }

void CharacterTaskRoot::Activate() { ResetCharacterLinks(this); }

Character* CharacterTaskRoot::owner() const { return static_cast<Character*>(payload); }

// A payload is untyped, so the tag is tested before the cast; any other tag gives null.
Character* CharacterOf(const TaskBase* root) {
  return root != nullptr && root->tag == kTagCHAR ? static_cast<Character*>(root->payload) : nullptr;
}

Character::Character(const ParamRecord* params) : CharacterJobPart(JobGroupOf(params)), taskRoot(this) {
  ResetActorState(this);
}

Character::~Character() {
  if (borrowedParts != 0) {
    // The borrowed parts stay with their owner; only the two anchors are ours.
    if (taskListC != nullptr) DeleteTask(taskListC, 1);
    if (taskListD != nullptr) DeleteTask(taskListD, 1);
    return;
  }
  DeleteList(taskListC);
  DeleteList(taskListD);
  // The model goes before the four lists below, so tasks deleted with them already find
  // skeletonModel null.
  if (skeletonModel != nullptr) {
    DeleteSkeletonModel(skeletonModel, 1);
    skeletonModel = nullptr;
  }
  DeleteList(ownedTask);
  DeleteList(auxTaskList);
  DeleteList(taskListE);
  DeleteList(motionTaskList);
}

// The tasks run before the position is sampled, so movement they cause counts in this frame. With
// prev A, now B and the source at C, the result is older A, prev B, now C. Without a source, now
// keeps its value.
void Character::CharacterFrame() {
  VisitActiveTasks(&taskRoot);
  positionOlder = positionPrev;
  positionPrev = positionNow;
  if (positionSource != nullptr) positionNow = *positionSource;
  FrameUpdate(0);
}

void Character::RunCharacterJob() {}

void ResetActorState(Character* object) {
  if (object == nullptr) return;
  object->motionMode = 0;
  object->roleCode = 0;
  object->kindId = 0;
  // An existing root is kept together with its tasks; only a missing one is made.
  if (object->auxTaskList == nullptr) object->auxTaskList = NewHeapObject<TaskBase>(0u);
  if (object->taskListE == nullptr) object->taskListE = NewHeapObject<TaskBase>(0u);
  object->motionTaskList = nullptr;
}

FrameHandler* DeleteCharacter(FrameHandler* frameHandler, uint32_t flags) {
  return DeleteFrameHandler(frameHandler, flags);
}

void ResetCharacterLinks(TaskBase* taskRoot) {
  Character* object = CharacterOf(taskRoot);
  if (object == nullptr) return;
  DeleteList(object->motionTaskList);
  object->opponentSlot = -1;
  object->opponent = nullptr;
  object->partner = nullptr;
}

void AddToAuxListOrdered(Character* object, TaskBase* task, uint32_t order) {
  if (object != nullptr) TaskInsertByOrder(object->auxTaskList, task, order);
}

void AddToAuxList(Character* object, TaskBase* task) {
  if (object != nullptr) TaskAppend(object->auxTaskList, task);
}

void SetupFighterParts(Character* object, const ParamRecord* params) {
  if (object == nullptr) return;
  if (params != nullptr) SetThreadHeap(params->heapIndex);
  object->opponent = nullptr;
  object->opponentSlot = -1;
  object->partner = nullptr;
  object->opponentDistance = kFloatZero;
  object->pairValue = kPairDefault;
  object->pairFloat = kFloatZero;
  object->taskListC = NewHeapObject<TaskExLk>();
  object->taskListD = NewHeapObject<TaskExLk>();
  object->frameBlock = FrameBlock{};
  object->frameBlock.frameVector = Vector4{kFloatZero, kFloatZero, kFloatZero, kFloatOne};
  object->frameBlock.frameIndex = -1;
  object->pairBlock = PairBlock{};
  object->spacingFloat = kFloatZero;
  // Without a model the tables stay as they were, and the position source below follows whatever
  // entry 0 already holds.
  if (object->skeletonModel != nullptr) BuildBonePointerTables(object);
  object->borrowedParts = 0;
  if (Matrix4* root = object->bonePointersB[0])
    object->positionSource = reinterpret_cast<Vector4*>(&root->m[12]);
}

void BuildBonePointerTables(Character* object, const FighterBoneRow* table) {
  if (object == nullptr || table == nullptr) return;
  SkeletonModel* model = object->skeletonModel;
  if (model == nullptr) return;
  // Testing slotA first keeps the end row's null name away from the bone search. The "Jaw" row
  // (25, -1) fills only bonePointersA[25].
  for (const FighterBoneRow* row = table; row->slotA != -1; ++row) {
    // A slot outside the tables would write past them: such a row is skipped.
    if (row->slotA < 0 || uint32_t(row->slotA) >= kBonePointersACount) continue;
    if (row->slotB < -1 || row->slotB >= int32_t(kBonePointersBCount)) continue;
    const int32_t index = model->FindBoneByName(row->boneName);
    if (index < 0) continue;
    // An index the model has no matrix for would point outside its array.
    if (index >= model->BoneCount() || model->worldMatrices == nullptr) continue;
    Matrix4* matrix = &model->worldMatrices[index];
    if (row->slotB != -1) object->bonePointersB[row->slotB] = matrix;
    object->bonePointersA[row->slotA] = matrix;
  }
}
