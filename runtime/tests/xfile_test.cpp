#include "runtime/xapi/xfile.h"

#include <gtest/gtest.h>

#include "runtime/storage_guard.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"

namespace fs = std::filesystem;

namespace {

class XFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_xfile_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "game" / "Data");
    zorn::xapi::XapiRoots roots;
    roots.gameData = root_ / "game";
    roots.userData = root_ / "user";
    zorn::xapi::SetRoots(roots);
    zorn::xapi::ResetStorageDevices();
    std::ofstream(root_ / "game" / "Data" / "File.bin") << "0123456789";
    std::ofstream(root_ / "secret.txt") << "outside";
  }
  void TearDown() override {
    zorn::xapi::ClearInjectedErrors();
    fs::remove_all(root_);
  }
  fs::path root_;
};

}  // namespace

TEST_F(XFileTest, PathsMapIntoTheirVolume) {
  fs::path host;
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("game:\\data\\FILE.BIN", &host, nullptr, true), 0u);
  EXPECT_EQ(host, root_ / "game" / "Data" / "File.bin");
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("d:\\Data\\File.bin", &host, nullptr, true), 0u);
  for (const char* bad : {"game:\\..\\secret.txt", "game:\\Data\\..\\..\\secret.txt", "nope:\\x", "game:\\"})
    EXPECT_NE(zorn::xapi::ResolveConsolePath(bad, &host, nullptr, false), 0u) << bad;
  HANDLE h = CreateFileA("game:\\..\\secret.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(XFileTest, ReadSeekSizeAndErrors) {
  HANDLE h = CreateFileA("game:\\Data\\File.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  char buf[16] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, buf, 16, &got, nullptr));
  EXPECT_EQ(got, 6u);
  EXPECT_STREQ(buf, "456789");
  EXPECT_TRUE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(got, 0u);  // end of file
  EXPECT_FALSE(WriteFile(h, "x", 1, &got, nullptr));
  zorn::xapi::InjectError("ReadFile", ERROR_CRC);
  EXPECT_FALSE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CRC);
  FILETIME a{}, b{};
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &a));
  b = a;
  EXPECT_EQ(CompareFileTime(&a, &b), 0);
  b.dwLowDateTime += 1;
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(CreateFileA("game:\\Data\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

namespace {
DWORD gCompletionError = 99;
DWORD gCompletionBytes = 0;
void Completion(DWORD error, DWORD bytes, OVERLAPPED*) {
  gCompletionError = error;
  gCompletionBytes = bytes;
}
}  // namespace

TEST_F(XFileTest, ReadFileExCompletesOnTheAlertableWait) {
  HANDLE h = CreateFileA("game:\\Data\\File.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  OVERLAPPED ov{};
  ov.Offset = 2;
  char buf[8] = {};
  ASSERT_TRUE(ReadFileEx(h, buf, 8, &ov, Completion));
  EXPECT_EQ(gCompletionError, 99u);  // not before the wait
  EXPECT_EQ(zorn::xapi::RunPendingApcs(), 1);
  EXPECT_EQ(gCompletionError, 0u);
  EXPECT_EQ(gCompletionBytes, 8u);
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  ASSERT_TRUE(ReadFileEx(h, buf, 8, &ov, Completion));
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(gCompletionError, ERROR_CRC);
  EXPECT_EQ(gCompletionBytes, 0u);
  CloseHandle(h);
}

TEST_F(XFileTest, ContentCreateEnumerateDelete) {
  XCONTENT_DATA c{};
  c.DeviceID = 1;
  c.dwContentType = XCONTENTTYPE_SAVEDGAME;
  std::strcpy(c.szFileName, "save1");
  c.szDisplayName[0] = u'S';
  EXPECT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_OPENEXISTING, nullptr, nullptr, 0, 0, nullptr),
            ERROR_PATH_NOT_FOUND);
  DWORD disposition = 0;
  const int writesBefore = zorn::StorageWritesInProgress();
  ASSERT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_CREATEALWAYS, &disposition, nullptr, 0, 0, nullptr), 0u);
  EXPECT_EQ(disposition, XCONTENT_CREATED_NEW);
  // A save being written holds off the program's hard exit until it closes.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore + 1);
  HANDLE f = CreateFileA("save:\\data", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(f, "abc", 3, &n, nullptr));
  zorn::xapi::SetStorageDeviceFull(1, true);
  EXPECT_FALSE(WriteFile(f, "abc", 3, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  zorn::xapi::SetStorageDeviceFull(1, false);
  CloseHandle(f);
  EXPECT_EQ(XamContentClose("save", nullptr), 0u);
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  EXPECT_EQ(XamContentClose("save", nullptr), ERROR_NOT_FOUND);

  HANDLE e = nullptr;
  ASSERT_EQ(XamContentCreateEnumerator(0, 0, XCONTENTTYPE_SAVEDGAME, 0, 5, nullptr, &e), 0u);
  XCONTENT_DATA records[5];
  DWORD count = 0;
  ASSERT_EQ(XamEnumerate(e, 0, records, sizeof records, &count, nullptr), 0u);
  EXPECT_EQ(count, 1u);
  EXPECT_STREQ(records[0].szFileName, "save1");
  EXPECT_EQ(records[0].szDisplayName[0], u'S');
  EXPECT_EQ(XamEnumerate(e, 0, records, sizeof records, &count, nullptr), ERROR_NO_MORE_FILES);
  CloseHandle(e);

  zorn::xapi::SetStorageDevicePresent(1, false);
  EXPECT_EQ(XamContentGetDeviceState(1, nullptr), ERROR_DEVICE_NOT_CONNECTED);
  XDEVICE_DATA d;
  EXPECT_EQ(XamContentGetDeviceData(1, &d), ERROR_DEVICE_NOT_CONNECTED);
  zorn::xapi::SetStorageDevicePresent(1, true);
  EXPECT_EQ(XamContentGetDeviceData(1, &d), 0u);
  EXPECT_EQ(d.wszFriendlyName[0], u'H');
  EXPECT_EQ(XamContentDelete(0, &c, nullptr), 0u);
  EXPECT_EQ(XamContentDelete(0, &c, nullptr), ERROR_PATH_NOT_FOUND);
  // Content names cannot name other folders.
  std::strcpy(c.szFileName, "..");
  EXPECT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_CREATEALWAYS, nullptr, nullptr, 0, 0, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(XFileTest, DeviceSelectorCompletesAndNotifies) {
  HANDLE listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  OVERLAPPED ov{};
  DWORD device = 0;
  EXPECT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, 1000, &device, &ov), ERROR_IO_PENDING);
  DWORD result = 0;
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, TRUE), 0u);
  EXPECT_EQ(device, zorn::xapi::kDefaultStorageDeviceId);
  DWORD id = 0;
  uintptr_t param = 9;
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(id, XN_SYS_UI);
  EXPECT_EQ(param, 1u);
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(param, 0u);
  CloseHandle(listener);
  zorn::xapi::DeviceSelectorScript never;
  never.complete = false;
  zorn::xapi::SetDeviceSelectorScript(never);
  XamShowDeviceSelectorUI(0, 1, 0x100, 1000, &device, &ov);
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), ERROR_IO_INCOMPLETE);
  zorn::xapi::SetDeviceSelectorScript({});
  int before = zorn::xapi::DirtyDiscScreenCount();
  zorn::xapi::SetDirtyDiscHandler([](DWORD) {});
  XamShowDirtyDiscErrorUI(0);
  EXPECT_EQ(zorn::xapi::DirtyDiscScreenCount(), before + 1);
  zorn::xapi::SetDirtyDiscHandler(nullptr);
}
