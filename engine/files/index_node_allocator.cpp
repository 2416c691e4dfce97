#include "engine/files/index_node_allocator.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index.h"

IndexNodeAllocator* gIndexNodeAllocator = nullptr;

namespace {

constexpr size_t kPoolAlignment = 16;
// In front of a chunk's blocks: the link to the previous chunk.
constexpr size_t kChunkHeader = 16;
size_t RoundBlock(size_t size) { return (size + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment; }

// A plain block of `heap` (by bytes or units as the thread's mode says);
// null when the heap has no room or does not exist.
void* AllocOn(uint32_t heap, size_t size) {
  if (size > UINT32_MAX) return nullptr;
  return HeapAllocOn(heap, uint32_t(size), 0, kAllocPlain);
}

}  // namespace

IndexBlockPool::IndexBlockPool(size_t blockSize, size_t blocksPerChunk, uint32_t heap)
    : blockSize_(RoundBlock(blockSize < sizeof(void*) ? sizeof(void*) : blockSize)),
      blocksPerChunk_(blocksPerChunk ? blocksPerChunk : 1),
      heap_(heap) {
  // The first chunk is taken at once.
  AddChunk();
}

IndexBlockPool::~IndexBlockPool() {
  while (chunks_) {
    uint8_t* previous;
    std::memcpy(&previous, chunks_, sizeof previous);
    HeapFree(chunks_, kAllocPlain);
    chunks_ = previous;
  }
}

bool IndexBlockPool::AddChunk() {
  auto* chunk = static_cast<uint8_t*>(AllocOn(heap_, kChunkHeader + blockSize_ * blocksPerChunk_));
  if (!chunk) return false;
  std::memcpy(chunk, &chunks_, sizeof chunks_);
  chunks_ = chunk;
  usedInChunk_ = 0;
  return true;
}

void* IndexBlockPool::Alloc() {
  if (freeList_) {
    void* block = freeList_;
    std::memcpy(&freeList_, block, sizeof(void*));
    return block;
  }
  if (!chunks_ || usedInChunk_ == blocksPerChunk_) {
    if (!AddChunk()) return nullptr;
  }
  return chunks_ + kChunkHeader + blockSize_ * usedInChunk_++;
}

void IndexBlockPool::Free(void* block) {
  if (!block) return;
  std::memcpy(block, &freeList_, sizeof(void*));
  freeList_ = block;
}

IndexNodeAllocator::IndexNodeAllocator(uint32_t heapIndex)
    : heap(heapIndex),
      pool64(68, 1, heapIndex),
      pool128(132, 1, heapIndex),
      pool256(260, 1, heapIndex),
      pool512(516, 1, heapIndex),
      nodePool(sizeof(DirectoryNode), 1024, heapIndex) {}

void* IndexNodeAllocator::BlockAlloc(uint32_t size) {
  IndexBlockPool* pool = nullptr;
  uint32_t cls = 0;
  if (size <= 64) {
    pool = &pool64;
    cls = 64;
  } else if (size <= 128) {
    pool = &pool128;
    cls = 128;
  } else if (size <= 256) {
    pool = &pool256;
    cls = 256;
  } else if (size <= 512) {
    pool = &pool512;
    cls = 512;
  }
  uint8_t* block;
  if (pool) {
    block = static_cast<uint8_t*>(pool->Alloc());
  } else {
    block = static_cast<uint8_t*>(AllocOn(heap, size_t(size) + 4));
    cls = size;
  }
  if (!block) return nullptr;
  StoreLE32(block, cls);
  return block + 4;
}

void IndexNodeAllocator::BlockFree(void* address) {
  if (!address) return;
  uint8_t* block = static_cast<uint8_t*>(address) - 4;
  switch (LoadLE32(block)) {
    case 64:
      pool64.Free(block);
      break;
    case 128:
      pool128.Free(block);
      break;
    case 256:
      pool256.Free(block);
      break;
    case 512:
      pool512.Free(block);
      break;
    default:
      HeapFree(block, kAllocPlain);
      break;
  }
}

void CreateIndexNodeAllocator(uint32_t heapIndex) {
  if (gIndexNodeAllocator) return;
  ScopedThreadHeap heap(heapIndex);
  if (!heap.Selected()) return;
  CreateHeapSingleton(gIndexNodeAllocator,
                      [heapIndex](void* memory) { return new (memory) IndexNodeAllocator(heapIndex); });
}

void DestroyIndexNodeAllocator() {
  DestroyHeapSingleton(gIndexNodeAllocator, &DeleteHeapObject<IndexNodeAllocator>);
}

DirectoryNode* IndexNodeAlloc(IndexNodeAllocator* allocator) {
  if (!allocator) return nullptr;
  void* block = allocator->nodePool.Alloc();
  if (!block) return nullptr;
  // Nodes come back cleared, recycled or not.
  return new (block) DirectoryNode{};
}

void IndexNodeFree(IndexNodeAllocator* allocator, DirectoryNode* node) {
  if (allocator && node) allocator->nodePool.Free(node);
}

void* IndexBlockAlloc(IndexNodeAllocator* allocator, uint32_t size) {
  return allocator ? allocator->BlockAlloc(size) : nullptr;
}

void IndexBlockFree(IndexNodeAllocator* allocator, void* address) {
  if (allocator) allocator->BlockFree(address);
}

uint32_t IndexBlockHeader(const void* address) { return LoadLE32(static_cast<const uint8_t*>(address) - 4); }
