#include "runtime/guest_frame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zorn {
namespace {

struct FrameStore {
  std::mutex mutex;
  std::shared_ptr<const GuestFrame> frame;   // guarded by mutex
  std::vector<GuestResourceChange> changes;  // guarded by mutex: noted, not yet taken
  size_t changesOfSubmitted = 0;             // guarded by mutex: how many of them precede the latest frame
  std::atomic<bool> consumer{false};
  std::atomic<size_t> objects{0};
  std::mutex captureMutex;
  std::condition_variable captured;
  std::optional<GuestPicture> picture;  // guarded by captureMutex: the last one posted
  std::mutex hookMutex;
  std::function<void()> submitHook;  // guarded by hookMutex
};

FrameStore& Store() {
  static FrameStore store;
  return store;
}

void Submit(std::shared_ptr<const GuestFrame> frame) {
  auto& store = Store();
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    store.frame = std::move(frame);
    store.changesOfSubmitted = store.changes.size();
  }
  std::lock_guard<std::mutex> lock(store.hookMutex);
  if (store.submitHook) store.submitHook();
}

}  // namespace

void SubmitGuestFrame(const GuestFrame& frame) { Submit(std::make_shared<const GuestFrame>(frame)); }

void SubmitGuestFrame(GuestFrame&& frame) { Submit(std::make_shared<const GuestFrame>(std::move(frame))); }

void SetGuestFrameSubmitHook(std::function<void()> hook) {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.hookMutex);
  store.submitHook = std::move(hook);
}

std::optional<GuestFrame> LatestGuestFrame() {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (!store.frame) return std::nullopt;
  return *store.frame;
}

void ResetGuestFrames() {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.frame.reset();
  store.changes.clear();
  store.changesOfSubmitted = 0;
}

void SetGuestFrameConsumer(bool active) { Store().consumer.store(active, std::memory_order_release); }

bool GuestFrameConsumerActive() { return Store().consumer.load(std::memory_order_acquire); }

void NoteGuestResourceChange(GuestResourceChange&& change) {
  auto& store = Store();
  if (!store.consumer.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(store.mutex);
  store.changes.push_back(std::move(change));
}

void PostGuestFrameCapture(GuestPicture picture) {
  auto& store = Store();
  {
    std::lock_guard<std::mutex> lock(store.captureMutex);
    store.picture = std::move(picture);
  }
  store.captured.notify_all();
}

std::optional<GuestPicture> WaitGuestFrameCapture(uint64_t frameNumber, uint32_t timeoutMilliseconds) {
  auto& store = Store();
  std::unique_lock<std::mutex> lock(store.captureMutex);
  const bool posted = store.captured.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
    return store.picture.has_value() && store.picture->frameNumber >= frameNumber;
  });
  if (!posted || store.picture->frameNumber != frameNumber) return std::nullopt;
  std::optional<GuestPicture> picture = std::move(store.picture);
  store.picture.reset();
  return picture;
}

void ReportGuestObjectCount(size_t count) { Store().objects.store(count, std::memory_order_release); }

size_t GuestObjectCount() { return Store().objects.load(std::memory_order_acquire); }

GuestFrameUpdate TakeGuestFrameUpdate() {
  auto& store = Store();
  GuestFrameUpdate update;
  std::lock_guard<std::mutex> lock(store.mutex);
  update.frame = store.frame;
  const size_t n = store.changesOfSubmitted;
  if (n == 0) return update;
  if (n == store.changes.size()) {
    update.changes.swap(store.changes);
  } else {
    update.changes.assign(std::make_move_iterator(store.changes.begin()),
                          std::make_move_iterator(store.changes.begin() + std::ptrdiff_t(n)));
    store.changes.erase(store.changes.begin(), store.changes.begin() + std::ptrdiff_t(n));
  }
  store.changesOfSubmitted = 0;
  return update;
}

}  // namespace zorn
