// The sending side of the notification manager's peer messages: free-form
// data (type 21) to one peer, the host or everyone; a peer's new state (type
// 9); the local clock (types 24 and 25) and the per-frame clock step that
// counts the hold counter down.
#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/service/notification_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"

namespace {

// The order must match the reads in HandlePeerDataMessage: the two words, the flag, then the
// block. With a null block the flag is 0, nothing follows it and the length is ignored.
bool WriteDataPayload(TaggedBuffer* buffer, uint32_t a, uint32_t b, const uint8_t* block, uint32_t length) {
  if (!TaggedBufferWriteUInt(buffer, a) || !TaggedBufferWriteUInt(buffer, b)) return false;
  if (!TaggedBufferWriteBool(buffer, block != nullptr ? 1 : 0)) return false;
  if (block != nullptr && !TaggedBufferWriteBlob(buffer, block, length)) return false;
  return true;
}

using PeerSend = uint32_t (*)(SessionPeerManager* manager, uint32_t type, const void* data, uint32_t length,
                              uint32_t bodyFlag, uint32_t reliable, uint32_t minimum);

// Type 21 (a, b, the block when there is one) through `send`: 1 when it went.
uint32_t SendDataThrough(PeerSend send, uint32_t a, uint32_t b, const uint8_t* block, uint32_t length,
                         uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr) return 0;
  TaggedBuffer buffer(1);
  // The payload is complete before anything is sent, so a failed write sends nothing.
  if (!WriteDataPayload(&buffer, a, b, block, length)) return 0;
  return send(sessionPeers, 21, buffer.data, buffer.size, bodyFlag, reliable, minimum) != 0 ? 1 : 0;
}

// The type-9 recipients: members the user manager accepts as recipients.
bool IsRecipient(const UserManager* users, uint32_t i) {
  // The index must have a record in the transport before the user manager is asked about it.
  return FindPeerKeysRecordThunk(GetTransportBridge(), i) != 0 && IsUserEntryRecipient(users, i) != 0;
}

// Type 9 (peer, state) to every recipient, stopping at the first failure.
uint32_t SendPeerState(uint32_t peer, uint32_t state) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (sessionPeers == nullptr || users == nullptr) return 0;
  for (uint32_t i = 0; i < sessionPeers->peerCount; ++i) {
    if (!IsRecipient(users, i)) continue;
    TaggedBuffer buffer(1);
    if (!TaggedBufferWriteUInt(&buffer, peer) || !TaggedBufferWriteUInt(&buffer, state)) return 0;
    // A 0 does not mean that nobody was told: recipients before the failing one have already been
    // sent the state. With no recipients at all the result is 1.
    if (!SessionPeersSendTo(sessionPeers, i, 9, buffer.data, buffer.size, 1, 1, 0)) return 0;
  }
  return 1;
}

}  // namespace

uint32_t SendPeerDataAll(NotificationManager*, uint32_t a, uint32_t b, const uint8_t* block, uint32_t length,
                         uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendDataThrough(SessionPeersSendA, a, b, block, length, bodyFlag, reliable, minimum);
}

uint32_t SendPeerDataHost(NotificationManager*, uint32_t a, uint32_t b, const uint8_t* block, uint32_t length,
                          uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  return SendDataThrough(SessionPeersSendB, a, b, block, length, bodyFlag, reliable, minimum);
}

uint32_t SendPeerDataTo(NotificationManager*, uint32_t a, const Id64* id, uint32_t b, const uint8_t* block,
                        uint32_t length, uint32_t bodyFlag, uint32_t reliable, uint32_t minimum) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr || id == nullptr) return 0;
  // The peer count serves as the not-found mark, since valid indexes end one below it. Peers whose
  // record cannot be filled are passed over.
  uint32_t target = sessionPeers->peerCount;
  for (uint32_t i = 0; i < sessionPeers->peerCount; ++i) {
    NameAndId record;
    if (SessionPeersFillRecord(sessionPeers, i, &record) && Id64Equals(&record.id, id)) {
      target = i;
      break;
    }
  }
  if (target == sessionPeers->peerCount) return 0;
  TaggedBuffer buffer(1);
  if (!WriteDataPayload(&buffer, a, b, block, length)) return 0;
  return SessionPeersSendTo(sessionPeers, target, 21, buffer.data, buffer.size, bodyFlag, reliable,
                            minimum) != 0
             ? 1
             : 0;
}

uint32_t BroadcastPeerState(NotificationManager*, uint32_t peer, uint32_t state) {
  return SendPeerState(peer, state);
}

// Changes the local entry first, then sends state 1 to the others. The result is 0 on every path,
// so it does not tell whether the send worked.
uint32_t AnnouncePeerInPlay(NotificationManager*, uint32_t peer) {
  UserManager* users = GetUserManager();
  if (users == nullptr || GetSessionPeerManager() == nullptr) return 0;
  SetUserEntryState(users, peer, kUserEntryInPlay);
  SendPeerState(peer, 1);
  return 0;
}

uint32_t AnnouncePeerParticipant(NotificationManager* nm, uint32_t peer) {
  UserManager* users = GetUserManager();
  if (users == nullptr || GetSessionPeerManager() == nullptr) return 0;
  SetUserEntryState(users, peer, kUserEntryParticipant);
  // The 2 is the value the receivers store as the entry's state, in the same way as the 1 for a
  // peer in play.
  BroadcastPeerState(nm, peer, 2);
  return 0;
}

uint32_t AnnouncePeerRemoved(NotificationManager* nm, uint32_t peer) {
  // Sent before the local removal, so the recipient test still sees the peer's entry unchanged.
  BroadcastPeerState(nm, peer, 3);
  RemovePeerLocally(peer);
  return 0;
}

uint32_t AnnouncePeerRemovedEvent(NotificationManager* nm, uint32_t peer, uint32_t reason) {
  // Without both managers nothing happens, not even the event.
  if (GetUserManager() == nullptr || GetSessionPeerManager() == nullptr) return 0;
  BroadcastPeerState(nm, peer, 3);
  RemovePeerLocally(peer);
  // The event carries a code, not the reason itself: reasons 1 and 5 both give 0x10000006, and
  // reason 0 gives 0.
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
    d->RaisePeerRemovedEvent(peer, reason != 0 ? 0x10000006 : 0);
  return 0;
}

void SendClockMessage(NotificationManager*, uint32_t final) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (sessionPeers == nullptr || users == nullptr || core == nullptr) return;
  if (SessionPeersGetLinkWord(sessionPeers) != 0) return;
  uint8_t clock[4];
  // The clock is read once, so every recipient of this round gets the same value.
  StoreBE32(clock, NetworkCoreForwardLockstepB(core));
  // Runs over all user slots, not just the peer count, and leaves out those without a net session
  // or refused by the user manager. A failed send does not stop the others.
  for (uint32_t i = 0; i < kUserPeerCount; ++i) {
    if (SessionPeersQueryNetSession(sessionPeers, i) && UserManagerPeerCheckA(users, i))
      SessionPeersSendTo(sessionPeers, i, final != 0 ? 25 : 24, clock, 4, 1, 1, 0);
  }
}

void ClockSyncStep(NotificationManager* nm) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (sessionPeers == nullptr || users == nullptr || users->sessionState != 3) return;
  const uint32_t local = GetPeerKeysLocalKey();
  if (UserManagerPeerCheckA(users, local)) {
    // Counted down before the flag is set, so the flag falls in the step that reaches zero: a
    // counter of 3 gives 1, 1, 0 over three steps. At zero the flag is written as 0 again each
    // step.
    if (nm->holdCounter != 0) --nm->holdCounter;
    if (NetworkCoreManager* core = GetNetworkCoreManager())
      NetworkCoreSetNetSessionValueB(core, nm->holdCounter != 0 ? 1 : 0);
  }
  if (users->timeSyncEnabled != 0 && UserManagerPeerCheckB(users, local)) {
    // One step starts the timer, and a later one that finds more than the period elapsed sends the
    // clock and resets the timer. The step after that starts it again, so the gap between two
    // messages is always longer than the period.
    if (!nm->clockTimer.running) {
      TimerStart(&nm->clockTimer);
    } else if (TimerElapsed(&nm->clockTimer) > users->timeSyncPeriod) {
      SendClockMessage(nm, 0);
      TimerStop(&nm->clockTimer);
      ClearTriple(&nm->clockTimer);
    }
  }
}

// Only the counter is reset; the network core's flag follows at the next ClockSyncStep that gets
// as far as the countdown.
void ClearHoldFrames(NotificationManager* nm) { nm->holdCounter = 0; }
