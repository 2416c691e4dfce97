/*
 * Builds a stage's list of names and render modes from a packed text and looks names up in it.
 * ConstructStageConfig unpacks the first entry, ParseStageConfigText turns it into one heap array
 * owned by the object, and the destructor frees that array. Lookups return pointers into the
 * array, so they end with the next parse or the object.
 */
#include "render/services/stage_config.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

namespace {

// A carriage return counts as blank, so lines ending in CR LF read like those ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

StageConfig::~StageConfig() {
  if (entries != nullptr) HeapFree(entries, kAllocArray);
  entries = nullptr;
  count = 0;
}

void ParseStageConfigText(StageConfig* object, const char* text, uint32_t length) {
  if (object == nullptr) return;
  if (object->entries != nullptr) HeapFree(object->entries, kAllocArray);
  // Emptied before anything can fail, so every early return leaves a valid empty list.
  object->entries = nullptr;
  object->count = 0;
  if (text == nullptr) return;
  length = std::min(length, kStageConfigTextLimit);
  if (const void* zero = std::memchr(text, 0, length))
    length = uint32_t(static_cast<const char*>(zero) - text);
  // Two passes: count the entries, then fill an array of that size.
  for (int pass = 0; pass < 2; ++pass) {
    int32_t n = 0;
    const char* p = text;
    const char* end = text + length;
    while (p < end && n < kStageConfigEntryLimit) {
      const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      if (lineEnd == nullptr) lineEnd = end;
      const char* q = p;
      p = lineEnd < end ? lineEnd + 1 : end;
      while (q < lineEnd && IsBlank(*q)) ++q;
      if (q == lineEnd || *q == '#') continue;
      const char* name = q;
      while (q < lineEnd && !IsBlank(*q)) ++q;
      const size_t nameLength = size_t(q - name);
      while (q < lineEnd && IsBlank(*q)) ++q;
      uint32_t mode = 0;
      int digits = 0;
      // Four digits are enough to go past 255 and cannot overflow; a fifth stays unread and fails
      // the end-of-line test below. "12" gives 12, while "300" and "12345" are skipped.
      while (q < lineEnd && *q >= '0' && *q <= '9' && digits < 4)
        mode = mode * 10 + uint32_t(*q++ - '0'), ++digits;
      while (q < lineEnd && IsBlank(*q)) ++q;
      if (digits == 0 || q != lineEnd || mode > 255) continue;
      if (pass == 1) {
        StageConfigEntry& e = object->entries[n];
        // Zeroing first and copying at most 30 characters keeps the name terminated.
        std::memset(&e, 0, sizeof e);
        std::memcpy(e.name, name, std::min(nameLength, sizeof e.name - 1));
        e.renderMode = uint8_t(mode);
      }
      ++n;
    }
    if (pass == 0) {
      if (n == 0) return;
      object->entries = static_cast<StageConfigEntry*>(
          AllocHeapBlock(uint32_t(n) * uint32_t(sizeof(StageConfigEntry)), kAllocArray));
      if (object->entries == nullptr) return;
    } else {
      // Both passes apply the same tests, so n matches the allocated size; count is set once the
      // entries are filled.
      object->count = n;
    }
  }
}

StageConfig* ConstructStageConfig(StageConfig* object, const uint8_t* buffer, uint32_t size) {
  if (object == nullptr) return nullptr;
  new (object) StageConfig();
  if (buffer == nullptr || size == 0) return object;
  PachHandle pack;
  PachOpen(&pack, buffer, size, 0);
  if (pack.count > 0 && PachEntryData(&pack, 0) != nullptr) {
    const uint32_t length = PachEntryUnpackedSize(&pack, 0);
    if (uint8_t* text = PachExtractEntry(&pack, 0)) {
      ParseStageConfigText(object, reinterpret_cast<const char*>(text), length);
      // The names were copied into the entries, so the text can go.
      HeapFree(text, kAllocPlain);
    }
  }
  PachRelease(&pack);
  return object;
}

const StageConfigEntry* FindStageConfigEntry(const StageConfig* object, const char* name) {
  if (object == nullptr || name == nullptr) return nullptr;
  // The first of equal names wins. A query longer than 30 characters finds nothing, as stored
  // names are cut there.
  for (int32_t i = 0; i < object->count; ++i)
    if (std::strncmp(object->entries[i].name, name, sizeof object->entries[i].name) == 0)
      return &object->entries[i];
  return nullptr;
}
