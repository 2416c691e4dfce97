/*
 * Works on two adjoining stretches of the record statics, a header and the flag bytes right behind
 * it. Each has its own reset, so clearing the flags leaves the header alone and the reverse. The
 * caller supplies the statics on every call.
 */
#include "match/state/item_flag_block.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/record_layouts.h"

namespace {

constexpr size_t kHeader = RecordStaticsLayout::kItemFlagBlock;
constexpr size_t kFlags = kHeader + RecordStaticsLayout::kItemFlagHeaderBytes;
constexpr int32_t kFlagCount = int32_t(RecordStaticsLayout::kItemFlagBytes);
static_assert(kFlags + RecordStaticsLayout::kItemFlagBytes <= RecordStaticsLayout::kSize);

}  // namespace

void ClearItemFlags(uint8_t* statics) {
  if (statics != nullptr) std::memset(statics + kFlags, 0, RecordStaticsLayout::kItemFlagBytes);
}

uint8_t GetItemFlagByte(const uint8_t* statics, int32_t i) {
  // The index is tested while still signed, so -1 answers 0 instead of becoming a huge offset in
  // the size_t cast.
  if (statics == nullptr || i < 0 || i >= kFlagCount) return 0;
  return statics[kFlags + size_t(i)];
}

void SetItemFlagByte(uint8_t* statics, int32_t i, uint8_t value) {
  if (statics == nullptr || i < 0 || i >= kFlagCount) return;
  statics[kFlags + size_t(i)] = value;
}

void ResetItemFlagHeader(uint8_t* statics) {
  if (statics == nullptr) return;
  uint8_t* h = statics + kHeader;
  std::memset(h, 0, RecordStaticsLayout::kItemFlagHeaderBytes);
  StoreBE16(h + 0, 100);
  StoreBE16(h + 2, 101);
  StoreBE32(h + 4, 0xFFFFFFFFu);
  StoreBE32(h + 8, 0xFFFFFFFFu);
  StoreBE32(h + 12, 1);
}
