// The registry object table: six size words (written by the boot after
// construction), an array of two-word objects and its count.
#pragma once

#include <cstdint>

struct RegistryObject {
  uint32_t words[2];
};

struct RegistryObjectTable {
  uint32_t sizes[6];
  RegistryObject* objects;  // array block (kind 2); null while empty
  uint32_t count;
};

// Null while absent.
extern RegistryObjectTable* gRegistryObjectTable;

// Sets six consecutive words to 0.
void ClearSixWords(uint32_t* words);
RegistryObjectTable* ConstructRegistryObjectTable(void* memory);
// Releases the array and its objects; the caller frees the table.
void DestroyRegistryObjectTable(RegistryObjectTable* table);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateRegistryObjectTable();
// Copies the six size words into the table; does nothing without a table.
void SetRegistryObjectTableSizes(const uint32_t sizes[6]);
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyRegistryObjectTableSingleton();
