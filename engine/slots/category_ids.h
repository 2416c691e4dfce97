// Category ids: the seven player records are the categories 0..6, and the
// category of an id code (id x 100 + two digits) is the code divided by 100.
// The slot library and the record store read ids this way; the record store's
// id space (engine/records/id_records.h) builds on it.
#pragma once

#include <cstdint>

// Player records 0..6.
inline constexpr int32_t kCategoryCount = 7;

// 1 when 0 <= id < 7 (signed), else 0.
int32_t IsValidCategory(int32_t id);
// code / 100, unsigned.
int32_t CategoryOfId(uint32_t code);
// The fighter-data table: the data path of each category of 7 and above
// (the fighters), filled by the game data's owner; empty until then.
struct FighterDataEntry {
  int32_t category;
  const char* path;
};
struct FighterDataTableView {
  const FighterDataEntry* entries = nullptr;
  uint32_t count = 0;
};
extern FighterDataTableView FighterDataTable;

// The entry offset of (category, index) for the categories 0..6: (category
// x 10 + index) x 10. A category of 7 and above is looked up in the
// fighter-data table: 1 + its entry's index there, 0 when the table does not
// hold it (or the category is negative).
int32_t CategoryEntryOffset(int32_t category, int32_t index, int32_t flag);
// The data path of the fighter-data entry at the offset into the buffer
// (size bytes, terminated; cut when longer); an empty name for offset 0, an
// offset past the table, an entry without a path or no table.
void RecurseCategoryScore(const FighterDataTableView* table, int32_t offset, char* buffer, uint32_t size);
