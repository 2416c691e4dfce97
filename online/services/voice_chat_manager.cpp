/*
 * Keeps a roster of the local talker and the remote talkers and carries speech and one-byte state
 * signals between the voice engine and the peers. Hub events enter through OnHubEvent: member
 * lists go through ApplyTalker, which changes the roster and the engine registration together,
 * while peer messages set mute and voice flags or queue speech. Update does the timed work once a
 * local member is present: it sends signals, refreshes mutes, captures the microphone into
 * per-member buffers, then pumps speech both ways. The records array outlives roster removals made
 * by SetLocalFlag, so the roster can be rebuilt when voice comes back on.
 */
#include "online/services/voice_chat_manager.h"

#include <new>

#include "online/online_data.h"
#include "online/requests/keyed_values.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/voice_engine_host.h"

namespace {

OnlineSingletonSlot<VoiceChatManager> gVoiceChatManager;
constexpr uint32_t kVoiceManagerTag = 2;
// Pending signals of a new member: ask for both of its states.
constexpr uint32_t kVoiceNewMemberSignals = kVoiceAskState | kVoiceAskMute;

// Element operations the array helpers call for roster entries. An entry owns its outgoing block
// and has its copy operations deleted, so copying goes through RosterEntryAssign and relocating
// through Move.
struct RosterEntryOps {
  static void Construct(ParticipantImage* slot) { new (slot) ParticipantImage; }
  static uint32_t Assign(ParticipantImage* d, const ParticipantImage* s) { return RosterEntryAssign(d, s); }
  // Hands the outgoing block over instead of copying it. The source pointer is nulled so that the
  // Destroy which follows in VoiceArrayRemoveAt does not free bytes now owned by the destination.
  static void Move(ParticipantImage* d, ParticipantImage* s) {
    d->pending = s->pending;
    d->changed = s->changed;
    d->isLocal = s->isLocal;
    d->mutedByLocalUser = s->mutedByLocalUser;
    d->mutedByGame = s->mutedByGame;
    d->mutedByPeer = s->mutedByPeer;
    d->hasVoice = s->hasVoice;
    d->userData = s->userData;
    d->userId = s->userId;
    d->inUse = s->inUse;
    BufferClear(&d->outgoing);
    d->outgoing.bytes = s->outgoing.bytes;
    d->outgoing.length = s->outgoing.length;
    d->outgoing.allocated = s->outgoing.allocated;
    s->outgoing.bytes = nullptr;
    s->outgoing.length = 0;
    s->outgoing.allocated = 0;
  }
  static void Destroy(ParticipantImage* e) { e->~ParticipantImage(); }
};

// Same set of operations for member records, which are copied by plain assignment, so Assign
// cannot report failure and Move leaves the source as it was.
struct MemberRecordOps {
  static void Construct(MemberRecord* slot) { new (slot) MemberRecord; }
  static uint32_t Assign(MemberRecord* d, const MemberRecord* s) {
    *d = *s;
    return 1;
  }
  static void Move(MemberRecord* d, MemberRecord* s) { *d = *s; }
  static void Destroy(MemberRecord* e) { e->~MemberRecord(); }
};

// Appends a copy; grows first when count + 1 reaches the capacity.
template <typename T, typename Ops>
uint32_t VoiceArrayPushBack(OnlineArrayHead<T>* array, const T& value) {
  // One slot is kept spare: with capacity 16 and count 15 the test 16 <= 16 holds, so the array
  // grows before its last slot is used.
  if (array->capacity <= array->count + 1 && !ClassVectorGrow<T, Ops>(array, 0)) return 0;
  if (array->data == nullptr) return 0;
  // Slots at and past count are raw storage, so the element is constructed before it is assigned.
  // On a failed copy it is destroyed again and count stays, leaving the array as it was apart from
  // any growth.
  Ops::Construct(&array->data[array->count]);
  if (!Ops::Assign(&array->data[array->count], &value)) {
    Ops::Destroy(&array->data[array->count]);
    return 0;
  }
  ++array->count;
  return 1;
}

// Closes the gap and keeps the order of the rest. Removing index 1 of 4 destroys slot 1, rebuilds
// it from slot 2, rebuilds slot 2 from slot 3 and leaves slot 3 destroyed, so slots past the new
// count of 3 are raw again. An index out of range changes nothing.
template <typename T, typename Ops>
void VoiceArrayRemoveAt(OnlineArrayHead<T>* array, uint32_t index) {
  if (index >= array->count || array->data == nullptr) return;
  Ops::Destroy(&array->data[index]);
  for (uint32_t j = index; j + 1 < array->count; ++j) {
    Ops::Construct(&array->data[j]);
    Ops::Move(&array->data[j], &array->data[j + 1]);
    Ops::Destroy(&array->data[j + 1]);
  }
  --array->count;
}

// Destroys the elements before freeing the block, since roster entries free their own outgoing
// bytes. Capacity 0 makes the next push grow the array first.
template <typename T, typename Ops>
void VoiceArrayRelease(OnlineArrayHead<T>* array) {
  ClassVectorDestroyAll<T, Ops>(array);
  if (array->data != nullptr) OnlineFreeAlt(array->data);
  array->data = nullptr;
  array->capacity = 0;
}

// A talker request naming one local user.
VoiceTalkerRequest LocalTalkerRequest(uint32_t user) {
  VoiceTalkerRequest request;
  request.requested[0] = 1;
  request.users[0] = user;
  return request;
}

}  // namespace

// The plain fields are already overwritten when the buffer copy fails, so on 0 the caller must
// discard the target, as VoiceArrayPushBack does.
uint32_t RosterEntryAssign(ParticipantImage* to, const ParticipantImage* from) {
  if (to == from) return 1;
  to->pending = from->pending;
  to->changed = from->changed;
  to->isLocal = from->isLocal;
  to->mutedByLocalUser = from->mutedByLocalUser;
  to->mutedByGame = from->mutedByGame;
  to->mutedByPeer = from->mutedByPeer;
  to->hasVoice = from->hasVoice;
  to->userData = from->userData;
  to->userId = from->userId;
  to->inUse = from->inUse;
  return VoiceDataBufferCopy(&to->outgoing, &from->outgoing);
}

VoiceChatManager::VoiceChatManager() = default;

// The engine goes with the manager (a destroyed library keeps no engine).
VoiceChatManager::~VoiceChatManager() {
  if (VoiceEngineHost* host = GetVoiceEngineHost()) {
    ReleaseVoiceEngine(host);
    DestroyVoiceEngineHost();
  }
  DestroyRecords();
  QueueRelease(&incoming);
  DestroyRemotes();
  ClearLocal();
}

// Resets field by field because the entry cannot be assigned from a fresh one. With the id at 0
// and inUse at 0, FindMember no longer finds a local member.
void VoiceChatManager::ClearLocal() {
  BufferClear(&local.outgoing);
  local.pending = local.changed = local.isLocal = 0;
  local.mutedByLocalUser = local.mutedByGame = local.mutedByPeer = 0;
  local.hasVoice = local.userData = local.inUse = 0;
  local.userId.value = 0;
}

void VoiceChatManager::DestroyRemotes() { VoiceArrayRelease<ParticipantImage, RosterEntryOps>(&remotes); }

void VoiceChatManager::DestroyRecords() { MemberRecordArrayRelease(&records); }

// The local entry is tested first and its id is never looked up among the remotes. The pointer
// leads into the roster itself, so adding or removing a member can invalidate it.
ParticipantImage* VoiceChatManager::FindMember(const Id64& id) {
  if (local.userId.value == id.value) return local.inUse != 0 ? &local : nullptr;
  for (uint32_t i = 0; i < remotes.count; ++i)
    if (remotes.data[i].userId.value == id.value) return &remotes.data[i];
  return nullptr;
}

// A new entry starts muted by the local user and by the peer, so Eligible refuses its speech in
// both directions until RefreshMuteAndCapture clears the first flag and a mute message from the
// peer clears the second. Answers 0 for a second local member or an id already in the roster.
uint32_t VoiceChatManager::AddMember(uint32_t isLocal, uint32_t userData, const Id64& id) {
  ParticipantImage entry;
  entry.pending = kVoiceNewMemberSignals;
  entry.isLocal = isLocal;
  entry.mutedByLocalUser = 1;
  entry.mutedByPeer = 1;
  entry.userData = userData;
  entry.userId = id;
  entry.inUse = 1;
  if (isLocal != 0) {
    if (local.inUse != 0) return 0;
    // Update moves this state on to running, so signals and speech start one update later.
    state = kVoiceLocalAdded;
    RosterEntryAssign(&local, &entry);
    local.pending = 0;  // the local member signals nothing to itself
    return 1;
  }
  if (FindMember(id) != nullptr) return 0;
  return VoiceArrayPushBack<ParticipantImage, RosterEntryOps>(&remotes, entry);
}

uint32_t VoiceChatManager::IsMuted(const Id64& id, uint32_t which) {
  const ParticipantImage* e = FindMember(id);
  if (e == nullptr) return 1;
  if (which == 1) return e->mutedByLocalUser != 0 || e->mutedByGame != 0 ? 1 : 0;
  if (which == 2) return e->mutedByPeer != 0 ? 1 : 0;
  return e->mutedByLocalUser != 0 || e->mutedByGame != 0 || e->mutedByPeer != 0 ? 1 : 0;
}

uint32_t VoiceChatManager::GetHasVoice(const Id64& id) {
  const ParticipantImage* e = FindMember(id);
  return e != nullptr ? e->hasVoice : 0;
}

uint32_t VoiceChatManager::SetHasVoice(const Id64& id, uint32_t value) {
  ParticipantImage* e = FindMember(id);
  if (e == nullptr) return 0;
  e->hasVoice = value;
  return 1;
}

uint32_t VoiceChatManager::SetMutedByGame(const Id64& id, uint32_t value) {
  ParticipantImage* e = FindMember(id);
  if (e == nullptr) return 0;
  // Only a real change raises the flag that makes RefreshMuteAndCapture tell the peer, so
  // repeating the same value causes no message.
  if (e->mutedByGame != value) {
    e->mutedByGame = value;
    e->changed = 1;
  }
  return 1;
}

// An engine host that already exists is kept and not started again; only a host made here is
// started. When that start fails, StopVoice takes the new host down and resets the manager.
uint32_t VoiceChatManager::StartVoice(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  const bool existed = GetVoiceEngineHost() != nullptr;
  VoiceEngineHost* host = CreateVoiceEngineHost();
  if (host == nullptr) return 0;
  if (!existed && !VoiceEngineStart(host, a, b, c, d, e)) {
    StopVoice();
    return 0;
  }
  startArgA = a;
  startArgB = b;
  ClearTriple(&retryTimer);
  return 1;
}

// Also puts voiceAllowed and localFlag back to 1, so a block set through SetVoiceAllowed does not
// survive a stop. The records go too, so talkers return only through a new member list.
void VoiceChatManager::StopVoice() {
  if (VoiceEngineHost* host = GetVoiceEngineHost()) {
    ReleaseVoiceEngine(host);
    DestroyVoiceEngineHost();
  }
  ClearTriple(&retryTimer);
  feedBusy = 0;
  sendRounds = 0;
  state = kVoiceIdle;
  voiceAllowed = 1;
  localRegistered = 0;
  localFlag = 1;
  ClearLocal();
  DestroyRemotes();
  QueueRelease(&incoming);
  DestroyRecords();
}

uint32_t VoiceChatManager::IsMemberTalking(const Id64& id) {
  const ParticipantImage* e = FindMember(id);
  VoiceEngineHost* host = GetVoiceEngineHost();
  if (e == nullptr || host == nullptr) return 0;
  // The engine knows the local talker by controller index and remote talkers by their 64-bit id.
  if (e == &local) return VoiceLocalQuery(host, local.userData);
  return VoiceRemoteQuery(host, id.value);
}

uint32_t VoiceChatManager::SendControl(const Id64& id, uint32_t kind, uint8_t byte) {
  NotificationHub* hub = GetNotificationHub();
  if (hub == nullptr) return 0;
  return hub->SendPeerMessage(&id, kind, &byte, 1, 1, 1, 0);
}

// The goodbye byte must go out first, because ApplyTalker then removes the remote entries this
// loop walks. Each record is replayed through a copy with left set from value, so the stored
// records stay usable for switching voice on again. A talker already in the roster is refused by
// AddMember and stays as it is.
uint32_t VoiceChatManager::SetLocalFlag(uint32_t value) {
  if (value == 0) {
    for (uint32_t i = 0; i < remotes.count; ++i)
      if (remotes.data[i].isLocal == 0) SendControl(remotes.data[i].userId, kVoiceKindState, 0);
  }
  for (uint32_t i = 0; i < records.count; ++i) {
    MemberRecord desc(records.data[i]);
    desc.left = value == 0 ? 1 : 0;
    ApplyTalker(desc);
  }
  // Written last because a successful local registration inside ApplyTalker sets the flag to 1
  // itself.
  localFlag = value;
  return 1;
}

// Keeps roster and engine in step. A leaving talker is unregistered while its entry still holds
// the index or id needed for that, and then removed. An arriving one is added first and taken out
// again if the engine refuses it. voiceAllowed blocks arrivals only, so talkers can still leave
// while voice is barred.
uint32_t VoiceChatManager::ApplyTalker(const MemberRecord& desc) {
  VoiceEngineHost* host = GetVoiceEngineHost();
  if (desc.left != 0) {
    ParticipantImage* e = FindMember(desc.userId);
    if (e == nullptr || e->inUse == 0) return 0;
    if (e == &local) {
      localRegistered = 0;
      VoiceTalkerRequest request = LocalTalkerRequest(local.userData);
      VoiceEngineUnregisterLocal(host, &request);
    } else {
      VoiceUserTable table;
      table.flags[0] = 1;
      table.ids[0] = e->userId.value;
      ApplyVoiceUserTable(host, &table);
    }
    RemoveMember(desc.userId);
    return 1;
  }
  if (voiceAllowed == 0) return 0;
  if (!AddMember(desc.local, desc.userIndex, desc.userId)) return 0;
  if (desc.local != 0) {
    VoiceTalkerRequest request = LocalTalkerRequest(desc.userIndex);
    if (VoiceEngineRegisterLocal(host, &request) && request.requested[0] != 0) {
      localRegistered = 1;
      localFlag = 1;
      return 1;
    }
  } else {
    VoiceUserTable table;
    table.flags[0] = 1;
    table.ids[0] = desc.userId.value;
    if (RegisterVoiceUserTable(host, &table)) return 1;
  }
  // The engine refused: no member stays without its registration.
  RemoveMember(desc.userId);
  return 0;
}

// Three cases, tested in order: the local member's id clears the local entry, the registry's ownId
// empties the remote list, and another id removes its remote entry. The first two set
// kVoiceRemoved, which stops Update until a local member is added again.
void VoiceChatManager::RemoveMember(const Id64& id) {
  if (local.inUse != 0 && id.value == local.userId.value) {
    state = kVoiceRemoved;
    ClearLocal();
    return;
  }
  const MemberRegistry* registry = GetMemberRegistry();
  if (registry != nullptr && id.value == registry->ownId.value) {
    VoiceEngineHost* host = GetVoiceEngineHost();
    // Unregisters every remote id from the engine before the entries holding those ids are
    // destroyed.
    for (uint32_t i = 0; i < remotes.count; ++i) {
      if (remotes.data[i].userId.value == 0) continue;
      VoiceUserTable table;
      table.flags[0] = 1;
      table.ids[0] = remotes.data[i].userId.value;
      ApplyVoiceUserTable(host, &table);
    }
    ClassVectorDestroyAll<ParticipantImage, RosterEntryOps>(&remotes);
    state = kVoiceRemoved;
    return;
  }
  for (uint32_t i = 0; i < remotes.count;) {
    // After a removal the next entry has moved into slot i, so the index advances only when
    // nothing was removed.
    if (remotes.data[i].userId.value == id.value)
      VoiceArrayRemoveAt<ParticipantImage, RosterEntryOps>(&remotes, i);
    else
      ++i;
  }
}

void VoiceChatManager::OnHubEvent(const HubEvent* event) {
  if (event == nullptr) return;
  // Type 1 marks a peer message; other events are told apart by their code.
  if (event->type == 1) {
    HandlePeerMessage(static_cast<const PeerMessageEvent*>(event));
    return;
  }
  if (event->code == kHubEventMemberList) OnMemberList(event);
}

// Brings the records up to date, one per user id, and then applies the change to the roster. A
// record stays even when ApplyTalker answers 0, so SetLocalFlag can try that talker again later.
void VoiceChatManager::OnMemberList(const HubEvent* event) {
  const auto* list = static_cast<const MemberListEvent*>(event);
  for (uint32_t i = 0; i < list->members.count; ++i) {
    const MemberRecord& desc = list->members.data[i];
    // Starting at count means "not found"; the search lowers it to the index of a match.
    uint32_t known = records.count;
    for (uint32_t k = 0; k < records.count; ++k) {
      if (records.data[k].userId.value == desc.userId.value) {
        known = k;
        break;
      }
    }
    if (desc.left != 0) {
      if (known < records.count) VoiceArrayRemoveAt<MemberRecord, MemberRecordOps>(&records, known);
    } else if (known == records.count) {
      ArrayPushBack(&records, desc);
    }
    ApplyTalker(desc);
  }
}

// Messages from ids outside the roster are refused. Requests are only noted in pending, and
// SendSignals answers them on a later pass.
uint32_t VoiceChatManager::HandlePeerMessage(const PeerMessageEvent* event) {
  if (event == nullptr || event->type != 1) return 0;
  ParticipantImage* sender = FindMember(event->sender);
  if (sender == nullptr) return 0;
  switch (event->code) {
    case kVoiceKindMute: {
      // A control message carries its byte; an empty one is not ours.
      if (event->data == nullptr || event->length < 1) return 0;
      const uint8_t byte = event->data[0];
      // A byte of 0x18 is 0x10 (ask) plus 0x08 (mutes you): mutedByPeer becomes 1 and
      // kVoiceAnswerMute is added to pending. An incoming answer bit alone adds nothing to
      // pending, so the exchange ends there.
      sender->mutedByPeer = (byte & kVoiceMutesYou) != 0 ? 1 : 0;
      if ((byte & kVoiceAskMute) != 0) sender->pending |= kVoiceAnswerMute;
      return 1;
    }
    case kVoiceKindData: {
      // Speech from a muted member is dropped but still answered with 1, since the message was
      // voice chat's own.
      if (!Eligible(event->sender)) return 1;
      if (event->data == nullptr || event->length == 0) return 1;
      VoicePacket packet;
      packet.sender = sender->userId;
      packet.bytes = const_cast<uint8_t*>(event->data);  // the push copies it
      packet.length = event->length;
      QueuePush(&incoming, packet);
      return 1;
    }
    case kVoiceKindState: {
      if (event->data == nullptr || event->length < 1) return 0;
      const uint8_t byte = event->data[0];
      if ((byte & kVoiceAskState) != 0) sender->pending |= kVoiceAnswerState;
      // Only the lowest bit is kept: 0x03 asks for our state and reports voice available, giving
      // hasVoice 1.
      sender->hasVoice = byte & kVoiceStateOn;
      return 1;
    }
    default:
      return 0;
  }
}

// Capture runs before Pump so that speech read in this update can leave in the same one.
void VoiceChatManager::Update() {
  if (GetVoiceEngineHost() == nullptr) return;
  if (state == kVoiceLocalAdded) {
    state = kVoiceRunning;
    return;
  }
  if (state != kVoiceRunning) return;
  SendSignals();
  RefreshMuteAndCapture();
  Pump();
  BroadcastLocalVoice();
}

// Sends what pending asks for. A new entry has pending 0x12: the state byte is 0x02, or 0x03 with
// local voice, and sending it leaves 0x10; the mute byte is then 0x18 while the entry is still
// muted locally, and sending it leaves 0. Bits are cleared only after a successful send, so a
// failed one is repeated at the next update.
void VoiceChatManager::SendSignals() {
  const NotificationHub* hub = GetNotificationHub();
  const uint32_t localVoice = VoiceLocalAvailable(GetVoiceEngineHost(), hub != nullptr ? hub->activeUser : 0);
  for (uint32_t i = 0; i < remotes.count; ++i) {
    ParticipantImage& e = remotes.data[i];
    if ((e.pending & (kVoiceAskState | kVoiceAnswerState)) != 0) {
      const uint8_t byte =
          uint8_t((e.pending & (kVoiceAskState | kVoiceAnswerState)) | (localVoice != 0 ? kVoiceStateOn : 0));
      if (SendControl(e.userId, kVoiceKindState, byte)) e.pending &= ~0x07u;
    }
    if ((e.pending & (kVoiceAskMute | kVoiceAnswerMute)) != 0) {
      const uint8_t byte = uint8_t((e.pending & (kVoiceAskMute | kVoiceAnswerMute)) |
                                   (e.mutedByLocalUser != 0 || e.mutedByGame != 0 ? kVoiceMutesYou : 0));
      if (SendControl(e.userId, kVoiceKindMute, byte)) e.pending &= ~0x38u;
    }
  }
}

void VoiceChatManager::RefreshMuteAndCapture() {
  VoiceEngineHost* host = GetVoiceEngineHost();
  for (uint32_t i = 0; i < remotes.count; ++i) {
    ParticipantImage& e = remotes.data[i];
    uint32_t listed = 0;
    uint32_t failures = 0;
    for (uint32_t user = 0; user < kVoiceLocalUsers; ++user) {
      uint32_t answer = 0;
      // One local user whose list names the member is enough to mute it.
      if (!VoiceMuteListQuery(host, user, e.userId.value, &answer)) {
        ++failures;
        continue;
      }
      if (answer != 0) {
        listed = 1;
        break;
      }
    }
    // When the query failed for every local user nothing is known, so the former mute value stays.
    if (failures < kVoiceLocalUsers && e.mutedByLocalUser != listed) {
      e.mutedByLocalUser = listed;
      e.changed = 1;
    }
    if (e.changed != 0) {
      const uint8_t byte = e.mutedByLocalUser != 0 || e.mutedByGame != 0 ? kVoiceMutesYou : 0;
      // The flag stays set when the send fails, so the peer is told again at the next update.
      if (SendControl(e.userId, kVoiceKindMute, byte)) e.changed = 0;
    }
  }
  const MemberRegistry* registry = GetMemberRegistry();
  // Mute refresh above runs regardless; only microphone capture needs the registry's switches and
  // a registered local talker.
  if (registry == nullptr || !registry->BothSwitchesOn() || localRegistered == 0) return;
  uint8_t buffer[kVoiceCaptureBytes] = {};
  uint32_t size = kVoiceCaptureBytes;
  if (ReadLocalVoice(host, local.userData, buffer, &size) && size != 0 &&
      local.outgoing.length + size <= kVoiceCaptureBytes)
    AppendLocalVoice(buffer, size);
}

void VoiceChatManager::BroadcastLocalVoice() {
  const uint32_t answer = VoiceLocalAvailable(GetVoiceEngineHost(), local.userData);
  // Peers hear about local voice only when the answer differs from the last one stored.
  if (answer == local.hasVoice) return;
  local.hasVoice = answer;
  const uint8_t byte = answer != 0 ? kVoiceStateOn : 0;
  for (uint32_t i = 0; i < remotes.count; ++i)
    if (remotes.data[i].isLocal == 0) SendControl(remotes.data[i].userId, kVoiceKindState, byte);
}

uint32_t VoiceChatManager::Eligible(const Id64& id) {
  const ParticipantImage* e = FindMember(id);
  return e != nullptr && e->mutedByLocalUser == 0 && e->mutedByGame == 0 && e->mutedByPeer == 0 ? 1 : 0;
}

// Each eligible member gets its own copy, because buffers fill and empty separately. Nothing is
// stored for a muted member, so a later unmute does not release old speech.
uint32_t VoiceChatManager::AppendLocalVoice(const uint8_t* bytes, uint32_t length) {
  if (localRegistered == 0) return 0;
  for (uint32_t i = 0; i < remotes.count; ++i) {
    ParticipantImage& e = remotes.data[i];
    if (Eligible(e.userId)) BufferAppend(&e.outgoing, bytes, length);
  }
  return 1;
}

// First sends the collected speech to the peers, then feeds received packets to the engine. The
// two halves are throttled separately, by sendRounds and by feedBusy.
void VoiceChatManager::Pump() {
  if (sendRounds < kVoiceSendRounds) {
    bool sent = false;
    NotificationHub* hub = GetNotificationHub();
    for (uint32_t i = 0; i < remotes.count; ++i) {
      ParticipantImage& e = remotes.data[i];
      if (e.isLocal != 0 || e.outgoing.length == 0) continue;
      // A member muted since the capture loses the speech already collected for it.
      if (!Eligible(e.userId)) {
        BufferClear(&e.outgoing);
        continue;
      }
      // Small pieces stay in the buffer until they reach the threshold, which keeps the number of
      // messages down.
      if (e.outgoing.length < kVoiceSendThreshold) continue;
      if (hub != nullptr)
        hub->SendPeerMessage(&e.userId, kVoiceKindData, e.outgoing.bytes, e.outgoing.length, 0, 0, 0);
      // Emptied whatever the send answered; speech is not repeated.
      BufferClear(&e.outgoing);
      sent = true;
    }
    // Counts updates in a row that sent something. When the count reaches kVoiceSendRounds the
    // next update sends nothing and starts again from 0; a quiet update resets it as well.
    sendRounds = sent ? sendRounds + 1 : 0;
  } else {
    sendRounds = 0;
  }
  if (feedBusy != 0) {
    if (TimerElapsed(&retryTimer) < kVoiceFeedBackoffSeconds) {
      // While the engine is given time to recover, one queued packet is dropped per update, making
      // room for newer speech.
      QueuePopFront(&incoming);
      return;
    }
    feedBusy = 0;
  }
  VoiceEngineHost* host = GetVoiceEngineHost();
  while (const VoicePacket* packet = QueueFront(&incoming)) {
    // Checked again here because the mute state can change between queueing and feeding.
    if (!Eligible(packet->sender)) {
      QueuePopFront(&incoming);
      continue;
    }
    if (localRegistered == 0) {
      QueueRelease(&incoming);
      return;
    }
    // The packet still lies in the queue's slot, so it is popped only after the engine has taken
    // it. A refusal starts the back-off and discards the whole backlog.
    if (SubmitVoice(host, packet->sender.value, packet->bytes, packet->length)) {
      QueuePopFront(&incoming);
      continue;
    }
    ClearTriple(&retryTimer);
    TimerStart(&retryTimer);
    feedBusy = 1;
    QueueClear(&incoming);
    return;
  }
}

// Repeated calls answer the existing manager.
VoiceChatManager* CreateVoiceChatManager() {
  if (gVoiceChatManager.value == nullptr)
    gVoiceChatManager.value = OnlineNew<VoiceChatManager>(kVoiceManagerTag);
  return gVoiceChatManager.value;
}

VoiceChatManager* GetVoiceChatManager() { return gVoiceChatManager.value; }

void DestroyVoiceChatManager() { OnlineDestroySingleton(gVoiceChatManager.value); }
