#include "screens/manager/resource_slot_loader.h"

#include <gtest/gtest.h>

#include "engine/core/handlers.h"
#include "engine/core/heap_indices.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

using manager_test::Deliver;

class ResourceSlotLoaderTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateResourceSlotLoader(0, ManagerHeapIndex());
    loader_ = gResourceSlotLoader;
  }
  ResourceSlotLoader* loader_ = nullptr;
};

TEST_F(ResourceSlotLoaderTest, LoadsKeepsAndReleases) {
  EXPECT_EQ(ReleaseResourceSlot(loader_, 0), 0u);  // empty: nothing
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kEmpty);
  ASSERT_EQ(LoadResourceSlot(loader_, 0, int32_t(LastHeapIndex())), 1u);
  ResourceSlotObject* object = GetResourceSlotObject(loader_, 0);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->name.text, "MATCH/SLOT0.PAK");
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kLoading);
  loader_->Run();
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kLoading);
  Deliver(object, {9, 8, 7});
  loader_->Run();
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kLoaded);
  EXPECT_EQ(object->size, 3u);
  EXPECT_EQ(HeapIndexOfBlock(object->data), LastHeapIndex());
  EXPECT_EQ(LoadResourceSlot(loader_, 0, 0), 0u);  // loaded: no new load
  EXPECT_EQ(ReleaseResourceSlot(loader_, 0), 1u);
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kReleased);
  EXPECT_EQ(GetResourceSlotObject(loader_, 0), nullptr);
}

TEST_F(ResourceSlotLoaderTest, ReleaseWhileLoadingWaitsForTheLoad) {
  ASSERT_EQ(LoadResourceSlot(loader_, 1, 0), 1u);
  ResourceSlotObject* object = GetResourceSlotObject(loader_, 0);
  EXPECT_EQ(ReleaseResourceSlot(loader_, 0), 1u);
  EXPECT_EQ(loader_->entry.releasePending, 1);
  EXPECT_EQ(LoadResourceSlot(loader_, 0, 0), 0u);  // cancels the pending release only
  EXPECT_EQ(loader_->entry.releasePending, 0);
  EXPECT_EQ(ReleaseResourceSlot(loader_, 0), 1u);
  Deliver(object, {1});
  loader_->Run();  // loaded
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kLoaded);
  loader_->Run();  // the first frame after loading releases it
  EXPECT_EQ(GetResourceSlotState(loader_, 0), ResourceSlotEntry::kReleased);
  EXPECT_EQ(GetResourceSlotObject(loader_, 0), nullptr);
  // A load in state 3 starts again.
  EXPECT_EQ(LoadResourceSlot(loader_, 5, 0), 1u);
  EXPECT_STREQ(GetResourceSlotObject(loader_, 0)->name.text, "");  // indexes above 1 have no name
}

}  // namespace

namespace {

// The loader is a frame handler: the dispatcher's teardown may delete it
// before its destroy function runs, and whoever releases a slot after that
// (a menu control deleted later) must find no loader.
TEST_F(ResourceSlotLoaderTest, ALoaderDeletedAsAHandlerLeavesNoLoaderBehind) {
  DeleteFrameHandler(loader_, 1);
  EXPECT_EQ(gResourceSlotLoader, nullptr);
  DestroyResourceSlotLoader();  // nothing left to delete
  EXPECT_EQ(gResourceSlotLoader, nullptr);
}

}  // namespace
