// Console status values the runtime answers (>= 0x40000000 is a failure).
#pragma once

#include <cstdint>

namespace zorn {

inline constexpr uint32_t kStatusSuccess = 0x00000000u;
inline constexpr uint32_t kStatusUnsuccessful = 0xC0000001u;
inline constexpr uint32_t kStatusInvalidParameter = 0xC000000Du;
inline constexpr uint32_t kStatusNoMemory = 0xC0000017u;
inline constexpr uint32_t kStatusObjectNameNotFound = 0xC0000034u;
inline constexpr uint32_t kStatusInvalidImageFormat = 0xC000007Bu;
inline constexpr uint32_t kStatusInvalidDeviceState = 0xC0000184u;
// Lies below 0x40000000, so StatusFailed(0x102) is false: a caller that must tell a timeout from
// success has to compare with this value itself. The 0xC... values above all count as failures.
inline constexpr uint32_t kStatusTimeout = 0x00000102u;

inline constexpr bool StatusFailed(uint32_t status) { return status >= 0x40000000u; }

}  // namespace zorn
