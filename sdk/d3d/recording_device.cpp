/*
 * Implements a device that draws nothing itself: its methods keep a shadow copy of the device
 * state and write calls down through Record. Record feeds an optional trace sink and, while a
 * frame consumer is active, the frame under construction in building_. Present and Swap end in
 * ShowFrame, which moves that frame to the host's GPU plug-in, starts the next one with a snapshot
 * of the current state, and waits for the vertical blank that paces the caller. Creations and
 * buffer unlocks are announced to the plug-in separately, by resource id. Free functions around
 * the class create devices and script failures for tests.
 */
#include "sdk/d3d/recording_device.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "runtime/guest_frame.h"
#include "runtime/guest_frame_values.h"
#include "runtime/logging.h"
#include "runtime/png_file.h"
#include "runtime/xapi/xtest_frames.h"

namespace d3d {

namespace {

// The plug-in reads the states the device keeps by the same numbers.
static_assert(zorn::guest::kRenderStateCount == kRenderStateCount &&
              zorn::guest::kSamplerStateCount == kSamplerStateCount &&
              zorn::guest::kFloatStoreCount == kFloatConstantStoreCount &&
              zorn::guest::kBoolStoreWords == kBoolConstantWords);
static_assert(zorn::guest::kZEnable == rs::kZEnable && zorn::guest::kFillMode == rs::kFillMode &&
              zorn::guest::kCullMode == rs::kCullMode && zorn::guest::kAlphaFunc == rs::kAlphaFunc &&
              zorn::guest::kCcwStencilRef == rs::kCcwStencilRef &&
              zorn::guest::kColorWriteEnable == rs::kColorWriteEnable &&
              zorn::guest::kViewportEnable == rs::kViewportEnable);
static_assert(zorn::guest::kMipFilter == ss::kMipFilter && zorn::guest::kAddressV == ss::kAddressV);
static_assert(zorn::guest::kClearAllTargets == kClearAllTargets && zorn::guest::kClearDepth == kClearDepth &&
              zorn::guest::kResolveDepth == kResolveDepthStencil);
static_assert(zorn::guest::kSettingPrimitiveResetIndex == uint32_t(DeviceSetting::PrimitiveResetIndex));
static_assert(zorn::guest::kPrimitiveQuadList == kPrimitiveQuadList &&
              zorn::guest::kPrimitiveTriangleStrip == kPrimitiveTriangleStrip);

// Largest inline vertex block the device accepts (the command stream's
// own limit is far below this).
constexpr uint64_t kMaxVertexSpace = 16u << 20;

// Guards the default sink, the injected creation result and the buffer scripts below, which all
// devices and threads share.
std::mutex gFactoryMutex;
std::shared_ptr<TraceSink> gDefaultSink;
HRESULT gInjectedCreateResult = kOk;
int gInjectedCreateCount = 0;

// Scripted buffer failures, by kind: calls to let through, then calls to fail.
struct BufferScript {
  int skip = 0;
  int fail = 0;
};
// Indexed by the numeric value of BufferFailure without a range check, so a further kind needs a
// further slot.
BufferScript gBufferScripts[6];

// True when this call of the kind is scripted to fail.
bool BufferCallFails(BufferFailure which) {
  std::lock_guard lock(gFactoryMutex);
  BufferScript& s = gBufferScripts[uint32_t(which)];
  // Tested before skip, so calls made while no failure is scheduled use nothing up. With skip 2
  // and fail 1, the first two calls pass, the third fails and the fourth passes again.
  if (s.fail <= 0) return false;
  if (s.skip > 0) {
    --s.skip;
    return false;
  }
  --s.fail;
  return true;
}

}  // namespace

// A null device pointer fails at once and uses up no injected failure. After that the output is
// null on every failing path, and an injected failure is spent before the parameters are looked
// at.
HRESULT CreateDevice(uint32_t, uint32_t, void*, uint32_t, const PresentParameters* parameters,
                     Device** device) {
  if (!device) return kErrorFail;
  *device = nullptr;
  // Copied under the lock but used after it, so the device is constructed without holding the
  // factory mutex.
  std::shared_ptr<TraceSink> sink;
  {
    std::lock_guard lock(gFactoryMutex);
    if (gInjectedCreateCount > 0) {
      --gInjectedCreateCount;
      return gInjectedCreateResult;
    }
    sink = gDefaultSink;
  }
  if (!parameters) return kErrorFail;
  *device = new RecordingDevice(std::move(sink), parameters);
  return kOk;
}

void DestroyDevice(Device* device) { delete device; }

// Reaches only devices created afterwards: CreateDevice hands each device its own shared pointer,
// and existing devices keep the sink they have.
void SetDefaultTraceSink(std::shared_ptr<TraceSink> sink) {
  std::lock_guard lock(gFactoryMutex);
  gDefaultSink = std::move(sink);
}

std::shared_ptr<TraceSink> DefaultTraceSink() {
  std::lock_guard lock(gFactoryMutex);
  return gDefaultSink;
}

// The next `count` creations with a non-null output pointer return `result`; a count of 0 cancels
// what is left of an earlier injection.
void InjectCreateDeviceFailure(HRESULT result, int count) {
  std::lock_guard lock(gFactoryMutex);
  gInjectedCreateResult = result;
  gInjectedCreateCount = count;
}

// Replaces the script of that kind, including any calls it still had to skip or fail.
void InjectBufferFailure(BufferFailure which, int count, int skip) {
  std::lock_guard lock(gFactoryMutex);
  gBufferScripts[uint32_t(which)] = BufferScript{skip, count};
}

void ClearBufferFailures() {
  std::lock_guard lock(gFactoryMutex);
  for (BufferScript& s : gBufferScripts) s = BufferScript{};
}

// sink_ is initialized from sinkOwner_, so sinkOwner_ has to be declared before it in the class.
RecordingDevice::RecordingDevice(std::shared_ptr<TraceSink> sink, const PresentParameters* parameters)
    : sinkOwner_(std::move(sink)), sink_(sinkOwner_.get()) {
  if (parameters) {
    parameters_ = *parameters;
    // An interval of 0 in the parameters leaves the member's default in place.
    if (parameters->presentationInterval) presentInterval_ = parameters->presentationInterval;
  }
  // State identifiers are byte offsets into a table of 32-bit entries, hence the division by 4.
  renderStates_[rs::kColorWriteEnable / 4] = rs::kColorWriteEnableStart;
  renderStates_[rs::kViewportEnable / 4] = rs::kViewportEnableStart;
  RebaseBlanks();
  // Has to come after the start values above, because it copies the render states into the first
  // frame's initial state.
  SnapshotFrameStart();
}

// Takes the current blank as the one the previous frame was shown at, so counting starts afresh.
// The refresh rate is read first because the clock needs it to give its count.
void RecordingDevice::RebaseBlanks() {
  refreshHz_ = VideoModeRefreshRate();
  blankClock_ = CurrentVerticalBlankClock();
  lastBlank_ = blankClock_->Current(refreshHz_);
}

// Returns the number of the blank the frame is shown at, or 0 without waiting when the interval
// asks for no blanks. With an interval of 2 blanks and the last frame at 100, a present during
// blank 100 waits for max(102, 101) = 102; a late one during blank 105 waits for max(102, 106) =
// 106.
uint64_t RecordingDevice::WaitForPresentBlank() {
  const uint32_t blanks = BlanksForInterval(presentInterval_);
  if (blanks == 0) return 0;
  // A clock a test installed since: count from its blanks.
  if (CurrentVerticalBlankClock() != blankClock_) RebaseBlanks();
  // The frame is shown `blanks` after the previous one, or at the next blank
  // when it comes late; the caller waits for it, as on the console.
  const uint64_t target = std::max(lastBlank_ + blanks, blankClock_->Current(refreshHz_) + 1);
  blankClock_->WaitFor(target, refreshHz_);
  // The target is stored, not the clock's count after the wait, so a thread that wakes late does
  // not shift the pacing of later frames.
  lastBlank_ = target;
  return target;
}

// The kept display picture is the one resource the device holds a reference to; bound targets,
// textures, buffers and shaders are plain pointers and are not released here.
RecordingDevice::~RecordingDevice() {
  if (persisted_ != nullptr) persisted_->Release();
  if (vertexSpace_ != nullptr) XMemFree(vertexSpace_, kDeviceMemoryAttributes);
}

// The assignment may destroy the old sink, so the raw pointer is taken again right after it. A
// null sink turns tracing off.
void RecordingDevice::SetTraceSink(std::shared_ptr<TraceSink> sink) {
  sinkOwner_ = std::move(sink);
  sink_ = sinkOwner_.get();
}

// For calls without a data block. Each argument becomes a DeviceCallArg, which carries one form
// for the trace sink and one for the plug-in's frame.
template <typename... A>
void RecordingDevice::Trace(Op op, A... args) {
  Record(op, nullptr, 0, nullptr, 0, {DeviceCallArg(args)...});
}

void RecordingDevice::TraceData(Op op, const void* data, size_t size,
                                std::initializer_list<DeviceCallArg> args) {
  Record(op, data, size, nullptr, 0, args);
}

// The sink receives `data` only, as a pointer into the caller's memory. The frame receives a copy
// of `data` followed directly by `extra`, so structures passed as `extra` reach the plug-in but
// not the trace.
void RecordingDevice::Record(Op op, const void* data, size_t size, const void* extra, size_t extraSize,
                             std::initializer_list<DeviceCallArg> args) {
  CheckOwner();
  // Resource creation also reaches the device from the loader threads: the
  // frame being described is kept whole under its own lock.
  std::lock_guard<std::recursive_mutex> lock(recordLock_);
  if (sink_) {
    TraceCall call;
    call.op = op;
    size_t n = 0;
    for (const DeviceCallArg& a : args) {
      // Arguments beyond the fixed array are dropped; the frame's copy below has a limit of its
      // own.
      if (n == kMaxTraceArgs) break;
      call.args[n++] = a.traced;
    }
    call.argCount = uint8_t(n);
    call.data = data;
    call.dataSize = size;
    sink_->Append(call);
  }
  // Without a consumer nothing is gathered, so building_ does not grow while nobody takes its
  // frames.
  if (!zorn::GuestFrameConsumerActive()) return;
  zorn::GuestCall call;
  call.op = op;
  size_t n = 0;
  for (const DeviceCallArg& a : args) {
    if (n == zorn::kGuestCallArgs) break;
    call.args[n++] = a.described;
  }
  call.argCount = uint8_t(n);
  // A size that comes with a null pointer must count as 0, or the inserts below would read from
  // null.
  if (data == nullptr) size = 0;
  if (extra == nullptr) extraSize = 0;
  // A frame's data stays below 4 GB: a call that would pass it keeps none.
  if (building_.data.size() + size + extraSize < UINT32_MAX) {
    // Read before the inserts, so it points at this call's first byte. With 100 bytes already
    // stored, 32 of data and 16 of extra give offset 100 and size 48, and the next call's data
    // starts at 148.
    call.dataOffset = uint32_t(building_.data.size());
    call.dataSize = uint32_t(size + extraSize);
    const auto* bytes = static_cast<const uint8_t*>(data);
    building_.data.insert(building_.data.end(), bytes, bytes + size);
    const auto* more = static_cast<const uint8_t*>(extra);
    building_.data.insert(building_.data.end(), more, more + extraSize);
  }
  // The call is added even when its data was left out, so the order of calls stays complete.
  building_.calls.push_back(call);
}

// Describes a new resource to the plug-in, using one record type for all kinds. A null resource,
// as a failed creation gives, is passed over, and so is one created while no consumer is active.
void RecordingDevice::NoteCreated(const Resource* resource) {
  if (!resource || !zorn::GuestFrameConsumerActive()) return;
  zorn::GuestResourceChange change;
  change.type = zorn::GuestResourceChange::Type::Create;
  change.id = resource->id();
  // The kind crosses over by number, so both enumerations must keep the same values.
  change.kind = zorn::GuestResourceKind(uint32_t(resource->kind()));
  switch (resource->kind()) {
    case ResourceKind::Surface: {
      const auto* surface = static_cast<const Surface*>(resource);
      change.width = surface->width;
      change.height = surface->height;
      change.format = surface->format;
      change.multiSample = surface->multiSample;
      break;
    }
    case ResourceKind::Texture:
    case ResourceKind::CubeTexture:
    case ResourceKind::VolumeTexture: {
      const auto* texture = static_cast<const BaseTexture*>(resource);
      change.width = texture->width;
      change.height = texture->height;
      change.depth = texture->depth;
      change.faces = texture->faces;
      change.levels = texture->LevelCount();
      change.format = texture->format;
      change.usage = texture->usage;
      break;
    }
    case ResourceKind::VertexBuffer: {
      const auto* buffer = static_cast<const VertexBuffer*>(resource);
      // A buffer has no dimensions; its length in bytes travels in the width field, here and for
      // index buffers.
      change.width = buffer->length;
      change.usage = buffer->usage;
      break;
    }
    case ResourceKind::IndexBuffer: {
      const auto* buffer = static_cast<const IndexBuffer*>(resource);
      change.width = buffer->length;
      change.usage = buffer->usage;
      change.format = buffer->format;
      break;
    }
    case ResourceKind::VertexDeclaration:
      for (const VertexElement& e : static_cast<const VertexDeclaration*>(resource)->elements)
        change.elements.push_back(
            zorn::GuestVertexElement{e.stream, e.offset, e.type, e.method, e.usage, e.usageIndex});
      break;
    case ResourceKind::Shader: {
      const auto* shader = static_cast<const Shader*>(resource);
      // Shaders borrow fields too: the stage goes in usage and the code in format, next to the
      // source text.
      change.usage = uint32_t(shader->stage);
      change.format = shader->code;
      change.glsl = shader->glsl;
      break;
    }
  }
  zorn::NoteGuestResourceChange(std::move(change));
}

// Sends a copy of the whole buffer, whatever range was locked, so the plug-in never has to merge
// partial writes.
void RecordingDevice::NoteBufferContents(const Resource* resource, const std::vector<uint8_t>& bytes) {
  if (!resource || !zorn::GuestFrameConsumerActive()) return;
  zorn::GuestResourceChange change;
  change.type = zorn::GuestResourceChange::Type::Contents;
  change.id = resource->id();
  change.kind = zorn::GuestResourceKind(uint32_t(resource->kind()));
  change.bytes = bytes;
  zorn::NoteGuestResourceChange(std::move(change));
}

// Only counts calls from other threads than the owner; it does not refuse them. The acquire load
// pairs with the release store in AcquireThreadOwnership, so a thread that sees owned_ set also
// sees the owner's id.
void RecordingDevice::CheckOwner() {
  if (owned_.load(std::memory_order_acquire) &&
      owner_.load(std::memory_order_relaxed) != std::this_thread::get_id())
    foreignCalls_.fetch_add(1, std::memory_order_relaxed);
}

void RecordingDevice::AcquireThreadOwnership() {
  // The id is stored before the flag is raised; in the other order another thread could compare
  // itself with an outdated owner. The call is traced last, when the caller already counts as the
  // owner.
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  owned_.store(true, std::memory_order_release);
  Trace(Op::AcquireThreadOwnership);
}

void RecordingDevice::ReleaseThreadOwnership() {
  // Traced while the ownership still holds, so a release made from a foreign thread is counted.
  Trace(Op::ReleaseThreadOwnership);
  owned_.store(false, std::memory_order_release);
}

// Null parameters fail without a record or a change. Otherwise the render targets and the depth
// surface are unbound, while textures, streams, shaders and states stay as they were.
HRESULT RecordingDevice::Reset(const PresentParameters* parameters) {
  if (!parameters) return kErrorFail;
  Trace(Op::Reset, parameters->backBufferWidth, parameters->backBufferHeight, parameters->backBufferFormat,
        parameters->presentationInterval);
  parameters_ = *parameters;
  targets_.fill(nullptr);
  depthStencil_ = nullptr;
  ++resetCount_;
  RebaseBlanks();  // the video mode may have changed its refresh
  return kOk;
}

// A scripted failure still records the call, with a null resource as its result, so the trace
// shows the attempt. The other creation methods record their failures the same way.
Surface* RecordingDevice::CreateSurface(uint32_t width, uint32_t height, uint32_t format,
                                        uint32_t multiSample, const SurfaceParameters* parameters) {
  SurfaceParameters p = parameters ? *parameters : SurfaceParameters{};
  auto* surface = BufferCallFails(BufferFailure::CreateSurface)
                      ? nullptr
                      : new Surface(width, height, format, multiSample, p);
  Trace(Op::CreateSurface, width, height, format, multiSample, p.baseTile, p.hierarchicalZBase,
        uint32_t(p.colorExpBias), ResArg(surface));
  NoteCreated(surface);
  return surface;
}

// The binding takes no reference; Release clears it when the surface's last reference goes. An
// index out of range is recorded but changes no binding.
void RecordingDevice::SetRenderTarget(uint32_t index, Surface* surface) {
  Trace(Op::SetRenderTarget, index, ResArg(surface));
  if (index < kRenderTargetCount) targets_[index] = surface;
  // A new first target takes its whole surface as the viewport, as the
  // console's library does: a pass that drew into a corner of a small
  // target leaves the next target whole.
  if (index == 0) viewport_ = Viewport{};
}

// Adds a reference for the caller, who has to release it. An unbound slot or an index out of range
// gives null.
Surface* RecordingDevice::GetRenderTarget(uint32_t index) {
  Surface* s = index < kRenderTargetCount ? targets_[index] : nullptr;
  if (s) s->AddRef();
  Trace(Op::GetRenderTarget, index, ResArg(s));
  return s;
}

void RecordingDevice::SetDepthStencilSurface(Surface* surface) {
  Trace(Op::SetDepthStencilSurface, ResArg(surface));
  depthStencil_ = surface;
}

// As with GetRenderTarget, a non-null result carries a reference that belongs to the caller.
Surface* RecordingDevice::GetDepthStencilSurface() {
  Surface* s = depthStencil_;
  if (s) s->AddRef();
  Trace(Op::GetDepthStencilSurface, ResArg(s));
  return s;
}

// Unlike SetRenderTarget with index 0, this leaves the viewport untouched.
void RecordingDevice::DetachTargets() {
  Trace(Op::DetachTargets);
  targets_.fill(nullptr);
  depthStencil_ = nullptr;
}

void RecordingDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                            uint32_t stencil, uint32_t edramOnly) {
  // Without rectangles no data is attached, although the count passed in is still recorded.
  size_t bytes = rects ? size_t(rectCount) * sizeof(Rect) : 0;
  TraceData(Op::Clear, rects, bytes,
            {rectCount, PointerArg(rects), flags, color, FloatArg(z), stencil, edramOnly});
  // Kept for ShowFrame, which reports them with the presented frame. The clear values given to
  // Resolve and EndTiling do not change them.
  if (flags & kClearAllTargets) lastClearColor_ = color;
  if (flags & kClearDepth) lastClearDepth_ = z;
}

void RecordingDevice::Resolve(uint32_t flags, const Rect* sourceRect, Texture* destTexture,
                              const Point* destPoint, uint32_t destLevel, uint32_t destSlice,
                              const Vector4* clearColor, float clearZ, uint32_t clearStencil,
                              const void* parameters) {
  // The caller's structures live only as long as the call, so their values are copied into one
  // block for the plug-in, which paints later. A part whose pointer is null keeps its initial
  // values.
  zorn::GuestResolveData extra;
  if (sourceRect) {
    extra.sourceRect[0] = sourceRect->left;
    extra.sourceRect[1] = sourceRect->top;
    extra.sourceRect[2] = sourceRect->right;
    extra.sourceRect[3] = sourceRect->bottom;
  }
  if (destPoint) {
    extra.destPoint[0] = destPoint->x;
    extra.destPoint[1] = destPoint->y;
  }
  if (clearColor) {
    extra.clearColor[0] = clearColor->x;
    extra.clearColor[1] = clearColor->y;
    extra.clearColor[2] = clearColor->z;
    extra.clearColor[3] = clearColor->w;
  }
  Record(Op::Resolve, nullptr, 0, &extra, sizeof extra,
         {flags, PointerArg(sourceRect), ResArg(destTexture), PointerArg(destPoint), destLevel, destSlice,
          PointerArg(clearColor), FloatArg(clearZ), clearStencil, PointerArg(parameters)});
  if (destTexture) ++destTexture->resolveCount;
}

// Recorded before ShowFrame because ShowFrame closes the frame: the Present call has to be the
// last one of the frame it ends. The number recorded is the one ShowFrame is about to assign.
void RecordingDevice::Present() {
  Trace(Op::Present, presentCount_ + 1);
  ShowFrame();
}

// Ends the current frame. The order matters: the description is moved out, the previous frame is
// waited for if a screenshot is near, the frame is submitted, the next one is started from a new
// snapshot, due screenshots are written, and only then does the caller wait for its blank.
void RecordingDevice::ShowFrame() {
  ++presentCount_;
  lastFrame_.frameNumber = presentCount_;
  lastFrame_.clearColorArgb = lastClearColor_;
  lastFrame_.clearDepth = lastClearDepth_;
  lastFrame_.viewport = viewport_;
  // A viewport without a size stands for the whole picture, so the back buffer's dimensions are
  // reported in its place.
  if (viewport_.width <= 0 || viewport_.height <= 0) {
    lastFrame_.viewport =
        Viewport{0, 0, float(parameters_.backBufferWidth), float(parameters_.backBufferHeight), 0, 1};
  }
  lastFrame_.presentInterval = presentInterval_;
  // The host's GPU plug-in paints each presented frame, in order.
  zorn::GuestFrame frame;
  frame.frameNumber = lastFrame_.frameNumber;
  frame.clearColorArgb = lastFrame_.clearColorArgb;
  frame.clearDepth = lastFrame_.clearDepth;
  frame.viewportX = int32_t(lastFrame_.viewport.x);
  frame.viewportY = int32_t(lastFrame_.viewport.y);
  frame.viewportWidth = uint32_t(lastFrame_.viewport.width);
  frame.viewportHeight = uint32_t(lastFrame_.viewport.height);
  frame.presentInterval = lastFrame_.presentInterval;
  frame.backBufferWidth = parameters_.backBufferWidth;
  frame.backBufferHeight = parameters_.backBufferHeight;
  // The lock lasts for this if statement only, so the waits further down do not hold up other
  // threads that record calls.
  if (std::lock_guard<std::recursive_mutex> lock(recordLock_); zorn::GuestFrameConsumerActive()) {
    SendWrittenTextureLevels();
    frame.described = true;
    frame.initialState = building_.initialState;
    // Moved, not copied, as a frame's calls and data can be large; SnapshotFrameStart gives
    // building_ a new, empty frame afterwards.
    frame.calls = std::move(building_.calls);
    frame.data = std::move(building_.data);
  }
  // Before a test's picture, the plug-in paints every frame: a frame's
  // picture can carry what earlier frames drew (a glow kept from frame to
  // frame), and a plug-in slower than the presents passes over the oldest
  // ones, so the frames it passed over would follow the host's speed. The frame before
  // this one is waited for (its painting runs beside this frame's work).
  const auto current = zorn::xapi::CurrentTestFrame();
  const auto nextShot = zorn::xapi::NextScreenshotFrame();
  // Written as a sum so that nothing goes below zero when a screenshot is due very early. Were the
  // lead 10 frames and the next shot at frame 100, this would hold from frame 90 on.
  const bool leadUp = current && nextShot && *current + zorn::xapi::kScreenshotPaintedLeadFrames >= *nextShot;
  // The conditions are ordered so that the wait runs only when all the cheaper ones hold; the
  // first present has no frame before it to wait for. Waits that were ended on purpose give no
  // warning.
  if (leadUp && zorn::GuestFrameConsumerActive() && frame.described && presentCount_ > 1 &&
      !paintWaitGivenUp_ &&
      !zorn::WaitGuestFramePainted(presentCount_ - 1, zorn::xapi::kScreenshotWaitMilliseconds) &&
      !zorn::GuestFrameWaitsEnded()) {
    static const zorn::LogCategoryId log = zorn::RegisterLogCategory("gpu");
    ZORN_LOG(log, spdlog::level::warn,
             "frame {}: the GPU plug-in did not paint the frame before it; no frame is waited for any more",
             presentCount_);
    // Stays set, so a plug-in that has stopped painting costs one full timeout and not one for
    // each further frame.
    paintWaitGivenUp_ = true;
  }
  // The game thread is held in game frame N while this present shows what
  // frame N - 1 drew.
  std::vector<std::string> shots;
  // Game frame 0 has no frame before it, so it takes no pictures. In game frame 8 the pictures due
  // for frame 7 are taken.
  if (zorn::xapi::ScreenshotsWanted() && current && *current > 0)
    shots = zorn::xapi::TakeDueScreenshots(*current - 1);
  // A capture is requested only when the plug-in also gets the calls to draw from; otherwise
  // WriteScreenshots reports that there is no picture.
  frame.capture = !shots.empty() && frame.described;
  // What the game read in that frame reaches the screen with this one.
  frame.shownGameFrame = current && *current > 0 ? int64_t(*current) - 1 : -1;
  // Both values are copied out because the frame is moved away by the submission below.
  const bool capture = frame.capture;
  const uint64_t number = frame.frameNumber;
  // The frame goes to the plug-in before the vertical blank it waits for:
  // its picture is complete, so the window need not show it later than the
  // console would (the blank still paces the caller).
  zorn::SubmitGuestFrame(std::move(frame));
  // Comes after the move above, and the state at this point is exactly what the next frame's calls
  // start from.
  SnapshotFrameStart();
  // Must follow the submission, as it waits for the plug-in to paint this very frame.
  if (!shots.empty()) WriteScreenshots(capture, number, shots);
  // Known only after the wait, so it is found in lastFrame_ and not in the frame the plug-in
  // received.
  lastFrame_.verticalBlank = WaitForPresentBlank();
}

// One captured picture serves all the paths, so the wait happens once at most. Failures are logged
// for each path and do not stop the present.
void RecordingDevice::WriteScreenshots(bool captured, uint64_t frameNumber,
                                       const std::vector<std::string>& paths) {
  static const zorn::LogCategoryId log = zorn::RegisterLogCategory("gpu");
  std::optional<zorn::GuestPicture> picture;
  if (captured) picture = zorn::WaitGuestFrameCapture(frameNumber, zorn::xapi::kScreenshotWaitMilliseconds);
  for (const std::string& path : paths) {
    if (!captured) {
      ZORN_LOG(log, spdlog::level::warn, "screenshot {}: no GPU plug-in draws the frames; not written", path);
    } else if (!picture || picture->rgba.empty()) {
      ZORN_LOG(log, spdlog::level::warn, "screenshot {}: the GPU plug-in did not show the frame; not written",
               path);
    } else if (!zorn::WritePngRgba(path, picture->width, picture->height, picture->rgba)) {
      ZORN_LOG(log, spdlog::level::warn, "screenshot {}: cannot be written", path);
    } else {
      ZORN_LOG(log, spdlog::level::info, "screenshot {}: {} x {}", path, picture->width, picture->height);
    }
  }
}

// Starts an empty frame and, for a consumer, fills in the complete device state. The plug-in can
// then replay the frame's calls from this state without having seen earlier frames.
void RecordingDevice::SnapshotFrameStart() {
  std::lock_guard<std::recursive_mutex> lock(recordLock_);
  building_ = zorn::GuestFrame{};
  if (!zorn::GuestFrameConsumerActive()) return;
  zorn::GuestDeviceState& st = building_.initialState;
  // The copies below write into plain arrays without bounds of their own, so a count that differs
  // has to stop the build.
  static_assert(sizeof st.renderStates / sizeof st.renderStates[0] == kRenderStateCount);
  static_assert(sizeof st.samplerStates / sizeof st.samplerStates[0] == kSamplerCount);
  static_assert(sizeof st.floatStore / sizeof st.floatStore[0] == kFloatConstantStoreCount);
  static_assert(sizeof st.boolWords / sizeof st.boolWords[0] == kBoolConstantWords);
  std::copy(renderStates_.begin(), renderStates_.end(), st.renderStates);
  for (uint32_t s = 0; s < kSamplerCount; ++s)
    std::copy(samplerStates_[s].begin(), samplerStates_[s].end(), st.samplerStates[s]);
  for (uint32_t r = 0; r < kFloatConstantStoreCount; ++r)
    std::copy(floatStore_[r].begin(), floatStore_[r].end(), st.floatStore[r]);
  std::copy(boolBits_.begin(), boolBits_.end(), st.boolWords);
  // Resources are noted by id, with 0 for nothing bound, so the frame holds no pointers to objects
  // that may be gone when it is painted.
  auto idOf = [](const Resource* r) { return r ? r->id() : uint64_t(0); };
  // Of the render targets only the first is part of the initial state.
  st.renderTarget = idOf(targets_[0]);
  st.depthStencil = idOf(depthStencil_);
  for (uint32_t s = 0; s < kSamplerCount; ++s) st.textures[s] = idOf(textures_[s]);
  st.vertexDeclaration = idOf(declaration_);
  st.indices = idOf(indices_);
  st.vertexShader = idOf(vertexShader_);
  st.pixelShader = idOf(pixelShader_);
  for (uint32_t s = 0; s < kStreamCount; ++s)
    st.streams[s] =
        zorn::GuestDeviceState::Stream{idOf(streams_[s].buffer), streams_[s].offset, streams_[s].stride};
  const float vp[6] = {viewport_.x,      viewport_.y,    viewport_.width,
                       viewport_.height, viewport_.minZ, viewport_.maxZ};
  std::copy(vp, vp + 6, st.viewport);
  st.scissor[0] = scissor_.left;
  st.scissor[1] = scissor_.top;
  st.scissor[2] = scissor_.right;
  st.scissor[3] = scissor_.bottom;
  st.halfPixelOffset = halfPixelOffset_;
  st.predication = predication_;
  // The flag goes along with the value because a reset index of 0 could otherwise not be told from
  // one never set.
  st.resetIndexSet = resetIndexSet_;
  st.resetIndex = settings_[uint32_t(DeviceSetting::PrimitiveResetIndex)];
  st.gammaRampSet = gammaSet_;
  std::copy(gamma_.red, gamma_.red + 256, st.gammaRamp[0]);
  std::copy(gamma_.green, gamma_.green + 256, st.gammaRamp[1]);
  std::copy(gamma_.blue, gamma_.blue + 256, st.gammaRamp[2]);
}

void RecordingDevice::SetPresentInterval(uint32_t interval) {
  Trace(Op::SetPresentInterval, interval);
  // Takes effect at the next present, which reads the interval anew; the count of blanks is not
  // restarted.
  presentInterval_ = interval;
}

void RecordingDevice::SetShaderGPRAllocation(uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) {
  Trace(Op::SetShaderGPRAllocation, flags, vertexCount, pixelCount);
  gprFlags_ = flags;
  // Both counts at 0 ask for the default split of 64 and 64. A single 0 is taken literally: (0,
  // 96) stores 0 and 96.
  gprVertex_ = (vertexCount == 0 && pixelCount == 0) ? 64 : vertexCount;
  gprPixel_ = (vertexCount == 0 && pixelCount == 0) ? 64 : pixelCount;
}

// The identifier selects the setter by its byte offset in the table: one
// that is not a multiple of 4 or lies past the table selects none.
void RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
  // Recorded before the check, so identifiers that select nothing still show up. State 8 writes
  // entry 2; state 10 is not a multiple of 4 and writes none.
  Trace(Op::SetRenderState, state, value);
  if (state % 4 == 0 && state / 4 < kRenderStateCount) renderStates_[state / 4] = value;
}

void RecordingDevice::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
  Trace(Op::SetSamplerState, sampler, state, value);
  if (sampler < kSamplerCount && state % 4 == 0 && state / 4 < kSamplerStateCount) {
    samplerStates_[sampler][state / 4] = value;
    // One bit per sampler, cleared again by the next draw. Sampler 3 sets the value 8.
    fetchDirty_ |= uint64_t(1) << sampler;
  }
}

// Reads without recording a call; GetRenderState is the recorded form. An identifier that selects
// nothing reads as 0, just like a state that holds 0.
uint32_t RecordingDevice::RenderState(uint32_t state) const {
  return (state % 4 == 0 && state / 4 < kRenderStateCount) ? renderStates_[state / 4] : 0;
}

uint32_t RecordingDevice::SamplerState(uint32_t sampler, uint32_t state) const {
  return (sampler < kSamplerCount && state % 4 == 0 && state / 4 < kSamplerStateCount)
             ? samplerStates_[sampler][state / 4]
             : 0;
}

// The array ends at the entry whose stream is kEndStream. That entry has to lie within the first
// kMaxVertexElements, so a declaration holds at most one element fewer than that. A null array or
// a missing end gives null.
VertexDeclaration* RecordingDevice::CreateVertexDeclaration(const VertexElement* elements) {
  VertexDeclaration* decl = nullptr;
  if (elements) {
    std::vector<VertexElement> list;
    for (size_t i = 0; i < kMaxVertexElements; ++i) {
      if (elements[i].stream == kEndStream) {
        decl = new VertexDeclaration(std::move(list));
        break;
      }
      list.push_back(elements[i]);
    }
  }
  Trace(Op::CreateVertexDeclaration, PointerArg(elements), ResArg(decl));
  NoteCreated(decl);
  return decl;
}

void RecordingDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
  Trace(Op::SetVertexDeclaration, ResArg(declaration));
  declaration_ = declaration;
}

void RecordingDevice::SetIndices(IndexBuffer* buffer) {
  Trace(Op::SetIndices, ResArg(buffer));
  indices_ = buffer;
}

// The fetch mask is only recorded. The buffer is bound without a reference, as everywhere in this
// class.
void RecordingDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride,
                                      uint64_t fetchMask) {
  Trace(Op::SetStreamSource, stream, ResArg(buffer), offset, stride, fetchMask);
  if (stream < kStreamCount) streams_[stream] = Stream{buffer, offset, stride};
}

void RecordingDevice::DrawIndexedPrimitive(uint32_t primitiveType, int32_t baseVertex, uint32_t startIndex,
                                           uint32_t indexCount) {
  // The signed base vertex is recorded by its bit pattern: -1 becomes 0xFFFFFFFF, and a reader has
  // to convert it back.
  Trace(Op::DrawIndexedPrimitive, primitiveType, uint32_t(baseVertex), startIndex, indexCount);
  UploadDirtyState();
}

// Nothing is sent anywhere: a draw is taken to consume all pending state, so the marks are simply
// cleared.
void RecordingDevice::UploadDirtyState() {
  vertexDirty_ = pixelDirty_ = 0;
  boolsPending_ = false;
  fetchDirty_ = 0;
}

// Lends the caller a block for inline vertices, which EndVertices records. The pointer belongs to
// the device, and a later BeginVertices may free or clear the block. A refused request is still
// recorded.
void* RecordingDevice::BeginVertices(uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) {
  // Both factors are read as signed and widened first, so the product cannot overflow. 4 vertices
  // of 20 bytes give 80; a count of 0xFFFFFFFF with stride 16 gives -16 and is refused.
  int64_t bytes = int64_t(int32_t(vertexCount)) * int64_t(int32_t(stride));
  Trace(Op::BeginVertices, primitiveType, vertexCount, stride);
  if (bytes < 0 || uint64_t(bytes) > kMaxVertexSpace) return nullptr;
  // The block is kept while its usable size holds the request.
  if (vertexSpace_ == nullptr || XMemSize(vertexSpace_, kDeviceMemoryAttributes) < uint64_t(bytes)) {
    // The old block is freed before the new one is requested, since its contents are not needed
    // again.
    if (vertexSpace_ != nullptr) XMemFree(vertexSpace_, kDeviceMemoryAttributes);
    vertexSpace_ = static_cast<uint8_t*>(XMemAlloc(DWORD(bytes), kDeviceMemoryAttributes));
    if (vertexSpace_ == nullptr) return nullptr;
  }
  // A reused block still holds earlier vertices; clearing it keeps them out of any part the caller
  // leaves unwritten.
  std::memset(vertexSpace_, 0, size_t(bytes));
  // The requested size is kept because the block may be larger, and EndVertices must record only
  // this request's bytes.
  vertexBytes_ = size_t(bytes);
  vertexPrimitive_ = primitiveType;
  vertexCount_ = vertexCount;
  vertexStride_ = stride;
  inVertices_ = true;
  return vertexSpace_;
}

void RecordingDevice::EndVertices() {
  // Without an open block the bare call is recorded, and it does not count as a draw: the dirty
  // marks stay.
  if (!inVertices_) {
    Trace(Op::EndVertices);
    return;
  }
  // The vertices are read here and not in BeginVertices, because the caller fills the block
  // between the two calls.
  TraceData(Op::EndVertices, vertexSpace_, vertexBytes_, {vertexPrimitive_, vertexCount_, vertexStride_});
  inVertices_ = false;
  UploadDirtyState();
}

void RecordingDevice::SetViewport(const Viewport* viewport) {
  // A null pointer leaves no record and no change; SetScissorRect does the same.
  if (!viewport) return;
  Trace(Op::SetViewport, FloatArg(viewport->x), FloatArg(viewport->y), FloatArg(viewport->width),
        FloatArg(viewport->height), FloatArg(viewport->minZ), FloatArg(viewport->maxZ));
  viewport_ = *viewport;
}

void RecordingDevice::SetScissorRect(const Rect* rect) {
  if (!rect) return;
  Trace(Op::SetScissorRect, uint32_t(rect->left), uint32_t(rect->top), uint32_t(rect->right),
        uint32_t(rect->bottom));
  scissor_ = *rect;
}

// The texture is bound without a reference and Release unbinds it when it goes away. The dirty bit
// follows from the sampler index; the mask passed in is only recorded.
void RecordingDevice::SetTexture(uint32_t sampler, BaseTexture* texture, uint64_t samplerMask) {
  Trace(Op::SetTexture, sampler, ResArg(texture), samplerMask);
  if (sampler < kSamplerCount) {
    textures_[sampler] = texture;
    fetchDirty_ |= uint64_t(1) << sampler;
  }
}

// Copies entries of four floats, 16 bytes each. The 64-bit counter keeps firstEntry + i from
// wrapping, and entries past the end are dropped: starting at the last entry with a count of 3
// stores one. Null data stores nothing.
void RecordingDevice::StoreFloats(uint32_t firstEntry, const float* data, uint32_t count) {
  for (uint64_t i = 0; data && i < count && firstEntry + i < kFloatConstantStoreCount; ++i)
    std::memcpy(floatStore_[firstEntry + i].data(), data + 4 * i, 16);
}

// Each input word supplies one bit, its lowest, and the other bits of the target word are
// preserved. Bit 37 lands in word 1 (37 >> 5) at position 5 (37 & 31).
void RecordingDevice::SetBoolBits(uint32_t firstBit, const uint32_t* data, uint32_t count) {
  for (uint64_t i = 0; data && i < count && firstBit + i < kBoolConstantBitCount; ++i) {
    const uint32_t b = uint32_t(firstBit + i);
    boolBits_[b >> 5] = (boolBits_[b >> 5] & ~(1u << (b & 31))) | ((data[i] & 1u) << (b & 31));
  }
  boolsPending_ = true;
}

void RecordingDevice::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count,
                                               uint64_t mask) {
  size_t bytes = data ? size_t(count) * 16 : 0;
  TraceData(Op::SetVertexShaderConstantF, data, bytes, {first, count, mask});
  StoreFloats(first, data, count);
  // The dirty mask is the caller's own and is not derived from the register range.
  vertexDirty_ |= mask;
}

void RecordingDevice::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count,
                                              uint64_t mask) {
  size_t bytes = data ? size_t(count) * 16 : 0;
  TraceData(Op::SetPixelShaderConstantF, data, bytes, {first, count, mask});
  // Both stages share one store: pixel registers follow the vertex ones, so pixel register 3 is
  // entry kFloatRegisterCount + 3. The check also keeps a huge first register from wrapping round
  // into the vertex part.
  if (first < kFloatRegisterCount) StoreFloats(kFloatRegisterCount + first, data, count);
  pixelDirty_ |= mask;
}

void RecordingDevice::SetVertexShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) {
  size_t bytes = data ? size_t(count) * 4 : 0;
  TraceData(Op::SetVertexShaderConstantB, data, bytes, {first, count});
  SetBoolBits(first, data, count);
}

void RecordingDevice::SetPixelShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) {
  size_t bytes = data ? size_t(count) * 4 : 0;
  TraceData(Op::SetPixelShaderConstantB, data, bytes, {first, count});
  // The pixel stage's bits follow the vertex stage's in the same words. An out-of-range first
  // register does not even mark the bits as pending.
  if (first < kBoolRegisterCount) SetBoolBits(kBoolRegisterCount + first, data, count);
}

VertexBuffer* RecordingDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t pool) {
  VertexBuffer* vb = nullptr;
  // The device's own failure counter is spent before the shared script is asked, so one call never
  // uses up both. A buffer that is too long fails without touching the script.
  if (failCreates_ > 0) {
    --failCreates_;
  } else if (length <= kMaxVertexSpace && !BufferCallFails(BufferFailure::CreateVertexBuffer)) {
    vb = new VertexBuffer(length, usage);
  }
  Trace(Op::CreateVertexBuffer, length, usage, pool, ResArg(vb));
  NoteCreated(vb);
  return vb;
}

IndexBuffer* RecordingDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format,
                                                uint32_t pool) {
  IndexBuffer* ib = nullptr;
  // Same order of failures as in CreateVertexBuffer, with the same counter, so vertex and index
  // buffers use it up together.
  if (failCreates_ > 0) {
    --failCreates_;
  } else if (length <= kMaxVertexSpace && !BufferCallFails(BufferFailure::CreateIndexBuffer)) {
    ib = new IndexBuffer(length, usage, format);
  }
  Trace(Op::CreateIndexBuffer, length, usage, format, pool, ResArg(ib));
  NoteCreated(ib);
  return ib;
}

// Fails only through the shared script; failCreates_ does not apply to textures. The address and
// flags are recorded and have no other effect.
Texture* RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        uint32_t format, uint32_t pool, uint32_t address, uint32_t flags) {
  auto* tex = BufferCallFails(BufferFailure::CreateTexture)
                  ? nullptr
                  : new Texture(width, height, levels, usage, format, pool);
  Trace(Op::CreateTexture, width, height, levels, usage, format, pool, address, flags, ResArg(tex));
  NoteCreated(tex);
  return tex;
}

// Returns a pointer straight into the buffer's storage. Only the offset is checked, and an offset
// equal to the length is accepted and points at the end; the size and flags are only recorded. The
// script counts only calls whose buffer and offset are valid.
void* RecordingDevice::LockVertexBuffer(VertexBuffer* buffer, uint32_t offset, uint32_t size,
                                        uint32_t flags) {
  void* p = nullptr;
  if (failLocks_ > 0) {
    --failLocks_;
  } else if (buffer && offset <= buffer->length && !BufferCallFails(BufferFailure::LockVertexBuffer)) {
    buffer->locked = true;
    p = buffer->data.data() + offset;
  }
  Trace(Op::LockVertexBuffer, ResArg(buffer), offset, size, flags);
  return p;
}

// Shares failLocks_ with LockVertexBuffer, but has a script kind of its own.
void* RecordingDevice::LockIndexBuffer(IndexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t flags) {
  void* p = nullptr;
  if (failLocks_ > 0) {
    --failLocks_;
  } else if (buffer && offset <= buffer->length && !BufferCallFails(BufferFailure::LockIndexBuffer)) {
    buffer->locked = true;
    p = buffer->data.data() + offset;
  }
  Trace(Op::LockIndexBuffer, ResArg(buffer), offset, size, flags);
  return p;
}

void RecordingDevice::UnlockVertexBuffer(VertexBuffer* buffer) {
  Trace(Op::UnlockVertexBuffer, ResArg(buffer));
  if (buffer) {
    buffer->locked = false;
    // The caller writes through the locked pointer unseen, so the unlock is the point at which the
    // new contents can be passed on.
    NoteBufferContents(buffer, buffer->data);
  }
}

void RecordingDevice::UnlockIndexBuffer(IndexBuffer* buffer) {
  Trace(Op::UnlockIndexBuffer, ResArg(buffer));
  if (buffer) {
    buffer->locked = false;
    NoteBufferContents(buffer, buffer->data);
  }
}

void RecordingDevice::Release(Resource* resource) {
  Trace(Op::Release, ResArg(resource));
  if (!resource) return;
  // A resource that goes away must not stay bound.
  if (resource->RefCount() == 1) {
    for (auto& t : targets_)
      if (t == resource) t = nullptr;
    if (depthStencil_ == resource) depthStencil_ = nullptr;
    for (auto& t : textures_)
      if (t == resource) t = nullptr;
    for (auto& s : streams_)
      if (s.buffer == resource) s.buffer = nullptr;
    if (declaration_ == resource) declaration_ = nullptr;
    if (indices_ == resource) indices_ = nullptr;
    if (vertexShader_ == resource) vertexShader_ = nullptr;
    if (pixelShader_ == resource) pixelShader_ = nullptr;
  }
  resource->Release();
}

// The source text is copied into the shader, so the caller's view need not outlive the call. The
// trace gets only stage, code and resource; the text reaches the plug-in through NoteCreated.
Shader* RecordingDevice::CreateShader(ShaderStage stage, uint32_t code, std::string_view glsl) {
  auto* shader = new Shader(stage, code, std::string(glsl));
  Trace(Op::CreateShader, uint32_t(stage), code, ResArg(shader));
  NoteCreated(shader);
  return shader;
}

void RecordingDevice::SetVertexShader(Shader* shader) {
  Trace(Op::SetVertexShader, ResArg(shader));
  vertexShader_ = shader;
}

void RecordingDevice::SetPixelShader(Shader* shader) {
  Trace(Op::SetPixelShader, ResArg(shader));
  pixelShader_ = shader;
}

// Only recorded: neither the texture nor the device state changes here.
void RecordingDevice::CopyFrontBuffer(Texture* destTexture, float constant) {
  Trace(Op::CopyFrontBuffer, ResArg(destTexture), FloatArg(constant));
}

HRESULT RecordingDevice::PersistDisplay(Texture* texture, const uint32_t displayRecord[kDisplayRecordWords]) {
  // Without a record there are no words to trace, so the call is noted with the texture alone and
  // fails.
  if (displayRecord == nullptr) {
    Trace(Op::PersistDisplay, ResArg(texture));
    return kErrorFail;
  }
  Trace(Op::PersistDisplay, ResArg(texture), displayRecord[0], displayRecord[1], displayRecord[2],
        displayRecord[3], displayRecord[4], displayRecord[5], displayRecord[6]);
  if (texture == nullptr) return kErrorFail;
  // The new picture replaces a kept one.
  texture->AddRef();
  // The new reference is taken before the old one is dropped. If the same texture is kept again
  // and its count is 1, it goes to 2 and back to 1; the other order would destroy it.
  if (persisted_ != nullptr) persisted_->Release();
  persisted_ = texture;
  std::copy(displayRecord, displayRecord + kDisplayRecordWords, persistedRecord_.begin());
  return kOk;
}

void RecordingDevice::SetDeviceSetting(DeviceSetting setting, uint32_t value) {
  Trace(Op::SetDeviceSetting, uint32_t(setting), value);
  if (uint32_t(setting) < kDeviceSettingCount) settings_[uint32_t(setting)] = value;
  // Remembered apart from the value, so that a reset index set to 0 still counts as set.
  if (setting == DeviceSetting::PrimitiveResetIndex) resetIndexSet_ = true;
}

void RecordingDevice::MarkSamplerFetchConstantDirty(uint32_t sampler) {
  Trace(Op::MarkSamplerFetchConstantDirty, sampler);
  if (sampler < kSamplerCount) fetchDirty_ |= uint64_t(1) << sampler;
}

void RecordingDevice::UnsetAll() {
  Trace(Op::UnsetAll);
  // Only samplers that had a texture become dirty, so this has to run before the textures are
  // cleared. Render states, constants and the viewport are kept.
  for (uint32_t s = 0; s < kSamplerCount; ++s)
    if (textures_[s]) fetchDirty_ |= uint64_t(1) << s;
  textures_.fill(nullptr);
  streams_.fill(Stream{});
  indices_ = nullptr;
  declaration_ = nullptr;
  vertexShader_ = pixelShader_ = nullptr;
  targets_.fill(nullptr);
  depthStencil_ = nullptr;
}

void RecordingDevice::BeginTiling(uint32_t flags, uint32_t tileCount, const Rect* tileRects,
                                  const Vector4* clearColor, float clearZ, uint32_t clearStencil) {
  size_t bytes = tileRects ? size_t(tileCount) * sizeof(Rect) : 0;
  // The plug-in gets the tile rectangles with the clear color appended: for two tiles, two Rect
  // records and then one Vector4. The trace sink sees the rectangles only.
  Record(Op::BeginTiling, tileRects, bytes, clearColor, clearColor ? sizeof *clearColor : 0,
         {flags, tileCount, PointerArg(tileRects), PointerArg(clearColor), FloatArg(clearZ), clearStencil});
  tiling_ = true;
  // Each tiling pass starts without a predication mask, and EndTiling clears it again, so a mask
  // does not carry over to later draws.
  predication_ = 0;
  lastClearDepth_ = clearZ;
}

void RecordingDevice::SetPredication(uint32_t mask) {
  Trace(Op::SetPredication, mask);
  predication_ = mask;
}

void RecordingDevice::EndTiling(uint32_t resolveFlags, const Rect* resolveRects, Texture* destTexture,
                                const Vector4* clearColor, float clearZ, uint32_t clearStencil,
                                const void* parameters) {
  // Shares the data layout of Resolve, but fills in only the clear color; the source rectangle and
  // destination point keep their initial values.
  zorn::GuestResolveData extra;
  if (clearColor) {
    extra.clearColor[0] = clearColor->x;
    extra.clearColor[1] = clearColor->y;
    extra.clearColor[2] = clearColor->z;
    extra.clearColor[3] = clearColor->w;
  }
  Record(Op::EndTiling, nullptr, 0, &extra, sizeof extra,
         {resolveFlags, PointerArg(resolveRects), ResArg(destTexture), PointerArg(clearColor),
          FloatArg(clearZ), clearStencil, PointerArg(parameters)});
  if (destTexture) ++destTexture->resolveCount;
  tiling_ = false;
  predication_ = 0;
}

// Ends a frame as Present does and also notes the front buffer. The trace again comes first, so
// the call belongs to the frame it closes.
void RecordingDevice::Swap(Texture* frontBuffer) {
  Trace(Op::Swap, ResArg(frontBuffer), presentCount_ + 1);
  swapped_ = frontBuffer;
  ShowFrame();
}

void RecordingDevice::SetGammaRamp(uint32_t flags, const GammaRampRecord* ramp) {
  // A null ramp is recorded and leaves the current ramp in force.
  if (!ramp) {
    Trace(Op::SetGammaRamp, flags, PointerArg(ramp));
    return;
  }
  TraceData(Op::SetGammaRamp, ramp, sizeof *ramp, {flags, PointerArg(ramp)});
  gamma_ = *ramp;
  gammaFlags_ = flags;
  // Tells the plug-in, through the next snapshot, that the ramp is one the caller chose.
  gammaSet_ = true;
}

uint32_t RecordingDevice::GetHalfPixelOffset() {
  Trace(Op::GetHalfPixelOffset, halfPixelOffset_);
  return halfPixelOffset_;
}

void RecordingDevice::SetHalfPixelOffset(uint32_t value) {
  Trace(Op::SetHalfPixelOffset, value);
  // Only the lowest bit is kept, so 3 stores 1 and 2 stores 0, while the record above holds the
  // value as passed.
  halfPixelOffset_ = value & 1u;
}

// Readers of the screen-space quads.
void RecordingDevice::GetViewport(Viewport* viewport) {
  Trace(Op::GetViewport);
  if (!viewport) return;
  *viewport = viewport_;
  // Mended: a viewport never set covers render target 0 (the back buffer
  // when none is bound) with the whole depth range, as the replay draws it;
  // answering the empty one made every quad placed from it empty.
  if (viewport_.width <= 0 || viewport_.height <= 0) {
    const Surface* target = targets_[0];
    *viewport = Viewport{0,
                         0,
                         float(target ? target->width : parameters_.backBufferWidth),
                         float(target ? target->height : parameters_.backBufferHeight),
                         0,
                         1};
  }
}

uint32_t RecordingDevice::GetRenderState(uint32_t state) {
  // Read before recording, so the trace also holds the answer the caller got.
  const uint32_t value = RenderState(state);
  Trace(Op::GetRenderState, state, value);
  return value;
}

}  // namespace d3d
