// The engine's small value tables that the profile family maps through:
// presence values 0-4 to themselves, achievement indices 0-11 to the
// console's ids 1-12. Values outside a table answer kUnmappedValue.
#pragma once

#include <cstdint>

inline constexpr uint32_t kUnmappedValue = 0xFFFFFFFFu;

inline uint32_t MapPresenceValue(uint32_t value) {
  static constexpr uint32_t kTable[5] = {0, 1, 2, 3, 4};
  return value < 5 ? kTable[value] : kUnmappedValue;
}

inline uint32_t MapAchievementIndex(uint32_t index) {
  static constexpr uint32_t kTable[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return index < 12 ? kTable[index] : kUnmappedValue;
}
