#include "runtime/guest_frame.h"

#include <mutex>

namespace zorn {
namespace {

struct LatestFrame {
  std::mutex mutex;
  std::optional<GuestFrame> frame;  // guarded by mutex
};

LatestFrame& Latest() {
  static LatestFrame latest;
  return latest;
}

}  // namespace

void SubmitGuestFrame(const GuestFrame& frame) {
  auto& latest = Latest();
  std::lock_guard<std::mutex> lock(latest.mutex);
  latest.frame = frame;
}

std::optional<GuestFrame> LatestGuestFrame() {
  auto& latest = Latest();
  std::lock_guard<std::mutex> lock(latest.mutex);
  return latest.frame;
}

void ResetGuestFrames() {
  auto& latest = Latest();
  std::lock_guard<std::mutex> lock(latest.mutex);
  latest.frame.reset();
}

}  // namespace zorn
