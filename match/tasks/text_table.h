// The text-table reader: rows of semicolon-separated columns over a bounded
// buffer (rows end at a line break; a zero byte ends the text). Least form
// of the reader the node-tree loader uses; every read stays inside the
// buffer, and a column that is absent reads as null, 0 or 0.0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextTableReader {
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
