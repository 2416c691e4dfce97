// UserManager: the library's record of who takes part in online play: the
// local user (the active console user's index, name and 64-bit id, the title
// id and limits of the start-up request) and the users of the current
// session, one entry per peer index 0..29, with per-peer bytes and lists of
// peer indexes. It keeps the session the local user is in, two 1024-byte
// data blocks, settings and timing values, and the session service object,
// which it tells when the user id or the timing value changes.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/session_info.h"
#include "online/session_member.h"
#include "online/values/id_values.h"

class SessionServices;

inline constexpr uint32_t kUserPeerCount = 30;
inline constexpr uint32_t kUserBlockBytes = 1024;

// A user entry's state: none, in play (AnnouncePeerInPlay; the member sync
// counts these) or a participant (AnnouncePeerParticipant).
inline constexpr uint32_t kUserEntryNone = 0;
inline constexpr uint32_t kUserEntryInPlay = 1;
inline constexpr uint32_t kUserEntryParticipant = 2;

struct UserEntry {
  uint32_t key = 0;  // the peer index once joined
  uint32_t state = kUserEntryNone;
  uint32_t value = 0;
  uint32_t flags = 0;  // bit 0 joined; joined and present when flags & 0x13 == 1
};

struct UserPeerPair {
  uint32_t key = 0;
  uint32_t value = 0;
};

class UserManager {
 public:
  UserManager();
  UserManager(const UserManager&) = delete;
  UserManager& operator=(const UserManager&) = delete;
  virtual ~UserManager();

  SessionServices* sessionServices = nullptr;
  uint32_t gateWord = 0;
  PeerAddressValue address;
  Id32 titleId;
  uint8_t activeUserIndex = 0;
  OnlineString userName;
  Id64 userId;
  uint32_t maxUsers = 30;
  float floatA;
  uint32_t floatAChanged = 0;
  uint32_t flagBits = 0;
  UserEntry entries[kUserPeerCount];
  uint32_t sessionValid = 0;
  SessionInfo sessionInfo;
  uint32_t sessionWord = 0;
  uint32_t sessionState = 0;
  SessionMemberList userRecords;  // the session's members
  WordArray departedPeers;        // the members' slot words
  WordArray activePeers;
  OnlineArrayHead<UserPeerPair> peerValues;
  WordArray messagePeers;  // announced by message 7: the session start's key list B
  uint32_t slotBufferSize = 4096;
  uint8_t blockA[kUserBlockBytes];
  uint32_t blockALength = 0;
  uint32_t sessionWordA = 0;  // taken from the session record when the session is registered
  // The member mode the mode change (operation kind 12) switches, 0 or 1,
  // and 1 while such a change is under way.
  uint32_t memberModeState = 0;
  uint32_t memberModeChangePending = 0;
  uint32_t pendingActionWord = 0;
  uint32_t intervalWord = 1000;
  uint8_t blockB[kUserBlockBytes];
  uint32_t blockBLength = 0;
  float floatB;
  float floatC;
  uint32_t statusWord = 0;
  uint32_t statusShort = 0;
  uint32_t statusCount = 0;
  uint32_t statusWordB = 0;
  uint32_t rawBlockWord = 0;
  uint32_t resultWord = 0;
  uint8_t userBytes[32];
  SessionInfoBuffer sessionInfoBuffer;
  uint32_t timeSyncEnabled = 1;
  float timeSyncPeriod;
  float floatD;
  uint32_t serviceStepEnabled = 0;
  // The sign-on configuration's first setting, kept by the sign-on body.
  uint32_t configSetting = 0;
  // Non-zero: a member change reports the slot fills instead of the slot
  // counts to its task (nothing in the game turns it on).
  uint32_t fillReport = 0;
  // Key list A of the session network requests: its members in play are
  // not counted for the start (nothing in the game fills it).
  WordArray keyListA;
  // Cleared when a member synchronisation is built.
  uint32_t exchangeWord = 0;
  // The members in play that a member synchronisation counted.
  uint32_t memberCountWord = 0;
};

UserManager* GetUserManager();
UserManager* CreateUserManager();
void DestroyUserManager();

// Local user.
void SetUserIndexByte(UserManager* users, uint8_t index);
uint8_t GetUserIndexByte(const UserManager* users);
// The active user's name as the console reports it (the fixed fallback name
// when it cannot); the address of userName. Requires the user manager.
OnlineString* GetActiveUserName();
// A copy of the active user's id, refreshed from the console when it
// answers; a zero id without the user manager.
Id64 GetActiveUserId();
uint32_t AssignUserName(UserManager* users, const char* text);
OnlineString* GetUserNameString(UserManager* users);
void SetUserId64(UserManager* users, Id64 id);
Id64 GetUserId64Copy(const UserManager* users);
void SetUserId32(UserManager* users, Id32 id);
Id32 GetUserTitleId(const UserManager* users);
void SetUserLimit(UserManager* users, uint32_t value);
uint32_t GetUserLimit(const UserManager* users);

// Settings and timing values.
void SetUserFloatA(UserManager* users, float value);
float OnlineGetFloatA(const UserManager* users);
uint32_t SetUserFloatD(UserManager* users, float value);
uint32_t SetUserSessionState(UserManager* users, uint32_t state);
void SetUserIntervalWord(UserManager* users, uint32_t value);
// Null data or length 0: 1 (block emptied); up to 1024: copied, 1; longer:
// block left empty, 0.
uint32_t StoreUserBlockA(UserManager* users, const void* data, uint32_t length);
uint32_t StoreUserBlockB(UserManager* users, const void* data, uint32_t length);
void ClearUserBlockB(UserManager* users);

// Session.
uint32_t HasUserSessionInfo(const UserManager* users);
SessionInfo* OnlineFieldAddrA(UserManager* users);
uint32_t SessionInfoReplace(UserManager* users, const SessionDescriptor* session);
void ClearUserSessionInfo(UserManager* users);
void SetUserSessionValueFlag(UserManager* users, uint32_t value);
uint32_t GetUserSessionValueFlag(const UserManager* users);
uint32_t GetUserSessionProbeSetting(const UserManager* users);
uint32_t IsUserStateAllowedBySession(const UserManager* users);

// User entries and peer lists (peer indexes of 30 and above are ignored).
void JoinUserEntry(UserManager* users, uint32_t peer, uint32_t state, uint32_t value);
void RemoveActiveUserEntry(UserManager* users, uint32_t peer);
int32_t FindActiveUserEntry(UserManager* users, uint32_t peer, UserEntry* destination);
uint32_t SetUserEntryState(UserManager* users, uint32_t peer, uint32_t state);
void SetUserEntryFlag(UserManager* users, uint32_t peer, uint32_t bit, uint32_t on);
uint32_t IsUserEntryJoined(const UserManager* users, uint32_t peer);
uint32_t CountJoinedUserEntries(const UserManager* users);
uint32_t UserManagerPeerCheckA(const UserManager* users, uint32_t peer);
uint32_t UserManagerPeerCheckB(const UserManager* users, uint32_t peer);

uint32_t IsUserEntryRecipient(const UserManager* users, uint32_t peer);
// The member check of the session network requests (the same test).
uint32_t CountUserPairsWithValue(const UserManager* users, uint32_t value);
uint32_t GetUserPairCount(const UserManager* users);
// The peer's pair replaced by {peer, value} at the end; 0 when the list
// cannot grow (the old pair is removed all the same).
uint32_t SetUserPeerValue(UserManager* users, uint32_t peer, uint32_t value);
void ClearUserFlagBits(UserManager* users);
uint32_t TestUserFlagBit(const UserManager* users, uint32_t bit);
void SetUserFlagBit(UserManager* users, uint32_t bit, uint32_t on);
void ClearUserBytes(UserManager* users);
void SetUserByteFlag(UserManager* users, uint32_t peer, uint32_t on);
uint32_t TestUserByteFlag(const UserManager* users, uint32_t peer);
uint32_t GetUserByteValue(const UserManager* users, uint32_t peer);
void SetUserByteValue(UserManager* users, uint32_t peer, uint32_t value);
void IncrementUserByteValue(UserManager* users, uint32_t peer);
// Every user record destroyed in place, count 0 (storage kept).
// Appends a record {key, name, id, flag}; 1 or 0.
uint32_t AddUserRecord(UserManager* users, uint32_t key, const NameAndId* record);
