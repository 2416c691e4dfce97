#include "engine/storage/storage_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/records/state_records.h"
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

namespace {

// The host folder of the main save's content, empty when there is none.
std::filesystem::path MainSaveFolder(const std::filesystem::path& root) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory() && it->path().filename() == storage_data::kMainSaveFileName) return it->path();
  return {};
}

std::vector<uint8_t> HostBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The file of a data-file path format in the content's folder.
std::filesystem::path DataFile(const std::filesystem::path& folder, const char* format) {
  std::string name = format;
  return folder / name.substr(name.rfind('\\') + 1);
}

}  // namespace

// A save is written whole to a new file and renamed over the data file; the
// data file it replaced stays beside it as the backup.
TEST_F(StorageManagerTest, ASaveReplacesTheDataFileWholeAndKeepsTheOldOneAsTheBackup) {
  ChooseDevice();
  const auto first = SaveBytes(3000);
  Save(first);
  const std::filesystem::path folder = MainSaveFolder(root_);
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(DataFile(folder, storage_data::kBackupDataFilePathFormat)));
  std::vector<uint8_t> second(first.rbegin(), first.rend());
  Save(second);
  EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kDataFilePathFormat)), second);
  EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kBackupDataFilePathFormat)), first);
  EXPECT_FALSE(std::filesystem::exists(DataFile(folder, storage_data::kNewDataFilePathFormat)));
  std::vector<uint8_t> back(second.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, second);
}

// A data file the game's checks refused: the next load reads its backup in
// its place, and a backup refused too sends the load back to the data file;
// a save never puts the refused data file over the backup, and once a sound
// save is written the backup follows it again.
TEST_F(StorageManagerTest, ARefusedDataFileIsNeverTheBackupAndTheNextLoadReadsTheBackup) {
  ChooseDevice();
  const auto sound = SaveBytes(3000);
  Save(sound);
  std::vector<uint8_t> later(sound.rbegin(), sound.rend());
  Save(later);
  const std::filesystem::path folder = MainSaveFolder(root_);
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path data = DataFile(folder, storage_data::kDataFilePathFormat);
  const std::filesystem::path backup = DataFile(folder, storage_data::kBackupDataFilePathFormat);
  const std::vector<uint8_t> damaged(later.size(), 0);
  std::ofstream(data, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
  std::vector<uint8_t> back(sound.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  auto load = [&] {
    EXPECT_EQ(Run(103), StorageReadDone);
    return back;
  };
  EXPECT_EQ(load(), damaged);
  StorageRefuseLoadedData(manager_.get());
  EXPECT_EQ(load(), sound);  // the backup
  StorageRefuseLoadedData(manager_.get());
  EXPECT_EQ(load(), damaged);  // both refused: the data file again

  // The player chose a new save: the backup stays the sound one.
  const std::vector<uint8_t> fresh = SaveBytes(2000);
  Save(fresh);
  EXPECT_EQ(HostBytes(data), fresh);
  EXPECT_EQ(HostBytes(backup), sound);
  // A sound data file is the backup of the next save.
  Save(later);
  EXPECT_EQ(HostBytes(backup), fresh);
}

// A save that fails at any step, from the write to either rename, is
// reported as failed and leaves the old save as it was, with no new file
// beside it; a full device is said as such.
TEST_F(StorageManagerTest, ASaveThatFailsAtAnyStepKeepsTheOldSave) {
  ChooseDevice();
  const auto old = SaveBytes(3000);
  Save(old);
  const std::filesystem::path folder = MainSaveFolder(root_);
  struct Case {
    const char* api;
    DWORD error;
    int skip;  // calls of the step that go through first
    uint32_t status;
  } cases[] = {
      {"WriteFile", ERROR_DISK_FULL, 0, StorageDeviceFull},
      {"FlushFileBuffers", ERROR_WRITE_FAULT, 0, StorageWriteFailed},
      {"FlushFileBuffers", ERROR_DISK_FULL, 0, StorageDeviceFull},
      // The data file to the backup, then the new file over the data file.
      {"MoveFileExA", ERROR_ACCESS_DENIED, 0, StorageWriteFailed},
      {"MoveFileExA", ERROR_ACCESS_DENIED, 1, StorageWriteFailed},
  };
  const std::vector<uint8_t> fresh(old.size(), 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.api << " after " << c.skip);
    zorn::xapi::InjectError(c.api, c.error, 1, c.skip);
    StorageSetWriteBuffer(manager_.get(), fresh.data(), uint32_t(fresh.size()));
    EXPECT_EQ(Run(101), c.status);
    zorn::xapi::ClearInjectedErrors();
    EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kDataFilePathFormat)), old);
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder, storage_data::kNewDataFilePathFormat)));
    EXPECT_FALSE(manager_->contentOpen);
    std::vector<uint8_t> back(old.size());
    StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
    EXPECT_EQ(Run(103), StorageReadDone);
    EXPECT_EQ(back, old);
  }
}

// The save needs room for its new file only: on a device with room for it
// beside the data file and its backup, the save is made; with room for it
// only once the backup is gone, the backup is given up for it; with no room
// even then, the device is full and both files stay.
TEST_F(StorageManagerTest, ASaveNeedsRoomForItsNewFileOnlyAndGivesUpTheBackupForIt) {
  const auto first = SaveBytes(3000);
  const std::vector<uint8_t> second(first.rbegin(), first.rend());
  const std::vector<uint8_t> third(4000, 0x5A);
  struct Case {
    const char* name;
    uint64_t room;  // free bytes beside the data file and its backup
    uint32_t status;
    const std::vector<uint8_t>* data;
    const std::vector<uint8_t>* backup;
  } cases[] = {
      {"room for the new file", 4500, StorageWritten, &third, &second},
      {"room once the backup is gone", 2000, StorageWritten, &third, &second},
      {"no room even then", 500, StorageDeviceFull, &second, &first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zorn::xapi::ResetStorageDevices();
    std::filesystem::remove_all(zorn::xapi::StorageDeviceFolder(zorn::xapi::kDefaultStorageDeviceId));
    ChooseDevice();
    Save(first);
    Save(second);
    const std::filesystem::path folder = MainSaveFolder(root_);
    const uint64_t used = zorn::xapi::StorageDeviceUsedBytes(zorn::xapi::kDefaultStorageDeviceId);
    zorn::xapi::AddStorageDevice(zorn::xapi::kDefaultStorageDeviceId, "Hard Drive", used + c.room,
                                 zorn::xapi::kStorageDeviceTypeHardDrive);
    StorageSetWriteBuffer(manager_.get(), third.data(), uint32_t(third.size()));
    EXPECT_EQ(Run(101), c.status);
    EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kDataFilePathFormat)), *c.data);
    EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kBackupDataFilePathFormat)), *c.backup);
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder, storage_data::kNewDataFilePathFormat)));
  }
}

// A kill during a save leaves its new file beside the data file, a kill
// between its renames the new file beside the backup with no data file,
// and a kill during the very first save a content with its new file alone:
// the first is never read, the second is the new save (the rename is
// finished), the third is a missing save, not a device that went away. A
// data file gone beside its backup reads the backup.
TEST_F(StorageManagerTest, WhatAKilledSaveLeavesLoadsAsTheOldSaveTheNewOneOrNoSave) {
  ChooseDevice();
  const auto old = SaveBytes(3000);
  Save(old);
  const std::filesystem::path folder = MainSaveFolder(root_);
  const std::filesystem::path data = DataFile(folder, storage_data::kDataFilePathFormat);
  const std::filesystem::path fresh = DataFile(folder, storage_data::kNewDataFilePathFormat);
  const std::filesystem::path backup = DataFile(folder, storage_data::kBackupDataFilePathFormat);
  std::ofstream(fresh, std::ios::binary) << "half a save";
  std::vector<uint8_t> back(old.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, old);
  // The next save starts its new file again.
  const std::vector<uint8_t> later(old.size(), 0x5A);
  Save(later);
  EXPECT_EQ(HostBytes(data), later);
  EXPECT_EQ(HostBytes(backup), old);

  // Between the renames: the data file is the backup now, the new file is
  // stored beside it.
  const std::vector<uint8_t> newest(old.size(), 0x3C);
  std::filesystem::rename(data, backup);
  std::ofstream(fresh, std::ios::binary)
      .write(reinterpret_cast<const char*>(newest.data()), std::streamsize(newest.size()));
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, newest);
  EXPECT_EQ(HostBytes(data), newest);
  EXPECT_EQ(HostBytes(backup), later);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  // The data file gone beside its backup: the backup is read.
  std::filesystem::remove(data);
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, later);
  EXPECT_TRUE(manager_->readBackup);

  // The very first save killed: only its new file is there.
  std::filesystem::remove(backup);
  std::ofstream(fresh, std::ios::binary) << "half a save";
  EXPECT_EQ(Run(100), StorageMainFound);
  EXPECT_EQ(Run(103), StorageNotFound);
  EXPECT_FALSE(manager_->contentOpen);
  // The automatic choice finds no save to choose either.
  EXPECT_EQ(Run(108), StorageSelectionFailed);
  // A save then makes it whole again.
  ChooseDevice();
  Save(old);
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, old);
}

// The new file a save left beside the backup, with no data file, takes the
// data file's place only when it is whole: the bytes a load reads, no more
// and no fewer, that pass the save's checks. A cut one (the save killed
// before or during its write) is removed and the backup read, so it never
// stands for the save; a whole one with no backup (the very first save,
// killed between its flush and its rename) is the save.
TEST_F(StorageManagerTest, ASavesNewFileStandsForTheDataFileOnlyWhenItIsWhole) {
  StorageServices services;
  // The checks: a save's first byte says it is one.
  constexpr uint8_t kSaveMark = 0x5A;
  services.mainSaveCheck = [](const uint8_t* image, uint32_t size) {
    return size > 0 && image[0] == kSaveMark;
  };
  SetStorageServices(services);
  ChooseDevice();
  std::vector<uint8_t> sound = SaveBytes(3000);
  sound[0] = kSaveMark;
  Save(sound);
  const std::filesystem::path folder = MainSaveFolder(root_);
  const std::filesystem::path data = DataFile(folder, storage_data::kDataFilePathFormat);
  const std::filesystem::path fresh = DataFile(folder, storage_data::kNewDataFilePathFormat);
  const std::filesystem::path backup = DataFile(folder, storage_data::kBackupDataFilePathFormat);
  std::filesystem::rename(data, backup);
  std::vector<uint8_t> back(sound.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  std::vector<uint8_t> longer(sound);
  longer.push_back(kSaveMark);
  std::vector<uint8_t> unchecked(sound.size(), 0x3C);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cut[] = {{"empty", {}},
             {"half", std::vector<uint8_t>(sound.begin(), sound.begin() + 1500)},
             {"a byte longer", longer},
             {"failing the checks", unchecked}};
  for (const auto& c : cut) {
    SCOPED_TRACE(c.what);
    std::ofstream(fresh, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(Run(103), StorageReadDone);
    EXPECT_EQ(back, sound);
    EXPECT_TRUE(manager_->readBackup);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_EQ(HostBytes(backup), sound);
  }
  // Whole, with no backup beside it: put in place and read.
  std::vector<uint8_t> newest(sound.size(), 0x11);
  newest[0] = kSaveMark;
  std::filesystem::remove(backup);
  std::ofstream(fresh, std::ios::binary)
      .write(reinterpret_cast<const char*>(newest.data()), std::streamsize(newest.size()));
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, newest);
  EXPECT_FALSE(manager_->readBackup);
  EXPECT_EQ(HostBytes(data), newest);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  ResetStorageServices();
}

// A data file that cannot be read (a folder in its place) is refused as a
// damaged one is: the next load reads the backup, and a save moves the
// folder aside and takes its place without touching the backup.
TEST_F(StorageManagerTest, AnUnreadableDataFileIsRefusedAndTheNextLoadReadsTheBackup) {
  ChooseDevice();
  const auto sound = SaveBytes(3000);
  Save(sound);
  Save(std::vector<uint8_t>(sound.rbegin(), sound.rend()));
  const std::filesystem::path folder = MainSaveFolder(root_);
  const std::filesystem::path data = DataFile(folder, storage_data::kDataFilePathFormat);
  std::filesystem::remove(data);
  std::filesystem::create_directory(data);
  std::vector<uint8_t> back(sound.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  EXPECT_EQ(Run(103), StorageReadFailed);
  EXPECT_TRUE(manager_->dataRefused);
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, sound);
  EXPECT_TRUE(manager_->readBackup);
  // The save moves the folder aside, whole, and takes its place; the backup
  // stays. Another folder there later goes beside the first.
  std::ofstream(data / "kept.txt") << "the player's";
  const std::vector<uint8_t> fresh(sound.size(), 0x5A);
  StorageSetWriteBuffer(manager_.get(), fresh.data(), uint32_t(fresh.size()));
  EXPECT_EQ(Run(101), StorageWritten);
  EXPECT_EQ(HostBytes(data), fresh);
  std::ifstream kept(folder / "data.not-a-file" / "kept.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's");
  EXPECT_EQ(HostBytes(DataFile(folder, storage_data::kBackupDataFilePathFormat)), sound);
  EXPECT_EQ(Run(103), StorageReadDone);
  EXPECT_EQ(back, fresh);
  std::filesystem::remove(data);
  std::filesystem::create_directory(data);
  EXPECT_EQ(Run(101), StorageWritten);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data.not-a-file.1"));
  EXPECT_EQ(HostBytes(data), fresh);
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
  EXPECT_EQ(table->present[2], 0u);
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
  // A stored state record with its checksum; word 4 is the creator's word
  // and word 3 a copy of the checksum.
  const size_t kRecord = PlayerStateRecordLayout::kSize;
  std::vector<uint8_t> valid(kRecord, 0);
  InitPlayerStateRecord(valid.data());
  StoreBE32(valid.data() + 16, 0x55);
  const uint32_t checksum = ComputePlayerStateRecordChecksum(valid.data(), 1);
  // Its header alone is not enough: one changed byte fails the checksum.
  std::vector<uint8_t> changed = valid;
  changed[PlayerStateRecordLayout::kDetailEntry] ^= 0x40;
  write(4, std::vector<uint8_t>(kRecord, 0));  // unreadable record
  write(5, valid);
  write(6, std::vector<uint8_t>(8, 0));  // truncated
  write(2, changed);
  ASSERT_EQ(Run(131), StorageScanDone);
  table->present[3] = 0;
  std::vector<uint8_t> buffer(kRecord);
  StorageSetReadBuffer(manager_.get(), buffer.data(), uint32_t(kRecord));
  EXPECT_EQ(Run(138), StorageReadDone);
  EXPECT_EQ(marks.state[3], 0u);
  EXPECT_EQ(marks.state[4], 1u);
  EXPECT_EQ(marks.state[5], 3u);
  EXPECT_EQ(marks.valueA[5], checksum);
  EXPECT_EQ(marks.valueB[5], 0x55u);
  EXPECT_EQ(marks.state[6], 1u);
  EXPECT_EQ(marks.state[2], 1u);
  EXPECT_EQ(Run(139), StorageDeleted);
  ASSERT_EQ(Run(131), StorageScanDone);
  EXPECT_EQ(table->present[4], 0u);
  EXPECT_EQ(table->present[5], 1u);
  EXPECT_EQ(table->present[6], 0u);
  EXPECT_EQ(table->present[2], 0u);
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
