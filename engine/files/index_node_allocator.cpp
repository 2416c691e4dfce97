#include "engine/files/index_node_allocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/blob.h"
#include "engine/files/directory_index.h"
#include "engine/files/files_memory.h"

IndexNodeAllocator* gIndexNodeAllocator = nullptr;

namespace {
constexpr size_t kPoolAlignment = 16;
size_t RoundBlock(size_t size) { return (size + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment; }
}  // namespace

IndexBlockPool::IndexBlockPool(size_t blockSize, size_t blocksPerChunk)
    : blockSize_(RoundBlock(blockSize < sizeof(void*) ? sizeof(void*) : blockSize)),
      blocksPerChunk_(blocksPerChunk ? blocksPerChunk : 1) {
  // The first chunk is taken at once.
  auto* chunk = static_cast<uint8_t*>(FilesAlloc(blockSize_ * blocksPerChunk_, kPoolAlignment));
  if (chunk) chunks_.push_back(chunk);
}

IndexBlockPool::~IndexBlockPool() {
  for (auto* c : chunks_) FilesFree(c);
}

void* IndexBlockPool::Alloc() {
  if (freeList_) {
    void* block = freeList_;
    std::memcpy(&freeList_, block, sizeof(void*));
    return block;
  }
  if (chunks_.empty() || usedInChunk_ == blocksPerChunk_) {
    auto* chunk = static_cast<uint8_t*>(FilesAlloc(blockSize_ * blocksPerChunk_, kPoolAlignment));
    if (!chunk) return nullptr;
    chunks_.push_back(chunk);
    usedInChunk_ = 0;
  }
  return chunks_.back() + blockSize_ * usedInChunk_++;
}

void IndexBlockPool::Free(void* block) {
  if (!block) return;
  std::memcpy(block, &freeList_, sizeof(void*));
  freeList_ = block;
}

IndexNodeAllocator::IndexNodeAllocator(uint32_t heapIndex) : nodePool(sizeof(DirectoryNode), 1024), heap(heapIndex) {}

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
    block = static_cast<uint8_t*>(FilesAlloc(size_t(size) + 4, 16));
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
    case 64: pool64.Free(block); break;
    case 128: pool128.Free(block); break;
    case 256: pool256.Free(block); break;
    case 512: pool512.Free(block); break;
    default: FilesFree(block); break;
  }
}

void CreateIndexNodeAllocator(uint32_t heapIndex) {
  if (gIndexNodeAllocator) return;
  gIndexNodeAllocator = new (std::nothrow) IndexNodeAllocator(heapIndex);
}

void DestroyIndexNodeAllocator() {
  delete gIndexNodeAllocator;
  gIndexNodeAllocator = nullptr;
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
