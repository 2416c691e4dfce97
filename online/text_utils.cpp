/*
 * Measures, compares and copies zero-terminated UTF-8 text one character at a time. The loops step
 * by CheckedCharLength, and its answer of 0 ends them at once, so an invalid character makes the
 * whole result 0. Comparison and copying build on the same measuring functions.
 */
#include "online/text_utils.h"

#include "online/root/online_alloc.h"

namespace {

// The length of the character at p, or 0 when it cannot start one or its
// continuation bytes run into the terminator (the text is then invalid and
// nothing past the terminator is read).
uint32_t CheckedCharLength(const uint8_t* p) {
  const uint32_t n = Utf8CharByteCount(p[0]);
  // For the bytes E2 82 00 the first byte promises three, i reaches 2, finds the terminator and
  // the answer is 0.
  for (uint32_t i = 1; i < n; ++i) {
    if (p[i] == 0) return 0;
  }
  return n;
}

}  // namespace

uint32_t Utf8CharByteCount(uint8_t firstByte) {
  if (firstByte <= 0x7F) return 1;
  if (firstByte >= 0xC2 && firstByte <= 0xDF) return 2;
  if (firstByte >= 0xE0 && firstByte <= 0xEF) return 3;
  if (firstByte >= 0xF0 && firstByte <= 0xF4) return 4;
  return 0;
}

uint32_t StringByteLength(const char* text) {
  if (text == nullptr) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  uint32_t total = 0;
  while (p[total] != 0) {
    const uint32_t n = CheckedCharLength(p + total);
    if (n == 0) return 0;
    total += n;
  }
  return total;
}

uint32_t Utf8CharCount(const char* text) {
  if (text == nullptr) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  uint32_t offset = 0;
  uint32_t count = 0;
  while (p[offset] != 0) {
    const uint32_t n = CheckedCharLength(p + offset);
    if (n == 0) return 0;
    offset += n;
    ++count;
  }
  return count;
}

int32_t OnlineStrCompare(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  const uint32_t lengthA = StringByteLength(a);
  const uint32_t lengthB = StringByteLength(b);
  // Length decides before content, so this is not dictionary order: "z" against "aa" gives 1.
  if (lengthA > lengthB) return -1;
  if (lengthA < lengthB) return 1;
  return OnlineMemCompare(a, b, lengthA);
}

uint32_t OnlineStrCopy(char* destination, const char* source, uint32_t capacity) {
  if (capacity == 0 || source == nullptr || destination == nullptr) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(source);
  uint32_t used = 0;
  while (p[used] != 0) {
    const uint32_t n = CheckedCharLength(p + used);
    if (n == 0) return 0;
    // With capacity 4, a one-byte character and a two-byte one use 3 bytes; another two-byte one
    // would need 5, so the copy stops and the terminator goes to index 3.
    if (used + n > capacity - 1) break;
    OnlineMemCopy(destination + used, source + used, n);
    used += n;
  }
  OnlineMemSet(destination + used, 0, 1);
  return Utf8CharCount(destination);
}
