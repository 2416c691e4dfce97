// The slot-record host's notification, which the match flow's set-up and
// results steps send. The host's embedded sub-object and the operation the
// notice forwards to are not built yet: the least form counts the notices.
#pragma once

#include <cstdint>

extern uint32_t gSlotHostNotices;

// `SlotHostNotify` on the slot-record host.
void SlotHostNotify();
