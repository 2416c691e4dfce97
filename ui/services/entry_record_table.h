// The system-service side's global entry record table as the front-end
// sequence reads it: four words per record, selected by id; the record
// screens read the third and fourth words of the selected list entry's
// record. Its owner, the system-service side, installs the table (tests
// install their own); without one every word reads 0.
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
