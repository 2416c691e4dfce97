// The receiving side of the notification manager's peer messages (types 6
// to 25): what each payload holds and what the manager changes when it
// arrives. Payloads are a peer's bytes: every read is checked, a raw value
// is taken only when the payload has exactly its length, and nothing
// changes before the last read succeeded.
#include "base/blob.h"
#include "online/managers/user_manager.h"
#include "online/service/notification_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"

namespace {

// A tagged payload as a readable buffer; a non-null payload of length 0
// cannot be read.
bool LoadTagged(TaggedBuffer* buffer, const uint8_t* data, uint32_t length) {
  if (data == nullptr) return false;
  return TaggedBufferAssign(buffer, data, length) != 0;
}

}  // namespace

// Returns 1 when a message was handled and 0 when it was refused. Types outside 6 to 25 are
// refused at once, and 11, 12 and 13, which have no case, end in the default.
uint32_t DispatchPeerMessage(NotificationManager* nm, uint32_t sender, uint32_t type, const uint8_t* data,
                             uint32_t length) {
  if (type < 6 || type > 25) return 0;
  UserManager* users = GetUserManager();
  switch (type) {
    case 6:
      return HandlePeerValueMessage(nm, sender, data, length);
    case 8:
      return HandlePeerJoinMessage(nm, sender, data, length);
    case 9:
      return HandlePeerStateMessage(nm, sender, data, length);
    case 10:
      return HandlePeerByteMessage(nm, sender, data, length);
    case 14:
      return HandlePeerQuitMessage(nm, sender);
    case 15:
      return HandlePeerLeaveMessage(nm, sender);
    case 20:
      return HandlePeerBlockMessage(nm, sender, data, length);
    case 21:
      return HandlePeerDataMessage(nm, sender, data, length);
    case 16:
    case 17:
    case 18:
    case 19:
      return HandleStatusMessage(nm, type, sender, data, length);
    case 24:
    case 25:
      return HandleClockMessage(nm, type, sender, data, length);
    case 7:
      // The sender is added without a search for an earlier entry, so a peer that sends twice is
      // listed twice.
      if (users != nullptr) PtrVectorPushBack(&users->messagePeers, &sender);
      return 1;
    case 22:
    case 23: {
      // This console's own start or stop message changes nothing here but still counts as handled.
      if (sender == GetPeerKeysLocalKey()) return 1;
      // Type 22 gives action 1 and event value 1; type 23 gives action 2 and event value 0. The
      // counter below goes up for both, also when there is no dispatcher.
      nm->pendingAction = type == 22 ? 1 : 2;
      if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->RaiseStartStopEvent(type == 22 ? 1 : 0);
      ++nm->actionCounter;
      return 1;
    }
    default:
      return 0;
  }
}

uint32_t HandlePeerValueMessage(NotificationManager*, uint32_t sender, const uint8_t* data, uint32_t length) {
  TaggedBuffer buffer(2);
  uint32_t value = 0;
  if (!LoadTagged(&buffer, data, length) || !TaggedBufferReadUInt(&buffer, &value)) return 0;
  UserManager* users = GetUserManager();
  // Unlike the join, state and byte messages, this one is refused when there is no user manager.
  if (users == nullptr) return 0;
  SetUserPeerValue(users, sender, value);
  RemoveActiveUserEntry(users, sender);
  return 1;
}

uint32_t HandlePeerJoinMessage(NotificationManager*, uint32_t sender, const uint8_t* data, uint32_t length) {
  TaggedBuffer buffer(1);
  uint32_t state = kUserEntryNone;
  uint32_t value = 0;
  if (!LoadTagged(&buffer, data, length) || !TaggedBufferReadUInt(&buffer, &state) ||
      !TaggedBufferReadUInt(&buffer, &value))
    return 0;
  if (UserManager* users = GetUserManager()) JoinUserEntry(users, sender, state, value);
  return 1;
}

// The peer to change is named in the payload, state after it, in the order SendPeerState writes
// them; the sender is not used.
uint32_t HandlePeerStateMessage(NotificationManager*, uint32_t, const uint8_t* data, uint32_t length) {
  TaggedBuffer buffer(1);
  uint32_t peer = 0;
  uint32_t state = kUserEntryNone;
  if (!LoadTagged(&buffer, data, length) || !TaggedBufferReadUInt(&buffer, &peer) ||
      !TaggedBufferReadUInt(&buffer, &state))
    return 0;
  UserManager* users = GetUserManager();
  if (users == nullptr) return 1;
  // State 3 stands for a removal, as AnnouncePeerRemoved sends it, and runs the same local steps
  // as on the sending console.
  if (state == 3)
    RemovePeerLocally(peer);
  else
    SetUserEntryState(users, peer, state);
  return 1;
}

// Shared by the receiving side and the announcing functions, so that both ends make the same
// changes. Flag 2 marks this way of going; a leave sets flag 3 and a quit flag 4.
void RemovePeerLocally(uint32_t peer) {
  UserManager* users = GetUserManager();
  if (users == nullptr) return;
  SetUserEntryState(users, peer, kUserEntryNone);
  RemoveActiveUserEntry(users, peer);
  SetUserEntryFlag(users, peer, 2, 1);
}

uint32_t HandlePeerByteMessage(NotificationManager*, uint32_t sender, const uint8_t* data, uint32_t length) {
  TaggedBuffer buffer(2);
  uint8_t value = 0;
  if (!LoadTagged(&buffer, data, length) || !TaggedBufferReadByte(&buffer, &value)) return 0;
  if (UserManager* users = GetUserManager()) {
    // The value is stored before its flag is set, so the flag never stands for a byte that has not
    // been written yet.
    SetUserByteValue(users, sender, value);
    SetUserByteFlag(users, sender, 1);
  }
  return 1;
}

// A quit takes the peer off the active list but leaves its entry state as it was; a leave also
// resets that state.
uint32_t HandlePeerQuitMessage(NotificationManager*, uint32_t sender) {
  if (UserManager* users = GetUserManager()) {
    RemoveActiveUserEntry(users, sender);
    SetUserEntryFlag(users, sender, 4, 1);
  }
  return 1;
}

uint32_t HandlePeerLeaveMessage(NotificationManager*, uint32_t sender) {
  if (UserManager* users = GetUserManager()) {
    RemoveActiveUserEntry(users, sender);
    SetUserEntryState(users, sender, kUserEntryNone);
    SetUserEntryFlag(users, sender, 3, 1);
  }
  return 1;
}

// Returns 1 on every path: a payload of the wrong length is passed over, not refused.
uint32_t HandleStatusMessage(NotificationManager*, uint32_t type, uint32_t, const uint8_t* data,
                             uint32_t length) {
  UserManager* users = GetUserManager();
  if (users == nullptr) return 1;
  switch (type) {
    case 16:
      // The value is read only from a payload of exactly its two bytes.
      if (data != nullptr && length == 2) {
        // Assignment, not an added bit: type 16 drops the bits that types 18 and 19 had set. For
        // example, 3 becomes 0xB after type 18 and 0x1B after a non-zero type 19, and the next
        // type 16 brings it back to 3.
        users->statusWord = 3;
        users->statusShort = LoadBE16(data);
      }
      break;
    case 17:
      ++users->statusCount;
      break;
    case 18:
      ++users->statusCount;
      users->statusWord |= 8;
      break;
    case 19:
      if (data != nullptr && length == 4) users->statusWord |= LoadBE32(data) != 0 ? 0x10 : 0x20;
      break;
    default:
      break;
  }
  return 1;
}

uint32_t HandlePeerBlockMessage(NotificationManager*, uint32_t, const uint8_t* data, uint32_t length) {
  UserManager* users = GetUserManager();
  // When the block cannot be stored, the game learns it through an error event raised for the
  // local peer; the message still counts as handled.
  if (users != nullptr && !StoreUserBlockA(users, data, length)) {
    if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
      d->RaisePeerErrorEvent(GetPeerKeysLocalKey(), 0x20000002);
  }
  return 1;
}

uint32_t HandlePeerDataMessage(NotificationManager* nm, uint32_t sender, const uint8_t* data,
                               uint32_t length) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr) return 0;
  NameAndId record;
  // Listeners are given the sender's id, not its index, so a sender without a record cannot be
  // reported.
  if (!SessionPeersFillRecord(sessionPeers, sender, &record)) return 0;
  TaggedBuffer buffer(1);
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t hasBlock = 0;
  if (!LoadTagged(&buffer, data, length) || !TaggedBufferReadUInt(&buffer, &a) ||
      !TaggedBufferReadUInt(&buffer, &b) || !TaggedBufferReadBool(&buffer, &hasBlock))
    return 0;
  // The block lives on the stack and its size is the limit handed to the read, so the pointer
  // given to the listeners is good only during the broadcast.
  uint8_t block[1024] = {};
  uint32_t blockLength = 0;
  if (hasBlock == 1 && !TaggedBufferReadBlob(&buffer, block, &blockLength, sizeof block)) return 0;
  return BroadcastDataListeners(nm, a, &record.id, b, hasBlock == 1 ? block : nullptr,
                                hasBlock == 1 ? blockLength : 0);
}

// Types 24 and 25 are treated alike. The payload is four raw big-endian bytes, as SendClockMessage
// writes them, not a tagged buffer.
uint32_t HandleClockMessage(NotificationManager* nm, uint32_t, uint32_t, const uint8_t* data,
                            uint32_t length) {
  if (length != 4 || data == nullptr) return 0;
  const uint32_t v = LoadBE32(data);
  const uint32_t l = nm->localClock;
  const uint32_t b = nm->transportValue;
  // A lead of up to 60 beyond the transport value is tolerated. With a local clock of 1000, a
  // received 900 and a transport value of 20, the bound is 980, so the delta is 80; a local clock
  // of 980 would change nothing.
  if (l > v + b + 60) {
    const uint32_t delta = l - b - v;
    // The counter is only raised here, so of several peers the one furthest behind decides;
    // ClockSyncStep counts it down.
    if (nm->holdCounter < delta) nm->holdCounter = delta;
    // The final clock (type 25) is capped as the periodic one is: a peer's
    // clock far behind must not freeze this console's game.
    if (nm->holdCounter > kHoldFramesCap) nm->holdCounter = kHoldFramesCap;
  }
  return 1;
}
