// Message transfer between the consoles of a session: two queues of
// outgoing records cut into chunks of at most 1024 bytes (one chunk per
// queue and frame, with a retry timer and limit), the reassembly at the
// receiver, complete typed messages, and the dispatcher of received
// MessageBuffers (OnPeerMessage).
//
// Everything a peer sends is checked before it is used: the sender index
// against the peer count, block lengths against their headers, chunk headers
// against the message being assembled, and a service message's announced
// total against kServiceMessageMaxBytes.
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/session/session_peer_manager.h"

namespace {

bool HasMember(uint32_t peer) { return FindPeerKeysRecordThunk(GetTransportBridge(), peer) != 0; }

struct ChunkHeader {
  uint32_t type = 0;
  uint32_t total = 0;
  uint16_t index = 0;
  uint16_t count = 0;
};

ChunkHeader ReadChunkHeader(const ChunkMessage* chunk) {
  ChunkHeader h;
  h.type = LoadBE32(chunk->first);
  h.total = LoadBE32(chunk->first + 4);
  h.index = LoadBE16(chunk->first + 8);
  h.count = LoadBE16(chunk->first + 10);
  return h;
}

// A received buffer as a chunk message: a first block of at least the
// header, a second block within its limit.
bool ReadChunk(const MessageBuffer* buffer, ChunkMessage* chunk) {
  if (buffer->firstLength < kChunkHeaderBytes || buffer->firstLength > kMessageBlockBytes) return false;
  if (!ServiceMessageSetRaw(chunk, buffer->first, buffer->firstLength)) return false;
  if (buffer->secondLength > kMessageBlockBytes) return false;
  return ServiceMessageSetSecond(chunk, buffer->second, buffer->secondLength) != 0;
}

using MessageDispatch = uint32_t (OnlineEventDispatcher::*)(uint32_t sender, uint32_t type,
                                                            const uint8_t* data, uint32_t length);

// Adds a chunk to its slot; a message it completes is copied out, the slot
// released, and then handed to the dispatcher unless it was joined in the
// middle. The copy comes first: a listener may end the session and clear the
// receive buffers while it is being told.
template <class Release>
void AssembleAndDeliver(SessionPeerManager* m, uint32_t sender, ChunkMessage* chunk, FragmentBuffer* slot,
                        MessageDispatch dispatch, Release release) {
  if (AssembleChunk(m, sender, chunk, slot) != 1 || !FragmentBufferIsComplete(slot) ||
      FragmentBufferIdle(slot))
    return;
  const uint32_t type = slot->transferId;
  const uint32_t total = slot->totalLength;
  const bool deliver = slot->outOfOrder == 0;
  std::vector<uint8_t> message(slot->block, slot->block + total);
  release();
  if (!deliver) return;
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
    (d->*dispatch)(sender, type, total != 0 ? message.data() : nullptr, total);
}

// The retry limit grows with a long transport delay.
uint32_t RetryLimit() {
  uint32_t limit = kTransferRetryLimit;
  if (TransportBridge* bridge = GetTransportBridge()) {
    const uint32_t delay = TransportBridgeGetLinkDelay(bridge);
    if (delay > kTransferDelayThreshold) limit = uint32_t(uint64_t(delay) * kTransferRetryLimit / 8000);
  }
  return limit;
}

uint32_t QueueRecord(TransferList* list, uint32_t mode, uint32_t peer, uint32_t type, const void* data,
                     uint32_t length, uint32_t inlineFlag) {
  if (length != 0 && data == nullptr) return 0;
  TransferRecord record;
  record.targetMode = mode;
  record.peerIndex = peer & 0xFF;
  record.inlineFlag = inlineFlag;
  if (!TransferRecordSetPayload(&record, type, data, length)) return 0;
  return TransferListPushBack(list, &record);
}

// The chunk count a sender gives a message of `total` bytes.
uint32_t ChunksFor(uint32_t total) {
  return total == 0 ? 1 : (total + kChunkPayloadBytes - 1) / kChunkPayloadBytes;
}

}  // namespace

uint32_t SessionPeersSendDataAll(SessionPeerManager* m, uint32_t type, const void* data, uint32_t length,
                                 uint32_t inlineFlag) {
  if (length > m->slotBufferSize || m->state != kSessionActive || m->gameChunkList.count >= kGameQueueLimit)
    return 0;
  return EnqueueTransfer(m, kKindGameChunk, kSendAll, 0, type, data, length, inlineFlag);
}

uint32_t SessionPeersSendDataTo(SessionPeerManager* m, uint32_t peer, uint32_t type, const void* data,
                                uint32_t length, uint32_t inlineFlag) {
  if (length > m->slotBufferSize || m->state != kSessionActive || m->gameChunkList.count >= kGameQueueLimit)
    return 0;
  if (!HasMember(peer)) return 0;
  return EnqueueTransfer(m, kKindGameChunk, kSendPeer, peer, type, data, length, inlineFlag);
}

uint32_t SessionPeersSendDataHost(SessionPeerManager* m, uint32_t type, const void* data, uint32_t length,
                                  uint32_t inlineFlag) {
  if (length > m->slotBufferSize || m->state != kSessionActive || m->gameChunkList.count >= kGameQueueLimit)
    return 0;
  if (!HasMember(GetPeerKeysAnnouncedKey())) return 0;
  return EnqueueTransfer(m, kKindGameChunk, kSendHost, 0, type, data, length, inlineFlag);
}

uint32_t EnqueueTransfer(SessionPeerManager* m, uint32_t listKind, uint32_t mode, uint32_t peer,
                         uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag) {
  if (length != 0 && data == nullptr) return 0;
  if (listKind == kKindGameChunk)
    return QueueRecord(&m->gameChunkList, mode, peer, type, data, length, inlineFlag);
  if (listKind == kKindServiceChunk)
    return QueueRecord(&m->serviceChunkList, mode, peer, type, data, length, inlineFlag);
  return 0;
}

uint32_t SessionPeersQueueServiceAll(SessionPeerManager* m, uint32_t type, const void* data, uint32_t length,
                                     uint32_t inlineFlag) {
  return QueueRecord(&m->serviceChunkList, kSendAll, 0, type, data, length, inlineFlag);
}

uint32_t SessionPeersQueueServiceTo(SessionPeerManager* m, uint32_t peer, uint32_t type, const void* data,
                                    uint32_t length, uint32_t inlineFlag) {
  if (!HasMember(peer)) return 0;
  return QueueRecord(&m->serviceChunkList, kSendPeer, peer, type, data, length, inlineFlag);
}

namespace {

void Pump(SessionPeerManager* m, TransferList* list, uint32_t listKind, void (*pop)(SessionPeerManager*)) {
  if (list->head == nullptr) return;
  TransferRecord* record = &list->head->value;
  TransferList::Node* node = list->head;
  SendTransferHead(m, listKind, record);
  // An abort during the send clears the lists: the record may be gone.
  if (list->head == node && record->nextFragment == record->fragmentCount) pop(m);
}

}  // namespace

void PumpDataQueue(SessionPeerManager* m) {
  if (m->state != kSessionActive) return;
  Pump(m, &m->gameChunkList, kKindGameChunk, PopDataQueueHead);
}

void PumpServiceQueue(SessionPeerManager* m) {
  Pump(m, &m->serviceChunkList, kKindServiceChunk, PopServiceQueueHead);
}

void PopDataQueueHead(SessionPeerManager* m) { TransferListPopFront(&m->gameChunkList); }

void PopServiceQueueHead(SessionPeerManager* m) { TransferListPopFront(&m->serviceChunkList); }

namespace {

// Whether `record` is still the value of a node of one of the two transfer
// lists.
bool StillQueued(const SessionPeerManager* m, const TransferRecord* record) {
  for (const TransferList* list : {&m->gameChunkList, &m->serviceChunkList})
    for (const TransferList::Node* node = list->head; node != nullptr; node = node->next)
      if (&node->value == record) return true;
  return false;
}

}  // namespace

void SendTransferHead(SessionPeerManager* m, uint32_t listKind, TransferRecord* record) {
  const float elapsed = TimerElapsed(&record->retryTimer);
  if (elapsed > kTransferRetryFloor && elapsed <= kTransferRetryInterval) return;
  const uint32_t remaining =
      record->totalLength > record->bytesSent ? record->totalLength - record->bytesSent : 0;
  const uint32_t c = remaining < kChunkPayloadBytes ? remaining : kChunkPayloadBytes;
  ChunkMessage chunk;
  StoreBE32(chunk.first, record->transferId);
  StoreBE32(chunk.first + 4, record->totalLength);
  StoreBE16(chunk.first + 8, record->nextFragment);
  StoreBE16(chunk.first + 10, record->fragmentCount);
  const uint8_t* payload = record->payload != nullptr ? record->payload + record->bytesSent : nullptr;
  if (c != 0) {
    const uint32_t set = record->inlineFlag == 0 ? ServiceMessageSetSecond(&chunk, payload, c)
                                                 : ServiceMessageSetPayload(&chunk, payload, c);
    if (!set) {
      SessionPeersAbort(m, 0x20000005);
      return;
    }
  }
  MessageBuffer buffer;
  buffer.classByte = uint8_t(listKind);
  buffer.sendOption = 1;
  bool copied = MessageBufferSetFirst(&buffer, chunk.first, ServiceMessageRawLength(&chunk)) != 0;
  if (copied && record->inlineFlag == 0 && c != 0)
    copied = MessageBufferSetSecond(&buffer, chunk.second, c) != 0;
  uint32_t sent = 0;
  TransportBridge* bridge = GetTransportBridge();
  if (copied && bridge != nullptr) {
    switch (record->targetMode) {
      case kSendAll:
        sent = TransportBridgeSendAll(bridge, &buffer);
        break;
      case kSendHost:
        sent = TransportBridgeSendHost(bridge, &buffer);
        break;
      case kSendPeer:
        sent = TransportBridgeSendTo(bridge, record->peerIndex, &buffer);
        break;
      case kSendList:
        sent = TransportBridgeSendList(bridge, &record->peers, &buffer);
        break;
      default:
        break;
    }
  }
  // A send that fails can report its peer gone at once, and that departure
  // drops the peer's queued records, this one among them: nothing is left
  // to count then.
  if (!StillQueued(m, record)) return;
  if (sent != 0) {
    record->retryCount = 0;
    ++record->nextFragment;
    record->bytesSent += c;
    ClearTriple(&record->retryTimer);
    return;
  }
  ++record->retryCount;
  if (record->retryCount < RetryLimit())
    TimerStart(&record->retryTimer);
  else
    SessionPeersAbort(m, 0x20000005);
}

void DropQueuedForPeer(SessionPeerManager*, TransferList* list, uint32_t peer) {
  const uint32_t host = GetPeerKeysAnnouncedKey();
  for (TransferList::Node* node = list->head; node != nullptr;) {
    TransferList::Node* next = node->next;
    const TransferRecord& r = node->value;
    const bool drop = (r.targetMode == kSendHost && r.peerIndex == peer && peer == host) ||
                      (r.targetMode == kSendPeer && r.peerIndex == peer);
    if (drop) ListRemoveNode(list, node);
    node = next;
  }
}

uint32_t SessionPeerManager::OnPeerMessage(uint32_t sender, MessageBuffer* buffer) {
  if (IsSessionStateEnded(state)) return 1;
  if (sender >= peerCount || buffer == nullptr) {
    SessionPeersAbort(this, 0x20000006);
    return 1;
  }
  switch (buffer->classByte) {
    case kKindLatencyReport:
      HandleLatencyReport(this, sender, buffer);
      break;
    case kKindSignal:
      statusWords[sender] = 1;
      break;
    case kKindDescriptionRequest:
      HandleDescriptionRequest(this, sender, buffer);
      break;
    case kKindAnnounce:
      SessionPeersResetProbeSlot(this, sender);
      break;
    case kKindHostSettings:
      HandleHostSettings(this, sender, buffer);
      break;
    case kKindGameChunk:
      HandleGameChunk(this, sender, buffer);
      break;
    case kKindGameMessage:
      HandleGameMessage(this, sender, buffer);
      break;
    case kKindServiceChunk:
      HandleServiceChunk(this, sender, buffer);
      break;
    case kKindServiceMessage:
      HandleServiceMessage(this, sender, buffer);
      break;
    default:
      break;
  }
  return 0;
}

uint32_t HandleGameChunk(SessionPeerManager* m, uint32_t sender, MessageBuffer* buffer) {
  ChunkMessage chunk;
  if (sender >= m->peerCount || !ReadChunk(buffer, &chunk)) {
    SessionPeersAbort(m, 0x20000006);
    return 1;
  }
  FragmentBuffer* slot = &m->slotBuffers[sender];
  AssembleAndDeliver(m, sender, &chunk, slot, &OnlineEventDispatcher::DispatchGameMessage,
                     [slot] { FragmentBufferReset(slot); });
  return 1;
}

uint32_t HandleServiceChunk(SessionPeerManager* m, uint32_t sender, MessageBuffer* buffer) {
  ChunkMessage chunk;
  if (sender >= m->peerCount || !ReadChunk(buffer, &chunk)) {
    SessionPeersAbort(m, 0x20000006);
    return 1;
  }
  const ChunkHeader header = ReadChunkHeader(&chunk);
  // The receive buffer is sized from what the peer announces: a total beyond
  // any service message ends the transfer instead.
  if (header.total > kServiceMessageMaxBytes) {
    SessionPeersAbort(m, 0x20000006);
    return 1;
  }
  if (!SessionPeersAddReceiveBuffer(m, sender, header.total)) {
    SessionPeersAbort(m, 0x10000001);
    return 1;
  }
  BufferList::Node* node = m->receiveBuffers.head;
  while (node != nullptr && node->value.ownerWord != sender) node = node->next;
  if (node == nullptr) return 1;
  AssembleAndDeliver(m, sender, &chunk, &node->value, &OnlineEventDispatcher::DispatchServiceMessage,
                     [m, sender] { RemoveReceiveBuffer(m, sender); });
  return 1;
}

uint32_t AssembleChunk(SessionPeerManager* m, uint32_t, ChunkMessage* chunk, FragmentBuffer* buffer) {
  const ChunkHeader header = ReadChunkHeader(chunk);
  const uint32_t inlineLength = ServiceMessagePayloadLength(chunk);
  const uint8_t* payload = inlineLength != 0 ? ServiceMessagePayload(chunk) : ServiceMessageSecond(chunk);
  const uint32_t payloadLength = inlineLength != 0 ? inlineLength : chunk->secondLength;
  auto abort = [&]() {
    SessionPeersAbort(m, 0x20000006);
    return 0u;
  };
  if (FragmentBufferIdle(buffer)) {
    buffer->outOfOrder = 0;
    if (header.index != 0) {
      // A message joined in the middle is skipped chunk by chunk.
      buffer->outOfOrder = 1;
      return 1;
    }
    // The chunk count must be the one the total gives: a count that ends
    // before all bytes arrived would deliver stale bytes.
    if (header.count != ChunksFor(header.total)) return abort();
    if (!FragmentBufferBegin(buffer, header.type, header.count, header.total)) return abort();
  }
  if (header.type != buffer->transferId || header.count != buffer->fragmentsExpected ||
      header.total != buffer->totalLength)
    return abort();
  if (header.index != buffer->fragmentsReceived) return abort();
  if (payloadLength != FragmentBufferNextSize(buffer)) return abort();
  if (!FragmentBufferAdd(buffer, header.type, header.index, payload, payloadLength)) return abort();
  // Complete only with every byte: the count and the total agree.
  if (FragmentBufferIsComplete(buffer) && buffer->bytesReceived != buffer->totalLength) return abort();
  return 1;
}

namespace {

// A received message handed to the dispatcher with its type and payload
// (the second part when it has one); a bad sender or a malformed message
// aborts the manager instead.
uint32_t DispatchTypedMessage(SessionPeerManager* m, uint32_t sender, MessageBuffer* buffer,
                              MessageDispatch dispatch) {
  TypedMessage message;
  if (sender >= m->peerCount || buffer->firstLength < 4 ||
      !ServiceMessageSetRaw(&message, buffer->first, buffer->firstLength) ||
      !ServiceMessageSetSecond(&message, buffer->second, buffer->secondLength)) {
    SessionPeersAbort(m, 0x20000006);
    return 0;
  }
  const bool extra = message.secondLength != 0;
  const uint8_t* data = extra ? message.second : ServiceMessagePayload(&message);
  const uint32_t length = extra ? message.secondLength : ServiceMessagePayloadLength(&message);
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
    (d->*dispatch)(sender, TypedMessageType(&message), data, length);
  return 1;
}

}  // namespace

uint32_t HandleGameMessage(SessionPeerManager* m, uint32_t sender, MessageBuffer* buffer) {
  return DispatchTypedMessage(m, sender, buffer, &OnlineEventDispatcher::DispatchGameMessage);
}

uint32_t HandleServiceMessage(SessionPeerManager* m, uint32_t sender, MessageBuffer* buffer) {
  return DispatchTypedMessage(m, sender, buffer, &OnlineEventDispatcher::DispatchServiceMessage);
}

void RemoveReceiveBuffer(SessionPeerManager* m, uint32_t peer) {
  for (BufferList::Node* node = m->receiveBuffers.head; node != nullptr; node = node->next) {
    if (node->value.ownerWord == peer) {
      ListRemoveNode(&m->receiveBuffers, node);
      return;
    }
  }
}
