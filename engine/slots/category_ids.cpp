#include "engine/slots/category_ids.h"

int32_t IsValidCategory(int32_t id) { return id >= 0 && id < kCategoryCount ? 1 : 0; }
int32_t CategoryOfId(uint32_t code) { return int32_t(code / 100); }
int32_t CategoryOfId2(uint32_t code) { return int32_t(code / 100); }
int32_t CategoryEntryOffset(int32_t category, int32_t index, int32_t) {
  return IsValidCategory(category) != 0 ? (category * 10 + index) * 10 : 0;
}
