#include "engine/storage/storage_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/storage/tests/storage_test_support.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xtime.h"

namespace {

// The console clock for one test: a fixed local date, and a tick count that
// moves on by `tickStep` milliseconds at every reading.
class ScriptedClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return 0; }
  uint64_t PerformanceFrequency() override { return 1000; }
  uint32_t TickCount() override { return ticks += tickStep; }
  SYSTEMTIME SystemTime() override { return localTime; }
  SYSTEMTIME LocalTime() override { return localTime; }
  SYSTEMTIME localTime{};
  uint32_t ticks = 0xFFFFFF00u;  // wraps during the test
  uint32_t tickStep = 0;
};

// Installs a scripted clock and gives the host clock back at the end.
class ScriptedClockScope {
 public:
  ScriptedClockScope() : clock(std::make_shared<ScriptedClock>()) { zorn::xapi::SetClockSource(clock); }
  ~ScriptedClockScope() { zorn::xapi::SetClockSource(nullptr); }
  std::shared_ptr<ScriptedClock> clock;
};

// A manager whose thread the console cannot create would leave every
// request waiting: it is refused, and the game goes on without storage.
TEST(StorageManagerCreation, IsRefusedWithoutItsThread) {
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(CreateStorageManager(nullptr, nullptr), nullptr);
  EXPECT_EQ(gStorageManager, nullptr);
  zorn::xapi::ClearInjectedErrors();
}

class StorageManagerTest : public StorageTestBase {
 protected:
  void ChooseDevice() { ASSERT_EQ(Run(106), StorageDeviceChosen); }
  void Save(const std::vector<uint8_t>& data) {
    StorageSetWriteBuffer(manager_.get(), data.data(), uint32_t(data.size()));
    ASSERT_EQ(Run(101), StorageWritten);
  }
};

}  // namespace

TEST_F(StorageManagerTest, MainSaveWriteFindRead) {
  ChooseDevice();
  EXPECT_EQ(manager_->deviceId, zorn::xapi::kDefaultStorageDeviceId);
  EXPECT_EQ(Run(100), StorageMainNotFound);
  auto data = SaveBytes(3000);
  Save(data);
  EXPECT_EQ(Run(100), StorageMainFound);
  EXPECT_STREQ(StorageGetCurrentContent(manager_.get())->szFileName, storage_data::kMainSaveFileName);
  std::vector<uint8_t> back(data.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, data);
  EXPECT_GT(StorageGetDeviceFreeBytes(manager_.get()), 0u);
}

TEST_F(StorageManagerTest, MissingSaveAndNoDevice) {
  std::vector<uint8_t> back(10);
  StorageSetReadBuffer(manager_.get(), back.data(), 10);
  // No device chosen yet: the open is refused.
  EXPECT_EQ(Run(103), StorageReadFailed);
  StorageSetWriteBuffer(manager_.get(), back.data(), 10);
  EXPECT_EQ(Run(101), StorageWriteFailed);
  ChooseDevice();
  EXPECT_EQ(Run(103), StorageNotFound);
}

TEST_F(StorageManagerTest, DeviceFullAndRemoved) {
  ChooseDevice();
  auto data = SaveBytes(500);
  zorn::xapi::SetStorageDeviceFull(manager_->deviceId, true);
  StorageSetWriteBuffer(manager_.get(), data.data(), uint32_t(data.size()));
  EXPECT_EQ(Run(101), StorageDeviceFull);
  zorn::xapi::SetStorageDeviceFull(manager_->deviceId, false);
  Save(data);
  zorn::xapi::SetStorageDevicePresent(manager_->deviceId, false);
  std::vector<uint8_t> back(data.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageReadDeviceGone);
  EXPECT_EQ(Run(101), StorageWriteDeviceGone);
  EXPECT_EQ(Run(109), StorageSelectionFailed);
}

TEST_F(StorageManagerTest, TruncatedSaveIsDetected) {
  ChooseDevice();
  Save(SaveBytes(100));
  std::vector<uint8_t> back(200);
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageCorrupt);
}

TEST_F(StorageManagerTest, ContentIsClosedWhenItsDataFileFails) {
  ChooseDevice();
  Save(SaveBytes(100));
  std::vector<uint8_t> back(100);
  StorageSetReadBuffer(manager_.get(), back.data(), 100);
  zorn::xapi::InjectError("CreateFileA", ERROR_ACCESS_DENIED);
  EXPECT_EQ(Run(103), StorageReadFailed);
  std::filesystem::path host;
  EXPECT_NE(zorn::xapi::ResolveConsolePath("save:\\data", &host, nullptr, true), 0u);
  EXPECT_FALSE(manager_->contentOpen);
  EXPECT_EQ(Run(103), StorageReadDone);
}

TEST_F(StorageManagerTest, SelectorOutcomes) {
  using Script = zorn::xapi::DeviceSelectorScript;
  Script cancel;
  cancel.answer = Script::Answer::Cancel;
  zorn::xapi::SetDeviceSelectorScript(cancel);
  EXPECT_EQ(Run(106), StorageSelectionCancelled);
  Script fail;
  fail.answer = Script::Answer::Fail;
  fail.deviceId = 1;
  zorn::xapi::SetDeviceSelectorScript(fail);
  EXPECT_EQ(Run(106), StorageSelectionFailed);
  // A selector that refuses twice is asked again.
  Script refusing;
  refusing.refusals = 2;
  zorn::xapi::SetDeviceSelectorScript(refusing);
  EXPECT_EQ(Run(107), StorageDeviceChosen);
  EXPECT_EQ(zorn::xapi::DeviceSelectorCallCount(), 3);
  // A selector that never answers ends in a failure instead of a hang.
  Script silent;
  silent.complete = false;
  zorn::xapi::SetDeviceSelectorScript(silent);
  manager_->selectorTimeoutMs = 30;
  EXPECT_EQ(Run(106), StorageSelectionFailed);
}

TEST_F(StorageManagerTest, SelectorTimeOutIsCountedOnTheConsoleClock) {
  zorn::xapi::DeviceSelectorScript silent;
  silent.complete = false;
  zorn::xapi::SetDeviceSelectorScript(silent);
  ScriptedClockScope scope;
  // Every reading of the console clock moves it on by a tenth of the full
  // time-out, so the wait ends after a few polls, across the 32-bit wrap.
  scope.clock->tickStep = storage_data::kSelectorTimeoutMs / 10;
  ASSERT_EQ(manager_->selectorTimeoutMs, storage_data::kSelectorTimeoutMs);
  EXPECT_EQ(Run(106), StorageSelectionFailed);
  EXPECT_LT(scope.clock->ticks, 0xFFFFFF00u);
}

TEST_F(StorageManagerTest, AutomaticChoice) {
  ChooseDevice();
  Save(SaveBytes(64));
  manager_->deviceId = 0;
  EXPECT_EQ(Run(108), StorageDeviceChosen);
  EXPECT_EQ(manager_->deviceId, zorn::xapi::kDefaultStorageDeviceId);
  zorn::xapi::AddStorageDevice(2, "Memory Unit", 512ull * 1024 * 1024);
  EXPECT_EQ(Run(108), StorageSelectionFailed);
  EXPECT_EQ(manager_->deviceId, 0u);
}

TEST_F(StorageManagerTest, RequestHandshake) {
  for (uint32_t code : {105u, 99u, 141u}) {
    manager_->status = 77;
    EXPECT_EQ(Run(code), 0u) << code;
  }
  ASSERT_EQ(StorageRequest(manager_.get(), 105, 3), 1u);
  EXPECT_EQ(StorageRequest(manager_.get(), 100, 4), 0u);
  EXPECT_EQ(manager_->requestCode, 105u);
  EXPECT_EQ(manager_->userIndex, 3u);
  EXPECT_EQ(StorageRequestInFlight(manager_.get()), 1u);
  manager_->RunPendingRequest();
  EXPECT_EQ(StorageRequestInFlight(manager_.get()), 0u);
  EXPECT_EQ(StorageRequestInFlight(nullptr), 0u);
}

TEST_F(StorageManagerTest, ContentSizes) {
  EXPECT_EQ(CalcContentSize(manager_.get(), 0), 1048576u);
  EXPECT_EQ(CalcContentSize(manager_.get(), 4096), 1048576u);
  EXPECT_EQ(XContentCalculateSize(1000000, 0), 1142784u);
  EXPECT_EQ(CalcContentSize(manager_.get(), 1000000), 2097152u);
  EXPECT_EQ(CalcContentSize(manager_.get(), 10485760), 11534336u);
  EXPECT_EQ(CalcContentSizeMB(manager_.get(), 10485760), 11u);
}

TEST_F(StorageManagerTest, SlotGroupCreateWriteScan) {
  ChooseDevice();
  auto table = std::make_unique<SaveSlotTable>();
  StorageSetSlotTable(manager_.get(), table.get());
  StorageSetSlotName(manager_.get(), "Ring");
  StorageSetPrefixMode(manager_.get(), 1);
  StorageSetSlotNumber(manager_.get(), 7);
  ASSERT_EQ(Run(113), StorageWritten);
  auto data = SaveBytes(40);
  StorageSetWriteBuffer(manager_.get(), data.data(), 40);
  ASSERT_EQ(Run(116), StorageWritten);
  ASSERT_EQ(Run(115), StorageWritten);
  EXPECT_EQ(manager_->slotNumber, -1);
  // A content whose first two characters are no slot number is passed over.
  std::filesystem::create_directories(zorn::xapi::StorageDeviceFolder(1) / "00000001" / "zz.sva");
  ASSERT_EQ(Run(112), StorageScanDone);
  EXPECT_EQ(table->present[7], 1u);
  EXPECT_EQ(table->flagA[7], 1u);
  EXPECT_EQ(table->flagB[7], 1u);
  EXPECT_EQ(std::string(table->names[7]).substr(0, 5), "Ring ");
  uint32_t present = 0;
  for (uint32_t p : table->present) present += p;
  EXPECT_EQ(present, 1u);
  // Group B scans see nothing of group A.
  ASSERT_EQ(Run(118), StorageScanDone);
  EXPECT_EQ(table->present[7], 0u);
  // Open, seek-read through group B's requests on a group B content.
  StorageSetSlotNumber(manager_.get(), 3);
  ASSERT_EQ(Run(119), StorageWritten);
  StorageSetSeekOffset(manager_.get(), 0);
  ASSERT_EQ(Run(122), StorageWritten);
  ASSERT_EQ(Run(121), StorageWritten);
  StorageSetSlotNumber(manager_.get(), 3);
  ASSERT_EQ(Run(120), StorageReadDone);
  std::vector<uint8_t> back(20);
  StorageSetReadBuffer(manager_.get(), back.data(), 20);
  StorageSetSeekOffset(manager_.get(), 20);
  ASSERT_EQ(Run(123), StorageReadDone);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin() + 20));
  EXPECT_EQ(Run(140), 0u);
  EXPECT_EQ(Run(124), StorageDeleted);
}

TEST_F(StorageManagerTest, SlotDescriptionCarriesTheConsoleDate) {
  ChooseDevice();
  auto table = std::make_unique<SaveSlotTable>();
  StorageSetSlotTable(manager_.get(), table.get());
  StorageSetSlotName(manager_.get(), "Ring");
  {
    ScriptedClockScope scope;
    scope.clock->localTime = SYSTEMTIME{2031, 4, 3, 9, 23, 59, 58, 999};
    StorageSetSlotNumber(manager_.get(), 2);
    ASSERT_EQ(Run(113), StorageWritten);
    ASSERT_EQ(Run(115), StorageWritten);
  }
  ASSERT_EQ(Run(112), StorageScanDone);
  ASSERT_EQ(table->present[2], 1u);
  EXPECT_STREQ(table->names[2], "Ring 04/09/31");  // month first: the storage services' default order
}

TEST_F(StorageManagerTest, CheckAndDeleteGroupD) {
  ChooseDevice();
  auto table = std::make_unique<SaveSlotTable>();
  SlotCheckMarks marks{};
  StorageSetSlotTable(manager_.get(), table.get());
  StorageSetSlotMarks(manager_.get(), &marks);
  auto write = [&](int slot, std::vector<uint8_t> bytes) {
    StorageSetSlotNumber(manager_.get(), slot);
    ASSERT_EQ(Run(132), StorageWritten);
    StorageSetWriteBuffer(manager_.get(), bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(Run(135), StorageWritten);
    ASSERT_EQ(Run(134), StorageWritten);
  };
  std::vector<uint8_t> valid(32, 0);
  valid[3] = 33;
  valid[7] = 1;
  valid[11] = 2;
  valid[15] = 0x44;
  valid[19] = 0x55;
  write(4, std::vector<uint8_t>(32, 0));  // unreadable record
  write(5, valid);
  write(6, std::vector<uint8_t>(8, 0));  // truncated
  ASSERT_EQ(Run(131), StorageScanDone);
  table->present[3] = 0;
  std::vector<uint8_t> buffer(32);
  StorageSetReadBuffer(manager_.get(), buffer.data(), 32);
  EXPECT_EQ(Run(138), StorageReadDone);
  EXPECT_EQ(marks.state[3], 0u);
  EXPECT_EQ(marks.state[4], 1u);
  EXPECT_EQ(marks.state[5], 3u);
  EXPECT_EQ(marks.valueA[5], 0x44u);
  EXPECT_EQ(marks.valueB[5], 0x55u);
  EXPECT_EQ(marks.state[6], 1u);
  EXPECT_EQ(Run(139), StorageDeleted);
  ASSERT_EQ(Run(131), StorageScanDone);
  EXPECT_EQ(table->present[4], 0u);
  EXPECT_EQ(table->present[5], 1u);
  EXPECT_EQ(table->present[6], 0u);
  // Nothing marked unreadable: done at once.
  SlotCheckMarks none{};
  StorageSetSlotMarks(manager_.get(), &none);
  EXPECT_EQ(Run(139), StorageDeleted);
}

TEST_F(StorageManagerTest, SlotDisplayNameFlags) {
  ChooseDevice();
  auto table = std::make_unique<SaveSlotTable>();
  StorageSetSlotTable(manager_.get(), table.get());
  StorageSetSlotName(manager_.get(), "Name");
  struct Case {
    int32_t slot;
    uint32_t prefixMode, variant, flagA, flagB;
  } cases[] = {{8, 1, 1, 1, 0}, {9, 0, 0, 0, 1}, {10, 1, 0, 1, 1}};
  for (const auto& c : cases) {
    StorageSetSlotNumber(manager_.get(), c.slot);
    StorageSetPrefixMode(manager_.get(), c.prefixMode);
    StorageSetPrefixVariant(manager_.get(), c.variant);
    ASSERT_EQ(Run(132), StorageWritten);
    ASSERT_EQ(Run(134), StorageWritten);
  }
  ASSERT_EQ(Run(131), StorageScanDone);
  for (const auto& c : cases) {
    EXPECT_EQ(table->present[c.slot], 1u) << c.slot;
    EXPECT_EQ(table->flagA[c.slot], c.flagA) << c.slot;
    EXPECT_EQ(table->flagB[c.slot], c.flagB) << c.slot;
    EXPECT_STREQ(table->names[c.slot], "Name") << c.slot;
  }
}
