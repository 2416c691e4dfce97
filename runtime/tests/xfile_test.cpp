/*
 * Drives the console's file, content, device and kernel open calls on a temporary game root and
 * compares the outcome with the host's file system. Content tests share one path: a record names a
 * package, XamContentCreateEx mounts its folder under a root name, file calls go through that
 * name, and XamContentClose takes the mount away. Device state, selector scripts, injected errors
 * and flags belong to the process, so a test that changes them has to restore them or rely on the
 * fixture's resets.
 */
#include "runtime/xapi/xfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime_flags.h"
#include "runtime/storage_guard.h"
#include "runtime/tests/armed_pad_script.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xui.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own root with a ten-byte file inside the game volume and another file beside
// that volume, so a path that climbs out has a real target to hit.
class XFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("xfile", fixtures::GameRootLayout::kSplit);
    fs::create_directories(root_ / "game" / "Data");
    zorn::xapi::ResetStorageDevices();
    std::ofstream(root_ / "game" / "Data" / "File.bin") << "0123456789";
    std::ofstream(root_ / "secret.txt") << "outside";
  }
  void TearDown() override {
    // An error armed but not taken would otherwise strike a matching call in a later test.
    zorn::xapi::ClearInjectedErrors();
    fs::remove_all(root_);
  }
  fs::path root_;
};

// Package folders in a content type's folder, each holding a catalog file
// of the given text.
void WritePackages(const fs::path& typeFolder,
                   std::initializer_list<std::pair<const char*, const char*>> packages) {
  for (const auto& [name, text] : packages) {
    // Also makes the type folder itself when it is missing.
    fs::create_directories(typeFolder / name);
    std::ofstream(typeFolder / name / "catalog.dlcc") << text;
  }
}

// The content record of a package: its name, device and type.
XCONTENT_DATA PackageContent(const char* fileName, DWORD device = 1, DWORD type = XCONTENTTYPE_SAVEDGAME) {
  // Zeroed first, so the display name is empty, and the last byte of the file name stays zero even
  // when strncpy cuts a long name.
  XCONTENT_DATA c{};
  c.DeviceID = device;
  c.dwContentType = type;
  std::strncpy(c.szFileName, fileName, sizeof c.szFileName - 1);
  return c;
}

// What one enumerator lists of a device's contents of a type (at most
// `most`): the records of its first call, whose answer lands in `first`;
// with `second`, the answer of a second call on it too.
std::vector<XCONTENT_DATA> ListContents(DWORD device, DWORD type, DWORD most, DWORD* first,
                                        DWORD* second = nullptr) {
  HANDLE e = nullptr;
  // Creating the enumerator succeeds for an empty device as well; that there is nothing to list
  // shows up in the first XamEnumerate.
  EXPECT_EQ(XamContentCreateEnumerator(0, device, type, 0, most, nullptr, &e), 0u);
  std::vector<XCONTENT_DATA> records(most);
  const DWORD bytes = DWORD(records.size() * sizeof(XCONTENT_DATA));
  DWORD count = 0;
  *first = XamEnumerate(e, 0, records.data(), bytes, &count, nullptr);
  // Cut from `most` down to the records delivered, or to none when the call failed.
  records.resize(*first == 0 ? count : 0);
  if (second != nullptr) {
    // A separate buffer keeps the second call from overwriting the records to be returned. Reusing
    // `count` is harmless, as the list has already been cut to size.
    std::vector<XCONTENT_DATA> more(most);
    *second = XamEnumerate(e, 0, more.data(), bytes, &count, nullptr);
  }
  CloseHandle(e);
  return records;
}

}  // namespace

TEST_F(XFileTest, PathsMapIntoTheirVolume) {
  fs::path host;
  // Console paths ignore case while the host's may not: data\FILE.BIN has to come back with the
  // spelling found on disk.
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("game:\\data\\FILE.BIN", &host, nullptr, true), 0u);
  EXPECT_EQ(host, root_ / "game" / "Data" / "File.bin");
  // "d:" is a second name for the game volume.
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("d:\\Data\\File.bin", &host, nullptr, true), 0u);
  // Climbing above the volume is refused at the start of a path and in its middle, and so are an
  // unknown volume and a bare volume root.
  for (const char* bad : {"game:\\..\\secret.txt", "game:\\Data\\..\\..\\secret.txt", "nope:\\x", "game:\\"})
    EXPECT_NE(zorn::xapi::ResolveConsolePath(bad, &host, nullptr, false), 0u) << bad;
  // secret.txt exists on the host, so this failure comes from the path check and not from a
  // missing file.
  HANDLE h = CreateFileA("game:\\..\\secret.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(XFileTest, ReadSeekSizeAndErrors) {
  HANDLE h = CreateFileA("game:\\Data\\File.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 7 so that the 0 below must have been written by GetFileSize.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  char buf[16] = {};
  DWORD got = 0;
  // From offset 4 of 10 bytes, a request for 16 gets 6 and still succeeds. The zeroed buffer ends
  // the string for the comparison below.
  EXPECT_TRUE(ReadFile(h, buf, 16, &got, nullptr));
  EXPECT_EQ(got, 6u);
  EXPECT_STREQ(buf, "456789");
  EXPECT_TRUE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(got, 0u);  // end of file
  // The handle was opened for reading only.
  EXPECT_FALSE(WriteFile(h, "x", 1, &got, nullptr));
  // Armed once by default and taken by the next ReadFile, although that read would otherwise
  // succeed with 0 bytes.
  zorn::xapi::InjectError("ReadFile", ERROR_CRC);
  EXPECT_FALSE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CRC);
  FILETIME a{}, b{};
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &a));
  b = a;
  EXPECT_EQ(CompareFileTime(&a, &b), 0);
  // One step of the low word makes `b` the later time, and -1 means that the first argument is the
  // earlier one.
  b.dwLowDateTime += 1;
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(CreateFileA("game:\\Data\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

namespace {
// 99 is a marker for "not called yet": the completions in this test deliver either 0 or ERROR_CRC.
DWORD gCompletionError = 99;
DWORD gCompletionBytes = 0;
// The callback has no context argument of its own, so the outcome goes into globals.
void Completion(DWORD error, DWORD bytes, OVERLAPPED*) {
  gCompletionError = error;
  gCompletionBytes = bytes;
}
}  // namespace

TEST_F(XFileTest, ReadFileExCompletesOnTheAlertableWait) {
  HANDLE h = CreateFileA("game:\\Data\\File.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  OVERLAPPED ov{};
  // The read position comes from the OVERLAPPED and not from a file pointer: offset 2 of 10 bytes
  // leaves exactly the 8 asked for.
  ov.Offset = 2;
  char buf[8] = {};
  ASSERT_TRUE(ReadFileEx(h, buf, 8, &ov, Completion));
  EXPECT_EQ(gCompletionError, 99u);  // not before the wait
  // The completion waits in this thread's queue until it is run here; the result is the number of
  // routines run.
  EXPECT_EQ(zorn::xapi::RunPendingApcs(), 1);
  EXPECT_EQ(gCompletionError, 0u);
  EXPECT_EQ(gCompletionBytes, 8u);
  // The call itself still returns TRUE; the injected error arrives through the completion, with 0
  // bytes.
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  ASSERT_TRUE(ReadFileEx(h, buf, 8, &ov, Completion));
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(gCompletionError, ERROR_CRC);
  EXPECT_EQ(gCompletionBytes, 0u);
  CloseHandle(h);
}

TEST_F(XFileTest, ContentCreateEnumerateDelete) {
  XCONTENT_DATA c = PackageContent("save1");
  // Read back from the listing further down, which shows that the display name is stored with the
  // package.
  c.szDisplayName[0] = u'S';
  // Opening an existing package never creates one, so the first attempt has to fail.
  EXPECT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_OPENEXISTING, nullptr, nullptr, 0, 0, nullptr),
            ERROR_PATH_NOT_FOUND);
  DWORD disposition = 0;
  // The counter covers the whole process, so the test compares with this starting value and not
  // with 0.
  const int writesBefore = zorn::StorageWritesInProgress();
  ASSERT_EQ(
      XamContentCreateEx(0, "save", &c, XCONTENTFLAG_CREATEALWAYS, &disposition, nullptr, 0, 0, nullptr), 0u);
  EXPECT_EQ(disposition, XCONTENT_CREATED_NEW);
  // A save being written holds off the program's hard exit until it closes.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore + 1);
  HANDLE f = CreateFileA("save:\\data", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(f, "abc", 3, &n, nullptr));
  // Fullness is checked at the write, so it also strikes a file that was opened while there was
  // room.
  zorn::xapi::SetStorageDeviceFull(1, true);
  EXPECT_FALSE(WriteFile(f, "abc", 3, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  zorn::xapi::SetStorageDeviceFull(1, false);
  CloseHandle(f);
  // Closing removes the root name along with the mount, which is why a second close finds nothing.
  EXPECT_EQ(XamContentClose("save", nullptr), 0u);
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  EXPECT_EQ(XamContentClose("save", nullptr), ERROR_NOT_FOUND);

  DWORD first = 0, second = 0;
  // Device 0 in the query still finds the save on device 1. The first call delivers the one
  // record, although five were asked for, and the second has nothing left.
  const std::vector<XCONTENT_DATA> saves = ListContents(0, XCONTENTTYPE_SAVEDGAME, 5, &first, &second);
  ASSERT_EQ(first, 0u);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_STREQ(saves[0].szFileName, "save1");
  EXPECT_EQ(saves[0].szDisplayName[0], u'S');
  EXPECT_EQ(second, ERROR_NO_MORE_FILES);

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

// Packages that come with the game data are listed on the default device
// after its own and opened from the game data; a package of the same name
// on the device is the one listed and opened, and no write reaches the
// game data.
TEST_F(XFileTest, PackagesOfTheGameDataDownloadsAreListedAndOpenedReadOnly) {
  const DWORD type = 2;
  // The folder is named after the content type, written with eight digits.
  const fs::path downloads = root_ / "game" / "downloads" / "00000002";
  WritePackages(downloads, {{"PKG_B", "shipped"}, {"PKG_C", "shipped C"}});
  const fs::path own = zorn::xapi::StorageDeviceFolder(1) / "00000002";
  fs::create_directories(own / "PKG_A");
  // PKG_C now exists in both places with different texts, so the text read later tells which one
  // was opened.
  WritePackages(own, {{"PKG_C", "device C"}});

  DWORD first = 0;
  const std::vector<XCONTENT_DATA> records = ListContents(0, type, 8, &first);
  ASSERT_EQ(first, 0u);
  ASSERT_EQ(records.size(), 3u);
  // Four folders give three records: the device's own PKG_A and PKG_C first, then the shipped
  // PKG_B. The shipped PKG_C is hidden by the device's.
  EXPECT_STREQ(records[0].szFileName, "PKG_A");
  EXPECT_STREQ(records[1].szFileName, "PKG_C");
  EXPECT_STREQ(records[2].szFileName, "PKG_B");
  // A shipped package carries the default device's id, so its record can be opened like one that
  // is stored there.
  EXPECT_EQ(records[2].DeviceID, 1u);

  // Answers "(none)" when the file cannot be opened, which tells a missing file from an empty one.
  auto read = [](const char* path) {
    HANDLE f = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::string("(none)");
    char buffer[32] = {};
    DWORD n = 0;
    ReadFile(f, buffer, sizeof buffer - 1, &n, nullptr);
    CloseHandle(f);
    return std::string(buffer, n);
  };
  for (const auto& [name, text] :
       {std::pair<const char*, const char*>{"PKG_B", "shipped"}, {"PKG_C", "device C"}}) {
    SCOPED_TRACE(name);
    // Any of the records can serve as a template, since they agree in device and type; the name is
    // what changes.
    XCONTENT_DATA c = records[0];
    std::strcpy(c.szFileName, name);
    ASSERT_EQ(XamContentCreateEx(0, "dlc0", &c, XCONTENTFLAG_OPENEXISTING, nullptr, nullptr, 0, 0, nullptr),
              0u);
    EXPECT_EQ(read("dlc0:\\catalog.dlcc"), text);
    EXPECT_EQ(XamContentClose("dlc0", nullptr), 0u);
  }
  // Creating one of the shipped names makes the device's own; the game
  // data's package stays as it was.
  XCONTENT_DATA c = records[2];
  // Unlike the open-existing call above, this one does not fall back on the shipped PKG_B: it
  // makes a new, empty folder on the device, so no catalog is found in it.
  ASSERT_EQ(XamContentCreateEx(0, "dlc0", &c, XCONTENTFLAG_OPENALWAYS, nullptr, nullptr, 0, 0, nullptr), 0u);
  EXPECT_EQ(read("dlc0:\\catalog.dlcc"), "(none)");
  EXPECT_EQ(XamContentClose("dlc0", nullptr), 0u);
  EXPECT_TRUE(fs::is_directory(own / "PKG_B"));
  // A write that went to the shipped folder would have left this file there.
  EXPECT_FALSE(fs::exists(downloads / "PKG_B" / ".displayname"));
  // Another device lists none of them.
  zorn::xapi::StorageDeviceInfo info;
  // The second device may be missing from the set-up, and the check then has nothing to test.
  if (zorn::xapi::GetStorageDevice(2, &info) && info.present) {
    EXPECT_TRUE(ListContents(2, type, 8, &first).empty());
    EXPECT_EQ(first, ERROR_NO_MORE_FILES);
  }
}

// A package of the game data's arrivals finishes downloading as the
// enumeration the flag counts begins: from then on it is listed on the
// default device and stays there; an earlier enumeration does not list it,
// and a package of that name already on the device is kept as it was.
TEST_F(XFileTest, AnArrivingPackageIsInstalledOnTheDefaultDeviceAtItsEnumeration) {
  const DWORD type = 2;
  const fs::path arrivals = root_ / "game" / "arrivals" / "00000002";
  WritePackages(arrivals, {{"PKG_NEW", "arrived"}, {"PKG_OWN", "arrived own"}});
  const fs::path own = zorn::xapi::StorageDeviceFolder(1) / "00000002";
  WritePackages(own, {{"PKG_OWN", "device own"}});
  // Restarts the count of enumerations, so that the flag's 2 means the second listing of this
  // test.
  zorn::xapi::ResetContentArrivals();
  const int32_t before = FLAGS_content_arrival_scan_storage_();
  FLAGS_content_arrival_scan_storage_() = 2;
  // One call makes one enumerator and so counts as one enumeration.
  auto listed = [&] {
    std::vector<std::string> names;
    DWORD first = 0;
    for (const XCONTENT_DATA& record : ListContents(0, type, 8, &first))
      names.emplace_back(record.szFileName);
    return names;
  };
  // Enumeration 1 comes too early for the arrivals. Enumeration 2 installs PKG_NEW before it
  // lists, and enumeration 3 still finds it because it now lies on the device.
  EXPECT_EQ(listed(), std::vector<std::string>{"PKG_OWN"});
  EXPECT_EQ(listed(), (std::vector<std::string>{"PKG_NEW", "PKG_OWN"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"PKG_NEW", "PKG_OWN"}));
  // Put back before the ASSERT lines below, since a failing one leaves the test at once.
  FLAGS_content_arrival_scan_storage_() = before;
  auto text = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(text(own / "PKG_NEW" / "catalog.dlcc"), "arrived");
  // The arriving PKG_OWN had another text, so this shows that the device's copy was not
  // overwritten.
  EXPECT_EQ(text(own / "PKG_OWN" / "catalog.dlcc"), "device own");
  // Installed, the package opens from the device.
  XCONTENT_DATA c = PackageContent("PKG_NEW", 1, type);
  ASSERT_EQ(XamContentCreateEx(0, "dlc0", &c, XCONTENTFLAG_OPENEXISTING, nullptr, nullptr, 0, 0, nullptr),
            0u);
  HANDLE f = CreateFileA("dlc0:\\catalog.dlcc", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  EXPECT_EQ(XamContentClose("dlc0", nullptr), 0u);
}

TEST_F(XFileTest, DeviceSelectorCompletesAndNotifies) {
  // A new listener starts with a sign-in notice in its queue. It is taken off first, so that the
  // next notices are those of the selector.
  HANDLE listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  {
    DWORD id = 0;
    uintptr_t param = 0;
    EXPECT_TRUE(XNotifyGetNext(listener, XN_SYS_SIGNINCHANGED, &id, &param));  // the start notice
  }
  OVERLAPPED ov{};
  DWORD device = 0;
  // The call only starts the request; the device id is read after XGetOverlappedResult, told to
  // wait by its TRUE, reports success.
  EXPECT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, 1000, &device, &ov), ERROR_IO_PENDING);
  DWORD result = 0;
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, TRUE), 0u);
  EXPECT_EQ(device, zorn::xapi::kDefaultStorageDeviceId);
  DWORD id = 0;
  uintptr_t param = 9;
  // An id of 0 takes the next notice of any kind. The selector sends two for its screen: parameter
  // 1 as it opens and 0 as it closes.
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(id, XN_SYS_UI);
  EXPECT_EQ(param, 1u);
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(param, 0u);
  CloseHandle(listener);
  zorn::xapi::DeviceSelectorScript never;
  // A script that does not complete leaves the request open, so a query that does not wait reports
  // it as incomplete.
  never.complete = false;
  zorn::xapi::SetDeviceSelectorScript(never);
  XamShowDeviceSelectorUI(0, 1, 0x100, 1000, &device, &ov);
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), ERROR_IO_INCOMPLETE);
  zorn::xapi::SetDeviceSelectorScript({});
  // The count runs on for the whole process, so only its growth is checked.
  int before = zorn::xapi::DirtyDiscScreenCount();
  zorn::xapi::SetDirtyDiscHandler([](DWORD) {});
  XamShowDirtyDiscErrorUI(0);
  EXPECT_EQ(zorn::xapi::DirtyDiscScreenCount(), before + 1);
  zorn::xapi::SetDirtyDiscHandler(nullptr);
}

namespace {

// Opens a path through the kernel calls. FILE_OPEN goes to NtOpenFile and any other disposition to
// NtCreateFile, which decides the name an injected error must carry. `length` lets a test pass
// fewer bytes than the string has, or bytes that contain a zero; by default the name ends at the
// terminator.
NTSTATUS OpenPackage(const char* path, DWORD access, DWORD disposition, HANDLE* h, IO_STATUS_BLOCK* io,
                     size_t length = std::string::npos) {
  ANSI_STRING name;
  name.Length = WORD(length == std::string::npos ? std::strlen(path) : length);
  name.MaximumLength = name.Length;
  // The string is borrowed and not copied, so `path` has to stay valid during the call.
  name.Buffer = path;
  OBJECT_ATTRIBUTES object;
  object.ObjectName = &name;
  if (disposition == FILE_OPEN) return NtOpenFile(h, access, &object, io, 0, FILE_NON_DIRECTORY_FILE);
  return NtCreateFile(h, access, &object, io, nullptr, FILE_ATTRIBUTE_NORMAL, 0, disposition,
                      FILE_NON_DIRECTORY_FILE);
}

}  // namespace

TEST_F(XFileTest, ContentResolveGivesThePackagePathOnItsDevice) {
  XCONTENT_DATA c = PackageContent("07.sva");
  char path[64];
  ASSERT_EQ(XamContentResolve(0, &c, path, sizeof path), 0u);
  // Built from the device id, the content type in eight digits and the file name.
  EXPECT_STREQ(path, "dev1:\\00000001\\07.sva");
  // Only the type folder is made; the package itself is not.
  fs::path typeFolder = zorn::xapi::StorageDeviceFolder(1) / "00000001";
  EXPECT_TRUE(fs::is_directory(typeFolder));
  EXPECT_FALSE(fs::exists(typeFolder / "07.sva"));
  fs::path host;
  uint32_t device = 0;
  // Resolving the path again gives the host file and the device, so it can be passed on to the
  // file calls.
  ASSERT_EQ(zorn::xapi::ResolveConsolePath(path, &host, &device, false), 0u);
  EXPECT_EQ(host, typeFolder / "07.sva");
  EXPECT_EQ(device, 1u);

  // The names that fail are those that could reach another folder or volume, and the empty one.
  // For the small buffer: the path has 21 characters and needs 22 bytes with its terminator, so a
  // size of 21 is one too few.
  struct Case {
    const char* what;
    XCONTENT_DATA content;
    DWORD size;
    DWORD error;
  } cases[] = {
      {"parent", PackageContent(".."), 64, ERROR_INVALID_PARAMETER},
      {"separator", PackageContent("a\\b"), 64, ERROR_INVALID_PARAMETER},
      {"slash", PackageContent("a/b"), 64, ERROR_INVALID_PARAMETER},
      {"volume", PackageContent("c:x"), 64, ERROR_INVALID_PARAMETER},
      {"empty", PackageContent(""), 64, ERROR_INVALID_PARAMETER},
      {"device 0", PackageContent("x", 0), 64, ERROR_INVALID_PARAMETER},
      {"unknown device", PackageContent("x", 7), 64, ERROR_DEVICE_NOT_CONNECTED},
      {"small buffer", PackageContent("07.sva"), 21, ERROR_INSUFFICIENT_BUFFER},
  };
  for (auto& k : cases) {
    // The mark proves that a failing call empties the buffer instead of leaving old text in it.
    path[0] = 'x';
    EXPECT_EQ(XamContentResolve(0, &k.content, path, k.size), k.error) << k.what;
    EXPECT_EQ(path[0], 0) << k.what;
  }
  XCONTENT_DATA unterminated = PackageContent("x");
  // Fills the whole array so that no terminator is left; such a name is refused.
  std::memset(unterminated.szFileName, 'a', sizeof unterminated.szFileName);
  EXPECT_EQ(XamContentResolve(0, &unterminated, path, sizeof path), ERROR_INVALID_PARAMETER);
  zorn::xapi::SetStorageDevicePresent(1, false);
  EXPECT_EQ(XamContentResolve(0, &c, path, sizeof path), ERROR_DEVICE_NOT_CONNECTED);
  zorn::xapi::SetStorageDevicePresent(1, true);
  // Good for one call, so the same request works right after it.
  zorn::xapi::InjectError("XamContentResolve", ERROR_NOT_READY);
  EXPECT_EQ(XamContentResolve(0, &c, path, sizeof path), ERROR_NOT_READY);
  EXPECT_EQ(XamContentResolve(0, &c, path, sizeof path), 0u);
}

TEST_F(XFileTest, PackageFilesThroughTheKernelCalls) {
  XCONTENT_DATA c = PackageContent("pkg1");
  char path[64];
  ASSERT_EQ(XamContentResolve(0, &c, path, sizeof path), 0u);
  HANDLE h = nullptr;
  IO_STATUS_BLOCK io;
  // On failure the handle becomes INVALID_HANDLE_VALUE, not null, and the status block repeats the
  // returned status.
  EXPECT_EQ(OpenPackage(path, GENERIC_READ, FILE_OPEN, &h, &io), STATUS_OBJECT_NAME_NOT_FOUND);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(io.Status, STATUS_OBJECT_NAME_NOT_FOUND);

  const int writesBefore = zorn::StorageWritesInProgress();
  // FILE_CREATE insists on a new file: it succeeds here and collides once the package exists.
  ASSERT_EQ(OpenPackage(path, GENERIC_READ | GENERIC_WRITE, FILE_CREATE, &h, &io), STATUS_SUCCESS);
  EXPECT_EQ(io.Information, FILE_CREATED);
  // A package open for writing holds off the hard exit until its handle closes.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore + 1);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "package", 7, &n, nullptr));
  EXPECT_EQ(GetFileSize(h, nullptr), 7u);
  CloseHandle(h);
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  EXPECT_EQ(OpenPackage(path, GENERIC_WRITE, FILE_CREATE, &h, &io), STATUS_OBJECT_NAME_COLLISION);

  ASSERT_EQ(OpenPackage(path, GENERIC_READ, FILE_OPEN, &h, &io), STATUS_SUCCESS);
  EXPECT_EQ(io.Information, FILE_OPENED);
  // Opening for reading does not count as a write in progress.
  EXPECT_EQ(zorn::StorageWritesInProgress(), writesBefore);
  // One byte more than the text and zeroed, so that it can be compared as a string.
  char back[8] = {};
  ASSERT_TRUE(ReadFile(h, back, 7, &n, nullptr));
  EXPECT_STREQ(back, "package");
  // The device is pulled out while the package is open.
  zorn::xapi::SetStorageDevicePresent(1, false);
  // The device is checked at the read as well as at the open, so a handle from before the removal
  // fails too.
  EXPECT_FALSE(ReadFile(h, back, 7, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(OpenPackage(path, GENERIC_READ, FILE_OPEN, &h, &io), STATUS_DEVICE_NOT_CONNECTED);
  zorn::xapi::SetStorageDevicePresent(1, true);
  CloseHandle(h);

  // Opening to overwrite empties the existing file at once, before anything is written.
  ASSERT_EQ(OpenPackage(path, GENERIC_WRITE, FILE_OVERWRITE_IF, &h, &io), STATUS_SUCCESS);
  EXPECT_EQ(io.Information, FILE_OVERWRITTEN);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  CloseHandle(h);

  // Only Length bytes of the name count.
  std::string longer = std::string(path) + "\\extra";
  ASSERT_EQ(OpenPackage(longer.c_str(), GENERIC_READ, FILE_OPEN, &h, &io, std::strlen(path)), STATUS_SUCCESS);
  CloseHandle(h);

  // A missing parent folder, an escape from the volume and a wrong volume name all count as a path
  // not found. The volume has to be spelled exactly "dev1": "dev01" does not pass for it.
  // Disposition 9 takes the NtCreateFile branch, where it is refused as a parameter.
  struct Case {
    const char* path;
    DWORD disposition;
    NTSTATUS status;
  } cases[] = {
      {"dev1:\\00000001\\none\\pkg", FILE_CREATE, STATUS_OBJECT_PATH_NOT_FOUND},
      {"dev1:\\00000001\\..\\..\\..\\..\\secret.txt", FILE_OPEN, STATUS_OBJECT_PATH_NOT_FOUND},
      {"dev9:\\00000001\\pkg1", FILE_OPEN, STATUS_OBJECT_PATH_NOT_FOUND},
      {"dev01:\\00000001\\pkg1", FILE_OPEN, STATUS_OBJECT_PATH_NOT_FOUND},
      {"devx:\\00000001\\pkg1", FILE_OPEN, STATUS_OBJECT_PATH_NOT_FOUND},
      {"dev1:\\00000001", FILE_OPEN, STATUS_FILE_IS_A_DIRECTORY},
      {"dev1:\\00000001\\pkg1", 9, STATUS_INVALID_PARAMETER},
      {"", FILE_OPEN, STATUS_OBJECT_NAME_INVALID},
  };
  for (const auto& k : cases)
    EXPECT_EQ(OpenPackage(k.path, GENERIC_READ, k.disposition, &h, &io), k.status) << k.path;
  // The size without the closing terminator keeps the zero in the middle and the x after it, so
  // the name is refused and not cut down to pkg1.
  const char zeroInside[] = "dev1:\\00000001\\pkg1\0x";
  EXPECT_EQ(OpenPackage(zeroInside, GENERIC_READ, FILE_OPEN, &h, &io, sizeof zeroInside - 1),
            STATUS_OBJECT_NAME_INVALID);
  EXPECT_EQ(NtOpenFile(&h, GENERIC_READ, nullptr, &io, 0, 0), STATUS_INVALID_PARAMETER);

  // The kernel calls return statuses, so an NTSTATUS is injected here and not a Win32 code.
  zorn::xapi::InjectError("NtOpenFile", STATUS_DEVICE_NOT_READY);
  EXPECT_EQ(OpenPackage(path, GENERIC_READ, FILE_OPEN, &h, &io), STATUS_DEVICE_NOT_READY);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  // FILE_OVERWRITE_IF goes through NtCreateFile, hence the other name.
  zorn::xapi::InjectError("NtCreateFile", STATUS_DISK_FULL);
  EXPECT_EQ(OpenPackage(path, GENERIC_WRITE, FILE_OVERWRITE_IF, &h, &io), STATUS_DISK_FULL);

  // The package is a content like the others: enumerated and deleted.
  DWORD first = 0;
  const std::vector<XCONTENT_DATA> records = ListContents(1, XCONTENTTYPE_SAVEDGAME, 5, &first);
  ASSERT_EQ(first, 0u);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].szFileName, "pkg1");
  // A package made through the kernel calls has no display name, and the listing leaves it empty.
  EXPECT_EQ(records[0].szDisplayName[0], 0);
  // A package file is no folder to mount.
  EXPECT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_OPENEXISTING, nullptr, nullptr, 0, 0, nullptr),
            ERROR_PATH_NOT_FOUND);
  // Even create-always does not replace the file with a folder; the check after it finds the
  // package still a regular file.
  EXPECT_NE(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_CREATEALWAYS, nullptr, nullptr, 0, 0, nullptr),
            0u);
  EXPECT_TRUE(fs::is_regular_file(zorn::xapi::StorageDeviceFolder(1) / "00000001" / "pkg1"));
  // Deleting works on a package that is a plain file as well as on a folder.
  EXPECT_EQ(XamContentDelete(0, &c, nullptr), 0u);
  EXPECT_FALSE(fs::exists(zorn::xapi::StorageDeviceFolder(1) / "00000001" / "pkg1"));
  EXPECT_EQ(XamContentDelete(0, &c, nullptr), ERROR_PATH_NOT_FOUND);
}

namespace {

// Reads through the host and not through the console calls, so the checks see what is really on
// disk. A missing file reads as empty text.
std::string HostText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A file written beside another is flushed, then renamed over it: the target
// is the old file until the rename, then the new one; the copy keeps the old.
TEST_F(XFileTest, AFileIsReplacedWholeByARenameAndCopiedBesideIt) {
  const fs::path folder = root_ / "game" / "Data";
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // console calls look at it.
  std::ofstream(folder / "save") << "old save";
  HANDLE h = CreateFileA("game:\\Data\\save.new", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, "new save", 8, &written, nullptr));
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  // A flush needs an open handle; a closed one is reported as invalid.
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  ASSERT_TRUE(CopyFileA("game:\\Data\\save", "game:\\Data\\save.bak", FALSE));
  EXPECT_EQ(HostText(folder / "save.bak"), "old save");
  // A finished copy leaves no ".part" file beside its target.
  EXPECT_FALSE(fs::exists(folder / "save.bak.part"));
  // TRUE as the last argument forbids replacing, so the backup made a moment ago blocks the copy.
  EXPECT_FALSE(CopyFileA("game:\\Data\\save", "game:\\Data\\save.bak", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  // Without the replace flag an existing target stays.
  EXPECT_FALSE(MoveFileExA("game:\\Data\\save.new", "game:\\Data\\save", 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(HostText(folder / "save"), "old save");
  // The same rename with the replace flag: the new text takes over the name, and the source name
  // is gone.
  ASSERT_TRUE(MoveFileExA("game:\\Data\\save.new", "game:\\Data\\save", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(HostText(folder / "save"), "new save");
  EXPECT_FALSE(fs::exists(folder / "save.new"));
  EXPECT_EQ(HostText(folder / "save.bak"), "old save");

  ASSERT_TRUE(DeleteFileA("game:\\Data\\save.bak"));
  EXPECT_FALSE(fs::exists(folder / "save.bak"));
}

// Missing sources, names leaving their volume and injected failures fail
// with their codes and change nothing.
TEST_F(XFileTest, RenamesCopiesAndDeletesFailCleanly) {
  const fs::path folder = root_ / "game" / "Data";
  std::ofstream(folder / "save") << "old save";
  // `call` is a plain function pointer, so the lambdas capture nothing and spell out their paths.
  struct Case {
    const char* what;
    bool (*call)();
    DWORD error;
  } cases[] = {
      {"rename of a missing file",
       [] { return bool(MoveFileExA("game:\\Data\\none", "game:\\Data\\save", MOVEFILE_REPLACE_EXISTING)); },
       ERROR_FILE_NOT_FOUND},
      {"rename out of the volume",
       [] {
         return bool(MoveFileExA("game:\\Data\\save", "game:\\..\\secret.txt", MOVEFILE_REPLACE_EXISTING));
       },
       ERROR_PATH_NOT_FOUND},
      {"copy of a missing file", [] { return bool(CopyFileA("game:\\Data\\none", "game:\\Data\\b", FALSE)); },
       ERROR_FILE_NOT_FOUND},
      {"delete of a missing file", [] { return bool(DeleteFileA("game:\\Data\\none")); },
       ERROR_FILE_NOT_FOUND},
      {"no path", [] { return bool(DeleteFileA(nullptr)); }, ERROR_INVALID_PARAMETER},
  };
  // The last error is read straight after the call, before another call can change it.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  for (const char* api : {"MoveFileExA", "CopyFileA", "DeleteFileA"}) {
    // Armed for the one call that follows. The name picks the matching call below, so no error is
    // left over for the next round.
    zorn::xapi::InjectError(api, ERROR_DISK_FULL);
    const BOOL done = std::string_view(api) == "MoveFileExA"
                          ? MoveFileExA("game:\\Data\\save", "game:\\Data\\moved", MOVEFILE_REPLACE_EXISTING)
                      : std::string_view(api) == "CopyFileA"
                          ? CopyFileA("game:\\Data\\save", "game:\\Data\\copy", FALSE)
                          : DeleteFileA("game:\\Data\\save");
    EXPECT_FALSE(done) << api;
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL) << api;
  }
  // Still the old text after the failed renames, copies and deletes, the injected ones included.
  EXPECT_EQ(HostText(folder / "save"), "old save");
  EXPECT_FALSE(fs::exists(folder / "moved"));
  EXPECT_FALSE(fs::exists(folder / "copy"));
  HANDLE h = CreateFileA("game:\\Data\\save", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The flush would be in order on this open handle, so the failure can only be the injected one.
  zorn::xapi::InjectError("FlushFileBuffers", ERROR_WRITE_FAULT);
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(XFileStatus, KernelStatusesMapToWin32Codes) {
  // The mapping is not one to one: a directory in a file's place and a denied access share
  // ERROR_ACCESS_DENIED. The last row is a status without an entry of its own and shows the
  // fallback, ERROR_FUNCTION_FAILED.
  struct Case {
    NTSTATUS status;
    DWORD error;
  } cases[] = {
      {STATUS_SUCCESS, ERROR_SUCCESS},
      {STATUS_OBJECT_NAME_NOT_FOUND, ERROR_FILE_NOT_FOUND},
      {STATUS_OBJECT_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
      {STATUS_OBJECT_NAME_COLLISION, ERROR_ALREADY_EXISTS},
      {STATUS_OBJECT_NAME_INVALID, ERROR_INVALID_NAME},
      {STATUS_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {STATUS_FILE_IS_A_DIRECTORY, ERROR_ACCESS_DENIED},
      {STATUS_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
      {STATUS_DISK_FULL, ERROR_DISK_FULL},
      {STATUS_DEVICE_NOT_CONNECTED, ERROR_DEVICE_NOT_CONNECTED},
      {STATUS_DEVICE_NOT_READY, ERROR_NOT_READY},
      {STATUS_DEVICE_REMOVED, ERROR_DEVICE_REMOVED},
      {STATUS_FILE_CORRUPT_ERROR, ERROR_FILE_CORRUPT},
      {0xC0001234u, ERROR_FUNCTION_FAILED},
  };
  for (const auto& k : cases) EXPECT_EQ(RtlNtStatusToDosError(k.status), k.error) << std::hex << k.status;
}

// The console's selector: the first call takes the one device with room at
// once; every later call opens the selector's screen, where the player takes
// a device or backs out, and a request no device has room for offers only
// the way back.
TEST_F(XFileTest, TheConsoleSelectorTakesTheOneDeviceOnceThenAsksThePlayer) {
  // Starts with no screen left over from an earlier test.
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::DeviceSelectorScript console;
  console.answer = zorn::xapi::DeviceSelectorScript::Answer::Console;
  zorn::xapi::SetDeviceSelectorScript(console);
  OVERLAPPED ov{};
  DWORD device = 0;
  DWORD result = 0;
  ASSERT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, 0, &device, &ov), ERROR_IO_PENDING);
  // Asked without waiting: the first request is already complete, and no screen has opened for it.
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), 0u);
  EXPECT_EQ(device, zorn::xapi::kDefaultStorageDeviceId);
  EXPECT_FALSE(zorn::xapi::PlayersMessageBox().has_value());

  struct Case {
    const char* what;
    ULONGLONG needed;
    std::vector<std::string> buttons;
    int choice;  // -1: backing out
    DWORD status;
    DWORD device;
  };
  // Button 0 means different things here: with "Hard Drive" on it the device is taken, while in
  // the last row it is "BACK" and cancels. That row asks for 2 to the power of 60 bytes to make
  // sure that no device has room.
  const Case cases[] = {
      {"taken again", 0, {"Hard Drive"}, 0, 0, zorn::xapi::kDefaultStorageDeviceId},
      {"backed out", 0, {"Hard Drive"}, -1, ERROR_CANCELLED, 0},
      {"no room", ULONGLONG(1) << 60, {"BACK"}, 0, ERROR_CANCELLED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set to a marker, so that the 0 expected after a cancelled request must have been written by
    // the call.
    device = 99;
    ASSERT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, c.needed, &device, &ov), ERROR_IO_PENDING);
    EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), ERROR_IO_INCOMPLETE);
    const std::optional<zorn::xapi::MessageBoxView> screen = zorn::xapi::PlayersMessageBox();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->buttons, c.buttons);
    EXPECT_TRUE(zorn::xapi::SystemUiOpen());
    // The serial ties the choice to this very screen. PollSystemUi runs before the result is read,
    // so that the choice has been handled.
    ASSERT_TRUE(zorn::xapi::ChooseMessageBoxButton(screen->serial, c.choice));
    zorn::xapi::PollSystemUi();
    EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), c.status);
    EXPECT_EQ(device, c.device);
    EXPECT_FALSE(zorn::xapi::SystemUiOpen());
  }
  // A fresh console chooses by itself again.
  zorn::xapi::ResetStorageDevices();
  ASSERT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, 0, &device, &ov), ERROR_IO_PENDING);
  EXPECT_EQ(XGetOverlappedResult(&ov, &result, FALSE), 0u);
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::SetDeviceSelectorScript({});
}

// A pad script's "wait event device_selector" waits for the selector's
// screen, not for the device the console takes by itself: it ends on the
// frame after the screen opens, whose press answers it, and again when the
// screen opens again.
TEST_F(XFileTest, APadScriptsWaitForTheDeviceSelectorEndsOnTheFrameAfterItsScreenOpens) {
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::DeviceSelectorScript console;
  console.answer = zorn::xapi::DeviceSelectorScript::Answer::Console;
  zorn::xapi::SetDeviceSelectorScript(console);
  zorn::testing::ArmedPadScript script(
      "wait event device_selector\n+0 0 A\n+4 0\nwait event device_selector\n");
  OVERLAPPED ov{};
  DWORD device = 0;
  DWORD result = 0;
  int answeredAt = -1;
  for (uint64_t frame = 0; frame < 20; ++frame) {
    // The poll lies between the begin and the end of a frame, so that a press of this frame can
    // answer the screen in the same frame.
    zorn::xapi::BeginTestFrame(frame);
    if (frame == 2 || frame == 5 || frame == 14) {
      device = 99;
      // The block is used again for a new request; the one before it has completed by then.
      ov = OVERLAPPED{};
      ASSERT_EQ(XamShowDeviceSelectorUI(0, 1, 0x100, 0, &device, &ov), ERROR_IO_PENDING);
    }
    zorn::xapi::PollSystemUi();
    // Keeps the first frame in which the second request is done. The range leaves out frame 2,
    // whose request completes by itself, and the request of frame 14.
    if (frame >= 5 && frame < 14 && answeredAt < 0 && XGetOverlappedResult(&ov, &result, FALSE) == 0u)
      answeredAt = int(frame);
    zorn::xapi::EndTestFrame(frame);
  }
  // Frame 2: taken by itself, no screen; frame 5: the screen, answered by
  // the A of frame 6; frame 14: the screen again.
  EXPECT_EQ(answeredAt, 6);
  // The first wait ends at frame 6 and not at 3, which proves that the request of frame 2 did not
  // count. The second ends at 15, one frame after the screen of frame 14.
  EXPECT_EQ(script.Waited(),
            (std::vector<std::string>{zorn::testing::ArmedPadScript::WaitedLine(1, "device_selector", 6),
                                      zorn::testing::ArmedPadScript::WaitedLine(4, "device_selector", 15)}));
  // The screen of frame 14 is still open and refers to `ov`, a local, so it is cancelled before
  // the test returns.
  EXPECT_TRUE(zorn::xapi::CancelDeviceSelectorScreen(&ov));
  zorn::xapi::ResetSystemUiForTests();
  zorn::xapi::SetDeviceSelectorScript({});
}

// A device's free space is what its capacity leaves, never more than the
// host's disk has; writes and copies that do not fit fail as a full device
// does and leave nothing behind. The test hook sets the hard drive's
// capacity.
TEST_F(XFileTest, ADevicesFreeSpaceIsWhatItsCapacityLeavesAndNoMoreThanTheHostHas) {
  struct statvfs host {};
  ASSERT_EQ(::statvfs(root_.c_str(), &host), 0);
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const uint64_t hostFree = uint64_t(host.f_bavail) * host.f_frsize;
  // The two readings are taken at different moments, so 1 MiB of slack allows for space freed on
  // the host in between.
  EXPECT_LE(zorn::xapi::StorageDeviceFreeBytes(zorn::xapi::kDefaultStorageDeviceId), hostFree + (1u << 20));

  ::setenv(zorn::xapi::kStorageBytesVariable, "1000", 1);
  // The capacity is read from the variable during this reset, which is why the variable can be
  // removed right after it.
  zorn::xapi::ResetStorageDevices();
  ::unsetenv(zorn::xapi::kStorageBytesVariable);
  EXPECT_EQ(zorn::xapi::StorageDeviceFreeBytes(zorn::xapi::kDefaultStorageDeviceId), 1000u);
  XCONTENT_DATA c = PackageContent("small", zorn::xapi::kDefaultStorageDeviceId);
  ASSERT_EQ(XamContentCreateEx(0, "save", &c, XCONTENTFLAG_CREATEALWAYS, nullptr, nullptr, 0, 0, nullptr),
            0u);
  HANDLE f = CreateFileA("save:\\data", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  const std::string bytes(600, 'x');
  DWORD n = 0;
  // The first 600 bytes fit into 1000; a second 600 would need 1200 and are refused.
  EXPECT_TRUE(WriteFile(f, bytes.data(), DWORD(bytes.size()), &n, nullptr));
  EXPECT_FALSE(WriteFile(f, bytes.data(), DWORD(bytes.size()), &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  CloseHandle(f);
  // At most 400, not exactly: the test leaves room for other bytes kept with the package.
  EXPECT_LE(zorn::xapi::StorageDeviceFreeBytes(zorn::xapi::kDefaultStorageDeviceId), 400u);
  XDEVICE_DATA data{};
  ASSERT_EQ(XamContentGetDeviceData(zorn::xapi::kDefaultStorageDeviceId, &data), 0u);
  EXPECT_EQ(data.ulDeviceBytes, 1000u);
  // The device record and the direct query must agree on the free space.
  EXPECT_EQ(data.ulDeviceFreeBytes, zorn::xapi::StorageDeviceFreeBytes(zorn::xapi::kDefaultStorageDeviceId));
  // The copy would stand beside the file: no room.
  EXPECT_FALSE(CopyFileA("save:\\data", "save:\\data.bak", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  // Compares the start of the name, so a leftover such as "data.bak.part" would be caught as well
  // as the copy itself.
  for (const auto& entry :
       fs::recursive_directory_iterator(zorn::xapi::StorageDeviceFolder(zorn::xapi::kDefaultStorageDeviceId)))
    EXPECT_NE(entry.path().filename().string().rfind("data.bak", 0), 0u) << entry.path();
  EXPECT_EQ(XamContentClose("save", nullptr), 0u);
  // With the variable gone, the reset brings back the usual capacity for later tests.
  zorn::xapi::ResetStorageDevices();
  EXPECT_GT(zorn::xapi::StorageDeviceFreeBytes(zorn::xapi::kDefaultStorageDeviceId), 1000u);
}

// A named pipe, or anything else that is no file, in a file's place is
// refused at once (an open that waited for a writer would hold the title).
TEST_F(XFileTest, ANamedPipeInAFilesPlaceIsRefusedWithoutWaiting) {
  const fs::path folder = root_ / "game" / "Data";
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  // Both directions matter: a plain open of a pipe waits for a writer when reading and for a
  // reader when writing.
  for (DWORD access : {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE)}) {
    EXPECT_EQ(CreateFileA("game:\\Data\\pipe", access, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  }
  // The copy refuses the pipe as its source with the same code and leaves neither a target nor a
  // ".part" file.
  EXPECT_FALSE(CopyFileA("game:\\Data\\pipe", "game:\\Data\\copy", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(fs::exists(folder / "copy"));
  EXPECT_FALSE(fs::exists(folder / "copy.part"));
}
