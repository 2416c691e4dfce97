/*
 * Drives a peer connection's life cycle over its port's shared socket. ConnectionListen or
 * ConnectionConnect attaches to the port and sets a starting state; repeated calls to
 * ConnectionStep then receive and act on that state. The calls share connectionState,
 * closeRequested and the two timers. While connected, messages go out through the reliable channel
 * and delivered ones are read from the incoming ring.
 */
#include "online/transport/udp_connection.h"

#include <cstring>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/peer/peer_transport.h"
#include "online/transport/channel_send.h"
#include "online/transport/peer_channel_side.h"
#include "online/transport/port_endpoint.h"
#include "online/transport/transport_ring.h"

namespace {

void RestartConnectionTimer(OnlineTimer* timer) {
  ClearTriple(timer);
  TimerStart(timer);
}

// Attached to the local port with the peer address cleared; false without a socket.
bool AttachOwnPort(PeerConnection* c) {
  char text[kPeerAddressTextBytes] = {};
  uint16_t port = 0;
  ConnectionAttach(c, &c->ownAddress, text, &port);
  return c->socket != -1;
}

// For a connect attempt a timeoutMs of 0 means the default, whereas ConnectionListen takes 0 as no
// silence timer.
uint32_t ConnectAttemptTimeout(const PeerConnection* c) {
  return c->timeoutMs != 0 ? c->timeoutMs : kTransportDefaultTimeoutMs;
}

}  // namespace

UdpPeerTransport::UdpPeerTransport() {
  layer.udp = 1;
  PeerTransportCtor(this);
}

void UdpPeerTransport::Step() {
  ConnectionStep(this);
  // Both tests are needed: a connect attempt that times out sets closeReason but stays in the
  // calling state.
  if (closeReason != 0 || connectionState == kChannelStateDisconnected) lostWord = -1;
}

uint32_t ConnectionListen(PeerConnection* c, uint32_t silenceTimeoutMs) {
  if (!AttachOwnPort(c)) return 0;
  c->timeoutMs = silenceTimeoutMs;
  if (silenceTimeoutMs != 0) RestartConnectionTimer(&c->timeoutTimer);
  c->closeRequested = 0;
  c->opened = 1;
  c->connectionState = kConnectionListening;
  return 1;
}

uint32_t ConnectionConnect(PeerConnection* c, const PeerAddress* peer, uint32_t timeoutMs) {
  if (!AttachOwnPort(c)) return 0;
  // Attaching clears the peer address, so the copy must come after it.
  PeerAddressCopy(&c->peerAddress, peer);
  c->timeoutMs = timeoutMs;
  c->closeRequested = 0;
  c->connectionState = kConnectionCalling;
  ChannelSendConnectRequest(&c->layer.channel, ConnectionChannelSide(c));
  RestartConnectionTimer(&c->retryTimer);
  RestartConnectionTimer(&c->timeoutTimer);
  return 1;
}

void ConnectionDisconnect(PeerConnection* c) {
  if (c->connectionState == kConnectionConnected) {
    ChannelSendDisconnect(&c->layer.channel, ConnectionChannelSide(c));
    c->closeRequested = 1;
    c->connectionState = kChannelStateDisconnecting;
    // The close wait overwrites the connection's own time-out.
    c->timeoutMs = kTransportCloseTimeoutMs;
    RestartConnectionTimer(&c->timeoutTimer);
    return;
  }
  // A repeated call must not restart the close wait. If the peer disconnected first,
  // closeRequested is 0 and the port is left right here, with closeReason unchanged.
  if (c->connectionState == kChannelStateDisconnecting && c->closeRequested) return;
  if (c->layer.attached) DetachFromPortEndpoint(c);
  c->connectionState = kChannelStateDisconnected;
}

void ConnectionStep(PeerConnection* c) {
  // Receiving comes first so that the switch acts on any state change the received data caused.
  if (c->socket != -1) TransportReceive(&c->layer.channel, c);
  PeerChannelSide* side = ConnectionChannelSide(c);
  switch (c->connectionState) {
    case kConnectionCalling: {
      // The state stays calling after a time-out, so the stopped retry timer is what marks the
      // attempt as over.
      if (c->retryTimer.running == 0) break;
      if (TimerElapsedMs(&c->timeoutTimer) >= ConnectAttemptTimeout(c)) {
        // The attempt is over: no more requests; the layer above sees why.
        TimerStop(&c->retryTimer);
        TimerStop(&c->timeoutTimer);
        c->closeReason = kConnectionStatusTimedOut;
        break;
      }
      const uint32_t timeout = ConnectAttemptTimeout(c);
      // A timeout of 8000 ms, if not below the short limit, gives 2000 ms between requests: at
      // most three repeats, as the time-out is tested before the retry.
      const uint32_t interval = timeout < kTransportShortTimeoutMs ? kTransportShortRetryMs : timeout / 4;
      if (TimerElapsedMs(&c->retryTimer) >= interval) {
        RestartConnectionTimer(&c->retryTimer);
        ChannelSendConnectRequest(&c->layer.channel, side);
      }
      break;
    }
    case kConnectionConnected:
      if (c->outgoing.used != 0) ConnectionFlushQueue(&c->layer.channel, side, &c->outgoing);
      ChannelPeriodicStep(&c->layer.channel, side);
      break;
    case kChannelStateDisconnecting:
      // The peer's disconnect was answered when it came: the connection ends
      // here. Our own waits for the acknowledgement, at most the close wait.
      if (!c->closeRequested || side->SilenceExpired()) {
        if (c->layer.attached) DetachFromPortEndpoint(c);
        c->connectionState = kChannelStateDisconnected;
        if (!c->closeRequested) c->closeReason = kConnectionStatusClosed;
      }
      break;
    default:
      break;
  }
}

uint32_t ConnectionSendMessage(PeerConnection* c, const uint8_t* data, uint32_t length, uint32_t reliable,
                               uint32_t repeat) {
  if (c->connectionState != kConnectionConnected || data == nullptr) return 0;
  return ChannelSendData(&c->layer.channel, ConnectionChannelSide(c), data, length, reliable, repeat);
}

int32_t ConnectionReadMessage(PeerConnection* c, uint8_t* buffer, uint32_t capacity) {
  if (c->connectionState != kConnectionConnected || buffer == nullptr) return 0;
  TransportRing& ring = c->incoming;
  if (TransportRingUsed(ring) < kChannelHeaderBytes) return 0;
  uint8_t bytes[kChannelHeaderBytes];
  // The header is only peeked until the buffer is known to fit, so a refused message stays whole
  // for the next call.
  TransportRingPeek(ring, 0, bytes, sizeof bytes);
  const TransportMessageHeader h = ReadChannelHeader(bytes);
  if (TransportRingUsed(ring) < kChannelHeaderBytes + h.payloadLength) {
    // Only whole messages are delivered; anything else cannot be framed.
    TransportRingClear(&ring);
    return 0;
  }
  const uint64_t need = uint64_t(h.payloadLength) + 2;
  // A 100-byte payload needs 102 bytes; a capacity of 64 returns -38, the bytes missing. An empty
  // payload still returns 2, so 0 can only mean that nothing was read.
  if (capacity < need) return int32_t(int64_t(capacity) - int64_t(need));
  TransportRingConsume(&ring, kChannelHeaderBytes);
  StoreBE16(buffer, h.lengthField);
  TransportRingPeek(ring, 0, buffer + 2, h.payloadLength);
  TransportRingConsume(&ring, h.payloadLength);
  return int32_t(need);
}

uint32_t ConnectionConfigure(PeerConnection* c, const TransportSettings* settings) {
  CopyTransportSettings(&c->settings, settings);
  ConnectionClearQueues(c);
  ReliableChannelReset(&c->layer.channel);
  c->connectionState = kConnectionConfigured;
  c->lostWord = 0;  // a new start: no longer lost
  return 1;
}

void ConnectionClearQueues(PeerConnection* c) { PeerTransportClearBuffers(c); }

uint32_t ConnectionHasRoom(const PeerConnection* c, uint32_t size) {
  // The comparison is strict: with 24 bytes free, a size of 24 answers 0 and 23 answers 1. The
  // unsigned difference relies on used never exceeding capacity.
  return c->outgoing.data != nullptr && c->outgoing.capacity - c->outgoing.used > size ? 1u : 0u;
}
