// The voice chat manager's containers: the fixed queue of received voice
// packets (32, circular, storage on first use) and the exactly sized byte
// block of each roster entry. Storage comes from the library's hooks under
// tag 2; failures answer 0 and leave the container as it was.
#pragma once

#include <cstdint>

#include "online/values/id_values.h"

// The queue's packets and the tag of every block.
inline constexpr uint32_t kVoiceQueueCapacity = 32;
inline constexpr uint32_t kVoiceAllocTag = 2;

struct VoicePacket {
  Id64 sender;
  uint8_t* bytes = nullptr;  // owned by the queue's slot
  uint32_t length = 0;
};

class VoicePacketQueue {
 public:
  VoicePacketQueue() = default;
  virtual ~VoicePacketQueue();  // frees every queued block and the storage
  VoicePacketQueue(const VoicePacketQueue&) = delete;
  VoicePacketQueue& operator=(const VoicePacketQueue&) = delete;

  uint32_t allocTag = kVoiceAllocTag;
  uint32_t capacity = kVoiceQueueCapacity;
  VoicePacket* data = nullptr;
  uint32_t first = 0;
  uint32_t count = 0;
};

// 1 when queued (a copy of the bytes); 0 when full or without storage.
uint32_t QueuePush(VoicePacketQueue* queue, const VoicePacket& packet);
// The oldest packet, or null when empty.
const VoicePacket* QueueFront(const VoicePacketQueue* queue);
// Drops the oldest packet (its block freed); nothing when empty.
void QueuePopFront(VoicePacketQueue* queue);
// Drops every packet; the storage stays.
void QueueClear(VoicePacketQueue* queue);
// Drops every packet and frees the storage (made again on the next push).
void QueueRelease(VoicePacketQueue* queue);

class VoiceBuffer {
 public:
  VoiceBuffer() = default;
  virtual ~VoiceBuffer();
  VoiceBuffer(const VoiceBuffer&) = delete;
  VoiceBuffer& operator=(const VoiceBuffer&) = delete;

  uint32_t allocated = 0;
  uint32_t spare = 0;
  uint64_t stamp = 0;
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
};

// Appends n bytes, growing the block to exactly length + n; 0 when no block
// could be had (nothing changes) or the length would pass 32 bits.
uint32_t BufferAppend(VoiceBuffer* buffer, const uint8_t* source, uint32_t n);
// Frees the block; every field 0.
void BufferClear(VoiceBuffer* buffer);
// Makes the buffer a copy of the source: a block of the source's whole
// capacity with all of it copied, and its words. 0 (the buffer left empty)
// when the block could not be had. A buffer copied onto itself is kept.
uint32_t VoiceDataBufferCopy(VoiceBuffer* buffer, const VoiceBuffer* source);
