/*
 * Reads two big-endian words from a mode's table entry by byte offset, answering 0 when the table
 * gives no entry for the id.
 */
#include "screens/services/entry_record_table.h"

#include "base/blob.h"
#include "engine/records/mode_table.h"

namespace {

int32_t EntryWord(int32_t id, size_t offset) {
  const uint8_t* entry = GetModeEntry(id);
  return entry != nullptr ? int32_t(LoadBE32(entry + offset)) : 0;
}

}  // namespace

int32_t GetModeEntryTitleText(int32_t id) { return EntryWord(id, ModeEntryLayout::kTitleTextWord); }

int32_t GetModeEntryRequestText(int32_t id) { return EntryWord(id, ModeEntryLayout::kRequestTextWord); }
