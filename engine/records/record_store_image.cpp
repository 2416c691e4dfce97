/*
 * Copies the record store to and from one section of the saved data, byte for byte with no
 * conversion. Both directions walk the same part list, so a part added there is saved and loaded
 * alike.
 */
#include "engine/records/record_store_image.h"

#include <cstring>

namespace {

struct Part {
  size_t offset;
  uint8_t* block;
  size_t size;
};

// The section's parts in order, with the store's blocks behind them.
template <typename F>
void ForEachPart(F&& visit) {
  PlayerRecordStoreData* store = gPlayerRecordStore;
  if (store == nullptr) return;
  // Built on each call from the current store pointer. The colour sets start at 13856, the state
  // records at 14176, and the last part ends at 26412, four bytes short of the section's size.
  const Part parts[] = {
      {RecordStoreSectionLayout::kHeadWords, store->headWords.data(),
       RecordStoreSectionLayout::kHeadWordBytes},
      {RecordStoreSectionLayout::kBase, store->base.data(), RecordStoreBaseLayout::kSize},
      {RecordStoreSectionLayout::kPlayerRecords, store->players[0].data(), 7 * PlayerRecordLayout::kSize},
      {RecordStoreSectionLayout::kColourSets, GetColourSets(),
       size_t(ColourSetLayout::kCount) * ColourSetLayout::kSize},
      {RecordStoreSectionLayout::kStateRecords, GetPlayerStateRecords(),
       size_t(PlayerStateRecordLayout::kCount) * PlayerStateRecordLayout::kSize},
  };
  for (const Part& part : parts) visit(part);
}

static_assert(sizeof(PlayerRecordStoreData::players) == 7 * PlayerRecordLayout::kSize,
              "the player records lie one after another");

}  // namespace

void CopyRecordStoreToSection(uint8_t* section) {
  if (section == nullptr) return;
  ForEachPart([section](const Part& p) {
    // A null block leaves its stretch of the section as it was.
    if (p.block != nullptr) std::memcpy(section + p.offset, p.block, p.size);
  });
}

void CopySectionToRecordStore(const uint8_t* section) {
  if (section == nullptr) return;
  ForEachPart([section](const Part& p) {
    if (p.block != nullptr) std::memcpy(p.block, section + p.offset, p.size);
  });
}
