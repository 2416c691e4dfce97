// The transport's linear byte buffer: messages are appended at the end,
// inserted in sequence order and removed from anywhere. Blocks come from the
// online library's allocator under the transport's tag; a block that could
// not be had leaves capacity 0, so nothing is ever copied into it.
#pragma once

#include <cstdint>

struct TransportBuffer {
  uint8_t* data = nullptr;  // owned block of capacity bytes, or null
  uint32_t capacity = 0;
  uint32_t used = 0;  // valid bytes from the start of the block
};

// Frees a block the pointer holds and stores null.
void FreeOwnedBlock(uint8_t** block);
// Exactly `size` bytes, zero-filled, used 0 (a new block only when the
// capacity differs). 1 on success; 0 with capacity 0 when no block could be had.
int TransportBufferResize(TransportBuffer* buffer, uint32_t size);
// data + offset when offset is below the capacity, else null.
uint8_t* TransportBufferAt(TransportBuffer* buffer, uint32_t offset);
// 1 after appending `count` bytes; 0 and no change when they do not fit.
int TransportBufferAppend(TransportBuffer* buffer, const uint8_t* source, uint32_t count);
// Inserts at offset (appends when offset is at or past the used bytes);
// 1, or 0 and no change when the result would pass the capacity.
int TransportBufferInsert(TransportBuffer* buffer, uint32_t offset, const uint8_t* source, uint32_t count);
// Removes bytes [offset, offset + count); a count of 0 (or at least the
// capacity) empties the buffer. Freed bytes are zero-filled.
void TransportBufferErase(TransportBuffer* buffer, uint32_t offset, uint32_t count);
// Makes `self` a copy of `other` (its own block); returns self.
TransportBuffer* TransportBufferAssign(TransportBuffer* self, const TransportBuffer& other);
// Frees the block; all three words 0.
void TransportBufferRelease(TransportBuffer* buffer);

// The peer channel's and the endpoints' names of the same operations
// (its held messages and a connection's incoming bytes).
int ByteBufferAppend(TransportBuffer* buffer, const uint8_t* source, uint32_t count);
int ByteBufferInsert(TransportBuffer* buffer, uint32_t offset, const uint8_t* source, uint32_t count);

// A fixed answer of success for the transport's callers that need one.
inline uint32_t OnlineReturnOne() { return 1; }
