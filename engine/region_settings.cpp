/*
 * Holds the single region settings object and answers questions about it. The title's version
 * derives its region index from the console's region code when it is constructed, so
 * CreateRegionSettings has to run before the getters have anything to report. A mode word of zero
 * selects the title's own answers, and a non-zero one stands in for them.
 */
#include "engine/region_settings.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/region_data.h"
#include "runtime/xapi/xconfig.h"

namespace {
RegionSettings* gRegionSettings = nullptr;

// Bounded copy with terminator; copies nothing when the text does not fit.
void CopyText(char* destination, size_t size, const char* source) {
  const size_t length = std::strlen(source);
  if (length >= size) return;
  std::memcpy(destination, source, length + 1);
}
}  // namespace

RegionSettings::RegionSettings() : modeWord(1), regionIndex(1), texts{} {}

void RegionSettings::ListCodes(uint32_t* list, uint32_t, uint32_t* count) {
  *count = 1;
  list[0] = 0;
}

int32_t RegionSettings::QueryValue() { return modeWord; }

int32_t RegionIndexForCode(uint32_t code) {
  switch (code) {
    case 0x00FF:
      return 1;
    case 0x0101:
      return 5;
    case 0x0102:
    case 0x01FC:
    case 0x01FF:
      return 2;
    case 0x0201:
    case 0x02FE:
    case 0x02FF:
      return 3;
    case 0x03FF:
      return 0;
    default:
      // Codes are matched whole, not by their high byte: 0x0101 gives 5 but 0x0102 gives 2. The -1
      // lets the constructor keep the base class's index of 1.
      return -1;
  }
}

TitleRegionSettings::TitleRegionSettings() {
  modeWord = 0;
  const int32_t index = RegionIndexForCode(XGetGameRegion());
  if (index >= 0) regionIndex = index;
  // Cleared first, so a path too long for text B would leave it empty.
  texts = RegionTextBlock{};
  CopyText(texts.textB, sizeof(texts.textB), kRegionImagePath);
}

void TitleRegionSettings::ListCodes(uint32_t* list, uint32_t capacity, uint32_t* count) {
  if (modeWord != 0) {
    RegionSettings::ListCodes(list, capacity, count);
    return;
  }
  *count = 2;
  list[0] = 2;
  list[1] = 6;
}

int32_t TitleRegionSettings::QueryValue() { return kRegionQueryValue; }

void CreateRegionSettings() {
  ScopedThreadHeap onHeapZero(0);
  CreateHeapSingleton<TitleRegionSettings>(gRegionSettings);
}

void DestroyRegionSettings() { DestroyHeapSingleton(gRegionSettings, &DeleteHeapObject<RegionSettings>); }

RegionSettings* GetRegionSettings() { return gRegionSettings; }

uint32_t RegionOutsideRange() {
  // 8 lies outside the range, so missing settings count as outside. With mode word 0 the query
  // supplies 2, which is inside; a mode word of 1 is itself the value and is outside.
  int32_t value = 8;
  if (gRegionSettings != nullptr) {
    value = gRegionSettings->modeWord != 0 ? gRegionSettings->modeWord : gRegionSettings->QueryValue();
  }
  return (value < 2 || value > 6) ? 1 : 0;
}

uint32_t RegionInRange() { return RegionOutsideRange() == 0 ? 1 : 0; }

uint32_t ProfileOrdinalTableValue(uint32_t index) { return index < 12 ? index + 1 : 0; }
uint32_t ProfileIndexTableValue(uint32_t index) { return index < 5 ? index : 0; }
