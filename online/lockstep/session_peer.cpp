#include "online/lockstep/session_peer.h"

#include <cstring>

#include "online/online_data.h"
#include "online/peer/peer_transport.h"

int32_t PeerConnectionReceive(PeerConnection* connection, uint8_t* buffer, uint32_t capacity) {
  if (connection == nullptr) return 0;
  // A connection on the UDP layer: the next delivered channel message, as
  // {u16 game-data length, payload}.
  if (connection->layer.udp) return TransportReadPacket(connection, buffer, capacity);
  return connection->ReceiveDatagram(buffer, capacity);
}

uint32_t PeerConnectionSend(PeerConnection* connection, const uint8_t* bytes, uint32_t length,
                            uint32_t reliable, uint32_t tag) {
  if (connection == nullptr || bytes == nullptr || length == 0) return 0;
  if (connection->connectionState != kConnectionConnected) return 0;
  // A connection on the UDP layer takes the datagram as one channel
  // message: reliable as the caller's word says, the tag its repeat count.
  if (connection->layer.udp)
    return PeerTransportSend(connection, bytes, length, reliable, tag) != 0 ? 1u : 0u;
  connection->SendDatagram(bytes, length, tag);
  return 1;
}

void PeerConnectionStep(PeerConnection* connection) {
  if (connection != nullptr) connection->Step();
}

void SessionPeerCtor(SessionPeer* peer, uint8_t id) {
  *peer = SessionPeer{};
  peer->id = id;
}

SessionPeer* PeerEntryInit(SessionPeer* peer, uint8_t id) {
  const uint32_t timeout = peer->timeLimit;
  SessionPeerCtor(peer, id);
  peer->timeLimit = timeout;
  return peer;
}

void SessionPeerBeginFrame(SessionPeer* peer) {
  std::memset(peer->channelBusy, 0, sizeof(peer->channelBusy));
  peer->flags &= ~kPeerFlagDelay;
}

void SessionPeerCheckSilence(SessionPeer* peer) {
  if (!peer->silenceTimer.running || peer->timeLimit == 0) return;
  const uint32_t s = peer->peerState;
  if ((s >= 2 && s <= 8) || s == kPeerJoining) {
    if (TimerElapsedMs(&peer->silenceTimer) >= peer->timeLimit) peer->peerState = kPeerSilent;
  } else {
    TimerStop(&peer->silenceTimer);
  }
}
