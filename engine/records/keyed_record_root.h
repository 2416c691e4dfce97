// The keyed record root: the boot-created anchor of the slot and player
// records of the keyed record store.
#pragma once

#include <cstdint>

struct KeyedRecordRoot {
  uint8_t* records;   // array block (kind 2) of the records; null while none is held
  uint32_t flagWord;  // bit 0: a signed-in profile was taken into use
};

// Null while absent.
extern KeyedRecordRoot* gKeyedRecordRoot;

// Constructs the root in `memory` with no records held.
KeyedRecordRoot* ConstructKeyedRecordRoot(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateKeyedRecordRoot();
// Shutdown step: FreeAndClearPointer on the records, free the root, clear
// (null pointer: only clears).
void DestroyKeyedRecordRootSingleton();

// The store's flag word := value (nothing without the store).
void SetKeyedRecordStoreFlag(uint32_t value);
// Bit 0 of the flag word; 0 without the store.
uint32_t GetRecordStoreFlag();
