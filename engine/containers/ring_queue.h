// Ring queue: a first-in first-out queue of fixed-size elements over a
// buffer that its owner provides and keeps alive. It never allocates; a push
// into a full queue is dropped. Slot k lies at buffer + k x element size;
// the addresses handed out stay valid until a later push overwrites the slot.
#pragma once

#include <cstdint>

struct RingQueue {
  uint8_t* buffer;
  uint32_t elementSize;
  uint32_t capacity;  // elements
  uint32_t count;
  uint32_t writeIndex;  // (readIndex + count) modulo capacity
  uint32_t readIndex;   // the oldest element's slot
};

// A queue of capacity elements of elementSize bytes over buffer. Without a
// buffer, or with a capacity of 0, the queue stays empty: every push is
// dropped.
void RingQueueInit(RingQueue* queue, void* buffer, uint32_t capacity, uint32_t elementSize);
// Copies elementSize bytes from element into the next slot, unless full.
void RingQueuePush(RingQueue* queue, const void* element);
// Drops the oldest element; nothing when empty.
void RingQueuePop(RingQueue* queue);
// The oldest element's slot, or null when empty.
void* RingQueueFront(const RingQueue* queue);
// The slot of element i (0 the oldest), or null for i not below the count.
void* RingQueueAt(const RingQueue* queue, uint32_t i);
