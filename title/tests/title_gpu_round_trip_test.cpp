// The title's whole run with a GPU plug-in taking frames: every frame's
// description agrees with the device's trace call for call (resources as
// ids, never addresses), and the resource changes come in a sound order.
// Its own program: the title runs once per process.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "runtime/guest_frame.h"
#include "sdk/d3d/d3d_device.h"
#include "sdk/d3d/trace.h"
#include "title/tests/boot_only_table.h"
#include "title/title_main.h"

namespace {

using ChangeType = zorn::GuestResourceChange::Type;

// Keeps the trace cut into frames and, at the first call after each
// present, the description the plug-in would have taken for that frame.
class FrameCuttingSink final : public d3d::TraceSink {
 public:
  void Append(const d3d::TraceCall& call) override {
    std::lock_guard lock(mutex_);
    if (afterPresent_) TakeLocked();
    d3d::RecordedCall recorded;
    recorded.op = call.op;
    recorded.args.assign(call.args, call.args + call.argCount);
    if (call.data && call.dataSize)
      recorded.data.assign(static_cast<const uint8_t*>(call.data),
                           static_cast<const uint8_t*>(call.data) + call.dataSize);
    current_.push_back(std::move(recorded));
    afterPresent_ = call.op == d3d::Op::Present || call.op == d3d::Op::Swap;
  }
  // The last frame, after the run.
  void Finish() {
    std::lock_guard lock(mutex_);
    if (afterPresent_) TakeLocked();
  }

  struct Frame {
    std::vector<d3d::RecordedCall> trace;
    zorn::GuestFrameUpdate update;
  };
  std::vector<Frame> frames;

 private:
  void TakeLocked() {
    frames.push_back(Frame{std::move(current_), zorn::TakeGuestFrameUpdate()});
    current_.clear();
    afterPresent_ = false;
  }
  std::mutex mutex_;
  std::vector<d3d::RecordedCall> current_;
  bool afterPresent_ = false;
};

bool IsCreation(d3d::Op op) {
  switch (op) {
    case d3d::Op::CreateSurface:
    case d3d::Op::CreateTexture:
    case d3d::Op::CreateCubeTexture:
    case d3d::Op::CreateVolumeTexture:
    case d3d::Op::CreateVertexBuffer:
    case d3d::Op::CreateIndexBuffer:
    case d3d::Op::CreateVertexDeclaration:
    case d3d::Op::CreateShader:
      return true;
    default:
      return false;
  }
}

TEST(TitleGpuRoundTrip, EveryFrameDescribedAgreesWithTheTraceCallForCall) {
  zorn::ResetGuestFrames();
  zorn::SetGuestFrameConsumer(true);
  auto sink = std::make_shared<FrameCuttingSink>();
  d3d::SetDefaultTraceSink(sink);
  {
    const BootOnlyTitleTable table;  // a title that ends by itself
    EXPECT_EQ(GameMain(1, nullptr), 0);
  }
  sink->Finish();
  d3d::SetDefaultTraceSink(nullptr);
  zorn::SetGuestFrameConsumer(false);

  ASSERT_FALSE(sink->frames.empty()) << "the title presented no frame";
  // Addresses the trace gave each live resource, and the ids the
  // description gave them in the same calls.
  std::map<uint64_t, uint64_t> idOfAddress;
  std::set<uint64_t> created, released;
  size_t calls = 0;
  for (size_t f = 0; f < sink->frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const auto& frame = sink->frames[f];
    ASSERT_NE(frame.update.frame, nullptr);
    ASSERT_TRUE(frame.update.frame->described);
    const auto& described = frame.update.frame->calls;
    ASSERT_EQ(described.size(), frame.trace.size());
    for (size_t i = 0; i < frame.trace.size(); ++i) {
      const d3d::RecordedCall& traced = frame.trace[i];
      const zorn::GuestCall& call = described[i];
      SCOPED_TRACE(traced.ToString());
      ASSERT_EQ(call.op, traced.op);
      ASSERT_EQ(call.argCount, traced.args.size());
      for (size_t a = 0; a < traced.args.size(); ++a) {
        const uint64_t arg = traced.args[a];
        if (call.args[a] == arg) continue;
        // A pointer: a resource's id, or 1 for any other.
        ASSERT_NE(arg, 0u) << "argument " << a;
        if (call.args[a] == 1) continue;
        if (IsCreation(traced.op)) {
          idOfAddress[arg] = call.args[a];
        } else {
          const auto known = idOfAddress.find(arg);
          ASSERT_NE(known, idOfAddress.end()) << "argument " << a << " is neither a known resource nor 1";
          EXPECT_EQ(call.args[a], known->second) << "argument " << a;
        }
      }
      if (!traced.data.empty()) {
        ASSERT_GE(call.dataSize, traced.data.size());
        EXPECT_EQ(std::memcmp(frame.update.frame->CallData(call), traced.data.data(), traced.data.size()), 0);
      }
      ++calls;
    }
    // Each resource is created once, changed only while it lives and let
    // go once; ids are never reused.
    for (const zorn::GuestResourceChange& change : frame.update.changes) {
      ASSERT_NE(change.id, 0u);
      switch (change.type) {
        case ChangeType::Create:
          EXPECT_TRUE(created.insert(change.id).second) << "id " << change.id << " created twice";
          break;
        case ChangeType::Contents:
          EXPECT_TRUE(created.count(change.id) && !released.count(change.id))
              << "contents of id " << change.id << " outside its life";
          break;
        case ChangeType::Release:
          EXPECT_TRUE(created.count(change.id)) << "id " << change.id << " let go before it was made";
          EXPECT_TRUE(released.insert(change.id).second) << "id " << change.id << " let go twice";
          break;
      }
    }
  }
  EXPECT_GT(calls, sink->frames.size()) << "the frames held no calls but their presents";
  EXPECT_FALSE(created.empty()) << "the title made no resources";
  zorn::ResetGuestFrames();
}

}  // namespace
