// The record store as the saved data carries it: section 1 of the saved-data
// image, 26,416 bytes gathered from the store's blocks (the head words, the
// inventory, the seven player records, the colour sets and the seven state
// records), section 2 the statics and section 3 the side block. The copy
// routines go through these offsets in both directions; the offsets are
// pinned here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/player_record_store.h"
#include "engine/records/record_store_blocks.h"

struct RecordStoreSectionLayout {
  static constexpr size_t kHeadWords = 0;  // seven words
  static constexpr size_t kHeadWordBytes = 28;
  static constexpr size_t kBase = 28;        // the inventory block, 8,560 bytes
  static constexpr size_t kUncopied = 8588;  // four bytes neither copy touches
  static constexpr size_t kPlayerRecords = 8592;
  static constexpr size_t kColourSets = kPlayerRecords + 7 * PlayerRecordLayout::kSize;
  static constexpr size_t kStateRecords = kColourSets + ColourSetLayout::kCount * ColourSetLayout::kSize;
  static constexpr size_t kTail =
      kStateRecords + PlayerStateRecordLayout::kCount * PlayerStateRecordLayout::kSize;
  static constexpr size_t kSize = 26416;
};
static_assert(RecordStoreSectionLayout::kBase + RecordStoreBaseLayout::kSize ==
              RecordStoreSectionLayout::kUncopied);
static_assert(RecordStoreSectionLayout::kStateRecords == 14176);
static_assert(RecordStoreSectionLayout::kTail + 4 == RecordStoreSectionLayout::kSize);

inline constexpr size_t kRecordStoreSideBlockBytes = 28;

// The store into a section (its uncopied bytes and tail left as they are);
// nothing without a store.
void CopyRecordStoreToSection(uint8_t* section);
// A section into the store (the same parts); nothing without a store.
void CopySectionToRecordStore(const uint8_t* section);
