/*
 * Reads stage light and name tables from markup text and applies a stage's light to the off-screen
 * view pass service. Both kinds of table go through ParseMarkupTable, steered by a Vocabulary.
 * LoadStageLightData reads the file and passes it to LoadStageLightTable, which makes the global
 * table; ApplyCurrentStageLight then finds the record for the current stage key and copies its
 * values into the table and, if the record asks for it, the service. An existing table has to be
 * destroyed before another can be loaded.
 */
#include "render/services/stage_tables.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/records/game_data_checks.h"
#include "engine/records/records_data.h"
#include "engine/records/records_game_data.h"
#include "engine/text/text_reader.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/services_data.h"

StageLightTable* gStageLightTable = nullptr;

namespace {

constexpr uint32_t kNameChars = 30;

// atol: leading blanks, an optional sign, digits; saturated to 32 bits.
int32_t AtoL(const char* text) {
  if (text == nullptr) return 0;
  // Text without digits gives 0. strtoll clamps to its own range, so even longer numbers reach the
  // two tests below with the right sign.
  const long long v = std::strtoll(text, nullptr, 10);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// What differs between the tables that share the parser. recordBytes must be the size of the
// record that store writes, since the parser allocates by the one and store indexes by the other.
struct Vocabulary {
  const char* root;
  const char* countName;
  uint32_t recordBytes;
  // Stores the text of field `field` into record `index` of `records`.
  void (*store)(void* records, int32_t index, const char* field, const char* text);
};

void StoreLight(void* records, int32_t index, const char* field, const char* text) {
  // Records are addressed as rows of twelve 32-bit words, so record 2 starts at word 24. A field
  // name that matches none of the six is ignored.
  auto* r = static_cast<int32_t*>(records) + size_t(index) * 12;
  for (uint32_t f = 0; f < 6; ++f)
    if (std::strcmp(field, kStageLightFieldNames[f]) == 0) r[kStageLightFieldWords[f]] = AtoL(text);
}

void StoreName(void* records, int32_t index, const char* field, const char* text) {
  NameRecord& r = static_cast<NameRecord*>(records)[index];
  if (std::strcmp(field, kNameTableNameField) == 0) {
    // A longer name is cut to the record's 30 characters.
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, text, kNameChars);
  } else if (std::strcmp(field, kNameTableValueField) == 0) {
    // Keeps the low 8 bits: "300" is stored as 44.
    r.value = uint8_t(AtoL(text));
  }
}

// Parses the markup in `bytes` into an array of records; `count` from the
// root's count attribute (0 when missing, negative or not allocatable).
void* ParseMarkupTable(const Vocabulary& v, const uint8_t* bytes, uint32_t size, int32_t* countOut) {
  *countOut = 0;
  void* records = nullptr;
  int32_t count = 0;
  TextReader reader;
  TextReaderOpen(&reader, bytes, size);
  int32_t index = 0;
  while (TextReaderNext(&reader) != 0) {
    if (reader.nodeKind == TextNodeStartTag && reader.name != nullptr &&
        std::strcmp(reader.name, v.root) == 0) {
      const int32_t announced = AtoL(TextReaderGetAttribute(&reader, v.countName));
      // A second root tag starts the table afresh, so the first one's array is freed here.
      if (records != nullptr) HeapFree(records, kAllocArray);
      records = nullptr;
      count = 0;
      if (announced > 0) {
        // The product is taken in 64 bits so that a huge count cannot wrap to a small block:
        // 100,000,000 records of 48 bytes need 4,800,000,000, which is over the limit and refused.
        const uint64_t bytesNeeded = uint64_t(announced) * v.recordBytes;
        records = bytesNeeded <= 0xFFFFFFFFu ? NewArrayBlock(uint32_t(bytesNeeded)) : nullptr;
        if (records == nullptr) {
          EngineLog().error("stage tables: no room for {} records", announced);
        } else {
          // Fields and whole records that the markup leaves out read as 0.
          std::memset(records, 0, size_t(bytesNeeded));
          count = announced;
        }
      }
      index = 0;
      continue;
    }
    if (reader.nodeKind == TextNodeStartTag && reader.name != nullptr) {
      // Copied because the reader's name changes as it moves on. The inner loop runs until this
      // name closes; a start tag inside sets the field, and text goes to that field.
      const std::string endName = reader.name;
      std::string field;
      bool closed = false;
      while (TextReaderNext(&reader) != 0) {
        if (reader.nodeKind == TextNodeEndTag && reader.name != nullptr && endName == reader.name) {
          closed = true;
          break;
        }
        if (reader.nodeKind == TextNodeStartTag && reader.name != nullptr) field = reader.name;
        // Records past the announced count are ignored.
        if (reader.nodeKind == TextNodeText && records != nullptr && index < count && reader.text != nullptr)
          v.store(records, index, field.c_str(), reader.text);
      }
      // The text ended inside a record: parsing stops, and the fields stored so far stay.
      if (!closed) break;
      ++index;
      continue;
    }
    if (reader.nodeKind == TextNodeEndTag && reader.name != nullptr && std::strcmp(reader.name, v.root) != 0)
      ++index;
  }
  TextReaderClose(&reader);
  *countOut = count;
  // The count handed out is the announced one, not the number of records found. The caller owns
  // the array.
  return records;
}

}  // namespace

StageLightTable::StageLightTable()
    : angleA(kShadowZero), angleB(kShadowZero), level(kShadowZero), spareValue(kShadowZero) {}

void LoadStageLightTable(const uint8_t* blob, uint32_t size) {
  ScopedThreadHeap heap(0);
  // The first load stands: with a table in place the new bytes are ignored.
  if (gStageLightTable != nullptr) return;
  CreateHeapSingleton(gStageLightTable);
  StageLightTable* t = gStageLightTable;
  if (t == nullptr) return;
  PachHandle pack;
  PachOpen(&pack, blob, size, 0);
  uint8_t* buffer = nullptr;
  uint32_t entrySize = 0;
  const int32_t index = PachFindEntry(&pack, uint32_t(t->entryKey));
  // Without the entry, buffer stays null with size 0, and the table still ends up marked as
  // loaded.
  if (index >= 0) {
    ScopedThreadHeap last(LastHeapIndex());
    SetHeapAllocMode(1);
    buffer = PachExtractEntry(&pack, index);
    entrySize = buffer != nullptr ? PachEntryUnpackedSize(&pack, index) : 0;
  }
  const Vocabulary v{kStageLightRootName, kStageLightCountName, sizeof(StageLightRecord), &StoreLight};
  int32_t count = 0;
  t->records = static_cast<StageLightRecord*>(ParseMarkupTable(v, buffer, entrySize, &count));
  t->count = count;
  if (buffer != nullptr) HeapFree(buffer, kAllocPlain);
  // Set after records and count, because FindStageLightRecord tests this word before it uses them.
  t->loaded = 1;
  PachRelease(&pack);
}

// An unreadable file leaves the global table as it was, while a damaged one makes an empty table
// if there is none; both answer 0.
uint32_t LoadStageLightData() {
  const std::string path = GameDataConsolePath(kStageLightFile);
  std::vector<uint8_t> bytes;
  if (!ReadGameDataFile(path.c_str(), records_data::kGameDataFileLimit, &bytes)) {
    EngineLog().warn("stage lights: the file \"{}\"" LOGLINE_FILE_NOT_READ "; no stage light is applied",
                     path);
    return 0;
  }
  // A damaged file is named, and loaded as no file: no stage light is
  // applied.
  const std::string fault = PackFault(ByteView(bytes.data(), bytes.size()));
  if (!fault.empty()) {
    EngineLog().warn("stage lights: the file \"{}\" is damaged: {}; no stage light is applied", path, fault);
    LoadStageLightTable(nullptr, 0);
    return 0;
  }
  LoadStageLightTable(bytes.data(), uint32_t(bytes.size()));
  const StageLightTable* t = gStageLightTable;
  if (t != nullptr && t->count <= 0) {
    EngineLog().warn("stage lights: the file \"{}\" holds no stage light records; no stage light is applied",
                     path);
    return 0;
  }
  if (t != nullptr) EngineLog().debug("stage lights: {} records from \"{}\"", t->count, path);
  return 1;
}

void ApplyCurrentStageLight() {
  StageLightTable* t = gStageLightTable;
  if (t == nullptr) return;
  const int32_t key = int32_t(GetGameStatics()->U32(GameStaticsLayout::kStageKeyWord));
  // Remembered for the log alone: the light is applied on every call, but a line is written just
  // when the record changes.
  const int32_t before = t->currentIndex;
  ApplyStageLight(t, key);
  if (t->currentIndex != before)
    EngineLog().debug("stage lights: record {} (key {}) applied: angles {} and {}, level {}", t->currentIndex,
                      key, t->angleA, t->angleB, t->level);
}

void DestroyStageLightTable() {
  if (StageLightTable* t = gStageLightTable) {
    // The records are a separate block, so they are freed before the object that points to them.
    if (t->loaded.load() != 0 && t->records != nullptr) HeapFree(t->records, kAllocArray);
    t->records = nullptr;
    DestroyHeapSingleton(gStageLightTable, &DeleteHeapObject<StageLightTable>);
  }
  gStageLightTable = nullptr;
}

// A linear search in which the first of equal keys wins; a table not yet loaded, or empty, gives
// -1.
int32_t FindStageLightRecord(const StageLightTable* t, int32_t key) {
  if (t == nullptr || t->loaded.load() == 0 || t->count <= 0 || t->records == nullptr) return -1;
  for (int32_t i = 0; i < t->count; ++i)
    if (t->records[i].key == key) return i;
  return -1;
}

void ApplyStageLight(StageLightTable* t, int32_t key) {
  const int32_t i = FindStageLightRecord(t, key);
  // An unknown key changes nothing, so the previous stage's light stays in force.
  if (i < 0) return;
  t->lookupWord = 0;
  t->currentIndex = i;
  t->spareWord = 0;
  const StageLightRecord& r = t->records[i];
  // Records hold integers, and the scales turn them into floats: with a scale of 0.1, a stored 450
  // would become 45.
  t->angleA = float(r.angleA) * kStageAngleScale;
  t->angleB = float(r.angleB) * kStageAngleScale;
  t->level = float(r.level) * kStageLevelScale;
  t->followWord = r.followCamera;
  // The table now holds the record's values; the service is touched only when the record asks for
  // it.
  if (r.applyToService == 0) return;
  if (OffscreenViewPass* s = OffscreenViewPassInstance.load()) {
    // Only bit 0 changes: flags of 6 become 7 with followCamera set, and 7 goes back to 6 without
    // it. BuildLightViewProjection tests this bit and reads the two angles.
    s->optionFlags = r.followCamera != 0 ? (s->optionFlags | 1u) : (s->optionFlags & ~1u);
    s->lightAngles[0] = t->angleA;
    s->lightAngles[1] = t->angleB;
    s->externalMode = 0;
    s->passThreadValue = t->level;
  }
  t->spareValue = kShadowZero;
}

// The table is overwritten without freeing what it held, so one in use goes through
// DestroyNameTable first.
void ConstructNameTable(NameTable* table, const uint8_t* blob, uint32_t size) {
  *table = NameTable{};
  if (blob == nullptr || size == 0) return;
  const Vocabulary v{kNameTableRootName, kNameTableCountName, sizeof(NameRecord), &StoreName};
  int32_t count = 0;
  table->records = static_cast<NameRecord*>(ParseMarkupTable(v, blob, size, &count));
  table->count = count;
}

void DestroyNameTable(NameTable* table) {
  if (table == nullptr) return;
  HeapFree(table->records, kAllocArray);
  *table = NameTable{};
}
