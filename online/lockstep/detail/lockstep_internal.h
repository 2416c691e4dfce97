// Helpers shared by the lockstep manager's units: message construction,
// header fields, the drop of hostile messages and the relay choice.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/blob.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/peer/peer_message.h"

namespace lockstep_detail {

// A message under construction: a peer message whose wire bytes have room
// for any control message and the bytes after it, and its size.
struct WireMessage : PeerMessage {
  WireMessage() = default;
  WireMessage(const WireMessage& other) : PeerMessage(), size(other.size) {
    std::memcpy(bytes, other.bytes, sizeof(bytes));
  }
  uint8_t* Wire() override { return bytes; }
  uint8_t bytes[276] = {};
  uint32_t size = 0;
};

// A control message of `kind` as its peer-message constructor builds it (the
// field and the bytes it leaves 0); `size` above the kind's own size makes
// room for the bytes that follow a kind-16 message.
inline WireMessage ControlMessage(uint32_t kind, uint32_t size) {
  WireMessage m;
  const uint32_t own = WritePeerControl(kind, m.bytes);
  if (size > own) m.bytes[1] = uint8_t(size);
  m.size = size > own ? size : own;
  return m;
}

// Queues it from the local console, marking the datagram pending.
inline uint32_t Send(LockstepManager* lockstep, const WireMessage& m) {
  return LockstepQueueMessage(lockstep, lockstep->localId, m.bytes, m.size, 0);
}

// The sender travels in the packet header's flag bits.
inline uint8_t HolderSender(const uint8_t* holder) { return uint8_t(PeerPacketFlags(holder)); }

// Counts and logs a dropped peer message; answers the bytes to consume.
int32_t Drop(LockstepManager* lockstep, const char* why, int32_t consumed);

// The sender of a frame-bound or set-up message, or null when the id may not
// speak in this session (16 or above, beyond the session's ids, the local
// console's own id, or a registered peer that uses another connection).
SessionPeer* TrustedSender(LockstepManager* lockstep, const uint8_t* holder);
// The id check alone (for messages that may come before the peer exists).
bool SenderIdValid(const LockstepManager* lockstep, const uint8_t* holder);
// The id check, and a registered peer of that id (if any) on this
// connection.
bool SenderConsistent(LockstepManager* lockstep, const uint8_t* holder);

// The lowest participant that is not closed and not leaving, other than
// `except`; 255 when none.
uint8_t LowestActiveParticipant(const LockstepManager* lockstep, uint8_t except);
SessionPeer* LocalPeer(const LockstepManager* lockstep);

}  // namespace lockstep_detail
