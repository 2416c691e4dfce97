// A skeleton model of the game's bone map and an actor with the tasks a
// motion step reaches, for the suites and benchmarks that play written
// motion banks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "render/models/skeleton_model.h"

namespace motion_test {

// Every bone of the game's bone map, found by its name; its matrices (local
// and world are one array) are identities standing at (x, y).
class BoneMapModel : public SkeletonModel {
 public:
  explicit BoneMapModel(float x = 0.0f, float y = 0.0f) : world_(kBoneMapSlotCount) {
    for (Matrix4& m : world_) {
      MatrixIdentity(&m);
      m.at(3, 0) = x;
      m.at(3, 1) = y;
    }
    localMatrices = world_.data();
    worldMatrices = world_.data();
  }
  int32_t FindBoneByName(const char* name) override {
    for (uint32_t i = 0; i < kBoneMapSlotCount; ++i)
      if (std::string(kBoneNameTable[i]) == name) return int32_t(i);
    return -1;
  }
  int32_t BoneCount() override { return int32_t(kBoneMapSlotCount); }

 private:
  std::vector<Matrix4> world_;
};

// How a MotionStepActor is made.
struct MotionStepActorSetup {
  float x = 0.0f, y = 0.0f;  // where its bones stand
  uint16_t actionId = 0;
  // The actor's own script task (which reaches its partner) rather than the
  // plain 'S4AT' task.
  bool actorScriptTask = false;
  // A list for the tasks the motion's events start (visited by Frame).
  bool motionTaskList = false;
};

// An actor on a BoneMapModel with the motion commands, the motion control,
// the joint holder, the script task and the motion data task on `table`.
struct MotionStepActor {
  MotionStepActor(const MotionTable* table, const MotionStepActorSetup& setup)
      : model(NewHeapObject<BoneMapModel>(setup.x, setup.y)) {
    actor.skeletonModel = model;
    actor.motionMode = 0;
    actor.actionId = setup.actionId;
    if (setup.motionTaskList) actor.motionTaskList = NewHeapObject<TaskBase>(0u);
    TaskBase* root = &actor.taskRoot;
    cmmd = NewHeapObject<TaskCMMD>(model);
    TaskAppend(root, cmmd);
    mctl = NewHeapObject<TaskMCTL>(&actor, cmmd);
    TaskAppend(root, mctl);
    actor.motionControl = mctl;
    moho = ConstructTaskMoHo(AllocHeapBlock(sizeof(TaskMoHo), kAllocObject), root, kMoHoJointCount, 1);
    TaskAppend(root, moho);
    if (setup.actorScriptTask)
      script = ConstructS4atFor(AllocHeapBlock(sizeof(ActorScriptTask), kAllocObject), root);
    else
      script = NewHeapObject<TaskS4AT>(root);
    TaskAppend(root, script);
    modt = ConstructTaskMoDt(AllocHeapBlock(sizeof(TaskMoDt), kAllocObject), root, table);
    TaskAppend(root, modt);
  }
  // One frame: the motion data's step, the joint holder, then the tasks the
  // events started.
  void Frame() {
    StepTaskMoDt(modt);
    UpdateTaskMoHo(moho);
    if (actor.motionTaskList != nullptr) VisitActiveTasks(actor.motionTaskList);
  }

  BoneMapModel* model;  // the actor deletes it
  Actor actor;
  TaskCMMD* cmmd;
  TaskMCTL* mctl;
  TaskMoHo* moho;
  TaskBase* script;
  TaskMoDt* modt;
};

}  // namespace motion_test
