/*
 * Keeps a linear byte block in which the valid bytes run from the start up to `used`. Resize and
 * assign are the operations that obtain a block; append, insert and erase work inside it and never
 * grow it, so a size must be set before bytes go in. Failure leaves a null block with capacity 0,
 * which the capacity checks then turn into refused appends.
 */
#include "online/transport/transport_buffer.h"

#include <cstring>

#include "online/online_data.h"
#include "online/root/online_alloc.h"

namespace {

uint8_t* AllocTransportBlock(uint32_t size) {
  // Size 0 yields null without calling the allocator, so callers must tell an intended empty
  // buffer from a failed allocation by the size they asked for.
  if (size == 0) return nullptr;
  SetOnlineAllocTag(kTransportAllocTag);
  auto* block = static_cast<uint8_t*>(OnlineAlloc(size));
  SetOnlineAllocTag(0);
  return block;
}

}  // namespace

void FreeOwnedBlock(uint8_t** block) {
  if (*block != nullptr) OnlineFree(*block);
  *block = nullptr;
}

int TransportBufferResize(TransportBuffer* buffer, uint32_t size) {
  // The second condition retries the allocation when the capacity matches but no block is held.
  if (buffer->capacity != size || (buffer->data == nullptr && size != 0)) {
    FreeOwnedBlock(&buffer->data);
    buffer->data = AllocTransportBlock(size);
  }
  buffer->used = 0;
  if (buffer->data == nullptr) {
    buffer->capacity = 0;
    return size == 0 ? 1 : 0;
  }
  buffer->capacity = size;
  std::memset(buffer->data, 0, size);
  return 1;
}

uint8_t* TransportBufferAt(TransportBuffer* buffer, uint32_t offset) {
  if (buffer->data == nullptr || offset >= buffer->capacity) return nullptr;
  return buffer->data + offset;
}

int TransportBufferAppend(TransportBuffer* buffer, const uint8_t* source, uint32_t count) {
  // The sum is taken in 64 bits because a huge count could wrap a 32-bit sum and pass the check.
  if (uint64_t(buffer->used) + count > buffer->capacity) return 0;
  if (count != 0) std::memcpy(buffer->data + buffer->used, source, count);
  buffer->used += count;
  return 1;
}

int TransportBufferInsert(TransportBuffer* buffer, uint32_t offset, const uint8_t* source, uint32_t count) {
  if (offset >= buffer->used) return TransportBufferAppend(buffer, source, count);
  if (uint64_t(buffer->used) + count > buffer->capacity) return 0;
  if (count == 0) return 1;
  // The tail moves up before the source is copied in, and memmove is needed since the ranges can
  // overlap. With used 10, offset 4 and count 3, bytes 4..9 move to 7..12 and used becomes 13.
  std::memmove(buffer->data + offset + count, buffer->data + offset, buffer->used - offset);
  std::memcpy(buffer->data + offset, source, count);
  buffer->used += count;
  return 1;
}

void TransportBufferErase(TransportBuffer* buffer, uint32_t offset, uint32_t count) {
  const uint32_t capacity = buffer->capacity;
  if (count == 0 || count >= capacity) {
    if (buffer->data != nullptr) std::memset(buffer->data, 0, capacity);
    buffer->used = 0;
    return;
  }
  const uint64_t end = uint64_t(offset) + count;
  if (end >= capacity) {
    if (buffer->used > offset) {
      buffer->used = offset;
      std::memset(buffer->data + offset, 0, capacity - offset);
    }
    return;
  }
  if (buffer->used <= offset) return;
  // Everything up to the capacity shifts down, not just the valid bytes, and the vacated end is
  // zeroed.
  std::memmove(buffer->data + offset, buffer->data + end, capacity - uint32_t(end));
  std::memset(buffer->data + (capacity - count), 0, count);
  // A range reaching past the valid bytes only cuts them at offset. Erasing 3 bytes at offset 2
  // gives end 5: used 10 becomes 7, used 4 becomes 2.
  buffer->used = buffer->used > end ? buffer->used - count : offset;
}

TransportBuffer* TransportBufferAssign(TransportBuffer* self, const TransportBuffer& other) {
  if (self == &other) return self;
  if (self->capacity != other.capacity || self->data == nullptr) {
    FreeOwnedBlock(&self->data);
    self->data = AllocTransportBlock(other.capacity);
  }
  if (self->data == nullptr || other.data == nullptr) {
    // Nothing to copy into (or from): an empty buffer rather than a capacity without a block.
    self->capacity = self->data == nullptr ? 0 : other.capacity;
    self->used = 0;
    if (self->data != nullptr) std::memset(self->data, 0, self->capacity);
    return self;
  }
  self->capacity = other.capacity;
  self->used = other.used;
  // The whole capacity is copied, so the bytes past `used` match as well.
  std::memcpy(self->data, other.data, other.capacity);
  return self;
}

void TransportBufferRelease(TransportBuffer* buffer) {
  FreeOwnedBlock(&buffer->data);
  buffer->capacity = 0;
  buffer->used = 0;
}

int ByteBufferAppend(TransportBuffer* buffer, const uint8_t* source, uint32_t count) {
  return TransportBufferAppend(buffer, source, count);
}
int ByteBufferInsert(TransportBuffer* buffer, uint32_t offset, const uint8_t* source, uint32_t count) {
  return TransportBufferInsert(buffer, offset, source, count);
}
