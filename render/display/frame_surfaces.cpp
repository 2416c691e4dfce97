/*
 * Sets up the surfaces a frame is drawn into, splits the frame into tiles when a preset matches,
 * and resolves the result into textures for presenting. FindTileLayout picks the tiles,
 * ComputeTiledSurfaceSize turns them into one surface size, and CreateFrameTargets creates the
 * surfaces at that size. CreateFullScreenTexture has to run before CreateFrameTargets, since it
 * releases the surfaces as well. Begin and end both choose the tiled or untiled path from the
 * stored layout, so the layout must not change between them.
 */
#include "render/display/frame_surfaces.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/context/deferred_release_queue.h"
#include "render/display/display_data.h"
#include "render/renderer.h"

namespace {

// The formats of the frame surfaces and the full-screen texture.
constexpr uint32_t kFrameColourFormat = 0x18280186u;
constexpr uint32_t kFrameDepthFormat = 0x2D200196u;
constexpr uint32_t kFullScreenTextureFormat = 0x28280106u;
// Creation kind of the full-screen texture (a plain 2D texture).
constexpr uint32_t kFullScreenTextureKind = 3;
// Clear flags of the untiled frame: every target, depth and stencil.
constexpr uint32_t kFrameClearFlags = 63;
// Resolve flags of a tile of a tiled frame.
constexpr uint32_t kTileResolveFlags = 20;
// The predication mask of tile i is this shifted left by 2i.
constexpr uint32_t kTileSelectMask = 3;

struct TileGrid {
  uint32_t width, height, samples;
};
// One embedded-memory tile per multisample type: more samples, fewer pixels.
TileGrid GridOf(uint32_t multisampleType) {
  // At 4 bytes a sample each grid fills exactly kEmbeddedTileBytes: 80 x 16 x 1, 80 x 8 x 2 and 40
  // x 8 x 4 samples all come to 5120 bytes.
  switch (multisampleType) {
    case 1:
      return {80, 8, 2};
    case 2:
      return {40, 8, 4};
    default:
      return {80, 16, 1};
  }
}

// Integer division drops the remainder, so 720 rounded to 32 gives 751 / 32 = 23, times 32 = 736;
// a multiple stays as it is. The step must not be 0.
uint32_t RoundUp(uint32_t v, uint32_t to) { return (v + to - 1) / to * to; }

d3d::Device* DeviceOf(Renderer* renderer) { return GetGraphicsDevice(renderer); }

// Bounds the loops and the tiling call to the fifteen rectangles a record holds, whatever count it
// carries.
uint32_t TileCount(const TileLayout& layout) { return std::min(layout.tileCount, kMaxLayoutTiles); }

}  // namespace

// Overwrites the pointers without releasing them, so it is for a new record or one already
// released.
void InitFrameSurfaces(FrameSurfaces* s, uint32_t heapCategory) {
  if (!s) return;
  s->heapCategory = heapCategory;
  s->multisampleType = 0;
  s->layoutSelector = 0;
  s->tileLayout = TileLayout{};
  s->fullScreenTexture = nullptr;
  s->colourSurface = nullptr;
  s->depthSurface = nullptr;
  s->resolveTarget = nullptr;
  s->tileResolveTarget = nullptr;
  s->frameBegun = 0;
  s->frameEnded = 0;
}

// The two resolve targets are borrowed, so their pointers are dropped without a release. Nulling
// the owned pointers keeps a second call from passing on a resource already released.
void ReleaseFrameSurfaces(FrameSurfaces* s) {
  if (!s) return;
  d3d::Device* device = DeviceOf(gRenderer.load());
  ReleaseDeviceResource(device, s->fullScreenTexture);
  ReleaseDeviceResource(device, s->colourSurface);
  ReleaseDeviceResource(device, s->depthSurface);
  s->fullScreenTexture = nullptr;
  s->colourSurface = nullptr;
  s->depthSurface = nullptr;
  s->resolveTarget = nullptr;
  s->tileResolveTarget = nullptr;
}

void CreateFullScreenTexture(FrameSurfaces* s, Renderer* renderer) {
  if (!s || !renderer) return;
  ScopedThreadHeap heap(s->heapCategory);
  ReleaseFrameSurfaces(s);
  if (d3d::Device* device = DeviceOf(renderer))
    s->fullScreenTexture = device->CreateTexture(renderer->targetWidth, renderer->targetHeight, 1, 0,
                                                 kFullScreenTextureFormat, 0, 0, kFullScreenTextureKind);
}

// For 1280 x 384 at type 1 with a 4-byte format, both sides already fit the 80 x 8 grid, giving
// 1280 x 384 x 2 x 4 = 3932160 bytes, or 768 embedded tiles.
uint32_t EmbeddedSurfaceBytes(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType) {
  const TileGrid grid = GridOf(multisampleType);
  const uint32_t low = format & 0x3F;
  const uint64_t bytesPerSample = (low == 0x15 || low == 0x20 || low == 0x25) ? 8 : 4;
  // The product is formed in 64 bits and capped, so a huge size yields the largest 32-bit value
  // instead of wrapping to a small one.
  const uint64_t bytes =
      uint64_t(RoundUp(width, grid.width)) * RoundUp(height, grid.height) * grid.samples * bytesPerSample;
  return uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFFu));
}

void CreateFrameTargets(FrameSurfaces* s, uint32_t multisampleType, uint32_t layoutSelector,
                        Renderer* renderer) {
  if (!s || !renderer) return;
  ScopedThreadHeap heap(s->heapCategory);
  d3d::Device* device = DeviceOf(renderer);
  ReleaseDeviceResource(device, s->colourSurface);
  ReleaseDeviceResource(device, s->depthSurface);
  s->colourSurface = nullptr;
  s->depthSurface = nullptr;
  // Runs before the new surfaces are made, so the device no longer has the old ones bound.
  if (device) device->UnsetAll();
  FindTileLayout(renderer->targetWidth, renderer->targetHeight, multisampleType, layoutSelector,
                 &s->tileLayout);
  uint32_t width = 0, height = 0;
  ComputeTiledSurfaceSize(&s->tileLayout, &width, &height);
  if (multisampleType != 0 && device) {
    const d3d::SurfaceParameters colour{0, 0, 0};
    s->colourSurface = device->CreateSurface(width, height, kFrameColourFormat, multisampleType, &colour);
    // The colour surface starts at tile 0, so its length in tiles is where depth begins. That is
    // why the colour format is measured here. For 1280 x 720 at type 1, cut into two bands, depth
    // starts at tile 768.
    const uint32_t depthTile =
        EmbeddedSurfaceBytes(width, height, kFrameColourFormat, multisampleType) / kEmbeddedTileBytes;
    const d3d::SurfaceParameters depth{depthTile, 0, 0};
    s->depthSurface = device->CreateSurface(width, height, kFrameDepthFormat, multisampleType, &depth);
  }
  s->multisampleType = multisampleType;
  s->layoutSelector = layoutSelector;
}

void FindTileLayout(uint32_t width, uint32_t height, uint32_t multisampleType, uint32_t selector,
                    TileLayout* layout) {
  if (!layout) return;
  // Both an unknown selector and a valid one without a matching preset reach the single-tile
  // layout below. 1280 x 720 at type 0, for example, has no preset and stays whole.
  if (selector < kTileLayoutTableCount) {
    for (const TileLayout& preset : kTileLayoutPresets[selector]) {
      if (preset.width == width && preset.height == height && preset.multisampleType == multisampleType) {
        *layout = preset;
        return;
      }
    }
  } else {
    static std::atomic<bool> logged{false};
    // The exchange lets just the first caller log, so a bad selector passed repeatedly does not
    // flood the log.
    if (!logged.exchange(true, std::memory_order_relaxed))
      EngineLog().warn("frame surfaces: layout selector {} has no preset table; one tile is used", selector);
  }
  *layout = TileLayout{width, height, multisampleType, 1, {}};
  layout->tiles[0] = d3d::Rect{0, 0, int32_t(width), int32_t(height)};
}

// Width and height are maximised separately, so the result may combine two different tiles. A null
// layout gives 0 x 0.
void MaxTileExtent(const TileLayout* layout, uint32_t out[2]) {
  out[0] = out[1] = 0;
  if (!layout) return;
  for (uint32_t i = 0; i < TileCount(*layout); ++i) {
    const d3d::Rect& r = layout->tiles[i];
    out[0] = std::max(out[0], uint32_t(r.right - r.left));
    out[1] = std::max(out[1], uint32_t(r.bottom - r.top));
  }
}

// One surface is reused for all tiles, so it must hold the largest. For 1280 x 720 at type 2 in
// three vertical bands, the tiles are 448, 448 and 384 wide: 448 goes up to 480 on the 40-pixel
// grid, and the height 720 to 736. On a null argument the outputs are left untouched.
void ComputeTiledSurfaceSize(const TileLayout* layout, uint32_t* outWidth, uint32_t* outHeight) {
  if (!layout || !outWidth || !outHeight) return;
  uint32_t w = layout->width, h = layout->height;
  if (layout->tileCount >= 2) {
    uint32_t extent[2];
    MaxTileExtent(layout, extent);
    w = extent[0];
    h = extent[1];
    if (layout->multisampleType <= 2) {
      const TileGrid grid = GridOf(layout->multisampleType);
      w = RoundUp(w, grid.width);
      h = RoundUp(h, grid.height);
    }
  }
  *outWidth = RoundUp(w, 32);
  *outHeight = RoundUp(h, 32);
}

void BeginFrameSurfaces(FrameSurfaces* s) {
  // Without a resolve target frameBegun stays 0, so present does not call EndFrameSurfaces for
  // this frame.
  if (!s || !s->resolveTarget) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = DeviceOf(renderer);
  if (!device) return;
  device->SetRenderTarget(0, s->colourSurface);
  device->SetDepthStencilSurface(s->depthSurface);
  // The masks keep each component inside its own byte of the packed colour; opaque red packs to
  // 0xFFFF0000. The tiled path passes the same bytes as floats, 255 becoming 1.
  const uint32_t r = renderer->clearRed & 0xFF, g = renderer->clearGreen & 0xFF;
  const uint32_t b = renderer->clearBlue & 0xFF, a = renderer->clearAlpha & 0xFF;
  if (s->tileLayout.tileCount < 2) {
    device->Clear(0, nullptr, kFrameClearFlags, a << 24 | r << 16 | g << 8 | b, kFrameClearDepth, 0, 0);
  } else {
    const d3d::Vector4 colour{float(r) * kClearColourComponentScale, float(g) * kClearColourComponentScale,
                              float(b) * kClearColourComponentScale, float(a) * kClearColourComponentScale};
    device->BeginTiling(0, TileCount(s->tileLayout), s->tileLayout.tiles, &colour, kFrameClearDepth, 0);
  }
  s->frameBegun = 1;
}

void EndFrameSurfaces(FrameSurfaces* s) {
  if (!s) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = DeviceOf(renderer);
  if (!device) return;
  if (s->tileResolveTarget && s->tileLayout.tileCount != 0) {
    for (uint32_t i = 0; i < TileCount(s->tileLayout); ++i) {
      // Each tile owns two mask bits: 3 for tile 0, 12 for tile 1, 48 for tile 2. The fifteenth
      // shifts by 28, so the mask still fits in 32 bits.
      device->SetPredication(kTileSelectMask << (2 * i));
      device->Resolve(kTileResolveFlags, &s->tileLayout.tiles[i], s->tileResolveTarget, nullptr, 0, 0,
                      nullptr, kFrameClearDepth, 0, nullptr);
    }
  }
  // Lifts the last tile's predication, so what follows is not limited to that tile.
  device->SetPredication(0);
  if (s->tileLayout.tileCount >= 2)
    device->EndTiling(0, nullptr, nullptr, nullptr, kFrameClearDepth, 0, nullptr);
  else
    device->Resolve(d3d::kResolveColourTarget, nullptr, s->resolveTarget, nullptr, 0, 0, nullptr,
                    kFrameClearDepth, 0, nullptr);
  // The frame's surfaces are unbound only after the resolves that read them; the renderer's own
  // surfaces then become current again.
  device->UnsetAll();
  device->SetRenderTarget(0, renderer->colourSurface);
  device->SetDepthStencilSurface(renderer->depthSurface);
  s->frameEnded = 1;
}

void PresentFrameSurfaces(FrameSurfaces* s) {
  if (!s) return;
  d3d::Device* device = DeviceOf(gRenderer.load());
  if (!device) return;
  // Must come before the resolve below: ending the frame rebinds the renderer's colour surface,
  // and that is the target the full-screen texture is then filled from.
  if (s->frameBegun && !s->frameEnded) EndFrameSurfaces(s);
  device->Resolve(d3d::kResolveColourTarget, nullptr, s->fullScreenTexture, nullptr, 0, 0, nullptr,
                  kFrameClearDepth, 0, nullptr);
  device->Swap(s->fullScreenTexture);
  s->frameBegun = 0;
  s->frameEnded = 0;
}
