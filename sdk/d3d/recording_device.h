// The recording device: performs each call on simple host-side state
// (bound targets and buffers, render and sampler states, register files,
// buffer contents) and reports it, with its arguments, to a trace sink.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "runtime/guest_frame.h"
#include "sdk/d3d/d3d_device.h"
#include "sdk/d3d/trace.h"
#include "sdk/d3d/vertical_blank.h"

namespace d3d {

// What a present shows: the colour of the frame's last clear and the last
// viewport set, numbered from 1.
struct PresentedFrame {
  uint64_t frameNumber = 0;
  uint32_t clearColorArgb = 0;
  float clearDepth = 0;
  Viewport viewport;
  uint32_t presentInterval = 1;
  uint64_t verticalBlank = 0;  // the blank it was shown at (none for an immediate present)
};

// An argument of a recorded call: its value in the trace and in the frame
// description (a resource as its id, another pointer as 1 when given).
struct DeviceCallArg {
  uint64_t traced = 0;
  uint64_t described = 0;
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> DeviceCallArg(T value)
      : traced(uint64_t(value)), described(uint64_t(value)) {}
  DeviceCallArg(uint64_t tracedValue, uint64_t describedValue)
      : traced(tracedValue), described(describedValue) {}
};
inline DeviceCallArg ResArg(const Resource* resource) {
  return DeviceCallArg(PtrArg(resource), resource ? resource->id() : 0);
}
inline DeviceCallArg PointerArg(const void* pointer) {
  return DeviceCallArg(PtrArg(pointer), pointer ? 1 : 0);
}

class RecordingDevice final : public Device {
 public:
  explicit RecordingDevice(std::shared_ptr<TraceSink> sink, const PresentParameters* parameters = nullptr);
  ~RecordingDevice() override;

  void SetTraceSink(std::shared_ptr<TraceSink> sink);

  void AcquireThreadOwnership() override;
  void ReleaseThreadOwnership() override;
  HRESULT Reset(const PresentParameters* parameters) override;
  Surface* CreateSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                         const SurfaceParameters* parameters) override;
  void SetRenderTarget(uint32_t index, Surface* surface) override;
  Surface* GetRenderTarget(uint32_t index) override;
  void SetDepthStencilSurface(Surface* surface) override;
  Surface* GetDepthStencilSurface() override;
  void DetachTargets() override;
  void Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil,
             uint32_t edramOnly) override;
  void Resolve(uint32_t flags, const Rect* sourceRect, Texture* destTexture, const Point* destPoint,
               uint32_t destLevel, uint32_t destSlice, const Vector4* clearColor, float clearZ,
               uint32_t clearStencil, const void* parameters) override;
  void Present() override;
  void SetPresentInterval(uint32_t interval) override;
  void SetShaderGPRAllocation(uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) override;
  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override;
  VertexDeclaration* CreateVertexDeclaration(const VertexElement* elements) override;
  void SetVertexDeclaration(VertexDeclaration* declaration) override;
  void SetIndices(IndexBuffer* buffer) override;
  void SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride,
                       uint64_t fetchMask) override;
  void DrawIndexedPrimitive(uint32_t primitiveType, int32_t baseVertex, uint32_t startIndex,
                            uint32_t indexCount) override;
  void* BeginVertices(uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) override;
  void EndVertices() override;
  void SetViewport(const Viewport* viewport) override;
  void SetScissorRect(const Rect* rect) override;
  void SetTexture(uint32_t sampler, BaseTexture* texture, uint64_t samplerMask) override;
  void SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count,
                                uint64_t groupMask) override;
  void SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count,
                               uint64_t groupMask) override;
  void SetVertexShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) override;
  void SetPixelShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) override;
  VertexBuffer* CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t pool) override;
  IndexBuffer* CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool) override;
  Texture* CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool, uint32_t address, uint32_t flags) override;
  void* LockVertexBuffer(VertexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t flags) override;
  void* LockIndexBuffer(IndexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t flags) override;
  void UnlockVertexBuffer(VertexBuffer* buffer) override;
  void UnlockIndexBuffer(IndexBuffer* buffer) override;
  void Release(Resource* resource) override;
  using Device::CreateShader;
  Shader* CreateShader(ShaderStage stage, uint32_t code, std::string_view glsl) override;
  void SetVertexShader(Shader* shader) override;
  void SetPixelShader(Shader* shader) override;
  void CopyFrontBuffer(Texture* destTexture, float constant) override;
  HRESULT PersistDisplay(Texture* texture, const uint32_t displayRecord[kDisplayRecordWords]) override;
  // Device state beyond the state tables.
  void SetDeviceSetting(DeviceSetting setting, uint32_t value) override;
  void MarkSamplerFetchConstantDirty(uint32_t sampler) override;
  void UnsetAll() override;
  void BeginTiling(uint32_t flags, uint32_t tileCount, const Rect* tileRects, const Vector4* clearColor,
                   float clearZ, uint32_t clearStencil) override;
  void SetPredication(uint32_t mask) override;
  void EndTiling(uint32_t resolveFlags, const Rect* resolveRects, Texture* destTexture,
                 const Vector4* clearColor, float clearZ, uint32_t clearStencil,
                 const void* parameters) override;
  void Swap(Texture* frontBuffer) override;
  void SetGammaRamp(uint32_t flags, const GammaRampRecord* ramp) override;
  uint32_t GetHalfPixelOffset() override;
  void SetHalfPixelOffset(uint32_t value) override;
  // Readers of the screen-space quads.
  void GetViewport(Viewport* viewport) override;
  uint32_t GetRenderState(uint32_t state) override;

  // Texture side (recording_device_textures.cpp).
  CubeTexture* CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format,
                                 uint32_t pool) override;
  VolumeTexture* CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                     uint32_t usage, uint32_t format, uint32_t pool) override;
  HRESULT LockRect(Texture* texture, uint32_t level, LockedRect* locked, const Rect* rect,
                   uint32_t flags) override;
  void UnlockRect(Texture* texture, uint32_t level) override;
  HRESULT LockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level, LockedRect* locked,
                       const Rect* rect, uint32_t flags) override;
  void UnlockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level) override;
  HRESULT LockBox(VolumeTexture* texture, uint32_t level, LockedBox* locked, const Box* box,
                  uint32_t flags) override;
  void UnlockBox(VolumeTexture* texture, uint32_t level) override;
  void BlockUntilNotBusy(Resource* resource) override;

  // Fault injection (tests): the next `count` vertex- or index-buffer
  // creations answer null, the next `count` buffer locks answer null. Each
  // refused call is still traced. These come before the scripts of
  // InjectBufferFailure (by kind, for devices a test does not hold).
  void FailNextBufferCreates(uint32_t count) { failCreates_ = count; }
  void FailNextBufferLocks(uint32_t count) { failLocks_ = count; }

  // State readers for tests and the presenter.
  uint32_t RenderState(uint32_t state) const;
  uint32_t SamplerState(uint32_t sampler, uint32_t state) const;
  // Float store entry r (0-511): vertex registers first, then pixel.
  const float* FloatConstant(uint32_t r) const {
    return r < kFloatConstantStoreCount ? floatStore_[r].data() : nullptr;
  }
  const float* VertexFloatRegister(uint32_t r) const {
    return r < kFloatRegisterCount ? floatStore_[r].data() : nullptr;
  }
  const float* PixelFloatRegister(uint32_t r) const {
    return r < kFloatRegisterCount ? floatStore_[kFloatRegisterCount + r].data() : nullptr;
  }
  // Groups of four registers marked for upload since the last draw.
  uint64_t VertexConstantDirtyMask() const { return vertexDirty_; }
  uint64_t PixelConstantDirtyMask() const { return pixelDirty_; }
  uint32_t BoolConstantWord(uint32_t i) const { return i < kBoolConstantWords ? boolBits_[i] : 0; }
  bool VertexBoolRegister(uint32_t r) const { return r < kBoolRegisterCount && BoolBit(r); }
  bool PixelBoolRegister(uint32_t r) const {
    return r < kBoolRegisterCount && BoolBit(kBoolRegisterCount + r);
  }
  bool BoolConstantsPending() const { return boolsPending_; }
  // Bit s: sampler s's fetch constant waits for upload.
  uint64_t SamplerFetchDirtyMask() const { return fetchDirty_; }
  uint32_t Setting(DeviceSetting setting) const {
    return uint32_t(setting) < kDeviceSettingCount ? settings_[uint32_t(setting)] : 0;
  }
  const GammaRampRecord& CurrentGammaRamp() const { return gamma_; }
  uint32_t GammaRampFlags() const { return gammaFlags_; }
  uint32_t HalfPixelOffset() const { return halfPixelOffset_; }
  uint32_t Predication() const { return predication_; }
  bool Tiling() const { return tiling_; }
  VertexBuffer* BoundStream(uint32_t stream) const {
    return stream < kStreamCount ? streams_[stream].buffer : nullptr;
  }
  Texture* SwappedTexture() const { return swapped_; }
  Surface* BoundRenderTarget(uint32_t index) const {
    return index < kRenderTargetCount ? targets_[index] : nullptr;
  }
  Surface* BoundDepthStencil() const { return depthStencil_; }
  BaseTexture* BoundTexture(uint32_t sampler) const {
    return sampler < kSamplerCount ? textures_[sampler] : nullptr;
  }
  VertexDeclaration* BoundVertexDeclaration() const { return declaration_; }
  IndexBuffer* BoundIndices() const { return indices_; }
  Shader* BoundVertexShader() const { return vertexShader_; }
  Shader* BoundPixelShader() const { return pixelShader_; }
  const Viewport& CurrentViewport() const { return viewport_; }
  const Rect& CurrentScissorRect() const { return scissor_; }
  uint32_t PresentInterval() const { return presentInterval_; }
  // The refresh rate Present is paced at (the video mode's, read at
  // creation and at Reset).
  uint32_t RefreshRate() const { return refreshHz_; }
  uint64_t PresentCount() const { return presentCount_; }
  uint32_t ResetCount() const { return resetCount_; }
  const PresentParameters& Parameters() const { return parameters_; }
  const PresentedFrame& LastPresentedFrame() const { return lastFrame_; }
  // Calls made while another thread owned the device: the device lock was bypassed.
  uint64_t ForeignThreadCalls() const { return foreignCalls_.load(); }
  // The picture kept by PersistDisplay (null when none) and its record.
  Texture* PersistedTexture() const { return persisted_; }
  const std::array<uint32_t, kDisplayRecordWords>& PersistedDisplayRecord() const { return persistedRecord_; }

 private:
  template <typename... A>
  void Trace(Op op, A... args);
  void TraceData(Op op, const void* data, size_t size, std::initializer_list<DeviceCallArg> args);
  // Reports the call to the sink and, while a plug-in takes frames, to the
  // frame being described, with `extra` after the call's data there.
  void Record(Op op, const void* data, size_t size, const void* extra, size_t extraSize,
              std::initializer_list<DeviceCallArg> args);
  // Notes a resource's creation for the plug-in.
  void NoteCreated(const Resource* resource);
  void NoteBufferContents(const Resource* resource, const std::vector<uint8_t>& bytes);
  void CheckOwner();
  // Waits for the blank the frame is shown at; answers its number.
  uint64_t WaitForPresentBlank();
  void RebaseBlanks();
  bool BoolBit(uint32_t b) const { return (boolBits_[b >> 5] >> (b & 31)) & 1; }
  void SetBoolBits(uint32_t firstBit, const uint32_t* data, uint32_t count);
  void StoreFloats(uint32_t firstEntry, const float* data, uint32_t count);
  // A draw uploads what was marked: the dirty words start again.
  void UploadDirtyState();
  void ShowFrame();
  // The test hook's screenshots of the frame just submitted: waits for the
  // plug-in's picture when the frame asked for one, then writes the files.
  void WriteScreenshots(bool captured, uint64_t frameNumber, const std::vector<std::string>& paths);
  // The state the next described frame starts from.
  void SnapshotFrameStart();

  std::shared_ptr<TraceSink> sinkOwner_;
  TraceSink* sink_ = nullptr;
  PresentParameters parameters_;
  // The owner is set and released on the render thread and read by every
  // thread that calls the device (a loader creating a texture).
  std::atomic<std::thread::id> owner_{};
  std::atomic<bool> owned_{false};
  std::atomic<uint64_t> foreignCalls_{0};

  std::array<uint32_t, kRenderStateCount> renderStates_{};
  std::array<std::array<uint32_t, kSamplerStateCount>, kSamplerCount> samplerStates_{};
  std::array<std::array<float, 4>, kFloatConstantStoreCount> floatStore_{};
  uint64_t vertexDirty_ = 0, pixelDirty_ = 0;
  std::array<uint32_t, kBoolConstantWords> boolBits_{};
  bool boolsPending_ = false;
  uint64_t fetchDirty_ = 0;
  std::array<uint32_t, kDeviceSettingCount> settings_{};
  GammaRampRecord gamma_{};
  uint32_t gammaFlags_ = 0;
  bool gammaSet_ = false;
  bool resetIndexSet_ = false;  // whether the game has set the reset index
  uint32_t halfPixelOffset_ = 0;
  uint32_t predication_ = 0;
  bool tiling_ = false;
  Texture* swapped_ = nullptr;
  std::array<Surface*, kRenderTargetCount> targets_{};
  Surface* depthStencil_ = nullptr;
  std::array<BaseTexture*, kSamplerCount> textures_{};
  struct Stream {
    VertexBuffer* buffer = nullptr;
    uint32_t offset = 0, stride = 0;
  };
  std::array<Stream, kStreamCount> streams_{};
  VertexDeclaration* declaration_ = nullptr;
  IndexBuffer* indices_ = nullptr;
  Shader* vertexShader_ = nullptr;
  Shader* pixelShader_ = nullptr;
  Viewport viewport_;
  Rect scissor_;
  uint32_t presentInterval_ = 1;
  uint32_t refreshHz_ = kRefreshRate60Hz;
  // The clock the blanks below were counted on, and the last frame's blank.
  std::shared_ptr<VerticalBlankClock> blankClock_;
  uint64_t lastBlank_ = 0;
  uint32_t gprFlags_ = 0, gprVertex_ = 64, gprPixel_ = 64;
  uint64_t presentCount_ = 0;
  // Set once a wait for the plug-in's paint of the frame before ran out.
  bool paintWaitGivenUp_ = false;
  uint32_t resetCount_ = 0;
  uint32_t lastClearColor_ = 0;
  float lastClearDepth_ = 0;
  PresentedFrame lastFrame_;
  // The frame being described for the plug-in since the last present.
  zorn::GuestFrame building_;
  std::recursive_mutex recordLock_;
  Texture* persisted_ = nullptr;
  std::array<uint32_t, kDisplayRecordWords> persistedRecord_{};
  // Inline vertices under way, in a block from XMemAlloc
  // (kDeviceMemoryAttributes) kept while it is large enough.
  uint8_t* vertexSpace_ = nullptr;
  size_t vertexBytes_ = 0;
  uint32_t vertexPrimitive_ = 0, vertexCount_ = 0, vertexStride_ = 0;
  bool inVertices_ = false;
  uint32_t failCreates_ = 0;
  uint32_t failLocks_ = 0;
};

}  // namespace d3d
