// The lockstep manager's per-console record and the connection object
// through which datagrams go to one remote console.
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/peer/peer_transport_types.h"
#include "online/peer_address.h"

// Peer states.
inline constexpr uint32_t kPeerRegistered = 1;
inline constexpr uint32_t kPeerAnnounced = 2;
inline constexpr uint32_t kPeerAgreeing = 3;
inline constexpr uint32_t kPeerAgreed = 4;
inline constexpr uint32_t kPeerPlaying = 6;
inline constexpr uint32_t kPeerFinishing = 8;
inline constexpr uint32_t kPeerSilent = 9;
inline constexpr uint32_t kPeerDropped = 10;
inline constexpr uint32_t kPeerLeaving = 11;
inline constexpr uint32_t kPeerJoining = 12;

// Flags word.
inline constexpr uint32_t kPeerFlagParticipant = 0x1;
inline constexpr uint32_t kPeerFlagGranted = 0x2;
inline constexpr uint32_t kPeerFlagDelay = 0x4;
inline constexpr uint32_t kPeerFlagDeparted = 0x8;
inline constexpr uint32_t kPeerFlagStopReported = 0x10;
inline constexpr uint32_t kPeerFlagFinished = 0x20;

// Connection states.
inline constexpr uint32_t kConnectionConnected = 4;

// The connection to one remote console. The base holds the words the
// lockstep manager reads; the transports (real UDP, tests' loopbacks)
// derive from it.
class PeerConnection {
 public:
  PeerConnection() = default;
  PeerConnection(const PeerConnection&) = delete;
  PeerConnection& operator=(const PeerConnection&) = delete;
  virtual ~PeerConnection();  // PeerTransportDtor
  // The next datagram (at most capacity bytes); its length, or < 1 when
  // none waits.
  virtual int32_t ReceiveDatagram(uint8_t* buffer, uint32_t capacity) = 0;
  virtual void SendDatagram(const uint8_t* bytes, uint32_t length, uint32_t tag) = 0;
  virtual void Step() {}

  uint32_t connectionState = kConnectionConnected;
  int32_t lostWord = 0;  // -1 once the connection is lost

  // The datagram connection's own members (online/peer/peer_transport.h).
  // A connection built without PeerTransportCtor (the lockstep manager's
  // least transports) is connected from the start and has no buffers.
  int32_t socket = -1;
  PeerAddress ownAddress;
  PeerAddress peerAddress;
  uint8_t layerBlockA[16] = {};
  uint8_t layerBlockB[36] = {};
  uint32_t settingA = 0;
  uint32_t settingB = 1;
  uint32_t closeReason = 0;  // 3 timed out, 5 closed by the peer
  uint32_t opened = 0;
  uint32_t timeoutMs = 0;
  TransportSettings settings;
  TransportBuffer outgoing;
  TransportRing incoming;
  TransportLayer layer;
  OnlineTimer timeoutTimer;
  OnlineTimer retryTimer;
  uint32_t closeRequested = 0;
};

int32_t PeerConnectionReceive(PeerConnection* connection, uint8_t* buffer, uint32_t capacity);
// Sends only with bytes, a length and the connected state; 1 when sent.
uint32_t PeerConnectionSend(PeerConnection* connection, const uint8_t* bytes, uint32_t length,
                            uint32_t reliable, uint32_t tag);
void PeerConnectionStep(PeerConnection* connection);
inline uint32_t PeerConnectionIsLost(const PeerConnection* c) { return c != nullptr && c->lostWord == -1; }

struct SessionPeer {
  uint8_t id = 0;
  uint32_t peerState = 0;
  uint16_t lastFrame = 0;
  uint16_t announcedDelay = 0;
  uint32_t sharedSwitches = 0;
  uint16_t switchFrames[32] = {};
  uint32_t channelBusy[8] = {};  // one bit per game-data channel 0..255
  PeerConnection* connection = nullptr;
  uint32_t timeLimit = 0;
  uint32_t flags = 0;
  uint16_t joinLow = 0;
  uint16_t joinHigh = 0;
  OnlineTimer silenceTimer;
};

void SessionPeerCtor(SessionPeer* peer, uint8_t id);
void SessionPeerBeginFrame(SessionPeer* peer);
// Silence: a peer in state 2..8 or 12 whose silence reached its limit gets
// state 9; in other states the timer is stopped.
void SessionPeerCheckSilence(SessionPeer* peer);
inline uint32_t SessionPeerIsClosed(const SessionPeer* p) {
  return p->peerState == kPeerSilent || p->peerState == kPeerDropped;
}
inline uint32_t SessionPeerIsReachable(const SessionPeer* p) {
  return SessionPeerIsClosed(p) || p->peerState == kPeerLeaving ? 0u : 1u;
}
inline uint32_t SessionPeerFlag(const SessionPeer* p, uint32_t flag) { return (p->flags & flag) ? 1u : 0u; }
inline uint32_t SessionPeerIsParticipant(const SessionPeer* p) {
  return SessionPeerFlag(p, kPeerFlagParticipant);
}
inline uint32_t SessionPeerIsGranted(const SessionPeer* p) { return SessionPeerFlag(p, kPeerFlagGranted); }
inline uint32_t SessionPeerIsStopReported(const SessionPeer* p) {
  return SessionPeerFlag(p, kPeerFlagStopReported);
}
inline uint32_t SessionPeerIsDeparted(const SessionPeer* p) { return SessionPeerFlag(p, kPeerFlagDeparted); }
// A participant, or closed while not departed.
inline uint32_t SessionPeerIsRequired(const SessionPeer* p) {
  return SessionPeerIsParticipant(p) || (SessionPeerIsClosed(p) && !SessionPeerIsDeparted(p)) ? 1u : 0u;
}
inline uint32_t SessionPeerSetFlag(SessionPeer* p, uint32_t flag, uint32_t on) {
  p->flags = on ? (p->flags | flag) : (p->flags & ~flag);
  return p->flags;
}
inline uint32_t SessionPeerTestSwitch(const SessionPeer* p, uint32_t n) {
  return n < 32 ? (p->sharedSwitches >> n) & 1u : 0u;
}
inline void SessionPeerSetSwitch(SessionPeer* p, uint32_t n, uint32_t set) {
  if (n >= 32) return;
  p->sharedSwitches = set ? (p->sharedSwitches | (1u << n)) : (p->sharedSwitches & ~(1u << n));
}
inline uint32_t SessionPeerTestChannelBusy(const SessionPeer* p, uint8_t channel) {
  return (p->channelBusy[channel >> 5] >> (channel & 31)) & 1u;
}
inline void SessionPeerSetChannelBusy(SessionPeer* p, uint8_t channel, uint32_t on) {
  const uint32_t bit = 1u << (channel & 31);
  p->channelBusy[channel >> 5] =
      on ? (p->channelBusy[channel >> 5] | bit) : (p->channelBusy[channel >> 5] & ~bit);
}

// The record's operations under their peer-entry names. The mask is the
// shared-switch word, the bitmap the game-data channel set (bit n = bit n % 8
// of byte n / 8 as one bit array), the flag bits 0..5 the flags word above,
// the time-out the silence limit, the timer the silence timer.
// PeerEntryInit: id set, every other field 0 but the time-out, which the
// lockstep manager writes right after.
SessionPeer* PeerEntryInit(SessionPeer* peer, uint8_t id);
inline OnlineTimer* PeerEntryTimer(SessionPeer* peer) { return &peer->silenceTimer; }
inline constexpr uint32_t kPeerEntryMapBits = 256;
inline uint32_t OnlineTestMapBit(const SessionPeer* p, uint32_t n) {
  return n < kPeerEntryMapBits ? SessionPeerTestChannelBusy(p, uint8_t(n)) : 0u;
}
inline void OnlineSetMapBit(SessionPeer* p, uint32_t n, uint32_t value) {
  if (n < kPeerEntryMapBits) SessionPeerSetChannelBusy(p, uint8_t(n), value);
}
inline uint32_t OnlineTestBit0FieldA(const SessionPeer* p) { return SessionPeerFlag(p, 1u << 0); }
inline uint32_t OnlineTestBit1FieldA(const SessionPeer* p) { return SessionPeerFlag(p, 1u << 1); }
inline uint32_t OnlineTestBit2FieldA(const SessionPeer* p) { return SessionPeerFlag(p, 1u << 2); }
inline uint32_t OnlineTestBit3FieldA(const SessionPeer* p) { return SessionPeerFlag(p, 1u << 3); }
inline uint32_t OnlineTestBit4FieldA(const SessionPeer* p) { return SessionPeerFlag(p, 1u << 4); }
inline void OnlineSetBit0FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 0, on); }
inline void OnlineSetBit1FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 1, on); }
inline void OnlineSetBit2FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 2, on); }
inline void OnlineSetBit3FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 3, on); }
inline void OnlineSetBit4FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 4, on); }
inline void OnlineSetBit5FieldA(SessionPeer* p, uint32_t on) { SessionPeerSetFlag(p, 1u << 5, on); }
