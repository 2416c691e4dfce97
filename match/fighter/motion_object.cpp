/*
 * Brings a motion object to its start state and resolves joint numbers to bone matrices. The
 * constructor sets motionMode and kindWord itself and leaves the rest of the start state to
 * InitMotionObject, which can therefore run again without changing those two. After such a reset
 * the object has no motion-control task, so bone look-ups answer null until one is set.
 */
#include "match/fighter/motion_object.h"

#include "engine/core/heap_object.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "render/models/skeleton_model.h"

namespace {

constexpr Vector4 kUnitW{kFloatZero, kFloatZero, kFloatZero, kFloatOne};

}  // namespace

MotionObject::MotionObject() : SerialHandler(1) {
  motionMode = kMotionObjectMotionMode;
  orientation = kUnitW;
  position = kUnitW;
  kindWord = kMotionObjectKindWord;
  InitMotionObject(this);
}

MotionObject::~MotionObject() = default;

// These hooks are empty rather than pure, so a plain MotionObject can be created and a derived
// class overrides just what it needs.
void MotionObject::OnActionRequested() {}
void MotionObject::Direct() {}
void MotionObject::FrameUpdate(int32_t) {}

void InitMotionObject(MotionObject* o) {
  if (o == nullptr) return;
  o->requestTime = kFloatZero;
  o->requestTimeCopy = kFloatZero;
  o->sideFlag = 0;
  // Only the reference is dropped here, as with the other pointers below; the task itself is not
  // deleted.
  o->motionControl = nullptr;
  o->baseWordB = 0;
  o->baseWordC = 0;
  o->selectA = -1;
  o->selectB = -1;
  o->baseWordD = 0;
  o->scaleA = kFloatOne;
  o->scaleB = kFloatOne;
  o->scaleC = kFloatOne;
  o->kindId = 0;
  o->skeletonModel = nullptr;
  o->baseWordG = 0;
  o->partner = nullptr;
  o->baseWordI = 0;
  o->baseWordJ = 0;
  o->syncTask = nullptr;
  for (Matrix4*& p : o->bonePointersB) p = nullptr;
  for (Matrix4*& p : o->bonePointersA) p = nullptr;
  o->actionId = 0;
  o->actionSubState = 0;
  o->actionParam = 0;
  o->actionWordE = 0;
  o->previousActionId = 0;
  o->previousSubState = 0;
  o->previousParam = 0;
  o->requestFlag = 0;
  o->actionWordA = 0;
  o->actionWordB = 0;
  o->actionWordC = 0;
  o->actionWordD = 0;
  o->orientation = kUnitW;
  o->position = kUnitW;
  // This points back into the object itself, undoing any redirection to another vector. A bytewise
  // copy of the object would still refer to the position of the first one.
  o->positionSource = &o->position;
  o->positionNow = kUnitW;
  o->positionPrev = kUnitW;
  o->positionOlder = kUnitW;
  o->lockShift = kUnitW;
  o->vectorE = kUnitW;
  o->flagWordA = 0;
  o->flagWordB = 0;
  o->flagWordC = 0;
  o->bodyScale = kFloatOne;
  o->scaleE = kFloatOne;
  o->limitWord = kMotionObjectLimitWord;
  o->floatCheckB = 0;
  o->floatCheckA = 0;
  o->heightMode = 0;
  for (uint8_t* b : {&o->flagByteA, &o->syncRequest, &o->flagByteB, &o->flagByteC, &o->flagByteD,
                     &o->flagByteE, &o->postureFlags, &o->flagByteF, &o->flagByteG, &o->flagByteH,
                     &o->flagByteI, &o->flagByteJ, &o->flagByteK, &o->copeGate})
    *b = 0;
  o->flagWordD = 0;
  o->controlRecord.Clear();
  o->controlRecordB.Clear();
}

MotionObject* DeleteMotionObject(MotionObject* object, uint32_t flags) {
  return DeleteHeapObject(object, flags);
}

Matrix4* GetMotionBoneMatrix(MotionObject* object, int32_t index) {
  if (object == nullptr || object->motionControl == nullptr) return nullptr;
  const TaskCMMD* boneMap = object->motionControl->boneMap;
  if (boneMap == nullptr || index < 0 || uint32_t(index) >= kBoneMapSlots) return nullptr;
  // Two indices are in play, each with its own range check: index picks a slot of the bone map,
  // and the number stored there picks the model's matrix. If slot 4 holds 17, the result is the
  // address of worldMatrices[17], which points into the model's own array.
  const int32_t bone = boneMap->boneIndex[index];
  SkeletonModel* model = boneMap->model;
  // A slot whose bone the model lacks holds -1: there is no matrix to give.
  if (bone < 0 || model == nullptr || model->worldMatrices == nullptr || bone >= model->BoneCount())
    return nullptr;
  return &model->worldMatrices[bone];
}
