// The record stores brought into a known state: the set-up at boot and
// whenever the records service starts, and the per-id default records and
// the record-store statics rebuilt from the front end's 'PACH' pack.
#pragma once

#include <cstdint>

struct PachHandle;

// The player record store set up on its heap; with keepStatics 0 (the boot)
// also the game statics' set-up bytes and the root part cleared, no active
// pad, the text language picked, the store's status word set and the file
// system's heap the last heap.
void SetUpRecordStores(uint32_t keepStatics);

// Each id of the id table whose pack key is of kind one takes the first 132
// bytes of its pack entry as its default record, its values turned from
// the pack's little-endian order into the store's; an id without an entry,
// with a short entry or with one that does not unpack keeps its record.
// Nothing for a null pack.
void LoadDefaultIdRecords(const PachHandle* pack);
// LoadDefaultIdRecords, then the record-store statics cleared and, with a
// pack, rebuilt: the initialised flag, the control record, the default
// byte record with its summary, the mode summaries (while the mode table
// exists), the default name, and the default record copied into the game
// statics.
void ResetRecordStoreDefaults(const PachHandle* pack);
