/*
 * Manages one global root from boot to shutdown, releasing the records it holds along with it. The
 * setter replaces the whole flag word but the getter answers bit 0 alone, so a stored 2 reads back
 * as 0.
 */
#include "engine/records/keyed_record_root.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/records/actor_records.h"

KeyedRecordRoot* gKeyedRecordRoot = nullptr;

KeyedRecordRoot* ConstructKeyedRecordRoot(void* memory) { return new (memory) KeyedRecordRoot{nullptr, 0}; }

void CreateKeyedRecordRoot() { CreateHeapSingleton(gKeyedRecordRoot, &ConstructKeyedRecordRoot); }

void DestroyKeyedRecordRootSingleton() {
  DestroyHeapSingleton(gKeyedRecordRoot, [](KeyedRecordRoot* root) { FreeAndClearPointer(&root->records); });
}

void SetKeyedRecordStoreFlag(uint32_t value) {
  if (gKeyedRecordRoot != nullptr) gKeyedRecordRoot->flagWord = value;
}

uint32_t GetRecordStoreFlag() { return gKeyedRecordRoot != nullptr ? gKeyedRecordRoot->flagWord & 1 : 0; }
