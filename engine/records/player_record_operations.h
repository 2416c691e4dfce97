// The player-record store's operations: the accessors the screens, flows and
// services use, the boot set-up, the side block and its handle, and the
// copies between the store and a saved-progress image. The layouts live with
// the record store (engine/records/player_record_store.h,
// record_store_image.h); these operations only read and write through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/player_record_store.h"
#include "engine/records/record_store_image.h"

// The single-word holder of the side-block pointer, kept for the program's
// lifetime once the boot set-up made it.
struct StoreSideBlockHandle {
  uint8_t* sideBlock;
};

// The store (null while it does not exist) and its first player record
// (the seven follow one another).
PlayerRecordStoreData* GetRecordStore();
uint8_t* GetPlayerRecordArray();
// The number (0..7) of player records in use (their in-use mark only).
int32_t CountActivePlayerRecords();
// All 752 bytes of record i to zero (slot entries included).
void ClearPlayerRecord(int32_t i);
// The store's flag word (its second head word, saved with the store): 1 for
// a non-zero value, else 0; and its reader (0 without a store).
void SetRecordStoreFlag(uint32_t value);
uint32_t GetRecordStoreChangedFlag();
// The 32 bytes of the source into colour set i; nothing without a source.
void SetSavedColourEntry(int32_t i, const uint8_t* source);
// With an out-pointer: the handle through it (null before the boot set-up)
// and 1; else 0.
int32_t GetSideBlockHandle(StoreSideBlockHandle** out);
// The side block the handle reaches; null without a handle.
uint8_t* GetStoreSideBlock();
// Both remembered entries to their defaults when either names the id.
void ForgetRecordPair(int32_t id);
// Boot set-up: the store, side block and table block exist and are zero,
// the handle holds the side block, the table records' slot items and the
// player records' slot entries are reset.
void InitPlayerRecordStore();
// A store image (section 1 of the saved image) into the store: head words,
// inventory, then the record area; the unsaved word and the tail are left.
void LoadRecordStoreImage(const uint8_t* source);
// The record area of one store image into another (both point at the
// records' offset of an image): the seven records, the colour sets, then per
// state record its five header words, detail entry, expanded record and
// last word.
void CopyPlayerRecordArea(uint8_t* destination, const uint8_t* source);
// Byte i of the block the referenced pointer names (0 for none) and its
// setter (nothing for none).
uint8_t GetByteAtOffset(uint8_t* const* block, int32_t i);
void SetByteAtOffset(uint8_t* const* block, int32_t i, uint8_t value);

// Table record t's slot items: eleven {slot, item id, value, extra} in the
// record store's element block; null outside 0..174.
uint8_t* GetTableRecordSlotItems(int32_t tableIndex);

// Ids 0..6: the first of the player record's eleven slot entries; else null.
uint8_t* GetPlayerRecordSlots(int32_t id);
// Ids 0..6: null; else the first of the table record's eleven slot items,
// null for an id without a table record.
uint8_t* GetTableSlotItems(int32_t id);
// The table block (its profile array first) and its record count, 175.
uint8_t* GetTableRecordBlock();
int32_t TableRecordCount();
// The table records' slot items rebuilt from the catalogue's templates:
// all freed, then each template of a table record's id gives its items
// (slot kind d: item d = (d, item id, 0, extra kept); kinds above 10 and
// items past the eleventh are skipped; a slot-10 item also sets the
// profile's top slot class). Nothing without the catalogue.
void BuildTableSlotItems();
