// The item-flag block of the game state as the match menu reads and resets
// it: 128 flag bytes (one per menu item) after a header of {u16 100, u16
// 101, s32 -1, s32 -1, u32 1}, kept in the record store's statics
// (RecordStaticsLayout::kItemFlagBlock). Every call takes the statics'
// bytes and tests them for null.
#pragma once

#include <cstdint>

// The 128 flag bytes become 0.
void ClearItemFlags(uint8_t* statics);
// Flag byte i (0 outside 0..127 or without the statics).
uint8_t GetItemFlagByte(const uint8_t* statics, int32_t i);
void SetItemFlagByte(uint8_t* statics, int32_t i, uint8_t value);
// The header's words back to their defaults, zeros elsewhere in it.
void ResetItemFlagHeader(uint8_t* statics);
