// Fragmented payload transfers: the sending side keeps each outgoing
// payload in a TransferRecord (its copy, fragment count, retry timer and a
// list of peer indexes); the receiving side collects the fragments of one
// transfer at a time into a FragmentBuffer (= SlotBuffer), checking that each
// fragment belongs to the transfer, comes in order and fits.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_timer.h"

inline constexpr uint32_t kFragmentBytes = 1024;

class FragmentBuffer {
 public:
  FragmentBuffer() = default;                   // FragmentBufferCtor: every field 0
  FragmentBuffer(const FragmentBuffer& other);  // FragmentBufferCopyCtor
  FragmentBuffer& operator=(const FragmentBuffer&) = delete;
  virtual ~FragmentBuffer();  // FragmentBufferRelease

  uint32_t ownerWord = 0;  // the key: the peer index the buffer belongs to
  uint32_t fragmentsReceived = 0;
  uint32_t transferId = 0;         // the message type being assembled
  uint32_t fragmentsExpected = 0;  // the chunk count; 0 when idle
  uint8_t* block = nullptr;        // owned (tag 1)
  uint32_t bytesReceived = 0;
  uint32_t totalLength = 0;
  uint32_t capacity = 0;
  uint32_t outOfOrder = 0;  // the discard flag: a transfer joined in the middle is skipped
};

// Clears the fields and frees the block.
void FragmentBufferRelease(FragmentBuffer* buffer);
// Owner, counters, id and lengths 0; block, capacity and flag kept.
void FragmentBufferReset(FragmentBuffer* buffer);
// Releases, then a zero-filled block of `capacity` bytes (tag 1); 1 or 0.
uint32_t FragmentBufferAllocate(FragmentBuffer* buffer, uint32_t ownerWord, uint32_t capacity);
uint32_t FragmentBufferCopyFrom(FragmentBuffer* buffer, const FragmentBuffer* other);
// 0 (nothing changed) for a count of 0 or a total beyond the capacity.
uint32_t FragmentBufferBegin(FragmentBuffer* buffer, uint32_t transferId, uint32_t expected, uint32_t total);
uint32_t FragmentBufferIsComplete(const FragmentBuffer* buffer);
uint32_t FragmentBufferNextIndex(const FragmentBuffer* buffer);
// 0 when idle, else the bytes still due, at most 1024.
uint32_t FragmentBufferNextSize(const FragmentBuffer* buffer);
uint32_t FragmentBufferAdd(FragmentBuffer* buffer, uint32_t transferId, uint32_t index, const void* bytes,
                           uint32_t n);
// Idle: nothing is being received.
inline bool FragmentBufferIdle(const FragmentBuffer* buffer) {
  return buffer->bytesReceived == 0 && buffer->fragmentsExpected == 0;
}

class TransferRecord {
 public:
  TransferRecord();                             // TransferRecordCtor
  TransferRecord(const TransferRecord& other);  // TransferRecordCopyCtor
  TransferRecord& operator=(const TransferRecord&) = delete;
  virtual ~TransferRecord();  // TransferRecordDtor

  uint32_t transferId = 0;  // the message type carried in every chunk header
  uint32_t totalLength = 0;
  uint16_t fragmentCount = 1;  // the chunk count
  uint16_t nextFragment = 0;   // chunks sent
  uint32_t targetMode = 0;     // SendTargetMode: 0 all, 1 host, 2 one peer, 3 the peer list
  uint32_t peerIndex = 0xFFFFFFFFu;
  uint32_t inlineFlag = 1;     // 1: payload inside the first block
  uint8_t* payload = nullptr;  // owned copy (tag 1)
  uint32_t bytesSent = 0;
  OnlineTimer retryTimer;
  uint32_t retryCount = 0;
  WordArray peers;  // 32-bit peer indexes of mode 3
};

// Refuses a non-zero length with null bytes, and a payload of more than
// 65535 fragments; 1 or 0 (no storage).
uint32_t TransferRecordSetPayload(TransferRecord* record, uint32_t transferId, const void* bytes, uint32_t n);
uint32_t TransferRecordCopyFrom(TransferRecord* record, const TransferRecord* other);
void TransferRecordDtor(TransferRecord* record);
