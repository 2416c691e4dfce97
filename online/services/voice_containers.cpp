/*
 * Provides the storage for voice data: a fixed-capacity ring of received packets and a growing
 * byte buffer for speech to send. Both own their bytes: pushing and appending copy the caller's
 * data, and popping or clearing frees it. The ring's slots are allocated at the first push and
 * survive QueueClear, while QueueRelease gives them up.
 */
#include "online/services/voice_containers.h"

#include <new>

#include "online/root/online_alloc.h"

namespace {
void FreePacketBlock(VoicePacket* packet) {
  if (packet->bytes != nullptr) OnlineFree(packet->bytes);
  packet->bytes = nullptr;
  packet->length = 0;
  packet->sender.Clear();
}
}  // namespace

VoicePacketQueue::~VoicePacketQueue() { QueueRelease(this); }

void QueueRelease(VoicePacketQueue* queue) {
  QueueClear(queue);
  if (queue->data != nullptr) {
    // All slots up to capacity were constructed at allocation, so all are destroyed, not just the
    // used ones. Capacity itself stays, which lets a later push allocate the ring again.
    for (uint32_t i = 0; i < queue->capacity; ++i) queue->data[i].~VoicePacket();
    OnlineFreeAlt(queue->data);
  }
  queue->data = nullptr;
}

// Answers 0 without touching queued packets when the ring is full, memory runs out, or a non-zero
// length comes with null bytes. An empty packet is accepted and stored with null bytes.
uint32_t QueuePush(VoicePacketQueue* queue, const VoicePacket& packet) {
  if (queue->count == queue->capacity) return 0;
  if (queue->data == nullptr) {
    // Computed in 64 bits so that a large capacity cannot wrap to a small block.
    const uint64_t bytes = uint64_t(queue->capacity) * sizeof(VoicePacket);
    if (queue->capacity == 0 || bytes > 0xFFFFFFFFu) return 0;
    SetOnlineAllocTag(queue->allocTag);
    void* block = OnlineAllocFlags(uint32_t(bytes), 16);
    SetOnlineAllocTag(0);
    if (block == nullptr) return 0;
    auto* slots = static_cast<VoicePacket*>(block);
    for (uint32_t i = 0; i < queue->capacity; ++i) new (&slots[i]) VoicePacket();
    queue->data = slots;
  }
  uint8_t* copy = nullptr;
  if (packet.length != 0) {
    if (packet.bytes == nullptr) return 0;
    SetOnlineAllocTag(queue->allocTag);
    copy = static_cast<uint8_t*>(OnlineAlloc(packet.length));
    SetOnlineAllocTag(0);
    if (copy == nullptr) return 0;
    OnlineMemCopy(copy, packet.bytes, packet.length);
  }
  if (queue->count == 0) queue->first = 0;
  // Wraps past the end: with capacity 8, first 6 and count 3, slot 9 becomes 1.
  uint32_t slot = queue->first + queue->count;
  if (slot >= queue->capacity) slot -= queue->capacity;
  VoicePacket& target = queue->data[slot];
  target.sender.value = packet.sender.value;
  target.bytes = copy;
  target.length = copy != nullptr ? packet.length : 0;
  ++queue->count;
  return 1;
}

// The pointer leads into the ring and holds only until the packet is popped or the queue cleared.
const VoicePacket* QueueFront(const VoicePacketQueue* queue) {
  return queue->count != 0 && queue->data != nullptr ? &queue->data[queue->first] : nullptr;
}

void QueuePopFront(VoicePacketQueue* queue) {
  if (queue->count == 0 || queue->data == nullptr) return;
  FreePacketBlock(&queue->data[queue->first]);
  queue->first = queue->first + 1 == queue->capacity ? 0 : queue->first + 1;
  --queue->count;
}

void QueueClear(VoicePacketQueue* queue) {
  while (queue->count != 0) QueuePopFront(queue);
  queue->first = 0;
}

VoiceBuffer::~VoiceBuffer() { BufferClear(this); }

// Grows to exactly the needed size: 100 bytes held plus 40 gives a block of 140. When growth
// fails, the fields keep their old values.
uint32_t BufferAppend(VoiceBuffer* buffer, const uint8_t* source, uint32_t n) {
  const uint64_t wanted = uint64_t(buffer->length) + n;
  if (wanted > 0xFFFFFFFFu) return 0;
  if (buffer->allocated < wanted) {
    SetOnlineAllocTag(kVoiceAllocTag);
    void* block = buffer->bytes != nullptr ? OnlineRealloc(buffer->bytes, uint32_t(wanted))
                                           : OnlineAlloc(uint32_t(wanted));
    SetOnlineAllocTag(0);
    if (block == nullptr) return 0;
    buffer->bytes = static_cast<uint8_t*>(block);
    buffer->allocated = uint32_t(wanted);
  }
  if (buffer->bytes == nullptr) return 0;
  if (n != 0) {
    if (source == nullptr) return 0;
    OnlineMemCopy(buffer->bytes + buffer->length, source, n);
  }
  buffer->length = uint32_t(wanted);
  return 1;
}

void BufferClear(VoiceBuffer* buffer) {
  if (buffer->bytes != nullptr) OnlineFree(buffer->bytes);
  buffer->bytes = nullptr;
  buffer->allocated = 0;
  buffer->spare = 0;
  buffer->stamp = 0;
  buffer->length = 0;
}

// Clears the target first, so a failed allocation leaves it empty rather than half copied. The
// whole allocated size is copied, keeping the source's spare room.
uint32_t VoiceDataBufferCopy(VoiceBuffer* buffer, const VoiceBuffer* source) {
  if (buffer == source) return 1;
  BufferClear(buffer);
  if (source->allocated != 0) {
    SetOnlineAllocTag(kVoiceAllocTag);
    buffer->bytes = static_cast<uint8_t*>(OnlineAlloc(source->allocated));
    SetOnlineAllocTag(0);
    if (buffer->bytes == nullptr) return 0;
    if (source->bytes != nullptr) OnlineMemCopy(buffer->bytes, source->bytes, source->allocated);
  }
  buffer->allocated = source->allocated;
  buffer->spare = source->spare;
  buffer->stamp = source->stamp;
  buffer->length = source->length;
  return 1;
}
