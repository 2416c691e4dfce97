/*
 * Builds, splits and compares decimal entry codes by integer division and remainder, and reads the
 * two category tables behind index checks. Nothing here keeps state. Indices outside the tables
 * get fixed answers instead of a read.
 */
#include "match/state/entry_codes.h"

#include "match/state/state_data.h"

namespace {

bool InTable(int32_t category, int32_t selector) {
  return category >= 0 && category < state_data::kCategoryCount && selector >= 0 &&
         selector < state_data::kSelectorCount;
}

}  // namespace

// a fills the family and the ten-thousands pair together: a = 312, b = 45, low = 60 and c = 7 give
// 3124567.
int32_t MakeEntryCode(int32_t low, int32_t a, int32_t b, int32_t c) { return a * 10000 + b * 100 + low + c; }

// Dropped groups become zero digits and the others keep their place: 3124567 without its hundreds
// pair is 3120067.
int32_t MaskCodeGroups(int32_t code, int32_t dropFamily, int32_t dropTenThousands, int32_t dropHundreds,
                       int32_t dropUnits) {
  int32_t sum = 0;
  if (dropFamily == 0) sum += (code / 1000000) * 1000000;
  if (dropTenThousands == 0) sum += ((code / 10000) % 100) * 10000;
  if (dropHundreds == 0) sum += ((code / 100) % 100) * 100;
  if (dropUnits == 0) sum += code % 100;
  return sum;
}

// Code 3124567 with source 5010203 gives 5014567.
int32_t ReplaceCodeGroup(int32_t code, int32_t source) { return (source / 10000) * 10000 + code % 10000; }

int32_t SameCodeGroup(int32_t a, int32_t b) { return a / 10000 == b / 10000 ? 1 : 0; }

int32_t SameCodeFamily(int32_t a, int32_t b) { return a / 1000000 == b / 1000000 ? 1 : 0; }

int32_t IsBelowCodeLimit(int32_t code) { return code < state_data::kCodeLimit ? 1 : 0; }

int32_t NoEntryCode() { return state_data::kNoEntryCode; }

int32_t GetIdTableWordA(int32_t category, int32_t selector) {
  return InTable(category, selector) ? state_data::kCategoryCodeTable[category][selector] : 0;
}

// A table row holds the two limits first, then the two codes, hence the offset of 2.
int32_t GetIdTableWordB(int32_t category, int32_t selector) {
  return InTable(category, selector) ? state_data::kCategoryCodeTable[category][2 + selector]
                                     : state_data::kNoEntryCode;
}

int32_t IsIdTableMatch(int32_t value, int32_t materialId) {
  if (materialId < 0 || materialId >= state_data::kMaterialCount) return 0;
  return value == state_data::kMaterialCategoryTable[materialId] ? 1 : 0;
}
