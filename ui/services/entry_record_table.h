// Least form of the system-service side's global entry record table: four
// words per record, selected by id. The front-end sequence's record screens
// read the third and fourth words of the selected list entry's record. The
// owner installs the table; without one every word reads 0.
#pragma once

#include <cstdint>

struct EntryRecord {
  int32_t words[4];
};

// The table (not owned); null or a count of 0 uninstalls it.
void SetEntryRecordTable(const EntryRecord* records, int32_t count);
// Word 2 (A) and word 3 (B) of record id; 0 for an id outside the table.
int32_t GetEntryRecordWordA(int32_t id);
int32_t GetEntryRecordWordB(int32_t id);
