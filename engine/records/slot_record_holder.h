// The holder of the 30 slot records, created once at boot.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSlotRecordCount = 30;

struct SlotRecordHolder {
  uint8_t* records[kSlotRecordCount];  // each an array block (kind 2), null while absent
};

// Null while absent.
extern SlotRecordHolder* gSlotRecordHolder;

SlotRecordHolder* ConstructSlotRecordHolder(void* memory);
// Releases the records the holder owns; the caller frees the holder.
void DestroySlotRecordHolder(SlotRecordHolder* holder);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateSlotRecordHolder();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroySlotRecordHolderSingleton();
