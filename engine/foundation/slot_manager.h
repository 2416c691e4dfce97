// The foundation slot manager: a global object whose slots hold the records
// of the boot services' resource slots (a 24-byte parameter record each,
// with an 8,312-byte object built for it). This form builds each slot's
// object at once, so the manager is ready as soon as a slot is registered;
// its ready word can be held down by tests.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSlotParamBytes = 24;
inline constexpr int32_t kSlotManagerSlots = 16;
inline constexpr int32_t kSlotManagerFirstSlot = 7;  // a registered slot s lives in slot s + 7
inline constexpr uint32_t kSlotObjectBytes = 8312;
inline constexpr uint32_t kSlotSizeRounding = 128;

struct SlotParams {
  uint8_t bytes[kSlotParamBytes];
};

struct SlotManager {
  uint32_t ready = 0;
  // 1: the ready word stays 0 (a test's slow manager).
  uint32_t holdReady = 0;
  SlotParams records[kSlotManagerSlots] = {};
  uint8_t* objects[kSlotManagerSlots] = {};
};

// Null while absent.
extern SlotManager* gSlotManager;
void CreateSlotManager();
void DestroySlotManager();

// Clears the record and stores a, b (32-bit), c (16-bit), d, e and heap
// (32-bit) in that order (big-endian, as the records are kept).
void MakeSlotParams(SlotParams* record, uint32_t a, uint32_t b, uint16_t c, uint32_t d, uint32_t e,
                    uint32_t heap);
// Registers the record in internal slot slot + 7: its 16-bit field rounded
// up to a multiple of 128 and the slot's object made on the record's heap. 1
// on success; 0 without a manager, for a slot outside the table, a slot
// already taken or an object that cannot be had.
uint32_t RegisterManagerSlot(const SlotParams* record, int32_t slot);
// The ready word; 0 without a manager.
uint32_t IsSlotManagerReady(const SlotManager* manager);
