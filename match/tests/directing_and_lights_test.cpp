// The 'DRTR' directing job and the 'LIGX' light parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_ligx.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "render/render_data.h"
#include "render/renderer.h"
#include "render/views/render_state_manager.h"
#include "render/views/view_camera.h"

namespace {

using fighter_test::FighterTest;

// Counts the calls to Direct, so a test can tell how many runs of the job group reached the actor
// through its task.
class DirectedActor : public Actor {
 public:
  void Direct() override { ++directed; }
  int directed = 0;
};

// Searches the used part of the list, from begin up to writeEnd, and compares addresses only; the
// entry itself is not read. A null list, or one without storage, counts as not listed.
bool Listed(const GroupRecord* list, const void* entry) {
  if (list == nullptr || list->begin == nullptr) return false;
  return std::find(list->begin, list->writeEnd, entry) != list->writeEnd;
}

// Compares the bytes with no tolerance, so an expected vector has to come from the same operations
// in the same order as the tested code; even 0.0 and -0.0 would count as different.
bool SameVector(const Vector4& a, const Vector4& b) { return std::memcmp(&a, &b, sizeof(Vector4)) == 0; }

class DirectingTest : public FighterTest {
 protected:
  // The base fixture is built before the dispatcher and torn down after it, so the dispatcher
  // exists for the whole test body, including the deletion of the task list.
  DirectingTest() { engine_test::CreateBootEventDispatcher(); }
  ~DirectingTest() override { DestroyEventDispatcher(); }
};

// Built switched off: the job runs only while its enabled word is set, and
// the task leaves its group when its list deletes it.
TEST_F(DirectingTest, TheJobRunsOnlyWhileSwitchedOn) {
  DirectedActor* actor = NewHeapObject<DirectedActor>();
  TaskDRTR* task = ConstructTaskDRTR(AllocHeapBlock(sizeof(TaskDRTR), kAllocObject), actor);
  TaskInsertByOrder(&actor->taskRoot, task, 2);
  EXPECT_EQ(task->tag, kTagDRTR);
  EXPECT_EQ(GetTaskDRTR(&actor->taskRoot), task);
  EXPECT_EQ(task->enabled, 0u);
  // The cast to JobHandler matters because the search compares untyped addresses, and a base class
  // part need not start at the same address as the whole task.
  EXPECT_TRUE(Listed(JobGroupList(gEventDispatcher, kDirectingJobGroup), static_cast<JobHandler*>(task)));
  RunJobGroupNow(kDirectingJobGroup);
  EXPECT_EQ(actor->directed, 0);
  task->enabled = 1;
  RunJobGroupNow(kDirectingJobGroup);
  // Two runs with the word still set give a count of 2: running the job does not switch it off.
  RunJobGroupNow(kDirectingJobGroup);
  EXPECT_EQ(actor->directed, 2);
  task->enabled = 0;
  RunJobGroupNow(kDirectingJobGroup);
  EXPECT_EQ(actor->directed, 2);
  DeleteTaskList(&actor->taskRoot);
  EXPECT_FALSE(Listed(JobGroupList(gEventDispatcher, kDirectingJobGroup), static_cast<JobHandler*>(task)));
  DeleteActor(actor, 1);
}

// Supplies a task and a renderer with a main view, but leaves gRenderer unset. Each test installs
// the globals it needs, which lets the cases without a renderer or manager use the same fixture.
class LightTest : public FighterTest {
 protected:
  LightTest() {
    task_ = ConstructTaskLIGX(AllocHeapBlock(sizeof(TaskLIGX), kAllocObject));
    renderer_ = new Renderer{};
    view_ = new ViewCamera();
    renderer_->mainView = view_;
  }
  ~LightTest() override {
    // The globals are cleared before the objects are deleted. A test may also have left the
    // address of a manager from its own stack here.
    gRenderer.store(nullptr);
    gRenderStateManager = nullptr;
    DestroyTaskLIGX(task_, 1);
    delete view_;
    delete renderer_;
  }
  TaskLIGX* task_ = nullptr;
  Renderer* renderer_ = nullptr;
  ViewCamera* view_ = nullptr;
};

TEST_F(LightTest, ANewTaskSavesItsFreshParameters) {
  EXPECT_EQ(task_->tag, kTagLIGX);
  EXPECT_EQ(task_->payload, static_cast<void*>(task_));
  EXPECT_EQ(task_->group, kLightSetFrameGroup);
  EXPECT_EQ(task_->changeFlags, 0u);
  const LightParamBlock fresh;  // the parameter defaults
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) {
    EXPECT_EQ(task_->channelWords[k], 1u);
    EXPECT_TRUE(SameVector(task_->savedBlock[k], fresh.vectorsA[k]));
    EXPECT_TRUE(SameVector(task_->params.vectorsA[k], fresh.vectorsA[k]));
  }
  EXPECT_TRUE(SameVector(task_->savedVector, fresh.keyDirection));
  EXPECT_TRUE(SameVector(task_->params.keyDirection, fresh.keyDirection));
}

// With the follow bit the live vectors are the saved ones through the
// view's rotation (its translation dropped), by the documented steps: the
// view with its last row (0, 0, 0, 1) is transposed, then each vector is
// transformed by that copy.
TEST_F(LightTest, FollowingTheViewTurnsTheSavedVectors) {
  gRenderer.store(renderer_);
  MatrixRotationY(&view_->view, 0.5f);
  // The last row gets a large translation, so any part of it that leaked into the turned vectors
  // would break the exact comparison below.
  view_->view.at(3, 0) = 1000.0f;
  view_->view.at(3, 2) = -2000.0f;
  // A channel word of 0 takes channel 2 out of the turning; the other channels keep the 1 they
  // were built with.
  task_->channelWords[2] = 0;
  const Vector4 untouched = task_->params.vectorsA[2];
  task_->Run();  // no follow bit: nothing changes
  EXPECT_TRUE(SameVector(task_->params.vectorsA[0], task_->savedBlock[0]));
  task_->changeFlags = kLightFollowView;
  task_->Run();
  Matrix4 rotation;
  // The expected rotation is built afresh from the same angle, without the translation, instead of
  // being read back from the view.
  MatrixRotationY(&rotation, 0.5f);
  Matrix4 turned;
  MatrixTranspose(&turned, rotation);
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) {
    if (k == 2) continue;
    Vector4 expected = task_->savedBlock[k];
    TransformVectorByTranspose(&expected, turned);
    EXPECT_TRUE(SameVector(task_->params.vectorsA[k], expected)) << k;
  }
  EXPECT_TRUE(SameVector(task_->params.vectorsA[2], untouched));
  Vector4 expected = task_->savedVector;
  TransformVectorByTranspose(&expected, turned);
  EXPECT_TRUE(SameVector(task_->params.keyDirection, expected));
  // The bit stays set, so a later Run turns the vectors again. Because the source is the saved
  // vector and not the live one, the turns do not add up.
  EXPECT_EQ(task_->changeFlags, kLightFollowView);
}

TEST_F(LightTest, NoRendererOrNoViewChangesNothing) {
  task_->changeFlags = kLightFollowView;
  // Makes the saved vector differ from the live one, so an update that merely copied it across
  // would be noticed.
  task_->savedBlock[0] = {5, 5, 5, 5};
  UpdateTaskLIGX(task_);
  EXPECT_FALSE(SameVector(task_->params.vectorsA[0], task_->savedBlock[0]));
  gRenderer.store(renderer_);
  // Second case: a renderer is present but has no view. The fixture still holds the view in view_
  // and deletes it from there.
  renderer_->mainView = nullptr;
  UpdateTaskLIGX(task_);
  EXPECT_FALSE(SameVector(task_->params.vectorsA[0], task_->savedBlock[0]));
}

TEST_F(LightTest, CopyingTakesEveryParameterButNotTheBases) {
  TaskLIGX source;
  source.changeFlags = 3;
  source.params.vectorsA[1] = {1, 2, 3, 4};
  source.params.keyDirection = {4, 3, 2, 1};
  source.savedBlock[3] = {7, 7, 7, 7};
  source.savedVector = {8, 8, 8, 8};
  source.channelWords[0] = 0;
  // The header words differ on purpose, 99 in the source and 5 in the target, so copying the
  // header would turn the 5 into 99.
  source.params.leadingWords[0] = 99;
  task_->params.leadingWords[0] = 5;
  CopyTaskLIGX(task_, &source);
  EXPECT_EQ(task_->changeFlags, 3u);
  EXPECT_TRUE(SameVector(task_->params.vectorsA[1], source.params.vectorsA[1]));
  EXPECT_TRUE(SameVector(task_->params.keyDirection, source.params.keyDirection));
  EXPECT_TRUE(SameVector(task_->savedBlock[3], source.savedBlock[3]));
  EXPECT_TRUE(SameVector(task_->savedVector, source.savedVector));
  EXPECT_EQ(task_->channelWords[0], 0u);
  EXPECT_EQ(task_->params.leadingWords[0], 5u);  // the header stays
  EXPECT_EQ(task_->tag, kTagLIGX);
  // A null source leaves the target as it was, with the flags still at the 3 copied before.
  CopyTaskLIGX(task_, nullptr);
  EXPECT_EQ(task_->changeFlags, 3u);
}

TEST_F(LightTest, ApplyingFillsTheThreadsSlotOnlyWithAManager) {
  task_->params.vectorsA[0] = {3, 1, 4, 1};
  ApplyTaskLIGX(task_);  // no manager: nothing to fill, no failure
  RenderStateManager manager;
  gRenderStateManager = &manager;
  ApplyTaskLIGX(task_);
  EXPECT_TRUE(SameVector(ThreadParameterSlot(&manager)->vectorsA[0], task_->params.vectorsA[0]));
  // Slot 1 still holds the defaults, which shows that the write to the calling thread's slot did
  // not spread to it.
  EXPECT_TRUE(SameVector(manager.slots[1].vectorsA[0], LightParamBlock().vectorsA[0]));
}

}  // namespace
