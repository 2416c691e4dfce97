#include "engine/text/text_reader.h"

#include <cstring>
#include <new>

#include "engine/text/text_reader_data.h"

namespace trd = text_reader_data;

namespace {

constexpr char kEmpty[] = "";
constexpr uint32_t kKeyBufferSize = trd::kMaxKeyBytes + 1;
constexpr uint32_t kValueBufferSize = trd::kMaxLineBytes + 1;

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

void ClearLine(TextReader* r, uint32_t kind) {
  r->lineKind = kind;
  r->key = kEmpty;
  r->value = kEmpty;
  r->valueLength = 0;
  r->attributesStart = r->attributesEnd = 0;
}

// Copies [begin, end) of the text, zero-terminated, into a buffer that has
// room for it (the callers bound the lengths first).
const char* CopyText(char* out, const uint8_t* begin, const uint8_t* end) {
  size_t n = size_t(end - begin);
  if (n) std::memcpy(out, begin, n);
  out[n] = 0;
  return out;
}

// A header line's attributes: name=value words separated by blanks.
bool AttributesWellFormed(const uint8_t* p, const uint8_t* end) {
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) break;
    const uint8_t* name = p;
    while (p < end && !IsBlank(*p) && *p != '=') ++p;
    size_t nameLength = size_t(p - name);
    if (nameLength == 0 || nameLength > trd::kMaxKeyBytes || p == end || *p != '=') return false;
    while (p < end && !IsBlank(*p)) ++p;
  }
  return true;
}

void ParseLine(TextReader* r, uint32_t start, uint32_t end) {
  const uint8_t* line = r->text + start;
  const uint8_t* lineEnd = r->text + end;
  if (std::memchr(line, 0, end - start)) {
    ClearLine(r, TextLineInvalid);
    return;
  }
  const uint8_t* p = line;
  while (p < lineEnd && IsBlank(*p)) ++p;
  const uint8_t* q = lineEnd;
  while (q > p && IsBlank(q[-1])) --q;
  if (p == q) {
    ClearLine(r, TextLineEmpty);
    return;
  }
  if (*p == '#') {
    ClearLine(r, TextLineComment);
    return;
  }
  const uint8_t* word = p;
  while (p < q && !IsBlank(*p) && *p != '=') ++p;
  const uint8_t* wordEnd = p;
  size_t wordLength = size_t(wordEnd - word);
  while (p < q && IsBlank(*p)) ++p;
  if (wordLength == 0 || wordLength > trd::kMaxKeyBytes) {
    ClearLine(r, TextLineInvalid);
    return;
  }
  ClearLine(r, TextLineNone);
  r->key = CopyText(r->keyBuffer, word, wordEnd);
  if (p < q && *p == '=') {
    // The value runs to the end of the line as written, trailing blanks too.
    const uint8_t* v = p + 1;
    while (v < lineEnd && IsBlank(*v)) ++v;
    r->lineKind = TextLineKeyValue;
    r->value = CopyText(r->valueBuffer, v, lineEnd);
    r->valueLength = uint32_t(lineEnd - v);
    return;
  }
  if (p == q) {
    r->lineKind = TextLineEntry;
    return;
  }
  if (!AttributesWellFormed(p, q)) {
    ClearLine(r, TextLineInvalid);
    return;
  }
  r->lineKind = TextLineHeader;
  r->value = CopyText(r->valueBuffer, p, q);
  r->valueLength = uint32_t(q - p);
  r->attributesStart = uint32_t(p - r->text);
  r->attributesEnd = uint32_t(q - r->text);
}

}  // namespace

TextReader* TextReaderOpen(TextReader* reader, const void* buffer, uint32_t size) {
  if (!reader) return nullptr;
  new (reader) TextReader{};
  ClearLine(reader, TextLineNone);
  reader->text = static_cast<const uint8_t*>(buffer);
  reader->size = buffer ? size : 0;
  reader->position = 0;
  reader->keyBuffer = new (std::nothrow) char[kKeyBufferSize];
  reader->valueBuffer = new (std::nothrow) char[kValueBufferSize];
  reader->processBuffer = new (std::nothrow) char[kValueBufferSize];
  if (!reader->keyBuffer || !reader->valueBuffer || !reader->processBuffer) {
    TextReaderThunk(reader);
    return reader;
  }
  static constexpr uint8_t kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
  if (reader->size >= 3 && std::memcmp(reader->text, kByteOrderMark, 3) == 0) reader->position = 3;
  return reader;
}

uint32_t TextReaderNextLine(TextReader* reader) {
  if (!reader) return 0;
  if (!reader->text || !reader->keyBuffer || reader->position >= reader->size) {
    ClearLine(reader, TextLineNone);
    return 0;
  }
  const uint32_t start = reader->position;
  uint32_t end = start;
  while (end < reader->size && reader->text[end] != '\n' && reader->text[end] != '\r') ++end;
  uint32_t next = end;
  if (next < reader->size) {
    if (reader->text[next] == '\r' && next + 1 < reader->size && reader->text[next + 1] == '\n') ++next;
    ++next;
  }
  reader->position = next;
  if (end - start > trd::kMaxLineBytes)
    ClearLine(reader, TextLineTooLong);
  else
    ParseLine(reader, start, end);
  return 1;
}

const char* TextReaderProcess(TextReader* reader, const char* keyword) {
  if (!reader || !keyword || !reader->processBuffer) return kEmpty;
  if (reader->lineKind == TextLineKeyValue)
    return std::strcmp(reader->key, keyword) == 0 ? reader->value : kEmpty;
  if (reader->lineKind != TextLineHeader) return kEmpty;
  const size_t keywordLength = std::strlen(keyword);
  const uint8_t* p = reader->text + reader->attributesStart;
  const uint8_t* end = reader->text + reader->attributesEnd;
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    const uint8_t* name = p;
    while (p < end && *p != '=') ++p;  // every attribute holds '=' (checked when read)
    const uint8_t* nameEnd = p;
    const uint8_t* value = p + 1;
    while (p < end && !IsBlank(*p)) ++p;
    if (size_t(nameEnd - name) == keywordLength && std::memcmp(name, keyword, keywordLength) == 0)
      return CopyText(reader->processBuffer, value, p);
  }
  return kEmpty;
}

void TextReaderThunk(TextReader* reader) {
  if (!reader) return;
  delete[] reader->keyBuffer;
  delete[] reader->valueBuffer;
  delete[] reader->processBuffer;
  reader->keyBuffer = reader->valueBuffer = reader->processBuffer = nullptr;
  reader->text = nullptr;
  reader->size = reader->position = 0;
  ClearLine(reader, TextLineNone);
}
