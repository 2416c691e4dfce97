// Slot contents opened as package files of their own (direct mode): the
// package file is the data file, found through the content's package path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/storage/storage_manager.h"
#include "engine/storage/tests/storage_test_support.h"
#include "runtime/storage_guard.h"
#include "runtime/xapi/xcontent.h"

namespace fs = std::filesystem;

namespace {

// Leaves each test with a chosen device, direct mode on and an empty slot table. The tests either
// run numbered requests through Run, as the game does, or call OpenContent and CloseContent
// directly to see their return value and status without a request around them.
class DirectPackageTest : public StorageTestBase {
 protected:
  void SetUp() override {
    StorageTestBase::SetUp();
    ASSERT_EQ(Run(106), StorageDeviceChosen);
    StorageSetDirectPackage(manager_.get(), 1);
    StorageSetSlotTable(manager_.get(), &table_);
  }
  // Reads the manager's device id at the call, so a device must be chosen first; with the id set
  // to 0 the path would lead elsewhere.
  fs::path PackageFile(const char* name) const {
    return zorn::xapi::StorageDeviceFolder(manager_->deviceId) / "00000001" / name;
  }
  // OpenContent of a slot content of group A, outside a request.
  int32_t Open(uint32_t mode, const char* name = "05.sva") {
    // The display name stays empty. Mode 1 creates the package for writing, replacing one of that
    // name; another mode opens an existing one for reading.
    WCHAR display[XCONTENT_MAX_DISPLAYNAME_LENGTH] = {};
    return mode == 1 ? OpenContent(manager_.get(), 1, name, display, 0x812, GENERIC_WRITE, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, 1)
                     : OpenContent(manager_.get(), 0, name, display, 3, GENERIC_READ, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, 1);
  }
  // The manager keeps working on this table through the pointer given in SetUp: a scan request
  // fills it, indexed by slot number.
  SaveSlotTable table_{};
};

}  // namespace

TEST_F(DirectPackageTest, CreateWriteAndReadBack) {
  auto data = SaveBytes(300);
  // The count is shared beyond this manager, so the test compares against its starting value
  // instead of zero.
  const int writesBefore = zorn::StorageWritesInProgress();
  StorageSetSlotNumber(manager_.get(), 7);
  ASSERT_EQ(Run(113), StorageWritten);
  // The two flags tell the ways of opening apart: a direct open sets directOpen and leaves
  // contentOpen, the mounted way's flag, false.
  EXPECT_EQ(manager_->directOpen, 1u);
  EXPECT_FALSE(manager_->contentOpen);
  // A package open for writing counts as one write in progress from its creation until its close,
  // not just while bytes are written.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore + 1);
  StorageSetWriteBuffer(manager_.get(), data.data(), uint32_t(data.size()));
  ASSERT_EQ(Run(116), StorageWritten);
  ASSERT_EQ(Run(115), StorageWritten);
  EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  // On the host the package is one file where a content folder would be.
  ASSERT_TRUE(fs::is_regular_file(PackageFile("07.sva")));
  EXPECT_EQ(fs::file_size(PackageFile("07.sva")), data.size());

  // Closing sets the slot number back to -1, so it has to be given again before the next open.
  StorageSetSlotNumber(manager_.get(), 7);
  ASSERT_EQ(Run(114), StorageReadDone);
  // The size is known from the open on, before a read is requested.
  EXPECT_EQ(manager_->fileSize, data.size());
  std::vector<uint8_t> back(data.size());
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  ASSERT_EQ(Run(117), StorageReadDone);
  EXPECT_EQ(back, data);
  ASSERT_EQ(Run(115), StorageReadDone);

  // The scan sees the package like any other content of the group.
  ASSERT_EQ(Run(112), StorageScanDone);
  EXPECT_EQ(table_.present[7], 1u);
}

TEST_F(DirectPackageTest, SeekReadWriteAndDeleteInGroupB) {
  auto data = SaveBytes(64);
  StorageSetSlotNumber(manager_.get(), 2);
  ASSERT_EQ(Run(119), StorageWritten);
  StorageSetWriteBuffer(manager_.get(), data.data(), uint32_t(data.size()));
  // Nothing was written before offset 16, so the file grows to 16 + 64 = 80 bytes.
  StorageSetSeekOffset(manager_.get(), 16);
  ASSERT_EQ(Run(122), StorageWritten);
  ASSERT_EQ(Run(121), StorageWritten);
  StorageSetSlotNumber(manager_.get(), 2);
  ASSERT_EQ(Run(120), StorageReadDone);
  EXPECT_EQ(manager_->fileSize, 16u + data.size());
  std::vector<uint8_t> back(8);
  StorageSetReadBuffer(manager_.get(), back.data(), uint32_t(back.size()));
  // The data starts at file offset 16, so offset 20 is its byte 4 and the 8 bytes read are data[4]
  // to data[11].
  StorageSetSeekOffset(manager_.get(), 20);
  ASSERT_EQ(Run(123), StorageReadDone);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin() + 4));
  // No close request comes first: the delete has to work while slot 2 is still open for reading.
  EXPECT_EQ(Run(124), StorageDeleted);
  EXPECT_FALSE(fs::exists(PackageFile("02.svb")));
}

TEST_F(DirectPackageTest, MissingPackageIsNotFound) {
  StorageSetSlotNumber(manager_.get(), 3);
  EXPECT_EQ(Run(114), StorageNotFound);
  EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
  // An open that finds nothing keeps the slot number, unlike a close, which resets it.
  EXPECT_EQ(manager_->slotNumber, 3);
  // A content written the mounted way holds no package file to open.
  StorageSetDirectPackage(manager_.get(), 0);
  StorageSetSlotNumber(manager_.get(), 4);
  ASSERT_EQ(Run(113), StorageWritten);
  ASSERT_EQ(Run(115), StorageWritten);
  StorageSetDirectPackage(manager_.get(), 1);
  StorageSetSlotNumber(manager_.get(), 4);
  // The content exists, but as a folder where a package file is expected, so the result is a
  // failed read and not a missing save.
  EXPECT_EQ(Run(114), StorageReadFailed);
}

TEST_F(DirectPackageTest, OpenFailuresMapToStatuses) {
  struct Case {
    const char* call;  // where the failure is injected
    DWORD code;
    // 0 means the mode is not tried with this failure. Reading opens through NtOpenFile and
    // creating through NtCreateFile, so those rows fill one status; both modes pass
    // XamContentResolve, so its rows fill two.
    uint32_t createStatus, openStatus;
  } cases[] = {
      {"NtOpenFile", STATUS_OBJECT_PATH_NOT_FOUND, 0, StorageNotFound},
      {"NtCreateFile", STATUS_OBJECT_PATH_NOT_FOUND, StorageWriteFailed, 0},
      {"NtOpenFile", STATUS_OBJECT_NAME_NOT_FOUND, 0, StorageNotFound},
      {"NtOpenFile", STATUS_FILE_CORRUPT_ERROR, 0, StorageCorrupt},
      {"NtCreateFile", STATUS_FILE_CORRUPT_ERROR, StorageWriteFailed, 0},
      {"NtOpenFile", STATUS_DEVICE_NOT_READY, 0, StorageReadDeviceGone},
      {"NtCreateFile", STATUS_DEVICE_NOT_READY, StorageWriteDeviceGone, 0},
      {"NtOpenFile", STATUS_DEVICE_NOT_CONNECTED, 0, StorageReadDeviceGone},
      {"NtCreateFile", STATUS_DEVICE_REMOVED, StorageWriteDeviceGone, 0},
      {"NtOpenFile", STATUS_OBJECT_NAME_COLLISION, 0, StorageReadDeviceGone},
      {"NtCreateFile", STATUS_OBJECT_NAME_COLLISION, StorageWriteFailed, 0},
      {"NtOpenFile", STATUS_ACCESS_DENIED, 0, StorageReadFailed},
      {"NtCreateFile", STATUS_DISK_FULL, StorageWriteFailed, 0},
      {"XamContentResolve", ERROR_MEDIA_CHANGED, StorageWriteDeviceGone, StorageReadDeviceGone},
      {"XamContentResolve", 0x80070015u, StorageWriteDeviceGone, StorageReadDeviceGone},
      {"XamContentResolve", ERROR_ACCESS_DENIED, StorageWriteFailed, StorageReadFailed},
  };
  // A package to open, so only the injected failure can stop the open.
  ASSERT_EQ(Open(1), 1);
  ASSERT_EQ(CloseContent(manager_.get()), 1);
  for (const auto& c : cases) {
    for (uint32_t mode : {1u, 0u}) {
      uint32_t expected = mode == 1 ? c.createStatus : c.openStatus;
      if (expected == 0) continue;
      zorn::xapi::InjectError(c.call, c.code);
      // Put back before each open, so that a status left by the previous case cannot pass for this
      // one's.
      manager_->status = StorageRunning;
      EXPECT_EQ(Open(mode), 0) << c.call << " " << std::hex << c.code << " mode " << mode;
      EXPECT_EQ(manager_->status.load(), expected) << c.call << " " << std::hex << c.code << " mode " << mode;
      EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
      // A failure that was not used up would otherwise hit the next case's open.
      zorn::xapi::ClearInjectedErrors();
    }
  }
  // Device 0 is refused without a system call.
  manager_->deviceId = 0;
  EXPECT_EQ(Open(0), 0);
  EXPECT_EQ(manager_->status.load(), StorageReadFailed);
  EXPECT_EQ(Open(1), 0);
  EXPECT_EQ(manager_->status.load(), StorageWriteFailed);
}

TEST_F(DirectPackageTest, DeviceRemoved) {
  zorn::xapi::SetStorageDevicePresent(manager_->deviceId, false);
  EXPECT_EQ(Open(1), 0);
  EXPECT_EQ(manager_->status.load(), StorageWriteDeviceGone);
  EXPECT_EQ(Open(0), 0);
  EXPECT_EQ(manager_->status.load(), StorageReadDeviceGone);
  StorageSetSlotNumber(manager_.get(), 1);
  EXPECT_EQ(Run(114), StorageReadDeviceGone);
  zorn::xapi::SetStorageDevicePresent(manager_->deviceId, true);

  // Pulled out while the package is open for writing; then full.
  StorageSetSlotNumber(manager_.get(), 1);
  ASSERT_EQ(Run(113), StorageWritten);
  auto data = SaveBytes(32);
  StorageSetWriteBuffer(manager_.get(), data.data(), uint32_t(data.size()));
  zorn::xapi::SetStorageDevicePresent(manager_->deviceId, false);
  EXPECT_EQ(Run(116), StorageWriteDeviceGone);
  zorn::xapi::SetStorageDevicePresent(manager_->deviceId, true);
  zorn::xapi::SetStorageDeviceFull(manager_->deviceId, true);
  // The failed write did not close the package: once the device is back, the same open takes
  // another write and gets as far as the full device.
  EXPECT_EQ(Run(116), StorageDeviceFull);
  zorn::xapi::SetStorageDeviceFull(manager_->deviceId, false);
  // Request 140 reports status 0, yet it lets go of the package still open.
  EXPECT_EQ(Run(140), 0u);
  EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
}

TEST_F(DirectPackageTest, CloseLeavesTheContentCallAlone) {
  // Armed failures of the content close would show if it were called.
  for (uint32_t direct : {1u, 0u}) {
    StorageSetDirectPackage(manager_.get(), direct);
    StorageSetSlotNumber(manager_.get(), direct ? 6 : 8);
    ASSERT_EQ(Run(113), StorageWritten) << direct;
    zorn::xapi::InjectError("XamContentClose", ERROR_ACCESS_DENIED);
    manager_->status = StorageRunning;
    if (direct) {
      EXPECT_EQ(CloseContent(manager_.get()), 1);
      EXPECT_EQ(manager_->status.load(), StorageRunning);
      // Getting the armed error back proves the close never reached XamContentClose; taking it
      // also disarms it for the mounted pass. There 0 comes back, because the close used the error
      // up.
      EXPECT_EQ(zorn::xapi::TakeInjectedError("XamContentClose"), ERROR_ACCESS_DENIED);
    } else {
      EXPECT_EQ(CloseContent(manager_.get()), 0);
      EXPECT_EQ(manager_->status.load(), StorageWriteFailed);
      EXPECT_EQ(zorn::xapi::TakeInjectedError("XamContentClose"), 0u);
    }
    // The handle is given up in both modes, even when the content close fails.
    EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
  }
}

TEST_F(DirectPackageTest, SizeFailureClosesTheSlot) {
  StorageSetSlotNumber(manager_.get(), 0);
  ASSERT_EQ(Run(113), StorageWritten);
  ASSERT_EQ(Run(115), StorageWritten);
  StorageSetSlotNumber(manager_.get(), 0);
  // Armed only after the package is created and closed, so it strikes the reading open, once the
  // file itself is already open.
  zorn::xapi::InjectError("GetFileSize", ERROR_CRC);
  EXPECT_EQ(Run(114), StorageReadFailed);
  EXPECT_EQ(manager_->fileSize, 0u);
  EXPECT_EQ(manager_->fileHandle, INVALID_HANDLE_VALUE);
  // The half-made open is undone completely, slot number included; slot 0 is a valid slot, so -1
  // stands for none.
  EXPECT_EQ(manager_->slotNumber, -1);
}

TEST_F(DirectPackageTest, AnOpenLeftOverIsClosedFirst) {
  const int writesBefore = zorn::StorageWritesInProgress();
  ASSERT_EQ(Open(1, "01.sva"), 1);
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore + 1);
  // A second open without a close: the first package's handle goes.
  ASSERT_EQ(Open(0, "01.sva"), 1);
  // Back to the start value: the leftover writing open was closed and the reading open adds no
  // count.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  EXPECT_EQ(CloseContent(manager_.get()), 1);
}
