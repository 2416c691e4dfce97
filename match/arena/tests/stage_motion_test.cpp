// The stage's motion task: made when the scene store has its first entry
// after loading the stage's nested motion pack.
#include "match/arena/stage/stage_motion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/figures/figure_scene_data.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

class StageMotionTest : public arena_test::ArenaTest {
 protected:
  // Members are built in declaration order, so heap_ switches to the stage heap before the store
  // and the stage are made, and it is the last member torn down.
  StageMotionTest() : heap_(kStageHeapIndex) {
    store_ = std::make_unique<FigureSceneData>();
    FigureSceneDataPtr = store_.get();
    const uintptr_t params[3] = {kStageCreationFixedWords[0], kStageCreationFixedWords[1], 0};
    stage_ = NewHeapObject<TaskgSTG>(3u, params);
    fixtures::StagePackSpec recipe;
    recipe.otherEntries.push_back({uint16_t(kStageMotionObjectKey), fixtures::WriteNestedPack({{1, 2, 3}})});
    bytes_ = fixtures::WriteStagePack(recipe);
    PachOpen(&pack_, bytes_.data(), uint32_t(bytes_.size()), 0);
  }
  // The stage goes first, while the store is still alive; the global is cleared before the
  // unique_ptr frees what it points at.
  ~StageMotionTest() override {
    DeleteTaskgSTG(stage_, 1);
    FigureSceneDataPtr = nullptr;
  }
  ScopedThreadHeap heap_;
  std::unique_ptr<FigureSceneData> store_;
  TaskgSTG* stage_ = nullptr;
  std::vector<uint8_t> bytes_;
  PachHandle pack_;
};

TEST_F(StageMotionTest, TheMotionTaskNeedsTheStoresFirstEntry) {
  const uint32_t heap = GetThreadHeap();
  CreateStageMotionObject(&pack_, kStageMotionObjectKey, stage_);
  // The pack does hold the key here, so the empty primaryEntries[0] alone keeps the task from
  // being made.
  EXPECT_EQ(FindTaskByTag(stage_, FourCC("C3DD")), nullptr);
  EXPECT_EQ(store_->loaderRecord.pack, nullptr);  // the nested handle is not kept
  SkeletonModel first;
  store_->primaryEntries[0] = &first;
  CreateStageMotionObject(&pack_, kStageMotionObjectKey, stage_);
  EXPECT_NE(FindTaskByTag(stage_, FourCC("C3DD")), nullptr);
  EXPECT_EQ(GetThreadHeap(), heap);
  // A pack without the key makes nothing more.
  PachHandle empty;
  PachOpen(&empty, nullptr, 0, 0);
  CreateStageMotionObject(&empty, kStageMotionObjectKey, stage_);
  int tasks = 0;
  // The stage is the head of its own task list, so the walk starts at its next link. The count
  // stays at the one task made by the second call.
  for (TaskBase* m = static_cast<TaskBase*>(stage_)->next; m != nullptr; m = m->next)
    tasks += m->tag == FourCC("C3DD");
  EXPECT_EQ(tasks, 1);
  // first is a local, while the store lives until the fixture is torn down, so the slot must not
  // keep its address.
  store_->primaryEntries[0] = nullptr;
}

}  // namespace
