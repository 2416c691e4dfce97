/*
 * Splits a text buffer in memory into rows at line feeds and into trimmed columns at semicolons.
 * Opening counts the rows, each TextTableNextRow call replaces the current columns, and the
 * getters read from that row alone. The columns are views into the caller's buffer, so it must
 * stay alive and unchanged until the reader is closed.
 */
#include "match/tasks/text_table.h"

#include <charconv>
#include <cstdlib>

namespace {

// A zero byte ends the text early: "ab\0cd" with size 5 has length 2.
uint32_t TextEnd(const TextTableReader* r) {
  for (uint32_t i = 0; i < r->size; ++i)
    if (r->text[i] == '\0') return i;
  return r->size;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

void TextTableOpen(TextTableReader* reader, const uint8_t* buffer, uint32_t size, uint32_t columnLimit) {
  *reader = TextTableReader{};
  reader->text = reinterpret_cast<const char*>(buffer);
  reader->size = buffer != nullptr ? size : 0;
  reader->size = TextEnd(reader);
  reader->columnLimit = columnLimit;
  // Counts as TextTableNextRow steps: "a\nb\n" has two rows, since a final line feed opens no
  // third.
  for (uint32_t i = 0; i < reader->size;) {
    ++reader->rowCount;
    while (i < reader->size && reader->text[i] != '\n') ++i;
    ++i;
  }
}

int32_t TextTableNextRow(TextTableReader* reader) {
  reader->columns.clear();
  reader->hasRow = false;
  if (reader->position >= reader->size) return -1;
  uint32_t start = reader->position;
  uint32_t end = start;
  while (end < reader->size && reader->text[end] != '\n') ++end;
  reader->position = end < reader->size ? end + 1 : end;
  ++reader->rowsRead;
  std::string_view row(reader->text + start, end - start);
  // "a;" gives "a" and an empty column; columns past the limit are dropped.
  while (reader->columns.size() < reader->columnLimit) {
    size_t cut = row.find(';');
    reader->columns.push_back(Trim(row.substr(0, cut)));
    if (cut == std::string_view::npos) break;
    row.remove_prefix(cut + 1);
  }
  reader->hasRow = true;
  return 0;
}

// The pointer lasts until the next string or float read, which reuses scratch.
const char* TextTableGetString(TextTableReader* reader, uint32_t column) {
  if (!reader->hasRow || column >= reader->columns.size()) return nullptr;
  reader->scratch.assign(reader->columns[column]);
  return reader->scratch.c_str();
}

float TextTableGetFloat(TextTableReader* reader, uint32_t column) {
  const char* text = TextTableGetString(reader, column);
  return text != nullptr ? std::strtof(text, nullptr) : 0.0f;
}

int32_t TextTableGetInt(TextTableReader* reader, uint32_t column) {
  if (!reader->hasRow || column >= reader->columns.size()) return 0;
  std::string_view s = reader->columns[column];
  // std::from_chars accepts a minus sign but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  // Parsing in 64 bits lets 3000000000 be clamped instead of wrapping.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

uint32_t TextTableRowsLeft(const TextTableReader* reader) { return reader->rowCount - reader->rowsRead; }

void TextTableClose(TextTableReader* reader) { *reader = TextTableReader{}; }
