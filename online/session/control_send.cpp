/*
 * Builds the membership control messages and hands them to the links. PostControl makes a
 * descriptor with the own key, SendControl picks the builder by kind, and the builder fills a
 * MessageBuffer that goes to the joining member's link, to the host's link or to a wider set of
 * links. The builders share the manager's exchange: joiningKey selects the joiner's link, and
 * state records how far the exchange has come. Where a builder treats a send result of -1 as a
 * lost link, DropLink closes that link and resets the exchange, so a builder must not write a new
 * state after it.
 */
#include "online/session/control_send.h"

#include <cstring>

#include "base/blob.h"
#include "online/session/control_bodies.h"
#include "online/session/control_handlers.h"
#include "online/session/member_send.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

// The test for a negative key matters because joiningKey is -1 while no exchange runs and a link
// without a member has id -1. Without it an idle exchange would match such links. The slot is not
// range-checked here; callers keep it below links.count.
bool SlotCarries(const MembershipManager* manager, uint32_t slot, int32_t key) {
  return key >= 0 && manager->links.data[slot].id == key;
}

// Confirmed means that the key table has a non-zero find result for the link's id. A missing table
// or a negative id counts as not confirmed, and the id is tested before the cast to unsigned.
bool SlotConfirmed(const MembershipManager* manager, uint32_t slot) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  const int32_t id = manager->links.data[slot].id;
  return peerKeys != nullptr && id >= 0 && FindPeerKeysRecord(peerKeys, uint32_t(id)) != 0;
}

// The first link of the joining member, or -1.
int32_t JoiningSlot(const MembershipManager* manager) {
  for (uint32_t i = 0; i < manager->links.count; ++i)
    if (SlotCarries(manager, i, manager->joiningKey)) return int32_t(i);
  return -1;
}

// Puts the exchange back to idle. joiningKey becomes -1 here, so code that still needs the key,
// such as the record removal in DropLink, has to run before this call.
void EndExchange(MembershipManager* manager) {
  manager->state = kExchangeIdle;
  manager->joiningKey = -1;
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
}

// Sends to the joining member's first link: -1 drops it; else the result.
int32_t SendToJoiner(MembershipManager* manager, const MembershipDescriptor* descriptor,
                     const MessageBuffer* buffer) {
  const int32_t slot = JoiningSlot(manager);
  // Zero stands for nothing sent, so a caller that must tell a missing link from a completed call
  // looks up JoiningSlot itself first, as SendMemberInfoReply does.
  if (slot < 0) return 0;
  const int32_t result = SendToSlot(manager, descriptor, buffer, slot);
  if (result == -1) DropLink(manager, slot);
  return result;
}

// {own key, address or zero, blob} as the first block.
void WriteOwnInfo(const MembershipManager* manager, bool withAddress, bool request, MessageBuffer* buffer) {
  MemberInfo info;
  info.key = int32_t(GetPeerKeysLocalKey());
  if (withAddress)
    info.address = manager->session.localAddress;
  else
    info.address.port = 0;  // the replies carry an all-zero address
  const uint8_t* blob = request ? manager->session.requestBlob : manager->session.memberBlob;
  const uint32_t length = request ? manager->session.requestBlobLength : manager->session.memberBlobLength;
  // A length above the block size is sent as an empty blob rather than cut short, which also keeps
  // the copy below inside info.blob.
  info.blobLength = length <= kMessageBlockBytes ? length : 0;
  std::memcpy(info.blob, blob, info.blobLength);
  WriteMemberInfoBody(info, buffer);
}

}  // namespace

void DropLink(MembershipManager* manager, int32_t slot) {
  // An out-of-range slot skips only the closing of the link; the joining member's record is still
  // removed and the exchange still ends.
  if (slot >= 0 && uint32_t(slot) < manager->links.count) {
    manager->links.data[slot].Close();
    manager->links.data[slot].connected = 0;  // no longer ready
  }
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  // The record removed is that of joiningKey, whichever link the slot names. This has to come
  // before EndExchange, which clears the key.
  if (peerKeys != nullptr && manager->joiningKey >= 0)
    PeerKeysRemoveRecord(peerKeys, uint32_t(manager->joiningKey));
  EndExchange(manager);
}

void SendControl(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  switch (descriptor->kind) {
    case kControlSlotAssigned:
      SendSlotAssigned(manager, descriptor);
      break;
    case kControlMemberPresent:
      SendMemberInfoToAll(manager, descriptor);
      break;
    case kControlMemberReply:
      SendMemberInfoReply(manager, descriptor);
      break;
    case kControlJoinRequest:
      SendJoinRequest(manager, descriptor);
      break;
    case kControlMemberInfoToJoiner:
      SendMemberInfoToJoiner(manager, descriptor);
      break;
    case kControlJoinRefused:
      SendJoinRefused(manager, descriptor);
      break;
    case kControlMemberAnnounce:
      SendMemberAnnounce(manager, descriptor);
      break;
    case kControlMemberListChunk: {
      // Rounds up so that the chunks cover every key below the bound. With 15 members per chunk, a
      // bound of 32 gives (32 + 14) / 15 = 3 chunks, and c == 2 is marked last. If a send fails,
      // DropLink clears joiningKey and the remaining chunks find no link to go to.
      const uint32_t chunks = (SessionKeyBound() + kMembersPerChunk - 1) / kMembersPerChunk;
      for (uint32_t c = 0; c < chunks; ++c) SendMemberListChunk(manager, descriptor, c, c == chunks - 1);
      break;
    }
    case kControlHostBlobRequest:
      SendHostBlobRequest(manager, descriptor);
      break;
    case kControlHostBlob:
      SendHostBlob(manager, descriptor);
      break;
    case kControlHostAnnounce:
      SendHostAnnounce(manager, descriptor);
      break;
    case kControlSequenceAck:
      SendSequenceAck(manager, descriptor);
      break;
    default:
      break;  // 11 and 13 have their own sends
  }
}

void SendSlotAssigned(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  // With joiningKey at -1 the body would hold 0xFFFFFFFF, but SendToJoiner then finds no link and
  // nothing leaves.
  WriteWordBody(uint32_t(manager->joiningKey), &buffer);
  SendToJoiner(manager, descriptor, &buffer);
}

void SendMemberInfoToAll(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteOwnInfo(manager, true, false, &buffer);
  // Results are ignored and the exchange state is left alone: one link that fails neither stops
  // the others nor ends an exchange.
  for (uint32_t i = 0; i < manager->links.count; ++i) SendToSlot(manager, descriptor, &buffer, int32_t(i));
}

void SendMemberInfoReply(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteOwnInfo(manager, false, false, &buffer);
  const int32_t slot = JoiningSlot(manager);
  // The slot is tested separately because SendToJoiner also returns 0 when there is no link, and
  // the state must not advance in that case. After -1 the state stays idle, as DropLink left it.
  if (slot >= 0 && SendToJoiner(manager, descriptor, &buffer) != -1) manager->state = kExchangeSent;
}

void SendJoinRequest(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteOwnInfo(manager, true, true, &buffer);
  // Links are tried in order until one gives a result other than 0. With results 0, 0, 1 the third
  // link takes the request and the state becomes kExchangeSent. A -1 ends the exchange at once,
  // and later links are not tried.
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const int32_t result = SendToSlot(manager, descriptor, &buffer, int32_t(i));
    if (result == 0) continue;
    if (result == -1)
      DropLink(manager, int32_t(i));
    else
      manager->state = kExchangeSent;
    return;
  }
}

void SendMemberInfoToJoiner(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteOwnInfo(manager, false, false, &buffer);
  const int32_t slot = JoiningSlot(manager);
  // Same guard as in SendMemberInfoReply, but the state reached is a different one, so the two
  // steps stay distinguishable.
  if (slot >= 0 && SendToJoiner(manager, descriptor, &buffer) != -1)
    manager->state = kExchangeMemberInfoToJoiner;
}

void SendJoinRefused(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteWordBody(manager->refuseReason, &buffer);
  // On -1 SendToJoiner has already removed the key record and ended the exchange. In the other
  // cases, including no link for the joiner, the cleanup below does it, and the member information
  // goes too. The link itself is not closed here.
  if (SendToJoiner(manager, descriptor, &buffer) == -1) return;
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (manager->joiningKey >= 0) {
    MemberInfoListRemoveKey(&manager->memberInfos, manager->joiningKey);
    if (peerKeys != nullptr) PeerKeysRemoveRecord(peerKeys, uint32_t(manager->joiningKey));
  }
  EndExchange(manager);
}

void SendMemberAnnounce(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  PeerKeyRecord record;
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys != nullptr && manager->joiningKey >= 0)
    PeerKeysCopyRecord(peerKeys, uint32_t(manager->joiningKey), &record);
  // One number per announcement, shared by all receivers, and wrapping from 255 to 0.
  manager->sequence = uint8_t(manager->sequence + 1);
  uint8_t body[kMemberAnnounceBytes] = {};
  // Layout: the entry size at 0, the key at 4, a word left zero at 8, the address at 12 and the
  // sequence in byte 56. OnMemberAnnounce reads the same offsets, so both sides must change
  // together.
  StoreBE32(body, kMemberEntryBytes);
  StoreBE32(body + 4, record.key);
  WriteAddressImage(body + 12, record.address);
  body[kMemberAnnounceBytes - 1] = manager->sequence;
  MessageBuffer buffer;
  MessageBufferSetFirst(&buffer, body, sizeof body);
  buffer.sendOption = 1;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const bool joiner = SlotCarries(manager, i, manager->joiningKey);
    if (!joiner && !SlotConfirmed(manager, i)) continue;
    // Only a failure on the joiner's link ends the exchange; the early return keeps the idle state
    // that DropLink set. A failure towards a confirmed member is passed over.
    if (SendToSlot(manager, descriptor, &buffer, int32_t(i)) == -1 && joiner) {
      DropLink(manager, int32_t(i));
      return;
    }
  }
  manager->state = kExchangeMemberAnnounced;
}

void SendMemberListChunk(MembershipManager* manager, const MembershipDescriptor* descriptor, uint32_t chunk,
                         bool last) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  MemberChunk body;
  const uint32_t bound = SessionKeyBound();
  // Chunk 1 covers keys 15 to 29, cut off at the bound. Keys without a record are skipped and the
  // entries packed together, so an entry's index says nothing about its key. A chunk without
  // entries is still sent, so the last-chunk mark gets out.
  for (uint32_t k = chunk * kMembersPerChunk; k < (chunk + 1) * kMembersPerChunk && k < bound; ++k) {
    PeerKeyRecord record;
    if (peerKeys == nullptr || PeerKeysCopyRecord(peerKeys, k, &record) == 0) continue;
    ControlMemberEntry& entry = body.entries[body.count++];
    entry.key = record.key;
    entry.hostFlag = record.key == peerKeys->announcedKey ? 1u : 0u;
    entry.address = record.address;
  }
  // Bits 0..7 the chunk, 8..15 its entries, 31 the last chunk.
  body.chunkWord = (chunk & 0xFFu) | (body.count << 8) | (last ? kLastChunkBit : 0u);
  MessageBuffer buffer;
  WriteMemberChunkBody(body, &buffer);
  const int32_t slot = JoiningSlot(manager);
  if (slot < 0) return;
  if (SendToSlot(manager, descriptor, &buffer, slot) == -1)
    DropLink(manager, slot);
  else
    manager->state = kExchangeSent;
}

void SendHostBlobRequest(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  MessageBuffer buffer;
  WriteEmptyBody(&buffer);
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    // The negative id is ruled out before the cast: -1 would turn into 0xFFFFFFFF and could equal
    // an announcedKey of that value.
    if (manager->links.data[i].id < 0 || uint32_t(manager->links.data[i].id) != peerKeys->announcedKey)
      continue;
    SendToSlot(manager, descriptor, &buffer, int32_t(i));
    // The state is set once a link with the host's key was found, whatever the send returned.
    // Without such a link it stays as it was.
    manager->state = kExchangeSent;
  }
}

void SendHostBlob(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  // A length above the limit is sent as zero, so the body never claims more than the limit.
  const uint32_t length = manager->hostBlobLength <= kMaxHostBlobBytes ? manager->hostBlobLength : 0;
  MessageBuffer buffer;
  WriteHostBlobBody(manager->hostBlob, length, &buffer);
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const bool joiner = SlotCarries(manager, i, manager->joiningKey);
    if (!joiner && !SlotConfirmed(manager, i)) continue;
    if (SendToSlot(manager, descriptor, &buffer, int32_t(i)) == -1 && !joiner) {
      DropLink(manager, int32_t(i));
      return;
    }
  }
  uint32_t delivered = length;
  // The local listeners get the blob from the built message, just past its head, so they see the
  // same bytes as the members. The length goes through a local copy.
  PeerSlotsNotifyC(GetPeerSlotBroadcaster(), buffer.first + kHostBlobHeadBytes, &delivered);
  manager->state = kExchangeHostBlobArrived;
}

void SendHostAnnounce(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteEmptyBody(&buffer);
  for (uint32_t i = 0; i < manager->links.count; ++i)
    if (SlotCarries(manager, i, manager->joiningKey) || SlotConfirmed(manager, i))
      SendToSlot(manager, descriptor, &buffer, int32_t(i));
}

void SendSequenceAck(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  MessageBuffer buffer;
  WriteSequenceAckBody(manager->sequence, &buffer);
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    if (manager->links.data[i].id < 0 || uint32_t(manager->links.data[i].id) != peerKeys->announcedKey)
      continue;
    SendToSlot(manager, descriptor, &buffer, int32_t(i));
    // One acknowledgement is enough, so the loop stops at the first link with the host's key,
    // unlike SendHostBlobRequest.
    return;
  }
}

MembershipDescriptor ControlDescriptor(uint8_t kind) {
  // One byte carries the sender, so only keys up to 255 are told apart. HandleLinkControl refuses
  // links bound to larger ones.
  return MembershipDescriptor{kMembershipChannelControl, kind, 0, uint8_t(GetPeerKeysLocalKey())};
}

void PostControl(MembershipManager* manager, uint8_t kind) {
  const MembershipDescriptor descriptor = ControlDescriptor(kind);
  SendControl(manager, &descriptor);
}

void PostMemberInfoReply(MembershipManager* manager) { PostControl(manager, kControlMemberReply); }

void PostHostBlobRequest(MembershipManager* manager) { PostControl(manager, kControlHostBlobRequest); }

void PostHostBlob(MembershipManager* manager) { PostControl(manager, kControlHostBlob); }

void AnnounceSelfAsHost(MembershipManager* manager) {
  const MembershipDescriptor descriptor = ControlDescriptor(kControlHostAnnounce);
  SendControl(manager, &descriptor);
  PeerSlotsNotifyI(GetPeerSlotBroadcaster(), descriptor.sender);
}
