// The hit record an attack hands to the struck fighter's condition: a
// 116-byte block built by the hit handlers. The condition reads six 16-bit
// damage words of it and keeps a copy of the whole block; the other bytes
// travel unread.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr uint32_t kHitRecordBytes = 116;

struct HitRecord {
  uint8_t bytes[kHitRecordBytes];
};

// Byte offsets of the words the condition reads (unsigned 16-bit, native).
inline constexpr uint32_t kHitTotalDamage = 10;
inline constexpr uint32_t kHitCeilingDamage = 12;
// The damage word of a damageable part (0, 2, 3 or 4); the other parts have
// none (0).
constexpr uint32_t HitPartDamage(int32_t part) {
  switch (part) {
    case 0:
      return 14;
    case 2:
      return 16;
    case 3:
      return 18;
    case 4:
      return 20;
    default:
      return 0;
  }
}

inline uint16_t HitRecordWord(const HitRecord* record, uint32_t offset) {
  uint16_t v;
  std::memcpy(&v, record->bytes + offset, sizeof v);
  return v;
}
inline void SetHitRecordWord(HitRecord* record, uint32_t offset, uint16_t value) {
  std::memcpy(record->bytes + offset, &value, sizeof value);
}
