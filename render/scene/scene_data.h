// Values of the scene helpers (vertex packing, the named spaced set) that
// live in the game's constant data. Each is chosen once here; tests read
// them from this header. The general constants C0 (one) and C1 (zero) are
// kMatrixOne and kMatrixZero of engine/math/math_data.h.
#pragma once

#include <cstdint>
#include <numbers>

// The packing constant of PackVector32, four 32-bit lanes. It packs a
// normal as signed fields of 10 (x), 11 (y) and 11 (z) bits, low to high:
//   lane x: the float 1023.0, scale of y and z; its low five bits (0) shift x
//   lane y: mask of the x bits (0x3FF) above 8 bits, shift of y (10)
//   lane z: mask of the x and y bits (0x1FFFFF) above 8 bits, shift of z (21)
//   lane w: the float 511.0, scale of x
inline constexpr uint32_t kVertexPackingConstant[4] = {0x447FC000u, 0x0003FF0Au, 0x1FFFFF15u, 0x43FF8000u};

// The named spaced set: entry i's spaced value is i * B * (A / count),
// spreading the values over A * B -- here the angles of up to eight glare
// streaks over a full turn.
inline constexpr float kSpacedSetSpanA = std::numbers::pi_v<float>;  // a half turn
inline constexpr float kSpacedSetSpanB = 2.0f;
// Capacity of its entry table: a larger count is cut to it.
inline constexpr uint32_t kNamedSpacedSetEntries = 8;
// The six constants of its fixed table: colour weights of the eight
// streaks, warm and cool tints between 0.2 and 0.9. M1 is also the default
// pivot of a view object (its centre); M5, M6 and M3 are the scene effect
// settings' constants K9, K13 and K14.
inline constexpr float kSpacedSetM1 = 0.5f;
inline constexpr float kSpacedSetM2 = 0.8f;
inline constexpr float kSpacedSetM3 = 0.3f;
inline constexpr float kSpacedSetM4 = 0.6f;
inline constexpr float kSpacedSetM5 = 0.2f;
inline constexpr float kSpacedSetM6 = 0.9f;
