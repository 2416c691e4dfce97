// The texture container: this project's file format for the cube and
// volume textures (and 2D textures) the graphics helper library loads from
// memory, beside PNG. Written by tools/fixtures/texture_container_writer.
//
// All fields little-endian. A 32-byte header:
//   +0  'G' 'T' 'E' 'X'
//   +4  u16 version (1)
//   +6  u16 kind: 0 2D, 1 cube, 2 volume
//   +8  u32 width      +12 u32 height
//   +16 u32 depth (volumes; 1 for the other kinds; a cube's width equals
//       its height)
//   +20 u32 levels (1 .. the full chain)
//   +24 u32 format (a texture format whose texel layout the Direct3D
//       stand-in knows, sdk/d3d/texel_layout.h)
//   +28 u32 data bytes (exactly the texels below; nothing follows them)
// then the texels: for each face (six for a cube, in face order, else
// one), each level from the largest: its slices (volumes: the level's
// depth, else one), each LevelSliceBytes long, rows of blocks top down.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx::container {

inline constexpr uint8_t kMagic[4] = {'G', 'T', 'E', 'X'};
inline constexpr uint16_t kVersion = 1;

inline constexpr size_t kMagicOffset = 0;
inline constexpr size_t kVersionOffset = 4;
inline constexpr size_t kKindOffset = 6;
inline constexpr size_t kWidthOffset = 8;
inline constexpr size_t kHeightOffset = 12;
inline constexpr size_t kDepthOffset = 16;
inline constexpr size_t kLevelsOffset = 20;
inline constexpr size_t kFormatOffset = 24;
inline constexpr size_t kDataBytesOffset = 28;
inline constexpr size_t kHeaderBytes = 32;

inline constexpr uint16_t kKind2D = 0;
inline constexpr uint16_t kKindCube = 1;
inline constexpr uint16_t kKindVolume = 2;

}  // namespace d3dx::container
