// Valuations of one item record: its value, counts and percentages from
// rates of the game data, and its rank against a level.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

// ((value[grade] * scale) * baseQuantity) * scale; 0.0 without the table or
// for a grade not below its count. Also known as SlotItemRate.
float SlotItemValue(const SlotItemRecord* item);
// amount / value rounded half away from zero; 0 below the smallest value.
int32_t SlotItemValueCount(const SlotItemRecord* item, int32_t amount);
// SlotItemValue * n rounded half away from zero.
int32_t ScaledSlotValue(const SlotItemRecord* item, int32_t n);
// rate * amount capped at 100 (0 for amounts of 0 or below).
int32_t SlotItemRatePercent(const SlotItemRecord* item, int32_t row, int32_t amount);
// percent / rate rounded up (0 without a positive rate).
int32_t SlotItemRateCount(const SlotItemRecord* item, int32_t row, int32_t percent);
// The text id of rate row `row`'s name (its 16-bit word at byte 12); -1
// without the table or for a row outside it.
int32_t SlotRateRowNameTextId(int32_t row);
// -1, 0 or 1: the rank of the item's rank index against the rank of level.
int32_t CompareSlotItemRank(const SlotItemRecord* item, int32_t level);
