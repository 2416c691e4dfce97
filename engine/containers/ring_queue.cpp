/*
 * Keeps elements in a circle of slots: a push writes at writeIndex, a pop only moves readIndex,
 * and both wrap at the capacity. The count tells a full queue from an empty one, since the two
 * indices are equal in both cases.
 */
#include "engine/containers/ring_queue.h"

#include <cstring>

void RingQueueInit(RingQueue* queue, void* buffer, uint32_t capacity, uint32_t elementSize) {
  queue->buffer = static_cast<uint8_t*>(buffer);
  queue->elementSize = elementSize;
  // A queue without a buffer has no room (the remainder by 0 is never taken).
  queue->capacity = buffer ? capacity : 0;
  queue->count = 0;
  queue->writeIndex = 0;
  queue->readIndex = 0;
}

void RingQueuePush(RingQueue* queue, const void* element) {
  if (queue->count >= queue->capacity) return;
  std::memcpy(queue->buffer + uint64_t(queue->writeIndex) * queue->elementSize, element, queue->elementSize);
  queue->writeIndex = (queue->writeIndex + 1) % queue->capacity;
  ++queue->count;
}

void RingQueuePop(RingQueue* queue) {
  if (queue->count == 0) return;
  --queue->count;
  queue->readIndex = (queue->readIndex + 1) % queue->capacity;
}

void* RingQueueFront(const RingQueue* queue) { return RingQueueAt(queue, 0); }

void* RingQueueAt(const RingQueue* queue, uint32_t i) {
  if (i >= queue->count) return nullptr;
  // With capacity 3 and readIndex 1, element 2 lies in slot (1 + 2) % 3 = 0. The 64-bit sum cannot
  // wrap.
  const uint32_t slot = uint32_t((uint64_t(queue->readIndex) + i) % queue->capacity);
  return queue->buffer + uint64_t(slot) * queue->elementSize;
}
