/*
 * Sets up the raw bytes of one slot record and maps participants to root slots. The map and the
 * header word are borrowed pointers kept in file-wide state: the setters install them, and
 * ResolveRecordSlot reads through them at each call. Their memory must therefore stay valid until
 * another pointer or null is installed.
 */
#include "engine/records/slot_data.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/text/string_utils.h"

void InitSlotRecordData(uint8_t* slot) {
  using L = SlotDataLayout;
  slot[0] = 0;
  slot[1] = 0;
  slot[2] = 2;
  slot[3] = 0;
  slot[L::kPosition] = 6;
  // Words in the record are stored big-endian whatever the host's byte order, so readers must load
  // them the same way.
  StoreBE32(slot + L::kSlotWord, 0);
  slot[L::kNoPosition] = 0;
  slot[L::kSide] = 0;
  StoreBE32(slot + L::kVariantCode, records_data::kNoVariantCode);
  slot[L::kRecordValue] = 0;
  slot[L::kSlotByte] = 0;
  std::memset(slot + L::kSlotValues, 0, 4 * sizeof(uint16_t));
  slot[42] = 255;  // bytes 42 and 44: read by nothing
  slot[L::kSlotNumber] = 0;
  slot[44] = 0;
  std::memset(slot + L::kName, 0, L::kTextSize);
  std::memset(slot + L::kSecondName, 0, L::kTextSize);
  StoreBE32(slot + L::kUnlockThreshold, 0xFFFFFFFFu);
  StoreBE32(slot + L::kSlotValue, 0);
  slot[L::kSlotByteA] = 0;
  std::memset(slot + L::kShortTexts, 0, 3 * L::kShortTextSize);
}

uint8_t* ConstructSlotRecordData(uint8_t* slot) {
  InitSlotRecordData(slot);
  return slot;
}

void SetSlotNumberTexts(uint8_t* slot, int32_t first, int32_t second, int32_t third) {
  using L = SlotDataLayout;
  const int32_t values[3] = {first, second, third};
  for (size_t i = 0; i < 3; ++i) {
    char* text = reinterpret_cast<char*>(slot + L::kShortTexts + i * L::kShortTextSize);
    // Cleared first so that no bytes of a longer earlier text remain behind a shorter one.
    std::memset(text, 0, L::kShortTextSize);
    // Only -1 selects the placeholder; another negative value is printed as a number.
    if (values[i] == -1)
      CopyStringSafe(text, int32_t(L::kShortTextSize), records_data::kSlotTextPlaceholder);
    else
      FormatString(text, L::kShortTextSize, records_data::kSlotNumberFormat, values[i]);
  }
}

void FillSlotVisitList(int32_t* list) {
  static constexpr int32_t kVisit[9] = {0, 1, 2, 3, 4, 5, 30, 31, 32};
  // Copies nine int32_t values, so the caller's list needs room for 36 bytes.
  std::memcpy(list, kVisit, sizeof kVisit);
}

// Both -1 and 33 become 0, so the result does not tell a bad index from slot 0.
int32_t ClampSlotTableIndex(int32_t value) { return value >= 0 && value <= 32 ? value : 0; }

namespace {
const int8_t* gParticipantSlotMap = nullptr;
int32_t gParticipantSlotCount = 0;
uint32_t gParticipantSlotStride = 1;
const uint32_t* gParticipantSlotHeader = nullptr;
}  // namespace

int32_t ResolveRecordSlot(int32_t k) {
  // This comes before the range check, so with a non-zero header even a k outside the table is
  // returned unchanged.
  if (gParticipantSlotHeader != nullptr && *gParticipantSlotHeader != 0) return k;
  if (!gParticipantSlotMap) return k;
  // Not checked by the callers: an index past the records has no slot.
  if (k < 0 || k >= gParticipantSlotCount) return -1;
  // With a stride of 4, participant 3 reads byte 12.
  return gParticipantSlotMap[size_t(k) * gParticipantSlotStride];
}

void SetParticipantSlotMap(const int8_t* map, int32_t count, uint32_t stride) {
  gParticipantSlotMap = map;
  gParticipantSlotCount = map ? count : 0;
  // A stride of 0 would make each participant read the first byte.
  gParticipantSlotStride = stride != 0 ? stride : 1;
}

void SetParticipantSlotHeader(const uint32_t* header) { gParticipantSlotHeader = header; }
