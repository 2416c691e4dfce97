// Values of the display objects (gamma ramp, frame surfaces) that live in
// the game's constant data, chosen once here; tests read them from this
// header.
#pragma once

#include <cstdint>

#include "render/display/frame_surfaces.h"

// --- Gamma ramp. The slope angle is level x kGammaLevelScale, at most
// kGammaAngleCeiling; entry i is i x tan(angle) x kGammaEntryScale, clamped
// to [kGammaRampLow, kGammaRampHigh].

// Level 1 gives the angle of slope 1: the identity ramp.
inline constexpr float kGammaLevelScale = 0.78539819f;
// Eighty degrees: the brightest ramp stays finite.
inline constexpr float kGammaAngleCeiling = 1.3962634f;
// Slope 1 maps entry 255 onto the full 16-bit range.
inline constexpr float kGammaEntryScale = 257.0f;
// Black stays black; the top is the largest 16-bit entry.
inline constexpr float kGammaRampLow = 0.0f;
inline constexpr float kGammaRampHigh = 65535.0f;
// The level before the player chooses one: the identity ramp.
inline constexpr float kGammaInitialLevel = 1.0f;
// The brightness settings the option screens offer, darkest first; the
// middle entry is the identity ramp.
inline constexpr float kGammaLevelPresets[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                               1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
inline constexpr uint32_t kGammaLevelPresetCount = sizeof(kGammaLevelPresets) / sizeof(kGammaLevelPresets[0]);
// The flag of the device's gamma call: apply at the next vertical blank.
inline constexpr uint32_t kGammaRampApplyFlags = 2;

// --- Frame surfaces.

// Depth the frame's surfaces are cleared to: the far plane.
inline constexpr float kFrameClearDepth = 1.0f;
// Clear colour components are bytes; tiled rendering takes them as 0..1.
inline constexpr float kClearColourComponentScale = 1.0f / 255.0f;

// A layout of `count` tiles that cut the surface into bands of equal size
// (horizontal bands, or vertical ones), each edge but the last on a
// multiple of 32 pixels.
constexpr TileLayout BandLayout(uint32_t width, uint32_t height, uint32_t multisampleType, uint32_t count,
                                bool vertical) {
  TileLayout layout{width, height, multisampleType, count, {}};
  const uint32_t length = vertical ? width : height;
  const uint32_t band = (length / count + 31) / 32 * 32;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t from = i * band;
    const uint32_t to = i + 1 == count ? length : (i + 1) * band;
    layout.tiles[i] = vertical ? d3d::Rect{int32_t(from), 0, int32_t(to), int32_t(height)}
                               : d3d::Rect{0, int32_t(from), int32_t(width), int32_t(to)};
  }
  return layout;
}

// The layout presets, one table per layout selector, each of
// kTileLayoutPresetCount records: the back-buffer sizes and multisample
// types whose colour and depth surfaces do not fit the 10 MiB of embedded
// frame memory together, with as many tiles as it takes. Selector 0 cuts
// the frame into horizontal bands, selector 1 into vertical ones.
inline constexpr uint32_t kTileLayoutPresetCount = 7;
inline constexpr uint32_t kTileLayoutTableCount = 2;
inline constexpr TileLayout kTileLayoutPresets[kTileLayoutTableCount][kTileLayoutPresetCount] = {
    {
        BandLayout(1280, 720, 1, 2, false),
        BandLayout(1280, 720, 2, 3, false),
        BandLayout(1920, 1080, 0, 2, false),
        BandLayout(1920, 1080, 1, 4, false),
        BandLayout(1920, 1080, 2, 7, false),
        BandLayout(640, 576, 2, 2, false),
        BandLayout(720, 576, 2, 2, false),
    },
    {
        BandLayout(1280, 720, 1, 2, true),
        BandLayout(1280, 720, 2, 3, true),
        BandLayout(1920, 1080, 0, 2, true),
        BandLayout(1920, 1080, 1, 4, true),
        BandLayout(1920, 1080, 2, 7, true),
        BandLayout(640, 576, 2, 2, true),
        BandLayout(720, 576, 2, 2, true),
    },
};
