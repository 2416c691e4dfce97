// The boot-created drawing service: the shared twelve-entry slot table of
// the rendering services (render/services/slot_remap_table.h), and the two
// blocks the drawing services keep.
#pragma once

#include <cstdint>

#include "render/services/slot_remap_table.h"

using DrawService = SharedSlotTable;
inline SharedSlotTable*& gDrawService = SlotRemapTable;
// The two blocks the drawing services keep (null while none is held); each
// is a heap block of kind 0.
extern void* DrawBufferA;
extern void* DrawBufferB;

// Boot creator: allocate, construct, publish (null when the allocation
// fails); shutdown step: destroy, free, clear.
void CreateDrawService();
void DestroyDrawServiceSingleton();
// The stage light table's release (DestroyStageLightTable), then the two
// blocks freed and their pointers cleared.
void ReleaseDrawBuffers();
