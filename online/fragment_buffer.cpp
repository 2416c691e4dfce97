/*
 * Splits outgoing payloads into 1024-byte fragments and gathers incoming ones into a preallocated
 * block. On the receiving side a buffer is allocated once for an owner, Begin opens a transfer,
 * and Add appends fragments until the received count equals the expected one. On the sending side
 * a TransferRecord owns a copy of its payload together with the progress through it.
 */
#include "online/fragment_buffer.h"

#include "online/root/online_alloc.h"

FragmentBuffer::FragmentBuffer(const FragmentBuffer& other) { FragmentBufferCopyFrom(this, &other); }

FragmentBuffer::~FragmentBuffer() { FragmentBufferRelease(this); }

// A reset that also gives the block back.
void FragmentBufferRelease(FragmentBuffer* buffer) {
  if (buffer->block != nullptr) OnlineFree(buffer->block);
  FragmentBufferReset(buffer);
  buffer->block = nullptr;
  buffer->capacity = 0;
  buffer->outOfOrder = 0;
}

// Expected count and bytes received both become 0, which is what FragmentBufferIdle tests. The
// block stays for the next transfer.
void FragmentBufferReset(FragmentBuffer* buffer) {
  buffer->ownerWord = 0;
  buffer->fragmentsReceived = 0;
  buffer->transferId = 0;
  buffer->fragmentsExpected = 0;
  buffer->bytesReceived = 0;
  buffer->totalLength = 0;
}

uint32_t FragmentBufferAllocate(FragmentBuffer* buffer, uint32_t ownerWord, uint32_t capacity) {
  // Must come before the fields are set, since the release zeroes owner and capacity.
  FragmentBufferRelease(buffer);
  SetOnlineAllocTag(1);
  auto* block = static_cast<uint8_t*>(OnlineAlloc(capacity));
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  OnlineMemZero(block, capacity);
  buffer->block = block;
  buffer->capacity = capacity;
  buffer->ownerWord = ownerWord;
  return 1;
}

uint32_t FragmentBufferCopyFrom(FragmentBuffer* buffer, const FragmentBuffer* other) {
  if (buffer == other) return 1;
  if (!FragmentBufferAllocate(buffer, other->ownerWord, other->capacity)) return 0;
  buffer->fragmentsReceived = other->fragmentsReceived;
  buffer->transferId = other->transferId;
  buffer->fragmentsExpected = other->fragmentsExpected;
  buffer->totalLength = other->totalLength;
  buffer->bytesReceived = other->bytesReceived;
  // Only the bytes received so far are copied; the rest of the new block stays zero.
  OnlineMemCopy(buffer->block, other->block, other->bytesReceived);
  return 1;
}

uint32_t FragmentBufferBegin(FragmentBuffer* buffer, uint32_t transferId, uint32_t expected, uint32_t total) {
  // Checked before the fields change, so a refused start leaves a running transfer as it was.
  if (expected == 0 || total > buffer->capacity) return 0;
  buffer->transferId = transferId;
  buffer->fragmentsExpected = expected;
  buffer->totalLength = total;
  buffer->fragmentsReceived = 0;
  buffer->bytesReceived = 0;
  return 1;
}

uint32_t FragmentBufferIsComplete(const FragmentBuffer* buffer) {
  // An idle buffer also answers 1, as 0 equals 0; callers that need a real transfer must test for
  // idle too.
  return buffer->fragmentsReceived == buffer->fragmentsExpected ? 1 : 0;
}

uint32_t FragmentBufferNextIndex(const FragmentBuffer* buffer) {
  // The answer 0 is ambiguous: it means either that the first fragment is due or that the transfer
  // is complete.
  return buffer->fragmentsReceived != buffer->fragmentsExpected ? buffer->fragmentsReceived : 0;
}

uint32_t FragmentBufferNextSize(const FragmentBuffer* buffer) {
  if (FragmentBufferIdle(buffer)) return 0;
  // For a total of 2500 the answers are 1024, 1024, then 452. The comparison keeps the unsigned
  // difference from wrapping.
  const uint32_t left =
      buffer->totalLength > buffer->bytesReceived ? buffer->totalLength - buffer->bytesReceived : 0;
  return left < kFragmentBytes ? left : kFragmentBytes;
}

uint32_t FragmentBufferAdd(FragmentBuffer* buffer, uint32_t transferId, uint32_t, const void* bytes,
                           uint32_t n) {
  if (FragmentBufferIdle(buffer)) return 0;
  if (transferId != buffer->transferId) return 0;
  // Summed in 64 bits so that a huge n cannot wrap past the check.
  if (uint64_t(buffer->bytesReceived) + n > buffer->capacity) return 0;
  if (n > 0) {
    if (bytes == nullptr) return 0;
    OnlineMemCopy(buffer->block + buffer->bytesReceived, bytes, n);
  }
  // An empty fragment counts too: a payload of length 0 still travels as one fragment.
  ++buffer->fragmentsReceived;
  buffer->bytesReceived += n;
  return 1;
}

TransferRecord::TransferRecord() = default;

TransferRecord::TransferRecord(const TransferRecord& other) { TransferRecordCopyFrom(this, &other); }

TransferRecord::~TransferRecord() { TransferRecordDtor(this); }

uint32_t TransferRecordSetPayload(TransferRecord* record, uint32_t transferId, const void* bytes,
                                  uint32_t n) {
  if (n > 0 && bytes == nullptr) return 0;
  // The chunk count travels in 16 bits: a longer payload cannot be sent.
  const uint64_t fragments = n == 0 ? 1 : (uint64_t(n) + kFragmentBytes - 1) / kFragmentBytes;
  if (fragments > 0xFFFF) return 0;
  // The old copy is freed before the new one is made, so the bytes must not point into it.
  if (record->payload != nullptr) OnlineFree(record->payload);
  record->payload = nullptr;
  if (bytes != nullptr && n > 0) {
    SetOnlineAllocTag(1);
    auto* block = static_cast<uint8_t*>(OnlineAlloc(n));
    SetOnlineAllocTag(0);
    if (block == nullptr) return 0;
    OnlineMemZero(block, n);
    OnlineMemCopy(block, bytes, n);
    record->payload = block;
  }
  record->transferId = transferId;
  record->totalLength = n;
  record->nextFragment = 0;
  record->fragmentCount = uint16_t(fragments);
  record->bytesSent = 0;
  return 1;
}

uint32_t TransferRecordCopyFrom(TransferRecord* record, const TransferRecord* other) {
  if (record == other) return 1;
  record->targetMode = other->targetMode;
  record->peerIndex = other->peerIndex;
  record->inlineFlag = other->inlineFlag;
  // Resets the sending progress to the start, so the source's bytesSent and nextFragment can be
  // restored only after it.
  if (!TransferRecordSetPayload(record, other->transferId, other->payload, other->totalLength)) return 0;
  record->bytesSent = other->bytesSent;
  record->nextFragment = other->nextFragment;
  record->retryTimer = other->retryTimer;
  return WordArrayAssign(&record->peers, &other->peers);
}

void TransferRecordDtor(TransferRecord* record) {
  if (record->payload != nullptr) OnlineFree(record->payload);
  // Nulled so that the destructor, which also ends up here, does not free the payload again after
  // a direct call.
  record->payload = nullptr;
  PtrVectorFree(&record->peers);
}
