/*
 * Answers single words of an installed record table by id, with one bounds check shared by the
 * public readers.
 */
#include "ui/services/entry_record_table.h"

namespace {

const EntryRecord* gEntryRecords = nullptr;
int32_t gEntryRecordCount = 0;

int32_t Word(int32_t id, int32_t w) {
  if (gEntryRecords == nullptr || id < 0 || id >= gEntryRecordCount) return 0;
  return gEntryRecords[id].words[w];
}

}  // namespace

void SetEntryRecordTable(const EntryRecord* records, int32_t count) {
  // Pointer and count are normalised together: a null table or a count of -1 leaves null and 0, so
  // Word rejects every id.
  gEntryRecords = count > 0 ? records : nullptr;
  gEntryRecordCount = records != nullptr && count > 0 ? count : 0;
}

int32_t GetEntryRecordWordA(int32_t id) { return Word(id, 2); }

int32_t GetEntryRecordWordB(int32_t id) { return Word(id, 3); }
