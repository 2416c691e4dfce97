#include "screens/services/boot/status_indicator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/text/record_locator.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/services/boot_services_data.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace bsd = boot_services_data;
namespace fs = std::filesystem;

namespace {

// The locator's file side, recording what it was asked for.
class RecordingPackLoader final : public RecordPackLoader {
 public:
  void Load(RecordLocator*, const char* fileName) override { names.emplace_back(fileName); }
  uint32_t Loaded() override { return 1; }
  std::vector<std::string> names;
};

uint32_t gMembersReady = 1;
int32_t gStartedMode = -1;
int32_t gSlotRebuildCount = 0;

class StatusIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(gFileRequestTable, nullptr);  // these run without a file service
    gMembersReady = 1;
    gStartedMode = -1;
    gSlotRebuildCount = 0;
    StatusIndicatorHooks hooks;
    hooks.start = [](int32_t mode) { gStartedMode = mode; };
    hooks.ready = [] { return gMembersReady; };
    hooks.rebuildDisplaySlots = [] { ++gSlotRebuildCount; };
    SetStatusIndicatorHooks(hooks);
  }
  void TearDown() override { SetStatusIndicatorHooks(StatusIndicatorHooks{}); }
  engine_test::FillableHeaps heaps_;
};

// Without a file service the pack can never arrive: the bundle settles at
// once with every part empty, so the indicator waits only for the members.
TEST_F(StatusIndicatorTest, WithoutAFileServiceTheBundleSettlesEmpty) {
  StatusIndicator* indicator = CreateTaskStatusIndicator(1);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->mode, 1);
  EXPECT_EQ(gStartedMode, 1);
  ASSERT_NE(indicator->bundle, nullptr);
  EXPECT_EQ(indicator->extra, nullptr);
  EXPECT_EQ(indicator->bundle->partCount, bsd::kStatusIndicatorPartCount);
  EXPECT_STREQ(indicator->bundle->name.text, bsd::kServiceOverlayNameA);
  EXPECT_EQ(PartBundleLoaded(indicator->bundle), 1u);
  for (int32_t part = 0; part < bsd::kStatusIndicatorPartCount; ++part)
    EXPECT_EQ(StatusIndicatorPartSize(part), 0u) << part;
  gMembersReady = 0;
  EXPECT_EQ(IsStatusIndicatorReady(indicator), 0u);
  gMembersReady = 1;
  EXPECT_EQ(IsStatusIndicatorReady(indicator), 1u);
  TearDownTaskStatusIndicator(&indicator);
  EXPECT_EQ(indicator, nullptr);
  EXPECT_EQ(gSlotRebuildCount, 1);
}

// The delivered pack binds the indicator's seven entries, after the
// overlay's; until then the indicator is not ready, and a second resource,
// when present, is waited for after the bundle.
TEST_F(StatusIndicatorTest, TheDeliveredPackBindsItsPartsAndReadinessFollowsTheBundle) {
  StatusIndicator* made = CreateTaskStatusIndicator(0);
  ASSERT_NE(made, nullptr);
  // As if the load were still under way.
  made->bundle->ready.store(0);
  auto* extra = NewHeapObject<ResourceHandle>();
  ASSERT_NE(extra, nullptr);
  extra->ready.store(1);
  made->extra = extra;
  EXPECT_EQ(IsStatusIndicatorReady(made), 0u);  // the loaded extra does not count first

  std::vector<fixtures::PackEntrySpec> entries;
  for (int32_t part = 0; part < bsd::kStatusIndicatorPartCount; part += 2)
    entries.push_back({uint16_t(bsd::kStatusIndicatorFirstKey + part), fixtures::PackEntryKind::Plain,
                       std::vector<uint8_t>(size_t(10 + part), uint8_t(part))});
  entries.push_back({0, fixtures::PackEntryKind::Plain, std::vector<uint8_t>(99, 1)});  // an overlay part
  std::vector<uint8_t> pack = fixtures::WritePack(entries);
  ResourceHandleOnLoaded(pack.data(), uint32_t(pack.size()), made->bundle);
  for (int32_t part = 0; part < bsd::kStatusIndicatorPartCount; ++part)
    EXPECT_EQ(StatusIndicatorPartSize(part), part % 2 == 0 ? uint32_t(10 + part) : 0u) << part;
  EXPECT_EQ(IsStatusIndicatorReady(made), 1u);
  extra->ready.store(0);
  EXPECT_EQ(IsStatusIndicatorReady(made), 0u);
  extra->ready.store(1);
  FreeTaskStatusIndicator(&made);  // deletes the bundle and the extra too
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(gSlotRebuildCount, 0);
}

// The indicator gives up the locator's sets and selects the content
// screens' set on the last heap.
TEST_F(StatusIndicatorTest, TheLocatorSwitchesToTheIndicatorsSet) {
  RecordingPackLoader loader;
  auto* locator = new RecordLocator(0, "REC", 4);
  locator->loader = &loader;
  locator->SelectRecordSet(3, -1);
  ASSERT_EQ(loader.names.size(), 1u);
  StatusIndicator* indicator = CreateTaskStatusIndicator(1);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(locator->setIndex, bsd::kStatusIndicatorLocatorSet);
  EXPECT_EQ(locator->selectedHeap, LastHeapIndex());
  ASSERT_EQ(loader.names.size(), 2u);
  EXPECT_NE(loader.names[1].find("56"), std::string::npos) << loader.names[1];
  FreeTaskStatusIndicator(&indicator);
  delete locator;
}

// A bundle whose allocation failed has nothing to wait for; the release
// deletes only what is there.
TEST_F(StatusIndicatorTest, AFailedBundleAllocationIsNotWaitedFor) {
  alignas(StatusIndicator) unsigned char memory[sizeof(StatusIndicator)];
  SetThreadHeap(0);
  heaps_.Exhaust();
  StatusIndicator* indicator = StatusIndicatorInit(memory, 1);
  heaps_.Refill();
  EXPECT_EQ(indicator->bundle, nullptr);
  EXPECT_EQ(IsStatusIndicatorReady(indicator), 1u);
  gMembersReady = 0;
  EXPECT_EQ(IsStatusIndicatorReady(indicator), 0u);
  ReleaseStatusIndicator(indicator);
  EXPECT_EQ(indicator->bundle, nullptr);
  EXPECT_EQ(indicator->extra, nullptr);
  EXPECT_EQ(IsStatusIndicatorReady(nullptr), 1u);
}

// With a file service, a pack it does not have comes back as a failed read:
// the bundle is loaded with every part empty and the indicator goes on. The
// file service's tables outlive its shutdown, so this runs in a child
// process and leaves the other tests without one.
int MissingPackRunThroughTheFileService() {
  const fs::path root = fixtures::MakeTempGameRoot("indicator", fixtures::GameRootLayout::kUserInside);
  fs::create_directories(root / "user");
  FileSystemInit(nullptr, nullptr);
  if (gFileRequestTable == nullptr) return 2;
  StatusIndicator* indicator = CreateTaskStatusIndicator(1);
  if (indicator == nullptr || indicator->bundle == nullptr) return 3;
  if (PartBundleLoaded(indicator->bundle) != 0) return 4;  // queued, not yet read
  for (int32_t steps = 0; FileRequestsPending() != 0 && steps < 100; ++steps) FileRequestServicePump();
  int code = 0;
  if (FileRequestsPending() != 0 || PartBundleLoaded(indicator->bundle) != 1) code = 5;
  for (int32_t part = 0; part < bsd::kStatusIndicatorPartCount; ++part)
    if (StatusIndicatorPartSize(part) != 0) code = 6;
  if (code == 0 && IsStatusIndicatorReady(indicator) != 1) code = 7;
  FreeTaskStatusIndicator(&indicator);
  FileSystemShutdown();
  fs::remove_all(root);
  return code;
}

TEST_F(StatusIndicatorTest, WithAFileServiceAMissingPackSettlesThroughTheFailedRead) {
  EXPECT_EXIT(std::_Exit(MissingPackRunThroughTheFileService()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
