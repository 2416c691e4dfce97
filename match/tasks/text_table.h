// The text-table reader: rows of semicolon-separated columns over a bounded
// buffer (rows end at a line break; a zero byte ends the text). Least form
// of the reader the node-tree loader uses; every read stays inside the
// buffer, and a column that is absent reads as null, 0 or 0.0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // The row reader of the node-tree data (';' columns).
  const char* text = nullptr;
  uint32_t size = 0;
  uint32_t position = 0;     // start of the next row
  uint32_t columnLimit = 0;  // columns past it are not kept
  bool hasRow = false;
  uint32_t rowCount = 0;  // rows in the text
  uint32_t rowsRead = 0;
  std::vector<std::string_view> columns;  // of the current row
  std::string scratch;                    // the last column handed out as a text
};

void TextTableOpen(TextTableReader* reader, const uint8_t* buffer, uint32_t size, uint32_t columnLimit);
// Advances to the next row: 0, or -1 at the end (no row then).
int32_t TextTableNextRow(TextTableReader* reader);
// The column's text (valid until the next call), or null when absent.
const char* TextTableGetString(TextTableReader* reader, uint32_t column);
float TextTableGetFloat(TextTableReader* reader, uint32_t column);
int32_t TextTableGetInt(TextTableReader* reader, uint32_t column);
// The rows after the current one.
uint32_t TextTableRowsLeft(const TextTableReader* reader);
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
