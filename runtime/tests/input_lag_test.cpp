#include "runtime/input_lag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zorn {
namespace {

class InputLagTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputLagForTests(); }
  void TearDown() override { ResetInputLagForTests(); }
};

// A sample ends at the first paint that shows its frame or a later one;
// samples of later frames wait for theirs; a sample taken outside a frame
// ends at the next paint.
TEST_F(InputLagTest, EachSampleEndsAtThePaintThatFirstShowsItsFrame) {
  NoteInputSampled(100, 10);
  NoteInputSampled(150, 10);
  NoteInputSampled(300, 12);
  NoteGameFrameShown(9, 1000);
  EXPECT_TRUE(TakeEndedInputLags().empty());
  NoteGameFrameShown(11, 2000);  // frame 10 passed over: 11 shows it
  EXPECT_EQ(TakeEndedInputLags(), (std::vector<uint64_t>{1900, 1850}));
  NoteGameFrameShown(12, 2500);
  NoteInputSampled(2600, -1);
  NoteGameFrameShown(12, 2700);
  EXPECT_EQ(TakeEndedInputLags(), (std::vector<uint64_t>{2200, 100}));
  EXPECT_TRUE(TakeEndedInputLags().empty());
  const InputLagSummary recent = RecentInputLag();
  EXPECT_EQ(recent.count, 4u);
}

// The median and the 99th percentile by nearest rank, in milliseconds;
// nothing measured gives zeros.
TEST_F(InputLagTest, TheSummaryTakesTheMedianAndTheNinetyNinthPercentile) {
  struct Case {
    std::vector<uint64_t> lagsMs;
    double median, p99;
  };
  std::vector<uint64_t> hundred;
  for (uint64_t i = 1; i <= 100; ++i) hundred.push_back(i);
  const Case cases[] = {
      {{}, 0, 0}, {{20}, 20, 20}, {{30, 10, 20}, 20, 30}, {{10, 20, 30, 40}, 20, 40}, {hundred, 50, 99},
  };
  for (const Case& c : cases) {
    std::vector<uint64_t> ns;
    for (uint64_t ms : c.lagsMs) ns.push_back(ms * 1'000'000);
    const InputLagSummary s = SummariseInputLags(ns);
    EXPECT_EQ(s.count, c.lagsMs.size());
    EXPECT_DOUBLE_EQ(s.medianMs, c.median) << c.lagsMs.size();
    EXPECT_DOUBLE_EQ(s.p99Ms, c.p99) << c.lagsMs.size();
  }
}

// Samples no paint ends (no plug-in) and lags no one takes are kept only
// so far: the oldest go first.
TEST_F(InputLagTest, WaitingSamplesAndEndedLagsAreBounded) {
  for (uint64_t i = 0; i < kWaitingInputSamples + 10; ++i) NoteInputSampled(i, 0);
  NoteGameFrameShown(0, 1000);
  const std::vector<uint64_t> ended = TakeEndedInputLags();
  ASSERT_EQ(ended.size(), kWaitingInputSamples);
  EXPECT_EQ(ended.front(), 1000 - 10);
  for (uint64_t i = 0; i < kRecentInputLags + 5; ++i) {
    NoteInputSampled(0, 1);
    NoteGameFrameShown(1, i);
  }
  EXPECT_EQ(TakeEndedInputLags().size(), kRecentInputLags);
  EXPECT_EQ(RecentInputLag().count, kRecentInputLags);
}

}  // namespace
}  // namespace zorn
