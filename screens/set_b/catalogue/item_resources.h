// The two resources behind set B's item registry: the item record table
// (`ItemRecordTable`, the catalogue's `CatalogueTable`): fixed 32-byte item
// records keyed by a 32-bit item key, read from entry 0 of its pack (the
// little-endian record file); and the item graphics set (`ItemGraphicsSet`,
// the catalogue's `CataloguePairTable`): a graphics resource read from the
// nested pack in entry 0 of its pack, its elements looked up by their
// 16-bit entry keys. Both load by name as resource handles; a load that
// finds nothing usable leaves the object as it was.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"
#include "render/resources/handle_table.h"
#include "screens/services/system_task_manager.h"

class GraphicsResource;

// The no-record position and no-value word.
inline constexpr uint32_t kItemRecordNone = 9999;

class ItemRecordTable : public ResourceHandle {
 public:
  // ItemRecordTableInit: empty.
  ItemRecordTable();
  // The records freed.
  ~ItemRecordTable() override;
  // ItemRecordTableLoad: answers 0.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  uint32_t recordCount = 0;
  uint16_t headerA = 0;
  uint16_t headerB = 0;
  TitleStorageRecord* records = nullptr;  // on the last heap
};

// Reads the record file out of the pack bytes (what OnData does with the
// delivered file). A file that claims more than 9999 records or more than
// its bytes hold is refused: the table is left empty.
void ItemRecordTableLoad(ItemRecordTable* table, const uint8_t* data, uint32_t size);
void LoadItemRecordTable(ItemRecordTable* table);
// 1 when a record with the key sits at a position other than 9999.
int32_t ItemRecordTableContains(const ItemRecordTable* table, uint32_t key);
// values[k] (k 0..11) of the first record with the key; 9999 without one.
uint16_t ItemRecordValue(const ItemRecordTable* table, uint32_t key, int32_t k);
// `last` of the first record with the key; 0 without one.
uint16_t ItemRecordLastValue(const ItemRecordTable* table, uint32_t key);
// 1 when the first record with the key has a last value (not 9999).
int32_t ItemRecordHasLastValue(const ItemRecordTable* table, uint32_t key);

class ItemGraphicsSet : public ResourceHandle {
 public:
  // ItemGraphicsSetInit: the graphics resource made on the last heap.
  ItemGraphicsSet();
  // ItemGraphicsSetDestroy: the keys freed, the resource deleted.
  ~ItemGraphicsSet() override;
  // ItemGraphicsSetLoad: answers 0.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  GraphicsResource* graphics = nullptr;
  uint32_t* keys = nullptr;
  int32_t keyCount = 0;
};

void ItemGraphicsSetLoad(ItemGraphicsSet* set, const uint8_t* data, uint32_t size);
void LoadItemGraphicsSet(ItemGraphicsSet* set);
// The element (its handle and object) whose key is `key` (the first;
// element 0 when none matches); an empty reference when the set has no
// elements. Answers the element's object.
void* ItemGraphicsEntry(HandleRef* out, const ItemGraphicsSet* set, uint32_t key);
void* ItemGraphicsDefaultEntry(HandleRef* out, const ItemGraphicsSet* set);
