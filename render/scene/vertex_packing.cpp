/*
 * Turns floats into packed vertex data. The half-float forms share StoreHalves, which converts
 * lane by lane with FloatToHalf, while PackVector32 stores the word that PackVectorWithConstant
 * merges.
 */
#include "render/scene/vertex_packing.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "render/scene/scene_data.h"

namespace {

void StoreHalves(void* dest, const float* values, int count) {
  // Room for eight lanes, so count must not exceed 8.
  uint16_t halves[8];
  for (int i = 0; i < count; ++i) halves[i] = FloatToHalf(values[i]);
  std::memcpy(dest, halves, size_t(count) * sizeof(uint16_t));
}

// Round to nearest even, then to signed 32 bits with saturation; NaN is 0.
int32_t RoundSaturating(float value) {
  if (std::isnan(value)) return 0;
  const float rounded = std::nearbyint(value);  // the default mode rounds ties to even
  // INT32_MAX has no exact float, so the upper test uses 2^31 itself, while -2^31 fits and passes
  // through.
  if (rounded >= 2147483648.0f) return INT32_MAX;
  if (rounded < -2147483648.0f) return INT32_MIN;
  return int32_t(rounded);
}

}  // namespace

uint16_t FloatToHalf(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t sign = (bits >> 16) & 0x8000u;
  const uint32_t e = (bits >> 23) & 0xFFu;
  const uint32_t m = bits & 0x7FFFFFu;
  // 1.0f has e = 127 and m = 0, giving 15 << 10 = 0x3C00. With e = 112 the implicit bit moves down
  // once: 0x400 >> 1 = 0x200. The limit of 82 keeps the shift count at 31 or less, as a 32-bit
  // shift needs.
  uint32_t half;
  if (e == 255 || std::fabs(value) > 65504.0f)
    half = 0x7FFF;
  else if (e >= 113)
    half = ((e - 112) << 10) | (m >> 13);
  else if (e >= 82)
    half = ((m >> 13) | 0x400) >> (113 - e);
  else
    half = 0;
  return uint16_t(half | sign);
}

void PackHalf2(void* dest, float a, float b) {
  const float values[2] = {a, b};
  StoreHalves(dest, values, 2);
}
void PackHalf4(void* dest, const float values[4]) { StoreHalves(dest, values, 4); }
void PackHalf6(void* dest, const float values[6]) { StoreHalves(dest, values, 6); }
void PackHalf8(void* dest, const float values[8]) { StoreHalves(dest, values, 8); }

uint32_t PackVectorWithConstant(const uint32_t k[4], Vector4 v) {
  const float scaleX = std::bit_cast<float>(k[3]);
  const float scaleYZ = std::bit_cast<float>(k[0]);
  const float p0 = v.x * scaleX, p1 = v.y * scaleYZ, p2 = v.z * scaleYZ;
  const uint32_t s0 = uint32_t(RoundSaturating(p0)) << (k[0] & 31);
  const uint32_t s1 = uint32_t(RoundSaturating(p1)) << (k[1] & 31);
  const uint32_t s2 = uint32_t(RoundSaturating(p2)) << (k[2] & 31);
  const uint32_t m1 = k[1] >> 8, m2 = k[2] >> 8;
  // A set mask bit keeps the earlier lane. With m1 = 0x7FF and m2 = 0x3FFFFF, bits 0-10 come from
  // x, 11-21 from y and 22-31 from z.
  const uint32_t t = (s0 & m1) | (s1 & ~m1);
  return (t & m2) | (s2 & ~m2);
}

void PackVector32(void* dest, Vector4 v) {
  const uint32_t word = PackVectorWithConstant(kVertexPackingConstant, v);
  std::memcpy(dest, &word, 4);
}
