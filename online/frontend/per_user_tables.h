// The screens', the flow's and the match's names for the lobby's per-user
// table (`GetGlobalContextEntry`): each answers from the `OnlineLobby` and
// gives its neutral value without one or for a user outside the two
// records.
#pragma once

#include <cstdint>

#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_lobby.h"

struct OnlineMatchSession;
struct OnlineRecord;

inline constexpr int32_t kUserSlotRecordCount = int32_t(lobby_wire::kRecordCount);
// The record state from which a user's name, id and presence are answered.
inline constexpr uint32_t kUserValueMinState = lobby_wire::kStateJoined;
// The record state from which the record words are answered, and their
// answers before it.
inline constexpr uint32_t kUserRecordWordMinState = lobby_wire::kStateChosen;
inline constexpr int32_t kNoUserRecordWordA = int32_t(lobby_wire::kNoId);
inline constexpr int32_t kNoUserRecordWordB = int32_t(lobby_wire::kNoIdAux);
// The numbered operations are the lobby's request slots.
inline constexpr int32_t kOnlineOpCount = int32_t(kLobbyRequestSlotCount);
inline constexpr int32_t kOnlineOpDone = 2;
inline constexpr int32_t kOnlineOpRunning = 1;
inline constexpr int32_t kOnlineOpRecordQuery = 4;
inline constexpr int32_t kOnlineOpRecordSubmit = 6;
// A player entry: the 752-byte player record and its 1100-byte block.
inline constexpr int32_t kOnlinePlayerEntryBytes = int32_t(lobby_wire::kPlayerDataBytes);
inline constexpr int32_t kTablePlayerRecordBytes = int32_t(lobby_wire::kPlayerImageBytes);
inline constexpr int32_t kTableSlotBlockBytes = int32_t(lobby_wire::kExtraBlockBytes);
// The table's operations by their place in its list: place n is the lobby's
// virtual operation n - 1 (places 1..40).
inline constexpr int32_t kTableListOpCount = 41;
// The ring's entries as the screens read them: a kind word (1 when empty)
// and 16 bytes of text.
inline constexpr int32_t kTableEventCapacity = int32_t(kMessageRingEntries);
inline constexpr int32_t kTableEventDataBytes = int32_t(kRingTextBytes);
inline constexpr int32_t kTableEventEmpty = int32_t(kRingCodeEmpty);

// `OnlineScriptHandlers` = `CreateOnlineLobby`; `ReleaseOnlineTable` =
// `ReleaseOnlineLobby`.
int32_t OnlineScriptHandlers(OnlineContextHolder* holder);
int32_t ReleaseOnlineTable(OnlineContextHolder* holder);

// `QueryUserOnlineValue` = `IsUserPresentOnline` of the lobby.
uint32_t QueryUserOnlineValue(const OnlineMatchSession* session, int32_t user);

// `GetTableOpStatus` / `GetOnlineOpResult` / `IsOnlineOpDone` = the request
// slots' `GetRequestSlotState` / `GetRequestSlotValue` / state 2; 0 without
// a lobby or for an operation outside 0..13.
int32_t GetTableOpStatus(const OnlineLobby* table, int32_t n);
int32_t GetOnlineOpResult(const OnlineLobby* table, int32_t n);
int32_t IsOnlineOpDone(const OnlineLobby* table, int32_t n);
// `IsUserSlotInUse`, `GetUserId64`, `GetUserState`, the slot word.
int32_t IsTableUserActive(const OnlineLobby* table, int32_t user);
uint64_t GetTableUserId(const OnlineLobby* table, int32_t user);
int32_t GetTableUserState(const OnlineLobby* table, int32_t user);
// -1 without a lobby or for a user outside the records (no slot matches).
int32_t GetOnlineUserSlot(const OnlineLobby* table, int32_t user);
// The own slot word; 0 without a lobby.
int32_t GetTableLocalUser(const OnlineLobby* table);
// The id pair's words from record state 7 on, else 512 and 2.
int32_t GetUserRecordWordA(const OnlineLobby* table, int32_t user);
int32_t GetUserRecordWordB(const OnlineLobby* table, int32_t user);
// The member's name from record state 4 on, else the empty text (valid until
// the next call).
const char* GetOnlineUserName(const OnlineLobby* table, int32_t user);
// `RefreshTableUser` = `IsUserPresentOnline`: the user is joined, the library
// knows the user's key and the profile admits the user.
int32_t RefreshTableUser(OnlineLobby* table, int32_t user);
// The table's operation at place n of its list with one argument: its
// answer; 0 without a lobby, for a place outside 1..40 or for an operation
// that takes an address or two words (those have their own calls).
int32_t CallTableListOp(OnlineLobby* table, int32_t n, int32_t arg = 0);
// The table's ready query: `SendHello` (1 once the hello went out, or at
// once on the host).
int32_t AskTableReady(OnlineLobby* table);
// The user's player record image and its 1100-byte block.
const uint8_t* GetTablePlayerRecord(const OnlineLobby* table, int32_t user);
const uint8_t* GetTablePlayerSlotBlock(const OnlineLobby* table, int32_t user);
// The ring: `GetRingHeadCode` / `GetRingHeadText` / `DropRingHead`.
int32_t PeekTableEventKind(const OnlineLobby* table);
const uint8_t* PeekTableEventData(const OnlineLobby* table);
void PopTableEvent(OnlineLobby* table);
// The signed 16-bit display value of the user's player record (its id
// record's scaled value); 0 without the user.
int16_t GetOnlineUserRecordDisplayValue(const OnlineLobby* table, int32_t user);
// `BeginOnlineRecordQuery` = `SendChoice` with the two words as the id pair
// (request slot 4); `BeginOnlineRecordSubmit` = `SendPlayerData` (slot 6).
int32_t BeginOnlineRecordQuery(OnlineLobby* table, const int32_t params[2]);
int32_t BeginOnlineRecordSubmit(OnlineLobby* table, const uint8_t* entry);
// The lobby's `FillUserInfoFromTable` / `FillUserInfoFromTableB`.
int32_t FillUserInfoFromTable(const OnlineLobby* table, int32_t player, OnlineRecord* record);
int32_t FillUserInfoFromTableB(const OnlineLobby* table, int32_t player, OnlineRecord* record);
