// Replays of the immediate-vertex and render-target records: type 18 (the
// vertices carried in the record, drawn with the device's immediate vertex
// upload), type 50 (a texture and two frame-buffer surfaces created for a
// recording thread) and type 51 (three resources released after everything
// recorded before them has replayed). Their writers are EmitDrawInlineVertices,
// ReserveInlineVertices and EmitReleaseResources (render_commands.h); no writer of
// type 50 exists, its records are built by their owners in place.
//
// All three run on the render thread (ExecuteCommand) and keep nothing.
#pragma once

#include <cstdint>

#include "render/commands/render_command.h"

// Frame-buffer memory of the surfaces comes in tiles of 80 x 16 pixels of
// four bytes.
inline constexpr uint32_t kFrameTileWidth = 80;
inline constexpr uint32_t kFrameTileHeight = 16;
inline constexpr uint32_t kFrameTileBytes = 5120;

// The tile at which the second (depth) surface of a type-50 record starts:
// the tiles the first (colour) surface of that size and format takes. Eight
// bytes a pixel for the formats whose low six bits are 21, 32 or 37.
uint32_t TargetColourTiles(uint32_t surfaceWidth, uint32_t surfaceHeight, uint32_t colourFormat);

// Begins an immediate draw of the record's primitive type, count and
// stride, copies the vertex bytes and ends it. A record whose vertex bytes
// do not fit its units is refused (counted) and draws nothing.
void ReplayInlineVertices(const RenderCommandRecord* record);
// Under the record's heap: the texture (one level, the colour format) at
// the texture result, the colour surface at tile 0 and the depth surface
// after it at the colour and depth results. Nothing without a device.
void ReplayCreateTargetTextures(const RenderCommandRecord* record);
// Releases the second, the third and then the first resource, each when set.
void ReplayReleaseResources(const RenderCommandRecord* record);
