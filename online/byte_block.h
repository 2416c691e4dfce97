// ByteBlock: the library's owned, growable byte array, remembering which of
// the two free routines its memory belongs to and whether it is borrowed.
// Its tagged form: the allocation mode (a type-3 value), the size
// (unsigned), and only when the size is non-zero the bytes (a byte block).
#pragma once

#include <cstdint>

class TaggedBuffer;

class ByteBlock {
 public:
  explicit ByteBlock(uint32_t allocationTag = 1);  // ByteBlockCtor
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;
  virtual ~ByteBlock();    // ByteBlockDtor
  virtual void Release();  // ByteBlockRelease

  uint32_t allocationTag;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;
  // 0: OnlineAlloc and OnlineFree; non-zero: OnlineAllocFlags with the mode as
  // its alignment, and OnlineFreeAlt.
  uint8_t allocationMode = 0;
  uint32_t borrowed = 0;  // the data is someone else's and is not freed
};

void ByteBlockCtor(ByteBlock* block, uint32_t allocationTag);
void ByteBlockDtor(ByteBlock* block);
void ByteBlockDeletingDtor(ByteBlock* block, uint32_t flags);
void ByteBlockRelease(ByteBlock* block);
// Room for n bytes (old contents dropped when it must grow); 1 or 0.
uint32_t ByteBlockReserve(ByteBlock* block, uint32_t n, uint8_t mode);
// A copy of the bytes (the block stays empty for null bytes or n 0); 1 or 0.
uint32_t ByteBlockAssign(ByteBlock* block, const void* bytes, uint32_t n, uint8_t mode);
uint8_t* ByteBlockPtrAt(ByteBlock* block, uint32_t index);
uint32_t TaggedWriteTriple(const ByteBlock* block, TaggedBuffer* buffer);
// A size beyond the unread bytes is refused before anything is allocated.
uint32_t TaggedReadTriple(ByteBlock* block, TaggedBuffer* buffer);
// The copy the join code takes of the caller's bytes (tag 1, 16-byte
// aligned); 0 when no storage is available.
uint32_t ByteCopyAssign(ByteBlock* block, const void* bytes, uint32_t n);
