#include "engine/text/text_reader.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/text_reader_data.h"
#include "engine/text/utf8_text.h"

namespace trd = text_reader_data;

namespace {

// The five predefined entities, each name with its semicolon.
struct Entity {
  const char* name;
  uint32_t length;
  char value;
};
constexpr Entity kEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"apos;", 5, '\''}, {"quot;", 5, '"'},
};
// What an entity that is none of the five becomes.
constexpr char kUnknownEntity = ' ';

// A block on the heap and heap end recorded at opening; the thread's own
// selection is restored before it returns.
void* TextReaderAlloc(const TextReader* reader, uint32_t size) {
  ScopedThreadHeap scope(reader->heapIndex);
  if (!scope.Selected()) return nullptr;
  SetHeapAllocMode(reader->allocFromTop);
  return AllocHeapBlock(size, kAllocPlain);
}

void FreeBlock(void* block) {
  if (block) HeapFree(block, kAllocPlain);
}

void FreeOwnText(TextReader* r) {
  if (r->text != r->fixedText) {
    FreeBlock(r->text);
    r->text = nullptr;
  }
}

// Copies n bytes, zero-terminated, into a buffer with room for them.
void CopyInto(char* buffer, const uint8_t* bytes, uint32_t n) {
  std::memset(buffer, 0, n + 1);
  if (n) std::memcpy(buffer, bytes, n);
}

uint32_t StepOf(uint8_t lead, uint32_t remaining) {
  uint32_t length = Utf8SeqLenTable[lead];
  if (length == 0) length = 1;
  return length < remaining ? length : remaining;
}

// A text run [p, end) that ended at a '<': decodes it into the reader.
uint32_t ParseText(TextReader* r, const uint8_t* p, const uint8_t* end) {
  // First pass: the decoded length; an entity counts as one byte.
  uint32_t decoded = 0;
  bool inEntity = false;
  for (const uint8_t* q = p; q < end;) {
    if (inEntity) {
      if (*q == ';') inEntity = false;
      ++q;
      continue;
    }
    if (*q == '&') inEntity = true;
    uint32_t step = StepOf(*q, uint32_t(end - q));
    decoded += step;
    q += step;
  }
  char* target = r->fixedText;
  if (decoded > trd::kMaxTokenBytes) {
    target = static_cast<char*>(TextReaderAlloc(r, decoded + 1));
    if (!target) return 0;
  }
  r->text = target;
  std::memset(target, 0, decoded + 1);
  // Second pass: characters copied whole, entities decoded.
  uint32_t written = 0;
  const uint8_t* q = p;
  while (written < decoded && q < end) {
    if (*q != '&') {
      uint32_t step = StepOf(*q, uint32_t(end - q));
      std::memcpy(target + written, q, step);
      written += step;
      q += step;
      continue;
    }
    ++q;
    const uint8_t* semicolon = static_cast<const uint8_t*>(std::memchr(q, ';', size_t(end - q)));
    char out = kUnknownEntity;
    if (semicolon) {
      const uint32_t length = uint32_t(semicolon - q) + 1;
      for (const Entity& e : kEntities)
        if (e.length == length && std::memcmp(q, e.name, length) == 0) out = e.value;
    }
    target[written++] = out;
    q = semicolon ? semicolon + 1 : end;
  }
  r->nodeKind = TextNodeText;
  return 1;
}

// A tag [p, gt] whose '>' is at gt.
uint32_t ParseTag(TextReader* r, const uint8_t* p, const uint8_t* gt) {
  if (p[1] == '?') {
    r->nodeKind = TextNodeDeclaration;
    return 1;
  }
  if (p[1] == '!') {
    r->nodeKind = TextNodeMarkupDeclaration;
    return 1;
  }
  if (p[1] == '/') {
    const uint32_t n = uint32_t(gt - (p + 2));
    if (n > trd::kMaxTokenBytes) return 1;  // TextNodeNone: too long for the name buffer
    CopyInto(r->name, p + 2, n);
    r->nodeKind = TextNodeEndTag;
    return 1;
  }
  const uint8_t* nameEnd = p + 1;
  while (nameEnd < gt && *nameEnd != ' ') ++nameEnd;
  const uint32_t nameLength = uint32_t(nameEnd - (p + 1));
  const uint32_t attributesLength = uint32_t(gt - nameEnd);
  const bool hasAttributes = attributesLength > 0 && std::memchr(nameEnd, '=', attributesLength) != nullptr;
  if (nameLength > trd::kMaxTokenBytes || (hasAttributes && attributesLength > trd::kMaxTokenBytes)) return 1;
  CopyInto(r->name, p + 1, nameLength);
  // Without attributes the attribute buffer keeps what an earlier tag left.
  if (hasAttributes) CopyInto(r->attributes, nameEnd, attributesLength);
  r->hasAttributes = hasAttributes ? 1 : 0;
  r->nodeKind = TextNodeStartTag;
  return 1;
}

}  // namespace

TextReader* TextReaderOpen(TextReader* reader, const void* source, uint32_t size) {
  if (!reader) return nullptr;
  std::memset(reader, 0, sizeof *reader);
  reader->heapIndex = GetThreadHeap();
  reader->allocFromTop = GetThreadAllocFromTop();
  reader->nodeKind = TextNodeNone;
  reader->source = static_cast<const uint8_t*>(source);
  reader->size = source ? size : 0;
  reader->name = static_cast<char*>(TextReaderAlloc(reader, trd::kBufferBytes));
  reader->attributes = static_cast<char*>(TextReaderAlloc(reader, trd::kBufferBytes));
  reader->value = static_cast<char*>(TextReaderAlloc(reader, trd::kBufferBytes));
  reader->fixedText = static_cast<char*>(TextReaderAlloc(reader, trd::kBufferBytes));
  if (!reader->name || !reader->attributes || !reader->value || !reader->fixedText) {
    const uint8_t* kept = reader->source;
    TextReaderClose(reader);
    reader->source = kept;
    return reader;
  }
  // Empty until a tag fills them.
  reader->name[0] = 0;
  reader->attributes[0] = 0;
  reader->value[0] = 0;
  reader->fixedText[0] = 0;
  return reader;
}

uint32_t TextReaderNext(TextReader* reader) {
  if (!reader || !reader->name || !reader->source || reader->position >= reader->size) return 0;
  const uint8_t* src = reader->source;
  const uint32_t size = reader->size;
  static constexpr uint8_t kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
  if (reader->position == 0 && size >= 3 && std::memcmp(src, kByteOrderMark, 3) == 0) {
    reader->position = 3;
    if (size == 3) return 0;
  }
  const uint8_t* p = src + reader->position;
  const uint8_t* docEnd = src + size;

  reader->nodeKind = TextNodeNone;
  reader->hasAttributes = 0;
  FreeOwnText(reader);

  if (*p == '<') {
    const uint8_t* gt = static_cast<const uint8_t*>(std::memchr(p + 1, '>', size_t(docEnd - p - 1)));
    // A tag without its '>', or with a zero byte inside, ends the document.
    if (!gt || std::memchr(p, 0, size_t(gt - p))) {
      reader->position = size;
      return 0;
    }
    const uint8_t* next = gt + 1;
    while (next < docEnd && *next >= 0x01 && *next <= 0x20) ++next;
    reader->position = uint32_t(next - src);
    return ParseTag(reader, p, gt);
  }
  const uint8_t* runEnd = p;
  while (runEnd < docEnd && *runEnd != '<' && *runEnd != 0) ++runEnd;
  reader->position = uint32_t(runEnd - src);
  // A run that meets a zero byte or the document's end before a '<' is no node.
  if (runEnd == docEnd || *runEnd == 0) return 0;
  return ParseText(reader, p, runEnd);
}

const char* TextReaderGetAttribute(TextReader* reader, const char* name) {
  if (!reader || !name || !reader->attributes || !reader->value) return nullptr;
  const char* c = reader->attributes;
  const size_t wanted = std::strlen(name);
  const char* equals = nullptr;
  for (;;) {
    while (*c == ' ') ++c;
    if (*c == 0) return nullptr;
    const char* eq = std::strchr(c, '=');
    if (!eq) return nullptr;
    const bool match = size_t(eq - c) == wanted && std::memcmp(c, name, wanted) == 0;
    c = eq;
    if (const char* open = std::strchr(eq, '"')) {
      const char* close = std::strchr(open + 1, '"');
      c = close ? close + 1 : open + std::strlen(open);
    }
    while (*c != 0 && *c != ' ') ++c;
    if (match) {
      equals = eq;
      break;
    }
  }
  // The first double quote after the '=' opens the value (an apostrophe
  // when there is none), and the first after it closes it.
  const char* open = std::strchr(equals, '"');
  if (!open) open = std::strchr(equals, '\'');
  if (!open) return nullptr;
  const char* close = std::strchr(open + 1, '"');
  if (!close) close = std::strchr(open + 1, '\'');
  if (!close) return nullptr;
  const uint32_t n = uint32_t(close - open - 1);
  if (n > trd::kMaxTokenBytes) return nullptr;
  CopyInto(reader->value, reinterpret_cast<const uint8_t*>(open + 1), n);
  return reader->value;
}

void TextReaderClose(TextReader* reader) {
  if (!reader) return;
  reader->nodeKind = TextNodeNone;
  reader->position = 0;
  FreeOwnText(reader);
  reader->text = nullptr;
  for (char** buffer : {&reader->fixedText, &reader->name, &reader->attributes, &reader->value}) {
    FreeBlock(*buffer);
    *buffer = nullptr;
  }
  reader->size = 0;
  if (reader->ownsSource) {
    FreeBlock(const_cast<uint8_t*>(reader->source));
    reader->ownsSource = 0;
  }
  reader->source = nullptr;
}
