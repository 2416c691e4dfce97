// The state records' hook (ZORN_TEST_STATE): a record is one whole line of
// its frame, kind and fields, a word's white space is kept out of it, a
// game started again appends to the file, and without the hook nothing is
// written.
#include "runtime/xapi/xtest_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/xapi/xtest_frames.h"

namespace {

namespace fs = std::filesystem;
using zorn::xapi::StateRecord;
namespace kind = zorn::xapi::state_record;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class StateRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::path(::testing::TempDir()) / ("state_records_" + std::to_string(::getpid()) + ".txt");
    fs::remove(path_);
  }
  void TearDown() override {
    EXPECT_EQ(zorn::xapi::ArmStateRecords({}), "");
    zorn::xapi::ResetTestFramesForTests();
    fs::remove(path_);
  }
  fs::path path_;
};

TEST_F(StateRecordsTest, ARecordIsOneLineOfItsFrameKindAndFields) {
  ASSERT_EQ(zorn::xapi::ArmStateRecords(path_.string()), "");
  EXPECT_TRUE(zorn::xapi::StateRecordsWanted());
  StateRecord(kind::kResult).Add("winner", 1).Add("loser", 0).Add("how", 4).Add("round", 2);
  zorn::xapi::BeginTestFrame(13451);
  StateRecord(kind::kStandings).AddHex("id0", 0x9000000000101ull).Add("standing0", -1);
  // A word's spaces are no field separators; an empty word is none.
  StateRecord(kind::kSequence).Add("name", "Fight Scene").Add("other", "");
  zorn::xapi::EndTestFrame(13451);
  EXPECT_EQ(ReadAll(path_),
            "- start\n"
            "- result winner=1 loser=0 how=4 round=2\n"
            "13451 standings id0=0x9000000000101 standing0=-1\n"
            "13451 sequence name=Fight_Scene other=-\n");
}

TEST_F(StateRecordsTest, AGameStartedAgainAppendsItsRecords) {
  ASSERT_EQ(zorn::xapi::ArmStateRecords(path_.string()), "");
  StateRecord(kind::kVictory).Add("winner", 0);
  ASSERT_EQ(zorn::xapi::ArmStateRecords(path_.string()), "");
  StateRecord(kind::kVictory).Add("winner", 1);
  EXPECT_EQ(ReadAll(path_), "- start\n- victory winner=0\n- start\n- victory winner=1\n");
}

TEST_F(StateRecordsTest, WithoutTheHookNothingIsWritten) {
  ASSERT_EQ(zorn::xapi::ArmStateRecords({}), "");
  EXPECT_FALSE(zorn::xapi::StateRecordsWanted());
  StateRecord(kind::kResult).Add("winner", 1);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(StateRecordsTest, AFolderNotThereIsMadeAsTheLogsIs) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("state_folder_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  ASSERT_EQ(zorn::xapi::ArmStateRecords((folder / "s.txt").string()), "");
  EXPECT_EQ(ReadAll(folder / "s.txt"), "- start\n");
  EXPECT_EQ(zorn::xapi::ArmStateRecords({}), "");
  fs::remove_all(folder);
}

TEST_F(StateRecordsTest, AFileThatCannotBeWrittenIsNamed) {
  // A folder in the place of the file.
  const fs::path taken = fs::path(::testing::TempDir()) / ("state_taken_" + std::to_string(::getpid()));
  fs::create_directories(taken);
  const std::string fault = zorn::xapi::ArmStateRecords(taken.string());
  fs::remove_all(taken);
  EXPECT_NE(fault.find(zorn::xapi::kStateRecordsVariable), std::string::npos) << fault;
  EXPECT_NE(fault.find("cannot be written"), std::string::npos) << fault;
  EXPECT_FALSE(zorn::xapi::StateRecordsWanted());
}

}  // namespace
