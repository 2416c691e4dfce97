// Three readers of one byte each of the keyed table entry that belongs to
// the current entry id of the game statics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/blob.h"

// The keyed entry table's look-up by id byte (first match in table order):
// the entry's bytes, or an empty view; installed by the record store, null
// until then (no entry).
inline ByteView (*gFindKeyedEntry)(uint8_t id) = nullptr;

// The byte at `offset` of the current entry (the game reads bytes 24, 27
// and 28); 0 without an entry (or when the entry is shorter).
int32_t CurrentEntryByte(size_t offset);
