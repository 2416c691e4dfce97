#include "engine/slots/slot_keys.h"

void FillSlotKeys(SlotTable*, SlotSelection*, int32_t) {}
