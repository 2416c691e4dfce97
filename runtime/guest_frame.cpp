#include "runtime/guest_frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>

#include "runtime/input_lag.h"
#include "runtime/paint_counts.h"

namespace zorn {
namespace {

// A frame presented and not yet taken, with the count of changes noted
// before its submit (of all noted since the last reset).
struct QueuedFrame {
  std::shared_ptr<const GuestFrame> frame;
  uint64_t changesBefore = 0;
};

struct FrameStore {
  std::mutex mutex;
  std::shared_ptr<const GuestFrame> frame;   // guarded by mutex: the latest submitted
  std::shared_ptr<const GuestFrame> taken;   // guarded by mutex: the latest taken
  std::deque<QueuedFrame> queue;             // guarded by mutex: submitted, not yet taken, oldest first
  std::vector<GuestResourceChange> changes;  // guarded by mutex: noted, not yet taken
  uint64_t changesNoted = 0;                 // guarded by mutex: every change noted since the reset
  uint64_t changesTaken = 0;                 // guarded by mutex: of them, those taken
  uint64_t changesBeforeLatest = 0;          // guarded by mutex: those noted before the latest frame
  // guarded by mutex: the frame the plug-in showed last, when its calls
  // drawn again draw the same picture (0: none)
  uint64_t repeatableFrame = 0;
  std::atomic<bool> consumer{false};
  std::atomic<size_t> objects{0};
  std::mutex paintedMutex;
  std::condition_variable paintedSignal;
  uint64_t painted = 0;  // guarded by paintedMutex: the latest frame painted (or needing none)
  std::mutex captureMutex;
  std::condition_variable captured;
  std::optional<GuestPicture> picture;  // guarded by captureMutex: the last one posted
  // Set once the window is closing: no paint or picture will come, so no
  // present waits for one (the thread that paints is waiting for the title).
  std::atomic<bool> waitsEnded{false};
  std::mutex hookMutex;
  std::function<void()> submitHook;  // guarded by hookMutex
  std::mutex paintMutex;
  std::optional<PaintCounts> paint;  // guarded by paintMutex
  PaintTimes loopTimes;              // guarded by paintMutex
};

FrameStore& Store() {
  static FrameStore store;
  return store;
}

bool SameDeviceState(const GuestDeviceState& a, const GuestDeviceState& b) {
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (size_t i = 0; i < std::size(a.streams); ++i)
    if (a.streams[i].buffer != b.streams[i].buffer || a.streams[i].offset != b.streams[i].offset ||
        a.streams[i].stride != b.streams[i].stride)
      return false;
  return same(a.renderStates, b.renderStates) && same(a.samplerStates, b.samplerStates) &&
         same(a.floatStore, b.floatStore) && same(a.boolWords, b.boolWords) &&
         a.renderTarget == b.renderTarget && a.depthStencil == b.depthStencil &&
         same(a.textures, b.textures) && a.vertexDeclaration == b.vertexDeclaration &&
         a.indices == b.indices && a.vertexShader == b.vertexShader && a.pixelShader == b.pixelShader &&
         same(a.viewport, b.viewport) && same(a.scissor, b.scissor) &&
         a.halfPixelOffset == b.halfPixelOffset && a.predication == b.predication &&
         a.resetIndexSet == b.resetIndexSet && a.resetIndex == b.resetIndex &&
         a.gammaRampSet == b.gammaRampSet && same(a.gammaRamp, b.gammaRamp);
}

// The arguments of a call that say what it draws: all but a present's count.
size_t DrawnArgCount(const GuestCall& call) {
  const bool counted = call.op == GuestOp::Present || call.op == GuestOp::Swap;
  return counted && call.argCount > 0 ? call.argCount - 1u : call.argCount;
}

void NotePainted(uint64_t frameNumber) {
  auto& store = Store();
  {
    std::lock_guard<std::mutex> lock(store.paintedMutex);
    store.painted = std::max(store.painted, frameNumber);
  }
  store.paintedSignal.notify_all();
}

void Submit(std::shared_ptr<const GuestFrame> frame) {
  auto& store = Store();
  bool tell = true;
  const uint64_t number = frame->frameNumber;
  const int64_t shownGame = frame->shownGameFrame;
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    tell = frame->capture || !store.frame || store.repeatableFrame != store.frame->frameNumber ||
           store.frame->frameNumber == 0 || store.changesNoted != store.changesBeforeLatest ||
           !DrawsTheSame(*store.frame, *frame);
    store.changesBeforeLatest = store.changesNoted;
    // Untold, nothing is left to draw: the window shows its picture, which
    // this frame's calls drawn again would draw as well. No frame waits then
    // (the one shown is the latest): a later paint takes this one as the
    // frame it shows, and what the frame before released goes then.
    if (!tell) {
      store.repeatableFrame = number;
      store.taken = frame;
    } else {
      store.queue.push_back({frame, store.changesNoted});
      // A painter that falls behind passes over the oldest: their changes
      // go with the next frame it takes.
      while (store.queue.size() > kQueuedGuestFrames) store.queue.pop_front();
    }
    store.frame = std::move(frame);
  }
  // Untold, the window shows the frame's picture already.
  if (!tell) {
    NotePainted(number);
    NoteGameFrameShown(shownGame, uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count()));
  }
  std::lock_guard<std::mutex> lock(store.hookMutex);
  if (tell && store.submitHook) store.submitHook();
}

}  // namespace

bool DrawsTheSame(const GuestFrame& a, const GuestFrame& b) {
  if (a.described != b.described || a.backBufferWidth != b.backBufferWidth ||
      a.backBufferHeight != b.backBufferHeight || a.clearColorArgb != b.clearColorArgb ||
      a.clearDepth != b.clearDepth || a.viewportX != b.viewportX || a.viewportY != b.viewportY ||
      a.viewportWidth != b.viewportWidth || a.viewportHeight != b.viewportHeight)
    return false;
  if (!a.described) return true;
  if (a.calls.size() != b.calls.size() || a.data.size() != b.data.size()) return false;
  for (size_t i = 0; i < a.calls.size(); ++i) {
    const GuestCall& x = a.calls[i];
    const GuestCall& y = b.calls[i];
    if (x.op != y.op || x.argCount != y.argCount || x.dataSize != y.dataSize) return false;
    const size_t args = std::min(DrawnArgCount(x), kGuestCallArgs);
    if (std::memcmp(x.args, y.args, args * sizeof x.args[0]) != 0) return false;
    const uint8_t* dx = a.CallData(x);
    const uint8_t* dy = b.CallData(y);
    if ((dx == nullptr) != (dy == nullptr) || (dx && std::memcmp(dx, dy, x.dataSize) != 0)) return false;
  }
  return SameDeviceState(a.initialState, b.initialState);
}

void SubmitGuestFrame(const GuestFrame& frame) { Submit(std::make_shared<const GuestFrame>(frame)); }

void SubmitGuestFrame(GuestFrame&& frame) { Submit(std::make_shared<const GuestFrame>(std::move(frame))); }

void SetGuestFrameSubmitHook(std::function<void()> hook) {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.hookMutex);
  store.submitHook = std::move(hook);
}

void NoteGuestFramePainted(uint64_t frameNumber) { NotePainted(frameNumber); }

bool WaitGuestFramePainted(uint64_t frameNumber, uint32_t timeoutMilliseconds) {
  auto& store = Store();
  std::unique_lock<std::mutex> lock(store.paintedMutex);
  store.paintedSignal.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
    return store.painted >= frameNumber || store.waitsEnded.load(std::memory_order_acquire);
  });
  return store.painted >= frameNumber;
}

void EndGuestFrameWaits() {
  auto& store = Store();
  {
    std::lock_guard<std::mutex> painted(store.paintedMutex);
    std::lock_guard<std::mutex> captured(store.captureMutex);
    store.waitsEnded.store(true, std::memory_order_release);
  }
  store.paintedSignal.notify_all();
  store.captured.notify_all();
}

bool GuestFrameWaitsEnded() { return Store().waitsEnded.load(std::memory_order_acquire); }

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
  store.taken.reset();
  store.queue.clear();
  store.changes.clear();
  store.changesNoted = store.changesTaken = store.changesBeforeLatest = 0;
  store.repeatableFrame = 0;
  std::lock_guard<std::mutex> painted(store.paintedMutex);
  store.painted = 0;
  store.waitsEnded.store(false, std::memory_order_release);
}

void ReportDrawnFrame(uint64_t frameNumber, bool drawsTheSameAgain) {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.repeatableFrame = drawsTheSameAgain ? frameNumber : 0;
}

void SetGuestFrameConsumer(bool active) { Store().consumer.store(active, std::memory_order_release); }

bool GuestFrameConsumerActive() { return Store().consumer.load(std::memory_order_acquire); }

void NoteGuestResourceChange(GuestResourceChange&& change) {
  auto& store = Store();
  if (!store.consumer.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(store.mutex);
  store.changes.push_back(std::move(change));
  ++store.changesNoted;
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
    return (store.picture.has_value() && store.picture->frameNumber >= frameNumber) ||
           store.waitsEnded.load(std::memory_order_acquire);
  }) && store.picture.has_value();
  if (!posted || store.picture->frameNumber != frameNumber) return std::nullopt;
  std::optional<GuestPicture> picture = std::move(store.picture);
  store.picture.reset();
  return picture;
}

void ReportGuestObjectCount(size_t count) { Store().objects.store(count, std::memory_order_release); }

size_t GuestObjectCount() { return Store().objects.load(std::memory_order_acquire); }

void ReportPaintCounts(const PaintCounts& counts) {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.paintMutex);
  store.paint = counts;
}

std::optional<PaintCounts> LastPaintCounts() {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.paintMutex);
  return store.paint;
}

void ReportPaintLoopTimes(uint64_t sleptNs, uint64_t loopCpuNs) {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.paintMutex);
  store.loopTimes.sleptNs = sleptNs;
  store.loopTimes.loopCpuNs = loopCpuNs;
}

PaintTimes TakePaintLoopTimes() {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.paintMutex);
  return std::exchange(store.loopTimes, PaintTimes{});
}

std::string PaintLineWords(const PaintCounts* counts, const PaintTimes* times,
                           const std::vector<uint64_t>& lags) {
  std::string words;
  if (counts)
    words += fmt::format(
        " draws={} skipped={} states={} targets={} programs={} buffers={} buffer_bytes={} textures={} "
        "texture_bytes={} copies={} readbacks={} replayed={} passes={} drawn_targets={} pixels={} dead={}",
        counts->draws, counts->skippedDraws, counts->stateChanges, counts->targetChanges,
        counts->programChanges, counts->bufferUploads, counts->bufferBytes, counts->textureUploads,
        counts->textureBytes, counts->copies, counts->readbacks, counts->replayed ? 1 : 0, counts->passes,
        counts->targetsDrawn, counts->pixels, counts->deadCalls);
  if (!times) return words;
  auto us = [](uint64_t ns) { return (ns + 500) / 1000; };
  words += times->shownGame < 0 ? std::string(" shown=-") : fmt::format(" shown={}", times->shownGame);
  words += fmt::format(
      " new={} end={} slept_us={} loop_us={} take_us={} draw_us={} draw_wall_us={} overlay_us={} swap_us={} "
      "swap_wall_us={}",
      times->newFrame ? 1 : 0, times->endNs, us(times->sleptNs), us(times->loopCpuNs), us(times->takeCpuNs),
      us(times->drawCpuNs), us(times->drawNs), us(times->overlayCpuNs), us(times->swapCpuNs),
      us(times->swapNs));
  for (size_t i = 0; i < lags.size(); ++i)
    words += fmt::format("{}{}", i == 0 ? " lag_us=" : ",", us(lags[i]));
  return words;
}

void ForgetPaintCounts() {
  auto& store = Store();
  std::lock_guard<std::mutex> lock(store.paintMutex);
  store.paint.reset();
}

GuestFrameUpdate TakeGuestFrameUpdate() {
  auto& store = Store();
  GuestFrameUpdate update;
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.queue.empty()) {
    update.frame = store.taken;
    return update;
  }
  const QueuedFrame next = std::move(store.queue.front());
  store.queue.pop_front();
  update.frame = next.frame;
  update.waiting = store.queue.size();
  store.taken = next.frame;
  const size_t n = size_t(next.changesBefore - store.changesTaken);
  store.changesTaken = next.changesBefore;
  if (n == 0) return update;
  if (n == store.changes.size()) {
    update.changes.swap(store.changes);
  } else {
    update.changes.assign(std::make_move_iterator(store.changes.begin()),
                          std::make_move_iterator(store.changes.begin() + std::ptrdiff_t(n)));
    store.changes.erase(store.changes.begin(), store.changes.begin() + std::ptrdiff_t(n));
  }
  return update;
}

}  // namespace zorn
