/*
 * Holds the global per-user online table and answers questions about its users, operations and
 * events. OnlineScriptHandlers makes the table and the lobby as a pair, ReleaseOnlineTable drops
 * them as a pair, and ownsTable marks that case. A reader with a lobby counterpart first asks
 * LobbyBehind and takes the lobby's answer when there is one. A table installed through
 * SetGlobalContextEntry has no lobby behind it and is read from its own fields. The two record
 * requests follow the same split.
 */
#include "online/per_user_online_table.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/frontend/online_lobby.h"
#include "online/online_data.h"
#include "online/online_user_records.h"

OnlineContextHolder gOnlineContextHolder;

PerUserOnlineTable* GetGlobalContextEntry() { return gOnlineContextHolder.table; }

void SetGlobalContextEntry(PerUserOnlineTable* table) {
  // An owned table is deleted here together with its lobby, while a caller's table is dropped
  // without being deleted. The zero stored below makes LobbyBehind answer null for the new table,
  // so its own fields are read.
  if (gOnlineContextHolder.ownsTable != 0) ReleaseOnlineTable(&gOnlineContextHolder);
  gOnlineContextHolder.table = table;
  gOnlineContextHolder.ownsTable = 0;
}

// Creates the table for a holder that has none. A null holder, a holder already filled and a
// failed allocation answer 0 and change nothing, so a repeated call does not replace the table.
int32_t OnlineScriptHandlers(OnlineContextHolder* holder) {
  if (holder == nullptr || holder->table != nullptr) return 0;
  // This object lives to the end of the function, so the lobby is created within its scope too.
  ScopedThreadHeap heap(kOnlineTableHeap);
  PerUserOnlineTable* table = NewHeapObject<PerUserOnlineTable>();
  if (table == nullptr) return 0;
  holder->table = table;
  holder->ownsTable = 1;
  // The lobby the screens' table stands for comes with it, so the layer's
  // listener and the lobby's requests have it.
  CreateOnlineLobby();
  return 1;
}

// Detaches the table in either case but deletes it, and the lobby with it, just when the holder
// owns it. With nothing to release the answer is 0.
int32_t ReleaseOnlineTable(OnlineContextHolder* holder) {
  if (holder == nullptr || holder->table == nullptr) return 0;
  if (holder->ownsTable != 0) {
    DeleteHeapObject(holder->table, 1);
    ReleaseOnlineLobby();
  }
  // Without this the holder would keep a dangling pointer, and OnlineScriptHandlers, which needs a
  // null table, could not make a new one.
  holder->table = nullptr;
  holder->ownsTable = 0;
  return 1;
}

namespace {

// The lobby stands behind the screens' own table (made with it): the table's
// readers answer from the lobby's records then. A table a caller installed
// is read as it is.
const OnlineLobby* LobbyBehind(const PerUserOnlineTable* table) {
  // The pointer itself is compared, so a table kept elsewhere is read from its own fields even
  // while the global one has a lobby. Ownership must hold too: an installed table matches the
  // global pointer but has ownsTable 0.
  if (table == nullptr || table != gOnlineContextHolder.table || gOnlineContextHolder.ownsTable == 0)
    return nullptr;
  return GetOnlineLobby();
}
OnlineLobby* LobbyBehind(PerUserOnlineTable* table) {
  return const_cast<OnlineLobby*>(LobbyBehind(static_cast<const PerUserOnlineTable*>(table)));
}

bool ValidLobbyTableUser(int32_t user) { return user >= 0 && user < kUserSlotRecordCount; }

}  // namespace

uint32_t QueryUserOnlineValue(const OnlineSessionObject*, int32_t user) {
  const PerUserOnlineTable* table = GetGlobalContextEntry();
  // The range is tested before the lobby is asked, since the cast to unsigned would turn user -1
  // into a huge index.
  if (table == nullptr || user < 0 || user >= kUserSlotRecordCount) return 0;
  if (const OnlineLobby* lobby = LobbyBehind(table)) return lobby->IsUserPresentOnline(uint32_t(user));
  const UserSlotRecord& record = table->userRecords[user];
  return record.recordState >= kUserValueMinState ? record.onlineValue : 0;
}

namespace {

// Gives the readers one test for a null table and an index out of range: both come back as null.
const UserSlotRecord* TableUserRecord(const PerUserOnlineTable* table, int32_t user) {
  if (table == nullptr || user < 0 || user >= kUserSlotRecordCount) return nullptr;
  return &table->userRecords[user];
}

}  // namespace

int32_t GetTableOpStatus(const PerUserOnlineTable* table, int32_t n) {
  if (table == nullptr || n < 0 || n >= kOnlineOpCount) return 0;
  // With the lobby behind the table, operation n is the lobby's request slot n, and opStatus is
  // not consulted.
  if (const OnlineLobby* lobby = LobbyBehind(table)) return int32_t(lobby->GetRequestSlotState(uint32_t(n)));
  return table->opStatus[n];
}

int32_t GetOnlineOpResult(const PerUserOnlineTable* table, int32_t n) {
  if (table == nullptr || n < 0 || n >= kOnlineOpCount) return 0;
  if (const OnlineLobby* lobby = LobbyBehind(table)) return int32_t(lobby->GetRequestSlotValue(uint32_t(n)));
  return table->opResult[n];
}

int32_t IsOnlineOpDone(const PerUserOnlineTable* table, int32_t n) {
  // Going through GetTableOpStatus makes this right for both sources, the lobby's slot and the
  // table's own status.
  return GetTableOpStatus(table, n) == kOnlineOpDone ? 1 : 0;
}

int32_t IsTableUserActive(const PerUserOnlineTable* table, int32_t user) {
  // A user out of range skips the lobby and falls to TableUserRecord, which refuses it, so the
  // answer is 0 with or without a lobby. The other per-user readers with this condition work the
  // same way.
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return int32_t(lobby->IsUserSlotInUse(uint32_t(user)));
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr && record->recordState >= kUserValueMinState ? 1 : 0;
}

uint64_t GetTableUserId(const PerUserOnlineTable* table, int32_t user) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return lobby->GetUserId64(uint32_t(user));
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr && record->recordState >= kUserValueMinState ? record->userId : 0;
}

// Read from the table itself even when a lobby stands behind it.
int32_t AskTableReady(const PerUserOnlineTable* table) { return table != nullptr ? table->readyWord : 0; }

// States 0..2 are the lobby's opening stages: nothing to report yet.
int32_t GetTableUserState(const PerUserOnlineTable* table, int32_t user) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return int32_t(lobby->GetUserState(uint32_t(user)));
  const UserSlotRecord* record = TableUserRecord(table, user);
  // State 2 therefore reads as 0 and state 3 as 3.
  return record != nullptr && record->recordState > 2 ? int32_t(record->recordState) : 0;
}

int32_t GetOnlineUserSlot(const PerUserOnlineTable* table, int32_t user) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return int32_t(lobby->records[user].SlotWord());
  const UserSlotRecord* record = TableUserRecord(table, user);
  // No minimum state is asked here: a record in its opening stages still gives its slot, and -1
  // means there is no record at all.
  return record != nullptr ? record->sessionSlot : -1;
}

int32_t GetTableLocalUser(const PerUserOnlineTable* table) {
  if (const OnlineLobby* lobby = LobbyBehind(table)) return int32_t(lobby->localUserSlot);
  return table != nullptr ? int32_t(table->localUserSlot) : 0;
}

int32_t GetUserRecordWordA(const PerUserOnlineTable* table, int32_t user) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return int32_t(lobby->GetUserRecordWordA(uint32_t(user)));
  const UserSlotRecord* record = TableUserRecord(table, user);
  // The threshold is kUserRecordWordMinState, not the kUserValueMinState used for the id and name.
  // Below it the caller gets the marker value, not whatever the record holds.
  return record != nullptr && record->recordState >= kUserRecordWordMinState ? record->recordWordA
                                                                             : kNoUserRecordWordA;
}

int32_t GetUserRecordWordB(const PerUserOnlineTable* table, int32_t user) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user))
    return int32_t(lobby->GetUserRecordWordB(uint32_t(user)));
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr && record->recordState >= kUserRecordWordMinState ? record->recordWordB
                                                                             : kNoUserRecordWordB;
}

const char* GetOnlineUserName(const PerUserOnlineTable* table, int32_t user) {
  // One buffer serves all calls: a second call overwrites the name the first returned, so a caller
  // that needs two names must copy one. The extra byte leaves room for a terminator after a
  // full-length name.
  static char text[sizeof(UserSlotRecord::name) + 1];
  text[0] = '\0';
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(user)) {
    // A name that fills the limit is copied without a terminator. The last byte of the buffer
    // stays 0, since the static starts zeroed and the other path writes just a 0 there.
    std::strncpy(text, lobby->GetMemberName(uint32_t(user)), sizeof(text) - 1);
    return text;
  }
  const UserSlotRecord* record = TableUserRecord(table, user);
  if (record == nullptr || record->recordState < kUserValueMinState) return text;
  // The whole field is copied, as a name in the record may fill it without a terminator; the line
  // below adds one.
  std::memcpy(text, record->name, sizeof(record->name));
  text[sizeof(record->name)] = '\0';
  return text;
}

int32_t RefreshTableUser(PerUserOnlineTable* table, int32_t user) {
  // The activity test also covers a null table and a user out of range, so it must come before the
  // index below. The count is kept in the table's own record even when the lobby gave the answer.
  if (IsTableUserActive(table, user) == 0 || gFrontEndState == nullptr) return 0;
  ++table->userRecords[user].refreshes;
  return 1;
}

int16_t GetOnlineUserRecordDisplayValue(const PerUserOnlineTable* table, int32_t user) {
  // Taken from the table's record whatever its state, with no lobby in between.
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr ? record->displayValue : 0;
}

namespace {

// Marks a record operation as running and clears the old result, so a reader does not take the
// previous outcome for the new one. The index n is not tested; the callers pass constants.
int32_t StartRecordOp(PerUserOnlineTable* table, int32_t n) {
  if (table == nullptr || table->recordOpsRefused != 0) return 0;
  table->opStatus[n] = kOnlineOpRunning;
  table->opResult[n] = 0;
  return 1;
}

}  // namespace

// Behind the screens' own table the two record operations are the lobby's
// Choice (the id pair) and PlayerData (the player entry) requests.
static_assert(kOnlinePlayerEntryBytes == lobby_wire::kPlayerDataBytes);

int32_t BeginOnlineRecordQuery(PerUserOnlineTable* table, const int32_t params[2]) {
  // With a lobby the table's status and parameters stay untouched: the request goes out from the
  // lobby, and GetTableOpStatus reads its progress there.
  if (OnlineLobby* lobby = LobbyBehind(table)) {
    uint8_t pair[lobby_wire::kIdPairBytes];
    // The pair is packed high byte first: params {1, 2} become 00 00 00 01 00 00 00 02.
    StoreBE32(pair, uint32_t(params[0]));
    StoreBE32(pair + 4, uint32_t(params[1]));
    return int32_t(lobby->SendChoice(pair));
  }
  if (StartRecordOp(table, kOnlineOpRecordQuery) == 0) return 0;
  table->queryParams[0] = params[0];
  table->queryParams[1] = params[1];
  return 1;
}

int32_t BeginOnlineRecordSubmit(PerUserOnlineTable* table, const uint8_t* entry) {
  if (OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && entry != nullptr)
    return int32_t(lobby->SendPlayerData(entry));
  // The null test stands first so that a missing entry does not leave the operation marked as
  // running. A null entry reaches this line with a lobby too and is refused.
  if (entry == nullptr || StartRecordOp(table, kOnlineOpRecordSubmit) == 0) return 0;
  // The caller must supply the full size of submittedEntry. The bytes are copied, so its buffer is
  // free again on return.
  std::memcpy(table->submittedEntry, entry, sizeof(table->submittedEntry));
  ++table->submissions;
  return 1;
}

namespace {

// Copies one user's stats, name and id, with view choosing which of the user's stat blocks is
// read: the callers below pass 0 and 1. A refusal comes before the first write and leaves the
// record as it was.
int32_t FillUserInfoFromBlock(const PerUserOnlineTable* table, int32_t player, OnlineRecord* record,
                              int32_t view) {
  if (table == nullptr || record == nullptr || player < 0 || player >= kUserSlotRecordCount) return 0;
  const UserSlotRecord& entry = table->userRecords[player];
  if (entry.recordState < kUserValueMinState) return 0;
  for (int32_t k = 0; k < kOnlineRecordStatCount; ++k) record->stats[k] = entry.statBlocks[view][k];
  std::memcpy(record->name, entry.name, sizeof record->name);
  record->id = entry.userId;
  return 1;
}

}  // namespace

int32_t FillUserInfoFromTable(const PerUserOnlineTable* table, int32_t player, OnlineRecord* record) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(player))
    return int32_t(lobby->FillUserInfoFromTable(uint32_t(player), record));
  return FillUserInfoFromBlock(table, player, record, 0);
}

int32_t FillUserInfoFromTableB(const PerUserOnlineTable* table, int32_t player, OnlineRecord* record) {
  if (const OnlineLobby* lobby = LobbyBehind(table); lobby != nullptr && ValidLobbyTableUser(player))
    return int32_t(lobby->FillUserInfoFromTableB(uint32_t(player), record));
  return FillUserInfoFromBlock(table, player, record, 1);
}

int32_t CallTableListOp(PerUserOnlineTable* table, int32_t n, int32_t arg) {
  // Index 0 is refused along with the negative ones, so the usable range is 1 to kTableListOpCount
  // - 1.
  if (table == nullptr || n <= 0 || n >= kTableListOpCount) return 0;
  table->listOpArgs[n] = arg;
  ++table->listOpCalls[n];
  // Nothing is carried out here: the call is noted with its argument, and the answer is the one
  // already stored for that index.
  return table->listOpAnswers[n];
}

int32_t PeekTableEventKind(const PerUserOnlineTable* table) {
  if (const OnlineLobby* lobby = LobbyBehind(table)) return int32_t(lobby->GetRingHeadCode());
  if (table == nullptr || table->eventCount <= 0) return kTableEventEmpty;
  return table->events[table->eventHead].kind;
}

const uint8_t* PeekTableEventData(const PerUserOnlineTable* table) {
  if (const OnlineLobby* lobby = LobbyBehind(table))
    return reinterpret_cast<const uint8_t*>(lobby->GetRingHeadText());
  if (table == nullptr || table->eventCount <= 0) return nullptr;
  // Points into the queue entry itself. PopTableEvent zeroes those bytes, so the caller must use
  // or copy them before popping.
  return table->events[table->eventHead].data;
}

void PopTableEvent(PerUserOnlineTable* table) {
  if (table == nullptr) return;
  if (OnlineLobby* lobby = LobbyBehind(table)) {
    lobby->DropRingHead();
    return;
  }
  TableEvent& oldest = table->events[table->eventHead];
  // This also runs on an empty queue: the head moves on while the count stays 0. Order is kept,
  // because the next push places its event relative to the new head.
  oldest.kind = kTableEventEmpty;
  std::memset(oldest.data, 0, sizeof(oldest.data));
  table->eventHead = (table->eventHead + 1) % kTableEventCapacity;
  if (table->eventCount > 0) --table->eventCount;
}

int32_t PushTableEvent(PerUserOnlineTable* table, int32_t kind, const uint8_t* data) {
  if (table == nullptr || table->eventCount >= kTableEventCapacity) return 0;
  // The first free entry lies eventCount places after the head and wraps: with the head on the
  // last index and one event queued, the new event goes to index 0. A full queue refuses the
  // newcomer and keeps the oldest.
  TableEvent& entry = table->events[(table->eventHead + table->eventCount) % kTableEventCapacity];
  entry.kind = kind;
  std::memset(entry.data, 0, sizeof(entry.data));
  // Null data leaves the entry zeroed. Any other pointer must have a whole entry's worth of bytes
  // behind it.
  if (data != nullptr) std::memcpy(entry.data, data, sizeof(entry.data));
  ++table->eventCount;
  return 1;
}

const uint8_t* GetTablePlayerRecord(const PerUserOnlineTable* table, int32_t user) {
  // The cast selects the LobbyBehind overload that gives a non-const lobby; the table is not
  // written here.
  if (OnlineLobby* lobby = LobbyBehind(const_cast<PerUserOnlineTable*>(table));
      lobby != nullptr && ValidLobbyTableUser(user))
    return lobby->records[user].PlayerImage();
  const UserSlotRecord* record = TableUserRecord(table, user);
  // A pointer into the table, not a copy, so it ends with the table.
  return record != nullptr ? record->playerRecord : nullptr;
}

const uint8_t* GetTablePlayerSlotBlock(const PerUserOnlineTable* table, int32_t user) {
  if (OnlineLobby* lobby = LobbyBehind(const_cast<PerUserOnlineTable*>(table));
      lobby != nullptr && ValidLobbyTableUser(user))
    return lobby->records[user].ExtraBlock();
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr ? record->slotBlock : nullptr;
}
