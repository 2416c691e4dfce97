// The frames the guest presents, as the Direct3D stand-in describes them to
// the GPU plug-in: the device calls since the previous present, in order,
// with resources named by ids (a serial per resource, never an address), and
// the changes to those resources (creations, contents, releases) in the
// order they happened. The plug-in draws the frames in the order they were
// presented, each once; one that falls behind by more than
// kQueuedGuestFrames passes over the oldest, and still applies their
// resource changes, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/guest_frame_values.h"

namespace zorn {

// The device's calls, numbered as the recording device's trace numbers them.
enum class GuestOp : uint16_t {
  AcquireThreadOwnership,
  ReleaseThreadOwnership,
  Reset,
  CreateSurface,
  SetRenderTarget,
  GetRenderTarget,
  SetDepthStencilSurface,
  GetDepthStencilSurface,
  DetachTargets,
  Clear,
  Resolve,
  Present,
  SetPresentInterval,
  SetShaderGPRAllocation,
  SetRenderState,
  SetSamplerState,
  CreateVertexDeclaration,
  SetVertexDeclaration,
  SetIndices,
  SetStreamSource,
  DrawIndexedPrimitive,
  BeginVertices,
  EndVertices,
  SetViewport,
  SetScissorRect,
  SetTexture,
  SetVertexShaderConstantF,
  SetPixelShaderConstantF,
  SetVertexShaderConstantB,
  SetPixelShaderConstantB,
  CreateVertexBuffer,
  CreateIndexBuffer,
  CreateTexture,
  LockVertexBuffer,
  LockIndexBuffer,
  UnlockVertexBuffer,
  UnlockIndexBuffer,
  Release,
  CreateShader,
  SetVertexShader,
  SetPixelShader,
  CopyFrontBuffer,
  PersistDisplay,
  // Texture side.
  CreateCubeTexture,
  CreateVolumeTexture,
  LockRect,
  UnlockRect,
  LockCubeRect,
  UnlockCubeRect,
  LockBox,
  UnlockBox,
  BlockUntilNotBusy,
  // Device state beyond the state tables.
  SetDeviceSetting,
  MarkSamplerFetchConstantDirty,
  UnsetAll,
  BeginTiling,
  SetPredication,
  EndTiling,
  Swap,
  SetGammaRamp,
  GetHalfPixelOffset,
  SetHalfPixelOffset,
  // Readers of the screen-space quads.
  GetViewport,
  GetRenderState,
};
inline constexpr uint32_t kGuestOpCount = uint32_t(GuestOp::GetRenderState) + 1;

inline constexpr size_t kGuestCallArgs = 12;

// One call with its arguments as the trace carries them (floats as their bit
// patterns), except: a resource argument is the resource's id (0 for none)
// and any other pointer argument is 1 or 0 (given or not), its bytes in the
// call's data. Data per call: Clear its rectangles; EndVertices the
// vertices; the constant setters their words; SetGammaRamp the ramp;
// BeginTiling its tile rectangles, then the clear colour when given;
// Resolve and EndTiling a GuestResolveData.
struct GuestCall {
  GuestOp op{};
  uint8_t argCount = 0;
  uint64_t args[kGuestCallArgs] = {};
  uint32_t dataOffset = 0;  // into GuestFrame::data
  uint32_t dataSize = 0;

  uint64_t Arg(size_t i) const { return i < argCount ? args[i] : 0; }
};

// The data of a Resolve or EndTiling call: the rectangles and point given
// (the pointer arguments say which), host byte order.
struct GuestResolveData {
  int32_t sourceRect[4] = {};  // left, top, right, bottom
  int32_t destPoint[2] = {};
  float clearColor[4] = {};
};

struct GuestVertexElement {
  uint16_t stream = 0;
  uint16_t offset = 0;
  uint32_t type = 0;
  uint8_t method = 0;
  uint8_t usage = 0;
  uint8_t usageIndex = 0;
};

struct GuestResourceChange {
  enum class Type : uint8_t { Create, Contents, Release };
  Type type = Type::Create;
  uint64_t id = 0;
  GuestResourceKind kind = GuestResourceKind::Surface;
  // Create: a surface's or texture's sizes and format (depth 1 and faces 1
  // but for volume and cube textures), a buffer's length in `width` with
  // its usage and (index buffer) format, a shader's stage (0 vertex, 1
  // pixel) in `usage` and code in `format`, with its GLSL source if any.
  uint32_t width = 0, height = 0, depth = 1, faces = 1, levels = 1;
  uint32_t format = 0, usage = 0, multiSample = 0;
  std::vector<GuestVertexElement> elements;  // a declaration's, without the terminator
  std::string glsl;
  // Contents: a buffer's bytes, or one face's level of a texture.
  uint32_t face = 0, level = 0;
  std::vector<uint8_t> bytes;
};

// The device's state where a frame's calls begin: what earlier frames set
// and this one keeps (the plug-in may pass over the frames before it).
struct GuestDeviceState {
  uint32_t renderStates[256] = {};      // by identifier / 4
  uint32_t samplerStates[32][32] = {};  // [sampler][identifier / 4]
  float floatStore[512][4] = {};        // vertex registers, then pixel
  uint32_t boolWords[16] = {};          // vertex bits 0-255, pixel bits 256-511
  uint64_t renderTarget = 0, depthStencil = 0;
  uint64_t textures[32] = {};
  uint64_t vertexDeclaration = 0, indices = 0, vertexShader = 0, pixelShader = 0;
  struct Stream {
    uint64_t buffer = 0;
    uint32_t offset = 0, stride = 0;
  };
  Stream streams[16];
  float viewport[6] = {};   // x, y, width, height, min z, max z
  int32_t scissor[4] = {};  // left, top, right, bottom
  uint32_t halfPixelOffset = 0;
  uint32_t predication = 0;
  // The primitive reset index device setting, once the game has set it
  // (until then all ones, the value the start-up settings give it).
  bool resetIndexSet = false;
  uint32_t resetIndex = 0;
  // The gamma ramp, once the game has set one (until then the identity).
  bool gammaRampSet = false;
  uint16_t gammaRamp[3][256] = {};
};

struct GuestFrame {
  uint64_t frameNumber = 0;
  uint32_t clearColorArgb = 0xFF000000u;  // A in the top byte, then R, G, B
  float clearDepth = 1.0f;
  int32_t viewportX = 0, viewportY = 0;
  uint32_t viewportWidth = 0, viewportHeight = 0;  // 0 x 0: the whole window
  uint32_t presentInterval = 1;
  // The description; empty when no plug-in took frames while it was drawn
  // (the plug-in then shows the clear colour above).
  bool described = false;
  GuestDeviceState initialState;
  std::vector<GuestCall> calls;
  std::vector<uint8_t> data;
  // The back buffer's size, for what is drawn without a bound target.
  uint32_t backBufferWidth = 0, backBufferHeight = 0;
  // A test screenshot waits for this frame's picture: the plug-in posts it
  // (PostGuestFrameCapture) once it has drawn the frame.
  bool capture = false;
  // The game frame whose drawing this frame shows (the one before the frame
  // under way at its present); -1 when unknown. What the game read of the
  // pads in that frame first reaches the screen with this frame.
  int64_t shownGameFrame = -1;

  const uint8_t* CallData(const GuestCall& call) const {
    return call.dataSize && size_t(call.dataOffset) + call.dataSize <= data.size()
               ? data.data() + call.dataOffset
               : nullptr;
  }
};

// Whether two frames draw the same picture: the same description (the
// device's state where they begin, their calls with their data, the back
// buffer's size) or, undescribed, the same clear. The present count a
// Present or a Swap carries (its last argument) and the frame numbers are
// not part of it.
bool DrawsTheSame(const GuestFrame& a, const GuestFrame& b);

// Frames presented and not yet taken that the plug-in keeps: beyond them it
// passes over the oldest (a painter slower than the game shows the latest
// frames, not frames further and further behind).
inline constexpr size_t kQueuedGuestFrames = 1;

// Any thread; the Direct3D stand-in calls it at present. The frame takes the
// resource changes noted so far.
void SubmitGuestFrame(const GuestFrame& frame);
void SubmitGuestFrame(GuestFrame&& frame);
// Called after a submit, on the submitting thread: the plug-in has its
// window repainted for the new frame. A frame is not told when the window
// shows its picture already: it draws the same as the frame before it,
// which the plug-in drew and would draw the same again (ReportDrawnFrame),
// with no resource changes noted between them and no capture asked for.
// Null removes it; once this returns no call of the previous hook is
// running or starts.
void SetGuestFrameSubmitHook(std::function<void()> hook);
// The plug-in, after showing a frame's picture: the frame, and whether its
// calls drawn again would draw the same picture (they read no picture that
// they draw too).
void ReportDrawnFrame(uint64_t frameNumber, bool drawsTheSameAgain);
// The plug-in, at the end of each paint that took a frame: that frame is
// painted (any frame submitted before it was painted or passed over).
void NoteGuestFramePainted(uint64_t frameNumber);
// Waits until frame `frameNumber` is painted, or was found at its submit to
// show the picture the window shows already; false after the timeout. A
// frame can read a picture that earlier frames drew (a glow carried from
// frame to frame), so its picture depends on which of them the plug-in
// painted: a test that takes pictures has every frame painted.
bool WaitGuestFramePainted(uint64_t frameNumber, uint32_t timeoutMilliseconds);
// The window is closing: every wait for a paint or a picture, now and
// later, ends at once (false, nothing), as the thread that paints waits for
// the title to stop. Until the next `ResetGuestFrames`.
void EndGuestFrameWaits();
bool GuestFrameWaitsEnded();
// The latest submitted frame; nothing before the first.
std::optional<GuestFrame> LatestGuestFrame();
// Forgets the submitted frames and the noted changes (tests, title end).
void ResetGuestFrames();

// Whether a plug-in takes frames: the stand-in describes frames and notes
// resource changes only then. Any thread.
void SetGuestFrameConsumer(bool active);
bool GuestFrameConsumerActive();
// Notes a change (nothing while no plug-in takes frames). Any thread.
void NoteGuestResourceChange(GuestResourceChange&& change);

// What the plug-in takes at a paint: the oldest frame presented and not yet
// taken (shared and unchanged; when none is waiting, the one taken last
// again, null before the first) and the changes up to that frame's submit,
// in order, once each; later changes wait for their frame. `waiting` counts
// the frames presented after it and not yet taken.
struct GuestFrameUpdate {
  std::shared_ptr<const GuestFrame> frame;
  std::vector<GuestResourceChange> changes;
  size_t waiting = 0;
};
GuestFrameUpdate TakeGuestFrameUpdate();

// The picture a frame that asked for a capture showed: RGBA, top row
// first, at the size of the target it presented (gamma ramp applied); no
// pixels when the plug-in could not read it.
struct GuestPicture {
  uint64_t frameNumber = 0;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
// The plug-in, once per captured frame it drew.
void PostGuestFrameCapture(GuestPicture picture);
// The Direct3D stand-in, after submitting a frame that asked for a capture:
// waits until that frame's picture is posted; nothing after the timeout.
std::optional<GuestPicture> WaitGuestFrameCapture(uint64_t frameNumber, uint32_t timeoutMilliseconds);

// How many guest resources the plug-in holds a GPU object for, as it last
// told (0 before its first frame and after it let its window go).
void ReportGuestObjectCount(size_t count);
size_t GuestObjectCount();

}  // namespace zorn
