/*
 * Draws vertices carried in a record, creates a texture with a colour and a depth surface, and
 * releases resources, on the device CurrentGraphicsDevice returns. The vertex draw checks its size
 * before it asks for the device, so a bad record is counted even when there is no device.
 * TargetColourTiles links the two surfaces by giving the tile where the second starts.
 */
#include "render/commands/immediate_records.h"

#include <cstring>

#include "engine/core/thread_heap.h"
#include "render/commands/command_layouts.h"
#include "render/commands/command_replay.h"
#include "render/renderer.h"

namespace {

bool IsEightBytePixelFormat(uint32_t format) {
  const uint32_t code = format & 0x3F;
  return code == 21 || code == 32 || code == 37;
}

}  // namespace

// Width and height are rounded up to whole tiles, in 64 bits so that neither the rounding nor the
// product wraps. A 100 x 20 surface takes 2 tiles across and 32 rows: 4 tiles at four bytes a
// pixel, 8 at eight.
uint32_t TargetColourTiles(uint32_t surfaceWidth, uint32_t surfaceHeight, uint32_t colourFormat) {
  const uint64_t tilesAcross = (uint64_t(surfaceWidth) + kFrameTileWidth - 1) / kFrameTileWidth;
  const uint64_t rows =
      (uint64_t(surfaceHeight) + kFrameTileHeight - 1) / kFrameTileHeight * kFrameTileHeight;
  const uint64_t bytesPerPixel = IsEightBytePixelFormat(colourFormat) ? 8 : 4;
  return uint32_t(tilesAcross * kFrameTileWidth * rows * bytesPerPixel / kFrameTileBytes);
}

void ReplayInlineVertices(const RenderCommandRecord* r) {
  using L = CmdDrawInlineVerticesLayout;
  const uint32_t vertexCount = LoadField(r, L::vertexCount), stride = LoadField(r, L::stride);
  const int64_t size = int64_t(int32_t(vertexCount)) * int64_t(int32_t(stride));
  // The fixed fields fill one extra unit, which leaves extraUnits - 1 for vertices; the test for 0
  // keeps that subtraction from wrapping. Three vertices of 20 bytes are 60 bytes, so extraUnits
  // must be at least 5.
  if (size < 0 || r->extraUnits == 0 || uint64_t(size) > uint64_t(r->extraUnits - 1) * kRenderUnitBytes) {
    CountRefusedRecord();
    return;
  }
  d3d::Device* device = CurrentGraphicsDevice();
  if (!device) return;
  void* space = device->BeginVertices(LoadField(r, L::primitiveType), vertexCount, stride);
  if (space && size) std::memcpy(space, TailBytes(r, L::vertices), size_t(size));
  device->EndVertices();
}

void ReplayCreateTargetTextures(const RenderCommandRecord* r) {
  using L = CmdCreateTargetTexturesLayout;
  d3d::Device* device = CurrentGraphicsDevice();
  if (!device) return;
  ScopedThreadHeap heap(LoadField(r, L::heapCategory));
  const uint32_t colourFormat = LoadField(r, L::firstFormat);
  WriteResult(r, L::textureResult,
              device->CreateTexture(LoadField(r, L::textureWidth), LoadField(r, L::textureHeight), 1, 0,
                                    colourFormat, 0, 0, d3d::kResourceTypeTexture));
  const uint32_t w = LoadField(r, L::surfaceWidth), h = LoadField(r, L::surfaceHeight);
  d3d::SurfaceParameters colour{0, 0, 0};
  WriteResult(r, L::firstResult, device->CreateSurface(w, h, colourFormat, 0, &colour));
  // The offset depends on the colour format, not on the depth format.
  d3d::SurfaceParameters depth{TargetColourTiles(w, h, colourFormat), 0, 0};
  WriteResult(r, L::secondResult, device->CreateSurface(w, h, LoadField(r, L::secondFormat), 0, &depth));
}

void ReplayReleaseResources(const RenderCommandRecord* r) {
  using L = CmdReleaseResourcesLayout;
  d3d::Device* device = CurrentGraphicsDevice();
  if (!device) return;
  // EmitReleaseResources uses the same order when it releases without a record, so the two must
  // change together.
  for (RecordField<d3d::Resource*> field : {L::second, L::third, L::first})
    if (auto* resource = LoadField(r, field)) device->Release(resource);
}
