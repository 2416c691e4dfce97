// A motion rig for the fuzz targets of the motion decoders: engine heaps, a
// skeleton model with the bone map's names, a motion object and its 'CMMD',
// 'MCTL', 'MoHo' and 'MoDt' tasks, made once per process; each input starts
// from fresh joints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "fuzz/fuzz_heaps.h"
#include "match/fighter/motion_object.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "render/models/skeleton_model.h"

class FuzzBoneModel : public SkeletonModel {
 public:
  FuzzBoneModel() : local_(kBoneMapSlotCount) {
    for (Matrix4& m : local_) MatrixIdentity(&m);
    localMatrices = local_.data();
    worldMatrices = local_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    for (uint32_t i = 0; i < kBoneMapSlotCount; ++i)
      if (name != nullptr && std::string(kBoneNameTable[i]) == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(kBoneMapSlotCount); }

 private:
  std::vector<Matrix4> local_;
};

struct FuzzMotionRig {
  FuzzMotionRig() : root(0) {
    FuzzEnsureHeaps();
    BuildSineTable();
    owner.motionMode = 0;
    cmmd = NewHeapObject<TaskCMMD>(&model);
    TaskAppend(&root, cmmd);
    mctl = NewHeapObject<TaskMCTL>(&owner, cmmd);
    TaskAppend(&root, mctl);
    owner.motionControl = mctl;
    moho = ConstructTaskMoHo(AllocHeapBlock(sizeof(TaskMoHo), kAllocObject), &root, kMoHoJointCount,
                             kMoHoSkeletonMode);
    TaskAppend(&root, moho);
    modt = ConstructTaskMoDt(AllocHeapBlock(sizeof(TaskMoDt), kAllocObject), &root, nullptr);
    TaskAppend(&root, modt);
  }
  // Fresh joints and task state for the next input.
  void Reset() {
    for (int32_t i = 0; i < moho->jointCount; ++i) InitMoHoJoint(&moho->joints[i]);
    InitMoHoJoints(moho, kMoHoSkeletonMode);
    modt->ResetTaskMoDt();
    modt->translationBits = kTranslationBitsDefault;
    modt->rotationBits = kRotationBitsDefault;
    modt->narrowBitsA = kNarrowBitsADefault;
    modt->narrowBitsB = kNarrowBitsBDefault;
    modt->omitNeckJoint = 0;
    owner.requestFlag = 0;
    mctl->mirrorWord = 0;
  }
  static FuzzMotionRig& Get() {
    static FuzzMotionRig* rig = new FuzzMotionRig();
    rig->Reset();
    return *rig;
  }

  FuzzBoneModel model;
  MotionObject owner;
  TaskBase root;
  TaskCMMD* cmmd;
  TaskMCTL* mctl;
  TaskMoHo* moho;
  TaskMoDt* modt;
};
