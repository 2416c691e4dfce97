#include "engine/records/keyed_record_root.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/records/actor_records.h"

KeyedRecordRoot* gKeyedRecordRoot = nullptr;

KeyedRecordRoot* ConstructKeyedRecordRoot(void* memory) { return new (memory) KeyedRecordRoot{nullptr}; }

void CreateKeyedRecordRoot() {
  void* memory = AllocHeapBlock(sizeof(KeyedRecordRoot), kAllocObject);
  gKeyedRecordRoot = memory != nullptr ? ConstructKeyedRecordRoot(memory) : nullptr;
}

void DestroyKeyedRecordRootSingleton() {
  if (KeyedRecordRoot* root = gKeyedRecordRoot) {
    FreeAndClearPointer(&root->records);
    HeapFree(root, kAllocObject);
  }
  gKeyedRecordRoot = nullptr;
}
