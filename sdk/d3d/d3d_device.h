// The Direct3D device of the stand-in: the operations the renderer calls,
// only on the render thread or under the renderer's device lock. The one
// implementation is the recording device (recording_device.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "sdk/d3d/d3d_types.h"

namespace d3d {

class TraceSink;

class Device {
 public:
  virtual ~Device() = default;

  // The calling thread's ownership of the device.
  virtual void AcquireThreadOwnership() = 0;
  virtual void ReleaseThreadOwnership() = 0;

  virtual HRESULT Reset(const PresentParameters* parameters) = 0;

  // Surfaces in embedded frame memory; null on failure.
  virtual Surface* CreateSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                 const SurfaceParameters* parameters) = 0;
  virtual void SetRenderTarget(uint32_t index, Surface* surface) = 0;
  // Adds one reference to the answered surface (null when none is bound).
  virtual Surface* GetRenderTarget(uint32_t index) = 0;
  virtual void SetDepthStencilSurface(Surface* surface) = 0;
  virtual Surface* GetDepthStencilSurface() = 0;
  // Unbinds every render target and the depth-stencil surface.
  virtual void DetachTargets() = 0;

  virtual void Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
                     uint32_t stencil, uint32_t edramOnly) = 0;
  // Copies the current render target (or the depth buffer) into a texture.
  virtual void Resolve(uint32_t flags, const Rect* sourceRect, Texture* destTexture, const Point* destPoint,
                       uint32_t destLevel, uint32_t destSlice, const Vector4* clearColor, float clearZ,
                       uint32_t clearStencil, const void* parameters) = 0;
  // Shows the frame at a vertical blank of the video mode's refresh and
  // returns once that blank has come: `interval` blanks after the previous
  // frame's (1 or 2 in the game), or the next blank when the frame is late;
  // kPresentIntervalImmediate waits for none (vertical_blank.h).
  virtual void Present() = 0;
  virtual void SetPresentInterval(uint32_t interval) = 0;
  // Counts 0 and 0 mean 64 and 64.
  virtual void SetShaderGPRAllocation(uint32_t flags, uint32_t vertexCount, uint32_t pixelCount) = 0;

  virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) = 0;

  // The element array ends at the element whose stream is kEndStream; null
  // when it has no terminator within kMaxVertexElements.
  virtual VertexDeclaration* CreateVertexDeclaration(const VertexElement* elements) = 0;
  virtual void SetVertexDeclaration(VertexDeclaration* declaration) = 0;
  virtual void SetIndices(IndexBuffer* buffer) = 0;
  virtual void SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride,
                               uint64_t fetchMask) = 0;
  virtual void DrawIndexedPrimitive(uint32_t primitiveType, int32_t baseVertex, uint32_t startIndex,
                                    uint32_t indexCount) = 0;
  // Vertex space for count x stride bytes in the command stream; null for a
  // size that is negative or too large. EndVertices draws them.
  virtual void* BeginVertices(uint32_t primitiveType, uint32_t vertexCount, uint32_t stride) = 0;
  virtual void EndVertices() = 0;

  virtual void SetViewport(const Viewport* viewport) = 0;
  virtual void SetScissorRect(const Rect* rect) = 0;
  // Any texture kind; null unbinds the sampler.
  virtual void SetTexture(uint32_t sampler, BaseTexture* texture, uint64_t samplerMask) = 0;

  // Copies count vectors into the float store from register first on (the
  // vertex setter counts from store entry 0, the pixel setter from entry
  // 256; entries past the store are not written) and ORs groupMask into the
  // stage's dirty word, in which bit 63 - g marks the group of registers
  // 4g..4g+3 for upload.
  virtual void SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count,
                                        uint64_t groupMask) = 0;
  virtual void SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count,
                                       uint64_t groupMask) = 0;
  // One boolean per 32-bit word of data (bit 0), into the boolean bit array
  // (vertex register r is bit r, pixel register r bit 256 + r; bits past the
  // array are not written); marks the booleans pending for upload.
  virtual void SetVertexShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) = 0;
  virtual void SetPixelShaderConstantB(uint32_t first, const uint32_t* data, uint32_t count) = 0;

  virtual VertexBuffer* CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t pool) = 0;
  virtual IndexBuffer* CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool) = 0;
  // levels 0 asks for the full chain; flags carries the resource type
  // (kResourceTypeTexture) where the caller names it.
  virtual Texture* CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 uint32_t format, uint32_t pool, uint32_t address, uint32_t flags) = 0;
  // The buffer's bytes from offset on; null for a null buffer or an offset
  // past its end.
  virtual void* LockVertexBuffer(VertexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t flags) = 0;
  virtual void* LockIndexBuffer(IndexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t flags) = 0;
  virtual void UnlockVertexBuffer(VertexBuffer* buffer) = 0;
  virtual void UnlockIndexBuffer(IndexBuffer* buffer) = 0;
  // Gives up one reference; a null resource is ignored.
  virtual void Release(Resource* resource) = 0;

  // glsl: the shader's source for the GPU plug-in, or empty.
  virtual Shader* CreateShader(ShaderStage stage, uint32_t code, std::string_view glsl) = 0;
  Shader* CreateShader(ShaderStage stage, uint32_t code) { return CreateShader(stage, code, {}); }
  virtual void SetVertexShader(Shader* shader) = 0;
  virtual void SetPixelShader(Shader* shader) = 0;

  // Copies the picture on screen into a texture of its size.
  virtual void CopyFrontBuffer(Texture* destTexture, float constant) = 0;
  // Keeps the texture on screen while the title is replaced; the device
  // holds its own reference to it. The display record's words: 0, 0,
  // display width and height, video-mode width and height, 0. Fails for a
  // null texture or record.
  virtual HRESULT PersistDisplay(Texture* texture, const uint32_t displayRecord[kDisplayRecordWords]) = 0;

  // --- Texture side: cube and volume textures, locking, the GPU fence ---
  virtual CubeTexture* CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                         uint32_t format, uint32_t pool) = 0;
  virtual VolumeTexture* CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                             uint32_t usage, uint32_t format, uint32_t pool) = 0;
  // Locks a level (of a face) for the CPU: *locked gets the row pitch and
  // the address of the rectangle's first block (the whole level without a
  // rectangle). kErrorInvalidCall for a null texture or record, a level or
  // face the texture does not have, or a rectangle outside the level;
  // kErrorOutOfMemory when the level has no texels (kMaxTexelBytes).
  virtual HRESULT LockRect(Texture* texture, uint32_t level, LockedRect* locked, const Rect* rect,
                           uint32_t flags) = 0;
  virtual void UnlockRect(Texture* texture, uint32_t level) = 0;
  virtual HRESULT LockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level, LockedRect* locked,
                               const Rect* rect, uint32_t flags) = 0;
  virtual void UnlockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level) = 0;
  virtual HRESULT LockBox(VolumeTexture* texture, uint32_t level, LockedBox* locked, const Box* box,
                          uint32_t flags) = 0;
  virtual void UnlockBox(VolumeTexture* texture, uint32_t level) = 0;
  // Waits until the GPU is done with the resource; the stand-in's GPU never
  // holds one, so this returns at once.
  virtual void BlockUntilNotBusy(Resource* resource) = 0;
  // --- Device state beyond the state tables (render context, frame surfaces,
  // gamma ramp, start-up settings).

  // One of the settings outside the render-state table; the named calls
  // below are the ones the game makes.
  virtual void SetDeviceSetting(DeviceSetting setting, uint32_t value) = 0;
  void SetMultiSampleAntiAlias(uint32_t v) { SetDeviceSetting(DeviceSetting::MultiSampleAntiAlias, v); }
  void SetMultiSampleMask(uint32_t v) { SetDeviceSetting(DeviceSetting::MultiSampleMask, v); }
  void SetSeparateAlphaBlendEnable(uint32_t v) {
    SetDeviceSetting(DeviceSetting::SeparateAlphaBlendEnable, v);
  }
  void SetBlendOpAlpha(uint32_t v) { SetDeviceSetting(DeviceSetting::BlendOpAlpha, v); }
  void SetHiStencilFunc(uint32_t v) { SetDeviceSetting(DeviceSetting::HiStencilFunc, v); }
  void SetHiStencilEnable(uint32_t v) { SetDeviceSetting(DeviceSetting::HiStencilEnable, v); }
  void SetHiStencilWriteEnable(uint32_t v) { SetDeviceSetting(DeviceSetting::HiStencilWriteEnable, v); }
  void SetHiStencilRef(uint32_t v) { SetDeviceSetting(DeviceSetting::HiStencilRef, v); }
  void SetHiZFunc(uint32_t v) { SetDeviceSetting(DeviceSetting::HiZFunc, v); }
  void SetHiZEnable(uint32_t v) { SetDeviceSetting(DeviceSetting::HiZEnable, v); }
  void SetHiZWriteEnable(uint32_t v) { SetDeviceSetting(DeviceSetting::HiZWriteEnable, v); }
  void SetDepthBias(uint32_t v) { SetDeviceSetting(DeviceSetting::DepthBias, v); }
  void SetSlopeScaleDepthBias(uint32_t v) { SetDeviceSetting(DeviceSetting::SlopeScaleDepthBias, v); }
  void SetBlendFactor(uint32_t v) { SetDeviceSetting(DeviceSetting::BlendFactor, v); }
  void SetPrimitiveResetIndex(uint32_t v) { SetDeviceSetting(DeviceSetting::PrimitiveResetIndex, v); }
  void SetSecondTargetColorWriteEnable(uint32_t v) {
    SetDeviceSetting(DeviceSetting::SecondTargetColorWriteEnable, v);
  }
  void SetSrcBlendAlpha(uint32_t v) { SetDeviceSetting(DeviceSetting::SrcBlendAlpha, v); }
  void SetDestBlendAlpha(uint32_t v) { SetDeviceSetting(DeviceSetting::DestBlendAlpha, v); }
  // The two volume-texture filters of a sampler (sampler states).
  void SetSamplerMagFilterZ(uint32_t sampler, uint32_t v) { SetSamplerState(sampler, ss::kMagFilterZ, v); }
  void SetSamplerMinFilterZ(uint32_t sampler, uint32_t v) { SetSamplerState(sampler, ss::kMinFilterZ, v); }
  // Marks the sampler's fetch constant for upload at the next draw.
  virtual void MarkSamplerFetchConstantDirty(uint32_t sampler) = 0;

  // Unbinds every resource: textures, streams, indices, declaration,
  // shaders, render targets and the depth-stencil surface.
  virtual void UnsetAll() = 0;

  // Tiled rendering over embedded frame memory: the tiles are drawn one
  // after another, each selected by the predication mask (3 << 2i for tile i;
  // 0 selects every tile).
  virtual void BeginTiling(uint32_t flags, uint32_t tileCount, const Rect* tileRects,
                           const Vector4* clearColor, float clearZ, uint32_t clearStencil) = 0;
  virtual void SetPredication(uint32_t mask) = 0;
  virtual void EndTiling(uint32_t resolveFlags, const Rect* resolveRects, Texture* destTexture,
                         const Vector4* clearColor, float clearZ, uint32_t clearStencil,
                         const void* parameters) = 0;

  // Shows the texture as the next frame (the presentation call of a frame
  // drawn into the renderer's own surfaces).
  virtual void Swap(Texture* frontBuffer) = 0;

  // The display gamma ramp; flags 2 applies it at the next vertical blank.
  virtual void SetGammaRamp(uint32_t flags, const GammaRampRecord* ramp) = 0;

  // The rasteriser's one-bit half-pixel offset.
  virtual uint32_t GetHalfPixelOffset() = 0;
  virtual void SetHalfPixelOffset(uint32_t value) = 0;

  // --- Readers the render thread's screen-space quads use.
  // The viewport last set.
  virtual void GetViewport(Viewport* viewport) = 0;
  // The value of a render state (its identifier as SetRenderState takes it);
  // 0 for an identifier outside the table.
  virtual uint32_t GetRenderState(uint32_t state) = 0;
};

// Creates the device (a recording device that reports to the default trace
// sink). A negative result is failure and leaves *device null.
HRESULT CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow, uint32_t behaviourFlags,
                     const PresentParameters* parameters, Device** device);
// Destroys a device made by CreateDevice.
void DestroyDevice(Device* device);

// The sink new devices report to (null: no sink).
void SetDefaultTraceSink(std::shared_ptr<TraceSink> sink);
std::shared_ptr<TraceSink> DefaultTraceSink();
// Test scripting: the next `count` CreateDevice calls answer `result`.
void InjectCreateDeviceFailure(HRESULT result, int count = 1);
// Test scripting of the buffer calls of every recording device: after
// `skip` further calls of the kind succeed, the next `count` fail (a create
// answers null and makes nothing, a lock answers null and locks nothing).
enum class BufferFailure : uint32_t {
  CreateVertexBuffer,
  LockVertexBuffer,
  CreateIndexBuffer,
  LockIndexBuffer,
  // Render surfaces and textures (CreateSurface, CreateTexture) fail alike.
  CreateSurface,
  CreateTexture
};
void InjectBufferFailure(BufferFailure which, int count = 1, int skip = 0);
// Every scripted buffer failure dropped.
void ClearBufferFailures();

}  // namespace d3d
