// Values of the game manager's state classes that live in the title's data.
#pragma once

#include <cstdint>

namespace hmcl_data {

// The state machine's and the mode panel's table files.
inline constexpr const char* kStateTableName = "HMCL/STATE.TBL";
inline constexpr const char* kModeTableName = "HMCL/MODE.TBL";
// The preview scene's owner pack.
inline constexpr const char* kOwnerPackName = "HMCL/PRV.PAK";

// The length in bytes of the character a byte starts, UTF-8's: 1 for
// ASCII, 2 to 4 for lead bytes; 0 for continuation bytes and bytes no
// character starts with.
constexpr uint32_t LeadByteLength(uint8_t b) {
  return b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
}
// What stands for a character whose first byte starts none.
inline constexpr char kInvalidCharacterMark = '*';

}  // namespace hmcl_data
