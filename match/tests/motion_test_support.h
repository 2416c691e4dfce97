// A motion rig for the tests of the motion tasks: a skeleton model whose
// bones carry the bone map's names, a motion object, and its 'CMMD',
// 'MCTL', 'MoHo' and 'MoDt' tasks on one task list, as the builders make
// them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/events/task_s4at.h"
#include "match/fighter/keyed_tables.h"
#include "match/fighter/motion_object.h"
#include "match/flow_statics.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"

namespace motion_test {

// A model with the named bones given; bone i's rest position is (i, 2i, 3i)
// and its rotation zero; local and world matrices start as identities.
class BoneModel : public SkeletonModel {
 public:
  explicit BoneModel(std::vector<std::string> names)
      : names_(std::move(names)), bones_(names_.size()), local_(names_.size()), world_(names_.size()) {
    for (size_t i = 0; i < names_.size(); ++i) {
      bones_[i] = SkeletonBone{{float(i), 2.0f * float(i), 3.0f * float(i), 1.0f}, {0, 0, 0, 0}, -1};
      MatrixIdentity(&local_[i]);
      MatrixIdentity(&world_[i]);
    }
    localMatrices = local_.data();
    worldMatrices = world_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    lookups.push_back(name != nullptr ? name : "");
    for (size_t i = 0; i < names_.size(); ++i)
      if (name != nullptr && names_[i] == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(names_.size()); }
  const SkeletonBone* GetBone(int32_t index) override {
    return index >= 0 && size_t(index) < bones_.size() ? &bones_[size_t(index)] : nullptr;
  }
  void OnRootTransformChanged() override { ++rootChanges; }

  std::vector<std::string> names_;
  std::vector<SkeletonBone> bones_;
  std::vector<std::string> lookups;
  int rootChanges = 0;

 private:
  std::vector<Matrix4> local_;
  std::vector<Matrix4> world_;
};

// Every name of the bone map (all 34 slots).
inline std::vector<std::string> AllBoneNames() {
  return std::vector<std::string>(std::begin(kBoneNameTable), std::end(kBoneNameTable));
}

// A motion object that counts its notifications.
class CountingObject : public MotionObject {
 public:
  void OnActionRequested() override { ++notified; }
  int notified = 0;
};

// The builder's first motion tasks for `model` on `root`, in its order:
// 'CMMD', 'MCTL' (the owner's motion control, in motion mode 0) and 'MoHo'
// (which leaves the model root where it is); the sine table built first.
inline void AppendMotionTasks(TaskBase* root, SkeletonModel* model, MotionObject* owner, TaskCMMD** cmmd,
                              TaskMCTL** mctl, TaskMoHo** moho) {
  BuildSineTable();
  owner->motionMode = 0;
  *cmmd = NewHeapObject<TaskCMMD>(model);
  TaskAppend(root, *cmmd);
  *mctl = NewHeapObject<TaskMCTL>(owner, *cmmd);
  TaskAppend(root, *mctl);
  owner->motionControl = *mctl;
  *moho = ConstructTaskMoHo(AllocHeapBlock(sizeof(TaskMoHo), kAllocObject), root, kMoHoJointCount,
                            kMoHoSkeletonMode);
  TaskAppend(root, *moho);
  (*moho)->placeModelRoot = 0;
}

// The rig: heaps, a 60 Hz display, the unit pace, the tasks in builder
// order ('CMMD', 'MCTL', 'MoHo', 'MoDt') on an untagged list root.
class MotionRig {
 public:
  explicit MotionRig(std::vector<std::string> bones = AllBoneNames(), const MotionTable* table = nullptr)
      : model(std::move(bones)), root(0) {
    AppendMotionTasks(&root, &model, &owner, &cmmd, &mctl, &moho);
    modt = ConstructTaskMoDt(AllocHeapBlock(sizeof(TaskMoDt), kAllocObject), &root, table);
    TaskAppend(&root, modt);
  }
  ~MotionRig() { DeleteTaskList(&root); }

  MoHoJoint& joint(int i) { return moho->joints[i]; }
  // Every joint of the given kind (tests of the key layouts).
  void SetAllKinds(uint8_t kind) {
    for (int i = 0; i < moho->jointCount; ++i) moho->joints[i].kind = kind;
  }
  std::vector<uint8_t> Kinds() const {
    std::vector<uint8_t> k;
    for (int i = 0; i < moho->jointCount; ++i) k.push_back(moho->joints[i].kind);
    return k;
  }

  BoneModel model;
  CountingObject owner;
  TaskBase root;
  TaskCMMD* cmmd;
  TaskMCTL* mctl;
  TaskMoHo* moho;
  TaskMoDt* modt;
};

// Fresh heaps, a 60 Hz display, the unit motion pace and play mode 0.
class MotionTest : public ::testing::Test {
 protected:
  MotionTest() {
    SetFrameRateConstants(60);
    phaseRate = kPhaseRateUnit;
    GameModeWord = 0;
  }
  ~MotionTest() override {
    SetFrameRateConstants(60);
    phaseRate = kPhaseRateUnit;
    GameModeWord = 0;
    gMotionScriptRun = &RunS4atMotionScript;
    DefaultMotionTable = nullptr;
  }
  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 3, 1024};
};

inline uint32_t SlotBits(float slot) { return KeySlotBits(slot); }

}  // namespace motion_test
