// The peer transport on the UDP layer: a connection whose life cycle,
// sends and reads go through its reliable channel and its port's shared
// console socket. It listens (attached to its local port, adopting the first
// peer whose connect request arrives), or connects (connect requests until
// the peer accepts or the attempt times out), sends application messages as
// channel data, reads the delivered messages back, and disconnects with the
// peer's acknowledgement (or after a short wait). The peer transport's
// operations (PeerTransportOpen, Connect, Close, Update, Send, ReadPacket,
// Configure) take this path for such a connection.
#pragma once

#include <cstdint>

#include "online/lockstep/session_peer.h"
#include "online/peer/peer_transport_types.h"

// Status words a connection reports (its closeReason).
inline constexpr uint32_t kConnectionStatusTimedOut = 3;
inline constexpr uint32_t kConnectionStatusClosed = 5;

class UdpPeerTransport : public PeerConnection {
 public:
  UdpPeerTransport();
  // The port's socket receives and sends; the connection has no datagram
  // calls of its own (the lockstep manager's reads and sends of such a
  // connection go through its channel: PeerConnectionReceive/Send).
  int32_t ReceiveDatagram(uint8_t*, uint32_t) override { return 0; }
  void SendDatagram(const uint8_t*, uint32_t, uint32_t) override {}
  // The lockstep manager's step of a link handed to the network core: the
  // connection's step; a connection that timed out, was closed or ended
  // then reads as lost.
  void Step() override;
};

// Listens on the local port; the silence time-out starts its timer when not
// 0. 0 when the port's socket could not be had.
uint32_t ConnectionListen(PeerConnection* connection, uint32_t silenceTimeoutMs);
// Connects to the peer: attached, connecting, the first connect request
// sent and the connect timer started (its time-out: timeoutMs, the default
// when 0). 0 when the port's socket could not be had.
uint32_t ConnectionConnect(PeerConnection* connection, const PeerAddress* peer, uint32_t timeoutMs);
// Connected: a disconnect to the peer, then its acknowledgement is awaited
// (at most kTransportCloseTimeoutMs); our own disconnect pending: nothing;
// otherwise the port is left at once. State 6 at the end.
void ConnectionDisconnect(PeerConnection* connection);
// Receives what the port's socket holds, then by state: connect requests
// repeated and the connect time-out (status 3); when connected the queue
// flushed and the channel's periodic step (silence: status 3); while
// disconnecting the close wait (status 5 when the peer closed).
void ConnectionStep(PeerConnection* connection);
// `data` = {u16 big-endian game-data length, payload}: one channel data
// message, reliable when `reliable` is non-zero. 0 unless connected.
uint32_t ConnectionSendMessage(PeerConnection* connection, const uint8_t* data, uint32_t length,
                               uint32_t reliable, uint32_t repeat);
// The next delivered message as {u16 big-endian game-data length, payload}:
// its length; 0 when none (or not connected); a negative shortfall when the
// buffer is too small (the message stays).
int32_t ConnectionReadMessage(PeerConnection* connection, uint8_t* buffer, uint32_t capacity);
// The settings copied in, queues emptied, the channel reset, state 1.
uint32_t ConnectionConfigure(PeerConnection* connection, const TransportSettings* settings);
void ConnectionClearQueues(PeerConnection* connection);
// 1 when the outgoing queue has more than `size` bytes free.
uint32_t ConnectionHasRoom(const PeerConnection* connection, uint32_t size);
