// The one console path resolver: volumes, case, separators, refused escapes
// and the host path it names for a missing entry.
#include "runtime/xapi/console_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/xapi/xdevice.h"

namespace fs = std::filesystem;

namespace {

class ConsolePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_console_path_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* folder : {"game/Data/Sub", "game/media", "update", "cache", "save"})
      fs::create_directories(root_ / folder);
    for (const char* file : {"game/Data/File.bin", "game/Data/Sub/Deep.BIN", "game/default.xex",
                             "game/Twin.txt", "game/twin.txt", "game/TWIN.TXT", "game/TWIN.TXT.old",
                             "update/U.bin", "cache/c.bin", "save/Slot.dat", "secret.txt"})
      std::ofstream(root_ / file) << "x";
    zorn::HostRoots roots;
    roots.gameData = root_ / "game";
    roots.userData = root_ / "user";
    roots.updateData = root_ / "update";
    roots.cache = root_ / "cache";
    roots.metadata = root_ / "metadata";
    zorn::xapi::SetRoots(roots);
    zorn::xapi::ResetStorageDevices();
    fs::create_directories(zorn::xapi::StorageDeviceFolder(1) / "00000001");
    std::ofstream(zorn::xapi::StorageDeviceFolder(1) / "00000001" / "Pkg.sva") << "x";
    zorn::xapi::MountVolume("Save", root_ / "save", 1);
  }
  void TearDown() override {
    zorn::xapi::UnmountVolume("save");
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(ConsolePathTest, CaseTable) {
  struct Case {
    const char* console;
    bool mustExist;
    DWORD error;
    const char* host;  // under the test root; "" when no host path is given
    uint32_t deviceId;
  };
  const Case cases[] = {
      // Volume prefixes without regard to case; no prefix is the game volume.
      {"game:\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"GAME:\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"Game:\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"d:\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"D:\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"default.xex", true, 0, "game/default.xex", 0},
      {"UPDATE:\\u.BIN", true, 0, "update/U.bin", 0},
      {"Cache:\\C.bin", true, 0, "cache/c.bin", 0},
      {"SAVE:\\slot.DAT", true, 0, "save/Slot.dat", 1},
      {"Dev1:\\00000001\\pkg.SVA", true, 0, "user/devices/dev1/00000001/Pkg.sva", 1},
      // Components without regard to case, at every depth.
      {"game:\\DATA\\FILE.BIN", true, 0, "game/Data/File.bin", 0},
      {"d:\\data\\sub\\deep.bin", true, 0, "game/Data/Sub/Deep.BIN", 0},
      {"game:\\MEDIA", true, 0, "game/media", 0},
      // Of several case-blind matches the exact name wins, else the first in
      // byte order; a longer name never matches.
      {"game:\\twin.txt", true, 0, "game/twin.txt", 0},
      {"game:\\Twin.txt", true, 0, "game/Twin.txt", 0},
      {"game:\\TWIN.TXT", true, 0, "game/TWIN.TXT", 0},
      {"game:\\tWIN.txt", true, 0, "game/TWIN.TXT", 0},
      {"game:\\twin.txt.OLD", true, 0, "game/TWIN.TXT.old", 0},
      // Separators: either slash, repeated or leading ones skipped.
      {"game:/Data/File.bin", true, 0, "game/Data/File.bin", 0},
      {"game:\\\\Data\\\\\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"\\Data\\File.bin", true, 0, "game/Data/File.bin", 0},
      {"game:\\Data\\", true, 0, "game/Data", 0},
      // Missing entries: the path where they would be, as written past the
      // last folder found.
      {"game:\\data\\Missing.bin", true, ERROR_FILE_NOT_FOUND, "game/Data/Missing.bin", 0},
      {"game:\\data\\Missing.bin", false, 0, "game/Data/Missing.bin", 0},
      {"game:\\DATA\\Nope\\x.bin", true, ERROR_PATH_NOT_FOUND, "game/Data/Nope/x.bin", 0},
      {"game:\\DATA\\Nope\\x.bin", false, ERROR_PATH_NOT_FOUND, "game/Data/Nope/x.bin", 0},
      // Refused: steps out of or within the volume, a drive or volume inside
      // a component, no component, unknown volumes and volumes without a
      // folder.
      {"game:\\..\\secret.txt", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:\\Data\\..\\..\\secret.txt", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:\\Data\\..\\Data\\File.bin", true, ERROR_PATH_NOT_FOUND, "", 0},
      {"d:/../secret.txt", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"..\\secret.txt", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:\\.\\Data\\File.bin", true, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:\\c:\\secret.txt", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:\\", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"game:", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"nope:\\x", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"metadata:\\x", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"dev2:\\00000001\\Pkg.sva", false, ERROR_PATH_NOT_FOUND, "", 0},
      {"dev01:\\00000001\\Pkg.sva", false, ERROR_PATH_NOT_FOUND, "", 0},
  };
  for (const Case& c : cases) {
    fs::path host;
    uint32_t deviceId = 99;
    DWORD error = zorn::xapi::ResolveConsolePath(c.console, &host, &deviceId, c.mustExist);
    EXPECT_EQ(error, c.error) << c.console;
    EXPECT_EQ(host, *c.host ? root_ / c.host : fs::path()) << c.console;
    if (error == 0) {
      EXPECT_EQ(deviceId, c.deviceId) << c.console;
    }
  }
}

TEST_F(ConsolePathTest, AVolumeWithoutAFolderIsRefused) {
  zorn::HostRoots roots = zorn::xapi::Roots();
  roots.updateData.clear();
  zorn::xapi::SetRoots(roots);
  fs::path host;
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("update:\\U.bin", &host, nullptr, false), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(host.empty());
}

TEST_F(ConsolePathTest, UnmountedVolumesAreUnknown) {
  fs::path host;
  zorn::xapi::UnmountVolume("SAVE");
  EXPECT_EQ(zorn::xapi::ResolveConsolePath("save:\\Slot.dat", &host, nullptr, true), ERROR_PATH_NOT_FOUND);
}

}  // namespace
