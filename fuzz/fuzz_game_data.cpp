// The game data pack loaded into the tables object, twice (the second load
// frees the first), then the queries that read the loaded tables and the rule
// data's record arrays read from the same bytes. The object
// lives for one input: kept across inputs, its vectors would outlive the
// heap arena it sits in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/slots/game_data_tables.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (CreateGameDataTables() == nullptr) return 0;
  std::vector<uint8_t> blob(data, data + size);
  for (int pass = 0; pass < 2; ++pass) LoadGameDataTables(blob.data(), uint32_t(blob.size()));
  SlotDataTables* t = gSlotDataTables;
  GetActorWordAEntry(t, 3);
  ClampedSearch(t, 50);
  GetGrowthRecord(t, 2);
  ScaleByDivisorTable(t, 1200, 7);
  GetCodeRecordValueB(5);
  GetCodeRecordValueA(t, 29);
  LoadPairKeyRecordsFile(blob.data(), uint32_t(blob.size()));
  FindPairKeyRecord(&t->pairKeyRecords, 11, 0);
  LoadRecordTablesFile(blob.data(), uint32_t(blob.size()));
  for (uint32_t i = 0; t->recordTableSet.entries != nullptr && i < t->recordTableSet.count && i < 64; ++i) {
    const RecordTableEntry& e = t->recordTableSet.entries[i];
    if (e.records != nullptr) blob[0] ^= e.records[e.recordCount * kRecordTableRecordBytes - 1];
  }
  LoadRecordGridFile(blob.data(), uint32_t(blob.size()));
  for (uint32_t cell = 0; cell < kGridCells; ++cell) {
    for (uint32_t k = 0; k <= GetGridCount(&t->recordGrid, cell / 2, cell % 2) && k < 64; ++k) {
      const GridEntry* e = GetGridEntry(&t->recordGrid, cell / 2, cell % 2, k);
      if (e != nullptr && e->records != nullptr) blob[0] ^= e->records[e->recordCount * kGridRecordBytes - 1];
    }
  }
  FindGridEntryById(&t->recordGrid, 1, 0, 1);
  LoadWideRecordsFile(blob.data(), uint32_t(blob.size()));
  for (uint32_t i = 0; i <= t->wideRecords.count && i < 64; ++i) {
    if (const uint8_t* r = GetWideRecord(&t->wideRecords, i)) blob[0] ^= r[kWideRecordBytes - 1];
  }
  DeleteGameDataTables();
  return 0;
}
