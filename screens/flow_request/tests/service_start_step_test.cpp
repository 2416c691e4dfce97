#include "screens/flow_request/service_start_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/file_service/file_cache_controller.h"
#include "engine/launch_data.h"
#include "match/cmif/cmif_data_object.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "screens/services/boot/renderer_start_step.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_run_object.h"
#include "tools/fixtures/effect_set_writer.h"

namespace {

// The game data holds the common effect set, whose file arrives when the
// test hands it over.
class PendingEffectFiles : public EffectFileSource {
 public:
  bool LookupFileByName(const char* name) override {
    named = name;
    return true;
  }
  bool FindPreloadedFile(const char*, const uint8_t**, uint32_t*) override { return false; }
  void ReleasePreloadedFile(const char*) override {}
  void RequestLoad(EffectSet* set, const char*) override { requested = set; }
  uint32_t GameMode() override { return 0; }

  std::string named;
  EffectSet* requested = nullptr;
};

class ServiceStartTest : public ::testing::Test {
 protected:
  ServiceStartTest() : heaps_(64u << 20, 47, 512) { engine_test::CreateBootEventDispatcher(); }
  ~ServiceStartTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    ResetLaunchRecord(&CurrentLaunchRecord);
    RendererStartupReady = 0;
    ServiceOverlayBound = 0;
    CacheSetupDoneWord = nullptr;
    CreateServiceOverlayHolder();
    CreateEffectSlotManager();
    ConstructAsyncJobQueue(&queue_, 0, 100);
    savedQueue_ = gAsyncJobQueue;
    gAsyncJobQueue = &queue_;
  }
  void TearDown() override {
    gAsyncJobQueue = savedQueue_;
    DestroyAsyncJobQueue(&queue_);
    if (gFileCacheController != nullptr) DeleteFileCacheController(gFileCacheController, 1);
    if (gCmifDataObject != nullptr) DeleteHeapObject(gCmifDataObject, 1);
    gCmifDataObject = nullptr;
    CmifDataLoadHeld = 0;
    ReleaseAllEffectSlotsIfAny();
    DestroyBootEffectObjects();
    gEffectFileSource = nullptr;
    DestroyServiceOverlayHolder();
    DestroySystemServiceRunObjectSingleton();
    RendererStartupReady = 0;
    ResetLaunchRecord(&CurrentLaunchRecord);
  }
  void Update(ServiceStartStep* step, int times = 1) {
    for (int i = 0; i < times; ++i) step->StateObject::Run();
  }

  engine_test::ArenaHeaps heaps_;
  AsyncJobQueue queue_;
  AsyncJobQueue* savedQueue_ = nullptr;
};

// The step waits for the renderer without blocking, counts its updates,
// waits for the disk cache, sets the services up and waits for each of
// them; the launch data's kind 0 chooses the first outcome.
// The holder a boot makes on a heap block that held something before starts
// with no overlay, the whole of its pointer cleared.
TEST_F(ServiceStartTest, TheOverlayHolderStartsEmptyOnAUsedBlock) {
  DestroyServiceOverlayHolder();
  void* used = AllocHeapBlock(uint32_t(sizeof(ServiceOverlayHolder)), kAllocObject);
  ASSERT_NE(used, nullptr);
  std::memset(used, 0xA5, sizeof(ServiceOverlayHolder));
  HeapFree(used, kAllocObject);
  CreateServiceOverlayHolder();
  ASSERT_NE(gServiceOverlayHolder, nullptr);
  EXPECT_EQ(gServiceOverlayHolder->overlay, nullptr);
}

TEST_F(ServiceStartTest, TheStepWaitsForEachServiceInTurn) {
  ServiceStartStep* step = CreateServiceStartStep();
  ASSERT_NE(step, nullptr);
  Update(step, 5);  // the renderer has not started: nothing, and no sleep
  EXPECT_EQ(step->phase, ServiceStartStep::kAwaitRenderer);
  RendererStartupReady = 1;
  Update(step);
  EXPECT_EQ(step->phase, ServiceStartStep::kCountUpdates);
  Update(step, service_start_data::kCountedUpdates + 1);
  EXPECT_EQ(step->phase, ServiceStartStep::kCountUpdates);
  EXPECT_EQ(step->counter, service_start_data::kCountedUpdates + 1);
  Update(step);  // the eleventh counting update
  EXPECT_EQ(step->phase, ServiceStartStep::kStartCacheSetup);
  Update(step);
  EXPECT_EQ(step->phase, ServiceStartStep::kAwaitCacheSetup);
  ASSERT_NE(CacheSetupDoneWord, nullptr);
  EXPECT_EQ(CacheSetupDoneWord->load(), 0);
  Update(step, 3);
  EXPECT_EQ(step->phase, ServiceStartStep::kAwaitCacheSetup);  // the job has not run
  RunAsyncJob(&queue_);
  EXPECT_EQ(CacheSetupDoneWord->load(), 1);
  EXPECT_NE(gFileCacheController, nullptr);
  Update(step, 2);
  EXPECT_EQ(step->phase, ServiceStartStep::kSetUpServices);
  CmifDataLoadHeld = 1;
  Update(step);
  EXPECT_EQ(step->phase, ServiceStartStep::kAwaitServices);
  EXPECT_NE(gServiceOverlayHolder->overlay, nullptr);
  EXPECT_EQ(IsRecordsServiceAbsent(), 0u);
  ASSERT_NE(gCmifDataObject, nullptr);
  // The common effect set in slot 0 (none in the test's game data: ready
  // and empty), ready at the next frame's scan.
  const EffectSet* common = GetEffectSlotSet(kBootEffectSlot);
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->descriptor.kind, kBootEffectKind);
  EXPECT_EQ(common->descriptor.frameGroup, kBootEffectFrameGroup);
  EXPECT_EQ(common->descriptor.jobGroup, kBootEffectJobGroup);
  EXPECT_EQ(common->descriptor.heapIndex, SystemServiceHeapIndex());
  EXPECT_EQ(common->ready, 1u);
  UpdateEffectSlotsReady(gEffectSlotManager);
  Update(step, 3);
  EXPECT_EQ(IsObjectClosed(step), 0);  // the records service still runs
  PumpEvents(gEventDispatcher);        // its frame: it ends
  ASSERT_EQ(IsRecordsServiceAbsent(), 1u);
  Update(step, 3);
  EXPECT_EQ(IsObjectClosed(step), 0);  // the computer controller's data is not in
  CmifDataLoadHeld = 0;
  StartCmifDataLoad(gCmifDataObject);
  Update(step);
  EXPECT_EQ(IsObjectClosed(step), 1);
  EXPECT_EQ(GetStateFlag(step), 1);
  DeleteHeapObject(step, 1);
}

// A launch of any other kind chooses the second outcome; a common effect set
// whose file is still on its way holds the step.
TEST_F(ServiceStartTest, TheLaunchKindChoosesTheOutcomeOnceTheEffectSlotsAreReady) {
  CurrentLaunchRecord.kind = kLaunchKindUser;
  PendingEffectFiles files;
  gEffectFileSource = &files;
  RendererStartupReady = 1;
  ServiceStartStep* step = CreateServiceStartStep();
  ASSERT_NE(step, nullptr);
  step->phase = ServiceStartStep::kSetUpServices;
  Update(step);
  PumpEvents(gEventDispatcher);
  UpdateEffectSlotsReady(gEffectSlotManager);
  Update(step, 3);
  EXPECT_EQ(IsObjectClosed(step), 0);
  ASSERT_NE(files.requested, nullptr);
  EXPECT_EQ(files.requested, GetEffectSlotSet(kBootEffectSlot));
  EXPECT_EQ(files.named, kEffectFileCommon);
  std::vector<uint8_t> file = fixtures::WriteEffectSet({{{}, {}}});
  OnEffectSetFileLoaded(files.requested, file.data(), uint32_t(file.size()));
  Update(step);
  EXPECT_EQ(IsObjectClosed(step), 0);  // not before the frame's scan
  UpdateEffectSlotsReady(gEffectSlotManager);
  Update(step);
  EXPECT_EQ(IsObjectClosed(step), 1);
  EXPECT_EQ(GetStateFlag(step), 0);
  DeleteHeapObject(step, 1);
}

}  // namespace
