/*
 * Turns a bounded byte buffer into rows of fields that are read by index. TextTableOpen cuts the
 * buffer at its first zero byte and constructs the line reader; TextTableNextRow then moves the
 * shared cursor and offset to the next line with fields, refilling the same field array. Within
 * that step the bytes are first normalised into lineBuffer, then split, and each field gets the
 * kind bits that later decide what the getters return. The buffer is not copied, so it has to
 * outlive the reading.
 */
#include "match/tasks/text_table_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "match/sound/cue_state_data.h"

// The node-tree loader's names for the line reader.

void TextTableOpen(TextTableReader* reader, const uint8_t* buffer, uint32_t size, uint32_t columnLimit) {
  uint32_t length = buffer != nullptr ? size : 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (buffer[i] == 0) {
      length = i;
      break;
    }
  }
  ConstructTextTableReader(reader, buffer, length, columnLimit);
  reader->hasRow = false;
}

int32_t TextTableNextRow(TextTableReader* reader) {
  reader->hasRow = ReadTextTableLine(reader) >= 0;
  return reader->hasRow ? 0 : -1;
}

const char* TextTableGetString(TextTableReader* reader, uint32_t column) {
  // The limit check comes before the cast, so 0x80000000 is answered here and never becomes a
  // negative index.
  if (!reader->hasRow || column > uint32_t(INT32_MAX)) return nullptr;
  return GetTextField(reader, int32_t(column));
}

float TextTableGetFloat(TextTableReader* reader, uint32_t column) {
  if (!reader->hasRow || column > uint32_t(INT32_MAX)) return kCueLevelR;
  return GetTextFieldFloat(reader, int32_t(column));
}

int32_t TextTableGetInt(TextTableReader* reader, uint32_t column) {
  if (!reader->hasRow || column > uint32_t(INT32_MAX)) return 0;
  return GetTextFieldInt(reader, int32_t(column));
}

// Counts bytes, not rows: comments and blank lines after the current row are included.
uint32_t TextTableBytesLeft(const TextTableReader* reader) {
  return reader->readOffset < reader->textLength ? reader->textLength - reader->readOffset : 0;
}

void TextTableClose(TextTableReader* reader) {
  DestroyTextTableReader(reader);
  reader->hasRow = false;
}

// The line reader.

namespace {

// Finishes field n of the line being split (fields past the capacity are
// dropped).
void FinishLineField(TextTableReader* r) {
  if (uint32_t(r->fieldCount) >= r->fieldCapacity) return;
  // The field is classified before the count moves, because ClassifyTextField clears the kind of
  // an index below fieldCount.
  ClassifyTextField(r, r->fieldCount);
  ++r->fieldCount;
}

}  // namespace

TextTableReader* ConstructTextTableReader(TextTableReader* reader, const uint8_t* text, uint32_t length,
                                          uint32_t capacity) {
  reader->cursor = text;
  reader->textLength = text != nullptr ? length : 0;
  reader->fieldCapacity = capacity;
  reader->fieldCount = 0;
  reader->commentChar = ';';
  reader->readOffset = 0;
  reader->lineNumber = 0;
  // The old pointer is dropped, not freed: destroy a reader that holds an array before
  // constructing it again.
  reader->fields = nullptr;
  // At the limit, 119304647 fields of 36 bytes take 4294967292 bytes, which still fits in 32 bits;
  // one more would wrap.
  if (capacity > 0 && capacity <= kTextFieldCapacityMax)
    reader->fields = static_cast<TextField*>(HeapAlloc(capacity * uint32_t(sizeof(TextField)), kAllocArray));
  if (reader->fields == nullptr) reader->fieldCapacity = 0;
  return reader;
}

void DestroyTextTableReader(TextTableReader* reader) {
  if (reader->fields == nullptr) return;
  HeapFree(reader->fields, kAllocArray);
  reader->fields = nullptr;
  reader->fieldCapacity = 0;
}

int32_t ReadTextTableLine(TextTableReader* r) {
  if (r->fields == nullptr || r->readOffset >= r->textLength) return -1;
  for (;;) {
    r->fieldCount = 0;
    uint32_t len = 0;
    r->lineBuffer[0] = 0;
    for (uint32_t i = 0; i < r->fieldCapacity; ++i) {
      r->fields[i].kind = 0;
      r->fields[i].chars[0] = 0;
    }
    const uint32_t remaining = r->textLength - r->readOffset;
    if (remaining < 1) return -1;
    bool comment = false;
    bool held = false;
    uint8_t heldByte = 0;
    bool afterSpace = true;
    for (uint32_t k = 0; k < remaining && r->readOffset < r->textLength; ++k) {
      const uint8_t b = *r->cursor++;
      ++r->readOffset;
      // A carriage return takes the next byte with it, so CR LF ends one line and not two.
      if (b == 13) {
        if (r->readOffset < r->textLength) {
          ++r->cursor;
          ++r->readOffset;
        }
        break;
      }
      if (b == 10) break;
      if (b == r->commentChar) comment = true;
      // The rest of a comment is still consumed, so that the next read starts on a new line.
      if (comment) continue;
      uint8_t c = b;
      if (held) {
        held = false;
        if (heldByte == 0x81 && b == 0x40) c = ' ';
      } else if ((b & 0x80) != 0) {
        held = true;
        heldByte = b;
        continue;
      } else if (b == 9) {
        c = ' ';
      }
      // Runs of blanks collapse to one, and leading ones vanish because afterSpace starts true.
      if (c == ' ' && afterSpace) continue;
      if (len < kTextLineMax) r->lineBuffer[len++] = char(c);
      afterSpace = c == ' ';
    }
    if (len > 0 && r->lineBuffer[len - 1] == ' ') --len;
    r->lineBuffer[len] = 0;
    uint32_t fieldLen = 0;
    for (uint32_t i = 0; i <= len; ++i) {
      const char c = r->lineBuffer[i];
      // The terminator closes the last field unless the line is empty: for "a b" the fields end at
      // indexes 1 and 3.
      if (c == ' ' || (c == 0 && i > 0 && r->lineBuffer[i - 1] != ' ')) {
        FinishLineField(r);
        fieldLen = 0;
        continue;
      }
      if (c == 0) break;
      if (uint32_t(r->fieldCount) >= r->fieldCapacity || fieldLen >= sizeof(TextField::chars) - 1) continue;
      TextField& f = r->fields[r->fieldCount];
      f.chars[fieldLen++] = c;
      f.chars[fieldLen] = 0;
    }
    ++r->lineNumber;
    // A line of blanks or a comment gives no field, and the loop goes on to the next one.
    if (r->fieldCount != 0) return r->fieldCount;
    if (r->readOffset >= r->textLength) return -1;
  }
}

uint32_t ClassifyTextField(TextTableReader* r, int32_t n) {
  if (n < 0 || uint32_t(n) >= r->fieldCapacity || r->fields == nullptr) return 0;
  TextField& f = r->fields[n];
  if (n < r->fieldCount) {
    f.kind = 0;
    return 0;
  }
  const char c0 = f.chars[0];
  const char c1 = c0 != 0 ? f.chars[1] : 0;
  const char c2 = c1 != 0 ? f.chars[2] : 0;
  uint32_t kind = 0;
  // The first character decides; the rest is not checked, so "3abc" reads as 3.
  if (c0 >= '0' && c0 <= '9') kind = 0x7;
  if (c0 == '-' || c0 == '.') kind |= 0x7;
  // The prefix needs a third character: "0x1F" gets kind 0xB and "0b1" gets 0x13, while "0x" alone
  // stays decimal with 0x7. Without the float bit, GetTextFieldFloat returns the rest constant.
  if (c2 != 0 && c0 == '0') {
    if (c1 == 'x' || c1 == 'X') kind = (kind & ~(kTextFieldFloat | kTextFieldHex)) | kTextFieldHex;
    if (c1 == 'b' || c1 == 'B') kind = (kind & ~kTextFieldFloat) | kTextFieldBinary;
  }
  f.kind = kind | kTextFieldPresent;
  return f.kind;
}

const char* GetTextField(const TextTableReader* r, int32_t n) {
  if (n < 0 || n >= r->fieldCount || r->fields == nullptr) return nullptr;
  return (r->fields[n].kind & kTextFieldPresent) != 0 ? r->fields[n].chars : nullptr;
}

int32_t GetTextFieldInt(const TextTableReader* r, int32_t n) {
  if (n < 0 || n >= r->fieldCount || r->fields == nullptr) return 0;
  const TextField& f = r->fields[n];
  // Hexadecimal and base-2 fields accumulate unsigned (wrapping).
  if ((f.kind & kTextFieldHex) != 0 || (f.kind & kTextFieldBinary) != 0) {
    const bool hex = (f.kind & kTextFieldHex) != 0;
    uint32_t value = 0;
    // Characters that are not digits of the base are skipped, so "0x1G2" gives 0x12.
    for (const char* p = f.chars + 2; *p != 0; ++p) {
      const char c = *p;
      if (hex) {
        if (c >= '0' && c <= '9')
          value = value * 16 + uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
          value = value * 16 + uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
          value = value * 16 + uint32_t(c - 'A' + 10);
      } else if (c == '0' || c == '1') {
        value = value * 2 + uint32_t(c - '0');
      }
    }
    return int32_t(value);
  }
  if ((f.kind & kTextFieldInt) != 0) {
    // strtol of a 32-bit long: a value outside 32 bits saturates, never wraps.
    const long long value = std::strtoll(f.chars, nullptr, 10);
    // "3000000000" becomes 2147483647, and "12.5" gives 12 since the parse stops at the point.
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
  }
  return 0;
}

float GetTextFieldFloat(const TextTableReader* r, int32_t n) {
  if (n >= 0 && n < r->fieldCount && r->fields != nullptr && (r->fields[n].kind & kTextFieldFloat) != 0)
    return float(std::atof(r->fields[n].chars));
  return kCueLevelR;
}
