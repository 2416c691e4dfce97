// Present paced by the vertical blanks of the video mode: on a virtual
// clock (exact blank numbers), on the console clock with a scripted counter,
// and in real time.
#include "sdk/d3d/vertical_blank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtime.h"
#include "sdk/d3d/recording_device.h"

namespace {

using namespace d3d;

// Installs a clock for one test and gives the test executable's virtual one
// back at the end.
class ClockScope {
 public:
  explicit ClockScope(std::shared_ptr<VerticalBlankClock> clock) : saved_(CurrentVerticalBlankClock()) {
    SetVerticalBlankClock(std::move(clock));
  }
  ~ClockScope() { SetVerticalBlankClock(saved_); }

 private:
  std::shared_ptr<VerticalBlankClock> saved_;
};

std::vector<uint64_t> PresentBlanks(RecordingDevice& device, int frames) {
  std::vector<uint64_t> blanks;
  for (int i = 0; i < frames; ++i) {
    device.Present();
    blanks.push_back(device.LastPresentedFrame().verticalBlank);
  }
  return blanks;
}

// Each frame waits `interval` blanks after the previous one: N frames take
// N x interval blanks, so the game runs at 60 (or 30) frames a second.
TEST(VerticalBlankPacing, EachFrameWaitsItsIntervalOfBlanks) {
  struct Case {
    uint32_t interval;
    std::vector<uint64_t> blanks;
  };
  const Case cases[] = {
      {1, {1, 2, 3, 4}},
      {2, {2, 4, 6, 8}},
      {0, {1, 2, 3, 4}},                          // the default interval is one blank
      {9, {4, 8, 12, 16}},                        // no more than the longest interval
      {kPresentIntervalImmediate, {0, 0, 0, 0}},  // waits for no blank
  };
  for (const Case& c : cases) {
    auto clock = std::make_shared<VirtualVerticalBlankClock>();
    ClockScope scope(clock);
    RecordingDevice device(nullptr);
    device.SetPresentInterval(c.interval);
    EXPECT_EQ(PresentBlanks(device, 4), c.blanks) << c.interval;
    EXPECT_EQ(clock->Current(kRefreshRate60Hz), c.blanks.back()) << c.interval;
  }
}

// The interval the renderer asks for at creation holds from the first frame.
TEST(VerticalBlankPacing, TheCreationIntervalHoldsFromTheFirstFrame) {
  auto clock = std::make_shared<VirtualVerticalBlankClock>();
  ClockScope scope(clock);
  PresentParameters pp{};
  pp.presentationInterval = 2;
  RecordingDevice device(nullptr, &pp);
  EXPECT_EQ(PresentBlanks(device, 3), (std::vector<uint64_t>{2, 4, 6}));
}

// A late frame is shown at the next blank, and the frames after it keep
// their interval from there: nothing is caught up.
TEST(VerticalBlankPacing, ALateFrameIsShownAtTheNextBlank) {
  auto clock = std::make_shared<VirtualVerticalBlankClock>();
  ClockScope scope(clock);
  RecordingDevice device(nullptr);
  device.SetPresentInterval(2);
  EXPECT_EQ(PresentBlanks(device, 1), (std::vector<uint64_t>{2}));
  clock->Advance(5);  // the next frame took seven blanks to make
  EXPECT_EQ(PresentBlanks(device, 2), (std::vector<uint64_t>{8, 10}));
}

// The blanks come at the video mode's refresh: 50 Hz for the 50 Hz modes,
// read again when the device is reset.
// A present hands its frame to the GPU plug-in before it waits for its
// blank: the picture is complete, so the window need not show it later than
// the console would; the blank still holds the caller back. The frame names
// the game frame it shows: the one before the frame under way.
TEST(VerticalBlankPacing, TheFrameGoesToThePlugInBeforeItsBlank) {
  class Watching final : public VerticalBlankClock {
   public:
    uint64_t Current(uint32_t) override { return now; }
    void WaitFor(uint64_t number, uint32_t) override {
      const std::optional<zorn::GuestFrame> latest = zorn::LatestGuestFrame();
      submittedBeforeWait.push_back(latest ? latest->frameNumber : 0);
      now = std::max(now, number);
    }
    uint64_t now = 0;
    std::vector<uint64_t> submittedBeforeWait;
  };
  auto clock = std::make_shared<Watching>();
  ClockScope scope(clock);
  zorn::ResetGuestFrames();
  RecordingDevice device(nullptr);
  zorn::xapi::BeginTestFrame(41);
  device.Present();
  device.Present();
  EXPECT_EQ(clock->submittedBeforeWait, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(zorn::LatestGuestFrame()->shownGameFrame, 40);
  zorn::xapi::ResetTestFramesForTests();
  zorn::ResetGuestFrames();
}

TEST(VerticalBlankPacing, TheRefreshIsTheVideoModes) {
  zorn::xapi::ResetConfigForTests();
  EXPECT_EQ(VideoModeRefreshRate(), kRefreshRate60Hz);
  RecordingDevice device(nullptr);
  EXPECT_EQ(device.RefreshRate(), kRefreshRate60Hz);
  XVIDEO_MODE pal = zorn::xapi::DefaultVideoMode();
  pal.dwDisplayWidth = 720;
  pal.dwDisplayHeight = 576;
  pal.fIsInterlaced = TRUE;
  pal.fIsHiDef = FALSE;
  pal.RefreshRate = 50.0f;
  pal.VideoStandard = XC_VIDEO_STANDARD_PAL_I;
  zorn::xapi::SetVideoMode(pal);
  EXPECT_EQ(VideoModeRefreshRate(), kRefreshRate50Hz);
  EXPECT_EQ(device.RefreshRate(), kRefreshRate60Hz);
  PresentParameters pp{};
  ASSERT_EQ(device.Reset(&pp), kOk);
  EXPECT_EQ(device.RefreshRate(), kRefreshRate50Hz);
  zorn::xapi::ResetConfigForTests();
}

// A console counter the test moves by hand.
class ScriptedCounter : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return counter; }
  uint64_t PerformanceFrequency() override { return kFrequency; }
  uint32_t TickCount() override { return 0; }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  static constexpr uint64_t kFrequency = 50'000'000;
  uint64_t counter = 1'000'000;
};

// The console clock's blanks are whole refresh periods of the console
// counter since the clock started; a wait on a counter that never moves
// gives up instead of holding the caller for ever.
TEST(ConsoleVerticalBlankClockTest, CountsRefreshPeriodsOfTheConsoleCounter) {
  auto counter = std::make_shared<ScriptedCounter>();
  zorn::xapi::SetClockSource(counter);
  ConsoleVerticalBlankClock clock;
  const uint64_t start = counter->counter;
  struct Case {
    uint64_t ticks;
    uint32_t refresh;
    uint64_t blank;
  };
  const uint64_t f = ScriptedCounter::kFrequency;
  const Case cases[] = {
      {0, 60, 0},          {f / 60 - 1, 60, 0}, {f / 60 + 1, 60, 1}, {f, 60, 60},
      {f / 50 - 1, 50, 0}, {f / 50, 50, 1},     {f, 50, 50},         {f * 3600, 60, 216000},
  };
  for (const Case& c : cases) {
    counter->counter = start + c.ticks;
    EXPECT_EQ(clock.Current(c.refresh), c.blank) << c.ticks << " @" << c.refresh;
  }
  counter->counter = start;
  const auto before = std::chrono::steady_clock::now();
  clock.WaitFor(3, kRefreshRate60Hz);  // the counter stands still
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  zorn::xapi::SetClockSource(nullptr);
}

// In real time on the console clock: N frames at interval 1 wait for the
// N blanks, never less than N - 1 sixtieths of a second (how close to the
// sixtieths a frame keeps is a pace, the benchmarks' figure: a loaded
// machine only makes the wait longer).
TEST(ConsoleVerticalBlankClockTest, FramesAtIntervalOneWaitForASixtiethEach) {
  zorn::xapi::ResetConfigForTests();
  ClockScope scope(std::make_shared<ConsoleVerticalBlankClock>());
  RecordingDevice device(nullptr);
  constexpr int kFrames = 30;
  const auto before = std::chrono::steady_clock::now();
  PresentBlanks(device, kFrames);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_GE(seconds, (kFrames - 1) / 60.0);
}

}  // namespace
