// Integer text: a signed integer with a comma between groups of three
// digits, an optional leading symbol (the first character of the text
// table's symbol text) and an optional plus sign: symbol, sign, digits.
#pragma once

#include <cstdint>

// Writes the text and its terminator into buffer (capacity bytes) and
// answers the text's length. A text that would not fit the capacity is
// refused: the buffer then holds the empty text (when capacity > 0) and
// the result is 0.
int32_t FormatInteger(char* buffer, uint32_t capacity, int64_t value, uint32_t symbolFlag, uint32_t plusFlag);
