/*
 * Loads a named file through the resource handle and passes two tagged entries of it to routines
 * supplied by the owner. The constructor starts the load, OnData runs UnpackTaggedEntry for one
 * entry after the other, and the destructor closes the handle. The loader keeps no payload itself:
 * a routine sees the bytes during its call, and the block behind them is freed right after.
 */
#include "screens/manager/states/owner_pack_loader.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "screens/manager/states/hmcl_data.h"

OwnerPackLoader::OwnerPackLoader(void* owner, OwnerPackRoutine takeMmps, OwnerPackRoutine takeMmmn)
    : owner(owner), takeMmps(takeMmps), takeMmmn(takeMmmn) {
  ResourceHandleLoad(this, hmcl_data::kOwnerPackName, nullptr);
}

OwnerPackLoader::~OwnerPackLoader() { ResourceHandleDestroy(this); }

OwnerPackLoader* ConstructOwnerPackLoader(void* memory, void* owner, OwnerPackRoutine takeMmps,
                                          OwnerPackRoutine takeMmmn) {
  return memory != nullptr ? new (memory) OwnerPackLoader(owner, takeMmps, takeMmmn) : nullptr;
}

OwnerPackLoader* DestroyOwnerPackLoader(OwnerPackLoader* loader, uint32_t flags) {
  if (loader == nullptr) return nullptr;
  // With bit 0 set the memory is given up too; otherwise just the destructor runs and the caller
  // still holds the memory at the returned address.
  if ((flags & 1) != 0) return DeleteHeapObject(loader, 1);
  loader->~OwnerPackLoader();
  return loader;
}

uint32_t OwnerPackLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr) {
    UnpackTaggedEntry(owner, buffer, size, kOwnerPackMmpsKey, kOwnerPackMmpsTag, takeMmps);
    UnpackTaggedEntry(owner, buffer, size, kOwnerPackMmmnKey, kOwnerPackMmmnTag, takeMmmn);
  }
  // Both entries were unpacked into blocks of their own, so nothing handed on points into this
  // buffer.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

void UnpackTaggedEntry(void* owner, const uint8_t* data, uint32_t size, uint16_t key, const char (&tag)[4],
                       OwnerPackRoutine routine) {
  if (data == nullptr) return;
  PachHandle pack{};
  PachOpen(&pack, data, size, 0);
  // A negative index means the key is absent; bytes is then 0 and the size check skips the entry.
  const int32_t index = PachFindEntry(&pack, key);
  const uint32_t bytes = index >= 0 ? PachEntryUnpackedSize(&pack, index) : 0;
  // A short entry has no payload to hand on.
  if (bytes >= kTaggedEntryHeaderBytes) {
    uint8_t* block = nullptr;
    {
      // The scope puts back the heap and the end it allocates from.
      ScopedThreadHeap lastHeap(LastHeapIndex());
      SetAllocFromTop();
      block = static_cast<uint8_t*>(AllocHeapBlock(bytes, kAllocArray));
    }
    if (block != nullptr) {
      std::memset(block, 0, bytes);
      if (PachUnpackEntry(&pack, block, index, bytes) != 0 && std::memcmp(block, tag, 4) == 0 &&
          owner != nullptr && routine != nullptr) {
        // An entry of 20 bytes hands on the value from bytes 4 to 7 and 12 payload bytes.
        routine(owner, LoadLE32(block + 4), block + kTaggedEntryHeaderBytes, bytes - kTaggedEntryHeaderBytes);
      }
      HeapFree(block, kAllocArray);
    }
  }
  PachRelease(&pack);
}
