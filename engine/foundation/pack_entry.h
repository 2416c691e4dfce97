// Keyed helpers over a 'PACH' pack handle shared by many loaders.
#pragma once

#include <cstdint>

#include "engine/files/pach.h"

// Unpacked size of the entry with the key; 0 when no entry has it.
uint32_t PachUnpackedSizeByKey(const PachHandle* handle, uint16_t key);
// A new plain block (HeapFree kind 0) of the calling thread's current heap
// with the unpacked entry of the key, or null.
uint8_t* LookupPachEntry(const PachHandle* handle, uint16_t key);
// Low 16 bits of the last (largest) directory key; 0 for a blob without
// the magic or a pack without entries.
uint16_t PachLastKey16(const PachHandle* handle);
// The pack's entry count, or 1 for a blob without the magic.
uint32_t PachEntryCount(const PachHandle* handle);
