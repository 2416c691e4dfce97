#include "runtime/xapi/xachievement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"
#include "tools/fixtures/achievement_table_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
namespace xapi = zorn::xapi;

namespace {

const std::vector<xapi::TitleAchievement> kTable = {
    {1, 10, "First Bell", "Win a bout."},
    {4, 20, "Untouchable", "Win without a clean blow taken."},
    {10, 30, "Early Night", ""},
};

class AchievementStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::ResetAchievementsForTests();
    xapi::ResetMiscForTests();
    root_ = fixtures::MakeTempGameRoot("xachievement", fixtures::GameRootLayout::kSplit);
    fs::create_directories(root_ / "game");
    std::ofstream(root_ / "game" / xapi::kTitleAchievementsFileName, std::ios::binary)
        << fixtures::WriteAchievementTable(kTable);
    ASSERT_EQ(xapi::LoadTitleAchievements(), kTable.size());
    sink_ = std::make_shared<zorn::LogCaptureSink>();
    zorn::AddSink(sink_);
  }
  void TearDown() override {
    zorn::RemoveSink(sink_);
    xapi::ResetAchievementsForTests();
    xapi::ResetMiscForTests();
    fs::remove_all(root_);
  }
  // The flags of the user's enumeration, in the table's order.
  std::vector<bool> Flags(DWORD user) {
    std::vector<bool> flags;
    for (const xapi::UserAchievement& a : xapi::EnumerateUserAchievements(user)) flags.push_back(a.awarded);
    return flags;
  }
  std::string FileText(DWORD user) {
    std::ifstream in(xapi::AwardedAchievementsFile(user), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  size_t Warnings() {
    size_t n = 0;
    for (const zorn::CapturedLogLine& line : sink_->Snapshot()) n += line.level == 3 ? 1 : 0;  // warn
    return n;
  }
  fs::path root_;
  std::shared_ptr<zorn::LogCaptureSink> sink_;
};

// Awards are the title's ids a user does not hold yet; they are kept in the
// user's own file, read again by a later run (the store forgotten), and
// another user's awards are that user's alone.
TEST_F(AchievementStoreTest, AwardsAreKeptInTheUsersFileAndReadAgain) {
  EXPECT_EQ(Flags(0), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(fs::exists(xapi::AwardedAchievementsFile(0)));
  EXPECT_EQ(xapi::AwardAchievements(0, {4, 10}), (std::vector<uint32_t>{4, 10}));
  // Held already, or not the title's: nothing new, the file unchanged.
  const std::string kept = FileText(0);
  EXPECT_EQ(xapi::AwardAchievements(0, {4, 7}), std::vector<uint32_t>{});
  EXPECT_EQ(FileText(0), kept);
  EXPECT_EQ(xapi::AwardAchievements(4, {1}), std::vector<uint32_t>{});  // no such local user
  EXPECT_EQ(xapi::AwardAchievements(2, {1}), std::vector<uint32_t>{1});

  xapi::ResetAchievementsForTests();
  EXPECT_EQ(xapi::LoadTitleAchievements(), kTable.size());
  EXPECT_EQ(xapi::AwardedAchievements(0), (std::vector<uint32_t>{4, 10}));
  EXPECT_EQ(Flags(0), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Flags(2), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Flags(1), (std::vector<bool>{false, false, false}));
  const std::vector<xapi::UserAchievement> list = xapi::EnumerateUserAchievements(0);
  ASSERT_EQ(list.size(), kTable.size());
  EXPECT_EQ(list[1].achievement.name, "Untouchable");
  EXPECT_EQ(list[1].achievement.gamerscore, 20u);
  EXPECT_EQ(list[2].achievement.description, "");
  EXPECT_FALSE(fs::exists(xapi::AwardedAchievementsFile(0).string() + ".new"));
  EXPECT_EQ(Warnings(), 1u);  // id 7 is not the title's
}

// A malformed file reads as none awarded, with a warning, and stays as it
// is until an award writes a good one over it; a folder in its place the
// same, and the award held for the run.
TEST_F(AchievementStoreTest, AMalformedFileReadsAsNoneAndIsKeptUntilAGoodWrite) {
  struct Case {
    const char* text;
    const char* why;
  };
  for (const Case c : {Case{"4\nten\n", "a word"}, Case{"0\n", "id 0"}, Case{"99999999999\n", "too large"},
                       Case{"4 10\n", "two ids on a line"}, Case{"\x01\xff\n", "bytes"}}) {
    SCOPED_TRACE(c.why);
    xapi::ResetAchievementsForTests();
    xapi::LoadTitleAchievements();
    const fs::path file = xapi::AwardedAchievementsFile(0);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << c.text;
    const size_t before = Warnings();
    EXPECT_EQ(Flags(0), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Warnings(), before + 1);
    EXPECT_EQ(FileText(0), c.text);  // read, not rewritten
    EXPECT_EQ(Flags(0), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Warnings(), before + 1);  // read once a run
    EXPECT_EQ(xapi::AwardAchievements(0, {1}), std::vector<uint32_t>{1});
    xapi::ResetAchievementsForTests();
    xapi::LoadTitleAchievements();
    EXPECT_EQ(xapi::AwardedAchievements(0), std::vector<uint32_t>{1});
  }
  // Comments, blank lines and a last line without its end read as ids.
  std::ofstream(xapi::AwardedAchievementsFile(1), std::ios::binary) << "# held\n\n10\r\n1";
  EXPECT_EQ(xapi::AwardedAchievements(1), (std::vector<uint32_t>{1, 10}));

  const fs::path folder = xapi::AwardedAchievementsFile(3);
  fs::create_directories(folder);
  EXPECT_EQ(Flags(3), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(xapi::AwardAchievements(3, {10}), std::vector<uint32_t>{10});
  EXPECT_EQ(Flags(3), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(fs::is_directory(folder));
}

// The title's table: a malformed line is left out, the good ones kept.
TEST_F(AchievementStoreTest, TheTitleTableLeavesOutMalformedLines) {
  std::vector<std::string> errors;
  const std::vector<xapi::TitleAchievement> list = xapi::ParseTitleAchievements(
      "# comment\n"
      "1\t10\tFirst\tWin.\n"
      "2\t10\tNo description\n"
      "0\t10\tZero\tx\n"
      "3\tmany\tPoints\tx\n"
      "4\t5\t\tx\n"
      "1\t10\tAgain\tx\n"
      "\n"
      "5\t0\tLast\tWith\ttabs\n"
      "6\t0\tFine\tend\r\n",
      &errors);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "First");
  EXPECT_EQ(list[1].id, 6u);
  EXPECT_EQ(list[1].description, "end");
  EXPECT_EQ(errors.size(), 6u);
  // Without a table the title has none: every award is refused.
  xapi::ResetAchievementsForTests();
  fs::remove(root_ / "game" / xapi::kTitleAchievementsFileName);
  EXPECT_EQ(xapi::LoadTitleAchievements(), 0u);
  EXPECT_EQ(xapi::AwardAchievements(0, {1}), std::vector<uint32_t>{});
  EXPECT_TRUE(xapi::EnumerateUserAchievements(0).empty());
}

// The achievement write awards its pairs once it completes with success;
// a failed write awards nothing.
TEST_F(AchievementStoreTest, TheAchievementWriteAwardsItsPairsOnSuccess) {
  std::vector<std::pair<DWORD, uint32_t>> heard;
  xapi::SetAchievementAwardListener([&](DWORD user, uint32_t id) { heard.emplace_back(user, id); });
  uint8_t pairs[16] = {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 10};
  const uint32_t handle = xapi::RegisterMessageBlock(pairs, sizeof(pairs));
  uint8_t block[8] = {
      0, 0, 0, 2, uint8_t(handle >> 24), uint8_t(handle >> 16), uint8_t(handle >> 8), uint8_t(handle)};
  OVERLAPPED failed{};
  xapi::QueueMessageCompletion({1, ERROR_FUNCTION_FAILED});
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &failed, block, 8), ERROR_IO_PENDING);
  xapi::PollMessageRequests();
  EXPECT_TRUE(xapi::AwardedAchievements(0).empty());
  OVERLAPPED ok{};
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgAchievementWrite, &ok, block, 8), ERROR_IO_PENDING);
  EXPECT_TRUE(xapi::AwardedAchievements(0).empty());  // not before it completes
  xapi::PollMessageRequests();
  DWORD n = 0;
  EXPECT_EQ(XGetOverlappedResult(&ok, &n, FALSE), ERROR_SUCCESS);
  EXPECT_EQ(xapi::AwardedAchievements(0), (std::vector<uint32_t>{4, 10}));
  EXPECT_EQ(heard, (std::vector<std::pair<DWORD, uint32_t>>{{0, 4}, {0, 10}}));
  xapi::ReleaseMessageBlock(handle);
}

}  // namespace
