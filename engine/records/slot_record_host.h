// The slot-record host's notification, which the match flow's set-up and
// results steps send. The notice would go on to the host's embedded
// sub-object, which has nothing to do with it in this game: the notices are
// only counted.
#pragma once

#include <cstdint>

extern uint32_t gSlotHostNotices;

// `SlotHostNotify` on the slot-record host.
void SlotHostNotify();
