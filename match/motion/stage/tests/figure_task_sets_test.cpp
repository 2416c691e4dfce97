// The figures' motion task sets: which figures are built, the tasks in each
// container's list, and the figure numbers.
#include "match/motion/stage/figure_task_sets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/figures/figure_data.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/task_cmad.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/task_tags.h"
#include "match/tests/motion_step_actor.h"
#include "render/models/skeleton_model.h"

namespace {

using FigureModel = motion_test::BoneMapModel;

// Publishes a scene data object through the global pointer for the length of one test. The
// destructor body deletes the figures while the heaps, the models and the owner task are still
// alive, since members are destroyed after it; heaps_ is declared first and so goes last.
class FigureTaskSetTest : public ::testing::Test {
 protected:
  FigureTaskSetTest() {
    BuildSineTable();
    data_ = std::make_unique<FigureSceneData>();
    FigureSceneDataPtr = data_.get();
    for (auto& m : models_) m = std::make_unique<FigureModel>();
  }
  ~FigureTaskSetTest() override {
    for (TaskCMAD*& f : data_->figures) {
      if (f != nullptr) DeleteTaskCMAD(f, 1);
      f = nullptr;
    }
    FigureSceneDataPtr = nullptr;
  }
  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 14, 2048};
  std::unique_ptr<FigureSceneData> data_;
  std::unique_ptr<FigureModel> models_[4];
  TaskBase owner_{0};
};

// All three primary slots have a model, so the display and the counts alone decide: slot 0 has
// entries, slot 1 has only a point count of 5, and slot 2 has neither and stays unbuilt. The first
// call, without an owner, must leave the figures empty.
TEST_F(FigureTaskSetTest, PrimaryAndSecondaryFigures) {
  TaskC3DD display;
  display.slots[0] = NewHeapObject<ElementSetRecord>();
  display.slots[0]->AllocateEntries(2);
  display.slots[1] = NewHeapObject<ElementSetRecord>();  // no entries, but points
  display.slots[2] = NewHeapObject<ElementSetRecord>();  // neither
  int32_t counts[kPointGroups] = {};
  counts[1] = 5;
  for (int i = 0; i < 3; ++i) data_->primaryEntries[i] = models_[0].get();
  data_->secondaryEntries[0] = models_[1].get();
  data_->secondaryEntries[3] = models_[2].get();
  BuildFigureTaskSets(&display, nullptr, counts);  // no owner: nothing
  EXPECT_EQ(data_->figures[0], nullptr);
  BuildFigureTaskSets(&display, &owner_, counts);
  ASSERT_NE(data_->figures[0], nullptr);
  ASSERT_NE(data_->figures[1], nullptr);
  EXPECT_EQ(data_->figures[2], nullptr);
  TaskCMAD* first = data_->figures[0];
  EXPECT_EQ(first->figureIndex, 0);
  EXPECT_EQ(first->figureNumber, 0);
  EXPECT_EQ(first->figureFlag, 1);
  EXPECT_EQ(int32_t(first->actionId), kFigurePlainActionId);
  ASSERT_NE(first->motionControl, nullptr);
  const uint32_t order[] = {FourCC("CMMD"), FourCC("MCTL"), FourCC("MoDt"), FourCC("MoHo"), FourCC("S4AT")};
  TaskBase* t = static_cast<TaskBase*>(first)->next;
  // Checks the first five tasks after the container in list order; tasks further on would not fail
  // it.
  for (uint32_t tag : order) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag, tag);
    t = t->next;
  }
  EXPECT_EQ(FindTaskByTag(first, FourCC("SARA")), nullptr);
  // Secondary figure 3 is built from its model entry alone, as the display holds no group for it,
  // and entry 1 has no model, so no figure. The SARA task is what sets its list apart from a
  // primary one.
  TaskCMAD* secondary = data_->figures[kPrimaryFigureCount + 3];
  ASSERT_NE(secondary, nullptr);
  EXPECT_EQ(secondary->figureNumber, kPrimaryFigureCount + 3);
  EXPECT_EQ(secondary->figureIndex, -1);
  EXPECT_NE(FindTaskByTag(secondary, FourCC("SARA")), nullptr);
  EXPECT_EQ(data_->figures[kPrimaryFigureCount + 1], nullptr);
}

// Primary 1 has a model and an instance, and secondary 2 has a model, so each could be built by
// itself. Entry 0 of both kinds is null, and that alone must stop the whole kind. The null counts
// pointer also shows that the point counts are optional.
TEST_F(FigureTaskSetTest, AMissingFirstEntryBuildsNoneOfItsKind) {
  TaskC3DD display;
  display.slots[1] = NewHeapObject<ElementSetRecord>();
  display.slots[1]->AllocateEntries(1);
  data_->primaryEntries[1] = models_[0].get();
  data_->secondaryEntries[2] = models_[1].get();
  BuildFigureTaskSets(&display, &owner_, nullptr);
  for (TaskCMAD* f : data_->figures) EXPECT_EQ(f, nullptr);
}

}  // namespace
