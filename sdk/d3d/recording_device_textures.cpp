// The recording device's texture side: cube and volume textures, locking
// over the textures' host-side texels, and the GPU fence.
#include "sdk/d3d/recording_device.h"

namespace d3d {

namespace {

// The address of a rectangle's first block inside a face's level, checking
// that the rectangle lies inside the level; the whole level without one.
HRESULT LockLevelRect(BaseTexture* texture, uint32_t face, uint32_t level, LockedRect* locked,
                      const Rect* rect) {
  // Shared by the 2D and cube locks; a 2D lock passes face 0. Every refusal below returns before
  // `locked` is written or the lock is counted, so a failed lock needs no unlock.
  if (!texture || !locked || face >= texture->faces || level >= texture->LevelCount())
    return kErrorInvalidCall;
  const uint32_t w = LevelExtent(texture->width, level), h = LevelExtent(texture->height, level);
  uint64_t offset = 0;
  const uint64_t pitch = LevelRowPitch(texture->format, texture->width, level);
  // The pitch is worked out in 64 bits but handed back as a signed 32-bit value, so a row too long
  // for that is refused before the cast could change it.
  if (pitch > uint64_t(INT32_MAX)) return kErrorOutOfMemory;
  if (rect) {
    // Right and bottom are exclusive: they may equal the level's size, and an empty or inverted
    // rectangle is refused. With left and top not negative, right and bottom are above zero here,
    // which makes their unsigned casts sound.
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        uint32_t(rect->right) > w || uint32_t(rect->bottom) > h)
      return kErrorInvalidCall;
    const TexelLayout layout = FormatTexelLayout(texture->format);
    // Texel coordinates become block coordinates by rounding down. In a DXT1 level 16 texels wide
    // the pitch is 32, so left 8, top 4 gives 1 * 32 + 2 * 8 = 48; left 6 would start at block 1,
    // which holds texels 4 to 7.
    offset = uint64_t(uint32_t(rect->top) / layout.blockHeight) * pitch +
             uint64_t(uint32_t(rect->left) / layout.blockWidth) * layout.bytesPerBlock;
  }
  uint8_t* texels = texture->LevelTexels(face, level);
  if (!texels) return kErrorOutOfMemory;
  locked->pitch = int32_t(pitch);
  locked->bits = texels + offset;
  // One count serves the whole texture, so locks of several faces or levels add up and each needs
  // its own unlock.
  ++texture->lockCount;
  return kOk;
}

void UnlockLevel(BaseTexture* texture) {
  // An unlock without a lock leaves the count at zero instead of taking it below.
  if (texture && texture->lockCount) --texture->lockCount;
}

}  // namespace

CubeTexture* RecordingDevice::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                                uint32_t format, uint32_t pool) {
  auto* texture = new CubeTexture(edgeLength, levels, usage, format, pool);
  // Traced after construction because the new texture is itself the last argument recorded.
  TraceData(Op::CreateCubeTexture, nullptr, 0, {edgeLength, levels, usage, format, pool, ResArg(texture)});
  NoteCreated(texture);
  return texture;
}

VolumeTexture* RecordingDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth,
                                                    uint32_t levels, uint32_t usage, uint32_t format,
                                                    uint32_t pool) {
  auto* texture = new VolumeTexture(width, height, depth, levels, usage, format, pool);
  TraceData(Op::CreateVolumeTexture, nullptr, 0,
            {width, height, depth, levels, usage, format, pool, ResArg(texture)});
  NoteCreated(texture);
  return texture;
}

HRESULT RecordingDevice::LockRect(Texture* texture, uint32_t level, LockedRect* locked, const Rect* rect,
                                  uint32_t flags) {
  // Traced before the checks, so refused locks are recorded too. Of the rectangle only the pointer
  // is recorded, not its edges.
  TraceData(Op::LockRect, nullptr, 0, {ResArg(texture), level, PointerArg(rect), flags});
  return LockLevelRect(texture, 0, level, locked, rect);
}

void RecordingDevice::UnlockRect(Texture* texture, uint32_t level) {
  TraceData(Op::UnlockRect, nullptr, 0, {ResArg(texture), level});
  // The level goes to the trace only; the count it lowers is the texture's.
  UnlockLevel(texture);
}

HRESULT RecordingDevice::LockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level, LockedRect* locked,
                                      const Rect* rect, uint32_t flags) {
  TraceData(Op::LockCubeRect, nullptr, 0, {ResArg(texture), face, level, PointerArg(rect), flags});
  return LockLevelRect(texture, face, level, locked, rect);
}

void RecordingDevice::UnlockCubeRect(CubeTexture* texture, uint32_t face, uint32_t level) {
  TraceData(Op::UnlockCubeRect, nullptr, 0, {ResArg(texture), face, level});
  UnlockLevel(texture);
}

HRESULT RecordingDevice::LockBox(VolumeTexture* texture, uint32_t level, LockedBox* locked, const Box* box,
                                 uint32_t flags) {
  TraceData(Op::LockBox, nullptr, 0, {ResArg(texture), level, PointerArg(box), flags});
  if (!texture || !locked || level >= texture->LevelCount()) return kErrorInvalidCall;
  const uint32_t w = LevelExtent(texture->width, level), h = LevelExtent(texture->height, level);
  const uint32_t d = LevelExtent(texture->depth, level);
  const uint64_t pitch = LevelRowPitch(texture->format, texture->width, level);
  const uint64_t slicePitch = LevelSliceBytes(texture->format, texture->width, texture->height, level);
  // This covers the row pitch as well, since a slice holds at least one row. It also catches the
  // UINT64_MAX that LevelSliceBytes answers on overflow.
  if (slicePitch > uint64_t(INT32_MAX)) return kErrorOutOfMemory;
  uint64_t offset = 0;
  if (box) {
    if (box->right <= box->left || box->bottom <= box->top || box->back <= box->front || box->right > w ||
        box->bottom > h || box->back > d)
      return kErrorInvalidCall;
    const TexelLayout layout = FormatTexelLayout(texture->format);
    // Whole slices are skipped first, then block rows, then blocks. With 4-byte texels in a 16x8
    // level (pitch 64, slice 512), front 2, top 3, left 5 gives 1024 + 192 + 20 = 1236.
    offset = uint64_t(box->front) * slicePitch + uint64_t(box->top / layout.blockHeight) * pitch +
             uint64_t(box->left / layout.blockWidth) * layout.bytesPerBlock;
  }
  uint8_t* texels = texture->LevelTexels(0, level);
  if (!texels) return kErrorOutOfMemory;
  locked->rowPitch = int32_t(pitch);
  locked->slicePitch = int32_t(slicePitch);
  locked->bits = texels + offset;
  ++texture->lockCount;
  return kOk;
}

void RecordingDevice::UnlockBox(VolumeTexture* texture, uint32_t level) {
  TraceData(Op::UnlockBox, nullptr, 0, {ResArg(texture), level});
  UnlockLevel(texture);
}

void RecordingDevice::BlockUntilNotBusy(Resource* resource) {
  // Returns at once: the call is recorded and nothing is waited for.
  TraceData(Op::BlockUntilNotBusy, nullptr, 0, {ResArg(resource)});
}

}  // namespace d3d
