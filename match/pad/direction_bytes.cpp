#include "match/pad/direction_bytes.h"

#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "match/pad_data.h"

uint32_t DirectionByteLevel(uint32_t b) {
  if (b >= 0x80) return 5;
  if (b >= 0x40) return 4;
  if (b >= 0x20) return 3;
  if (b >= 0x10) return 2;
  if (b >= 0x08) return 1;
  return 0;
}

uint8_t EncodeStickDirection(float x, float y) {
  using namespace pad_data;
  const Vector3 origin{kStickFill, kStickFill, kStickFill};
  const Vector3 stick{x, kStickFill, y};
  const float yaw = YawBetweenPoints(origin, stick);
  const float length = Vec3Length(stick);
  int32_t level = TruncateSaturating(length * kLevelScale);
  if (level > 5) level = 5;
  const int64_t steps = TruncateSaturating64((yaw + kAngleOffset) * kStepFactor);
  const uint32_t a = uint32_t(steps) & 0xFFF;
  if (level <= 0) return 0;
  // A byte of level L marks bit L + 2 and keeps the angle's top L - 1 bits
  // above the mark (rounded to the nearest): level 5 has 16 sectors, level
  // 1 none.
  const auto l = uint32_t(level);
  return uint8_t(((a + (1u << (9 - l))) >> (10 - l)) | (0x08u << (l - 1)));
}

uint32_t DecodeEightWayDirection(uint32_t b, uint32_t minimum) {
  const uint32_t level = DirectionByteLevel(b);
  if (level == 0 || minimum > level) return 0;
  // The angle bits under the level's mark, scaled to level 5's and rounded
  // to one of eight sectors.
  const uint32_t sector = (((b << (5 - level)) + 8) >> 4) & 7;
  return sector + 1;
}

uint32_t DecodeQuarterByteDirection(const uint32_t* padWord) {
  return DecodeEightWayDirection(PadQuarterByte(*padWord), 4);
}
uint32_t DecodeEightWayByteDirection(const uint32_t* padWord) {
  return DecodeEightWayDirection(PadEightWayByte(*padWord), 4);
}

uint32_t DirectionQuarter(uint32_t b) {
  const uint32_t level = DirectionByteLevel(b);
  if (level == 5) return 1 + (((b + 16) >> 5) & 3);
  if (level == 4) return 1 + (((2 * b + 16) >> 5) & 3);
  return 0;
}

void EncodeQuarterByte(uint32_t* padWord, uint32_t n) {
  const uint32_t b = n == 0 ? 0 : 0x80 + 32 * ((n - 1) & 3);
  *padWord = (*padWord & 0x00FFFFFFu) | (b << 24);
}

void EncodeEightWayByte(uint32_t* padWord, uint32_t n) {
  const uint32_t b = n == 0 ? 0 : 0x80 + 16 * ((n - 1) & 7);
  *padWord = (*padWord & 0xFF00FFFFu) | ((b & 0xFF) << 16);
}
