// Allocator of the directory index: DirectoryNodes from a pool of their own,
// and general blocks in four size classes with a heap fallback, each block
// tagged with a 4-byte header telling how to give it back. The allocator,
// its pools' chunks and the large blocks all live on the heap it was
// created for.
#pragma once

#include <cstddef>
#include <cstdint>

struct DirectoryNode;

// A pool of fixed-size blocks handed out from chunks of its heap, with a
// free list; the chunks are chained through their first word.
class IndexBlockPool {
 public:
  IndexBlockPool(size_t blockSize, size_t blocksPerChunk, uint32_t heap);
  ~IndexBlockPool();
  IndexBlockPool(const IndexBlockPool&) = delete;
  IndexBlockPool& operator=(const IndexBlockPool&) = delete;
  void* Alloc();
  void Free(void* block);

 private:
  bool AddChunk();

  size_t blockSize_;
  size_t blocksPerChunk_;
  uint32_t heap_;
  uint8_t* chunks_ = nullptr;  // the newest chunk
  size_t usedInChunk_ = 0;
  void* freeList_ = nullptr;
};

class IndexNodeAllocator {
 public:
  explicit IndexNodeAllocator(uint32_t heap);
  virtual ~IndexNodeAllocator() = default;
  virtual void* BlockAlloc(uint32_t size);
  virtual void BlockFree(void* address);

  uint32_t heap;
  IndexBlockPool pool64;
  IndexBlockPool pool128;
  IndexBlockPool pool256;
  IndexBlockPool pool512;
  IndexBlockPool nodePool;
};

// The program-wide allocator (null while it does not exist).
extern IndexNodeAllocator* gIndexNodeAllocator;

// Null (nothing created) when the heap has no room for the allocator.
void CreateIndexNodeAllocator(uint32_t heapIndex);
void DestroyIndexNodeAllocator();
DirectoryNode* IndexNodeAlloc(IndexNodeAllocator* allocator);
void IndexNodeFree(IndexNodeAllocator* allocator, DirectoryNode* node);
void* IndexBlockAlloc(IndexNodeAllocator* allocator, uint32_t size);
void IndexBlockFree(IndexNodeAllocator* allocator, void* address);
// The header word in front of a block (for tests).
uint32_t IndexBlockHeader(const void* address);
