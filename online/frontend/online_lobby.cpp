/*
 * Keeps a lobby's user records and the local stage in step between a host and its peers. Senders
 * pass a request to a LobbyLink and, once it is accepted for sending, move the stage and mark a
 * request slot. RouteLobbyMessage hands incoming messages to DispatchLobbyMessage, which checks
 * the size and calls the receiver for the id. A request receiver changes a record, broadcasts it
 * and then answers; a reply receiver settles the slot and picks the next stage. Record and state
 * syncs overwrite a peer's copy, while the host ignores them. The lobby lives in the global
 * context holder, which may or may not own it.
 */
#include "online/frontend/online_lobby.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/state_records.h"
#include "engine/text/string_utils.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/profile_checks.h"
#include "online/frontend/user_record_table.h"
#include "online/online_user_records.h"
#include "online/root/online_log.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"
#include "runtime/xapi/xconfig.h"

namespace lw = lobby_wire;

// Non-zero makes LibraryLobbyLink::IsHost report 1, which switches SendHello, the sync receivers
// and OnPeerLeft to their host behaviour.
uint32_t gLobbyAuthorityWord = 0;
// While non-zero, OnPeerLeft returns before doing anything, so neither the records nor the
// connected peer count change.
uint32_t gLobbyDepartureIgnoreWord = 0;

// The record's words stay big-endian inside one byte array, so BroadcastRecord can send the array
// as it is and OnRecordSync can copy it back whole. Go through these accessors instead of reading
// the bytes as native integers.
uint32_t UserSlotRecord::State() const { return LoadBE32(bytes.data() + lw::kState); }
void UserSlotRecord::SetState(uint32_t state) { StoreBE32(bytes.data() + lw::kState, state); }
uint32_t UserSlotRecord::UserKey() const { return LoadBE32(bytes.data() + lw::kMember + lw::kUserKey); }
void UserSlotRecord::SetUserKey(uint32_t key) { StoreBE32(bytes.data() + lw::kMember + lw::kUserKey, key); }
uint32_t UserSlotRecord::SlotWord() const { return LoadBE32(bytes.data() + lw::kMember + lw::kSlotWord); }
// Points into the record's own bytes, so the text changes with the next sync or reset.
// StoreMemberInfo and OnRecordSync force a terminator into the name's last byte to keep it a valid
// C string.
const char* UserSlotRecord::Name() const {
  return reinterpret_cast<const char*>(bytes.data() + lw::kMember + lw::kName);
}
uint32_t UserSlotRecord::Id() const { return LoadBE32(bytes.data() + lw::kIdPair); }
uint32_t UserSlotRecord::IdAux() const { return LoadBE32(bytes.data() + lw::kIdPair + 4); }
void UserSlotRecord::SetIdPair(uint32_t id, uint32_t aux) {
  StoreBE32(bytes.data() + lw::kIdPair, id);
  StoreBE32(bytes.data() + lw::kIdPair + 4, aux);
}

// An empty record is not all zeros: the user key, slot word, id pair and one summary field get
// marker values through the helpers. Zeroing the bytes directly would lose those markers.
void UserSlotRecord::Reset() {
  SetState(lw::kStateFree);
  lobby::ResetMemberInfo(Member());
  lobby::ResetIdPair(bytes.data() + lw::kIdPair);
  lobby::ClearRecordSummary(Summary());
  std::fill_n(PlayerImage(), lw::kPlayerImageBytes, uint8_t{0});
}

namespace lobby {

void ResetIdPair(uint8_t* idPair) {
  StoreBE32(idPair, lw::kNoId);
  StoreBE32(idPair + 4, lw::kNoIdAux);
}

void ResetUserSlotRecord(UserSlotRecord* record) {
  if (record != nullptr) record->Reset();
}

// The clear has to come first, since it covers the key and slot word that are then set to their
// "none" markers.
void ResetMemberInfo(uint8_t* member) {
  std::memset(member, 0, lw::kMemberInfoBytes);
  StoreBE32(member + lw::kUserKey, lw::kNoUserKey);
  StoreBE32(member + lw::kSlotWord, lw::kNoSlot);
}

// The marker halfword goes in after the fill, which would otherwise wipe it.
void ClearRecordSummary(uint8_t* summary) {
  std::fill_n(summary, lw::kSummaryBytes, uint8_t{0});
  StoreBE16(summary + lw::kSummaryHeadC, lw::kClearedHeadC);
}

// Copies each field listed in kSummaryFields from its image offset to its summary offset.
// UnpackRecordSummary walks the same table in the other direction, so both ends of a sync must use
// the same table.
void PackRecordSummary(uint8_t* summary, const uint8_t* image) {
  for (const lw::SummaryField& f : lw::kSummaryFields)
    std::memcpy(summary + f.summary, image + f.image, f.width);
}

// Writes only the image bytes the table names; the rest of the image keeps what it held.
void UnpackRecordSummary(const uint8_t* summary, uint8_t* image) {
  for (const lw::SummaryField& f : lw::kSummaryFields)
    std::memcpy(image + f.image, summary + f.summary, f.width);
}

}  // namespace lobby

namespace {

// A received name may fill all 16 bytes: its last byte becomes the end.
void TerminateMemberName(uint8_t* member) { member[lw::kName + lw::kNameBytes - 1] = 0; }

// OnRecordSync and OnStateSync use this to turn away state values outside kHostStates before they
// reach a record.
bool IsHostState(uint32_t state) {
  return std::find(std::begin(lw::kHostStates), std::end(lw::kHostStates), state) !=
         std::end(lw::kHostStates);
}

// The record store's id category: 2 for an id whose record carries its
// flag byte, 3 for the player records 0..6, 1 for the ids 100..224, else 0.
uint32_t LobbyIdCategory(uint32_t id) { return uint32_t(IdKindCode(int32_t(id))); }

// The payload size each id carries; 0 for an id without a receiver.
uint32_t ExpectedLobbySize(uint32_t id) {
  // The receivers read their payload without a length check of their own, so DispatchLobbyMessage
  // compares the message size with this value first. A new message id needs a case here as well as
  // a receiver, or it is dropped as unknown.
  switch (id) {
    case lw::kRecordSyncFirst:
    case lw::kRecordSyncSecond:
      return lw::kRecordBytes;
    case lw::kJoin:
      return lw::kMemberInfoBytes;
    case lw::kChoice:
      return lw::kIdPairBytes;
    case lw::kPlayerData:
      return lw::kPlayerDataBytes;
    case lw::kHello:
    case lw::kHelloReply:
    case lw::kStateSyncFirst:
    case lw::kStateSyncSecond:
    case lw::kJoinReply:
    case lw::kChoiceReply:
    case lw::kUnchoose:
    case lw::kUnchooseReply:
    case lw::kPlayerDataReply:
    case lw::kReady:
    case lw::kReadyReply:
    case lw::kUnready:
    case lw::kUnreadyReply:
    case lw::kLock:
    case lw::kLockReply:
    case lw::kUnlock:
    case lw::kUnlockReply:
    case lw::kCommit:
    case lw::kCommitReply:
    case lw::kUncommit:
    case lw::kUncommitReply:
      return lw::kWordBytes;
    default:
      return 0;
  }
}

// Reply receivers: the request slot, the stage for answers 1 and 2 and for
// any other answer (kKeepStage: unchanged).
constexpr uint32_t kKeepStage = 0xFFFFFFFFu;
// One row tells OnReply everything about a reply id: which request slot it settles and where the
// stage goes for each answer.
struct LobbyReplyRule {
  uint32_t id;
  uint32_t slot;
  uint32_t onAccepted;
  uint32_t onRefused;
  uint32_t onOther;
};
// A refusal steps back to the stage the request started from or keeps the current one. For
// example, a lock answered with 2 returns the stage to kStageDataStored, while an answer of 3 does
// the same through onOther; for a join, an answer of 3 leaves the stage alone.
constexpr LobbyReplyRule kLobbyReplyRules[] = {
    {lw::kHelloReply, 0, lw::kStageHelloAnswered, kKeepStage, kKeepStage},
    {lw::kJoinReply, 2, lw::kStageJoined, lw::kStageHelloAnswered, kKeepStage},
    {lw::kChoiceReply, 4, lw::kStageChosen, lw::kStageJoined, kKeepStage},
    {lw::kUnchooseReply, 5, lw::kStageJoined, lw::kStageDataStored, kKeepStage},
    {lw::kPlayerDataReply, 6, lw::kStageDataStored, lw::kStageChosen, kKeepStage},
    {lw::kReadyReply, 7, lw::kStageReady, lw::kStageDataStored, kKeepStage},
    {lw::kUnreadyReply, 8, lw::kStageDataStored, lw::kStageReady, kKeepStage},
    {lw::kLockReply, 9, lw::kStageLocked, lw::kStageDataStored, lw::kStageDataStored},
    {lw::kUnlockReply, 10, lw::kStageDataStored, lw::kStageLocked, lw::kStageLocked},
    {lw::kCommitReply, 11, lw::kStageCommitted, lw::kStageCommitSent, kKeepStage},
    {lw::kUncommitReply, 12, lw::kStageCommitSent, kKeepStage, kKeepStage},
};

// The library's side of the lobby: its root's entries, neutral without it.
class LibraryLobbyLink : public LobbyLink {
 public:
  // Returns 0 without a library root, which the senders read as "not sent", so the stage and
  // request slots stay as they were.
  uint32_t SendSessionMessage(const SessionMessageRecord& m) override {
    OnlineRoot* root = RootServiceGet();
    return root != nullptr ? root->ApiSessionPeersA(m.id, m.data, m.size, 1) : 0;
  }
  uint32_t SendSessionReply(const SessionMessageRecord& m) override {
    OnlineRoot* root = RootServiceGet();
    return root != nullptr ? root->ApiSessionPeersB(m.key, m.id, m.data, m.size, 1) : 0;
  }
  uint32_t SendSessionRequest(const SessionMessageRecord& m) override {
    OnlineRoot* root = RootServiceGet();
    return root != nullptr ? root->ApiSessionPeersC(m.id, m.data, m.size, 1) : 0;
  }
  uint32_t GetPeerKeysAnnouncedKey() override {
    OnlineRoot* root = RootServiceGet();
    return root != nullptr ? root->ApiGetAnnouncedPeerKey() : 0;
  }
  uint64_t GetUserIdForKey(uint32_t key) override {
    OnlineRoot* root = RootServiceGet();
    if (root == nullptr) return 0;
    NameAndId found;
    root->ApiUserRecordLookup(key, &found);
    return found.id.value;
  }
  uint32_t IsHost() override { return gLobbyAuthorityWord != 0 ? 1 : 0; }
  // Leaves the buffer untouched and returns 0 when the library is absent, the key has no named
  // user, the active user has no name, or the name equals the active user's own. A player
  // therefore gets no departure notice about himself.
  uint32_t DepartureNoticeName(uint32_t key, char* name) override {
    OnlineRoot* root = RootServiceGet();
    if (root == nullptr) return 0;
    NameAndId found;
    if (root->ApiUserRecordLookup(key, &found) == 0 || found.name.data == nullptr) return 0;
    const OnlineString* local = root->ApiGetActiveUserName();
    if (local == nullptr || local->data == nullptr || local->data[0] == 0) return 0;
    if (OnlineStringEquals(local, found.name.data) != 0) return 0;
    // strncpy adds no terminator when the source fills the range, so the last byte is set by hand.
    std::strncpy(name, found.name.data, lw::kNameBytes - 1);
    name[lw::kNameBytes - 1] = 0;
    return 1;
  }
  uint32_t IsFriendOfLocalUser(uint32_t key) override {
    return ::IsFriendOfLocalUser(gFrontEndState, key, 0);
  }
  uint32_t IsUserKnownToLibrary(uint32_t key) override { return ::IsUserKnownToLibrary(gFrontEndState, key); }
  // On failure the block keeps its previous content. SendJoin relies on this: it passes a zeroed
  // member, so a missing player entry travels as zeros.
  uint32_t LocalPlayerBlock(uint32_t slot, uint8_t* block) override {
    OnlineRecord entry;
    OnlineRecordCtor(&entry);
    if (FillLocalPlayerEntry(slot, &entry, 0) == 0) return 0;
    CopyBlockFromOnlineRecord(&entry, block);
    return 1;
  }
  uint32_t BeginLobbyServiceRequest() override { return ::BeginLobbyServiceRequest(gFrontEndState); }
  int32_t SettleUserRequest() override { return CallRootEntryForUser(gFrontEndState, 0); }
  // Without a game root the name of user 0 is fetched.
  void LocalUserName(char* name) override {
    const GameRoot* root = GetGameRoot();
    const uint32_t user = root != nullptr ? root->head.words[RootHeadWord::kActiveUser] : 0;
    XUserGetName(user, name, uint32_t(lw::kNameBytes));
  }
};

// One shared instance is enough because the class has no data members; each call looks up the
// library root or the front-end state again.
LibraryLobbyLink gLibraryLobbyLink;

}  // namespace

LobbyLink* GetLibraryLobbyLink() { return &gLibraryLobbyLink; }

// A null link selects the library's link. A given link is only stored, so it has to outlive the
// lobby.
OnlineLobby::OnlineLobby(LobbyLink* link) : link_(link != nullptr ? link : GetLibraryLobbyLink()) { Reset(); }

// Returns the lobby to its state before any session, but keeps link_. It also clears words outside
// the object: the user record flags and the two departure words. Resetting or constructing a lobby
// therefore affects whoever reads those globals.
void OnlineLobby::Reset() {
  // 4 is the closed position: SendJoin adds the local player's two entries only for values below
  // 4.
  identityGate = 4;
  updateWordA = 0;
  updateWordB = 0;
  localUserSlot = lw::kNoSlot;
  connectedPeers = 0;
  recordsInUse_ = 0;
  tracedShared_ = 0;
  optionWordB = 0;
  optionWordC = 0;
  stage = lw::kStageReset;
  for (LobbyRequestSlot& slot : requestSlots) slot = LobbyRequestSlot{};
  for (UserSlotRecord& record : records) lobby::ResetUserSlotRecord(&record);
  memberIds[0] = memberIds[1] = 0;
  ring = MessageRing{};
  for (uint32_t word = 0; word < uint32_t(kUserRecordFlagCount); ++word)
    SetUserRecordStatusWord(UserRecordStatusWord(word), 0);
  gIndexBDepartureWord = 0;
  gHostDepartureWord = 0;
}

UserSlotRecord* OnlineLobby::GetUserSlotRecord(uint32_t n) {
  return n < lw::kRecordCount ? &records[n] : nullptr;
}
const UserSlotRecord* OnlineLobby::GetUserSlotRecord(uint32_t n) const {
  return n < lw::kRecordCount ? &records[n] : nullptr;
}
uint8_t* OnlineLobby::GetRecordSummary(uint32_t n) {
  return n < lw::kRecordCount ? records[n].Summary() : nullptr;
}
uint8_t* OnlineLobby::GetPlayerRecordImage(uint32_t n) {
  return n < lw::kRecordCount ? records[n].PlayerImage() : nullptr;
}
const uint8_t* OnlineLobby::GetPlayerRecordImage(uint32_t n) const {
  return n < lw::kRecordCount ? records[n].PlayerImage() : nullptr;
}
// Copies the full kPlayerImageBytes from the source, without the stat check and summary rebuild
// that StoreReceivedRecordImage does. An index out of range or a null source changes nothing.
void OnlineLobby::SetPlayerRecordImage(uint32_t n, const uint8_t* source) {
  if (n < lw::kRecordCount && source != nullptr)
    std::memcpy(records[n].PlayerImage(), source, lw::kPlayerImageBytes);
}
uint8_t* OnlineLobby::GetExtraBlock(uint32_t n) {
  return n < lw::kRecordCount ? records[n].ExtraBlock() : nullptr;
}
const uint8_t* OnlineLobby::GetExtraBlock(uint32_t n) const {
  return n < lw::kRecordCount ? records[n].ExtraBlock() : nullptr;
}
void OnlineLobby::SetUserState(uint32_t n, uint32_t value) {
  if (n < lw::kRecordCount) records[n].SetState(value);
}
// Reads the stored key whether or not the record is in use; an index out of range gives the "no
// key" marker.
uint32_t OnlineLobby::GetUserKey(uint32_t n) const {
  return n < lw::kRecordCount ? records[n].UserKey() : lw::kNoUserKey;
}
void OnlineLobby::SetUserStateByFlag(uint32_t n, uint32_t flag) {
  SetUserState(n, flag != 0 ? lw::kStateCommitted : lw::kStateUncommitted);
}
// The tag is a static array, so its address is the same for every call and every lobby.
const void* OnlineLobby::GetLobbyClassTag() const {
  static const char kOnlineLobbyClassTag[] = "OnlineLobby";
  return kOnlineLobbyClassTag;
}

// Adds at the tail, which is the head plus the count, wrapped. With a capacity of 4, head 3 and
// count 2, the new entry goes to index (3 + 2) % 4 = 1. A full ring drops the new message and
// keeps the older ones, but the lobby is still marked updated.
void OnlineLobby::AppendRingMessage(const char* text, uint32_t code) {
  if (ring.count < kMessageRingEntries) {
    MessageRingEntry& entry = ring.entries[(ring.head + ring.count) % kMessageRingEntries];
    // Clearing the entry first provides the terminator, because the copy below stops one byte
    // short of the buffer.
    entry = MessageRingEntry{};
    // At most 15 characters: a longer text is cut.
    if (text != nullptr) std::strncpy(entry.text, text, kRingTextBytes - 1);
    entry.code = code;
    ++ring.count;
  }
  MarkLobbyUpdated();
}

// The old head is blanked before the head moves on. The count is tested so that it cannot wrap
// below 0 on an empty ring.
void OnlineLobby::DropRingHead() {
  ring.entries[ring.head] = MessageRingEntry{};
  ring.head = (ring.head + 1) % kMessageRingEntries;
  if (ring.count != 0) --ring.count;
}

uint32_t OnlineLobby::GetRingHeadCode() const {
  return ring.count != 0 ? ring.entries[ring.head].code : kRingCodeEmpty;
}

// The pointer refers to the ring's own storage, so use the text before calling DropRingHead, which
// blanks it.
const char* OnlineLobby::GetRingHeadText() const {
  return ring.count != 0 ? ring.entries[ring.head].text : nullptr;
}

// Clamped both here and on reading, so loops bounded by GetLobbyRecordCount stay inside the
// records array.
void OnlineLobby::SetLobbyRecordCount(uint32_t count) { recordsInUse_ = std::min(count, lw::kRecordCount); }
uint32_t OnlineLobby::GetLobbyRecordCount() const { return std::min(recordsInUse_, lw::kRecordCount); }

void OnlineLobby::SetRequestSlotState(uint32_t index, uint32_t value) {
  if (index < kLobbyRequestSlotCount) requestSlots[index].state = value;
}
void OnlineLobby::SetRequestSlotValue(uint32_t index, uint32_t value) {
  if (index < kLobbyRequestSlotCount) requestSlots[index].value = value;
}

// An index out of range reads as answered, so code waiting on such a slot does not wait forever.
// IsRequestSlotAnswered follows the same rule.
uint32_t OnlineLobby::GetRequestSlotState(uint32_t index) const {
  return index < kLobbyRequestSlotCount ? requestSlots[index].state : kRequestSlotAnswered;
}
uint32_t OnlineLobby::GetRequestSlotValue(uint32_t index) const {
  return index < kLobbyRequestSlotCount ? requestSlots[index].value : 0;
}
uint32_t OnlineLobby::IsRequestSlotAnswered(uint32_t index) const {
  return index < kLobbyRequestSlotCount ? (requestSlots[index].state == kRequestSlotAnswered ? 1 : 0) : 1;
}
// Returns the new count. AllRecordsAtLevel compares this count with the number of records, so both
// must describe the same session.
uint32_t OnlineLobby::AddConnectedPeer() { return ++connectedPeers; }
uint32_t OnlineLobby::RemoveConnectedPeer() { return --connectedPeers; }
void OnlineLobby::MarkLobbyUpdated() {
  updateWordA = 1;
  updateWordB = 2;
}

// A record below the joined state gives an empty string rather than null, even if old name bytes
// are still in it.
const char* OnlineLobby::GetMemberName(uint32_t n) const {
  // The default name of a record without a member.
  static const char kNoMemberName[] = "";
  return IsUserSlotInUse(n) != 0 ? records[n].Name() : kNoMemberName;
}

// The 64-bit ids sit beside the records and are not part of the synced bytes; each machine fills
// them through its own link. An unused record reads as 0 even if an old id is still stored.
uint64_t OnlineLobby::GetUserId64(uint32_t n) const { return IsUserSlotInUse(n) != 0 ? memberIds[n] : 0; }

// The id counts only from the chosen state on. The comparison is signed, so a state with its top
// bit set reads as not chosen.
uint32_t OnlineLobby::GetUserRecordWordA(uint32_t n) const {
  return n < lw::kRecordCount && int32_t(records[n].State()) >= int32_t(lw::kStateChosen) ? records[n].Id()
                                                                                          : lw::kNoId;
}

uint32_t OnlineLobby::GetUserRecordWordB(uint32_t n) const {
  return n < lw::kRecordCount && int32_t(records[n].State()) >= int32_t(lw::kStateChosen) ? records[n].IdAux()
                                                                                          : lw::kNoIdAux;
}

// The stage moves only when the service request really started; PollLobbyRequest does nothing in
// any other stage.
uint32_t OnlineLobby::BeginLobbyRequest() {
  const uint32_t started = link_->BeginLobbyServiceRequest();
  if (started != 0) stage = lw::kStageRequestRunning;
  return started;
}

// Returns 0 only while the request is still running and 1 once there is nothing to wait for.
uint32_t OnlineLobby::PollLobbyRequest() {
  if (stage != lw::kStageRequestRunning) return 1;
  const int32_t r = link_->SettleUserRequest();
  if (r == 0) return 0;
  // Any result other than 0 or 1 also ends the wait but leaves the stage at kStageRequestRunning,
  // so a caller tells success from failure by the stage, not by the return value.
  if (r == 1) stage = lw::kStageRequestDone;
  return 1;
}

// States below 3 are reported as 0, and so are negative ones: a stored 2 reads as 0, a stored 3 as
// 3. BroadcastState sends this reduced value, not the raw word.
uint32_t OnlineLobby::GetUserState(uint32_t n) const {
  if (n >= lw::kRecordCount) return 0;
  const uint32_t s = records[n].State();
  return int32_t(s) >= 3 ? s : 0;
}

uint32_t OnlineLobby::IsUserSlotInUse(uint32_t n) const {
  return n < lw::kRecordCount && int32_t(records[n].State()) >= int32_t(lw::kStateJoined) ? 1 : 0;
}

// Looks only at records in use, so a leftover key in a free record does not match. Returns the
// record count when no record matches.
uint32_t OnlineLobby::FindUserByKey(uint32_t key) const {
  const uint32_t count = GetLobbyRecordCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (IsUserSlotInUse(i) != 0 && records[i].UserKey() == key) return i;
  }
  return count;
}

// Maps a level to the lowest state that reaches it. State 13 satisfies levels 1 to 4 (4, 7, 9, 13)
// but not level 5, which needs 16. Level 0 is the exception: it asks for an empty record, not for
// "at least 0".
uint32_t OnlineLobby::IsRecordAtLevel(uint32_t n, uint32_t level) const {
  static constexpr int32_t kLevelStates[] = {0, 4, 7, 9, 13, 16, 19};
  if (n >= lw::kRecordCount || level > 6) return 0;
  int32_t s = int32_t(records[n].State());
  if (s < 3) s = 0;
  if (level == 0) return s == 0 ? 1 : 0;
  return s >= kLevelStates[level] ? 1 : 0;
}

// Fails as long as the connected peer count differs from the record count. With two records in use
// and one connected peer the result is 0, whatever the records hold.
uint32_t OnlineLobby::AllRecordsAtLevel(uint32_t level) const {
  const uint32_t count = GetLobbyRecordCount();
  if (count != connectedPeers) return 0;
  uint32_t at = 0;
  for (uint32_t n = 0; n < count; ++n) at += IsRecordAtLevel(n, level);
  return at >= count ? 1 : 0;
}

// The stage is only ever raised here, so calling this repeatedly, or late, does not pull back a
// lobby that is already further on.
uint32_t OnlineLobby::CheckAllAtDataLevel() {
  const uint32_t all = AllRecordsAtLevel(3);
  if (all != 0 && int32_t(stage) < int32_t(lw::kStageAllAtDataLevel)) stage = lw::kStageAllAtDataLevel;
  return all;
}

// Unlike AllRecordsAtLevel it ignores the connected peer count. With no records it returns 1.
// OnUncommit uses it to decide whether a commit can still be withdrawn.
uint32_t OnlineLobby::AllRecordsCommitted() const {
  const uint32_t count = GetLobbyRecordCount();
  uint32_t at = 0;
  for (uint32_t n = 0; n < count; ++n) at += IsRecordAtLevel(n, 6);
  return at == count ? 1 : 0;
}

// The state follows from the slot word inside the copied block: 0 or 1 makes the record joined,
// anything else leaves it free. The id pair and player image are not touched.
void OnlineLobby::StoreMemberInfo(uint32_t n, const uint8_t* member) {
  if (n >= lw::kRecordCount) return;
  std::memcpy(records[n].Member(), member, lw::kMemberInfoBytes);
  TerminateMemberName(records[n].Member());
  records[n].SetState(records[n].SlotWord() < 2 ? lw::kStateJoined : lw::kStateFree);
}

// Only ids of category 1 or 2 are exclusive; others can be held by several users at once. Two ids
// collide when IdRecordsShareFieldA says so, which means different id numbers can still block each
// other.
uint32_t OnlineLobby::IsIdFreeForUsers(uint32_t id) const {
  const uint32_t category = LobbyIdCategory(id);
  if (category != 1 && category != 2) return 1;
  const uint32_t count = GetLobbyRecordCount();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t held = records[i].Id();
    if (int32_t(records[i].State()) >= int32_t(lw::kStateChosen) && held != lw::kNoId &&
        IdRecordsShareFieldA(int32_t(held), int32_t(id)) != 0) {
      return 0;
    }
  }
  return 1;
}

// The category decides the state: 1 to 3 makes the record chosen, anything else puts it back to
// joined. OnUnchoose uses this same path with the "no id" pair.
void OnlineLobby::SetUserIdPair(uint32_t n, uint32_t id, uint32_t aux) {
  if (n >= lw::kRecordCount) return;
  records[n].SetIdPair(id, aux);
  const uint32_t category = LobbyIdCategory(id);
  records[n].SetState(category >= 1 && category <= 3 ? lw::kStateChosen : lw::kStateJoined);
}

// Permission has to hold in both directions. First the local profile must allow it, openly or for
// friends only; then the words the member sent with his join must allow it too. Without a profile
// manager nobody is permitted.
uint32_t OnlineLobby::IsUserPermitted(uint32_t n) const {
  if (IsUserSlotInUse(n) == 0 || ProfileManagerPresent() == 0) return 0;
  const uint32_t key = records[n].UserKey();
  if (ProfilePermitQuery(n) == 0) {
    if (ProfileFriendsOnlyQuery(n) == 0 || link_->IsFriendOfLocalUser(key) == 0) return 0;
  }
  const uint8_t* member = records[n].bytes.data() + lw::kMember;
  const uint32_t permit = LoadBE32(member + lw::kPermitWord);
  // The member's permit word is returned as it is, so test the result for non-zero instead of
  // comparing it with 1.
  if (permit != 0) return permit;
  if (LoadBE32(member + lw::kFriendsOnly) != 0 && link_->IsFriendOfLocalUser(key) != 0) return 1;
  return 0;
}

uint32_t OnlineLobby::IsUserPresentOnline(uint32_t n) const {
  if (IsUserSlotInUse(n) == 0) return 0;
  if (link_->IsUserKnownToLibrary(records[n].UserKey()) == 0) return 0;
  return IsUserPermitted(n);
}

namespace {

// The block argument is an offset inside the member info and selects which of the member's two
// player entries is copied. Returns 0 and leaves the destination alone for a null destination or
// an unused record.
uint32_t FillLobbyUserInfo(const OnlineLobby* lobby, uint32_t n, OnlineRecord* destination, size_t block) {
  if (destination == nullptr || lobby->IsUserSlotInUse(n) == 0) return 0;
  CopyBlockToOnlineRecord(destination, lobby->records[n].bytes.data() + lw::kMember + block);
  // A name without its terminator is not copied.
  CopyStringSafe(destination->name, int32_t(sizeof(destination->name)), lobby->GetMemberName(n));
  // Name and id are set after the block copy, so the lobby's own values are the ones that remain.
  destination->id = lobby->GetUserId64(n);
  return 1;
}

}  // namespace

uint32_t OnlineLobby::FillUserInfoFromTable(uint32_t n, OnlineRecord* destination) const {
  return FillLobbyUserInfo(this, n, destination, lw::kBlockA);
}

uint32_t OnlineLobby::FillUserInfoFromTableB(uint32_t n, OnlineRecord* destination) const {
  return FillLobbyUserInfo(this, n, destination, lw::kBlockB);
}

// One bad byte resets the whole block: if a single stat is 29 or 101, all of them become 30. Valid
// bytes, 30 and 100 included, stay as they are and the result is 1.
uint32_t OnlineLobby::ValidateSevenByteBlock(uint8_t* bytes) {
  bool valid = true;
  for (size_t i = 0; i < IdRecordLayout::kStatCount; ++i) valid = valid && bytes[i] >= 30 && bytes[i] <= 100;
  if (!valid) std::fill_n(bytes, IdRecordLayout::kStatCount, uint8_t{30});
  return valid ? 1 : 0;
}

// Reads kPlayerDataBytes from the image, a length DispatchLobbyMessage has already checked for
// received messages.
void OnlineLobby::StoreReceivedRecordImage(uint32_t n, const uint8_t* image) {
  if (n >= lw::kRecordCount) return;
  std::memcpy(records[n].PlayerImage(), image, lw::kPlayerDataBytes);
  // The stats are checked before the summary is packed, so the summary sent on to peers is built
  // from the corrected image.
  ValidateSevenByteBlock(records[n].PlayerImage() + IdRecordLayout::kStats);
  lobby::ClearRecordSummary(records[n].Summary());
  lobby::PackRecordSummary(records[n].Summary(), records[n].PlayerImage());
  records[n].SetState(lw::kStateData);
  const uint8_t* block = records[n].ExtraBlock();
  OnlineLog().debug(LOGLINE_LOBBY_RECORD_TOOK_DATA(
                        {}) "first slot record {:#06x} (category byte {}), " LOGLINE_LOBBY_EXTRA_RECORD_START
                            "{:#06x}",
                    n, LoadBE16(block + ItemRecordLayout::kItemId), block[ItemRecordLayout::kCategory],
                    LoadBE16(block + kPlayerSlotBlockState + ItemRecordLayout::kItemId));
}

// --- Senders ---------------------------------------------------------------

uint32_t OnlineLobby::Sent(uint32_t result, uint32_t newStage, uint32_t slot) {
  // A failed send changes nothing, so the same request can be tried again from the current stage.
  // On success the slot's value goes back to 0, so an older answer is not taken for the new one.
  if (result == 0) return 0;
  stage = newStage;
  requestSlots[slot] = LobbyRequestSlot{kRequestSlotSent, 0};
  return result;
}

uint32_t OnlineLobby::SendRequestWord(uint32_t id, uint32_t word) {
  uint8_t payload[lw::kWordBytes];
  StoreBE32(payload, word);
  return link_->SendSessionRequest(SessionMessageRecord{0, id, payload, lw::kWordBytes});
}

// Opens the exchange with the host. The stage then waits at kStageHelloSent until OnHelloReply
// moves it.
uint32_t OnlineLobby::SendHello() {
  // A new hello is a new way into a session: the host's departure from an
  // earlier one no longer counts.
  gHostDepartureWord = 0;
  // The host has no one to ask, so it feeds itself an accepted reply. Slot 0 becomes answered with
  // value 1 and the stage goes to kStageHelloAnswered without a message being sent.
  if (link_->IsHost() != 0) {
    uint8_t one[lw::kWordBytes];
    StoreBE32(one, 1);
    OnHelloReply(SessionMessageRecord{0, lw::kHelloReply, one, lw::kWordBytes});
    return 1;
  }
  const uint32_t result = SendRequestWord(lw::kHello, 1);
  if (result != 0) {
    stage = lw::kStageHelloSent;
    requestSlots[0].state = kRequestSlotSent;
  }
  return result;
}

// Asks for record k. The key written here is only a placeholder: OnJoin replaces it with the key
// the message really came from.
uint32_t OnlineLobby::SendJoin(uint32_t k) {
  uint8_t member[lw::kMemberInfoBytes];
  lobby::ResetMemberInfo(member);
  StoreBE32(member + lw::kUserKey, lw::kJoinUserKey);
  StoreBE32(member + lw::kSlotWord, k);
  // Set before the answer is known; OnReply puts it back to kNoSlot if the host refuses.
  localUserSlot = k;
  char name[lw::kNameBytes] = {};
  link_->LocalUserName(name);
  std::memcpy(member + lw::kName, name, lw::kNameBytes);
  // Without a profile manager both words stay 0, and IsUserPermitted then denies this member on
  // the other machines.
  if (ProfileManagerPresent() != 0) {
    StoreBE32(member + lw::kPermitWord, ProfilePermitQuery(k));
    StoreBE32(member + lw::kFriendsOnly, ProfileFriendsOnlyQuery(k));
  }
  // With the identity gate open the local player's two entries travel too.
  if (identityGate < 4) {
    link_->LocalPlayerBlock(0, member + lw::kBlockA);
    link_->LocalPlayerBlock(1, member + lw::kBlockB);
  }
  const uint32_t result =
      link_->SendSessionRequest(SessionMessageRecord{0, lw::kJoin, member, lw::kMemberInfoBytes});
  return Sent(result, lw::kStageJoinSent, 2);
}

// The pair is sent as it stands, so the caller must supply the id and its second word already
// big-endian, in the layout OnChoice reads.
uint32_t OnlineLobby::SendChoice(const uint8_t* pair) {
  return Sent(link_->SendSessionRequest(SessionMessageRecord{0, lw::kChoice, pair, lw::kIdPairBytes}),
              lw::kStageChoiceSent, 4);
}
// The payload must be the local record index, because OnUnchoose takes the record to change from
// it. Unready and unlock work the same way, while the receivers of ready, lock and commit find the
// record by the sender's key.
uint32_t OnlineLobby::SendUnchoose() {
  return Sent(SendRequestWord(lw::kUnchoose, localUserSlot), lw::kStageUnchooseSent, 5);
}
uint32_t OnlineLobby::SendPlayerData(const uint8_t* block) {
  return Sent(
      link_->SendSessionRequest(SessionMessageRecord{0, lw::kPlayerData, block, lw::kPlayerDataBytes}),
      lw::kStagePlayerDataSent, 6);
}
uint32_t OnlineLobby::SendReady() {
  return Sent(SendRequestWord(lw::kReady, localUserSlot), lw::kStageReadySent, 7);
}
uint32_t OnlineLobby::SendUnready() {
  return Sent(SendRequestWord(lw::kUnready, localUserSlot), lw::kStageUnreadySent, 8);
}
uint32_t OnlineLobby::SendLock() { return Sent(SendRequestWord(lw::kLock, 1), lw::kStageLockSent, 9); }
uint32_t OnlineLobby::SendUnlock() {
  return Sent(SendRequestWord(lw::kUnlock, localUserSlot), lw::kStageUnlockSent, 10);
}
uint32_t OnlineLobby::SendCommit() { return Sent(SendRequestWord(lw::kCommit, 1), lw::kStageCommitSent, 11); }
// A withdrawn commit also clears slot 11, the commit's own slot, so its earlier answer no longer
// reads as current. If the send fails, the commit slot is kept.
uint32_t OnlineLobby::SendUncommit() {
  const uint32_t result = Sent(SendRequestWord(lw::kUncommit, 1), lw::kStageUncommitSent, 12);
  if (result != 0) requestSlots[11] = LobbyRequestSlot{};
  return result;
}

// Every Reply method ends here. The key addresses the one peer that made the request, and the
// answer travels as a single big-endian word.
uint32_t OnlineLobby::SendReplyWord(uint32_t key, uint32_t id, uint32_t answer) {
  uint8_t payload[lw::kWordBytes];
  StoreBE32(payload, answer);
  return link_->SendSessionReply(SessionMessageRecord{key, id, payload, lw::kWordBytes});
}

uint32_t OnlineLobby::ReplyHello(uint32_t key, uint32_t a) { return SendReplyWord(key, lw::kHelloReply, a); }
uint32_t OnlineLobby::ReplyJoin(uint32_t key, uint32_t a) { return SendReplyWord(key, lw::kJoinReply, a); }
uint32_t OnlineLobby::ReplyChoice(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kChoiceReply, a);
}
uint32_t OnlineLobby::ReplyUnchoose(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kUnchooseReply, a);
}
uint32_t OnlineLobby::ReplyPlayerData(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kPlayerDataReply, a);
}
uint32_t OnlineLobby::ReplyReady(uint32_t key, uint32_t a) { return SendReplyWord(key, lw::kReadyReply, a); }
uint32_t OnlineLobby::ReplyUnready(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kUnreadyReply, a);
}
uint32_t OnlineLobby::ReplyLock(uint32_t key, uint32_t a) { return SendReplyWord(key, lw::kLockReply, a); }
uint32_t OnlineLobby::ReplyUnlock(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kUnlockReply, a);
}
uint32_t OnlineLobby::ReplyCommit(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kCommitReply, a);
}
uint32_t OnlineLobby::ReplyUncommit(uint32_t key, uint32_t a) {
  return SendReplyWord(key, lw::kUncommitReply, a);
}

// Sends the whole record under an id that carries its index: kRecordSyncFirst + n. A sync gets no
// reply, so slot 1 is settled at once from the send result.
void OnlineLobby::BroadcastRecord(uint32_t n) {
  if (n >= lw::kRecordCount) return;
  const uint32_t sent = link_->SendSessionMessage(
      SessionMessageRecord{0, lw::kRecordSyncFirst + n, records[n].bytes.data(), lw::kRecordBytes});
  requestSlots[1].state = sent != 0 ? kRequestSlotAnswered : kRequestSlotFailed;
  MarkLobbyUpdated();
}

// Cheaper than BroadcastRecord when only the state changed. It leaves slot 1 and the update words
// alone.
void OnlineLobby::BroadcastState(uint32_t n) {
  if (n >= lw::kRecordCount) return;
  uint8_t payload[lw::kWordBytes];
  StoreBE32(payload, GetUserState(n));
  link_->SendSessionMessage(SessionMessageRecord{0, lw::kStateSyncFirst + n, payload, lw::kWordBytes});
}

// --- Receivers -------------------------------------------------------------

uint32_t OnlineLobby::OnReply(const SessionMessageRecord& message) {
  // Shared by all reply receivers. The rule table supplies the slot and the next stage, and
  // kKeepStage means the stage is left as it is.
  const uint32_t answer = LoadBE32(message.data);
  for (const LobbyReplyRule& rule : kLobbyReplyRules) {
    if (rule.id != message.id) continue;
    requestSlots[rule.slot].state = kRequestSlotAnswered;
    const uint32_t next = answer == lw::kAccepted  ? rule.onAccepted
                          : answer == lw::kRefused ? rule.onRefused
                                                   : rule.onOther;
    // A refused join means the requested record is not ours, so later requests must not carry its
    // index.
    if (message.id == lw::kJoinReply && answer == lw::kRefused) localUserSlot = lw::kNoSlot;
    if (next != kKeepStage) stage = next;
    requestSlots[rule.slot].value = answer;
    return 1;
  }
  return 0;
}

uint32_t OnlineLobby::OnHelloReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnJoinReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnChoiceReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnUnchooseReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnPlayerDataReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnReadyReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnUnreadyReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnLockReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnUnlockReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnCommitReply(const SessionMessageRecord& m) { return OnReply(m); }
uint32_t OnlineLobby::OnUncommitReply(const SessionMessageRecord& m) { return OnReply(m); }

// Brings a newcomer up to date: each record in use by the count is sent first, and the accepted
// reply follows. With key 0 the records go out as a general session message instead of to one
// peer.
uint32_t OnlineLobby::OnHello(const SessionMessageRecord& message) {
  const uint32_t count = GetLobbyRecordCount();
  for (uint32_t n = 0; n < count; ++n) {
    const SessionMessageRecord sync{message.key, lw::kRecordSyncFirst + n, records[n].bytes.data(),
                                    lw::kRecordBytes};
    const uint32_t sent = message.key == 0 ? link_->SendSessionMessage(sync) : link_->SendSessionReply(sync);
    requestSlots[1].state = sent != 0 ? kRequestSlotAnswered : kRequestSlotFailed;
    MarkLobbyUpdated();
  }
  ReplyHello(message.key, lw::kAccepted);
  return 1;
}

// The host holds the deciding copy, so it accepts the message without applying it. A peer checks
// sender, state and slot word before it copies, so a dropped message leaves the old record whole.
uint32_t OnlineLobby::OnRecordSync(const SessionMessageRecord& message, uint32_t n) {
  if (link_->IsHost() != 0) return 1;
  // Only the host decides records, and only with states it can set.
  if (message.key != link_->GetPeerKeysAnnouncedKey()) {
    OnlineLog().warn("lobby: record sync {} from peer {}, not the host: " LOGLINE_DROPPED, n, message.key);
    return 0;
  }
  const uint32_t state = LoadBE32(message.data + lw::kState);
  const uint32_t slotWord = LoadBE32(message.data + lw::kMember + lw::kSlotWord);
  if (!IsHostState(state) || slotWord > lw::kNoSlot) {
    OnlineLog().warn("lobby: record sync {} with state {} slot word {}: " LOGLINE_DROPPED, n, state,
                     slotWord);
    return 0;
  }
  std::memcpy(records[n].bytes.data(), message.data, lw::kRecordBytes);
  TerminateMemberName(records[n].Member());
  // The image's head is rebuilt from the summary the host sent.
  lobby::UnpackRecordSummary(records[n].Summary(), records[n].PlayerImage());
  // The 64-bit id is not part of the record, so each machine looks it up from the key. It has to
  // follow the copy, which brings the new key.
  if (IsUserSlotInUse(n) != 0) memberIds[n] = link_->GetUserIdForKey(records[n].UserKey());
  return 1;
}

// Changes only the state word; the rest of the record keeps what the last full sync brought.
uint32_t OnlineLobby::OnStateSync(const SessionMessageRecord& message, uint32_t n) {
  if (link_->IsHost() != 0) return 1;
  const uint32_t state = LoadBE32(message.data);
  if (message.key != link_->GetPeerKeysAnnouncedKey() || !IsHostState(state)) {
    OnlineLog().warn("lobby: state sync {} (state {}) from peer {}: dropped", n, state, message.key);
    return 0;
  }
  records[n].SetState(state);
  return 1;
}

uint32_t OnlineLobby::SenderRecord(const SessionMessageRecord& message) const {
  return FindUserByKey(message.key);
}

// The first to ask gets a record: a slot already in use, or an index out of range, is refused. The
// answer goes out either way, so the sender's slot does not stay open.
uint32_t OnlineLobby::OnJoin(const SessionMessageRecord& message) {
  uint8_t member[lw::kMemberInfoBytes];
  std::memcpy(member, message.data, lw::kMemberInfoBytes);
  // The key from the message envelope overrides the one in the payload, so a peer cannot join
  // under another peer's key. SenderRecord later finds the record by this key.
  StoreBE32(member + lw::kUserKey, message.key);
  TerminateMemberName(member);
  uint32_t answer = lw::kRefused;
  const uint32_t k = LoadBE32(member + lw::kSlotWord);
  if (k < lw::kRecordCount && IsUserSlotInUse(k) == 0) {
    StoreMemberInfo(k, member);
    // Stored before the broadcast, so host-side readers already see the matching id when the
    // record goes out.
    memberIds[k] = link_->GetUserIdForKey(message.key);
    BroadcastRecord(k);
    answer = lw::kAccepted;
  }
  ReplyJoin(message.key, answer);
  return 1;
}

// The common shape of a host's request handler: change the record, sync it to everyone, then
// answer the sender. The sync must come after the change, since it sends the record's current
// bytes. A refused request changes nothing and sends only the refusal.
template <class Change>
uint32_t OnlineLobby::AnswerRequest(uint32_t key, uint32_t k, bool granted, Change change,
                                    void (OnlineLobby::*sync)(uint32_t),
                                    uint32_t (OnlineLobby::*reply)(uint32_t, uint32_t)) {
  uint32_t answer = lw::kRefused;
  if (granted) {
    change();
    (this->*sync)(k);
    answer = lw::kAccepted;
  }
  (this->*reply)(key, answer);
  return 1;
}

// Two conditions grant a choice: the sender has a record, and the id does not collide with one
// held by a record in the chosen state or beyond.
uint32_t OnlineLobby::OnChoice(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  const uint32_t id = LoadBE32(message.data);
  const uint32_t aux = LoadBE32(message.data + 4);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount && IsIdFreeForUsers(id) != 0,
      [&] { SetUserIdPair(sender, id, aux); }, &OnlineLobby::BroadcastRecord, &OnlineLobby::ReplyChoice);
}

// The index comes from the payload, and IsRecordAtLevel also rejects one out of range. Level 3
// means the record's state must be at least 9.
uint32_t OnlineLobby::OnUnchoose(const SessionMessageRecord& message) {
  const uint32_t k = LoadBE32(message.data);
  const auto reset = [&] {
    uint8_t pair[lw::kIdPairBytes];
    lobby::ResetIdPair(pair);
    SetUserIdPair(k, LoadBE32(pair), LoadBE32(pair + 4));
  };
  return AnswerRequest(message.key, k, IsRecordAtLevel(k, 3) != 0, reset, &OnlineLobby::BroadcastRecord,
                       &OnlineLobby::ReplyUnchoose);
}

// Broadcasts the full record, because the image and summary changed along with the state.
uint32_t OnlineLobby::OnPlayerData(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount, [&] { StoreReceivedRecordImage(sender, message.data); },
      &OnlineLobby::BroadcastRecord, &OnlineLobby::ReplyPlayerData);
}

// Only the state changes here, so the short state sync is enough.
uint32_t OnlineLobby::OnReady(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount, [&] { SetUserState(sender, lw::kStateReady); },
      &OnlineLobby::BroadcastState, &OnlineLobby::ReplyReady);
}

// Needs level 4, a state of at least 13, so only a record that is ready or further goes back to
// the data state.
uint32_t OnlineLobby::OnUnready(const SessionMessageRecord& message) {
  const uint32_t k = LoadBE32(message.data);
  return AnswerRequest(
      message.key, k, IsRecordAtLevel(k, 4) != 0, [&] { SetUserState(k, lw::kStateData); },
      &OnlineLobby::BroadcastState, &OnlineLobby::ReplyUnready);
}

uint32_t OnlineLobby::OnLock(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount, [&] { SetUserState(sender, lw::kStateLocked); },
      &OnlineLobby::BroadcastRecord, &OnlineLobby::ReplyLock);
}

// Needs level 5, a state of at least 16. The record falls back to the data state, not to ready, so
// the player has to send ready again.
uint32_t OnlineLobby::OnUnlock(const SessionMessageRecord& message) {
  const uint32_t k = LoadBE32(message.data);
  return AnswerRequest(
      message.key, k, IsRecordAtLevel(k, 5) != 0, [&] { SetUserState(k, lw::kStateData); },
      &OnlineLobby::BroadcastRecord, &OnlineLobby::ReplyUnlock);
}

uint32_t OnlineLobby::OnCommit(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount, [&] { SetUserStateByFlag(sender, 1); },
      &OnlineLobby::BroadcastState, &OnlineLobby::ReplyCommit);
}

// Once all records are committed the withdrawal is refused, so no player can step back after the
// last one has committed.
uint32_t OnlineLobby::OnUncommit(const SessionMessageRecord& message) {
  const uint32_t sender = SenderRecord(message);
  return AnswerRequest(
      message.key, sender, sender < lw::kRecordCount && AllRecordsCommitted() == 0,
      [&] { SetUserStateByFlag(sender, 0); }, &OnlineLobby::BroadcastRecord, &OnlineLobby::ReplyUncommit);
}

namespace {

// The receivers of the messages that carry no record index in their id.
struct LobbyReceiver {
  // Pairs an id with its member function. Record and state syncs are absent because their
  // receivers also need an index, which the dispatcher derives from the id.
  uint32_t id;
  uint32_t (OnlineLobby::*receive)(const SessionMessageRecord&);
};
constexpr LobbyReceiver kLobbyReceivers[] = {
    {lw::kHello, &OnlineLobby::OnHello},
    {lw::kHelloReply, &OnlineLobby::OnHelloReply},
    {lw::kJoin, &OnlineLobby::OnJoin},
    {lw::kJoinReply, &OnlineLobby::OnJoinReply},
    {lw::kChoice, &OnlineLobby::OnChoice},
    {lw::kChoiceReply, &OnlineLobby::OnChoiceReply},
    {lw::kUnchoose, &OnlineLobby::OnUnchoose},
    {lw::kUnchooseReply, &OnlineLobby::OnUnchooseReply},
    {lw::kPlayerData, &OnlineLobby::OnPlayerData},
    {lw::kPlayerDataReply, &OnlineLobby::OnPlayerDataReply},
    {lw::kReady, &OnlineLobby::OnReady},
    {lw::kReadyReply, &OnlineLobby::OnReadyReply},
    {lw::kUnready, &OnlineLobby::OnUnready},
    {lw::kUnreadyReply, &OnlineLobby::OnUnreadyReply},
    {lw::kLock, &OnlineLobby::OnLock},
    {lw::kLockReply, &OnlineLobby::OnLockReply},
    {lw::kUnlock, &OnlineLobby::OnUnlock},
    {lw::kUnlockReply, &OnlineLobby::OnUnlockReply},
    {lw::kCommit, &OnlineLobby::OnCommit},
    {lw::kCommitReply, &OnlineLobby::OnCommitReply},
    {lw::kUncommit, &OnlineLobby::OnUncommit},
    {lw::kUncommitReply, &OnlineLobby::OnUncommitReply},
};

}  // namespace

// Single entry for incoming messages. An unknown id, a wrong size or a null payload gives 0
// without reaching a receiver, which is what lets the receivers read fixed offsets.
uint32_t OnlineLobby::DispatchLobbyMessage(const SessionMessageRecord& message) {
  uint32_t result = 0;
  const uint32_t expected = ExpectedLobbySize(message.id);
  if (expected == 0) {
    // No receiver for the id.
  } else if (message.size != expected || message.data == nullptr) {
    OnlineLog().warn(LOGLINE_LOBBY_MESSAGE " {:#x} of {} bytes (wants {}): dropped", message.id, message.size,
                     expected);
  } else {
    switch (message.id) {
      case lw::kRecordSyncFirst:
      case lw::kRecordSyncSecond:
        // The subtraction gives the record index, 0 for the first id. It depends on the two sync
        // ids being consecutive, as BroadcastRecord also assumes when it adds n.
        result = OnRecordSync(message, message.id - lw::kRecordSyncFirst);
        break;
      case lw::kStateSyncFirst:
      case lw::kStateSyncSecond:
        result = OnStateSync(message, message.id - lw::kStateSyncFirst);
        break;
      default:
        for (const LobbyReceiver& receiver : kLobbyReceivers) {
          if (receiver.id == message.id) {
            result = (this->*receiver.receive)(message);
            break;
          }
        }
        break;
    }
  }
  // Runs for dropped messages as well, so the update words say that something arrived, not that a
  // record changed.
  MarkLobbyUpdated();
  TraceSharedRecordState();
  return result;
}

// Logs the records once all of them share the ready, locked or committed state, so the logs of two
// machines can be compared. tracedShared_ remembers the last logged combination, which prevents a
// repeated line for each message.
void OnlineLobby::TraceSharedRecordState() {
  const uint32_t count = GetLobbyRecordCount();
  const uint32_t state = count != 0 ? records[0].State() : lw::kStateFree;
  bool shared = state == lw::kStateReady || state == lw::kStateLocked || state == lw::kStateCommitted;
  for (uint32_t n = 1; n < count && shared; ++n) shared = records[n].State() == state;
  if (!shared) {
    // Clearing the memory lets the same combination be logged again if the records part and come
    // together later.
    tracedShared_ = 0;
    return;
  }
  // Each record's whole wire image, FNV-1a: equal lines on two machines
  // mean byte-equal records.
  uint64_t hashes[lw::kRecordCount] = {};
  uint64_t both = state;
  for (uint32_t n = 0; n < count; ++n) {
    uint64_t h = 0xCBF29CE484222325ull;
    // Each byte is XORed in before the multiplication, and the product wraps at 64 bits. All bytes
    // of the record count, including unused ones.
    for (uint8_t b : records[n].bytes) h = (h ^ b) * 0x100000001B3ull;
    hashes[n] = h;
    // Multiplying by 31 makes the order matter, so swapping two different records gives a
    // different combined value.
    both = both * 31 + h;
  }
  if (both == tracedShared_) return;
  tracedShared_ = both;
  const char* level = state == lw::kStateReady ? "ready" : state == lw::kStateLocked ? "locked" : "committed";
  OnlineLog().info(LOGLINE_LOBBY_RECORDS({}) "{}" LOGLINE_LOBBY_RECORD_IMAGES "{:016x} {:016x}", count, level,
                   hashes[0], hashes[1]);
}

// Handles a peer's departure on every machine, but only the host frees the record; the others
// learn of it from the broadcast.
void OnlineLobby::OnPeerLeft(uint32_t key) {
  // During an online match the match session deals with a departure.
  const bool onlineMatch = gGameRoot != nullptr && GetGameRootPart()->onlineSessionWord != 0;
  // Returning here also skips the connected peer count, so it still includes the departed peer.
  if (gLobbyDepartureIgnoreWord != 0 || onlineMatch) return;
  if (link_->IsHost() != 0) {
    const uint32_t count = GetLobbyRecordCount();
    for (uint32_t n = 0; n < count; ++n) {
      if (IsUserSlotInUse(n) != 0 && GetUserKey(n) == key) {
        // Reset before the broadcast, so the peers receive the emptied record.
        lobby::ResetUserSlotRecord(GetUserSlotRecord(n));
        // From here the record reads as empty: its id is 0 to every reader.
        OnlineLog().debug("lobby: peer {}" LOGLINE_LOBBY_PEER_LEFT_RECORD_FREE({}), key, n);
        BroadcastRecord(n);
        break;
      }
    }
  }
  // A local player who had committed takes the commit back, since it was given for a group that
  // has now changed.
  if (localUserSlot < lw::kRecordCount && GetUserState(localUserSlot) == lw::kStateCommitted) SendUncommit();
  char name[lw::kNameBytes] = {};
  // The notice needs the suppress word to be 0 and a name that is not the local player's own.
  if (gLobbyNoticeSuppressWord == 0 && link_->DepartureNoticeName(key, name) != 0)
    AppendRingMessage(name, kRingCodeDeparture);
  RemoveConnectedPeer();
  MarkLobbyUpdated();
}

// --- Lifetime and routing --------------------------------------------------

OnlineContextHolder gOnlineContextHolder;

// Null while no lobby exists; RouteLobbyMessage depends on that to turn messages away.
OnlineLobby* GetGlobalContextEntry() { return gOnlineContextHolder.lobby; }

// Installs a lobby the holder does not own, so the caller must delete it. A lobby the holder does
// own is deleted first; do not pass that same one in, or the holder keeps a dangling pointer.
void SetGlobalContextEntry(OnlineLobby* lobby) {
  if (gOnlineContextHolder.ownsLobby != 0) ReleaseOnlineLobby(&gOnlineContextHolder);
  gOnlineContextHolder.lobby = lobby;
  gOnlineContextHolder.ownsLobby = 0;
}

// Returns 1 only when this call made the lobby. An existing lobby is kept and gives 0, and so does
// a failed allocation.
uint32_t CreateOnlineLobby(OnlineContextHolder* holder) {
  if (holder == nullptr || holder->lobby != nullptr) return 0;
  // Must be in force before the allocation, so the lobby comes from the online heap; the scope
  // ends with the function.
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  holder->lobby = NewHeapObject<OnlineLobby>();
  holder->ownsLobby = holder->lobby != nullptr ? 1 : 0;
  return holder->lobby != nullptr ? 1 : 0;
}

// Deletes the lobby only if the holder owns it and otherwise just forgets the pointer. Both fields
// are cleared, so a second call finds nothing and returns 0.
uint32_t ReleaseOnlineLobby(OnlineContextHolder* holder) {
  if (holder == nullptr || holder->lobby == nullptr) return 0;
  if (holder->ownsLobby != 0) DeleteHeapObject(holder->lobby, 1);
  holder->lobby = nullptr;
  holder->ownsLobby = 0;
  return 1;
}

// Ids outside the lobby's range give 0, as do a missing lobby and a dropped message, so 0 alone
// does not tell these apart. The payload pointer is passed on without a copy and must stay valid
// until the call returns.
uint32_t RouteLobbyMessage(uint32_t senderKey, uint32_t id, const uint8_t* data, uint32_t size) {
  OnlineLobby* lobbyObject = GetGlobalContextEntry();
  if (lobbyObject == nullptr || id < lobby_wire::kFirstLobbyId || id > lobby_wire::kLastLobbyId) return 0;
  return lobbyObject->DispatchLobbyMessage(SessionMessageRecord{senderKey, id, data, size});
}
