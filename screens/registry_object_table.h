// The registry object table (`RegistryObjectTable`, the screens'
// `RegistryObjectTable`): six configuration words (written by the boot after
// construction) and one two-word record per entry of the engine's indexed
// registry at construction (the entry and the table). And the pack entry
// dispatcher (`PackEntryDispatcher`): a resource handle that loads one pack
// and hands the entries of its key table, found by key, to the table's
// handlers.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class ButtonState;
struct RegistryObjectTable;

// {the registry entry, the owning table} (`RegistryObject`).
struct RegistryObject {
  ButtonState* entry;
  RegistryObjectTable* table;
};

struct RegistryObjectTable {
  uint32_t config[6];
  RegistryObject**
      entries;  // array block (kind 2) of `entryCount` records (kind 1); null slots where one failed
  uint32_t entryCount;
};

// Null while absent.
extern RegistryObjectTable* gRegistryObjectTable;

// Sets six consecutive words to 0 (`ClearSixWords`).
void ClearSixWords(uint32_t* words);
// The first word := a, the second := b (`InitPairRecord`).
void InitPairRecord(RegistryObject* record, ButtonState* entry, RegistryObjectTable* table);
// ConstructRegistryObjectTable: the words cleared, the registry's entry
// count, the pointer array and one record per entry. An array that cannot
// be had leaves the table with no entries.
RegistryObjectTable* ConstructRegistryObjectTable(void* memory);
// Frees the records and the array; the caller frees the table.
void DestroyRegistryObjectTable(RegistryObjectTable* table);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateRegistryObjectTable();
// Copies the six configuration words into the table; does nothing without
// a table.
void SetRegistryObjectTableSizes(const uint32_t sizes[6]);
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyRegistryObjectTableSingleton();

// One entry of a dispatcher's table: an entry key and the handler that
// receives the entry's data (null and 0 when the pack lacks the key).
using PackEntryHandler = void (*)(const uint8_t* data, uint32_t size);
struct PackEntryHandlerEntry {
  uint32_t key;
  PackEntryHandler handler;
};

class PackEntryDispatcher : public ResourceHandle {
 public:
  // ConstructPackEntryDispatcher (dispatcher, resource name, table, count,
  // load argument): the handle starts loading the named resource.
  PackEntryDispatcher(const char* resourceName, const PackEntryHandlerEntry* handlers, int32_t handlerCount,
                      void* loadArgument);
  ~PackEntryDispatcher() override;
  // The loaded pack: DispatchPackEntries.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  const PackEntryHandlerEntry* handlers;
  int32_t handlerCount;
};

// Each handler of the table, in order, once: with heap 0 current, the
// entry of its key (data and size) or null and 0. The pack is read
// through a handle that does not own the blob. Answers 0.
uint32_t DispatchPackEntries(PackEntryDispatcher* dispatcher, const uint8_t* blob, uint32_t size);
