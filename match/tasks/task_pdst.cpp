/*
 * Raises an actor's three level words and applies what level 3 brings. UpdatePdstLevels derives
 * levels up to 2 from gauge ratios, RaisePdstLevel sets a given level, and both then call
 * ApplyPdstLevels, which acts on words equal to 3. The words live in the actor and are only raised
 * here. The task holds the saved and displaced matrices of two bones, worked out at construction;
 * RestorePdstBones puts the saved ones back on restart and destruction.
 */
#include "match/tasks/task_pdst.h"

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/collision/task_refl.h"
#include "match/condition/task_chp.h"
#include "match/flow_statics.h"
#include "match/motion/task_lmog.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

using namespace task_data;

TaskCHP* GaugesOf(const Actor* actor) {
  return actor != nullptr ? static_cast<TaskCHP*>(actor->taskLinks[kTaskLinkCHP]) : nullptr;
}

void SetGauge(Actor* actor, int32_t k, float value) {
  if (TaskCHP* chp = GaugesOf(actor); chp != nullptr && k >= 0 && k < kChpPartCount)
    chp->parts[k].current = value;
}

// Element e of the actor's motion elements; nothing for -1 or an index the
// element array does not hold.
void SetMotionElement(Actor* actor, int32_t e) {
  TasklMoG* lmog = actor != nullptr ? LinkedRecord(actor) : nullptr;
  if (lmog == nullptr || e < 0 || e >= lmog->levelElementCount || lmog->levelElementValues == nullptr) return;
  lmog->levelElementValues[e] = kPdstLevel3ElementValue;
}

// Saves the bone's present local matrix and prepares a displaced one. The task keeps a pointer
// into the model's array, which must stay valid until the destructor has written the saved matrix
// back. A bone that is not found leaves its slot untouched.
void SetUpBone(TaskPDST* t, SkeletonModel* model, int32_t b) {
  const int32_t index = model->FindBoneByName(kPdstBoneNames[b]);
  if (index == -1 || index < 0 || index >= model->BoneCount() || model->localMatrices == nullptr) return;
  t->boneMatrix[b] = &model->localMatrices[index];
  t->saved[b] = model->localMatrices[index];
  t->boneIndex[b] = index;
  const SkeletonBone* bone = model->GetBone(index);
  const int32_t parent = bone != nullptr ? bone->parent : -1;
  Vector4 point{0.0f, 0.0f, 0.0f, 1.0f};
  if (model->worldMatrices != nullptr) {
    const Matrix4& w = model->worldMatrices[index];
    point = {w.at(3, 0), w.at(3, 1), w.at(3, 2), w.at(3, 3)};
  }
  // The bone's world position is raised one unit, for example from height 5 to 6, before the
  // parent's matrix takes it to the displaced local translation.
  point.y = point.y + 1.0f;
  // A root bone has no parent entry: its point stays as it is.
  if (parent >= 0 && parent < model->BoneCount() && model->skinMatrices != nullptr)
    TransformVectorByTranspose(&point, model->skinMatrices[parent]);
  Matrix4 r;
  MatrixRotationZ(&r, kPdstBoneAngles[b] * kPdstAngleScale);
  Matrix4 m;
  SdkMatrixMultiply(&m, t->saved[b], r);
  t->displaced[b] = m;
  t->displaced[b].at(3, 0) = point.x;
  t->displaced[b].at(3, 1) = point.y;
  t->displaced[b].at(3, 2) = point.z;
  t->displaced[b].at(3, 3) = point.w;
}

}  // namespace

TaskPDST::TaskPDST(Actor* owner) : TaskBase(kTagPDST), actor(owner) {
  payload = this;
  for (int b = 0; b < 2; ++b) {
    MatrixIdentity(&saved[b]);
    MatrixIdentity(&displaced[b]);
  }
  SkeletonModel* model = owner != nullptr ? owner->skeletonModel : nullptr;
  if (model == nullptr) return;
  for (int32_t b = 0; b < 2; ++b) SetUpBone(this, model, b);
}

TaskPDST::~TaskPDST() { RestorePdstBones(this); }

// Only the bones go back. The level words stay, so a word still at 3 displaces its bone again at
// the next ApplyPdstLevels.
void TaskPDST::Restart() { RestorePdstBones(this); }

TaskPDST* DeleteTaskPDST(TaskPDST* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void RestorePdstBones(TaskPDST* task) {
  for (int b = 0; b < 2; ++b)
    if (task->boneIndex[b] != -1 && task->boneMatrix[b] != nullptr) *task->boneMatrix[b] = task->saved[b];
}

int32_t* ActorLevelWord(Actor* actor, int32_t slot) {
  if (actor == nullptr) return nullptr;
  switch (slot) {
    case 0:
      return &actor->gradeWordC;
    case 1:
      return &actor->gradeWordA;
    case 2:
      return &actor->gradeWordB;
    default:
      return nullptr;
  }
}

// Here n counts from 1: 1 reads gradeWordC, 2 gradeWordA and 3 gradeWordB. Other numbers, or a
// null actor, give 0.
int32_t ConditionWord(const Actor* actor, int32_t n) {
  const int32_t* word = ActorLevelWord(const_cast<Actor*>(actor), n - 1);
  return word != nullptr ? *word : 0;
}

void UpdatePdstLevels(TaskPDST* task) {
  Actor* actor = task->actor;
  const TaskCHP* gauges = GaugesOf(actor);
  if (gauges == nullptr) return;
  int32_t level = 0;
  for (const PdstLevelSource& source : kPdstLevelSources) {
    const ChpPart& gauge = gauges->parts[source.gauge];
    const float ratio = gauge.current / gauge.maximum;
    // Tested first so that a ratio meeting both thresholds counts as level 2.
    if (ratio <= kPdstLevel2Threshold)
      level = 2;
    else if (ratio <= kPdstLevel1Threshold)
      level = 1;
    int32_t* word = ActorLevelWord(actor, source.slot);
    // A refilled gauge does not undo a level, and a word at 3 is left alone because the level here
    // is at most 2.
    if (word != nullptr && *word < level) {
      *word = level;
      ApplyPdstLevels(task);
    }
  }
}

void RaisePdstLevel(TaskPDST* task, int32_t slot, int32_t level) {
  int32_t* word = ActorLevelWord(task->actor, slot);
  if (word == nullptr || *word >= level) return;
  *word = level;
  ApplyPdstLevels(task);
}

// Applies the effects of every word at 3 on each call, not just the newly raised one; the values
// written are fixed, so repeats give the same state. Without a motion record the gauges and bones
// are still changed.
void ApplyPdstLevels(TaskPDST* task) {
  Actor* actor = task->actor;
  if (actor == nullptr) return;
  TasklMoG* lmog = LinkedRecord(actor);
  const int32_t* e = lmog != nullptr ? lmog->levelElements : nullptr;
  if (actor->gradeWordA == 3) {
    if (e != nullptr) SetMotionElement(actor, e[3]);
    SetGauge(actor, 3, 0.0f);
    if (task->boneIndex[0] != -1 && task->boneMatrix[0] != nullptr) *task->boneMatrix[0] = task->displaced[0];
  }
  if (actor->gradeWordB == 3) {
    if (e != nullptr) SetMotionElement(actor, e[4]);
    SetGauge(actor, 4, 0.0f);
    if (task->boneIndex[1] != -1 && task->boneMatrix[1] != nullptr) *task->boneMatrix[1] = task->displaced[1];
  }
  if (actor->gradeWordC == 3) {
    if (e != nullptr)
      for (int k = 0; k < 3; ++k) SetMotionElement(actor, e[k]);
    SetGauge(actor, 2, 0.0f);
  }
  // Word C alone is enough to clear the flag, while A and B have to be at 3 together.
  if (actor->gradeWordC == 3 || (actor->gradeWordA == 3 && actor->gradeWordB == 3)) SharedSceneFlag = 0;
  // This comes last so that the refresh follows the bone and gauge changes.
  if (auto* refl = PayloadOf<TaskREFL>(&actor->taskRoot, kTagREFL)) refl->RefreshBody();
}
