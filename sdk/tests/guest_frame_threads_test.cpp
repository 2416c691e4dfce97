// The GPU plug-in's side of the frame hand-off runs on the UI thread while
// the render thread presents.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "runtime/guest_frame.h"
#include "sdk/d3d/recording_device.h"

namespace {

using ChangeType = zorn::GuestResourceChange::Type;

// The render thread presents while the UI thread takes frames: every frame
// taken is whole, and the changes come once each, each resource's in the
// order they happened.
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
      if (finished) break;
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

}  // namespace
