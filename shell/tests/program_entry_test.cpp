/*
 * Runs the program's entry point in-process with substitute hooks, and checks how launch data is
 * handed over through arguments, a file or hexadecimal text. The entry tests tell two failures
 * with the same exit code apart by whether the uninitialize hook ran and which message boxes were
 * shown. The launch data tests apply data and then query the loader for it. Flags, the message box
 * display and the loader's data outlive a single test, so they are reset around each use.
 */
#include "shell/program_entry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/cvar.h"
#include "runtime/logging.h"
#include "runtime/xapi/xam_loader.h"
#include "shell/relaunch.h"

namespace {

using namespace zorn;

// Takes the arguments by value because argv needs mutable char pointers: they point into this
// copy's strings, which live until RunProgram returns. The closing null follows the argv
// convention and is not counted in argc.
int RunWith(std::vector<std::string> args, const ProgramHooks& hooks = {}) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return RunProgram(int(args.size()), argv.data(), hooks);
}

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cvar::ResetSourcesForTesting();
    cvar::SetFlagByName("game_data_root", "");
    // A log of this test's own: the suite's tests run side by side.
    cvar::SetFlagByName("log_file", ::testing::TempDir() + "program_entry_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                        ".log");
    // The program keeps a display installed before it starts.
    SetMessageBoxDisplay([this](int, std::string_view text) {
      boxes.emplace_back(text);
      return true;
    });
  }
  void TearDown() override {
    // The installed display captures this fixture, so it has to go before the fixture is
    // destroyed.
    SetMessageBoxDisplay(nullptr);
    cvar::ResetSourcesForTesting();
    cvar::SetFlagByName("game_data_root", "");
    cvar::SetFlagByName("log_file", "");
  }
  std::vector<std::string> boxes;
};

TEST_F(ProgramEntryTest, ComponentRuntimeFailureExitsWithOne) {
  bool uninitialised = false;
  ProgramHooks hooks;
  hooks.initializeComponentRuntime = [] { return false; };
  hooks.uninitializeComponentRuntime = [&] { uninitialised = true; };
  EXPECT_EQ(RunWith({"gorvane"}, hooks), 1);
  // The uninitialize hook pairs with a successful initialize only; after a failed one it must not
  // run.
  EXPECT_FALSE(uninitialised);
  EXPECT_TRUE(boxes.empty());  // start-up never got that far
}

TEST_F(ProgramEntryTest, StartupFailureExitsWithOneAfterShuttingDown) {
  bool uninitialised = false;
  ProgramHooks hooks;
  hooks.initializeComponentRuntime = [] { return true; };
  hooks.uninitializeComponentRuntime = [&] { uninitialised = true; };
  EXPECT_EQ(RunWith({"gorvane", "", "positional", "--log_verbose=false"}, hooks), 1);
  EXPECT_TRUE(uninitialised);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "--game_data_root was not provided.");
}

TEST(RelaunchTest, ArgumentsCarryTheLaunchDataFileOnce) {
  std::vector<std::string> args = {"/bin/gorvane", "--game_data_root=/g", "--launch_data_file=/old", "x",
                                   "--launch_data=0102"};
  // Both old sources, the file and the inline bytes, are dropped and the new file goes last; the
  // other arguments keep their order.
  EXPECT_EQ(BuildRelaunchArguments(args, "/cache/launch_data.bin"),
            (std::vector<std::string>{"/bin/gorvane", "--game_data_root=/g", "x",
                                      "--launch_data_file=/cache/launch_data.bin"}));
}

TEST(RelaunchTest, LaunchDataRoundTripsThroughItsFile) {
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "relaunch" / "launch_data.bin";
  std::vector<uint8_t> data(116);
  // The values wrap at 256, so index 37 gives 259, stored as 3.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  ASSERT_TRUE(WriteLaunchDataFile(file, data));
  // Emptied first, so that the bytes read back can only have come from the file.
  xapi::ResetLoaderForTests();
  ASSERT_TRUE(ApplyLaunchDataFile(file));
  DWORD size = 0;
  ASSERT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_SUCCESS);
  ASSERT_EQ(size, data.size());
  std::vector<uint8_t> back(size);
  ASSERT_EQ(XamLoaderGetLaunchData(back.data(), size), ERROR_SUCCESS);
  EXPECT_EQ(back, data);
  xapi::ResetLoaderForTests();
}

TEST(RelaunchTest, LaunchDataGivenAsHexadecimalBytesReachesTheLoader) {
  xapi::ResetLoaderForTests();
  ASSERT_TRUE(ApplyLaunchDataHex("00a1B2ff"));
  DWORD size = 0;
  ASSERT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_SUCCESS);
  ASSERT_EQ(size, 4u);
  std::vector<uint8_t> back(size);
  ASSERT_EQ(XamLoaderGetLaunchData(back.data(), size), ERROR_SUCCESS);
  EXPECT_EQ(back, (std::vector<uint8_t>{0x00, 0xA1, 0xB2, 0xFF}));
  xapi::ResetLoaderForTests();
}

TEST(RelaunchTest, MalformedOrOversizedHexadecimalLaunchDataIsIgnored) {
  // One byte over the limit, in valid digits and of even length, so only its size can get it
  // refused.
  const std::string tooLong(2 * (kMaxLaunchDataSize + 1), 'a');
  // "12 4" has an even length, so the space itself must be rejected, while "0" fails as half a
  // byte.
  for (const std::string& hex : {std::string(), std::string("0"), std::string("0g"), std::string("12 4"),
                                 std::string("-1"), tooLong}) {
    xapi::ResetLoaderForTests();
    EXPECT_FALSE(ApplyLaunchDataHex(hex)) << hex;
    DWORD size = 1;
    EXPECT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_NOT_FOUND) << hex;
  }
  xapi::ResetLoaderForTests();
}

TEST(RelaunchTest, OversizedOrMissingFilesAreIgnored) {
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "relaunch" / "big.bin";
  // Writing does not enforce the size limit; applying the file does.
  ASSERT_TRUE(WriteLaunchDataFile(file, std::vector<uint8_t>(kMaxLaunchDataSize + 1, 1)));
  xapi::ResetLoaderForTests();
  EXPECT_FALSE(ApplyLaunchDataFile(file));
  EXPECT_FALSE(ApplyLaunchDataFile(file.string() + ".missing"));
  DWORD size = 1;
  EXPECT_EQ(XamLoaderGetLaunchDataSize(&size), ERROR_NOT_FOUND);
}

}  // namespace
