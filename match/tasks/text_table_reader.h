// The text-table reader: lines of whitespace-separated fields with ';'
// comments over a bounded buffer (the line reader), and the names the
// node-tree loader reads it by (rows are the lines that have fields; a zero
// byte ends the text there). Every read stays inside the buffer; a field
// that is absent reads as null, 0 or the rest constant.
#pragma once

#include <cstdint>

// A field of the line reader: its characters (zero-terminated) and kind.
struct TextField {
  char chars[32] = {};
  uint32_t kind = 0;
};
// TextField kind bits.
inline constexpr uint32_t kTextFieldPresent = 0x1;
inline constexpr uint32_t kTextFieldInt = 0x2;
inline constexpr uint32_t kTextFieldFloat = 0x4;
inline constexpr uint32_t kTextFieldHex = 0x8;
inline constexpr uint32_t kTextFieldBinary = 0x10;
// The largest capacity whose field array size fits in 32 bits.
inline constexpr uint32_t kTextFieldCapacityMax = 0x071C71C7;
inline constexpr uint32_t kTextLineMax = 511;

struct TextTableReader {
  // The line reader (whitespace-separated fields, ';' comments).
  uint32_t fieldCapacity = 0;
  TextField* fields = nullptr;
  uint8_t commentChar = ';';
  uint32_t textLength = 0;
  char lineBuffer[kTextLineMax + 1] = {};
  int32_t fieldCount = 0;
  uint32_t readOffset = 0;
  uint32_t lineNumber = 0;
  const uint8_t* cursor = nullptr;
  bool hasRow = false;  // the node-tree names: a row was read
};

// The node-tree loader's reader: open (the line reader with a field
// capacity of the column limit, over the text up to its first zero byte),
// advance to the next row (0, or -1 at the end with no row then), the
// fields of the current row, the bytes not read yet, close.
void TextTableOpen(TextTableReader* reader, const uint8_t* buffer, uint32_t size, uint32_t columnLimit);
int32_t TextTableNextRow(TextTableReader* reader);
// The field's text (valid until the next row), or null when absent.
const char* TextTableGetString(TextTableReader* reader, uint32_t column);
float TextTableGetFloat(TextTableReader* reader, uint32_t column);
int32_t TextTableGetInt(TextTableReader* reader, uint32_t column);
uint32_t TextTableBytesLeft(const TextTableReader* reader);
void TextTableClose(TextTableReader* reader);

// The line reader. Construct allocates the field array from the thread's
// heap (none above kTextFieldCapacityMax); a reader without one reads -1.
TextTableReader* ConstructTextTableReader(TextTableReader* reader, const uint8_t* text, uint32_t length,
                                          uint32_t capacity);
void DestroyTextTableReader(TextTableReader* reader);
// The field count of the next line with fields, or -1 at the end. Lines are
// cut at 511 characters, fields at 31; fields past the capacity are dropped.
int32_t ReadTextTableLine(TextTableReader* reader);
uint32_t ClassifyTextField(TextTableReader* reader, int32_t n);
const char* GetTextField(const TextTableReader* reader, int32_t n);
int32_t GetTextFieldInt(const TextTableReader* reader, int32_t n);
// The rest constant (the cue levels' R) when not a float.
float GetTextFieldFloat(const TextTableReader* reader, int32_t n);
