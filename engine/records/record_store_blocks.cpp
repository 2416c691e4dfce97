/*
 * Holds three fixed blocks and hands out pointers to their first bytes, which callers step through
 * by the layout sizes. Only the colour sets get their start values here; the other two stay zero
 * until code elsewhere fills them.
 */
#include "engine/records/record_store_blocks.h"

#include <cstring>

#include "base/blob.h"

namespace {

uint8_t gColourSets[ColourSetLayout::kCount * ColourSetLayout::kSize];
uint8_t gPlayerStateRecords[PlayerStateRecordLayout::kCount * PlayerStateRecordLayout::kSize];
alignas(8) uint8_t gRecordElementBlock[RecordElementBlockLayout::kSize];

}  // namespace

uint8_t* GetColourSets() { return gColourSets; }
uint8_t* GetPlayerStateRecords() { return gPlayerStateRecords; }
uint8_t* GetRecordElementBlock() { return gRecordElementBlock; }

void ResetColourSets(uint8_t* first) {
  using L = ColourSetLayout;
  if (!first) return;
  for (int32_t i = 0; i < L::kCount; ++i) {
    uint8_t* set = first + size_t(i) * L::kSize;
    // Stored big-endian, 255 becomes the bytes 0, 0, 0, 255.
    for (size_t w = 0; w < L::kColourWordCount; ++w)
      StoreBE32(set + L::kColourWords + 4 * w, L::kResetColour);
    StoreBE32(set + L::kWord, 0);
  }
}

void ConstructColourSets(uint8_t* first) { ResetColourSets(first); }
