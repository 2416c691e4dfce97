/*
 * Loads the game data pack into a SlotDataTables object, gives its readers views of the result,
 * and frees it all again. CreateGameDataTables sets the shared object gSlotDataTables, and the
 * file callbacks near the end load into it. LoadGameDataTablesInto resets the object first, then
 * copies the entries, the presets and the condition records out of the pack, and sets the
 * remaining views last, because those are built from the loaded tables. Record counts named by the
 * pack are cut to the whole records an entry really holds. The six member files fill separate
 * parts of the same object, which a reload of the pack leaves alone.
 */
#include "engine/slots/game_data_tables.h"

#include <cstring>
#include <iterator>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/saturating_truncate.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/slot_tuning_data.h"

// These sizes equal the file record sizes passed for entries 10, 12, 17 and 18. For 17 and 18 the
// match is essential: their rows are filled word by word straight over the struct, so a smaller
// struct would be written past its end.
static_assert(sizeof(LevelRateRow) == 40);
static_assert(sizeof(GrowthRecord) == 84);
static_assert(sizeof(RatioBonusRowA) == 28);
static_assert(sizeof(RatioBonusRowB) == 24);

namespace {

// One entry of the pack: its bytes (empty when the id is absent).
ByteView GameDataEntry(const PachHandle* pack, uint32_t id) {
  // The result is a view into the pack's bytes, not a copy, so the loaders copy out whatever they
  // keep before the pack is released.
  const int32_t index = PachFindEntry(pack, id);
  if (index < 0) return {};
  const uint8_t* data = PachEntryData(pack, index);
  if (data == nullptr) return {};
  return ByteView(data, PachEntrySize(pack, index));
}

// Allocates and value-initialises one header, so the counts and pointers of the plain header
// structs start at zero and a loader that stops early leaves a table that reads as empty. The
// block has to go back to the heap as kAllocObject.
template <typename Header>
Header* NewGameDataHeader() {
  void* memory = NewObjectBlock(sizeof(Header));
  return memory != nullptr ? new (memory) Header{} : nullptr;
}

// Allocates a zeroed array of rows, to be freed as kAllocArray. No constructor runs, so Row must
// be a plain type for which all-zero bytes are a valid value. Count 0 still makes a zero-byte
// request; callers that don't want one test the count first.
template <typename Row>
Row* NewGameDataRecords(uint32_t count) {
  // count is bounded by the entry's bytes, so the product fits.
  void* memory = NewArrayBlock(uint32_t(count * sizeof(Row)));
  if (memory == nullptr) return nullptr;
  std::memset(memory, 0, count * sizeof(Row));
  return static_cast<Row*>(memory);
}

// The count word of a counted entry, bounded by the whole records of
// `fileRecordBytes` that follow the 8-byte header (a negative count is 0).
uint32_t GameDataBoundedCount(int32_t stored, size_t entryBytes, size_t fileRecordBytes) {
  // The size test comes first because entryBytes - 8 is unsigned and would wrap to a huge number
  // for a short entry. Example: an entry of 216 bytes with 84-byte records has room for (216 - 8)
  // / 84 = 2 of them, so a stored count of 5 becomes 2 and the 40 bytes left over are ignored.
  if (stored <= 0 || entryBytes < 8) return 0;
  const size_t present = (entryBytes - 8) / fileRecordBytes;
  return size_t(stored) < present ? uint32_t(stored) : uint32_t(present);
}

// A counted entry: leading word, count, then count records read by `read`.
// `allocateEmpty` keeps the block of a zero-byte request for count 0 (every
// id but 0, 23, 24 and 25). A failed allocation leaves an empty table.
template <typename Row, typename Read>
SlotDataTable<Row>* LoadGameDataCounted(const PachHandle* pack, uint32_t id, size_t fileRecordBytes,
                                        bool allocateEmpty, Read read) {
  // Null comes back only when the header itself can't be allocated. An absent entry still yields a
  // table, with count 0, so readers must test the count or the rows and not just the table
  // pointer.
  auto* header = NewGameDataHeader<SlotDataTable<Row>>();
  if (header == nullptr) return nullptr;
  const ByteView bytes = GameDataEntry(pack, id);
  ByteReader reader(bytes);
  header->word = reader.LE32();
  const uint32_t count = GameDataBoundedCount(int32_t(reader.LE32()), bytes.size(), fileRecordBytes);
  if (count > 0 || allocateEmpty) {
    Row* rows = NewGameDataRecords<Row>(count);
    if (rows != nullptr) {
      // The reader is shared by the rows and simply moves on, so `read` must consume exactly
      // fileRecordBytes each time; one word too few or too many would shift all the rows after it.
      for (uint32_t i = 0; i < count; ++i) read(reader, rows[i]);
      // Rows and count are set together, and only after the rows are filled, so a table never
      // names rows it doesn't have.
      header->rows = rows;
      header->count = int32_t(count);
    }
  }
  return header;
}

// Frees the rows before the header that points to them, each under the kind it was allocated with.
// The pointer is taken by reference and set to null, so freeing the same table twice does nothing
// the second time.
template <typename Row>
void FreeGameDataCounted(SlotDataTable<Row>*& table) {
  if (table == nullptr) return;
  if (table->rows != nullptr) HeapFree(const_cast<Row*>(table->rows), kAllocArray);
  HeapFree(table, kAllocObject);
  table = nullptr;
}

void ReadGameDataWords(ByteReader& r, uint32_t* words, int n) {
  for (int k = 0; k < n; ++k) words[k] = r.LE32();
}
void ReadGameDataFloats(ByteReader& r, float* values, int n) {
  for (int k = 0; k < n; ++k) values[k] = r.LEFloat();
}

// Makes a row reader that writes n words over the row's memory. It keeps the bit patterns, so
// float fields arrive intact without being named. n must be the row's size in words: 7 for 28
// bytes, 6 for 24.
template <typename Row>
auto GameDataWordsReader(int n) {
  return [n](ByteReader& r, Row& row) { ReadGameDataWords(r, reinterpret_cast<uint32_t*>(&row), n); };
}

void ReadGameDataWordPair(ByteReader& r, GameDataWordPair& p) {
  p.first = r.LE32();
  p.second = r.LE32();
}

// Entry 16: the count and records as stored.
GameDataRawCounted* LoadStyleCodeRecords(const PachHandle* pack) {
  auto* raw = NewGameDataHeader<GameDataRawCounted>();
  if (raw == nullptr) return nullptr;
  const ByteView bytes = GameDataEntry(pack, 16);
  // Unlike the counted entries, this one has no leading word and its count is stored most
  // significant byte first, so the records start at byte 4. An entry of 40 bytes holds (40 - 4) /
  // 12 = 3 records at most.
  const uint32_t stored = bytes.BE32(0).value_or(0);
  const size_t present = bytes.size() >= 4 ? (bytes.size() - 4) / kGameDataRecord16Bytes : 0;
  const uint32_t count = stored < present ? stored : uint32_t(present);
  if (count > 0) {
    if (auto* records = static_cast<uint8_t*>(NewArrayBlock(count * kGameDataRecord16Bytes))) {
      // The bytes stay in file order here; Table16Value and SetGameDataViews do the byte swapping
      // when they read them.
      CopyBytes(records, bytes.data() + 4, size_t(count) * kGameDataRecord16Bytes);
      raw->records = records;
      raw->count = count;
    }
  }
  return raw;
}

// Entry 19: as many 16-byte rate records as the entry holds.
GameDataSizedTable* LoadRateRecordTable(const PachHandle* pack) {
  auto* sized = NewGameDataHeader<GameDataSizedTable>();
  if (sized == nullptr) return nullptr;
  const ByteView bytes = GameDataEntry(pack, 19);
  // There is no count in this entry, so it follows from the size: 50 bytes give 50 >> 4 = 3
  // records, and the last two bytes are not read.
  const uint32_t count = uint32_t(bytes.size() >> 4);
  if (auto* rows = NewGameDataRecords<RateRecord>(count)) {
    ByteReader r(bytes);
    for (uint32_t i = 0; i < count; ++i) {
      RateRecord& row = rows[i];
      row.leadValue = r.LE16();
      for (uint8_t& b : row.bytes) b = r.U8();
      row.word8 = r.LE32();
      row.tailValueA = r.LE16();
      row.tailValueB = r.LE16();
    }
    sized->records = rows;
    sized->count = count;
  }
  return sized;
}

// Entry 27, of a fixed size: one shorter than its 72 bytes is left out.
TransitionBlock* LoadTransitionBlock(const PachHandle* pack) {
  const ByteView bytes = GameDataEntry(pack, 27);
  // The size is checked before anything is allocated, so a short entry leaves transitionBlock null
  // instead of pointing to a partly filled block.
  if (bytes.size() < sizeof(TransitionBlock)) return nullptr;
  auto* block = NewGameDataHeader<TransitionBlock>();
  if (block == nullptr) return nullptr;
  ByteReader r(bytes);
  block->words[0] = r.LE32();
  block->words[1] = r.LE32();
  r.Bytes(block->tail, sizeof block->tail);
  return block;
}

// Entries 29 and 30 in one table: two word arrays read side by side, then
// a list of word pairs, each after its leading word and count.
DataPairTable* LoadDataPairTable(const PachHandle* pack) {
  auto* pair = NewGameDataHeader<DataPairTable>();
  if (pair == nullptr) return nullptr;
  const ByteView a = GameDataEntry(pack, 29);
  ByteReader ra(a);
  pair->leadingWordA = ra.LE32();
  // One step takes 8 bytes because the two arrays are interleaved in the file: a count of 2
  // followed by the words p, q, r, s gives arrayA = {p, r} and arrayB = {q, s}.
  const uint32_t countA = GameDataBoundedCount(int32_t(ra.LE32()), a.size(), 8);
  pair->arrayA = NewGameDataRecords<uint32_t>(countA);
  pair->arrayB = NewGameDataRecords<uint32_t>(countA);
  // Both arrays are needed before countA is set. If just one was allocated, the count stays 0 and
  // the block remains in the header, where ResetGameDataTables finds and frees it.
  if (pair->arrayA != nullptr && pair->arrayB != nullptr) {
    pair->countA = countA;
    for (uint32_t i = 0; i < countA; ++i) {
      pair->arrayA[i] = ra.LE32();
      pair->arrayB[i] = ra.LE32();
    }
  }
  const ByteView b = GameDataEntry(pack, 30);
  ByteReader rb(b);
  pair->leadingWordB = rb.LE32();
  const uint32_t countB = GameDataBoundedCount(int32_t(rb.LE32()), b.size(), 8);
  pair->pairs = NewGameDataRecords<GameDataWordPair>(countB);
  if (pair->pairs != nullptr) {
    pair->countB = countB;
    for (uint32_t i = 0; i < countB; ++i) ReadGameDataWordPair(rb, pair->pairs[i]);
  }
  return pair;
}

void LoadGameDataEntries(SlotDataTables* t, const PachHandle* pack) {
  // Each loader's result is stored over the old pointer without freeing it, so the tables must
  // have been reset before this runs. The byte size given with each id is the record's size in the
  // file, which the reader below it has to consume in full.
  t->levelTable =
      LoadGameDataCounted<LevelTableRecord>(pack, 0, 20, false, [](ByteReader& r, LevelTableRecord& row) {
        row.valueA = r.LE32();
        row.float4 = r.LEFloat();
        row.valueB = r.LE32();
        row.strength = r.LEFloat();
        row.float16 = r.LEFloat();
      });
  // Entries 1 to 4 go to blocks[0] to blocks[3] as raw bytes; SetGameDataViews decodes them later.
  for (uint32_t i = 0; i < kGameDataBlockCount; ++i) {
    const ByteView block = GameDataEntry(pack, 1 + i);
    // A block shorter than 400 bytes is left out (zero, as the reset left it).
    if (block.size() >= kGameDataBlockBytes) CopyBytes(t->blocks[i], block.data(), kGameDataBlockBytes);
  }
  t->levelRateTable =
      LoadGameDataCounted<LevelRateRow>(pack, 10, 40, true, [](ByteReader& r, LevelRateRow& row) {
        ReadGameDataFloats(r, row.rates, 5);
        row.costScale = r.LEFloat();
        row.levelFactor = r.LEFloat();
        row.thresholdScale = r.LEFloat();
        row.entryWord = r.LE32();
        row.fatigueFactor = r.LEFloat();
      });
  t->levelModifierTable = LoadGameDataCounted<LevelModifierRecord>(
      pack, 11, 80, true, [](ByteReader& r, LevelModifierRecord& row) {
        row.threshold = int32_t(r.LE32());
        row.values[0] = 0.0f;  // word 0 is the threshold
        // The 19 floats start at values[1], so values[k] is the word at byte 4 * k of the file
        // record and the numbering matches the 20 words of its 80 bytes.
        ReadGameDataFloats(r, row.values + 1, 19);
      });
  t->growthTable =
      LoadGameDataCounted<GrowthRecord>(pack, 12, 84, true, [](ByteReader& r, GrowthRecord& row) {
        ReadGameDataFloats(r, row.baseValues, 15);
        ReadGameDataFloats(r, row.gradeBonus, 6);
      });
  t->sixFloatTable = LoadGameDataCounted<SixFloatRecord>(
      pack, 13, 24, true, [](ByteReader& r, SixFloatRecord& row) { ReadGameDataFloats(r, row.values, 6); });
  t->screenSetAFloats =
      LoadGameDataCounted<float>(pack, 14, 4, true, [](ByteReader& r, float& v) { v = r.LEFloat(); });
  t->gappedFloatTable =
      LoadGameDataCounted<GappedFloatRecord>(pack, 15, 24, true, [](ByteReader& r, GappedFloatRecord& row) {
        ReadGameDataFloats(r, row.values, 4);
        row.fifthWord = 0;  // not in the file: a defined value
        // In the file these two floats follow the first four directly, at byte 16, but in memory
        // they sit at byte 20. That gap is why the record is read in parts and why 24 file bytes
        // become 28.
        ReadGameDataFloats(r, row.lastValues, 2);
      });
  if (GameDataRawCounted* raw = LoadStyleCodeRecords(pack)) t->styleCodeRecords = raw;
  t->ratioBonusTableA =
      LoadGameDataCounted<RatioBonusRowA>(pack, 17, 28, true, GameDataWordsReader<RatioBonusRowA>(7));
  t->ratioBonusTableB =
      LoadGameDataCounted<RatioBonusRowB>(pack, 18, 24, true, GameDataWordsReader<RatioBonusRowB>(6));
  if (GameDataSizedTable* sized = LoadRateRecordTable(pack)) t->rateRecordTable = sized;
  t->resultScoringTable = LoadGameDataCounted<ResultScoringRecord>(
      pack, 20, 20, true, [](ByteReader& r, ResultScoringRecord& row) {
        row.eventCode = r.LE16();
        row.category = r.LE16();
        ReadGameDataWords(r, row.words, 4);
      });
  t->eventScoringTable =
      LoadGameDataCounted<EventScoringRecord>(pack, 21, 12, true, [](ByteReader& r, EventScoringRecord& row) {
        row.eventCode = r.LE16();
        row.category = r.LE16();
        row.points = r.LE32();
        row.logKey = r.LE32();
      });
  t->playerRecordWords =
      LoadGameDataCounted<uint32_t>(pack, 22, 4, true, [](ByteReader& r, uint32_t& v) { v = r.LE32(); });
  t->playerRecordPairsA = LoadGameDataCounted<GameDataWordPair>(pack, 23, 8, false, ReadGameDataWordPair);
  t->playerRecordPairsB = LoadGameDataCounted<GameDataWordPair>(pack, 24, 8, false, ReadGameDataWordPair);
  t->playerRecordPairsC = LoadGameDataCounted<GameDataWordPair>(pack, 25, 8, false, ReadGameDataWordPair);
  t->engagementStepTable = LoadGameDataCounted<EngagementStepRecord>(
      pack, 26, 8, true, [](ByteReader& r, EngagementStepRecord& row) {
        for (uint16_t& v : row.values) v = r.LE16();
      });
  if (TransitionBlock* block = LoadTransitionBlock(pack)) t->transitionBlock = block;
  t->slotValueTable = LoadGameDataCounted<int32_t>(pack, 28, 4, true,
                                                   [](ByteReader& r, int32_t& v) { v = int32_t(r.LE32()); });
  if (DataPairTable* pairTable = LoadDataPairTable(pack)) t->pairTable = pairTable;
  t->divisorTable =
      LoadGameDataCounted<float>(pack, 31, 4, true, [](ByteReader& r, float& v) { v = r.LEFloat(); });
}

// The presets of entry kGameDataPresetEntry into the object's stores; the
// view is set with the others. Damage ends the table where it starts.
void LoadGameDataPresets(SlotDataTables* t, const PachHandle* pack) {
  const ByteView bytes = GameDataEntry(pack, kGameDataPresetEntry);
  // An absent entry is not an error: it returns without a log line and sets no view. An entry too
  // short for its header is logged below.
  if (bytes.empty()) return;
  ByteReader r(bytes);
  r.LE32();
  const uint32_t stored = r.LE32();
  if (!r.ok()) {
    EngineLog().error("game data: the preset table ({} bytes) is shorter than its header; no presets",
                      bytes.size());
    return;
  }
  // Where each preset's members begin in the member store, for the
  // pointers set once the store no longer grows.
  std::vector<size_t> firstMember;
  for (uint32_t i = 0; i < stored; ++i) {
    // The stored count is never trusted for an allocation; each preset must show that its header
    // is there before it is read. Those read before the damage are kept.
    if (r.remaining() < kGameDataPresetHeaderBytes) {
      EngineLog().error("game data: the preset table names {} presets but holds {}; the rest are left out",
                        stored, i);
      break;
    }
    const uint32_t key = r.LE32();
    const uint32_t members = r.LE32();
    // Dividing the remaining bytes, rather than multiplying the member count, keeps a huge count
    // from overflowing the test. The upper limit matters as well, since the count is narrowed to 8
    // bits when the preset is stored.
    if (members > kGameDataPresetMaxMembers || r.remaining() / kGameDataPresetMemberBytes < members) {
      EngineLog().error(
          "game data: preset {} (key {}) names {} members that the table does not hold; it and "
          "the presets after it are left out",
          i, key, members);
      break;
    }
    // An index is noted instead of a pointer because a later push_back may move the whole member
    // store. Both lists grow together, so firstMember[i] belongs to presetStore[i].
    firstMember.push_back(t->presetMemberStore.size());
    t->presetStore.push_back({key, uint8_t(members), nullptr});
    for (uint32_t k = 0; k < members; ++k) {
      SlotPresetMember m{};
      m.itemId = r.LE16();
      m.slot = r.U8();
      m.spare = r.U8();
      t->presetMemberStore.push_back(m);
    }
  }
  // The member store has reached its final size, so pointers into it now stay valid until it is
  // cleared or grown. Example: presets with 3, 0 and 2 members begin at 0, 3 and 3; the second
  // keeps a null pointer.
  for (size_t i = 0; i < t->presetStore.size(); ++i)
    if (t->presetStore[i].count > 0) t->presetStore[i].members = t->presetMemberStore.data() + firstMember[i];
  // The view points into presetStore and is therefore set after the last push_back. If the first
  // preset is already damaged, the view is still set, with count 0.
  t->presetView = {0, int32_t(t->presetStore.size()), t->presetStore.data()};
  t->presets = &t->presetView;
}

// The fighters' condition records of entry kGameDataConditionEntry into the
// object's store; the view is set with the others. A count beyond the
// records the entry holds keeps the whole records present.
void LoadGameDataConditionRecords(SlotDataTables* t, const PachHandle* pack) {
  const ByteView bytes = GameDataEntry(pack, kGameDataConditionEntry);
  if (bytes.empty()) return;
  ByteReader r(bytes);
  r.LE32();
  const uint32_t stored = r.LE32();
  if (!r.ok()) {
    EngineLog().error("game data: the condition records ({} bytes) are shorter than their header; none",
                      bytes.size());
    return;
  }
  // A stored count with its top bit set turns negative in the cast and gives 0 records, which the
  // comparison below then logs.
  const uint32_t count = GameDataBoundedCount(int32_t(stored), bytes.size(), kConditionRecordBytes);
  if (count < stored)
    EngineLog().error("game data: the condition table names {} records but holds {}; the rest are left out",
                      stored, count);
  for (uint32_t i = 0; i < count; ++i) {
    ConditionRecord c{};
    c.category = int32_t(r.LE32());
    c.slot = int32_t(r.LE32());
    // Each part takes 44 bytes of the file: five single values and then six words.
    for (ConditionPartData& part : c.parts) {
      part.value = r.LEFloat();
      part.gaugeShare = r.LEFloat();
      part.wordA = r.LE32();
      part.valueA = r.LEFloat();
      part.valueB = r.LEFloat();
      ReadGameDataWords(r, part.words, 6);
    }
    ReadGameDataFloats(r, c.rates, 7);
    c.dataWordA = r.LE32();
    c.dataWordB = r.LE32();
    t->conditionRecordStore.push_back(c);
  }
  t->conditionRecordView = {0, int32_t(t->conditionRecordStore.size()), t->conditionRecordStore.data()};
  t->conditionRecords = &t->conditionRecordView;
}

// The readers' views of the loaded tables.
void SetGameDataViews(SlotDataTables* t) {
  // These five share the loaded heap tables instead of copying them, so they must be cleared
  // whenever the tables are freed. The rest of the function mostly builds converted copies in
  // vectors by appending, which relies on ClearGameDataViews having emptied them.
  t->levelRates = t->levelRateTable;
  t->levelModifiers = t->levelModifierTable;
  t->ratioBonusA = t->ratioBonusTableA;
  t->ratioBonusB = t->ratioBonusTableB;
  t->valueTable = t->slotValueTable;
  if (t->growthTable != nullptr && t->growthTable->rows != nullptr)
    t->growth.assign(t->growthTable->rows, t->growthTable->rows + t->growthTable->count);
  if (t->eventScoringTable != nullptr && t->eventScoringTable->rows != nullptr)
    for (int32_t i = 0; i < t->eventScoringTable->count; ++i) {
      const EventScoringRecord& r = t->eventScoringTable->rows[i];
      // The 16-bit code is reinterpreted as signed, so 0xFFFF becomes -1, while the category is
      // passed on unsigned. The result rows below take both as signed and leave out the fourth
      // word, words[3].
      t->eventScoring.push_back({int16_t(r.eventCode), r.category, int32_t(r.points), int32_t(r.logKey)});
    }
  if (t->resultScoringTable != nullptr && t->resultScoringTable->rows != nullptr)
    for (int32_t i = 0; i < t->resultScoringTable->count; ++i) {
      const ResultScoringRecord& r = t->resultScoringTable->rows[i];
      t->resultScoring.push_back(
          {int16_t(r.eventCode), int16_t(r.category), int32_t(r.words[0]), r.words[1], int32_t(r.words[2])});
    }
  if (t->styleCodeRecords != nullptr) {
    for (uint32_t i = 0; i < t->styleCodeRecords->count; ++i) {
      // Each view covers one whole 12-byte record and the highest read is the two bytes at 10, so
      // the reads below always find their bytes and can be dereferenced directly.
      const ByteView rec(t->styleCodeRecords->records + size_t(i) * kGameDataRecord16Bytes,
                         kGameDataRecord16Bytes);
      StyleTableRow row{};
      row.leadingSpare = int16_t(*rec.BE16(0));
      row.factor = int16_t(*rec.BE16(2));
      // The three values lie at bytes 4, 6 and 8. The last one is the same value that
      // GetCodeRecordValueB reads from the raw records.
      for (int k = 0; k < 3; ++k) row.middleSpares[k] = int16_t(*rec.BE16(4 + 2 * size_t(k)));
      row.captionId = int16_t(*rec.BE16(10));
      t->styleRows.push_back(row);
    }
    t->styleView = {0, int32_t(t->styleRows.size()), t->styleRows.data()};
    t->styleTable = &t->styleView;
  }
  if (t->rateRecordTable != nullptr) {
    for (uint32_t i = 0; i < t->rateRecordTable->count; ++i) {
      const RateRecord& r = t->rateRecordTable->records[i];
      SlotRateRow row{};
      // The fields are laid end to end at 0, 2, 8, 12 and 14, which fills the 16 bytes. They are
      // copied in the host's byte order, so on a little-endian host the row equals the file's
      // bytes.
      std::memcpy(row.bytes, &r.leadValue, 2);
      std::memcpy(row.bytes + 2, r.bytes, 6);
      std::memcpy(row.bytes + 8, &r.word8, 4);
      std::memcpy(row.bytes + 12, &r.tailValueA, 2);
      std::memcpy(row.bytes + 14, &r.tailValueB, 2);
      t->rateRowStore.push_back(row);
    }
    t->rateRowView = {int32_t(t->rateRowStore.size()), t->rateRowStore.data()};
    t->rateRows = &t->rateRowView;
  }
  // The condition's grade tables: the data of tables 13 and 0, float by
  // float, as their readers take them.
  if (t->sixFloatTable != nullptr && t->sixFloatTable->rows != nullptr) {
    const auto* rows = t->sixFloatTable->rows;
    for (int32_t i = 0; i < t->sixFloatTable->count; ++i)
      t->gradeFloatsA.insert(t->gradeFloatsA.end(), std::begin(rows[i].values), std::end(rows[i].values));
    // The count is in floats, not rows: 4 rows of table 13 give 24. The view is set after the loop
    // because inserting may move the vector's data.
    t->gradeViewA = {0, int32_t(t->gradeFloatsA.size()), t->gradeFloatsA.data()};
    t->gradeTableA = &t->gradeViewA;
  }
  if (t->levelTable != nullptr && t->levelTable->rows != nullptr) {
    constexpr size_t kFloats = sizeof(LevelTableRecord) / sizeof(float);
    t->gradeFloatsB.resize(size_t(t->levelTable->count) * kFloats);
    // Copies bits without converting, so the integer words valueA and valueB travel unchanged in
    // float slots 0 and 2 of each row's five.
    std::memcpy(t->gradeFloatsB.data(), t->levelTable->rows, t->gradeFloatsB.size() * sizeof(float));
    t->gradeViewB = {0, int32_t(t->gradeFloatsB.size()), t->gradeFloatsB.data()};
    t->gradeTableB = &t->gradeViewB;
  }
  // The shake curves are blocks 1-4, numbered from 1.
  for (uint32_t i = 0; i < kGameDataBlockCount; ++i) {
    // A block is one word and 99 floats, 4 + 99 * 4 = 400 bytes, stored most significant byte
    // first. A block that was left out is still zero and gives a curve of zeros, which keeps the
    // later curves at their own numbers.
    const ByteView block(t->blocks[i], kGameDataBlockBytes);
    ShakeCurveRecord curve{};
    curve.word = *block.BE32(0);
    for (size_t k = 0; k < 99; ++k) curve.values[k] = *block.BEFloat(4 + 4 * k);
    t->shakeCurveStore.push_back(curve);
  }
  t->shakeCurveView = {0, int32_t(t->shakeCurveStore.size()), t->shakeCurveStore.data()};
  t->shakeCurves = &t->shakeCurveView;
}

// Undoes SetGameDataViews and the views set by the preset and condition loaders. It frees none of
// the heap tables.
void ClearGameDataViews(SlotDataTables* t) {
  t->levelRates = nullptr;
  t->levelModifiers = nullptr;
  t->ratioBonusA = nullptr;
  t->ratioBonusB = nullptr;
  t->valueTable = nullptr;
  t->growth.clear();
  t->eventScoring.clear();
  t->resultScoring.clear();
  // This and the similar tests below clear a pointer only if it refers to this object's own view;
  // one that was set to something else is left as it is.
  if (t->styleTable == &t->styleView) t->styleTable = nullptr;
  if (t->rateRows == &t->rateRowView) t->rateRows = nullptr;
  if (t->shakeCurves == &t->shakeCurveView) t->shakeCurves = nullptr;
  if (t->presets == &t->presetView) t->presets = nullptr;
  if (t->conditionRecords == &t->conditionRecordView) t->conditionRecords = nullptr;
  if (t->gradeTableA == &t->gradeViewA) t->gradeTableA = nullptr;
  if (t->gradeTableB == &t->gradeViewB) t->gradeTableB = nullptr;
  t->gradeFloatsA.clear();
  t->gradeFloatsB.clear();
  t->gradeViewA = {};
  t->gradeViewB = {};
  t->conditionRecordStore.clear();
  t->conditionRecordView = {};
  t->presetStore.clear();
  t->presetMemberStore.clear();
  t->presetView = {};
  t->styleRows.clear();
  t->rateRowStore.clear();
  t->shakeCurveStore.clear();
  t->styleView = {};
  t->rateRowView = {};
  t->shakeCurveView = {};
}

void FreeGameDataArray(void* block) {
  if (block != nullptr) HeapFree(block, kAllocArray);
}

template <typename Header>
void FreeGameDataHeader(Header*& header) {
  if (header != nullptr) HeapFree(header, kAllocObject);
  header = nullptr;
}

}  // namespace

// Puts the fields that the reset and the loaders depend on into a known empty state. The null
// pointers matter most, since ResetGameDataTables frees whatever is not null.
SlotDataTables* ConstructGameDataTables(SlotDataTables* t) {
  t->levelTable = nullptr;
  t->levelRateTable = nullptr;
  t->levelModifierTable = nullptr;
  t->growthTable = nullptr;
  t->sixFloatTable = nullptr;
  t->screenSetAFloats = nullptr;
  t->gappedFloatTable = nullptr;
  ClearWordPair(&t->recordTableSet);
  t->styleCodeRecords = nullptr;
  t->ratioBonusTableA = nullptr;
  t->ratioBonusTableB = nullptr;
  t->rateRecordTable = nullptr;
  t->resultScoringTable = nullptr;
  t->eventScoringTable = nullptr;
  t->playerRecordWords = nullptr;
  t->playerRecordPairsA = nullptr;
  t->playerRecordPairsB = nullptr;
  t->playerRecordPairsC = nullptr;
  t->engagementStepTable = nullptr;
  t->transitionBlock = nullptr;
  t->slotValueTable = nullptr;
  t->pairTable = nullptr;
  t->divisorTable = nullptr;
  ConstructStageRecordBlock(&t->stageRecordBlock);
  ConstructRecordGrid(&t->recordGrid);
  ConstructRecordArray(&t->pairKeyRecords, kPairKeyRecordBytes);
  ConstructRecordArray(&t->wideRecords, kWideRecordBytes);
  ConstructResourcePair(&t->modelResources);
  std::memset(t->blocks, 0, sizeof t->blocks);
  return t;
}

// Returns the pack's part of the object to empty; it may be called repeatedly, because each freed
// pointer is set to null. The parts filled from the member files are not touched.
void ResetGameDataTables(SlotDataTables* t) {
  if (t == nullptr) return;
  std::memset(t->blocks, 0, sizeof t->blocks);
  // The views go first, so none is left pointing into the tables freed below.
  ClearGameDataViews(t);
  FreeGameDataCounted(t->divisorTable);
  if (DataPairTable* pair = t->pairTable) {
    // The arrays must be freed while their header still exists, because their only pointers are in
    // it. The tables of entries 19 and 16 below follow the same order.
    FreeGameDataArray(pair->arrayA);
    FreeGameDataArray(pair->arrayB);
    FreeGameDataArray(pair->pairs);
    FreeGameDataHeader(t->pairTable);
  }
  FreeGameDataCounted(t->slotValueTable);
  FreeGameDataHeader(t->transitionBlock);
  FreeGameDataCounted(t->engagementStepTable);
  FreeGameDataCounted(t->playerRecordPairsC);
  FreeGameDataCounted(t->playerRecordPairsB);
  FreeGameDataCounted(t->playerRecordPairsA);
  FreeGameDataCounted(t->playerRecordWords);
  FreeGameDataCounted(t->resultScoringTable);
  FreeGameDataCounted(t->eventScoringTable);
  if (t->rateRecordTable != nullptr) {
    FreeGameDataArray(t->rateRecordTable->records);
    FreeGameDataHeader(t->rateRecordTable);
  }
  FreeGameDataCounted(t->ratioBonusTableB);
  FreeGameDataCounted(t->ratioBonusTableA);
  if (t->styleCodeRecords != nullptr) {
    FreeGameDataArray(t->styleCodeRecords->records);
    FreeGameDataHeader(t->styleCodeRecords);
  }
  FreeGameDataCounted(t->gappedFloatTable);
  FreeGameDataCounted(t->screenSetAFloats);
  FreeGameDataCounted(t->sixFloatTable);
  FreeGameDataCounted(t->growthTable);
  FreeGameDataCounted(t->levelModifierTable);
  FreeGameDataCounted(t->levelRateTable);
  FreeGameDataCounted(t->levelTable);
}

// Empties the object but doesn't free its memory. After the reset, the member file parts are
// released in the reverse of the order in which ConstructGameDataTables set them up.
void DestroyGameDataTables(SlotDataTables* t) {
  if (t == nullptr) return;
  ResetGameDataTables(t);
  ReleaseResourcePair(&t->modelResources);
  DestroyRecordArray(&t->wideRecords);
  DestroyRecordArray(&t->pairKeyRecords);
  ClearRecordGrid(&t->recordGrid);
  DestroyStageRecordBlock(&t->stageRecordBlock);
  ReleaseRecordTableSet(&t->recordTableSet);
}

SlotDataTables* CreateGameDataTables() {
  // The object is allocated with thread heap 0 selected, whatever heap the caller was using, and
  // the caller's choice is put back straight afterwards.
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  void* memory = NewObjectBlock(sizeof(SlotDataTables));
  SetThreadHeap(saved);
  // The global is assigned without freeing what it held, so an earlier object has to go through
  // DeleteGameDataTables first. If the allocation fails it becomes null, and the load functions
  // then do nothing.
  gSlotDataTables = memory != nullptr ? ConstructGameDataTables(new (memory) SlotDataTables()) : nullptr;
  return gSlotDataTables;
}

void DeleteGameDataTables() {
  if (SlotDataTables* t = gSlotDataTables) {
    DestroyGameDataTables(t);
    // The block came from placement new, so the destructor is called by hand to let the vectors
    // release their storage before the memory itself is freed.
    t->~SlotDataTables();
    HeapFree(t, kAllocObject);
  }
  gSlotDataTables = nullptr;
}

void LoadGameDataTablesInto(SlotDataTables* tables, const uint8_t* data, uint32_t size) {
  if (tables == nullptr) return;
  // The reset has to come first, since the loaders overwrite the table pointers and append to the
  // stores. It also means that loading null data empties the tables rather than keeping the old
  // ones.
  ResetGameDataTables(tables);
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(0);
  PachHandle pack;
  PachOpen(&pack, data, data != nullptr ? size : 0, 0);
  LoadGameDataEntries(tables, &pack);
  LoadGameDataPresets(tables, &pack);
  LoadGameDataConditionRecords(tables, &pack);
  // The pack can be released before the views are set because they are built only from copies held
  // by the object.
  PachRelease(&pack);
  SetThreadHeap(saved);
  SetGameDataViews(tables);
}

void LoadGameDataTables(const uint8_t* data, uint32_t size) {
  LoadGameDataTablesInto(gSlotDataTables, data, size);
}

void LoadRecordTablesFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadRecordTableSet(&gSlotDataTables->recordTableSet, data, size);
}
void LoadStageRecordsFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadStageRecordBlock(&gSlotDataTables->stageRecordBlock, data, size);
}
void LoadRecordGridFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadRecordGrid(&gSlotDataTables->recordGrid, data, size);
}
void LoadPairKeyRecordsFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadPairKeyRecords(&gSlotDataTables->pairKeyRecords, data, size);
}
void LoadWideRecordsFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadWideRecords(&gSlotDataTables->wideRecords, data, size);
}
void LoadResourcePairFile(const uint8_t* data, uint32_t size) {
  if (gSlotDataTables != nullptr) LoadResourcePair(&gSlotDataTables->modelResources, data, size);
}
// Ignores its arguments and does nothing; it fills the third place of each row in the table below.
void DataMemberIdleCallback(const uint8_t*, uint32_t) {}

// One row for the tables pack and one for each of the six member files. Each row ties a file name
// to the function that fills its part of the object, so the names and functions must stay paired.
const GameDataFileCallback kGameDataFileCallbacks[7] = {
    {game_data_files::kTablesPack, &LoadGameDataTables, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[0], &LoadRecordTablesFile, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[1], &LoadStageRecordsFile, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[2], &LoadRecordGridFile, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[3], &LoadPairKeyRecordsFile, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[4], &LoadWideRecordsFile, &DataMemberIdleCallback},
    {game_data_files::kMemberFiles[5], &LoadResourcePairFile, &DataMemberIdleCallback},
};

// Computes (a / v) * (a + b) in floats and cuts the fraction off, where v is the row chosen by a
// in steps of 500. Example: a = 1200 and b = 300 pick row 2; if that row holds 400, the result is
// 3 * 1500 = 4500.
int32_t ScaleByDivisorTable(const SlotDataTables* tables, int32_t a, int32_t b) {
  const SlotDataTable<float>* t = tables != nullptr ? tables->divisorTable : nullptr;
  // An absent or empty table has no row to read: the default 0.
  if (t == nullptr || t->rows == nullptr || t->count <= 0) return 0;
  int32_t k = a / 500;
  // Division truncates toward zero, so -499 to 499 already give row 0; this line sends the lower
  // values there too.
  if (a < -499) k = 0;
  // Values past the end use the last row: with 5 rows, a = 4000 gives 8, which becomes 4.
  if (k > t->count - 1) k = t->count - 1;
  const float v = t->rows[k];
  const float fa = float(a);
  const float quotient = fa / v;
  const float sum = fa + float(b);
  return TruncateSaturating(quotient * sum);
}

// An absent entry and an empty one both give 0, so the result can't be used to tell them apart.
uint32_t PachEntrySizeByKey(const PachHandle* pack, uint32_t key) {
  const int32_t index = PachFindEntry(pack, key);
  return index == -1 ? 0 : PachEntrySize(pack, index);
}

namespace {
// Reads one signed 16-bit value from the raw records of entry 16. `at` is a byte offset within the
// 12-byte record and must be at most 10. Example: code 3 with offset 8 reads bytes 44 and 45, and
// the stored bytes FF FE come back as -2.
int32_t Table16Value(const SlotDataTables* tables, int32_t code, size_t at) {
  const GameDataRawCounted* t = tables != nullptr ? tables->styleCodeRecords : nullptr;
  // A code beyond the table reads nothing.
  if (t == nullptr || t->records == nullptr || code < 0 || uint32_t(code) >= t->count) return 0;
  return int16_t(LoadBE16(t->records + size_t(code) * kGameDataRecord16Bytes + at));
}
}  // namespace

// This one reads the shared object, while GetCodeRecordValueA below takes the tables from its
// caller; a null object gives 0 in both.
int32_t GetCodeRecordValueB(int32_t code) { return Table16Value(gSlotDataTables, code, 8); }
int32_t GetCodeRecordValueA(const SlotDataTables* tables, int32_t code) {
  return Table16Value(tables, code, 2);
}
