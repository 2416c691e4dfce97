/*
 * Pins the engine clock, the frame counter, the date record, the debug sphere and the frame
 * timings to exact numbers by replacing the platform clock with one that never moves. The fixture
 * installs that clock before each test and takes it out afterwards. Much of the state under test
 * is global, so tests set it before use and put it back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/clock_data.h"
#include "engine/engine_clock.h"
#include "engine/frame_timing.h"
#include "runtime/xapi/xtime.h"

namespace {

class FixedClock : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return 50'000'000; }
  uint32_t TickCount() override { return 0; }
  SYSTEMTIME SystemTime() override { return time; }
  SYSTEMTIME LocalTime() override { return time; }
  uint64_t counter = 1234;
  // SYSTEMTIME puts the weekday third, before the day: 6 is Saturday and 31 is the day. The date
  // test therefore expects weekday 7, which is 6 + 1.
  SYSTEMTIME time{2011, 12, 6, 31, 23, 59, 59, 999};
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { zorn::xapi::SetClockSource(clock_); }
  void TearDown() override { zorn::xapi::SetClockSource(nullptr); }
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>();
};

TEST_F(ClockTest, EngineClockKeepsStartAndScaledRate) {
  InitEngineClock();
  EXPECT_EQ(EngineClockStart, 1234u);
  EXPECT_EQ(EngineClockRate, 50'000'000.0 * kEngineClockScale);
}

// Adding 1 to 0xFFFFFFFF must carry into the upper half of the 64-bit count, and adding -1 must
// borrow back from it. The returned 1 is not the new low half, which is 0.
TEST_F(ClockTest, FrameCountCarriesAndGoesBack) {
  FrameCount = 0xFFFFFFFFull;
  EXPECT_EQ(AddFrameCount(1), 1u);
  EXPECT_EQ(FrameCount.load(), 0x100000000ull);
  AddFrameCount(-1);
  EXPECT_EQ(FrameCount.load(), 0xFFFFFFFFull);
  FrameCount = 0;
}

TEST_F(ClockTest, DateRecordHoldsUtcWithWeekdayPlusOne) {
  DateTimeRecord record;
  InitDateTimeRecord(&record);
  EXPECT_EQ(record.year, 2011);
  EXPECT_EQ(record.month, 12);
  EXPECT_EQ(record.day, 31);
  EXPECT_EQ(record.hour, 23);
  EXPECT_EQ(record.minute, 59);
  EXPECT_EQ(record.second, 59);
  EXPECT_EQ(record.weekday, 7);
  EXPECT_EQ(ReadFirstWord(&record), 2011);
}

std::vector<Matrix4> gDrawn;
// Seventeen points make sixteen segments, with the last point repeating the first to close the
// circle. The hook is a plain function pointer, so the matrices are collected in a global.
void RecordStrip(const Vector4* points, int32_t count, uint32_t, const Matrix4& matrix) {
  EXPECT_EQ(count, 17);
  EXPECT_EQ(points[16].x, points[0].x);
  EXPECT_EQ(points[16].z, points[0].z);
  gDrawn.push_back(matrix);
}

TEST_F(ClockTest, DebugSphereDrawsThreeClosedCirclesOnlyWithAHook) {
  DebugSphere sphere;
  sphere.centre = {1.0f, 2.0f, 3.0f};
  sphere.radius = 2.0f;
  LineStripDrawHook = nullptr;
  sphere.DebugDrawSphere(5);  // nothing to draw with: no effect
  gDrawn.clear();
  LineStripDrawHook = &RecordStrip;
  sphere.DebugDrawSphere(5);
  ASSERT_EQ(gDrawn.size(), 3u);
  EXPECT_EQ(gDrawn[0].at(3, 0), 1.0f);
  EXPECT_EQ(gDrawn[0].at(3, 1), 2.0f);
  EXPECT_EQ(gDrawn[0].at(3, 2), 3.0f);
  LineStripDrawHook = nullptr;
}

TEST_F(ClockTest, TimingSetUpOnceAndPeakHeldForThirtyFrames) {
  ResetFrameTimingsForTests();
  FrameTimingRecord& record = FrameTimings.records[0];
  InitFrameTimingRecord(&record, kFrameTimingGameColour);
  EXPECT_EQ(FrameTimings.frequency, 50'000'000);
  EXPECT_EQ(FrameTimings.unitFactor, kFrameTimingUnitScale / 50'000'000.0f);
  EXPECT_EQ(record.colour, kFrameTimingGameColour);

  // First frame: start = end = 0, so work 0, hold -1 and idle = t0.
  FrameTimingStart(&record, 100);
  EXPECT_EQ(record.work, 0);
  EXPECT_EQ(record.peak, 0);
  EXPECT_EQ(record.hold, -1);
  EXPECT_EQ(record.idle, 100);
  FrameTimingEnd(&record, 150);  // work 50: a new peak next frame

  int64_t t = 200;
  // Work is taken at the next start from the frame before: 150 - 100 = 50. That beats the peak of
  // 0 and sets hold to 30.
  FrameTimingStart(&record, t);
  EXPECT_EQ(record.peak, 50);
  EXPECT_EQ(record.hold, 30);
  for (int frame = 1; frame <= 31; ++frame) {
    FrameTimingEnd(&record, t + 10);
    t += 100;
    FrameTimingStart(&record, t);
    // Held for 30 frames; the 31st smaller value replaces the peak.
    EXPECT_EQ(record.peak, frame <= 30 ? 50 : 10) << "frame " << frame;
  }

  // 77 is a marker: a second call that set the record up again would wipe it.
  record.work = 77;
  InitFrameTimingRecord(&record, 1);  // a second call only sets the colour
  EXPECT_EQ(record.work, 77);
  EXPECT_EQ(record.colour, 1u);
  ResetFrameTimingsForTests();
}

}  // namespace
