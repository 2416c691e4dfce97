#include "engine/containers/item_pool.h"

#include <cstring>

#include "engine/core/engine_heap.h"

namespace {

// A chunk: its header, then chunkSize bytes of items.
struct ChunkHeader {
  void* next;
  uint32_t used;  // items handed out of this chunk
  uint32_t reserved;
};
constexpr uint32_t kChunkHeaderBytes = 16;
static_assert(sizeof(ChunkHeader) <= kChunkHeaderBytes);

ChunkHeader* HeaderOf(void* chunk) { return static_cast<ChunkHeader*>(chunk); }

void* NewChunk(const ChunkAllocator* allocator) {
  void* chunk =
      HeapAllocOn(uint32_t(allocator->heapIndex), kChunkHeaderBytes + allocator->chunkSize, 0, kAllocPlain);
  if (chunk != nullptr) *HeaderOf(chunk) = ChunkHeader{nullptr, 0, 0};
  return chunk;
}

}  // namespace

void InitChunkAllocator(ChunkAllocator* allocator, uint32_t itemSize, uint32_t itemsPerChunk,
                        int32_t heapIndex, int32_t firstChunkNow) {
  if (allocator == nullptr) return;
  const uint64_t bytes = uint64_t(itemSize) * itemsPerChunk;
  *allocator = ChunkAllocator{};
  allocator->itemSize = itemSize;
  // A chunk too big for the heap's 32-bit sizes holds nothing.
  allocator->chunkSize = bytes <= 0x7FFFFFF0u ? uint32_t(bytes) : 0;
  allocator->heapIndex = heapIndex;
  if (firstChunkNow != 0 && allocator->chunkSize != 0) {
    allocator->firstChunk = allocator->currentChunk = NewChunk(allocator);
  }
}

void* ChunkAllocate(ChunkAllocator* allocator) {
  if (allocator == nullptr || allocator->itemSize == 0 || allocator->chunkSize < allocator->itemSize)
    return nullptr;
  const uint32_t perChunk = allocator->chunkSize / allocator->itemSize;
  if (allocator->currentChunk == nullptr) {
    if (allocator->firstChunk == nullptr) allocator->firstChunk = NewChunk(allocator);
    allocator->currentChunk = allocator->firstChunk;
    if (allocator->currentChunk == nullptr) return nullptr;
  }
  ChunkHeader* header = HeaderOf(allocator->currentChunk);
  if (header->used >= perChunk) {
    void* next = header->next;
    if (next == nullptr) {
      next = NewChunk(allocator);
      if (next == nullptr) return nullptr;
      header->next = next;
    }
    allocator->currentChunk = next;
    header = HeaderOf(next);
    header->used = 0;
  }
  uint8_t* items = static_cast<uint8_t*>(allocator->currentChunk) + kChunkHeaderBytes;
  return items + size_t(header->used++) * allocator->itemSize;
}

void ChunkReleaseAll(ChunkAllocator* allocator) {
  if (allocator == nullptr) return;
  void* chunk = allocator->firstChunk;
  while (chunk != nullptr) {
    void* next = HeaderOf(chunk)->next;
    HeapFree(chunk, kAllocPlain);
    chunk = next;
  }
  allocator->firstChunk = nullptr;
  allocator->currentChunk = nullptr;
}

void DestroyChunkAllocator(ChunkAllocator* allocator) { ChunkReleaseAll(allocator); }

ItemPool::~ItemPool() { DestroyItemPool(this); }

void InitItemPool(ItemPool* pool, uint32_t itemSize, uint32_t itemsPerChunk, int32_t heapIndex,
                  int32_t firstChunkNow) {
  if (pool == nullptr) return;
  pool->freeHead = nullptr;
  if (itemSize < sizeof(void*)) itemSize = sizeof(void*);
  InitChunkAllocator(&pool->allocator, itemSize, itemsPerChunk, heapIndex, firstChunkNow);
}

void* TakeItem(ItemPool* pool) {
  if (pool == nullptr) return nullptr;
  if (void* item = pool->freeHead) {
    // The link sits in the item's first bytes (an item need not be aligned).
    std::memcpy(&pool->freeHead, item, sizeof(void*));
    return item;
  }
  return ChunkAllocate(&pool->allocator);
}

void GiveBackItem(ItemPool* pool, void* item) {
  if (pool == nullptr || item == nullptr) return;
  std::memcpy(item, &pool->freeHead, sizeof(void*));
  pool->freeHead = item;
}

void DestroyItemPool(ItemPool* pool) {
  if (pool == nullptr) return;
  pool->freeHead = nullptr;
  ChunkReleaseAll(&pool->allocator);
  DestroyChunkAllocator(&pool->allocator);
}
