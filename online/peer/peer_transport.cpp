#include "online/peer/peer_transport.h"

#include <cstring>

#include "base/blob.h"
#include "online/lockstep/lockstep_containers.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"
#include "online/transport/channel_send.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"
#include "online/transport/udp_connection.h"
#include "runtime/xapi/xnet.h"

namespace {

// Storage of `want` bytes, reallocated only when the size changes; zeroed.
void TransportSizeStorage(uint8_t** data, uint32_t* size, uint32_t want) {
  if (*data == nullptr || *size != want) {
    if (*data != nullptr) OnlineFreeAlt(*data);
    SetOnlineAllocTag(kTransportAllocTag);
    *data = static_cast<uint8_t*>(OnlineAllocFlags(want, 16));
    SetOnlineAllocTag(0);
    *size = *data != nullptr ? want : 0;
  }
  if (*data != nullptr) std::memset(*data, 0, *size);
}

void TransportRegister(PeerConnection* t) {
  t->layer.registered = 1;
  t->socket = 0;  // the connection's own socket stands for the shared one
}

void TransportUnregister(PeerConnection* t) {
  t->layer.registered = 0;
  t->socket = -1;
}

uint32_t TransportControl(PeerConnection* t, uint32_t type) {
  uint8_t packet[kPeerPacketHeaderBytes];
  PeerPacketWriteEmptyHeader(packet);
  PeerPacketSetCount(packet, type, 0);
  return TransportQueue(t, packet, sizeof(packet), 1);
}

void TransportResolve(PeerConnection* t, const PeerAddress* address) {
  XNADDR block;
  std::memcpy(block.bytes, address->block, sizeof(block.bytes));
  XNKID key;
  std::memcpy(key.ab, t->settings.keyId, sizeof(key.ab));
  IN_ADDR resolved;
  XNetXnAddrToInAddr(&block, &key, &resolved);
}

void TransportConnected(PeerConnection* t) {
  t->connectionState = kConnectionConnected;
  if (t->timeoutMs == 0) t->timeoutMs = kTransportDefaultTimeoutMs;
  ClearTriple(&t->timeoutTimer);
  TimerStart(&t->timeoutTimer);
}

// A datagram is a whole sequence of packets: every header with the marker,
// every payload inside the datagram.
bool TransportDatagramWellFormed(const uint8_t* bytes, uint32_t n) {
  if (n < kPeerPacketHeaderBytes) return false;
  uint32_t at = 0;
  while (at < n) {
    if (n - at < kPeerPacketHeaderBytes) return false;
    if (std::memcmp(bytes + at + 2, kLockstepRecordMarker, 4) != 0) return false;
    const uint32_t count = PeerPacketCount(bytes + at);
    if (count > n - at - kPeerPacketHeaderBytes) return false;
    at += kPeerPacketHeaderBytes + count;
  }
  return true;
}

}  // namespace

PeerConnection::~PeerConnection() {
  // The lockstep manager may still hold it (a link handed to the network
  // core): it forgets it before the memory goes.
  LockstepForgetConnection(GetLockstepManager(), this);
  // A user of a port's shared socket leaves it (the last one closes it).
  if (layer.attached)
    DetachFromPortEndpoint(this);
  else if (socket != -1)
    TransportUnregister(this);
  ChannelDtor(&layer.channel);
  if (outgoing.data != nullptr) OnlineFreeAlt(outgoing.data);
  if (incoming.data != nullptr) OnlineFreeAlt(incoming.data);
  outgoing = TransportBuffer{};
  incoming = TransportRing{};
}

void PeerTransportCtor(PeerConnection* transport) {
  transport->settings = TransportSettings{};
  ClearTriple(&transport->timeoutTimer);
  ClearTriple(&transport->retryTimer);
  PeerTransportReset(transport);
}

void PeerTransportReset(PeerConnection* t) {
  if (t->layer.attached) DetachFromPortEndpoint(t);
  t->socket = -1;
  // The channel at its working sizes, back to its first numbers.
  if (t->layer.channel.resendBuffer.data == nullptr)
    ReliableChannelCtor(&t->layer.channel);
  else
    ReliableChannelReset(&t->layer.channel);
  PeerAddressClear(&t->ownAddress);
  PeerAddressClear(&t->peerAddress);
  std::memset(t->layerBlockA, 0, sizeof(t->layerBlockA));
  std::memset(t->layerBlockB, 0, sizeof(t->layerBlockB));
  t->settingA = 0;
  t->settingB = 1;
  t->connectionState = kConnectionNew;
  t->closeReason = 0;
  t->opened = 0;
  TransportSizeStorage(&t->outgoing.data, &t->outgoing.capacity, kTransportOutgoingBytes);
  t->outgoing.used = 0;
  TransportSizeStorage(&t->incoming.data, &t->incoming.size, kTransportRingBytes);
  t->incoming.write = 0;
  t->incoming.read = 0;
  t->closeRequested = 0;
  XNADDR own;
  XNetGetTitleXnAddr(&own);
  PeerAddressSetBlock(&t->ownAddress, own.bytes);
  t->settings.words[0] = 1;
  t->settings.words[1] = 1;
  t->settings.words[2] = 2048;
}

void PeerTransportDelete(PeerConnection* transport, uint32_t flags) {
  if (transport == nullptr) return;
  transport->~PeerConnection();
  if (flags & 1) OnlineFree(transport);
}

uint32_t PeerTransportConfigure(PeerConnection* t, const TransportSettings* settings) {
  if (t->layer.udp) return ConnectionConfigure(t, settings);
  CopyTransportSettings(&t->settings, settings);
  t->settingB = t->settings.words[1];
  t->settingA = t->settings.words[0];
  PeerTransportClearBuffers(t);
  t->layer.droppedDatagrams = 0;
  t->connectionState = kConnectionConfigured;
  return 1;
}

void PeerTransportTakeOver(PeerConnection* t, PeerConnection* other) {
  if (t == other) return;
  // A user of a port's shared socket leaves it (the last one closes it).
  if (t->layer.attached)
    DetachFromPortEndpoint(t);
  else
    TransportUnregister(t);
  t->socket = other->socket;
  PeerTransportClearBuffers(t);
  if (t->outgoing.data != nullptr && other->outgoing.data != nullptr &&
      other->outgoing.used <= t->outgoing.capacity) {
    std::memcpy(t->outgoing.data, other->outgoing.data, other->outgoing.used);
    t->outgoing.used = other->outgoing.used;
  }
  const uint32_t waiting = TransportRingUsed(other->incoming);
  if (waiting != 0 && t->incoming.data != nullptr && waiting < t->incoming.size) {
    TransportRingPeek(other->incoming, 0, t->incoming.data, waiting);
    t->incoming.write = waiting;
  }
  t->timeoutMs = other->timeoutMs;
  PeerAddressCopy(&t->ownAddress, &other->ownAddress);
  PeerAddressCopy(&t->peerAddress, &other->peerAddress);
  std::memcpy(t->layerBlockA, other->layerBlockA, sizeof(t->layerBlockA));
  std::memcpy(t->layerBlockB, other->layerBlockB, sizeof(t->layerBlockB));
  t->settingA = other->settingA;
  t->settingB = other->settingB;
  t->connectionState = other->connectionState;
  t->closeReason = other->closeReason;
  CopyTransportSettings(&t->settings, &other->settings);
  // The delivery layer's words; the channel as a copy with its own blocks.
  t->layer.registered = other->layer.registered;
  t->layer.droppedDatagrams = other->layer.droppedDatagrams;
  ChannelAssign(&t->layer.channel, other->layer.channel);
  t->layer.cachedDestination = other->layer.cachedDestination;
  t->layer.lastSource = other->layer.lastSource;
  t->closeRequested = other->closeRequested;
  // The registration moves with the socket: on the UDP layer the port's
  // entry for the other connection now names this one (the other no longer
  // receives on, sends on or closes the shared socket).
  if (other->layer.attached && !PortEndpointTransferUser(other, t)) t->socket = -1;
  if (other->layer.registered) other->layer.registered = 0;
}

uint32_t PeerTransportSetOwnAddress(PeerConnection* t, const PeerAddress* address) {
  PeerAddressCopy(&t->ownAddress, address);
  return 1;
}

uint32_t PeerTransportOpen(PeerConnection* t, uint32_t timeoutMs) {
  if (t->layer.udp) return ConnectionListen(t, timeoutMs);
  PeerAddressClear(&t->peerAddress);
  TransportResolve(t, &t->ownAddress);
  TransportRegister(t);
  t->timeoutMs = timeoutMs;
  if (timeoutMs != 0) {
    ClearTriple(&t->timeoutTimer);
    TimerStart(&t->timeoutTimer);
  }
  t->closeRequested = 0;
  t->opened = 1;
  t->connectionState = kConnectionListening;
  return 1;
}

uint32_t PeerTransportConnect(PeerConnection* t, const PeerAddress* address) {
  if (t->layer.udp) return ConnectionConnect(t, address, t->timeoutMs);
  TransportResolve(t, address);
  TransportRegister(t);
  PeerAddressCopy(&t->peerAddress, address);
  t->connectionState = kConnectionCalling;
  TransportControl(t, kTransportPacketConnect);
  ClearTriple(&t->retryTimer);
  TimerStart(&t->retryTimer);
  t->closeRequested = 0;
  return 1;
}

void PeerTransportClose(PeerConnection* t) {
  if (t->layer.udp) {
    ConnectionDisconnect(t);
    return;
  }
  if (t->connectionState == kConnectionConnected) {
    TransportControl(t, kTransportPacketClose);
    t->closeRequested = 1;
    t->connectionState = kChannelStateDisconnecting;
    t->timeoutMs = kTransportCloseTimeoutMs;
    ClearTriple(&t->timeoutTimer);
    TimerStart(&t->timeoutTimer);
    return;
  }
  if (t->connectionState == kChannelStateDisconnecting && t->closeRequested) return;
  if (t->socket != -1) TransportUnregister(t);
  t->connectionState = kChannelStateDisconnected;
}

void PeerTransportUpdate(PeerConnection* t) {
  if (t->layer.udp) {
    ConnectionStep(t);
    return;
  }
  if (t->socket != -1) {
    TransportReceive(t);
    TransportLayerStep(t);
  }
  switch (t->connectionState) {
    case kConnectionListening:
      break;
    case kConnectionCalling: {
      const uint32_t interval =
          t->timeoutMs < kTransportShortTimeoutMs ? kTransportShortRetryMs : t->timeoutMs / 4;
      // Once the attempt has timed out (its timers stopped) no more requests go out.
      if (t->retryTimer.running && TimerElapsedMs(&t->retryTimer) >= interval) {
        ClearTriple(&t->retryTimer);
        TimerStart(&t->retryTimer);
        TransportControl(t, kTransportPacketConnect);
      }
      break;
    }
    case kConnectionConnected:
      if (t->outgoing.used != 0) TransportFlush(t);
      TransportCheckTimeout(t);
      return;
    case kChannelStateDisconnecting:
      if (!t->closeRequested) t->closeReason = kConnectionStatusClosed;
      TransportCheckTimeout(t);
      return;
    default:
      return;
  }
  if (t->timeoutMs != 0 && TimerElapsedMs(&t->timeoutTimer) >= t->timeoutMs) {
    TimerStop(&t->timeoutTimer);
    TimerStop(&t->retryTimer);
    t->closeReason = kConnectionStatusTimedOut;
  }
}

uint32_t PeerTransportSend(PeerConnection* t, const uint8_t* data, uint32_t length, uint32_t a, uint32_t b) {
  // On the UDP layer the data (its game-data length first) is one channel
  // message: a is the delivery mode (reliable), b the repeat count.
  if (t->layer.udp) return data != nullptr && length != 0 ? ConnectionSendMessage(t, data, length, a, b) : 0;
  if (data == nullptr || length == 0 || t->connectionState != kConnectionConnected) return 0;
  if (length > kTransportDatagramLimit - 1 - kPeerPacketHeaderBytes) return 0;
  uint8_t packet[kTransportDatagramLimit];
  PeerPacketWriteEmptyHeader(packet);
  PeerPacketSetCount(packet, kTransportPacketData, length);
  std::memcpy(packet + kPeerPacketHeaderBytes, data, length);
  return TransportQueue(t, packet, kPeerPacketHeaderBytes + length, 0);
}

uint32_t TransportSendRaw(PeerConnection* t, const uint8_t* data, uint32_t length) {
  if (data == nullptr || length == 0 || t->outgoing.data == nullptr) return 0;
  if (t->outgoing.capacity - t->outgoing.used < length) return 0;
  std::memcpy(t->outgoing.data + t->outgoing.used, data, length);
  t->outgoing.used += length;
  return 1;
}

uint32_t TransportQueue(PeerConnection* t, const uint8_t* packet, uint32_t size, uint32_t urgent) {
  // A packet that no datagram could carry is refused outright.
  if (size < kPeerPacketHeaderBytes || size >= kTransportDatagramLimit) return 0;
  if (t->outgoing.data == nullptr || t->outgoing.capacity - t->outgoing.used < size) {
    t->connectionState = kTransportOverflowed;
    return 0;
  }
  std::memcpy(t->outgoing.data + t->outgoing.used, packet, size);
  t->outgoing.used += size;
  if (!urgent) return 1;
  TransportEnsureTimer(t);
  return TransportFlush(t);
}

uint32_t TransportFlush(PeerConnection* t) {
  TransportBuffer& o = t->outgoing;
  while (o.used != 0) {
    uint32_t total = 0;
    uint32_t first = 0;  // the size of the packet at the front
    while (total < o.used) {
      if (o.used - total < kPeerPacketHeaderBytes) break;
      const uint32_t size = kPeerPacketHeaderBytes + PeerPacketCount(o.data + total);
      if (size > o.used - total) break;
      if (total == 0) first = size;
      if (total + size >= kTransportDatagramLimit) break;
      total += size;
    }
    if (total == 0) {
      // Raw bytes that are no whole packet, or a packet no datagram carries:
      // dropped, so that the rest can go.
      const uint32_t drop = first != 0 ? first : o.used;
      OnlineLog().debug("peer transport: {} unsendable bytes dropped", drop);
      std::memmove(o.data, o.data + drop, o.used - drop);
      o.used -= drop;
      continue;
    }
    StoreBE16(o.data, uint16_t(total - 8));
    if (TransportSend(t, o.data, total) < 0) return 0;
    std::memmove(o.data, o.data + total, o.used - total);
    o.used -= total;
  }
  return 1;
}

int32_t TransportReadPacket(PeerConnection* t, uint8_t* destination, uint32_t capacity) {
  if (destination == nullptr || capacity == 0 || t->connectionState != kConnectionConnected) return 0;
  // On the UDP layer the prefix is the game-data length the channel
  // delivered: the links' frames, which reach the network core's road
  // through this read, are split by it, and for the lockstep's datagrams
  // (whose first field counts every byte after it) it is the payload count.
  if (t->layer.udp) return ConnectionReadMessage(t, destination, capacity);
  TransportRing& r = t->incoming;
  if (TransportRingUsed(r) < kPeerPacketHeaderBytes) return 0;
  uint8_t header[kPeerPacketHeaderBytes];
  TransportRingPeek(r, 0, header, sizeof(header));
  if (PeerPacketFlags(header) != kTransportPacketData) return 0;  // the layer's step takes it
  const uint32_t n = PeerPacketCount(header);
  if (TransportRingUsed(r) < kPeerPacketHeaderBytes + n) return 0;
  // The destination takes the 2-byte prefix too; a packet that does not fit
  // stays whole in the ring.
  if (uint64_t(capacity) < uint64_t(n) + 2) return int32_t(capacity) - int32_t(n + 2);
  TransportRingConsume(&r, kPeerPacketHeaderBytes);
  StoreBE16(destination, uint16_t(n));
  TransportRingPeek(r, 0, destination + 2, n);
  TransportRingConsume(&r, n);
  return int32_t(n + 2);
}

int32_t TransportSend(PeerConnection* t, const uint8_t* bytes, uint32_t length) {
  // A user of a port's socket sends on it; any other connection has its own
  // datagram call.
  if (t->layer.attached) return PortTransportSend(t, bytes, length);
  t->SendDatagram(bytes, length, 0);
  return int32_t(length);
}

void TransportReceive(PeerConnection* t) {
  uint8_t datagram[kTransportDatagramLimit];
  // A bounded number per step: a flood cannot hold the frame.
  for (int i = 0; i < 64; ++i) {
    const int32_t n = t->ReceiveDatagram(datagram, sizeof(datagram));
    if (n < 1) return;
    if (uint32_t(n) > sizeof(datagram) || !TransportDatagramWellFormed(datagram, uint32_t(n)) ||
        !TransportRingAppend(&t->incoming, datagram, uint32_t(n))) {
      ++t->layer.droppedDatagrams;
      OnlineLog().debug("peer transport: datagram of {} bytes dropped", n);
      continue;
    }
    if (t->connectionState == kConnectionConnected) TransportRestartTimer(t);
  }
}

void TransportLayerStep(PeerConnection* t) {
  TransportRing& r = t->incoming;
  while (TransportRingUsed(r) >= kPeerPacketHeaderBytes) {
    uint8_t header[kPeerPacketHeaderBytes];
    TransportRingPeek(r, 0, header, sizeof(header));
    const uint32_t type = PeerPacketFlags(header);
    if (type == kTransportPacketData) return;
    TransportRingConsume(&r, kPeerPacketHeaderBytes + PeerPacketCount(header));
    const uint32_t state = t->connectionState;
    if (type == kTransportPacketConnect &&
        (state == kConnectionListening || state == kConnectionCalling || state == kConnectionConnected)) {
      TransportControl(t, kTransportPacketAccept);
      if (state != kConnectionConnected) TransportConnected(t);
    } else if (type == kTransportPacketAccept && state == kConnectionCalling) {
      TransportConnected(t);
    } else if (type == kTransportPacketClose) {
      if (state == kConnectionConnected) {
        // The peer closes: this side ends after the close wait.
        t->connectionState = kChannelStateDisconnecting;
        t->timeoutMs = kTransportCloseTimeoutMs;
        ClearTriple(&t->timeoutTimer);
        TimerStart(&t->timeoutTimer);
      } else if (state == kChannelStateDisconnecting && t->closeRequested) {
        TransportUnregister(t);
        t->connectionState = kChannelStateDisconnected;
      }
    }
  }
}

uint32_t TransportHasRoom(const PeerConnection* t, uint32_t size) {
  return size < t->outgoing.capacity - t->outgoing.used ? 1u : 0u;
}

uint32_t TransportFreePercent(const PeerConnection* t) {
  if (t->outgoing.capacity == 0) return 0;
  return uint32_t(uint64_t(t->outgoing.capacity - t->outgoing.used) * 100 / t->outgoing.capacity);
}

uint32_t TransportInboundHasRoom(const PeerConnection* t, uint32_t n) {
  return TransportRingFree(t->incoming) >= n ? 1u : 0u;
}

void PeerTransportClearBuffers(PeerConnection* t) {
  if (t->outgoing.data != nullptr) std::memset(t->outgoing.data, 0, t->outgoing.capacity);
  t->outgoing.used = 0;
  if (t->incoming.data != nullptr) std::memset(t->incoming.data, 0, t->incoming.size);
  t->incoming.write = 0;
  t->incoming.read = 0;
}

void CopyTransportSettings(TransportSettings* destination, const TransportSettings* source) {
  if (destination != source) std::memcpy(destination, source, sizeof(TransportSettings));
}

void TransportRestartTimer(PeerConnection* t) {
  if (!t->timeoutTimer.running) return;
  ClearTriple(&t->timeoutTimer);
  TimerStart(&t->timeoutTimer);
}

void TransportStopTimer(PeerConnection* t) {
  if (t->timeoutTimer.running) TimerStop(&t->timeoutTimer);
}

void TransportEnsureTimer(PeerConnection* t) {
  if (!t->timeoutTimer.running) TimerStart(&t->timeoutTimer);
}

void TransportCheckTimeout(PeerConnection* t) {
  if (t->timeoutMs == 0 || TimerElapsedMs(&t->timeoutTimer) < t->timeoutMs) return;
  TimerStop(&t->timeoutTimer);
  if (t->connectionState == kChannelStateDisconnecting) {
    TransportUnregister(t);
    t->connectionState = kChannelStateDisconnected;
  } else {
    t->closeReason = kConnectionStatusTimedOut;
  }
}
