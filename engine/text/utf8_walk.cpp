/*
 * Walks UTF-8 text by lead-byte lengths to turn character counts into byte offsets and lengths,
 * and converts 16-bit units back to UTF-8. The three walks share StepAt and stop after n steps or
 * at the terminator; a null or empty text, or an n of 0 or less, takes no step.
 */
#include "engine/text/utf8_walk.h"

#include "base/utf8.h"
#include "engine/text/utf8_text.h"

namespace {

// The byte length of the character at `offset`, cut at a terminator inside
// it, so that a walk never steps over the terminator.
uint32_t StepAt(const char* text, uint32_t offset) {
  const uint32_t length = Utf8SeqLenTable[uint8_t(text[offset])];
  // Starts at 1 because callers never stand on the terminator here. For E2 82 and then the
  // terminator the table says 3 and the result is 2.
  uint32_t k = 1;
  while (k < length && text[offset + k] != 0) ++k;
  return k;
}

bool IsShort(const char* text, uint32_t offset) {
  const uint32_t length = Utf8SeqLenTable[uint8_t(text[offset])];
  return length >= 1 && length <= 3;
}

}  // namespace

uint32_t Utf8PrefixBytes(const char* text, int32_t n) {
  if (text == nullptr || text[0] == 0) return 0;
  uint32_t offset = 0;
  for (int32_t steps = 0; steps < n;) {
    ++steps;
    offset += StepAt(text, offset);
    if (text[offset] == 0) break;
  }
  return offset;
}

// The test follows the step, so the first character is never judged and the terminator can count:
// "a", a four-byte character and "b" with n = 3 give 2.
uint32_t Utf8CountBmpChars(const char* text, int32_t n) {
  if (text == nullptr || text[0] == 0) return 0;
  uint32_t offset = 0;
  uint32_t count = 0;
  for (int32_t steps = 0; steps < n;) {
    offset += StepAt(text, offset);
    if (IsShort(text, offset)) ++count;
    ++steps;
    if (text[offset] == 0) break;
  }
  return count;
}

// lengths needs room for n entries; those past the end of the text are left untouched.
void Utf8CharLengths(const char* text, int32_t n, uint32_t* lengths) {
  if (text == nullptr || text[0] == 0) return;
  uint32_t offset = 0;
  for (int32_t steps = 0; steps < n;) {
    const uint32_t length = StepAt(text, offset);
    offset += length;
    if (lengths != nullptr) lengths[steps] = length;
    ++steps;
    if (text[offset] == 0) break;
  }
}

int32_t WideCharToMultiByte(uint32_t codePage, uint32_t, const uint16_t* wide, int32_t wideCount, char* out,
                            int32_t outBytes, const char*, int32_t* usedDefault) {
  if (usedDefault != nullptr) *usedDefault = 0;
  if (codePage != kCodePageUtf8 || wide == nullptr || outBytes < 0) return 0;
  int32_t written = 0;
  char buffer[4];
  for (int32_t i = 0; wideCount < 0 || i < wideCount; ++i) {
    uint32_t c = wide[i];
    // A high surrogate is joined only if its partner lies inside the count: D83D DE00 becomes
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. A pair split by the count is treated as a lone
    // surrogate.
    if (c >= 0xD800 && c <= 0xDBFF && (wideCount < 0 || i + 1 < wideCount) && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    const int32_t n = EncodeUtf8(c, buffer);
    if (outBytes != 0) {
      // On this failure the characters that did fit are already in out.
      if (written + n > outBytes) return 0;
      for (int32_t k = 0; k < n; ++k) out[written + k] = buffer[k];
    }
    written += n;
    // Tested after the write, so the terminator is converted and counted too.
    if (wideCount < 0 && wide[i] == 0) break;
  }
  return written;
}
