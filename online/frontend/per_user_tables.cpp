/*
 * Answers per-user, request and event questions from an OnlineLobby and starts some of its
 * operations. The per-user calls check the lobby pointer and the signed index, give a neutral
 * value if either fails, then cast the index to unsigned and forward it. Nothing of the lobby is
 * stored here; the one thing kept between calls is the text buffer of GetOnlineUserName. A record
 * query or submit begun here is followed through its request slot, with GetTableOpStatus for the
 * state and GetOnlineOpResult for the value.
 */
#include "online/frontend/per_user_tables.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/record_layouts.h"

namespace {

// The test is made on the signed value, before callers cast to uint32_t: -1 is refused here, while
// after the cast it would be 4294967295.
bool ValidTableUser(int32_t user) { return user >= 0 && user < kUserSlotRecordCount; }
bool ValidTableOp(int32_t n) { return n >= 0 && n < kOnlineOpCount; }

}  // namespace

int32_t OnlineScriptHandlers(OnlineContextHolder* holder) { return int32_t(CreateOnlineLobby(holder)); }

int32_t ReleaseOnlineTable(OnlineContextHolder* holder) { return int32_t(ReleaseOnlineLobby(holder)); }

uint32_t QueryUserOnlineValue(const OnlineMatchSession*, int32_t user) {
  const OnlineLobby* lobby = GetGlobalContextEntry();
  // The session argument is ignored; the global lobby alone decides, so the answer is 0 while
  // there is none.
  if (lobby == nullptr || !ValidTableUser(user)) return 0;
  return lobby->IsUserPresentOnline(uint32_t(user));
}

int32_t GetTableOpStatus(const OnlineLobby* table, int32_t n) {
  if (table == nullptr || !ValidTableOp(n)) return 0;
  return int32_t(table->GetRequestSlotState(uint32_t(n)));
}

int32_t GetOnlineOpResult(const OnlineLobby* table, int32_t n) {
  if (table == nullptr || !ValidTableOp(n)) return 0;
  return int32_t(table->GetRequestSlotValue(uint32_t(n)));
}

int32_t IsOnlineOpDone(const OnlineLobby* table, int32_t n) {
  // A missing lobby or bad number gives status 0, which differs from the done state 2, so it reads
  // as not done.
  return GetTableOpStatus(table, n) == kOnlineOpDone ? 1 : 0;
}

int32_t IsTableUserActive(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return 0;
  return int32_t(table->IsUserSlotInUse(uint32_t(user)));
}

uint64_t GetTableUserId(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return 0;
  return table->GetUserId64(uint32_t(user));
}

int32_t GetTableUserState(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return 0;
  return int32_t(table->GetUserState(uint32_t(user)));
}

int32_t GetOnlineUserSlot(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return -1;
  return int32_t(table->records[size_t(user)].SlotWord());
}

int32_t GetTableLocalUser(const OnlineLobby* table) {
  // Without a lobby this gives 0 while GetOnlineUserSlot gives -1, so comparing the two finds no
  // match.
  return table != nullptr ? int32_t(table->localUserSlot) : 0;
}

int32_t GetUserRecordWordA(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return kNoUserRecordWordA;
  return int32_t(table->GetUserRecordWordA(uint32_t(user)));
}

int32_t GetUserRecordWordB(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return kNoUserRecordWordB;
  return int32_t(table->GetUserRecordWordB(uint32_t(user)));
}

const char* GetOnlineUserName(const OnlineLobby* table, int32_t user) {
  // One buffer serves all calls, and even a refused call empties it. Copy the text before asking
  // for a second user's name.
  static char text[lobby_wire::kNameBytes + 1];
  text[0] = '\0';
  if (table == nullptr || !ValidTableUser(user)) return text;
  // The lobby keeps its names terminated; the copy stays bounded anyway.
  std::strncpy(text, table->GetMemberName(uint32_t(user)), lobby_wire::kNameBytes);
  // strncpy writes no terminator when the source fills all kNameBytes, so the extra last byte is
  // set by hand.
  text[lobby_wire::kNameBytes] = '\0';
  return text;
}

int32_t RefreshTableUser(OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return 0;
  return int32_t(table->IsUserPresentOnline(uint32_t(user)));
}

int32_t CallTableListOp(OnlineLobby* table, int32_t n, int32_t arg) {
  // Place 0 has no operation behind it, as it would map to -1.
  if (table == nullptr || n <= 0 || n >= kTableListOpCount) return 0;
  // Place n is virtual operation n - 1.
  switch (n - 1) {
    // Place 2 lands here. Reset and OnPeerLeft have no answer of their own, so their 0 looks the
    // same as a refused call.
    case 1:
      table->Reset();
      return 0;
    case 5:
      return int32_t(table->GetLobbyRecordCount());
    case 6:
      // Only this operation and SendJoin use arg; the others ignore it.
      table->OnPeerLeft(uint32_t(arg));
      return 0;
    case 7:
      return int32_t(table->SendHello());
    case 9:
      return int32_t(table->SendJoin(uint32_t(arg)));
    case 13:
      return int32_t(table->SendUnchoose());
    case 17:
      return int32_t(table->CheckAllAtDataLevel());
    case 18:
      return int32_t(table->SendReady());
    case 20:
      return int32_t(table->SendUnready());
    case 22:
      return int32_t(table->CheckAllAtReadyLevel());
    case 23:
      return int32_t(table->SendLock());
    case 25:
      return int32_t(table->SendUnlock());
    case 27:
      return int32_t(table->CheckAllAtLockLevel());
    case 28:
      return int32_t(table->SendCommit());
    case 30:
      return int32_t(table->SendUncommit());
    case 32:
      return int32_t(table->AllRecordsCommitted());
    case 33:
      return int32_t(table->BeginLobbyRequest());
    case 34:
      return int32_t(table->PollLobbyRequest());
    case 35:
      // An address does not fit the 32-bit answer, so only its presence is reported.
      return table->GetLobbyClassTag() != nullptr ? 1 : 0;
    default:
      return 0;
  }
}

// The same operation as place 8 of CallTableListOp.
int32_t AskTableReady(OnlineLobby* table) { return table != nullptr ? int32_t(table->SendHello()) : 0; }

const uint8_t* GetTablePlayerRecord(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return nullptr;
  return table->GetPlayerRecordImage(uint32_t(user));
}

const uint8_t* GetTablePlayerSlotBlock(const OnlineLobby* table, int32_t user) {
  if (table == nullptr || !ValidTableUser(user)) return nullptr;
  return table->GetExtraBlock(uint32_t(user));
}

int32_t PeekTableEventKind(const OnlineLobby* table) {
  return table != nullptr ? int32_t(table->GetRingHeadCode()) : kTableEventEmpty;
}

// Kind and text both describe the head entry, so read them before PopTableEvent drops it.
const uint8_t* PeekTableEventData(const OnlineLobby* table) {
  return table != nullptr ? reinterpret_cast<const uint8_t*>(table->GetRingHeadText()) : nullptr;
}

void PopTableEvent(OnlineLobby* table) {
  if (table != nullptr) table->DropRingHead();
}

int16_t GetOnlineUserRecordDisplayValue(const OnlineLobby* table, int32_t user) {
  const uint8_t* image = GetTablePlayerRecord(table, user);
  // The two bytes are big-endian and signed: FF FE gives -2. A missing image gives 0, which a real
  // value can also be.
  return image != nullptr ? int16_t(LoadBE16(image + IdRecordLayout::kScaledValue)) : 0;
}

static_assert(kOnlinePlayerEntryBytes == int32_t(lobby_wire::kPlayerDataBytes));

int32_t BeginOnlineRecordQuery(OnlineLobby* table, const int32_t params[2]) {
  if (table == nullptr || params == nullptr) return 0;
  // The words travel big-endian, first word first: 512 and 2 become 00 00 02 00 00 00 00 02.
  uint8_t pair[lobby_wire::kIdPairBytes];
  StoreBE32(pair, uint32_t(params[0]));
  StoreBE32(pair + 4, uint32_t(params[1]));
  return int32_t(table->SendChoice(pair));
}

int32_t BeginOnlineRecordSubmit(OnlineLobby* table, const uint8_t* entry) {
  // No length comes with entry, so the caller must supply all kOnlinePlayerEntryBytes: 752 + 1100
  // = 1852 bytes.
  if (table == nullptr || entry == nullptr) return 0;
  return int32_t(table->SendPlayerData(entry));
}

int32_t FillUserInfoFromTable(const OnlineLobby* table, int32_t player, OnlineRecord* record) {
  // A refused lobby or player leaves record untouched, so look at the answer before using it.
  if (table == nullptr || !ValidTableUser(player)) return 0;
  return int32_t(table->FillUserInfoFromTable(uint32_t(player), record));
}

int32_t FillUserInfoFromTableB(const OnlineLobby* table, int32_t player, OnlineRecord* record) {
  if (table == nullptr || !ValidTableUser(player)) return 0;
  return int32_t(table->FillUserInfoFromTableB(uint32_t(player), record));
}
