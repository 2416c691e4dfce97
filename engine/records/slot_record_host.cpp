/*
 * Keeps a running count of notices, which nothing here resets or acts on.
 */
#include "engine/records/slot_record_host.h"

uint32_t gSlotHostNotices = 0;

void SlotHostNotify() { ++gSlotHostNotices; }
