// Values of the renderer's resource objects (handle arrays, texture
// objects) that live in the game's constant data or are left to this port.
// Each is chosen once here; tests read them from this header.
#pragma once

#include <cstdint>

// Capacities of the boot's two renderer arrays: render items, game effects.
inline constexpr uint32_t kRendererArrayACapacity = 1400;
inline constexpr uint32_t kRendererArrayBCapacity = 60;
// An array made with a capacity grows by this many entries when it is full.
inline constexpr uint32_t kRendererArrayGrowthWithCapacity = 10;
// An array never grows past the 16-bit entry index (0xFFFF ends the chain).
inline constexpr uint32_t kMaxRendererArrayEntries = 0xFFFF;

// The image texture mip-level setting before any loader changes it: one
// level, so textures made from descriptions (render targets) have no chain.
inline constexpr uint32_t kInitialImageTextureMipLevels = 1;

// The start of the graphics resource loader thread's own C-runtime
// generator (the effect pass's draws): any fixed value; 1 as after srand(1).
inline constexpr uint32_t kResourceLoaderRandomSeed = 1;
