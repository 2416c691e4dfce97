/*
 * Holds bytes in online heap memory and moves them to and from a tagged buffer. Reserve obtains
 * zero-filled memory without setting a size, and Assign and the tagged read build on it and fill
 * in the contents. Both start by releasing the block, so a failure does not leave the old bytes
 * behind.
 */
#include "online/byte_block.h"

#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"

namespace {

void FreeData(ByteBlock* block) {
  if (block->data == nullptr) return;
  if (block->allocationMode == 0)
    OnlineFree(block->data);
  else
    OnlineFreeAlt(block->data);
}

}  // namespace

ByteBlock::ByteBlock(uint32_t tag) : allocationTag(tag) {}

ByteBlock::~ByteBlock() { ByteBlockDtor(this); }

void ByteBlock::Release() { ByteBlockRelease(this); }

// Overwrites the fields without freeing, so a block that still holds memory must be released
// first.
void ByteBlockCtor(ByteBlock* block, uint32_t allocationTag) {
  block->allocationTag = allocationTag;
  block->data = nullptr;
  block->size = 0;
  block->capacity = 0;
  block->allocationMode = 0;
  block->borrowed = 0;
}

void ByteBlockDtor(ByteBlock* block) {
  FreeData(block);
  block->data = nullptr;
}

// Bit 0 of the flags also frees the object itself, which must then have come from OnlineAlloc.
void ByteBlockDeletingDtor(ByteBlock* block, uint32_t flags) {
  if (block == nullptr) return;
  block->~ByteBlock();
  if (flags & 1) OnlineFree(block);
}

void ByteBlockRelease(ByteBlock* block) {
  if (!block->borrowed) FreeData(block);
  block->data = nullptr;
  block->size = 0;
  block->capacity = 0;
  block->allocationMode = 0;
  block->borrowed = 0;
}

uint32_t ByteBlockReserve(ByteBlock* block, uint32_t n, uint8_t mode) {
  // With capacity 64, a request for 32 changes nothing, not even the mode, which must keep
  // matching the memory already held.
  if (block->capacity >= n) return 1;
  block->Release();
  // Set after the release, which zeroes it, because FreeData picks the free routine by this mode.
  block->allocationMode = mode;
  if (n == 0) return 1;
  SetOnlineAllocTag(block->allocationTag);
  void* memory = mode == 0 ? OnlineAlloc(n) : OnlineAllocFlags(n, mode);
  SetOnlineAllocTag(0);
  if (memory == nullptr) return 0;
  block->data = static_cast<uint8_t*>(memory);
  OnlineMemZero(block->data, n);
  block->capacity = n;
  return 1;
}

uint32_t ByteBlockAssign(ByteBlock* block, const void* bytes, uint32_t n, uint8_t mode) {
  // The old memory goes first, so the source bytes must not lie inside this block.
  block->Release();
  if (bytes == nullptr || n == 0) return 1;
  if (!ByteBlockReserve(block, n, mode)) return 0;
  OnlineMemCopy(block->data, bytes, n);
  block->size = n;
  return 1;
}

// Bounded by size, not capacity: after a bare reserve every index gives null.
uint8_t* ByteBlockPtrAt(ByteBlock* block, uint32_t index) {
  return index < block->size ? block->data + index : nullptr;
}

uint32_t TaggedWriteTriple(const ByteBlock* block, TaggedBuffer* buffer) {
  if (!TaggedBufferWriteByte(buffer, block->allocationMode)) return 0;
  if (!TaggedBufferWriteUInt(buffer, block->size)) return 0;
  if (block->size == 0) return 1;
  return TaggedBufferWriteBlob(buffer, block->data, block->size);
}

uint32_t TaggedReadTriple(ByteBlock* block, TaggedBuffer* buffer) {
  // Reads in the order TaggedWriteTriple writes: mode, size, then bytes if there are some.
  block->Release();
  uint8_t mode = 0;
  if (!TaggedBufferReadByte(buffer, &mode)) return 0;
  block->allocationMode = mode;
  uint32_t size = 0;
  if (!TaggedBufferReadUInt(buffer, &size)) return 0;
  if (size == 0) return 1;
  // The announced size must be there to read: a peer's size near 2^32 sizes
  // no block.
  if (size > TaggedBufferUnread(buffer)) return 0;
  if (!ByteBlockReserve(block, size, mode)) return 0;
  return TaggedBufferReadBlob(buffer, block->data, &block->size, block->capacity);
}

uint32_t ByteCopyAssign(ByteBlock* block, const void* bytes, uint32_t n) {
  // Mode 0: the heap's default alignment is 16, and the block's tagged form
  // then carries the ownership byte 0.
  block->allocationTag = 1;
  return ByteBlockAssign(block, bytes, n, 0);
}
