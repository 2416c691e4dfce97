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
// code / 100, unsigned; two identical entry points kept for their separate
// callers.
int32_t CategoryOfId(uint32_t code);
int32_t CategoryOfId2(uint32_t code);
// The entry offset of (category, index) for the categories 0..6: (category
// x 10 + index) x 10. Other categories are looked up in the file tables,
// which are not kept yet: they answer 0.
int32_t CategoryEntryOffset(int32_t category, int32_t index, int32_t flag);
