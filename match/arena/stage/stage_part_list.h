// The stage part list (`StagePartList`): per primary display group the
// group's render record and its drawable texture, and the stage part
// entries that the stage display draws with the thread's render state.
// Here: the arrays and the four operations the stage display calls.
// Nothing in the game publishes a list in gStagePartList, so it stays null
// and the stage display draws no parts.
#pragma once

#include <cstdint>

class ThreadViewRecord;
namespace d3d {
class Texture;
}

inline constexpr int32_t kStagePartGroups = 20;
inline constexpr int32_t kStagePartEntries = 80;

// An entry the list draws: its draw operation gets the entry's index and
// the calling thread's render state record.
class StagePartEntry {
 public:
  virtual ~StagePartEntry() = default;
  virtual void DrawEntry(int32_t index, ThreadViewRecord* renderState) = 0;
};

struct StagePartList {
  void* groupEntries[kStagePartGroups] = {};           // the first per-group array: group records
  d3d::Texture* groupTextures[kStagePartGroups] = {};  // the drawable resource of each group
  StagePartEntry* entries[kStagePartEntries] = {};     // drawn by DrawStagePartEntry
};

// The live list, null while the stage has none.
inline StagePartList* gStagePartList = nullptr;

// Entry i of the per-group array = the record (nothing outside 0..19).
inline void SetStagePartGroupEntry(StagePartList* list, int32_t i, void* record) {
  if (list != nullptr && i >= 0 && i < kStagePartGroups) list->groupEntries[i] = record;
}
// The group's entry released: cleared (the record stays its owner's).
inline void ReleaseStagePartEntry(StagePartList* list, int32_t i) {
  if (list != nullptr && i >= 0 && i < kStagePartGroups) list->groupEntries[i] = nullptr;
}
// Draws entry i with the render state; nothing for an empty entry.
inline void DrawStagePartEntry(StagePartList* list, int32_t i, ThreadViewRecord* renderState) {
  if (list == nullptr || i < 0 || i >= kStagePartEntries || list->entries[i] == nullptr) return;
  list->entries[i]->DrawEntry(i, renderState);
}
// The group's texture, null outside 0..19 or without a list.
inline d3d::Texture* StagePartGroupTexture(const StagePartList* list, int32_t i) {
  if (list == nullptr || i < 0 || i >= kStagePartGroups) return nullptr;
  return list->groupTextures[i];
}
