/*
 * Checks singletons made at boot: creating one sets its global pointer, destroying it clears the
 * pointer, and a failed allocation leaves it null. The kCreators table reduces most of them to
 * plain functions that loops can run over, and the later tests look at contents and special cases
 * one at a time. Objects come from heap 0 while the dispatcher sits on heap 1, and its teardown
 * also deletes the handlers. The globals outlive a test, so whatever a test creates has to be gone
 * before the next one starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/indexed_registry.h"
#include "screens/flow_words.h"
#include "screens/profile/profile_manager.h"
#include "screens/registry_object_table.h"
#include "screens/services/device_service.h"
#include "screens/services/notification_service.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "screens/services/system_phase_handler.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_service_run_object.h"
#include "screens/services/system_task_manager.h"
#include "screens/text_system.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/input/pad_input_boot.h"
#include "ui/input/vibration_module.h"

namespace {

// Heap 0 is small enough to fill; the dispatcher lives on the last heap so
// that filling heap 0 leaves it working.
class UiBootSingletons : public engine_test::BootSingletonsTest {
 protected:
  UiBootSingletons() : BootSingletonsTest(4 << 20) {
    // The dispatcher is allocated from whichever heap the thread has selected, so heap 1 is chosen
    // for this call alone.
    SetThreadHeap(1);
    engine_test::CreateBootEventDispatcher();
    SetThreadHeap(0);
  }
  ~UiBootSingletons() override {
    // The destructor runs after every test, so this is called even where Exhaust was not.
    Refill();
    // Deletes handlers a test left behind, such as the vibration module in
    // ControllerWordsStayInsideTheTable. After DispatcherTeardownClearsHandlerPointers the
    // dispatcher is already gone, so the call must also cope with having none.
    DestroyEventDispatcher();
  }
};

// One singleton as the loops see it. The pointer member is a function and not a stored value,
// because the global changes between create and destroy and has to be read afresh each time.
struct Creator {
  const char* name;
  void (*create)();
  void (*destroy)();
  void* (*pointer)();
  bool handler;  // deleted by the dispatcher's teardown
};

template <typename T>
void* Ptr(T* p) {
  return static_cast<void*>(p);
}

// Loops create and destroy in this order. Creators that take arguments or return a value are
// wrapped in lambdas without captures, which convert to the plain function pointers of Creator.
const Creator kCreators[] = {
    {"system phase handler", &CreateSystemPhaseHandler, &DestroySystemPhaseHandlerSingleton,
     [] { return Ptr(gSystemPhaseHandler); }, true},
    {"device service", [] { CreateDeviceService(); }, &DestroyDeviceServiceSingleton,
     [] { return Ptr(gDeviceService); }, true},
    {"registry object table", &CreateRegistryObjectTable, &DestroyRegistryObjectTableSingleton,
     [] { return Ptr(gRegistryObjectTable); }, false},
    {"profile manager", [] { CreateProfileManager(0, 12, 5, 3); }, &DestroyProfileManager,
     [] { return Ptr(gProfileManager); }, true},
    {"empty boot object", &CreateEmptyBootObject, &DestroyEmptyBootObjectSingleton,
     [] { return Ptr(gEmptyBootObject); }, false},
    {"service scratch", &CreateServiceScratch, &DestroyServiceScratchSingleton,
     [] { return Ptr(gServiceScratch); }, false},
    {"system service hub", &CreateSystemServiceHub, &DestroySystemServiceHubSingleton,
     [] { return Ptr(gSystemServiceHub); }, true},
    // The system task manager (a quarter megabyte, more than this heap 0)
    // is checked in screens/services/tests.
    {"notification service", &CreateNotificationService, &DestroyNotificationServiceSingleton,
     [] { return Ptr(gNotificationService); }, true},
    {"service phase handler", &CreateServicePhaseHandler, &DestroyServicePhaseHandlerSingleton,
     [] { return Ptr(gServicePhaseHandler); }, true},
    {"vibration module", &CreateVibrationModule,
     [] {
       // The dispatcher test calls destroy after the teardown has already nulled the pointer, so
       // null has to be skipped here.
       if (gVibrationModule != nullptr) DeleteFramePhaseHandler(gVibrationModule, 1);
     },
     [] { return Ptr(gVibrationModule); }, true},
};

}  // namespace

TEST_F(UiBootSingletons, CreateSetsAndDestroyClears) {
  engine_test::ExpectCreateSetsAndDestroyClears(kCreators);
}

TEST_F(UiBootSingletons, FailedAllocationLeavesNull) {
  Exhaust();
  engine_test::ExpectCreatorsLeaveNull(kCreators);
  // The flow words have no entry in kCreators, so one of them is checked by hand while the heap is
  // still full.
  CreateFlowWordA();
  EXPECT_EQ(gFlowWordA, nullptr);
}

// The services' shutdown deletes every registered handler before the
// subsystems' shutdown runs: their pointers must be null by then, so the
// later steps do not touch freed objects.
TEST_F(UiBootSingletons, DispatcherTeardownClearsHandlerPointers) {
  for (const Creator& c : kCreators) c.create();
  // The handlers were made with heap 0 selected, so their deletion has to work while another heap
  // is current.
  SetThreadHeap(1);
  DestroyEventDispatcher();
  SetThreadHeap(0);
  for (const Creator& c : kCreators) {
    SCOPED_TRACE(c.name);
    if (c.handler) {
      EXPECT_EQ(c.pointer(), nullptr);
    }
    // For handlers this is a destroy on a pointer that is already null, and it must stay null. The
    // other entries are really destroyed here.
    c.destroy();
    EXPECT_EQ(c.pointer(), nullptr);
  }
}

TEST_F(UiBootSingletons, ObjectsStartCleared) {
  CreateFlowWordA();
  CreateFlowWordB();
  ASSERT_NE(gFlowWordA, nullptr);
  ASSERT_NE(gFlowWordB, nullptr);
  EXPECT_EQ(gFlowWordA->word, 0u);
  EXPECT_EQ(gFlowWordB->word, 0u);
  HeapFree(gFlowWordA, kAllocObject);
  HeapFree(gFlowWordB, kAllocObject);
  // Freed directly and not through a destroyer, so the globals are reset by hand; otherwise a
  // later test could find stale pointers.
  gFlowWordA = gFlowWordB = nullptr;

  CreateServiceScratch();
  ASSERT_NE(gServiceScratch, nullptr);
  {
    const ViewBlock zero{};
    // Compares raw bytes, so a field left unset by the creator would show up whatever its type.
    EXPECT_EQ(std::memcmp(gServiceScratch, &zero, sizeof(ViewBlock)), 0);
  }
  DestroyServiceScratchSingleton();

  EXPECT_EQ(CreateDeviceService(), 1u);
  ASSERT_NE(gDeviceService, nullptr);
  // This service does not start empty: creation fills every job slot.
  for (JobHandler* job : gDeviceService->jobs) EXPECT_NE(job, nullptr);
  DestroyDeviceServiceSingleton();

  CreateNotificationService();
  ASSERT_NE(gNotificationService, nullptr);
  EXPECT_NE(gNotificationService->listener, nullptr);
  // A fresh service reports no lost device, and a null one gives the same answer.
  EXPECT_EQ(ServiceDeviceLost(gNotificationService), 0u);
  EXPECT_EQ(ServiceDeviceLost(nullptr), 0u);
  DestroyNotificationServiceSingleton();
}

TEST_F(UiBootSingletons, RegistryObjectTableTakesTheSizesOnlyWhenItExists) {
  uint32_t sizes[6] = {1, 2, 3, 4, 5, 6};
  // The words start non-zero so that the clearing can be seen.
  ClearSixWords(sizes);
  for (uint32_t w : sizes) EXPECT_EQ(w, 0u);
  const uint32_t boot[6] = {64, 16, 512, 1024, 4096, 8192};
  SetRegistryObjectTableSizes(boot);  // no table: nothing happens
  CreateRegistryObjectTable();
  ASSERT_NE(gRegistryObjectTable, nullptr);
  SetRegistryObjectTableSizes(boot);
  // Now that the table exists the same call stores all six words in order, from 64 in config[0] to
  // 8192 in config[5].
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gRegistryObjectTable->config[i], boot[i]);
  DestroyRegistryObjectTableSingleton();
}

TEST_F(UiBootSingletons, CreatorsThatKeepAnExistingObject) {
  CreateProfileManager(0, 12, 5, 3);
  ProfileManager* first = gProfileManager;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->group, 0);
  CreateProfileManager(1, 1, 1, 1);
  // The second call asked for other values, yet the first object stays, so one destroy is enough.
  EXPECT_EQ(gProfileManager, first);
  DestroyProfileManager();
}

TEST_F(UiBootSingletons, ControllerWordsStayInsideTheTable) {
  SetControllerWordA(0, 1);
  CreateVibrationModule();  // the service starts with every slot off
  ASSERT_NE(gVibrationModule, nullptr);
  // Slot 0 was set to 1 before the module existed, so reading 0 shows that creation overwrites
  // earlier settings.
  EXPECT_EQ(gVibrationState.enabled[0], 0);
  for (uint32_t i = 0; i < 8; ++i) SetControllerWordA(i, 1);
  SetControllerWordA(8, 0);  // outside the table: ignored
  // Index 8 was given 0, so a write that wrapped round to slot 0 would break the row of ones.
  for (int32_t w : gVibrationState.enabled) EXPECT_EQ(w, 1);
}

TEST_F(UiBootSingletons, RunObjectTeardown) {
  const uint32_t recordsConfig[2] = {0, 0};
  CreateRecordsService(recordsConfig);
  // The run object comes into being with the records service. Without this check the teardown
  // could pass with nothing to destroy.
  ASSERT_NE(gSystemServiceRunObject, nullptr);
  DestroySystemServiceRunObjectSingleton();
  EXPECT_EQ(gSystemServiceRunObject, nullptr);
}

TEST_F(UiBootSingletons, PadInputBootHoldsTheEightEntries) {
  BootPadInput();
  ASSERT_NE(gIndexedRegistry, nullptr);
  EXPECT_EQ(gIndexedRegistry->config.count, kPadHolderCount);
  for (uint32_t i = 0; i < kPadHolderCount; ++i) {
    EXPECT_NE(GetPadObject(int32_t(i)), nullptr) << i;
    // Both lookups must give the same pointer, so the registry holds the pad objects themselves.
    EXPECT_EQ(GetPadObject(int32_t(i)), GetRegistryEntry(i)) << i;
  }
  // The holders are released while the registry that lists them still exists.
  ReleasePadHolders();
  DeleteIndexedRegistry(gIndexedRegistry, 1);
  EXPECT_EQ(gIndexedRegistry, nullptr);
}
