// The reader of a run's state records: a line's frame, kind and fields, a
// line that is no record named as a failure, and a run cut into its
// matches, each from its first fight to the next match's.
#include "shell/tests/state_records.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using state_records::Parse;
using state_records::Records;

TEST(StateRecordsReaderTest, ALineIsItsFrameKindAndFields) {
  const Records records = Parse("- start\n13451 result winner=0 loser=1 how=1 round=2\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].frame, -1);
  EXPECT_EQ(records[0].kind, "start");
  EXPECT_TRUE(records[0].fields.empty());
  const state_records::Record& r = records[1];
  EXPECT_EQ(r.frame, 13451);
  EXPECT_EQ(r.kind, state_records::kind::kResult);
  EXPECT_EQ(r.Int("winner"), 0);
  EXPECT_EQ(r.Int("round"), 2);
  EXPECT_EQ(r.Body(), "result winner=0 loser=1 how=1 round=2");
  EXPECT_EQ(r.Text(), "13451 result winner=0 loser=1 how=1 round=2");
  EXPECT_EQ(Parse("5 standings id0=0x9000000000101\n")[0].Int("id0"), 0x9000000000101ll);
}

TEST(StateRecordsReaderTest, WhatIsNoRecordOrNoValueFailsTheTest) {
  // A line without its kind, a frame that is no number, a field without
  // its '=': each named, and left out.
  for (const char* text : {"13451\n", "x12 result\n", "12 result winner\n"}) {
    SCOPED_TRACE(text);
    Records records;
    EXPECT_NONFATAL_FAILURE(records = Parse(text), "state line 1");
    EXPECT_TRUE(records.empty());
  }
  const Records records = Parse("12 result winner=x\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NONFATAL_FAILURE(records[0].Int("winner"), "is no number");
  EXPECT_NONFATAL_FAILURE(records[0].Word("loser"), "has no field loser");
}

TEST(StateRecordsReaderTest, ARunIsCutIntoItsMatchesAtTheFightAfterEachResult) {
  const Records records = Parse(
      "- start\n"
      "10 screen name=mode_menu\n"
      "20 screen name=fight\n"
      "30 screen name=fight\n"  // the second round's
      "40 result winner=0 loser=1 how=4 round=2\n"
      "41 victory winner=0 loser=1\n"
      "50 screen name=mode_menu\n"
      "60 screen name=fight\n"
      "70 result winner=1 loser=0 how=1 round=1\n");
  const std::vector<Records> matches = state_records::Matches(records);
  ASSERT_EQ(matches.size(), 2u);
  ASSERT_EQ(matches[0].size(), 5u);
  EXPECT_EQ(matches[0].front().frame, 20);
  EXPECT_EQ(matches[0].back().frame, 50);
  EXPECT_EQ(state_records::Of(matches[0], state_records::kind::kVictory).size(), 1u);
  ASSERT_EQ(matches[1].size(), 2u);
  EXPECT_EQ(matches[1].back().Int("winner"), 1);
  EXPECT_EQ(state_records::Where(records, state_records::kind::kScreen, "name", "fight").size(), 3u);
}

}  // namespace
