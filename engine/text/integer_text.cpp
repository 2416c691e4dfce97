#include "engine/text/integer_text.h"

#include "engine/text/text_table.h"
#include "engine/text/text_table_data.h"
#include "engine/text/utf8_text.h"

namespace {

// The symbol's bytes: the first character of the symbol text, or nothing
// when no bank holds that text (the fallback would start with a 0 byte).
uint32_t SymbolBytes(const char** symbol) {
  if (!gTextTable) return 0;
  const char* text = gTextTable->FindTextEntry(kIntegerSymbolTextId);
  if (!text || text[0] == 0) return 0;
  uint32_t k = Utf8SeqLenTable[uint8_t(text[0])];
  if (k == 0) k = 1;
  for (uint32_t i = 1; i < k; ++i)
    if (text[i] == 0) return 0;  // a cut-off sequence is no character
  *symbol = text;
  return k;
}

}  // namespace

int32_t FormatInteger(char* buffer, uint32_t capacity, int64_t value, uint32_t symbolFlag,
                      uint32_t plusFlag) {
  bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
  uint32_t digits = 1;
  for (uint64_t m = magnitude; m >= 10; m /= 10) ++digits;
  uint32_t separators = (digits - 1) / 3;
  uint32_t length = digits + separators;
  const char* symbol = nullptr;
  uint32_t symbolLength = symbolFlag ? SymbolBytes(&symbol) : 0;
  length += symbolLength;
  bool sign = negative || (plusFlag && value > 0);
  if (sign) ++length;
  // The length is known before anything is written, so a text that would
  // not fit is refused instead of running past the buffer.
  if (!buffer || length + 1 > capacity) {
    if (buffer && capacity > 0) buffer[0] = 0;
    return 0;
  }
  for (uint32_t i = 0; i < symbolLength; ++i) buffer[i] = symbol[i];
  buffer[length] = 0;
  uint32_t pos = length;
  uint64_t m = magnitude;
  for (uint32_t written = 0; written < digits; ++written) {
    if (written > 0 && written % 3 == 0) buffer[--pos] = ',';
    buffer[--pos] = char('0' + m % 10);
    m /= 10;
  }
  if (sign) buffer[--pos] = negative ? '-' : '+';
  return int32_t(length);
}
