// The two-player online lobby: the host decides every request against its
// copy of the two `UserSlotRecord`s and broadcasts the changed record; the
// other machine applies what the host broadcasts. The records are kept as
// their big-endian wire images.
#pragma once

#include <array>
#include <cstdint>

#include "online/frontend/lobby_wire.h"

struct OnlineRecord;

// One member's record: the `RecordSync` payload itself, read and written
// through typed accessors.
class UserSlotRecord {
 public:
  std::array<uint8_t, lobby_wire::kRecordBytes> bytes{};

  uint32_t State() const;
  void SetState(uint32_t state);
  uint32_t UserKey() const;
  void SetUserKey(uint32_t key);
  uint32_t SlotWord() const;
  const char* Name() const;  // 16 bytes, terminated by the lobby
  uint32_t Id() const;
  uint32_t IdAux() const;
  void SetIdPair(uint32_t id, uint32_t aux);
  uint8_t* Member() { return bytes.data() + lobby_wire::kMember; }
  uint8_t* PlayerImage() { return bytes.data() + lobby_wire::kPlayerImage; }
  uint8_t* ExtraBlock() { return bytes.data() + lobby_wire::kExtraBlock; }
  uint8_t* Summary() { return bytes.data() + lobby_wire::kSummary; }
  const uint8_t* Member() const { return bytes.data() + lobby_wire::kMember; }
  const uint8_t* PlayerImage() const { return bytes.data() + lobby_wire::kPlayerImage; }
  const uint8_t* ExtraBlock() const { return bytes.data() + lobby_wire::kExtraBlock; }
  // State 0, member reset, id pair (512, 2), summary and player image
  // cleared; the extra block is kept.
  void Reset();
};

// The lobby's per-user table: its two member records.
using PerUserOnlineTable = std::array<UserSlotRecord, lobby_wire::kRecordCount>;

namespace lobby {

// `ResetMemberInfo` over 72 bytes: key -1, slot word 2, the rest zero.
void ResetMemberInfo(uint8_t* member);
// The id pair (512, 2).
void ResetIdPair(uint8_t* idPair);
// Resets one record as the lobby's reset does.
void ResetUserSlotRecord(UserSlotRecord* record);
// The 372-byte summary: all zero with headC 512; the seven image fields
// into it and back.
void ClearRecordSummary(uint8_t* summary);
void PackRecordSummary(uint8_t* summary, const uint8_t* image);
void UnpackRecordSummary(const uint8_t* summary, uint8_t* image);

}  // namespace lobby

// A session message as the lobby sends and receives it.
struct SessionMessageRecord {
  uint32_t key = 0;
  uint32_t id = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// What the lobby needs of the online library: the session-message
// wrappers, the host's peer index, the id of a member's user and whether
// this machine hosts the lobby (its authority word).
class LobbyLink {
 public:
  virtual ~LobbyLink() = default;
  virtual uint32_t SendSessionMessage(const SessionMessageRecord& message) = 0;
  virtual uint32_t SendSessionReply(const SessionMessageRecord& message) = 0;
  virtual uint32_t SendSessionRequest(const SessionMessageRecord& message) = 0;
  virtual uint32_t GetPeerKeysAnnouncedKey() = 0;
  virtual uint64_t GetUserIdForKey(uint32_t key) = 0;
  virtual uint32_t IsHost() = 0;
  // The controlling user's name into 16 bytes.
  virtual void LocalUserName(char* name) = 0;
  // The name of the user known under the key into 16 bytes: 1 when the
  // library knows the user and its name differs from the local active
  // user's (a departure worth a notice), else 0.
  virtual uint32_t DepartureNoticeName(uint32_t key, char* name) = 0;
  // The friend test against the game's active user, and whether the
  // library knows the member (0 without a library).
  virtual uint32_t IsFriendOfLocalUser(uint32_t /*key*/) { return 0; }
  virtual uint32_t IsUserKnownToLibrary(uint32_t /*key*/) { return 0; }
  // The local player's entry of slot 0 or 1 (its 20-byte block), as the
  // record lists hold it: 1 when filled.
  virtual uint32_t LocalPlayerBlock(uint32_t /*slot*/, uint8_t* /*block*/) { return 0; }
  // The lobby's service request for user 0 (`BeginLobbyServiceRequest`) and
  // its settling (`CallRootEntryForUser` for user 0: 0 running, 1 succeeded,
  // -1 failed).
  virtual uint32_t BeginLobbyServiceRequest() { return 0; }
  virtual int32_t SettleUserRequest() { return -1; }
};
// The online library's link (its root's entries; neutral without a root).
LobbyLink* GetLibraryLobbyLink();
// This machine hosts the lobby (the game root part's authority word, kept
// here until the game root carries it).
extern uint32_t gLobbyAuthorityWord;
// While set a departing peer is ignored (the game root part's departure-
// ignore word, kept here likewise).
extern uint32_t gLobbyDepartureIgnoreWord;

inline constexpr uint32_t kLobbyRequestSlotCount = 14;
// The ring of join and leave notices: 64 entries of a code (1 empty, 0 a
// departure, 1 a join) and a 16-byte name.
inline constexpr uint32_t kMessageRingEntries = 64;
inline constexpr uint32_t kRingTextBytes = 16;
inline constexpr uint32_t kRingCodeEmpty = 1;
inline constexpr uint32_t kRingCodeDeparture = 0;
struct MessageRingEntry {
  uint32_t code = kRingCodeEmpty;
  char text[kRingTextBytes] = {};
};
struct MessageRing {
  uint32_t head = 0;
  uint32_t count = 0;
  MessageRingEntry entries[kMessageRingEntries];
};
// A request slot's state: idle, the request sent, answered, or not sent.
inline constexpr uint32_t kRequestSlotIdle = 0;
inline constexpr uint32_t kRequestSlotSent = 1;
inline constexpr uint32_t kRequestSlotAnswered = 2;
inline constexpr uint32_t kRequestSlotFailed = 3;
struct LobbyRequestSlot {
  uint32_t state = kRequestSlotIdle;
  uint32_t value = 0;
};

class OnlineLobby {
 public:
  explicit OnlineLobby(LobbyLink* link = nullptr);
  virtual ~OnlineLobby() = default;
  OnlineLobby(const OnlineLobby&) = delete;
  OnlineLobby& operator=(const OnlineLobby&) = delete;

  // `ResetPerUserArea`.
  virtual void Reset();

  // Header words, in order (the records-in-use word is private: it is
  // kept within 0..2). The lobby does not use the three option words; the
  // front end's user commands set them, and the reset keeps the first and
  // the construction argument.
  uint32_t optionWordA = 0;
  uint32_t constructionArgument = 0;
  uint32_t identityGate = 4;
  uint32_t updateWordA = 0;
  uint32_t updateWordB = 0;
  uint32_t localUserSlot = lobby_wire::kNoSlot;  // the own slot word
  uint32_t connectedPeers = 0;
  uint32_t optionWordB = 0;
  uint32_t optionWordC = 0;
  uint32_t stage = lobby_wire::kStageReset;
  LobbyRequestSlot requestSlots[kLobbyRequestSlotCount];
  PerUserOnlineTable records;
  uint64_t memberIds[lobby_wire::kRecordCount] = {};
  MessageRing ring;

  // Record n (0 or 1) and its parts; null for another n.
  UserSlotRecord* GetUserSlotRecord(uint32_t n);
  const UserSlotRecord* GetUserSlotRecord(uint32_t n) const;
  uint8_t* GetRecordSummary(uint32_t n);
  virtual uint8_t* GetPlayerRecordImage(uint32_t n);
  virtual void SetPlayerRecordImage(uint32_t n, const uint8_t* source);
  virtual uint8_t* GetExtraBlock(uint32_t n);
  const uint8_t* GetPlayerRecordImage(uint32_t n) const;
  const uint8_t* GetExtraBlock(uint32_t n) const;
  void SetUserState(uint32_t n, uint32_t value);
  uint32_t GetUserKey(uint32_t n) const;
  // State 19 when the flag is set, else 17.
  void SetUserStateByFlag(uint32_t n, uint32_t flag);
  // A constant unique to the class.
  const void* GetLobbyClassTag() const;

  // A full ring drops the message; both mark the lobby updated.
  void AppendRingMessage(const char* text, uint32_t code);
  void DropRingHead();
  uint32_t GetRingHeadCode() const;
  const char* GetRingHeadText() const;

  // Records in use: whatever a listed session claims, the lobby has two.
  void SetLobbyRecordCount(uint32_t count);
  uint32_t GetLobbyRecordCount() const;

  // The two setters take the slot index the caller names (0..13; another
  // index writes nothing).
  void SetRequestSlotState(uint32_t index, uint32_t value);
  void SetRequestSlotValue(uint32_t index, uint32_t value);
  uint32_t GetRequestSlotState(uint32_t index) const;
  uint32_t GetRequestSlotValue(uint32_t index) const;
  uint32_t IsRequestSlotAnswered(uint32_t index) const;
  uint32_t AddConnectedPeer();
  uint32_t RemoveConnectedPeer();
  void MarkLobbyUpdated();

  // Readers with neutral values below the thresholds: the name and the id
  // from state 4, the id pair's words from state 7.
  const char* GetMemberName(uint32_t n) const;
  uint64_t GetUserId64(uint32_t n) const;
  uint32_t GetUserRecordWordA(uint32_t n) const;
  uint32_t GetUserRecordWordB(uint32_t n) const;
  // The lobby's service request for user 0: kStageRequestRunning while it
  // runs, kStageRequestDone once it succeeded.
  uint32_t BeginLobbyRequest();
  uint32_t PollLobbyRequest();

  uint32_t GetUserState(uint32_t n) const;
  uint32_t IsUserSlotInUse(uint32_t n) const;
  uint32_t FindUserByKey(uint32_t key) const;
  uint32_t IsRecordAtLevel(uint32_t n, uint32_t level) const;
  uint32_t AllRecordsAtLevel(uint32_t level) const;
  uint32_t CheckAllAtDataLevel();
  uint32_t CheckAllAtReadyLevel() const { return AllRecordsAtLevel(4); }
  uint32_t CheckAllAtLockLevel() const { return AllRecordsAtLevel(5); }
  uint32_t AllRecordsCommitted() const;
  void StoreMemberInfo(uint32_t n, const uint8_t* member);
  uint32_t IsIdFreeForUsers(uint32_t id) const;
  void SetUserIdPair(uint32_t n, uint32_t id, uint32_t aux);
  void StoreReceivedRecordImage(uint32_t n, const uint8_t* image);
  // The seven stat bytes of a player record image: 1 when all are within
  // 30..100; else all seven become 30 and the answer is 0.
  static uint32_t ValidateSevenByteBlock(uint8_t* bytes);
  // The member's admission: 0 below state 4 or without the profile
  // manager; its permit word when the profile admits and the word is set;
  // 1 for a friends-only member who is a friend.
  uint32_t IsUserPermitted(uint32_t n) const;
  // Known to the library and permitted.
  uint32_t IsUserPresentOnline(uint32_t n) const;
  // Block A (B), the name and the id into the record: 1, or 0 below state 4
  // or without a record.
  uint32_t FillUserInfoFromTable(uint32_t n, OnlineRecord* destination) const;
  uint32_t FillUserInfoFromTableB(uint32_t n, OnlineRecord* destination) const;

  // Request senders: 1 when the library took the message.
  uint32_t SendHello();
  uint32_t SendJoin(uint32_t k);
  uint32_t SendChoice(const uint8_t* pair);
  uint32_t SendUnchoose();
  uint32_t SendPlayerData(const uint8_t* block);
  uint32_t SendReady();
  uint32_t SendUnready();
  uint32_t SendLock();
  uint32_t SendUnlock();
  uint32_t SendCommit();
  uint32_t SendUncommit();
  uint32_t SendReplyWord(uint32_t key, uint32_t id, uint32_t answer);
  // Reply senders: the one-word answer to the peer with the key.
  uint32_t ReplyHello(uint32_t key, uint32_t answer);
  uint32_t ReplyJoin(uint32_t key, uint32_t answer);
  uint32_t ReplyChoice(uint32_t key, uint32_t answer);
  uint32_t ReplyUnchoose(uint32_t key, uint32_t answer);
  uint32_t ReplyPlayerData(uint32_t key, uint32_t answer);
  uint32_t ReplyReady(uint32_t key, uint32_t answer);
  uint32_t ReplyUnready(uint32_t key, uint32_t answer);
  uint32_t ReplyLock(uint32_t key, uint32_t answer);
  uint32_t ReplyUnlock(uint32_t key, uint32_t answer);
  uint32_t ReplyCommit(uint32_t key, uint32_t answer);
  uint32_t ReplyUncommit(uint32_t key, uint32_t answer);

  // Receivers, each of a message of its exact size (the dispatcher checks
  // it): 1 once handled.
  uint32_t OnHello(const SessionMessageRecord& message);
  uint32_t OnRecordSync(const SessionMessageRecord& message, uint32_t n);
  uint32_t OnStateSync(const SessionMessageRecord& message, uint32_t n);
  // The reply receivers: request slot answered, the stage, the answer.
  uint32_t OnHelloReply(const SessionMessageRecord& message);
  uint32_t OnJoinReply(const SessionMessageRecord& message);
  uint32_t OnChoiceReply(const SessionMessageRecord& message);
  uint32_t OnUnchooseReply(const SessionMessageRecord& message);
  uint32_t OnPlayerDataReply(const SessionMessageRecord& message);
  uint32_t OnReadyReply(const SessionMessageRecord& message);
  uint32_t OnUnreadyReply(const SessionMessageRecord& message);
  uint32_t OnLockReply(const SessionMessageRecord& message);
  uint32_t OnUnlockReply(const SessionMessageRecord& message);
  uint32_t OnCommitReply(const SessionMessageRecord& message);
  uint32_t OnUncommitReply(const SessionMessageRecord& message);
  // The host's request receivers: each answers its sender once. A record
  // index outside 0..1 (a payload slot word, or a sender without a record
  // while both are in use) takes no action and is answered 2.
  uint32_t OnJoin(const SessionMessageRecord& message);
  uint32_t OnChoice(const SessionMessageRecord& message);
  uint32_t OnUnchoose(const SessionMessageRecord& message);
  uint32_t OnPlayerData(const SessionMessageRecord& message);
  uint32_t OnReady(const SessionMessageRecord& message);
  uint32_t OnUnready(const SessionMessageRecord& message);
  uint32_t OnLock(const SessionMessageRecord& message);
  uint32_t OnUnlock(const SessionMessageRecord& message);
  uint32_t OnCommit(const SessionMessageRecord& message);
  uint32_t OnUncommit(const SessionMessageRecord& message);

  // The dispatcher: the receiver's result, 0 for an id without one or a
  // payload of the wrong size.
  uint32_t DispatchLobbyMessage(const SessionMessageRecord& message);
  void OnPeerLeft(uint32_t key);

 private:
  uint32_t SendRequestWord(uint32_t id, uint32_t word);
  uint32_t Sent(uint32_t result, uint32_t newStage, uint32_t slot);
  void BroadcastRecord(uint32_t n);
  void BroadcastState(uint32_t n);
  uint32_t OnReply(const SessionMessageRecord& message);
  // A member's request on record k, answered once: when `granted` the change
  // is made, the record (`sync`) or its state sent to every console, and the
  // answer is accepted; else refused.
  template <class Change>
  uint32_t AnswerRequest(uint32_t key, uint32_t k, bool granted, Change change,
                         void (OnlineLobby::*sync)(uint32_t),
                         uint32_t (OnlineLobby::*reply)(uint32_t, uint32_t));
  // The sender's record (`FindUserByKey` of its key).
  uint32_t SenderRecord(const SessionMessageRecord& message) const;
  // Logs the records' image hashes once each time all records in use
  // share the ready, locked or committed state.
  void TraceSharedRecordState();

  LobbyLink* link_;
  uint32_t recordsInUse_ = 0;
  uint64_t tracedShared_ = 0;
};

// The online layer's context holder: it holds the lobby while one exists.
// ownsLobby: the holder made it (and frees it); a lobby a caller installs
// with SetGlobalContextEntry is the caller's.
struct OnlineContextHolder {
  OnlineLobby* lobby = nullptr;
  uint32_t ownsLobby = 0;
};
extern OnlineContextHolder gOnlineContextHolder;
// The lobby, or null while none exists.
OnlineLobby* GetGlobalContextEntry();
// Installs a lobby the caller keeps (null: none); a lobby the holder made
// is released first.
void SetGlobalContextEntry(OnlineLobby* lobby);
// 1 when created now (on heap 7), 0 when the holder held one or the
// allocation failed.
uint32_t CreateOnlineLobby(OnlineContextHolder* holder = &gOnlineContextHolder);
// 1 when the holder held a lobby, now destroyed (when the holder made it)
// and cleared; else 0.
uint32_t ReleaseOnlineLobby(OnlineContextHolder* holder = &gOnlineContextHolder);
// The layer's listener hands every message of ids 0x100..0x999 here; the
// result is the dispatcher's (0 without a lobby).
uint32_t RouteLobbyMessage(uint32_t senderKey, uint32_t id, const uint8_t* data, uint32_t size);
