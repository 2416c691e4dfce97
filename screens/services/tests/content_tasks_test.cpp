/*
 * Drives the open-all, close-all and close-one content tasks, and the set that runs a single task,
 * against a hub whose storage device holds three written packages. SetUp writes the packages but
 * does not enumerate them, so a test that needs items calls EnumerateContent first. Tests of one
 * task step it directly through RunToDone, while the last test hands tasks to the hub's set and
 * lets hub_->Run() step them. What a task did is read from the manager's opened and closed lists,
 * which hold item indices in call order.
 */
#include "screens/services/tasks/content_tasks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/xdevice.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/hub_content.h"
#include "screens/services/tasks/system_task_set.h"
#include "screens/services/tests/content_host.h"
#include "tools/fixtures/system_service_writer.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

// A task that finishes after `steps` updates with status `code`.
class StepsTask final : public SystemTask {
 public:
  int32_t Poll() override { return updates >= steps ? 1 : 0; }
  int32_t Begin() override {
    // Rewinds the counter so that one object can be started again, as the task set test does with
    // `first`; otherwise Poll would answer 1 right after the second start.
    updates = 0;
    return 1;
  }
  void Update(SystemServiceHub*, SystemTaskManager*) override {
    // With steps = 2 the first call leaves updates at 1 and status alone; the second reaches 2 and
    // stores code, and Poll answers 1 from then on.
    if (++updates >= steps) status = code;
  }
  int32_t steps = 2;
  uint32_t code = 0;
  int32_t updates = 0;
};

class ContentTasksTest : public services_test::ContentHubTest {
 protected:
  ContentTasksTest() : ContentHubTest(8u << 20, "content_tasks") {}
  void SetUp() override {
    OpenHub();
    const fs::path device = xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId);
    for (uint8_t key : {1, 2, 3}) {
      fixtures::CatalogSpec plan;
      plan.orderKey = key;
      fixtures::WritePackageFolder(device, kContentTypePackage, "PKG_" + std::to_string(key),
                                   {{kContentCatalogFileName, fixtures::WriteContentCatalog(plan)}});
    }
  }
  // Steps until done; the steps taken.
  int RunToDone(SystemTask* task) {
    EXPECT_EQ(SystemTaskReset(task), 1);
    int steps = 0;
    // The cap keeps a task that never finishes from hanging the test, which then sees 100. The
    // step that reports completion is counted too.
    while (steps < 100) {
      ++steps;
      if (SystemTaskStart(task) != 0) break;
    }
    return steps;
  }
};

TEST_F(ContentTasksTest, OpenAllAddsAnEntryPerOpenedItemAndFlagsTheRest) {
  xa::ResetStorageDevices();
  fs::remove_all(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId) / "00000002" / "PKG_3");
  services_test::EnumerateContent(manager_);
  ASSERT_EQ(manager_->GetContentCount(), 2u);
  xa::InjectError("XamContentCreateEx", ERROR_FUNCTION_FAILED);  // the first open fails
  ContentOpenAllTask task;
  EXPECT_EQ(RunToDone(&task), 5);
  // A failed open does not fail the task: status stays 0 and the hub's rejected flag is raised.
  // Item 0 is still in opened, since the attempt is recorded, but the one entry made is item 1's.
  EXPECT_EQ(task.status, 0u);
  EXPECT_EQ(HubGetRejectedFlag(hub_), 1);
  EXPECT_EQ(manager_->opened, (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(hub_->entryList.count, 1u);
  EXPECT_EQ(hub_->entryList.entries[0]->id, 1);
}

TEST_F(ContentTasksTest, WithNoItemsOpenAllAndCloseAllAreDoneOnTheSecondStep) {
  fs::remove_all(xa::StorageDeviceFolder(xa::kDefaultStorageDeviceId));
  services_test::EnumerateContent(manager_);
  ContentOpenAllTask open;
  EXPECT_EQ(RunToDone(&open), 2);
  ContentCloseAllTask close;
  EXPECT_EQ(RunToDone(&close), 2);
  EXPECT_TRUE(manager_->opened.empty());
  EXPECT_TRUE(manager_->closed.empty());
}

TEST_F(ContentTasksTest, CloseAllKeepsTheItemsAnEntryUses) {
  services_test::EnumerateContent(manager_);
  ContentEntry* entry = ContentEntryInit(AllocHeapBlock(sizeof(ContentEntry), kAllocObject));
  entry->id = 0;
  hub_->entryTable[0] = entry;
  ContentCloseAllTask keep;
  // An item counts as in use when an entry in the hub's table has its index as id. Here that is
  // item 0, so 1 and 2 are closed; without the flag all three are.
  keep.skipInUse = 1;
  RunToDone(&keep);
  EXPECT_EQ(manager_->closed, (std::vector<int32_t>{1, 2}));
  manager_->closed.clear();
  ContentCloseAllTask all;
  RunToDone(&all);
  EXPECT_EQ(manager_->closed, (std::vector<int32_t>{0, 1, 2}));
  // The slot was filled by hand, so it is emptied by hand before the entry is destroyed; the hub
  // would otherwise keep a pointer to a dead entry into its teardown.
  hub_->entryTable[0] = nullptr;
  DestroyContentEntry(entry);
}

TEST_F(ContentTasksTest, CloseOneWithoutAnItemCallsNothing) {
  ContentCloseOneTask none;
  EXPECT_EQ(RunToDone(&none), 2);
  EXPECT_TRUE(manager_->closed.empty());
  services_test::EnumerateContent(manager_);
  ContentCloseOneTask one;
  one.itemIndex = 2;
  RunToDone(&one);
  EXPECT_EQ(manager_->closed, (std::vector<int32_t>{2}));
}

TEST_F(ContentTasksTest, TheTaskSetRunsOneTaskAtATimeThroughTheHub) {
  SystemTaskSet* set = hub_->taskSet;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(TaskSetPollCurrent(set), 1);
  EXPECT_EQ(HubIsTaskRunning(hub_), 0u);
  StepsTask first;
  first.code = 4;
  StepsTask second;
  EXPECT_EQ(TaskSetStart(set, &first), 1u);
  EXPECT_EQ(TaskSetStart(set, &second), 0u);  // refused while the first runs
  EXPECT_EQ(set->current, &first);
  EXPECT_EQ(HubIsTaskRunning(hub_), 1u);
  const struct {
    int32_t before;
    int32_t after;
  } scanStates[] = {{SystemServiceHub::kScanRunning, SystemServiceHub::kScanReady},
                    {SystemServiceHub::kScanReleasing, SystemServiceHub::kScanIdle},
                    {SystemServiceHub::kScanReady, SystemServiceHub::kScanReady}};
  // The first pass uses the task started above. Each pass ends with an empty set, so the later
  // ones start `first` again.
  for (const auto& s : scanStates) {
    hub_->scanState = s.before;
    if (set->current == nullptr) {
      ASSERT_EQ(TaskSetStart(set, &first), 1u);
    }
    hub_->Run();  // one step: not finished yet
    EXPECT_EQ(hub_->scanState, s.before);
    hub_->Run();  // finished: the result is kept and the set idle
    EXPECT_EQ(hub_->scanState, s.after);
    EXPECT_EQ(hub_->lastTaskResult, 4);
    EXPECT_EQ(set->current, nullptr);
  }
  EXPECT_EQ(TaskSetStart(set, &second), 1u);
}

}  // namespace
