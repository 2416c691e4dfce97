// The game data tables: the pack loader against packs of the project's
// writer (every entry kind, both byte orders), malformed packs (truncated
// entries, counts beyond the bytes, missing entries), the heap it uses and
// restores, the reset and destruction, the member callbacks and the queries.
#include "engine/slots/game_data_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_tuning_data.h"
#include "tools/fixtures/game_data_writer.h"

namespace {

// Each test gets its own heaps and an empty table object. The destructor's body runs before heaps_
// is destroyed, so the tables are freed while their heap still exists.
class GameDataTablesTest : public ::testing::Test {
 protected:
  GameDataTablesTest() : heaps_(4u << 20, 3, 512) {
    SetThreadHeap(2);  // the loader works on heap 0 and gives the caller's heap back
    // Measured before the object is created, so that the comparison in the destructor also covers
    // what the creation itself takes from heap 0.
    heap0Before_ = engine_test::HeapFreeBytes(0);
    EXPECT_NE(CreateGameDataTables(), nullptr);
  }
  ~GameDataTablesTest() override {
    DeleteGameDataTables();
    EXPECT_EQ(engine_test::HeapFreeBytes(0), heap0Before_);  // every block of heap 0 given back
  }
  void Load(const std::vector<uint8_t>& pack) { LoadGameDataTables(pack.data(), uint32_t(pack.size())); }
  void LoadEntries(const std::vector<fixtures::PackEntrySpec>& entries) {
    Load(fixtures::WritePack(entries));
  }
  // Reads the global pointer at each call, so a test always sees the current object.
  SlotDataTables* T() { return gSlotDataTables; }

  engine_test::ArenaHeaps heaps_;
  uint32_t heap0Before_ = 0;
};

// Works on its own copy of the entries, so the caller's list stays whole. An id that is not in the
// list is simply ignored.
std::vector<fixtures::PackEntrySpec> Without(std::vector<fixtures::PackEntrySpec> entries,
                                             std::initializer_list<uint16_t> ids) {
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const fixtures::PackEntrySpec& e) {
                                 return std::find(ids.begin(), ids.end(), e.key) != ids.end();
                               }),
                entries.end());
  return entries;
}

// Returns a reference, so a test can damage the entry's bytes in place before packing. An unknown
// id fails the test but still returns the first entry, which keeps the reference valid as long as
// the list is not empty.
fixtures::PackEntrySpec& Entry(std::vector<fixtures::PackEntrySpec>& entries, uint16_t id) {
  for (auto& e : entries)
    if (e.key == id) return e;
  ADD_FAILURE() << "no entry " << id;
  return entries.front();
}

TEST_F(GameDataTablesTest, WriterPackLoadsEveryEntryExactly) {
  const fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
  // The leading words are set only in this copy; plan keeps the sample's values and serves as the
  // expectation below.
  fixtures::GameDataPackSpec withLeads = plan;
  // Three different words show that each one reaches its own field: entry 10's goes to the level
  // rate table, those of entries 29 and 30 to the two halves of the pair table.
  withLeads.leadingWords[10] = 0xA0A0A0A0u;
  withLeads.leadingWords[29] = 29;
  withLeads.leadingWords[30] = 30;
  Load(fixtures::WriteGameDataPack(withLeads));
  SlotDataTables* t = T();
  EXPECT_EQ(GetThreadHeap(), 2u);

  ASSERT_NE(t->levelTable, nullptr);
  ASSERT_EQ(size_t(t->levelTable->count), plan.levelTable.size());
  EXPECT_EQ(t->levelTable->rows[1].valueA, 3u);
  EXPECT_EQ(t->levelTable->rows[1].float16, 5.5f);
  // The table and its rows must both lie on heap 0 although the calling thread works on heap 2.
  // The destructor's balance counts on heap 0 alone.
  EXPECT_EQ(HeapIndexOfBlock(t->levelTable), 0u);
  EXPECT_EQ(HeapIndexOfBlock(t->levelTable->rows), 0u);

  // Blocks 1-4 are copied as stored (big-endian) and read as shake curves 1-4.
  EXPECT_EQ(LoadBE32(t->blocks[2]), 102u);
  // The four blocks are numbered from 0 in memory, so row 3 of the curves is entry 4 of the pack
  // and carries the word 103.
  ASSERT_NE(t->shakeCurves, nullptr);
  ASSERT_EQ(t->shakeCurves->count, 4);
  EXPECT_EQ(t->shakeCurves->rows[3].word, 103u);
  EXPECT_EQ(t->shakeCurves->rows[3].values[0], plan.blocks[3].values[0]);

  ASSERT_EQ(t->levelRateTable->count, 3);
  EXPECT_EQ(t->levelRateTable->word, 0xA0A0A0A0u);
  EXPECT_EQ(t->levelRateTable->rows[2].levelFactor, plan.levelRateTable[2].floats[6]);
  EXPECT_EQ(t->levelRateTable->rows[2].entryWord, 12u);
  // levelRates is a second pointer to the same table, not a copy, so the two must change together
  // on a load or a reset.
  EXPECT_EQ(t->levelRates, t->levelRateTable);
  // The lookup counts from 1: number 2 is row 1. GetGrowthRecord below counts the same way.
  EXPECT_EQ(GetActorWordAEntry(t, 2), &t->levelRateTable->rows[1]);

  // Table 11: word k of a record is values[k]; FindTable11Record clamps.
  EXPECT_EQ(t->levelModifierTable->rows[0].values[1], plan.levelModifierTable[0].values[0]);
  // The search is clamped at the low end only: -5 still finds the first record, while 150 finds
  // none and the caller gets null.
  EXPECT_EQ(ClampedSearch(t, 150), nullptr);
  EXPECT_EQ(ClampedSearch(t, -5), &t->levelModifierTable->rows[0]);
  EXPECT_EQ(ClampedSearch(t, 31), &t->levelModifierTable->rows[1]);

  ASSERT_EQ(t->growth.size(), 2u);
  EXPECT_EQ(t->growth[1].baseValues[14], 115.0f);
  EXPECT_EQ(GetGrowthRecord(t, 2), &t->growth[1]);

  EXPECT_EQ(t->screenSetAFloats->rows[2], 3.0f);
  // The condition's grade tables: table 13's floats (A: its first three)
  // and table 0's (B: the float at byte 4 of rows 1 and 2; the sample's
  // table has no row 3).
  ASSERT_NE(t->gradeTableA, nullptr);
  ASSERT_EQ(t->gradeTableA->count, 6);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(t->gradeTableA->rows[k], plan.sixFloatTable[0][size_t(k)]) << k;
  ASSERT_NE(t->gradeTableB, nullptr);
  // Table B is the level table seen as a flat row of floats, five to each 20-byte record. Byte 24
  // is thus byte 4 of row 1 and byte 44 is byte 4 of row 2, which gives the indices 6 and 11
  // below.
  ASSERT_EQ(t->gradeTableB->count, 5 * int32_t(plan.levelTable.size()));
  EXPECT_EQ(t->gradeTableB->rows[24 / 4], plan.levelTable[1].float4);
  EXPECT_EQ(t->gradeTableB->rows[44 / 4], plan.levelTable[2].float4);
  // Entry 15: the six floats around a fifth word the file does not hold.
  ASSERT_EQ(t->gappedFloatTable->count, 2);
  EXPECT_EQ(t->gappedFloatTable->rows[1].values[3], 10.0f);
  EXPECT_EQ(t->gappedFloatTable->rows[1].fifthWord, 0u);
  EXPECT_EQ(t->gappedFloatTable->rows[1].lastValues[0], 11.0f);
  EXPECT_EQ(t->gappedFloatTable->rows[1].lastValues[1], 12.0f);

  // Entry 16 keeps its bytes: code 0's value A is stored 0xFF38 = -200.
  ASSERT_EQ(t->styleCodeRecords->count, 30u);
  EXPECT_EQ(t->styleCodeRecords->records[2], 0xFF);
  EXPECT_EQ(t->styleCodeRecords->records[3], 0x38);
  EXPECT_EQ(GetCodeRecordValueA(t, 0), -200);
  EXPECT_EQ(GetCodeRecordValueB(7), 21);
  EXPECT_EQ(GetCodeRecordValueB(30), 0);  // past the table
  ASSERT_NE(t->styleTable, nullptr);
  EXPECT_EQ(t->styleTable->rows[25].factor, 50);
  EXPECT_EQ(t->styleTable->rows[25].captionId, 425);

  EXPECT_EQ(t->ratioBonusA->rows[1].statBonus[3], 8);  // statistic 8's bonus
  EXPECT_EQ(t->ratioBonusB->rows[0].stat3Percent, 50);
  ASSERT_EQ(t->rateRecordTable->count, 4u);
  EXPECT_EQ(t->rateRecordTable->records[3].bytes[4], 7);
  // Byte 2 + 4 holds the rate of grade 4, the highest grade that the item valuations accept.
  EXPECT_EQ(t->rateRows->rows[3].bytes[2 + 4], 7);
  ASSERT_EQ(t->resultScoring.size(), 2u);
  EXPECT_EQ(t->resultScoring[1].countCap, 3u);
  EXPECT_EQ(t->resultScoring[1].winnerOnly, 1);
  ASSERT_EQ(t->eventScoring.size(), 2u);
  EXPECT_EQ(t->eventScoring[0].logKey, 77);
  EXPECT_EQ(t->playerRecordPairsA->rows[0].second, 2u);
  EXPECT_EQ(int16_t(t->engagementStepTable->rows[1].values[3]), 30);
  ASSERT_NE(t->transitionBlock, nullptr);
  EXPECT_EQ(t->transitionBlock->words[1], 72u);
  // The last tail byte shows that the block was copied to its end: 63 * 7 is 441, and 441 % 5 is
  // 1.
  EXPECT_EQ(t->transitionBlock->tail[63], uint8_t((63 * 7) % 5));
  EXPECT_EQ(t->valueTable->rows[4], 5);

  // One object joins two entries: entry 29 fills word A and the two parallel arrays, entry 30
  // fills word B and the pairs.
  ASSERT_NE(t->pairTable, nullptr);
  EXPECT_EQ(t->pairTable->leadingWordA, 29u);
  ASSERT_EQ(t->pairTable->countA, 28u);
  // The last elements are checked because array B starts where array A ends; a wrong length for A
  // would show at index 27 of either one.
  EXPECT_EQ(t->pairTable->arrayA[27], 30u);
  EXPECT_EQ(t->pairTable->arrayB[27], 1027u);
  EXPECT_EQ(t->pairTable->leadingWordB, 30u);
  ASSERT_EQ(t->pairTable->countB, 2u);
  EXPECT_EQ(t->pairTable->pairs[1].second, 10u);
  EXPECT_EQ(t->divisorTable->rows[1], 200.0f);
}

TEST_F(GameDataTablesTest, SecondLoadFreesTheFirstTables) {
  const auto pack = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  Load(pack);
  // The level after one load is the baseline. The same pack loaded again must end at the same
  // figure, which holds only if the first load's blocks were all freed.
  const uint32_t afterFirst = engine_test::HeapFreeBytes(0);
  Load(pack);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), afterFirst);
  EXPECT_EQ(T()->levelRateTable->count, 3);
  EXPECT_EQ(T()->growth.size(), 2u);  // the views are rebuilt, not appended to
  EXPECT_EQ(T()->eventScoring.size(), 2u);
}

// Each entry is damaged in a different way within a single pack, so the test also shows that one
// bad entry does not stop the others from loading.
TEST_F(GameDataTablesTest, EntriesShorterThanTheirCountsKeepTheWholeRecords) {
  auto entries = fixtures::GameDataPackEntries(fixtures::SampleGameDataSpec());
  // Entry 10: count 3, but only one and a half records present.
  Entry(entries, 10).bytes.resize(8 + 40 + 20);
  // Entry 12: a count far beyond anything the bytes (or the heap) could hold.
  StoreLE32(Entry(entries, 12).bytes.data() + 4, 0x7FFFFFF0u);
  // Entry 13: a negative count.
  StoreLE32(Entry(entries, 13).bytes.data() + 4, 0x80000000u);
  // Entry 16: count 30 stored, only 2 records present.
  Entry(entries, 16).bytes.resize(4 + 2 * 12 + 5);
  // Entry 29: count 28 with the header only.
  Entry(entries, 29).bytes.resize(8);
  // Block 2 and entry 27 cut short.
  Entry(entries, 2).bytes.resize(399);
  // The whole entry is 72 bytes, so it lacks a single byte here. A block of fixed size is taken
  // whole or not at all.
  Entry(entries, 27).bytes.resize(71);
  // Entry 0 shorter than its header.
  Entry(entries, 0).bytes.resize(6);
  LoadEntries(entries);
  SlotDataTables* t = T();
  // After the 8-byte header 60 bytes remain, which is one record of 40 bytes and half of another.
  // Of the three records named, one is kept.
  EXPECT_EQ(t->levelRateTable->count, 1);
  // The count has to be cut to what the bytes hold before any memory is asked for; 0x7FFFFFF0
  // records would not fit in the heap.
  EXPECT_EQ(t->growthTable->count, 2);  // the two records the bytes hold
  // 0x80000000 is negative as a signed count and gives no records, even though the record bytes
  // are present.
  EXPECT_EQ(t->sixFloatTable->count, 0);
  // This entry has a 4-byte header and 12-byte records: 29 bytes follow the header, so two records
  // are whole and 5 bytes are left over.
  EXPECT_EQ(t->styleCodeRecords->count, 2u);
  EXPECT_EQ(t->pairTable->countA, 0u);
  // A block one byte short of 400 stays entirely zero and is not filled in part; the block before
  // it is untouched.
  EXPECT_EQ(LoadBE32(t->blocks[1]), 0u);  // left zero
  EXPECT_EQ(LoadBE32(t->blocks[0]), 100u);
  // Unlike the numbered blocks, a short transition block leaves a null pointer, so code that uses
  // it has to check for null.
  EXPECT_EQ(t->transitionBlock, nullptr);
  EXPECT_EQ(t->levelTable->count, 0);
  // The table object exists even when its entry is unusable. Readers must go by the count, because
  // the rows pointer may be null.
  EXPECT_EQ(t->levelTable->rows, nullptr);
  EXPECT_EQ(GetThreadHeap(), 2u);
}

TEST_F(GameDataTablesTest, MissingEntriesGiveEmptyTables) {
  auto entries = Without(fixtures::GameDataPackEntries(fixtures::SampleGameDataSpec()),
                         {0, 1, 2, 3, 4, 10, 16, 19, 22, 23, 27, 29, 30, 31});
  LoadEntries(entries);
  SlotDataTables* t = T();
  EXPECT_EQ(t->levelTable->count, 0);
  EXPECT_EQ(t->levelTable->rows, nullptr);
  EXPECT_EQ(t->playerRecordPairsA->rows, nullptr);  // ids 0 and 23-25 ask for no block for count 0
  EXPECT_EQ(t->playerRecordWords->count, 0);
  EXPECT_EQ(t->levelRateTable->count, 0);
  // Number 1 would be the first row; with no rows the lookup gives null and not a pointer to an
  // empty record.
  EXPECT_EQ(GetActorWordAEntry(t, 1), nullptr);
  EXPECT_EQ(t->styleCodeRecords->count, 0u);
  EXPECT_EQ(t->rateRecordTable->count, 0u);
  EXPECT_EQ(t->transitionBlock, nullptr);
  EXPECT_EQ(t->pairTable->countA, 0u);
  EXPECT_EQ(t->pairTable->countB, 0u);
  EXPECT_EQ(ScaleByDivisorTable(t, 100, 1), 0);  // no row to scale by
  // The curves are still there without entries 1 to 4, with zero in place of the missing data, so
  // they can be read without a check.
  EXPECT_EQ(t->shakeCurves->rows[0].word, 0u);
  EXPECT_EQ(t->growthTable->count, 2);  // what is present still loads
}

TEST_F(GameDataTablesTest, TruncatedOrForeignPacksLoadWithoutReadingPastTheBytes) {
  const auto pack = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  // The cuts fall at nothing at all, inside the first few bytes, at byte 16, inside the pack's
  // body and one byte before its end.
  for (size_t cut : {size_t(0), size_t(3), size_t(16), pack.size() / 3, pack.size() - 1}) {
    std::vector<uint8_t> part(pack.begin(), pack.begin() + std::ptrdiff_t(cut));
    // An empty vector may return a pointer that is not null, so null is passed explicitly to test
    // that case with size 0.
    LoadGameDataTables(part.empty() ? nullptr : part.data(), uint32_t(part.size()));
    EXPECT_EQ(GetThreadHeap(), 2u) << cut;
    // However little of the pack is left, the table objects are still made; only their counts
    // shrink.
    ASSERT_NE(T()->levelRateTable, nullptr) << cut;
  }
  const std::vector<uint8_t> notAPack(100, 0x5A);  // a blob without the magic is one entry 0
  Load(notAPack);
  EXPECT_EQ(T()->levelRateTable->count, 0);
}

TEST_F(GameDataTablesTest, EntryNineteenCountsWholeRecordsOfItsSize) {
  auto entries = fixtures::GameDataPackEntries(fixtures::SampleGameDataSpec());
  // The count of this entry comes from its size and not from a stored number. The sample has four
  // records; 40 bytes hold two whole ones, and the rest is dropped.
  Entry(entries, 19).bytes.resize(40);
  LoadEntries(entries);
  EXPECT_EQ(T()->rateRecordTable->count, 2u);
}

TEST_F(GameDataTablesTest, ResetOfAnEmptyObjectFreesNothing) {
  const uint32_t before = engine_test::HeapFreeBytes(0);
  // The first reset meets an object that was never loaded, the second one that was just reset.
  // Both must find only null pointers and leave the heap as it was.
  ResetGameDataTables(T());
  ResetGameDataTables(T());
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);
  EXPECT_EQ(T()->levelRateTable, nullptr);
  EXPECT_EQ(T()->pairTable, nullptr);
}

TEST_F(GameDataTablesTest, MemberCallbacksFillTheirMembers) {
  // The records are 12 bytes long and are found by their first two bytes. These 25 bytes make the
  // records (11, 0) and (13, 4), with one byte left over.
  const uint8_t rules[] = {11, 0, 1, 0, 2, 3, 4, 5, 21, 0xFF, 0xFF, 3,  //
                           13, 4, 0, 0, 0, 0, 0, 9, 13, 13,   13,   0, 99};
  LoadPairKeyRecordsFile(rules, sizeof rules);
  EXPECT_EQ(T()->pairKeyRecords.count, 2u);  // the partial third record is left out
  // The result points into the loaded records, here at the second one, 12 bytes from the start.
  // Both key bytes have to match, so (13, 5) finds nothing.
  EXPECT_EQ(FindPairKeyRecord(&T()->pairKeyRecords, 13, 4), T()->pairKeyRecords.records + 12);
  EXPECT_EQ(FindPairKeyRecord(&T()->pairKeyRecords, 13, 5), nullptr);
  LoadRecordTablesFile(rules, 5);
  EXPECT_EQ(T()->recordTableSet.count, 1u);
  LoadResourcePairFile(rules, 4);  // no creator installed: nothing made
  EXPECT_EQ(T()->modelResources.first, nullptr);
  EXPECT_EQ(T()->modelResources.second, nullptr);
  DataMemberIdleCallback(nullptr, 12345);  // does nothing
  // A load keeps the members; the destruction (fixture end) frees them.
  Load(fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec()));
  EXPECT_EQ(T()->pairKeyRecords.count, 2u);
}

// Runs without the fixture: the heaps exist but no table object does. Each loader has to notice
// the null global and return.
TEST(GameDataTablesWithoutObject, CallbacksDoNothing) {
  engine_test::ArenaHeaps heaps(1u << 20);
  // A precondition, not a result: an object left behind by another test would make the calls below
  // prove nothing.
  ASSERT_EQ(gSlotDataTables, nullptr);
  const uint8_t bytes[24] = {};
  LoadGameDataTables(bytes, sizeof bytes);
  LoadRecordTablesFile(bytes, sizeof bytes);
  LoadPairKeyRecordsFile(bytes, sizeof bytes);
  LoadResourcePairFile(bytes, sizeof bytes);
  EXPECT_EQ(GetCodeRecordValueB(1), 0);
}

// The row is chosen from the first argument in steps of a hundred and kept inside the table. The
// result is a / row * (a + b), cut to an integer.
TEST_F(GameDataTablesTest, ScaleByTable31PicksItsRowByHundreds) {
  fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
  plan.divisorTable = {100.0f, 200.0f};
  Load(fixtures::WriteGameDataPack(plan));
  // The expected values repeat the float expression, so that both sides round alike before the
  // cut. They come to about 7200, 3600 and 2495; in the second case two negative factors give a
  // positive result.
  struct Case {
    int32_t a, b, expected;
  } cases[] = {
      {1200, 0, int32_t(1200.0f / 200.0f * 1200.0f)},  // k = 2, kept at the last row
      {-600, 0, int32_t(-600.0f / 100.0f * -600.0f)},  // below -499: row 0
      {499, 1, int32_t(499.0f / 100.0f * 500.0f)},
      {0, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleByDivisorTable(T(), c.a, c.b), c.expected) << c.a;
}

TEST_F(GameDataTablesTest, PachEntrySizeByKey) {
  const auto pack = fixtures::WriteGameDataPack(fixtures::SampleGameDataSpec());
  PachHandle handle;
  PachOpen(&handle, pack.data(), uint32_t(pack.size()), 0);
  EXPECT_EQ(PachEntrySizeByKey(&handle, 27), 72u);
  EXPECT_EQ(PachEntrySizeByKey(&handle, 7), 0u);
  EXPECT_EQ(GameDataConstantGroup(), 24);
}

}  // namespace

namespace {

TEST_F(GameDataTablesTest, PresetEntryLoadsTheSetsThatCollectorsRead) {
  const fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
  Load(fixtures::WriteGameDataPack(plan));
  SlotDataTables* t = T();
  ASSERT_NE(t->presets, nullptr);
  ASSERT_EQ(size_t(t->presets->count), plan.presets.size());
  // CountSelections returns the preset with this key, not a number; its members are then read
  // through the pointer.
  const SlotPreset* full = CountSelections(t, plan.presets[0].key);
  ASSERT_NE(full, nullptr);
  ASSERT_EQ(full->count, plan.presets[0].members.size());
  EXPECT_EQ(full->members[2].itemId, plan.presets[0].members[2].itemId);
  EXPECT_EQ(full->members[2].slot, plan.presets[0].members[2].slot);

  // What a shop reads: the set's ids by slot; a slot past the ten is left.
  SlotSelection selection;
  // -1 marks a slot without an item. The selection has to be filled first, because the check below
  // counts the slots that the call left alone.
  for (int32_t& id : selection.ids) id = -1;
  EXPECT_EQ(CollectPresetSlotValues(&selection, plan.presets[2].key), 1);
  EXPECT_EQ(selection.ids[plan.presets[2].members[0].slot], plan.presets[2].members[0].itemId);
  // Of the eleven ids exactly one may have changed, so ten must still be -1. A member written to a
  // wrong slot would break this count.
  EXPECT_EQ(std::count(std::begin(selection.ids), std::end(selection.ids), -1),
            std::ptrdiff_t(std::size(selection.ids)) - 1);
  // A preset without members is still found. A caller can tell it from an unknown key, for which
  // the result is null.
  const SlotPreset* empty = CountSelections(t, plan.presets[1].key);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0);

  // A pack without the entry has no presets; neither has the reset object.
  LoadEntries(Without(fixtures::GameDataPackEntries(plan), {uint16_t(kGameDataPresetEntry)}));
  EXPECT_EQ(T()->presets, nullptr);
  // Loaded again so that the reset has presets to free; after the load above the pointer was
  // already null.
  Load(fixtures::WriteGameDataPack(plan));
  ResetGameDataTables(T());
  EXPECT_EQ(T()->presets, nullptr);
  EXPECT_EQ(CountSelections(T(), plan.presets[0].key), nullptr);
}

// Presets differ in length, so the start of one is known only after those before it have been
// read. Damage therefore ends the list at that point, and the later presets are lost with the
// damaged one.
TEST_F(GameDataTablesTest, DamagedPresetTableKeepsThePresetsBeforeTheDamage) {
  struct Case {
    const char* name;
    void (*damage)(fixtures::GameDataPackSpec&);  // null: none
    size_t cutTo;                                 // 0: the entry's bytes kept whole
    int32_t presetsKept;                          // -1: no table
  };
  // The sample's first preset takes a header and three members.
  const size_t firstPreset = kGameDataPresetHeaderBytes + 3 * kGameDataPresetMemberBytes;
  // In the cut case the table header takes 8 bytes and the first preset 8 + 3 * 4 = 20. The 5
  // bytes that remain are less than the second preset's header, so one preset is kept. With 256
  // members the first preset itself is over the limit, and none is kept.
  const Case cases[] = {
      {"members past the bytes", [](fixtures::GameDataPackSpec& p) { p.presets[1].storedMembers = 1000; }, 0,
       1},
      {"more members than a count byte holds",
       [](fixtures::GameDataPackSpec& p) {
         p.presets[0].members.assign(kGameDataPresetMaxMembers + 1, {1, 1});
       },
       0, 0},
      {"more presets named than held",
       [](fixtures::GameDataPackSpec& p) { p.countOverrides[uint16_t(kGameDataPresetEntry)] = 0x7FFFFFFFu; },
       0, 3},
      {"cut inside a preset's header", nullptr, 8 + firstPreset + 5, 1},
      {"shorter than its header", nullptr, 6, -1},
  };
  for (const Case& c : cases) {
    fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
    if (c.damage != nullptr) c.damage(plan);
    auto entries = fixtures::GameDataPackEntries(plan);
    // The cut is made after the entry has been written, so its stored preset count still promises
    // the full number.
    if (c.cutTo != 0) Entry(entries, uint16_t(kGameDataPresetEntry)).bytes.resize(c.cutTo);
    LoadEntries(entries);
    SlotDataTables* t = T();
    // Only an entry too short for its own header leaves no table. Damage in the first preset still
    // gives a table, with a count of 0.
    if (c.presetsKept < 0) {
      EXPECT_EQ(t->presets, nullptr) << c.name;
    } else {
      ASSERT_NE(t->presets, nullptr) << c.name;
      EXPECT_EQ(t->presets->count, c.presetsKept) << c.name;
    }
    EXPECT_EQ(t->levelRateTable->count, 3) << c.name;  // the other tables load as ever
  }
}

}  // namespace

namespace {

// Two condition records whose every field differs.
std::vector<ConditionRecord> TwoConditionRecords() {
  std::vector<ConditionRecord> records(2);
  for (size_t n = 0; n < records.size(); ++n) {
    ConditionRecord& r = records[n];
    // Record 0 counts from 1000 and record 1 from 2000, so the floats of one record cannot pass
    // for the other's.
    const float base = 1000.0f * float(n + 1);
    r.category = int32_t(n) + 3;
    r.slot = int32_t(n);
    for (int32_t i = 0; i < 10; ++i) {
      ConditionPartData& p = r.parts[i];
      // The four floats of a part lie ten apart: part 3 of record 1 has 2003, 2013, 2023 and 2033.
      // Two of these fields swapped by the loader would therefore show.
      p.value = base + float(i);
      p.gaugeShare = base + 10.0f + float(i);
      p.wordA = uint32_t(n * 100 + i);
      p.valueA = base + 20.0f + float(i);
      p.valueB = base + 30.0f + float(i);
      // The words encode their place: record 1, part 3, word 2 is 1032.
      for (uint32_t k = 0; k < 6; ++k) p.words[k] = uint32_t(n * 1000 + i * 10 + k);
    }
    // Steps of one half are exact in a float, so the records can be compared for equality without
    // a tolerance.
    for (int32_t k = 0; k < 7; ++k) r.rates[k] = base + 0.5f * float(k);
    r.dataWordA = uint32_t(n) + 40;
    r.dataWordB = uint32_t(n) + 50;
  }
  return records;
}

// Compares field by field, so a failure names the field, and the trace adds the part it belongs
// to.
void ExpectSameRecord(const ConditionRecord& got, const ConditionRecord& want) {
  EXPECT_EQ(got.category, want.category);
  EXPECT_EQ(got.slot, want.slot);
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.parts[i].value, want.parts[i].value);
    EXPECT_EQ(got.parts[i].gaugeShare, want.parts[i].gaugeShare);
    EXPECT_EQ(got.parts[i].wordA, want.parts[i].wordA);
    EXPECT_EQ(got.parts[i].valueA, want.parts[i].valueA);
    EXPECT_EQ(got.parts[i].valueB, want.parts[i].valueB);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(got.parts[i].words[k], want.parts[i].words[k]) << k;
  }
  for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(got.rates[k], want.rates[k]) << k;
  EXPECT_EQ(got.dataWordA, want.dataWordA);
  EXPECT_EQ(got.dataWordB, want.dataWordB);
}

TEST_F(GameDataTablesTest, ConditionEntryLoadsEachRecordFieldByField) {
  fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
  plan.conditionRecords = TwoConditionRecords();
  auto entries = fixtures::GameDataPackEntries(plan);
  // The entry is exactly an 8-byte header and the two records, with nothing between or after them.
  // The cuts in the next test are computed from this layout.
  EXPECT_EQ(Entry(entries, uint16_t(kGameDataConditionEntry)).bytes.size(), 8 + 2 * kConditionRecordBytes);
  LoadEntries(entries);
  const SlotDataTable<ConditionRecord>* table = T()->conditionRecords;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 2);
  for (int32_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    ExpectSameRecord(table->rows[n], plan.conditionRecords[size_t(n)]);
  }
  // A pack without the entry has no records; neither has the reset object.
  LoadEntries(Without(entries, {uint16_t(kGameDataConditionEntry)}));
  EXPECT_EQ(T()->conditionRecords, nullptr);
  // The records are loaded again first, since a reset of an object without any would prove
  // nothing.
  LoadEntries(entries);
  ResetGameDataTables(T());
  EXPECT_EQ(T()->conditionRecords, nullptr);
}

TEST_F(GameDataTablesTest, DamagedConditionEntryKeepsTheWholeRecordsItHolds) {
  struct Case {
    const char* name;
    uint32_t storedCount;  // 0: the records written
    size_t cutTo;          // 0: the entry's bytes kept whole
    int32_t kept;          // -1: no table
  };
  // The records have one fixed size, so the number kept is the smaller of the stored count and the
  // whole records in the bytes. A header with 10 bytes behind it gives a table of 0 records, a
  // header cut to 6 bytes gives no table, and a negative count keeps none although both records
  // are present.
  const Case cases[] = {
      {"more records named than held", 0x7FFFFFFFu, 0, 2},
      {"a negative count", 0x80000000u, 0, 0},
      {"cut inside the second record", 0, 8 + kConditionRecordBytes + 100, 1},
      {"cut inside the first record", 0, 8 + 10, 0},
      {"shorter than its header", 0, 6, -1},
  };
  for (const Case& c : cases) {
    fixtures::GameDataPackSpec plan = fixtures::SampleGameDataSpec();
    plan.conditionRecords = TwoConditionRecords();
    if (c.storedCount != 0) plan.countOverrides[uint16_t(kGameDataConditionEntry)] = c.storedCount;
    auto entries = fixtures::GameDataPackEntries(plan);
    // The stored count still says two after the cut, so the loader has to measure the bytes
    // itself.
    if (c.cutTo != 0) Entry(entries, uint16_t(kGameDataConditionEntry)).bytes.resize(c.cutTo);
    LoadEntries(entries);
    const SlotDataTable<ConditionRecord>* table = T()->conditionRecords;
    if (c.kept < 0) {
      EXPECT_EQ(table, nullptr) << c.name;
    } else {
      ASSERT_NE(table, nullptr) << c.name;
      ASSERT_EQ(table->count, c.kept) << c.name;
      // With a count of 0 the rows pointer may be null, so row 0 is read only when a record was
      // kept.
      if (c.kept > 0) ExpectSameRecord(table->rows[0], plan.conditionRecords[0]);
    }
    EXPECT_EQ(T()->levelRateTable->count, 3) << c.name;  // the other tables load as ever
  }
}

}  // namespace
