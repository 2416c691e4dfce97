// Value types and resources of the Direct3D stand-in for the console GPU.
// Formats, usages, state identifiers and flags travel through the stand-in
// unchanged: it records them and interprets a format only for the size of
// its texels (texel_layout.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/guest_frame_values.h"
#include "runtime/xapi/xmemory.h"
#include "sdk/d3d/texel_layout.h"

namespace d3d {

using HRESULT = int32_t;
inline constexpr HRESULT kOk = 0;
inline constexpr HRESULT kErrorFail = int32_t(0x80004005u);
inline constexpr HRESULT kErrorOutOfMemory = int32_t(0x8007000Eu);
inline constexpr HRESULT kErrorInvalidCall = int32_t(0x8876086Cu);
inline constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Formats the renderer names itself; any other code is passed through as is.
inline constexpr uint32_t kFormatA8R8G8B8 = 0x18280186u;
inline constexpr uint32_t kFormatD24S8 = 0x2D200196u;

// Clear flags.
inline constexpr uint32_t kClearFirstTarget = 0x01;
inline constexpr uint32_t kClearAllTargets = 0x0F;
inline constexpr uint32_t kClearDepth = 0x10;
inline constexpr uint32_t kClearStencil = 0x20;

// Resolve flags: which buffer is copied.
inline constexpr uint32_t kResolveColourTarget = 0x0;
inline constexpr uint32_t kResolveDepthStencil = 0x4;

// Render-state identifiers: the byte offset of the state's setter in the
// device's table of render-state setters, so always a multiple of 4. The
// render context records these numbers (render/context/), and the renderer's
// start-up and reset steps set them directly.
namespace rs {
using namespace zorn::guest::render_states;
inline constexpr uint32_t kPresentInterval = 400;
// What the console's device starts these states with, before the game
// sets them: all four channels written (the contexts record colour writes
// only when they change from on), vertex positions through the viewport
// (the screen quads turn it off around their draws and on again after).
inline constexpr uint32_t kColorWriteEnableStart = 0xF;
inline constexpr uint32_t kViewportEnableStart = 1;
}  // namespace rs
// Number of render-state identifiers the device keeps values for; an
// identifier past the table, or one that is not a multiple of 4, names no
// setter and changes nothing.
inline constexpr uint32_t kRenderStateCount = 256;

// Sampler-state identifiers, byte offsets into the sampler-state setters.
// The two depth filters are the volume-texture filters the renderer sets at
// start-up for every sampler.
namespace ss {
inline constexpr uint32_t kAddressU = 0;
inline constexpr uint32_t kAddressV = 4;
inline constexpr uint32_t kAddressW = 8;
inline constexpr uint32_t kMagFilter = 16;
inline constexpr uint32_t kMinFilter = 20;
inline constexpr uint32_t kMipFilter = 24;
inline constexpr uint32_t kMagFilterZ = 28;
inline constexpr uint32_t kMinFilterZ = 32;
}  // namespace ss
inline constexpr uint32_t kSamplerStateCount = 32;
inline constexpr uint32_t kSamplerCount = 32;

// Registers of one shader stage.
inline constexpr uint32_t kFloatRegisterCount = 256;
inline constexpr uint32_t kBoolRegisterCount = 256;
// The device keeps both stages in one store: float vectors 0-255 are the
// vertex registers, 256-511 the pixel registers; boolean bits likewise
// (vertex register r is bit r, pixel register r bit 256 + r, bit b in word
// b >> 5 at position b & 31).
inline constexpr uint32_t kFloatConstantStoreCount = 2 * kFloatRegisterCount;
inline constexpr uint32_t kBoolConstantBitCount = 2 * kBoolRegisterCount;
inline constexpr uint32_t kBoolConstantWords = kBoolConstantBitCount / 32;
inline constexpr uint32_t kStreamCount = 16;
inline constexpr uint32_t kRenderTargetCount = 4;

// Primitive types.
inline constexpr uint32_t kPrimitivePointList = 1;
inline constexpr uint32_t kPrimitiveLineList = 2;
inline constexpr uint32_t kPrimitiveLineStrip = 3;
inline constexpr uint32_t kPrimitiveTriangleList = 4;
inline constexpr uint32_t kPrimitiveTriangleFan = 5;
inline constexpr uint32_t kPrimitiveTriangleStrip = 6;
inline constexpr uint32_t kPrimitiveRectList = 8;
inline constexpr uint32_t kPrimitiveQuadList = 13;
inline constexpr uint32_t kPrimitiveTypeCount = 14;

struct Viewport {
  float x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int32_t x = 0, y = 0;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Where a surface lies in the GPU's embedded frame memory.
struct SurfaceParameters {
  uint32_t baseTile = 0;
  uint32_t hierarchicalZBase = 0;
  int32_t colorExpBias = 0;
};

// Video scaler block: source rectangle, scaled output size, filter profile.
// All zero means no scaling.
struct VideoScalerParameters {
  uint32_t sourceLeft = 0, sourceTop = 0, sourceRight = 0, sourceBottom = 0;
  uint32_t scaledOutputWidth = 0, scaledOutputHeight = 0;
  uint32_t filterProfile = 0;
};

struct RingBufferParameters {
  uint32_t flags = 0;
  uint32_t primarySize = 0;
  uint32_t secondarySize = 0;
  uint32_t segmentCount = 0;
};

struct PresentParameters {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  uint32_t backBufferFormat = 0;
  uint32_t backBufferCount = 0;
  uint32_t multiSampleType = 0;
  uint32_t multiSampleQuality = 0;
  uint32_t swapEffect = 0;
  uint32_t windowed = 0;
  uint32_t enableAutoDepthStencil = 0;
  uint32_t autoDepthStencilFormat = 0;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t presentationInterval = 0;
  uint32_t disableAutoBackBuffer = 0;
  uint32_t disableAutoFrontBuffer = 0;
  uint32_t frontBufferFormat = 0;
  uint32_t frontBufferColorSpace = 0;
  RingBufferParameters ringBuffer;
  VideoScalerParameters videoScaler;
};

// One element of a vertex declaration; the array ends at the element whose
// stream is kEndStream.
struct VertexElement {
  uint16_t stream = 0;
  uint16_t offset = 0;
  uint32_t type = 0;
  uint8_t method = 0;
  uint8_t usage = 0;
  uint8_t usageIndex = 0;
  uint8_t reserved = 0;
};
inline constexpr uint16_t kEndStream = 0xFF;
// A declaration longer than this is refused (the terminator is missing).
inline constexpr size_t kMaxVertexElements = 64;

// The device gamma ramp: three ramps of 256 entries, red, green, blue.
struct GammaRampRecord {
  uint16_t red[256];
  uint16_t green[256];
  uint16_t blue[256];
};

// Device settings outside the render-state table, each with its own named
// call on the device (Device::SetMultiSampleAntiAlias, ...). The renderer
// sets them once at start-up; nothing records them in the command stream.
enum class DeviceSetting : uint32_t {
  MultiSampleAntiAlias,
  MultiSampleMask,
  SeparateAlphaBlendEnable,
  BlendOpAlpha,
  HiStencilFunc,
  HiStencilEnable,
  HiStencilWriteEnable,
  HiStencilRef,
  HiZFunc,
  HiZEnable,
  HiZWriteEnable,
  DepthBias,
  SlopeScaleDepthBias,
  BlendFactor,
  PrimitiveResetIndex,
  SecondTargetColorWriteEnable,
  SrcBlendAlpha,
  DestBlendAlpha,
  Count,
};
inline constexpr uint32_t kDeviceSettingCount = uint32_t(DeviceSetting::Count);

// Words of the display record a persisted picture is shown with.
inline constexpr size_t kDisplayRecordWords = 7;

using ResourceKind = zorn::GuestResourceKind;

// Reference-counted resource: created with one reference, destroyed when
// Release gives up the last one. Each has an id of its own, counted from 1
// and never reused, by which the GPU plug-in knows it; its destruction is
// told to the plug-in, also where it is released without the device.
class Resource {
 public:
  explicit Resource(ResourceKind kind);
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  ResourceKind kind() const { return kind_; }
  uint64_t id() const { return id_; }
  uint32_t AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Answers the references left; the object is gone when that is 0.
  uint32_t Release() {
    uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  uint32_t RefCount() const { return refs_.load(std::memory_order_relaxed); }

 private:
  ResourceKind kind_;
  uint64_t id_;
  std::atomic<uint32_t> refs_{1};
};

class Surface final : public Resource {
 public:
  Surface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
          const SurfaceParameters& params)
      : Resource(ResourceKind::Surface),
        width(width),
        height(height),
        format(format),
        multiSample(multiSample),
        parameters(params) {}
  const uint32_t width, height, format, multiSample;
  const SurfaceParameters parameters;
};

// ---------------------------------------------------------------------------
// Textures: 2D, cube and volume, with host-side texels for locking and for
// the graphics helper library's loaders (texel_layout.h).

// Resource types of the texture creation calls.
inline constexpr uint32_t kResourceTypeTexture = 3;
inline constexpr uint32_t kResourceTypeVolumeTexture = 4;
inline constexpr uint32_t kResourceTypeCubeTexture = 5;
inline constexpr uint32_t kCubeFaceCount = 6;
// A texture level larger than this has no texels: locking it fails.
inline constexpr uint64_t kMaxTexelBytes = uint64_t(1) << 30;

// The graphics library's memory comes through XMemAlloc under its allocator
// id: texels in physical memory (4 KB aligned, zeroed), the device's own
// working space in virtual memory.
inline constexpr DWORD kGraphicsAllocatorId = 0x97;
inline constexpr DWORD kTexelMemoryAttributes = XMemAttributes(kGraphicsAllocatorId, 12, 0, true, true);
inline constexpr DWORD kDeviceMemoryAttributes = XMemAttributes(kGraphicsAllocatorId, 0, 0, false, false);

// The sampler bit of the texture fetch mask: sampler 0 is the top bit of
// the low 32; samplers from 32 on have none.
inline constexpr uint64_t SamplerMask(uint32_t sampler) {
  return sampler < 32 ? uint64_t(1) << (31 - sampler) : 0;
}

struct LockedRect {
  int32_t pitch = 0;
  void* bits = nullptr;
};
struct LockedBox {
  int32_t rowPitch = 0;
  int32_t slicePitch = 0;
  void* bits = nullptr;
};
struct Box {
  uint32_t left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
};

// What the three texture kinds share: sizes (a 2D texture and a cube have
// depth 1, a cube has six faces), the asked level count, usage, format and
// pool as created, and the texels of each face and level, made (zeroed) on
// first use.
class BaseTexture : public Resource {
 public:
  BaseTexture(ResourceKind kind, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces,
              uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool)
      : Resource(kind),
        width(width),
        height(height),
        depth(depth),
        faces(faces),
        levels(levels),
        usage(usage),
        format(format),
        pool(pool) {}
  ~BaseTexture() override;
  const uint32_t width, height, depth, faces, levels, usage, format, pool;
  uint32_t lockCount = 0;  // locks not yet unlocked

  // Levels the texture holds (ResolvedLevelCount of the asked count).
  uint32_t LevelCount() const { return ResolvedLevelCount(levels, width, height, depth); }
  // Bytes of one level of one face: a slice of it, or every slice of a
  // volume level.
  uint64_t LevelBytes(uint32_t level) const;
  // The texels of a face's level; null past the faces or levels, or when
  // the level is larger than kMaxTexelBytes. While a GPU plug-in takes
  // frames, the level counts as written: its bytes go to the plug-in at the
  // next present.
  uint8_t* LevelTexels(uint32_t face, uint32_t level);

 private:
  friend void SendWrittenTextureLevels();
  struct TexelLevel {
    uint8_t* bits = nullptr;  // from XMemAlloc (kTexelMemoryAttributes)
    size_t bytes = 0;
  };
  std::vector<TexelLevel> texels_;  // face * LevelCount() + level
  std::vector<bool> written_;       // the same index; guarded by the texture registry's lock
  bool listedAsWritten_ = false;    // likewise
};

// Hands the bytes of every texture level written since the last call to the
// GPU plug-in (the present does it).
void SendWrittenTextureLevels();

class Texture final : public BaseTexture {
 public:
  Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool)
      : BaseTexture(ResourceKind::Texture, width, height, 1, 1, levels, usage, format, pool) {}
  uint32_t resolveCount = 0;  // how many resolves wrote into it
};

class CubeTexture final : public BaseTexture {
 public:
  CubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool)
      : BaseTexture(ResourceKind::CubeTexture, edgeLength, edgeLength, 1, kCubeFaceCount, levels, usage,
                    format, pool) {}
};

class VolumeTexture final : public BaseTexture {
 public:
  VolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                uint32_t format, uint32_t pool)
      : BaseTexture(ResourceKind::VolumeTexture, width, height, depth, 1, levels, usage, format, pool) {}
};
// ---------------------------------------------------------------------------

class VertexBuffer final : public Resource {
 public:
  VertexBuffer(uint32_t length, uint32_t usage)
      : Resource(ResourceKind::VertexBuffer), length(length), usage(usage), data(length) {}
  const uint32_t length, usage;
  std::vector<uint8_t> data;
  bool locked = false;
};

class IndexBuffer final : public Resource {
 public:
  IndexBuffer(uint32_t length, uint32_t usage, uint32_t format)
      : Resource(ResourceKind::IndexBuffer), length(length), usage(usage), format(format), data(length) {}
  const uint32_t length, usage, format;
  std::vector<uint8_t> data;
  bool locked = false;
};

class VertexDeclaration final : public Resource {
 public:
  explicit VertexDeclaration(std::vector<VertexElement> elements)
      : Resource(ResourceKind::VertexDeclaration), elements(std::move(elements)) {}
  const std::vector<VertexElement> elements;  // without the terminator
};

enum class ShaderStage : uint32_t { Vertex = 0, Pixel = 1 };

class Shader final : public Resource {
 public:
  Shader(ShaderStage stage, uint32_t code, std::string glsl = {})
      : Resource(ResourceKind::Shader), stage(stage), code(code), glsl(std::move(glsl)) {}
  const ShaderStage stage;
  const uint32_t code;  // the compiled shader's identity; the stand-in runs no shader code
  // The shader as GLSL for the GPU plug-in, empty when it has none (the
  // plug-in then draws with a plain program of its own).
  const std::string glsl;
};

}  // namespace d3d
