#include "screens/manager/states/hmcl_text.h"

#include "screens/manager/states/hmcl_data.h"

namespace {

// The bytes of the character at p that come before a terminator: its
// length, or fewer when a zero byte lies inside it.
uint32_t WholeBytes(const uint8_t* p, uint32_t length) {
  uint32_t n = 1;
  while (n < length && p[n] != 0) ++n;
  return n;
}

}  // namespace

int32_t CopyHmclText(const void*, char* dest, uint32_t capacity, const char* source, int32_t skip,
                     int32_t maxChars) {
  if (dest == nullptr || source == nullptr) return -1;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  for (int32_t passed = 0; passed < skip && *s != 0; ++passed) {
    const uint32_t length = hmcl_data::LeadByteLength(*s);
    if (length == 0) return 0;
    const uint32_t whole = WholeBytes(s, length);
    s += whole;
    if (whole < length) break;  // the text ended inside the character
  }
  if (capacity == 0) return 0;
  if (*s == 0) {
    dest[0] = '\0';
    return 1;
  }
  uint32_t written = 0;
  int32_t count = 0;
  for (;;) {
    uint32_t length = hmcl_data::LeadByteLength(*s);
    const bool invalid = length == 0;
    if (invalid) length = 1;
    const uint32_t whole = invalid ? 1 : WholeBytes(s, length);
    if (written + length >= capacity) {
      dest[written] = '\0';
      return count;
    }
    if (whole < length) break;  // a cut character is not copied: the text ends here
    if (invalid) {
      dest[written] = hmcl_data::kInvalidCharacterMark;
    } else {
      for (uint32_t i = 0; i < length; ++i) dest[written + i] = char(s[i]);
    }
    written += length;
    s += length;
    ++count;
    if (count == maxChars || *s == 0) break;
  }
  dest[written] = '\0';
  return count + 1;
}
