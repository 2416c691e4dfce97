// The GPU plug-in's side of the frame hand-off runs on the UI thread while
// the render thread presents.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"
#include "sdk/d3d/recording_device.h"

namespace {

using ChangeType = zorn::GuestResourceChange::Type;

// The render thread presents while the UI thread takes frames: every frame
// taken is whole and later than the one before, and the changes come once
// each, each resource's in the order they happened.
TEST(GuestFrameThreads, ThePaintingThreadTakesWholeFramesWhileTheDeviceSubmits) {
  zorn::ResetGuestFrames();
  zorn::SetGuestFrameConsumer(true);
  d3d::RecordingDevice device{nullptr};
  constexpr int kFrames = 300;
  std::atomic<bool> done{false};
  std::map<uint64_t, std::vector<ChangeType>> seen;
  uint64_t lastFrame = 0;
  bool whole = true;
  std::thread painter([&] {
    while (true) {
      const bool finished = done.load();
      auto update = zorn::TakeGuestFrameUpdate();
      for (const auto& c : update.changes) seen[c.id].push_back(c.type);
      if (update.frame) {
        // Each frame holds one buffer's creation, lock, unlock and the
        // present; the last one the present alone.
        const size_t calls = update.frame->frameNumber == kFrames + 1 ? 1 : 4;
        whole = whole && update.frame->frameNumber >= lastFrame && update.frame->calls.size() == calls &&
                update.frame->calls.back().op == zorn::GuestOp::Present;
        lastFrame = update.frame->frameNumber;
      }
      // Once the device is done, the frames still waiting are taken too.
      if (finished && update.waiting == 0) break;
    }
  });
  for (int i = 0; i < kFrames; ++i) {
    d3d::VertexBuffer* vb = device.CreateVertexBuffer(4, 0, 0);
    device.LockVertexBuffer(vb, 0, 4, 0);
    device.UnlockVertexBuffer(vb);
    device.Present();
    vb->Release();
  }
  device.Present();
  done = true;
  painter.join();
  EXPECT_TRUE(whole);
  EXPECT_EQ(lastFrame, uint64_t(kFrames) + 1);
  ASSERT_EQ(seen.size(), size_t(kFrames));
  for (const auto& [id, types] : seen)
    EXPECT_EQ(types, (std::vector<ChangeType>{ChangeType::Create, ChangeType::Contents, ChangeType::Release}))
        << id;
}

// A screenshot's present waits until the painting thread has posted the
// frame's picture, and the file holds that picture; without a consumer the
// present goes on and writes nothing.
TEST(GuestFrameThreads, AScreenshotPresentWaitsForThePaintersPicture) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "guest_frame_screenshots";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  zorn::xapi::ResetTestFramesForTests();
  zorn::ResetGuestFrames();
  zorn::SetGuestFrameConsumer(true);
  const std::vector<uint8_t> rgba = {10, 20, 30, 255, 200, 150, 100, 255};
  d3d::RecordingDevice device{nullptr};
  zorn::xapi::ArmScreenshots(dir.string(), {7});
  std::atomic<bool> done{false};
  std::atomic<int> posted{0};
  std::thread painter([&] {
    uint64_t captured = 0;
    while (!done.load()) {
      auto update = zorn::TakeGuestFrameUpdate();
      if (update.frame && update.frame->capture && update.frame->frameNumber != captured) {
        captured = update.frame->frameNumber;
        zorn::PostGuestFrameCapture({captured, 2, 1, rgba});
        posted.fetch_add(1);
      }
    }
  });
  zorn::xapi::BeginTestFrame(7);  // shows frame 6: nothing due
  device.Present();
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-000007.png"));
  zorn::xapi::BeginTestFrame(8);  // shows frame 7
  device.Present();
  done = true;
  painter.join();
  EXPECT_EQ(posted.load(), 1);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> read;
  ASSERT_TRUE(zorn::ReadPngRgba((dir / "frame-000007.png").string(), &w, &h, &read));
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 1u);
  EXPECT_EQ(read, rgba);

  zorn::SetGuestFrameConsumer(false);
  zorn::xapi::ArmScreenshots(dir.string(), {9});
  zorn::xapi::BeginTestFrame(10);
  device.Present();
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-000009.png"));
  EXPECT_FALSE(zorn::xapi::ScreenshotsWanted());
  zorn::xapi::ResetTestFramesForTests();
  zorn::ResetGuestFrames();
}

// Once the window is closing, the thread that paints waits for the title:
// a present in a picture's lead-up, or one whose picture is due, no longer
// waits for a paint or a picture that cannot come, and writes nothing.
TEST(GuestFrameThreads, AClosingWindowEndsThePresentsWaitsForPaints) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "guest_frame_closing";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  zorn::xapi::ResetTestFramesForTests();
  zorn::ResetGuestFrames();
  zorn::SetGuestFrameConsumer(true);
  d3d::RecordingDevice device{nullptr};
  zorn::xapi::ArmScreenshots(dir.string(), {12});
  zorn::xapi::BeginTestFrame(10);  // the lead-up: the frame before is waited for
  device.Present();                // the first present waits for nothing
  std::atomic<bool> presented{false};
  std::thread renderThread([&] {
    zorn::xapi::BeginTestFrame(11);
    device.Present();
    zorn::xapi::BeginTestFrame(13);  // shows frame 12: its picture is due
    device.Present();
    presented = true;
  });
  // Nobody paints; the window starts closing while the present waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(presented.load());
  const auto ended = std::chrono::steady_clock::now();
  zorn::EndGuestFrameWaits();
  renderThread.join();
  // Well inside the waits' own time-out, which would end them otherwise.
  EXPECT_LT(std::chrono::steady_clock::now() - ended,
            std::chrono::milliseconds(zorn::xapi::kScreenshotWaitMilliseconds / 2));
  EXPECT_TRUE(presented.load());
  EXPECT_TRUE(zorn::GuestFrameWaitsEnded());
  EXPECT_FALSE(std::filesystem::exists(dir / "frame-000012.png"));
  EXPECT_FALSE(zorn::WaitGuestFramePainted(99, 10000));  // and every later wait
  zorn::ResetGuestFrames();
  EXPECT_FALSE(zorn::GuestFrameWaitsEnded());
  zorn::SetGuestFrameConsumer(false);
  zorn::xapi::ResetTestFramesForTests();
}

}  // namespace
