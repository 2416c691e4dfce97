/*
 * Steps through, measures, searches and decodes UTF-8 text, and converts it to 16-bit units.
 * SeqLen is the one rule for sequence lengths, and both tables are filled from it at compile time.
 * Counting, measuring and searching share Step and differ only in the visitor they pass; the
 * conversion has its own loop because it also watches two limits.
 */
#include "engine/text/utf8_text.h"

namespace {

constexpr uint32_t SeqLen(unsigned b) {
  if (b < 0x80) return 1;
  if (b < 0xC0) return 1;  // a stray continuation byte steps by one
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF8) return 4;
  return 1;
}

constexpr auto MakeTable() {
  struct T {
    uint32_t v[256];
  } t{};
  for (unsigned i = 0; i < 256; ++i) t.v[i] = SeqLen(i);
  return t;
}
constexpr auto kTable = MakeTable();

// Steps through a text; stops at a terminator, also one inside a sequence.
template <typename F>
bool Step(const char* text, F visit) {
  uint32_t chars = 0;
  uint32_t offset = 0;
  while (text[offset] != 0) {
    // False means only that the limit was reached; a visitor that stops the walk still yields
    // true. The callers depend on this to tell giving up from finishing early.
    if (++chars >= kUtf8CharLimit) return false;
    uint8_t lead = uint8_t(text[offset]);
    uint32_t len = kTable.v[lead];
    if (!visit(offset, lead, len)) return true;
    for (uint32_t k = 0; k < len; ++k) {
      if (text[offset] == 0) break;
      ++offset;
    }
  }
  return true;
}

}  // namespace

const uint32_t Utf8SeqLenTable[256] = {
#define R16(b)                                                                                         \
  SeqLen(b), SeqLen(b + 1), SeqLen(b + 2), SeqLen(b + 3), SeqLen(b + 4), SeqLen(b + 5), SeqLen(b + 6), \
      SeqLen(b + 7), SeqLen(b + 8), SeqLen(b + 9), SeqLen(b + 10), SeqLen(b + 11), SeqLen(b + 12),     \
      SeqLen(b + 13), SeqLen(b + 14), SeqLen(b + 15)
    R16(0x00), R16(0x10), R16(0x20), R16(0x30), R16(0x40), R16(0x50), R16(0x60), R16(0x70),
    R16(0x80), R16(0x90), R16(0xA0), R16(0xB0), R16(0xC0), R16(0xD0), R16(0xE0), R16(0xF0),
#undef R16
};

// Returns 0 at the end of the text and -1 for a malformed sequence. The lead byte gives the top
// bits and each following byte adds six: E2 82 AC goes 0x2, 0x82, 0x20AC.
int32_t DecodeUtf8Char(const char* position) {
  if (!position) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(position);
  uint8_t b = p[0];
  if (b == 0) return 0;
  if (b < 0x80) return b;
  if (b < 0xC0 || b >= 0xF8) return -1;
  int32_t value;
  int follow;
  if (b < 0xE0) {
    value = b & 0x1F;
    follow = 1;
  } else if (b < 0xF0) {
    value = b & 0x0F;
    follow = 2;
  } else {
    value = b & 0x07;
    follow = 3;
  }
  for (int i = 1; i <= follow; ++i) {
    uint8_t c = p[i];
    if (c < 0x80 || c > 0xBF) return -1;  // also stops at a terminator
    value = (value << 6) | (c & 0x3F);
  }
  return value;
}

// Folds a malformed sequence into 0, so callers cannot tell it from the end of the text.
int32_t Utf8CharCode(const char* position) {
  int32_t v = DecodeUtf8Char(position);
  return v == -1 ? 0 : v;
}

// Counts units, not characters: a surrogate pair counts as two.
uint32_t Utf16Length(const uint16_t* text) {
  if (!text) return 0;
  uint32_t n = 0;
  while (text[n]) ++n;
  return n;
}

uint32_t Utf8CountChars(const char* text) {
  if (!text) return 0;
  uint32_t count = 0;
  if (!Step(text, [&](uint32_t, uint8_t, uint32_t) {
        ++count;
        return true;
      }))
    return 0;
  return count;
}

uint32_t Utf8ByteLength(const char* text) {
  if (!text) return 0;
  uint32_t total = 0;
  if (!Step(text, [&](uint32_t, uint8_t, uint32_t len) {
        // Adds the length the lead byte announces, so a last sequence cut by the terminator counts
        // in full: E2 82 alone adds 3.
        total += len;
        return true;
      }))
    return 0;
  return total;
}

int32_t Utf8FindChar(const char* text, int32_t value) {
  if (!text) return 0;
  int32_t found = -1;
  if (!Step(text, [&](uint32_t offset, uint8_t lead, uint32_t) {
        // Only the lead byte is compared, as a signed value, so a byte from 0x80 up matches only
        // its negative form: 0xE2 is found as -30.
        if (int32_t(int8_t(lead)) == value) {
          found = int32_t(offset);
          return false;
        }
        return true;
      }))
    return -1;
  return found;
}

int32_t Utf8ToUtf16String(const char* source, uint32_t byteLimit, uint16_t* destination, uint32_t capacity) {
  if (!source || !destination) return -3;
  uint32_t total = 0;
  uint32_t units = 0;
  const char* p = source;
  while (*p != 0) {
    uint32_t len = kTable.v[uint8_t(*p)];
    total += len;
    // The limit is tested before writing, so no character is taken in part: "a" and a two-byte
    // character with a limit of 2 give only "a".
    if (total > byteLimit) break;
    ++units;
    if (units > capacity) return 0;
    destination[units - 1] = uint16_t(DecodeUtf8Char(p));
    for (uint32_t k = 0; k < len && *p; ++k) ++p;
  }
  // A terminator is written only if a unit is left over; a text that fills the capacity exactly,
  // or exceeds it, ends without one.
  if (units < capacity) destination[units] = 0;
  return 0;
}
