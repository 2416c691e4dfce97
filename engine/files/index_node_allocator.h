// Allocator of the directory index: DirectoryNodes from a pool of their own,
// and general blocks in four size classes with a heap fallback, each block
// tagged with a 4-byte header telling how to give it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DirectoryNode;

// A pool of fixed-size blocks handed out from chunks, with a free list.
class IndexBlockPool {
 public:
  IndexBlockPool(size_t blockSize, size_t blocksPerChunk);
  ~IndexBlockPool();
  IndexBlockPool(const IndexBlockPool&) = delete;
  IndexBlockPool& operator=(const IndexBlockPool&) = delete;
  void* Alloc();
  void Free(void* block);

 private:
  size_t blockSize_;
  size_t blocksPerChunk_;
  std::vector<uint8_t*> chunks_;
  size_t usedInChunk_ = 0;
  void* freeList_ = nullptr;
};

class IndexNodeAllocator {
 public:
  explicit IndexNodeAllocator(uint32_t heap);
  virtual ~IndexNodeAllocator() = default;
  virtual void* BlockAlloc(uint32_t size);
  virtual void BlockFree(void* address);

  IndexBlockPool pool64{68, 1};
  IndexBlockPool pool128{132, 1};
  IndexBlockPool pool256{260, 1};
  IndexBlockPool pool512{516, 1};
  IndexBlockPool nodePool;
  uint32_t heap;
};

// The program-wide allocator (null while it does not exist).
extern IndexNodeAllocator* gIndexNodeAllocator;

void CreateIndexNodeAllocator(uint32_t heapIndex);
void DestroyIndexNodeAllocator();
DirectoryNode* IndexNodeAlloc(IndexNodeAllocator* allocator);
void IndexNodeFree(IndexNodeAllocator* allocator, DirectoryNode* node);
void* IndexBlockAlloc(IndexNodeAllocator* allocator, uint32_t size);
void IndexBlockFree(IndexNodeAllocator* allocator, void* address);
// The header word in front of a block (for tests).
uint32_t IndexBlockHeader(const void* address);
