// Allocator of the directory index: DirectoryNodes from a pool of their own,
// and general blocks in four size classes with a heap fallback, each block
// tagged with a 4-byte header telling how to give it back. The allocator,
// its pools' chunks and the large blocks all live on the heap it was
// created for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/containers/item_pool.h"

struct DirectoryNode;

class IndexNodeAllocator {
 public:
  explicit IndexNodeAllocator(uint32_t heap);
  virtual ~IndexNodeAllocator() = default;
  virtual void* BlockAlloc(uint32_t size);
  virtual void BlockFree(void* address);

  uint32_t heap;
  // The four size classes (with their 4-byte header) and the nodes; each
  // pool's first chunk is taken at once.
  ItemPool pool64;
  ItemPool pool128;
  ItemPool pool256;
  ItemPool pool512;
  ItemPool nodePool;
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
