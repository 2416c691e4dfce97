/*
 * Runs a link on top of one PeerConnection and frames the messages it carries. PeerLinkOpen
 * prepares the description and the settings; PeerLinkStep, called repeatedly, then compares the
 * connection's state with linkState and starts, confirms, ends or rearms the link. Failures arrive
 * in closeReason and are turned into linkCode before that word is cleared. Messages pass only
 * while linkState is kLinkConnected, and a loopback link hands them to the local broadcaster
 * instead of the connection.
 */
#include "online/transport/peer_link.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/peer/peer_transport.h"
#include "online/root/online_alloc.h"
#include "online/transport/channel_send.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"
#include "online/transport_bridge.h"

namespace {

// Two bytes of big-endian length, the magic from offset 2 and the four tag bytes from offset 6;
// the first block starts at offset 10.
constexpr uint32_t kFrameHeaderBytes = 10;
// Room the connection keeps beyond a message for its own headers.
constexpr uint32_t kLinkRoomMargin = 256;

// Status word cleared, connection disconnected, link ended.
void EndLink(PeerLink* link) {
  link->connection.closeReason = 0;
  PeerTransportClose(&link->connection);
  link->linkState = kLinkEnded;
}

// The connection reported something: its code kept, then ended.
void FailLink(PeerLink* link) {
  // Has to come before EndLink, which zeroes closeReason; mapped afterwards, the cause would be
  // lost.
  PeerLinkMapConnectionState(link);
  EndLink(link);
}

// Reached from PeerLinkStep for an idle link. A listening link opens its own address and waits,
// any other connects to info.peer. Messages left from an earlier run are dropped first, and a
// refused start goes through FailLink, so linkState ends as kLinkStarting or kLinkEnded.
void StartLink(PeerLink* link) {
  PeerConnection* c = &link->connection;
  link->word = 0;
  PeerTransportSetOwnAddress(c, &link->info.local);
  MessageListClear(&link->messages);
  const uint32_t started =
      link->info.listen ? PeerTransportOpen(c, 0) : ConnectionConnect(c, &link->info.peer, 0);
  if (started) {
    link->linkState = kLinkStarting;
  } else {
    FailLink(link);
  }
}

// Listening again after the peer closed, or reported as failed.
void RearmLink(PeerLink* link) {
  PeerConnection* c = &link->connection;
  c->closeReason = 0;
  TransportSettings params;
  params.words[0] = link->info.parameter;
  params.words[1] = 1;
  params.words[2] = 2048;
  std::memcpy(params.keyId, link->info.keyId, sizeof(params.keyId));
  std::memcpy(params.key, link->info.key, sizeof(params.key));
  if (PeerTransportConfigure(c, &params)) {
    link->connected = 0;
    link->addressKnown = 0;  // the next peer announces its own
    // A link that carried a member reports its loss (the peer closed) and
    // keeps the key until its owner has dealt with it.
    link->linkCode = link->id >= 0 ? kPeerLinkPeerClosedCode : 0;
    // Idle again, so that PeerLinkStep can start the link afresh. With listen set, a link that had
    // connected out itself also waits for a peer from now on.
    link->linkState = kLinkIdle;
    link->info.listen = 1;
    return;
  }
  if (PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster()) peerSlots->ReportLinkFailure(link->linkCode);
  PeerLinkMapConnectionState(link);
  c->closeReason = 0;
  PeerTransportClose(c);
}

}  // namespace

void ConnectionInfoInit(PeerDescription* info) {
  info->listen = 0;
  info->local.Clear();
  info->peer.Clear();
  info->parameter = 2;
  info->loopback = 0;
  info->datagramSize = 2048;
}

PeerDescription* ConnectionInfoCopy(PeerDescription* destination, const PeerDescription* source) {
  // The guard also keeps memcpy from being given the same region as source and destination.
  if (destination == source) return destination;
  destination->listen = source->listen;
  PeerAddressCopy(&destination->local, &source->local);
  PeerAddressCopy(&destination->peer, &source->peer);
  destination->parameter = source->parameter;
  destination->loopback = source->loopback;
  std::memcpy(destination->keyId, source->keyId, sizeof(destination->keyId));
  std::memcpy(destination->key, source->key, sizeof(destination->key));
  destination->datagramSize = source->datagramSize;
  return destination;
}

// Makes c a copy of another connection while keeping its own outgoing storage. The old port is
// left before ownAddress is overwritten, and the new one is joined last, because the endpoint is
// looked up by the copied port number. If no endpoint exists for that port, c is not attached.
void ConnectionAssign(PeerConnection* c, const PeerConnection* other) {
  if (c == other) return;
  if (c->layer.attached) DetachFromPortEndpoint(c);
  // Contents are copied, not the pointer, so the two connections never share a buffer. With
  // missing storage or different capacities the target's queue stays as it was.
  if (c->outgoing.data != nullptr && other->outgoing.data != nullptr &&
      c->outgoing.capacity == other->outgoing.capacity) {
    std::memcpy(c->outgoing.data, other->outgoing.data, other->outgoing.capacity);
    c->outgoing.used = other->outgoing.used;
  }
  TransportRingAssign(&c->incoming, other->incoming);
  PeerAddressCopy(&c->ownAddress, &other->ownAddress);
  PeerAddressCopy(&c->peerAddress, &other->peerAddress);
  c->layer.cachedDestination = other->layer.cachedDestination;
  c->layer.lastSource = other->layer.lastSource;
  CopyTransportSettings(&c->settings, &other->settings);
  ChannelAssign(&c->layer.channel, other->layer.channel);
  c->connectionState = other->connectionState;
  c->timeoutMs = other->timeoutMs;
  if (other->layer.attached && FindPortEndpoint(c->ownAddress.port) != nullptr) AttachToPortEndpoint(c);
}

void MessageListClear(MessageQueue* list) { MessageQueueClear(list); }

void MessageListAssign(MessageQueue* list, const MessageQueue* other) {
  // Without this test, clearing the target would empty the source too.
  if (list == other) return;
  MessageListClear(list);
  // Stops at the first failed push, so the copy is then the leading part of the list in its order,
  // without holes.
  for (const QueuedMessageNode* node = other->first; node != nullptr; node = node->next)
    if (!MessageQueuePush(list, &node->message)) break;
}

PeerLink::PeerLink() {
  messages.allocationTag = 3;
  PeerLinkInit(this);
}

// Runs the default constructor first: the assignment reads the target's attachment, buffers and
// message list, which must already be set up.
PeerLink::PeerLink(const PeerLink& other) : PeerLink() { *this = other; }

PeerLink& PeerLink::operator=(const PeerLink& other) {
  if (this == &other) return *this;
  id = other.id;
  ConnectionAssign(&connection, &other.connection);
  linkState = other.linkState;
  ConnectionInfoCopy(&info, &other.info);
  stop = other.stop;
  connected = other.connected;
  linkCode = other.linkCode;
  silenceTimeout = other.silenceTimeout;
  word = other.word;
  MessageListAssign(&messages, &other.messages);
  PeerAddressCopy(&spare, &other.spare);
  trailing = other.trailing;
  addressKnown = other.addressKnown;
  tableRegistered = other.tableRegistered;
  return *this;
}

PeerLink::~PeerLink() { MessageListClear(&messages); }

uint32_t PeerLink::Disconnect() { return PeerLinkDisconnect(this); }
void PeerLink::Step() { PeerLinkStep(this); }
void PeerLink::Close() { PeerLinkClose(this); }
uint32_t PeerLink::Open(const PeerDescription* params) { return PeerLinkOpen(this, params); }

void PeerLinkInit(PeerLink* link) {
  link->linkState = kLinkIdle;
  link->id = -1;
  ConnectionInfoInit(&link->info);
  link->stop = 0;
  link->connected = 0;
  link->linkCode = 0;
  link->word = 0;
  link->trailing = 0;
  link->spare.Clear();
}

// Besides ending a running link, this sets stop, which stays until the next PeerLinkOpen. While it
// is set, PeerLinkStep ends the link instead of starting it, and resets a disconnected connection
// instead of rearming it.
uint32_t PeerLinkDisconnect(PeerLink* link) {
  // A loopback link turns idle here, so the test below fails and the connection is not closed.
  if (link->info.loopback) link->linkState = kLinkIdle;
  if (link->linkState == kLinkStarting || link->linkState == kLinkConnected) {
    link->linkState = kLinkEnded;
    PeerTransportClose(&link->connection);
  }
  MessageListClear(&link->messages);
  link->stop = 1;
  return 1;
}

// Null params reuse the stored description. No connection is started here: PeerLinkStep does that
// once the connection is in state 1 with no close reason. When configuring fails the answer is 0
// and linkState is unchanged, but the new description is already stored.
uint32_t PeerLinkOpen(PeerLink* link, const PeerDescription* params) {
  if (params != nullptr) ConnectionInfoCopy(&link->info, params);
  link->stop = 0;
  if (link->info.loopback) {
    link->linkState = kLinkConnected;
    return 1;
  }
  TransportSettings settings;
  settings.words[0] = link->info.parameter;
  settings.words[1] = 1;
  settings.words[2] = link->info.datagramSize;
  std::memcpy(settings.keyId, link->info.keyId, sizeof(settings.keyId));
  std::memcpy(settings.key, link->info.key, sizeof(settings.key));
  if (!PeerTransportConfigure(&link->connection, &settings)) return 0;
  link->linkState = kLinkIdle;
  link->connected = 0;
  link->linkCode = 0;
  return 1;
}

// Unlike PeerLinkDisconnect, this leaves stop and the queued messages alone but forgets the peer's
// address.
void PeerLinkClose(PeerLink* link) {
  if (link->info.loopback) link->linkState = kLinkIdle;
  if (link->linkState == kLinkStarting || link->linkState == kLinkConnected) {
    link->linkState = kLinkEnded;
    PeerTransportClose(&link->connection);
  }
  link->info.peer.Clear();
  link->addressKnown = 0;  // the address went with the peer
  link->word = 0;
}

// Bit 0 of flags decides about the memory: 1 destroys and frees the link, 0 only destroys it,
// leaving the storage to its owner.
void PeerLinkDelete(PeerLink* link, uint32_t flags) {
  if (link == nullptr) return;
  link->~PeerLink();
  if (flags & 1) OnlineFree(link);
}

uint32_t PeerLinkMapConnectionState(PeerLink* link) {
  static const uint32_t kCodes[8] = {0, 4, 1, 3, 2, 10, 11, 5};
  const uint32_t status = link->connection.closeReason;
  // The close reason is an index into the table: 1 gives 4, 5 gives 10, and 8 or more gives 0.
  link->linkCode = status < 8 ? kCodes[status] : 0;
  return link->linkCode;
}

void PeerLinkStep(PeerLink* link) {
  if (link->info.loopback) return;
  PeerConnection* c = &link->connection;
  switch (c->connectionState) {
    case 1:
      // EndLink leaves kLinkEnded behind, so the idle test on the next line fails and a stopped
      // link is not started in the same step.
      if (link->stop) EndLink(link);
      if (c->closeReason == 0 && link->linkState == kLinkIdle) StartLink(link);
      break;
    case kConnectionListening:
    case 3:
      if (link->stop) EndLink(link);
      if (c->closeReason != 0) FailLink(link);
      break;
    case kConnectionConnected:
      if (link->stop) EndLink(link);
      // True once per start, as the state moves on at once. The link's own time-out is set here
      // because the channel's connect handlers put in a default one.
      if (link->linkState == kLinkStarting) {
        link->linkState = kLinkConnected;
        link->connected = 1;
        TransportSetTimeout(c, link->silenceTimeout);
      }
      if (c->closeReason != 0) FailLink(link);
      break;
    case kChannelStateDisconnecting:
      if (c->closeReason != 0) FailLink(link);
      break;
    case kChannelStateDisconnected:
      // Queues are cleared on the first step that sees the disconnect; if rearming fails,
      // linkState stays kLinkClosedByPeer and they are not cleared again.
      if (link->linkState != kLinkClosedByPeer) {
        link->linkState = kLinkClosedByPeer;
        ConnectionClearQueues(c);
      }
      if (link->stop) {
        PeerTransportReset(c);
        link->linkState = kLinkIdle;
      } else {
        RearmLink(link);
      }
      break;
    default:
      break;
  }
  // Runs last, so whatever the update changes is acted on by the next step.
  PeerTransportUpdate(c);
}

uint32_t PeerLinkSendMessage(PeerLink* link, const uint8_t* tag, const MessageBuffer* message) {
  if (link->linkState != kLinkConnected || tag == nullptr || message == nullptr) return 0;
  if (link->info.loopback) {
    // A loopback message whose tag starts with another byte is not delivered, yet counts as sent.
    if (tag[0] == 0) {
      if (PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster())
        peerSlots->DeliverLocal(link->id, message);
    }
    return 1;
  }
  const uint32_t first = message->firstLength, second = message->secondLength;
  // Each block is checked alone before the sum, so the sum cannot wrap and the copies below stay
  // inside the frame.
  if (first > kMessageBlockBytes || second > kMessageBlockBytes ||
      kFrameHeaderBytes + first + second > kPeerLinkFrameBytes)
    return 0;
  uint8_t frame[kPeerLinkFrameBytes] = {};
  // Counts the magic, the tag and the first block, but not the second. With blocks of 20 and 5
  // bytes the field holds 28 and the frame is 35 bytes long.
  StoreBE16(frame, uint16_t(first + 8));
  std::memcpy(frame + 2, kPeerLinkMagic, sizeof(kPeerLinkMagic));
  std::memcpy(frame + 6, tag, 4);
  if (first != 0) std::memcpy(frame + kFrameHeaderBytes, message->first, first);
  if (second != 0) std::memcpy(frame + kFrameHeaderBytes + first, message->second, second);
  return ConnectionSendMessage(&link->connection, frame, kFrameHeaderBytes + first + second,
                               message->sendOption, 0);
}

// Takes frames until one is valid, none is left or kPeerLinkSkippedFrames have been passed over,
// so a run of bad frames cannot hold the caller. Tag and message are written only after every
// check has passed.
uint32_t PeerLinkReceiveMessage(PeerLink* link, uint8_t* tag, MessageBuffer* message) {
  if (link->linkState != kLinkConnected || link->info.loopback || tag == nullptr || message == nullptr)
    return 0;
  for (uint32_t i = 0; i < kPeerLinkSkippedFrames; ++i) {
    uint8_t frame[kPeerLinkFrameBytes] = {};
    int32_t n = ConnectionReadMessage(&link->connection, frame, sizeof frame);
    if (n < 0) {
      // Larger than any frame: taken out of the way and skipped.
      uint8_t oversized[2 + 2048];
      ConnectionReadMessage(&link->connection, oversized, sizeof oversized);
      continue;
    }
    if (n == 0) return 0;
    const uint32_t size = uint32_t(n);
    if (size < kFrameHeaderBytes || std::memcmp(frame + 2, kPeerLinkMagic, sizeof(kPeerLinkMagic)) != 0)
      continue;
    const uint32_t length = LoadBE16(frame);
    if (length == 0) return 0;
    // The blocks must lie inside the frame and fit a message's blocks.
    if (length < 8) continue;
    const uint32_t first = length - 8;
    // Keeps the subtraction below from wrapping. For a 35-byte frame with length 28, first is 20,
    // the second block starts at 30 and has 5 bytes.
    if (first > kMessageBlockBytes || kFrameHeaderBytes + first > size) continue;
    const uint32_t secondAt = kFrameHeaderBytes + first;
    const uint32_t second = size - secondAt;
    if (second > kMessageBlockBytes) continue;
    std::memcpy(tag, frame + 6, 4);
    message->classByte = tag[2];
    // An empty block is not set, so the message keeps what it held there before the call.
    if (first != 0) MessageBufferSetFirst(message, frame + kFrameHeaderBytes, first);
    if (second != 0) MessageBufferSetSecond(message, frame + secondAt, second);
    return 1;
  }
  return 0;
}

// Asks for the margin as well: a size of 100 needs room for 356 bytes.
uint32_t PeerLinkAdapter(PeerLink* link, uint32_t size) {
  return ConnectionHasRoom(&link->connection, size + kLinkRoomMargin);
}
