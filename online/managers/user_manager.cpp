/*
 * Keeps the local user, the session that user is in and the bookkeeping for each peer in one
 * object, which free functions read and change through a pointer. A joined peer is held twice, as
 * an entry in a fixed table indexed by peer and as an index in activePeers. JoinUserEntry fills
 * both, while later changes touch one or the other. Functions that index the fixed tables check
 * the peer against their size first. A new user id, timing value or session state is stored first
 * and then passed to the session services if they are attached. The peer checks combine the entry
 * with what the session peer manager and the transport bridge know.
 */
#include "online/managers/user_manager.h"

#include <new>

#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"
#include "runtime/xapi/xconfig.h"

namespace {

OnlineSingletonSlot<UserManager> gUserManager;

constexpr uint32_t kEntryJoinedMask = 0x13;
// A user byte holds two things: the top bit is a flag and the low seven bits are a value from 0 to
// 127.
constexpr uint32_t kByteFlag = 0x80;
constexpr uint32_t kByteValueMask = 0x7F;

// Bit 0 must be set and bits 1 and 4 clear, while the other bits do not matter. Flags 0x05 give 1
// and count as joined; 0x03 gives 3 and 0x11 gives 0x11, so neither does.
bool EntryJoined(const UserEntry& e) { return (e.flags & kEntryJoinedMask) == 1; }

uint32_t StoreBlock(uint8_t* block, uint32_t* blockLength, const void* data, uint32_t length) {
  // Clearing comes before the checks, so a refused call also loses the old contents, and a short
  // block leaves no bytes of a longer one behind it.
  OnlineMemZero(block, kUserBlockBytes);
  *blockLength = 0;
  if (data == nullptr || length == 0) return 1;
  // A length of exactly 1024 still fits; 1025 is refused.
  if (length > kUserBlockBytes) return 0;
  OnlineMemCopy(block, data, length);
  *blockLength = length;
  return 1;
}

// The user index goes to the console as a signed value: 255 becomes -1.
DWORD ConsoleUserIndex(uint8_t index) { return DWORD(int32_t(int8_t(index))); }

}  // namespace

// floatB and floatC start from the same constant. floatD starts at the value that session state 3
// later imposes on the services.
UserManager::UserManager()
    : userName(1),
      floatA(kUserFloatA),
      floatB(kUserFloatB),
      floatC(kUserFloatB),
      timeSyncPeriod(kUserTimeSyncPeriod),
      floatD(kUserFloatD) {
  SessionDescriptorInit(&sessionInfo);
  // The byte arrays have no initialiser in the class, so they would hold arbitrary bytes without
  // these calls.
  OnlineMemZero(blockA, kUserBlockBytes);
  OnlineMemZero(blockB, kUserBlockBytes);
  OnlineMemZero(userBytes, sizeof userBytes);
}

UserManager::~UserManager() {
  PtrVectorFree(&messagePeers);
  PtrVectorFree(&peerValues);
  PtrVectorFree(&activePeers);
  PtrVectorFree(&departedPeers);
  PtrVectorFree(&keyListA);
  // Member records are objects and must be destroyed before their storage is freed. The lists
  // above hold plain words and pairs and need only the storage released.
  SessionMemberListClear(&userRecords);
  if (userRecords.data != nullptr) OnlineFreeAlt(userRecords.data);
  // Leaves the list head empty, so it no longer points at freed memory.
  userRecords.data = nullptr;
  userRecords.capacity = 0;
}

UserManager* GetUserManager() { return gUserManager.value; }

// Creates the manager on the first call and returns the same one afterwards. If the allocation
// gives null, the slot stays empty and the next call tries again.
UserManager* CreateUserManager() {
  if (gUserManager.value == nullptr) gUserManager.value = OnlineNew<UserManager>(1);
  return gUserManager.value;
}

void DestroyUserManager() { OnlineDestroySingleton(gUserManager.value); }

// ---------------------------------------------------------------------------
// Local user

void SetUserIndexByte(UserManager* users, uint8_t index) { users->activeUserIndex = index; }

uint8_t GetUserIndexByte(const UserManager* users) { return users->activeUserIndex; }

// The result is the manager's own string, so a later call changes the text the caller is holding.
OnlineString* GetActiveUserName() {
  UserManager* users = GetUserManager();
  char name[16] = {};
  if (XUserGetName(ConsoleUserIndex(users->activeUserIndex), name, sizeof name) == ERROR_SUCCESS) {
    // Forces a terminator, so at most 15 characters are used even if the buffer was filled.
    name[sizeof name - 1] = 0;
    AssignUserName(users, name);
  } else {
    AssignUserName(users, kUserFallbackName);
  }
  return &users->userName;
}

Id64 GetActiveUserId() {
  UserManager* users = GetUserManager();
  if (users == nullptr) return Id64();
  // Starts from the stored id, so a console query that fails returns the last known one.
  Id64 copy(users->userId);
  uint64_t xuid = 0;
  if (XUserGetXUID(ConsoleUserIndex(users->activeUserIndex), &xuid) == ERROR_SUCCESS) {
    copy.value = xuid;
    // Goes through the setter so that the session services learn of the new id too.
    SetUserId64(users, copy);
  }
  return copy;
}

uint32_t AssignUserName(UserManager* users, const char* text) {
  return OnlineStringAssign(&users->userName, text);
}

OnlineString* GetUserNameString(UserManager* users) { return &users->userName; }

void SetUserId64(UserManager* users, Id64 id) {
  // Stored before the services are told, because they are handed the address of this field.
  users->userId.value = id.value;
  if (users->sessionServices != nullptr)
    users->sessionServices->SessionServicesSetMemberRegistryId(&users->userId);
}

Id64 GetUserId64Copy(const UserManager* users) { return Id64(users->userId); }

void SetUserId32(UserManager* users, Id32 id) { users->titleId.value = id.value; }

Id32 GetUserTitleId(const UserManager* users) { return Id32(users->titleId); }

void SetUserLimit(UserManager* users, uint32_t value) { users->maxUsers = value; }

uint32_t GetUserLimit(const UserManager* users) { return users->maxUsers; }

// ---------------------------------------------------------------------------
// Settings and timing values

void SetUserFloatA(UserManager* users, float value) {
  users->floatA = value;
  // Raised on each call, even when the value is the same as before.
  users->floatAChanged = 1;
  if (SessionPeerManager* sessionPeers = GetSessionPeerManager())
    SessionPeersSetTimeLimit(sessionPeers, value);
}

float OnlineGetFloatA(const UserManager* users) { return users->floatA; }

// The value is stored even without services, when the result is 0. In session state 3 the services
// get kUserFloatD instead: a value of 50 set then is only kept, and reaches them when
// SetUserSessionState moves to another state.
uint32_t SetUserFloatD(UserManager* users, float value) {
  users->floatD = value;
  if (users->sessionServices == nullptr) return 0;
  return users->sessionServices->SessionServicesRangeCheck(users->sessionState == 3 ? kUserFloatD : value);
}

uint32_t SetUserSessionState(UserManager* users, uint32_t state) {
  users->sessionState = state;
  if (users->sessionServices == nullptr) return 0;
  return users->sessionServices->SessionServicesRangeCheck(state == 3 ? kUserFloatD : users->floatD);
}

void SetUserIntervalWord(UserManager* users, uint32_t value) {
  // An interval of 0 is replaced by 1000, the same value the field starts with.
  users->intervalWord = value != 0 ? value : 1000;
}

uint32_t StoreUserBlockA(UserManager* users, const void* data, uint32_t length) {
  return StoreBlock(users->blockA, &users->blockALength, data, length);
}

uint32_t StoreUserBlockB(UserManager* users, const void* data, uint32_t length) {
  return StoreBlock(users->blockB, &users->blockBLength, data, length);
}

void ClearUserBlockB(UserManager* users) {
  OnlineMemZero(users->blockB, kUserBlockBytes);
  users->blockBLength = 0;
}

// ---------------------------------------------------------------------------
// Session

uint32_t HasUserSessionInfo(const UserManager* users) { return users->sessionValid; }

// Gives write access to the session, but writing through it does not set sessionValid.
SessionInfo* OnlineFieldAddrA(UserManager* users) { return &users->sessionInfo; }

uint32_t SessionInfoReplace(UserManager* users, const SessionDescriptor* session) {
  alignas(SessionInfo) unsigned char storage[sizeof(SessionInfo)];
  // The descriptor is first copied into a full SessionInfo in raw stack storage, which is why the
  // copy is constructed and destroyed by hand.
  SessionInfo* copy = SessionInfoCopyCtor(storage, session);
  const uint32_t assigned = SessionDescriptorAssign(&users->sessionInfo, copy);
  // Destroyed before the result is tested, so both outcomes release the copy.
  SessionInfoDtor(copy);
  // On failure sessionValid keeps its earlier value.
  if (!assigned) return 0;
  users->sessionValid = 1;
  return 1;
}

// sessionState is left alone; only the session's data, its word and the valid mark are reset.
void ClearUserSessionInfo(UserManager* users) {
  users->sessionValid = 0;
  SessionDescriptorInit(&users->sessionInfo);
  users->sessionWord = 0;
}

void SetUserSessionValueFlag(UserManager* users, uint32_t value) {
  users->sessionInfo.sessionValueFlag = value;
}

uint32_t GetUserSessionValueFlag(const UserManager* users) { return users->sessionInfo.sessionValueFlag; }

// Answers 0 without a valid session, while GetUserSessionValueFlag reads its field regardless.
uint32_t GetUserSessionProbeSetting(const UserManager* users) {
  return users->sessionValid ? users->sessionInfo.probeSetting : 0;
}

// States 1, 2 and 3 map to bits 1, 2 and 4. With allowedStateBits of 5, states 1 and 3 are allowed
// and state 2 is not. Other states are refused.
uint32_t IsUserStateAllowedBySession(const UserManager* users) {
  if (!users->sessionValid) return 0;
  uint32_t bit;
  switch (users->sessionState) {
    case 1:
      bit = 1;
      break;
    case 2:
      bit = 2;
      break;
    case 3:
      bit = 4;
      break;
    default:
      return 0;
  }
  return (users->sessionInfo.allowedStateBits & bit) != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// User entries and peer lists

void JoinUserEntry(UserManager* users, uint32_t peer, uint32_t state, uint32_t value) {
  if (peer >= kUserPeerCount) return;
  // Each index is listed once, so joining again only refreshes the entry's state and value.
  if (PtrVectorFind(&users->activePeers, peer) < 0) PtrVectorPushBack(&users->activePeers, &peer);
  UserEntry& e = users->entries[peer];
  // Only bit 0 is set. If bit 1 or 4 is still up from earlier, the entry does not count as joined
  // until SetUserEntryFlag clears it.
  e.flags |= 1;
  e.key = peer;
  e.state = state;
  e.value = value;
}

// Returns the position in activePeers, not the peer index: with a list of 4 and 7, peer 7 gives 1.
int32_t FindActiveUserEntry(UserManager* users, uint32_t peer, UserEntry* destination) {
  for (uint32_t i = 0; i < users->activePeers.count; ++i) {
    const uint32_t index = users->activePeers.data[i];
    // A listed index beyond the table names no entry.
    if (index >= kUserPeerCount) continue;
    // Written for each entry looked at, before the match is known, so after a result of -1 the
    // destination may hold another peer's entry.
    if (destination != nullptr) *destination = users->entries[index];
    if (users->entries[index].key == peer) return int32_t(i);
  }
  return -1;
}

// Takes the peer off the list only. Its table entry keeps its flags, so IsUserEntryJoined can
// still answer 1.
void RemoveActiveUserEntry(UserManager* users, uint32_t peer) {
  const int32_t at = FindActiveUserEntry(users, peer, nullptr);
  if (at >= 0) PtrVectorRemoveAt(&users->activePeers, uint32_t(at));
}

uint32_t SetUserEntryState(UserManager* users, uint32_t peer, uint32_t state) {
  if (peer >= kUserPeerCount) return 0;
  users->entries[peer].state = state;
  return 1;
}

void SetUserEntryFlag(UserManager* users, uint32_t peer, uint32_t bit, uint32_t on) {
  // Shifting a 32-bit value by 32 or more is undefined, hence the limit on bit.
  if (peer >= kUserPeerCount || bit >= 32) return;
  if (on)
    users->entries[peer].flags |= 1u << bit;
  else
    users->entries[peer].flags &= ~(1u << bit);
}

uint32_t IsUserEntryJoined(const UserManager* users, uint32_t peer) {
  return peer < kUserPeerCount && EntryJoined(users->entries[peer]) ? 1 : 0;
}

uint32_t CountJoinedUserEntries(const UserManager* users) {
  uint32_t n = 0;
  // Counts over the whole table, so the result does not depend on activePeers.
  for (const UserEntry& e : users->entries) n += EntryJoined(e) ? 1 : 0;
  return n;
}

namespace {

uint32_t PeerCheck(const UserManager* users, uint32_t peer, uint32_t wantedState) {
  if (GetSessionPeerManager() == nullptr) return 0;
  if (FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  // The bridge is asked with any peer number; the range only has to hold before the table is read.
  if (peer >= kUserPeerCount) return 0;
  const UserEntry& e = users->entries[peer];
  return EntryJoined(e) && e.state == wantedState ? 1 : 0;
}

}  // namespace

uint32_t UserManagerPeerCheckA(const UserManager* users, uint32_t peer) { return PeerCheck(users, peer, 1); }

uint32_t UserManagerPeerCheckB(const UserManager* users, uint32_t peer) { return PeerCheck(users, peer, 2); }

uint32_t IsUserEntryRecipient(const UserManager* users, uint32_t peer) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr) return 0;
  if (FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  // Only in session state 3 must the peer also pass the net session query.
  if (users->sessionState == 3 && SessionPeersQueryNetSession(sessionPeers, peer) == 0) return 0;
  // The opposite of PeerCheck: a peer with no joined entry, or with an index beyond the table,
  // does count here.
  if (peer >= kUserPeerCount || !EntryJoined(users->entries[peer])) return 1;
  // A joined peer counts only while its state is none, so one in play or a participant drops out.
  return users->entries[peer].state == kUserEntryNone ? 1 : 0;
}

uint32_t CountUserPairsWithValue(const UserManager* users, uint32_t value) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < users->peerValues.count; ++i)
    n += users->peerValues.data[i].value == value ? 1 : 0;
  return n;
}

uint32_t GetUserPairCount(const UserManager* users) { return users->peerValues.count; }

uint32_t SetUserPeerValue(UserManager* users, uint32_t peer, uint32_t value) {
  for (uint32_t i = 0; i < users->peerValues.count; ++i) {
    if (users->peerValues.data[i].key == peer) {
      // Removal shifts the later pairs down, so the loop stops here. One removal is enough, since
      // this function keeps at most one pair per key. Setting peer 3 to 2 in {3,1}, {5,1} gives
      // {5,1}, {3,2}.
      PtrVectorRemoveAt(&users->peerValues, i);
      break;
    }
  }
  const UserPeerPair pair{peer, value};
  return PtrVectorPushBack(&users->peerValues, &pair);
}

void ClearUserFlagBits(UserManager* users) { users->flagBits = 0; }

uint32_t TestUserFlagBit(const UserManager* users, uint32_t bit) {
  return bit < 32 && (users->flagBits & (1u << bit)) != 0 ? 1 : 0;
}

void SetUserFlagBit(UserManager* users, uint32_t bit, uint32_t on) {
  if (bit >= 32) return;
  if (on)
    users->flagBits |= 1u << bit;
  else
    users->flagBits &= ~(1u << bit);
}

// Clears the flags and the values together, since they share the bytes.
void ClearUserBytes(UserManager* users) { OnlineMemZero(users->userBytes, sizeof users->userBytes); }

void SetUserByteFlag(UserManager* users, uint32_t peer, uint32_t on) {
  if (peer >= kUserPeerCount) return;
  if (on)
    users->userBytes[peer] |= kByteFlag;
  else
    users->userBytes[peer] &= ~kByteFlag;
}

uint32_t TestUserByteFlag(const UserManager* users, uint32_t peer) {
  return peer < kUserPeerCount && (users->userBytes[peer] & kByteFlag) != 0 ? 1 : 0;
}

uint32_t GetUserByteValue(const UserManager* users, uint32_t peer) {
  return peer < kUserPeerCount ? users->userBytes[peer] & kByteValueMask : 0;
}

void SetUserByteValue(UserManager* users, uint32_t peer, uint32_t value) {
  if (peer >= kUserPeerCount) return;
  // Keeps the flag and cuts the value to seven bits, so 200 is stored as 72.
  users->userBytes[peer] = uint8_t((users->userBytes[peer] & kByteFlag) | (value & kByteValueMask));
}

void IncrementUserByteValue(UserManager* users, uint32_t peer) {
  if (peer >= kUserPeerCount) return;
  const uint8_t byte = users->userBytes[peer];
  // The second mask stops a carry from reaching the flag: 0xFF becomes 0x80, with the value
  // wrapped from 127 to 0 and the flag kept.
  users->userBytes[peer] = uint8_t((byte & kByteFlag) | (((byte & kByteValueMask) + 1) & kByteValueMask));
}

// The key is not looked up first, so this function does not itself prevent two records with the
// same key.
uint32_t AddUserRecord(UserManager* users, uint32_t key, const NameAndId* record) {
  const PeerAddressValue noAddress;
  const SessionMemberRecord member(&key, record, &noAddress);
  // A temporary record that does not hold the given name is not appended, and the list stays as it
  // was.
  if (!SessionMemberRecordHoldsName(&member, record)) return 0;
  return SessionMemberListPushBack(&users->userRecords, &member);
}
