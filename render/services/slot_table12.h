// The boot-created twelve-entry slot table of the rendering services: a
// count and twelve entry words (-1 empty).
#pragma once

#include <cstdint>

struct SlotTable12 {
  int32_t count = 0;
  int32_t entries[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Null while the table does not exist.
extern SlotTable12* gSlotTable12;
// count := 0, the twelve entries := -1. Nothing for null.
void SlotTable12Init(SlotTable12* table);
