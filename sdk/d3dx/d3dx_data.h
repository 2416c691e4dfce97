// Values of the graphics helper library's texture loaders left to this
// stand-in. Each is chosen once here; tests read them from this header.
#pragma once

#include <cstdint>

namespace d3dx {

// The largest width, height or depth an image file may give: far above the
// game's textures, and it bounds what a damaged header can make the loader
// allocate (a PNG's texels are made before they are checked).
inline constexpr uint32_t kMaxImageDimension = 4096;
// The most texel bytes one image file may decode to (a 4096 x 4096 image
// of four-byte texels).
inline constexpr uint64_t kMaxImageTexelBytes = uint64_t(64) << 20;

}  // namespace d3dx
