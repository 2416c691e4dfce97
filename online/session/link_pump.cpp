/*
 * Takes messages off the connected remote links and applies them to the membership state.
 * ProcessLinks reads each link until it is empty and splits by channel: application messages are
 * queued on the link and offered to DeliverInbound, the rest goes to HandleLinkControl, which
 * checks the sender against the link's key before it calls a handler. Handlers return 1 when they
 * applied a message and 0 when they refused it. Member-left notices that come too early are kept
 * in the manager's held list, and ApplyHeldControls tries the held entries again later. Binding a
 * link's id comes before the replies, because the senders find links by that id.
 */
#include "online/session/link_pump.h"

#include <cstring>

#include "base/blob.h"
#include "online/root/online_log.h"
#include "online/session/control_bodies.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_queries.h"
#include "online/session/membership_update.h"
#include "online/transport_bridge.h"

namespace {

// The unsigned form of link id -1, so a link without a member maps to it by a plain cast.
constexpr uint32_t kPumpNoKey = 0xFFFFFFFFu;
// Where the member entry and the sequence byte lie in a member announcement.
constexpr uint32_t kAnnounceEntryAt = 4;
// The entry starts at 4 and takes 52 bytes, so the sequence is byte 56, the last of the 57.
constexpr uint32_t kAnnounceSequenceAt = 56;

// Returns 0 so that a handler can refuse and log in a single return statement.
uint32_t RefuseLinkControl(uint8_t kind, uint32_t sender) {
  OnlineLog().debug("membership: control kind {} from member {} on a link refused", kind, sender);
  return 0;
}

bool IsGatedKind(uint8_t kind) {
  return kind != kControlMemberLeft && kind != kControlHostAnnounce && kind != kControlAddressAnnounce;
}

// Another link below the slot bound than `slot` carries the key.
bool OtherLinkCarries(const MembershipManager* manager, int32_t slot, int32_t key) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i)
    if (int32_t(i) != slot && manager->links.data[i].id == key) return true;
  return false;
}

// A member the host announced whose link has not come yet: known, not yet
// confirmed, not ourselves, and on no other link.
bool AwaitedMember(const MembershipManager* manager, int32_t slot, uint32_t key) {
  // The range test comes first, so the casts to a signed key below only see keys under the bound.
  return key < SessionKeyBound() && key != MembershipOwnKey() && IsKnownMember(int32_t(key)) &&
         !IsConfirmedMember(int32_t(key)) && !OtherLinkCarries(manager, slot, int32_t(key));
}

// The member-information kinds that answer the joining console.
uint32_t OnMemberInfoReply(MembershipManager* manager, uint32_t sender,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  // Accepted only while our own join is pending, and only when the key in the body is the key of
  // the link it came on, so a member cannot supply information for another.
  MemberInfo info;
  if (!manager->ownJoinPending || !ReadMemberInfoBody(*buffer, &info) || info.key < 0 ||
      uint32_t(info.key) != sender)
    return RefuseLinkControl(descriptor->kind, sender);
  MemberInfoListAddIfAbsent(manager, &info);
  return 1;
}

uint32_t OnHostBlobRequest(MembershipManager* manager, uint32_t sender,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  // Only on the host, from the member whose join is under way.
  if (peerKeys == nullptr || peerKeys->localKey != peerKeys->announcedKey || manager->joiningKey < 0 ||
      sender != uint32_t(manager->joiningKey) || buffer->firstLength == 0)
    return RefuseLinkControl(descriptor->kind, sender);
  // The listeners fill hostBlob and its length, with the block size given as capacity. Nothing is
  // sent here; the state tells that the blob is ready.
  PeerSlotsNotifyB(GetPeerSlotBroadcaster(), manager->hostBlob, &manager->hostBlobLength, kMessageBlockBytes);
  // A reported length above the capacity cannot describe the buffer, so the blob then counts as
  // empty.
  if (manager->hostBlobLength > kMessageBlockBytes) manager->hostBlobLength = 0;
  manager->state = kExchangeHostBlobFilled;
  return 1;
}

uint32_t OnLinkMemberLeft(MembershipManager* manager, uint32_t sender, const MembershipDescriptor* descriptor,
                          const MessageBuffer* buffer) {
  uint32_t key = 0;
  if (!ReadWordBody(*buffer, &key)) return RefuseLinkControl(descriptor->kind, sender);
  // A notice that is not allowed yet may become so later, so it is held. Keys out of range and our
  // own key are never held. The result is 0 even for a held notice, since nothing has been
  // applied.
  if (!MemberLeftAllowed(manager, sender, key)) {
    if (key < SessionKeyBound() && key != MembershipOwnKey())
      HoldControl(manager, kControlMemberLeft, sender, key);
    return RefuseLinkControl(descriptor->kind, sender);
  }
  ApplyMemberLeftNotice(manager, key);
  return 1;
}

}  // namespace

void ApplyMemberLeftNotice(MembershipManager* manager, uint32_t key) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr || PeerKeysIndexOfKey(peerKeys, key) < 0) return;
  // Must run before the record is removed, as the lookup that decides whether the listeners hear
  // of it reads that record.
  if (FindPeerKeysRecord(peerKeys, key) != 0)
    PeerSlotsNotifyE(GetPeerSlotBroadcaster(), key, kMemberLostNotice);
  PtrVectorPushBack(&manager->departedKeys, &key);
  // From here on the key has no record, so a second notice for it returns at the top and does not
  // enter departedKeys twice.
  PeerKeysRemoveRecord(peerKeys, key);
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    // All links with the key are released, not just the first. With id -1 a link counts as having
    // no member, and its later messages face the stricter checks for such links.
    if (link.id < 0 || uint32_t(link.id) != key) continue;
    link.linkCode = 0;
    link.Close();
    link.id = -1;
  }
}

void HoldControl(MembershipManager* manager, uint8_t kind, uint32_t sender, uint32_t key) {
  for (uint32_t i = 0; i < manager->heldCount; ++i) {
    const HeldControl& h = manager->held[i];
    // A repeat leaves the first entry and its timer untouched, so resending a notice does not
    // prolong its life.
    if (h.kind == kind && h.sender == sender && h.key == key) return;
  }
  if (manager->heldCount == kHeldControlCount) {
    // Entries are in order of arrival, so shifting down by one overwrites the oldest at index 0
    // and frees the last place.
    for (uint32_t i = 1; i < kHeldControlCount; ++i) manager->held[i - 1] = manager->held[i];
    --manager->heldCount;
  }
  HeldControl& h = manager->held[manager->heldCount++];
  h.kind = kind;
  h.sender = sender;
  h.key = key;
  // The place may still hold the timer of an earlier entry, so it is cleared before it starts.
  ClearTriple(&h.since);
  TimerStart(&h.since);
}

// Filters the list in place. With four entries of which the second is applied, entries 2 and 3
// move to 1 and 2 and heldCount becomes 3. kept never passes i, so no unread entry is overwritten
// and the order by age survives, which HoldControl relies on.
void ApplyHeldControls(MembershipManager* manager) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < manager->heldCount; ++i) {
    const HeldControl h = manager->held[i];
    // An expired entry counts as done without being applied, because both branches below require
    // !done.
    bool done = TimerElapsed(&h.since) > kHeldControlLimitSeconds;
    if (!done && h.kind == kControlMemberLeft && MemberLeftAllowed(manager, h.sender, h.key)) {
      ApplyMemberLeftNotice(manager, h.key);
      done = true;
    } else if (!done && h.kind == kControlHostAnnounce && HostAnnounceAllowed(manager, h.sender)) {
      PeerKeyTable* peerKeys = GetPeerKeyTable();
      peerKeys->announcedKey = h.sender;
      // Sent after announcedKey is set, so listeners that look at the table already find the new
      // host there.
      PeerSlotsNotifyI(GetPeerSlotBroadcaster(), h.sender);
      done = true;
    }
    if (!done) manager->held[kept++] = h;
  }
  manager->heldCount = kept;
}

namespace {

uint32_t OnAddressAnnounce(MembershipManager* manager, int32_t slot, uint32_t sender,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  PeerLink& link = manager->links.data[slot];
  PeerAddress address;
  if (!ReadAddressBody(*buffer, &address)) return RefuseLinkControl(descriptor->kind, sender);
  // A repeat is accepted without effect, which keeps assignableSlots from counting the same link
  // twice.
  if (link.addressKnown) return 1;
  // The address a console announces must be the one its datagrams come
  // from: nobody points the others at a third console.
  if (std::memcmp(address.block, link.connection.peerAddress.block, kPeerAddressBlockBytes) != 0)
    return RefuseLinkControl(descriptor->kind, sender);
  PeerAddressCopy(&link.info.peer, &address);
  link.addressKnown = 1;
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  // On the host, a link without a member whose address is now known adds one assignable slot. The
  // test against kPumpNoKey is needed because a local and an announced key that both hold
  // 0xFFFFFFFF would otherwise compare equal and pass for the host.
  if (peerKeys != nullptr && peerKeys->localKey != kPumpNoKey &&
      peerKeys->localKey == peerKeys->announcedKey && link.id == -1)
    ++manager->assignableSlots;
  return 1;
}

// A link without a key: only the kinds that bind it.
bool UnkeyedLinkMayTake(const MembershipManager* manager, int32_t slot,
                        const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  const PeerLink& link = manager->links.data[slot];
  switch (descriptor->kind) {
    // Taken only while our own join waits for its key, only from the link whose peer address is
    // the session's host address, and only until a slot has been assigned.
    case kControlSlotAssigned:
      return manager->ownJoinPending != 0 && manager->slotAssigned == 0 &&
             PeerAddressEquals(&link.info.peer, &manager->session.hostAddress) &&
             descriptor->sender < SessionKeyBound();
    // The body and the descriptor must name the same key, and it must be a member we still await.
    // The host does not take a presentation on a link without a key.
    case kControlMemberPresent: {
      MemberInfo info;
      return ReadMemberInfoBody(*buffer, &info) && info.key >= 0 &&
             uint32_t(info.key) == descriptor->sender && MembershipHostKey() != MembershipOwnKey() &&
             AwaitedMember(manager, slot, descriptor->sender);
    }
    // Gives the link no key; OnAddressAnnounce compares the address with the connection itself.
    case kControlAddressAnnounce:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MemberInfoListAddIfAbsent(MembershipManager* manager, const MemberInfo* info) {
  // The first information for a key wins; a later one with other contents is ignored.
  for (const MemberInfoNode* node = manager->memberInfos.first; node != nullptr; node = node->next)
    if (node->info.key == info->key) return;
  // If no node could be created, the list stays as it was.
  if (MemberInfoNode* node = MemberInfoNodeCreate(&manager->memberInfos, info))
    MemberInfoListAppend(&manager->memberInfos, node);
}

uint32_t OnMemberInfo(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                      const MessageBuffer* buffer) {
  MemberInfo info;
  // A member presents only itself, and only while it joins.
  if (!ReadMemberInfoBody(*buffer, &info) || info.key < 0 || uint32_t(info.key) != senderKey ||
      senderKey >= SessionKeyBound() || IsConfirmedMember(info.key))
    return RefuseLinkControl(descriptor->kind, senderKey);
  // Set before the reply is posted, because the reply looks for the link that carries joiningKey.
  // HandleLinkControl has bound that link's id by then.
  manager->joiningKey = info.key;
  MemberInfoListAddIfAbsent(manager, &info);
  PostMemberInfoReply(manager);
  return 1;
}

uint32_t OnMemberAnnounce(MembershipManager* manager, uint32_t senderKey,
                          const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  // A length above the block size becomes an empty view, which the size test below refuses. That
  // test also comes before the first read, so the fixed offsets lie inside the body.
  const ByteView body(buffer->first, buffer->firstLength <= kMessageBlockBytes ? buffer->firstLength : 0);
  if (peerKeys == nullptr || body.size() != kMemberAnnounceBytes || *body.BE32(0) != kMemberEntryBytes ||
      !ControlFromHost(manager, senderKey))
    return RefuseLinkControl(descriptor->kind, senderKey);
  const uint32_t k = *body.BE32(kAnnounceEntryAt);
  // The sender has passed as the host, and it may not announce itself as the new member.
  if (k >= SessionKeyBound() || k == senderKey) return RefuseLinkControl(descriptor->kind, senderKey);
  // Only an announcement that passed the checks restarts the timer, so refused ones cannot keep an
  // exchange alive.
  RestartExchangeTimer(manager);
  PeerAddress address;
  // Skips the 4-byte key and the 4-byte word after it; the address image starts at body offset 12.
  ReadAddressImage(body.data() + kAnnounceEntryAt + 8, &address);
  // A key that already has a record only gets the new address, so a repeated announcement adds no
  // second record.
  if (PeerKeysIndexOfKey(peerKeys, k) < 0) {
    PeerKeyRecord record;
    record.key = k;
    PeerAddressCopy(&record.address, &address);
    PeerKeysAddRecord(peerKeys, &record);
  } else {
    PeerKeysSetAddress(peerKeys, k, &address);
  }
  // Stored before the acknowledgement is sent, since SendSequenceAck takes its number from
  // manager->sequence.
  manager->sequence = *body.U8(kAnnounceSequenceAt);
  const MembershipDescriptor ack = ControlDescriptor(kControlSequenceAck);
  SendControl(manager, &ack);
  // The announcement names ourselves, so our own information joins the list from the session's
  // member blob. A length above the block size gives an empty blob.
  if (k == peerKeys->localKey) {
    MemberInfo own;
    own.key = int32_t(k);
    own.blobLength =
        manager->session.memberBlobLength <= kMessageBlockBytes ? manager->session.memberBlobLength : 0;
    if (own.blobLength != 0) std::memcpy(own.blob, manager->session.memberBlob, own.blobLength);
    MemberInfoListAddIfAbsent(manager, &own);
  }
  return 1;
}

uint32_t HandleLinkControl(MembershipManager* manager, int32_t slot, uint32_t controlOff,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  if (slot < 0 || uint32_t(slot) >= manager->links.count) return 0;
  const uint8_t kind = descriptor->kind;
  const int32_t bound = manager->links.data[slot].id;
  const uint32_t key = bound >= 0 ? uint32_t(bound) : kPumpNoKey;
  // With controlOff set, gated kinds are dropped before the sender check and without a log line.
  // The message is already off the link, so it is not seen again.
  if (controlOff != 0 && IsGatedKind(kind)) return 0;
  // Who sent it: the key the link carries, or, on a link without one, only
  // the kinds that bind it.
  if (bound >= 0 ? descriptor->sender != uint8_t(bound) || uint32_t(bound) > 0xFF
                 : !UnkeyedLinkMayTake(manager, slot, descriptor, buffer))
    return RefuseLinkControl(kind, descriptor->sender);
  switch (kind) {
    case kControlSlotAssigned: {
      // The link gets the sender's key for the duration of the handler and goes back to -1 if the
      // assignment was refused. Otherwise a failed assignment would leave a link that seems to
      // belong to a member.
      if (bound < 0) manager->links.data[slot].id = descriptor->sender;
      const uint32_t applied = OnSlotAssigned(manager, manager->links.data[slot].id, descriptor, buffer);
      if (!applied && bound < 0) manager->links.data[slot].id = -1;
      return applied;
    }
    case kControlMemberPresent: {
      const uint32_t sender = bound >= 0 ? key : descriptor->sender;
      // Bound before the handler runs, because its reply searches the links for this id.
      if (bound < 0) manager->links.data[slot].id = int32_t(sender);
      return OnMemberInfo(manager, sender, descriptor, buffer);
    }
    case kControlMemberReply:
    case kControlMemberInfoToJoiner:
      return OnMemberInfoReply(manager, key, descriptor, buffer);
    case kControlJoinRequest:
      return OnJoinRequest(manager, key, descriptor, buffer);
    case kControlJoinRefused:
      return OnJoinRefused(manager, key, descriptor, buffer);
    case kControlMemberAnnounce:
      return OnMemberAnnounce(manager, key, descriptor, buffer);
    case kControlMemberListChunk: {
      const uint32_t applied = OnMemberListChunk(manager, key, descriptor, buffer);
      // An applied chunk ties the link to the current host key, read only after the handler has
      // run.
      if (applied) manager->links.data[slot].id = int32_t(MembershipHostKey());
      return applied;
    }
    case kControlHostBlobRequest:
      return OnHostBlobRequest(manager, key, descriptor, buffer);
    case kControlHostBlob:
      return OnHostBlob(manager, key, descriptor, buffer);
    case kControlMemberLeft:
      return OnLinkMemberLeft(manager, key, descriptor, buffer);
    case kControlHostAnnounce:
      return OnHostAnnounce(manager, key, descriptor, buffer);
    case kControlAddressAnnounce:
      // Passes the descriptor's sender rather than key, which is kPumpNoKey on a link without a
      // member.
      return OnAddressAnnounce(manager, slot, descriptor->sender, descriptor, buffer);
    case kControlSequenceAck:
      return OnSequenceAck(manager, key, descriptor, buffer);
    default:
      return 0;
  }
}

void ProcessLinks(MembershipManager* manager, uint32_t controlOff) {
  if (manager->state == kExchangeLeaving || manager->state == kExchangeLeft) return;
  // Links added while messages are handled wait for the next call, and the second condition stops
  // the loop in time if the list shrinks.
  const uint32_t n = manager->links.count;
  for (uint32_t i = 0; i < n && i < manager->links.count; ++i) {
    for (;;) {
      // The link and its id are fetched again for each message, as the handler of the previous one
      // may have closed the link, changed its id or altered the list.
      PeerLink& link = manager->links.data[i];
      if (link.linkState != kLinkConnected || link.info.loopback || link.tableRegistered) break;
      const int32_t key = link.id;
      // Offers messages already waiting on the link before a new one is read, so a sender
      // confirmed in the meantime gets them delivered even when nothing new has come.
      DeliverInbound(manager, uint32_t(key), int32_t(i));
      MessageBuffer buffer;
      uint8_t tag[4] = {};
      if (!PeerLinkReceiveMessage(&link, tag, &buffer)) break;
      // The four tag bytes are channel, kind, tag and sender, in the order ControlDescriptor fills
      // them.
      const MembershipDescriptor descriptor{tag[0], tag[1], tag[2], tag[3]};
      if (descriptor.channel == kMembershipChannelMessage) {
        // An application message counts only from the member the link carries.
        if (key < 0 || descriptor.sender != uint8_t(key)) continue;
        // The new message goes through the queue rather than straight to delivery, which keeps it
        // behind those that still wait.
        MessageQueuePush(&link.messages, &buffer);
        DeliverInbound(manager, uint32_t(key), int32_t(i));
      } else {
        HandleLinkControl(manager, int32_t(i), controlOff, &descriptor, &buffer);
      }
      // A handler may have begun or finished leaving the session, and the rest of the links must
      // then be left alone.
      if (manager->state == kExchangeLeaving || manager->state == kExchangeLeft) return;
    }
  }
}
