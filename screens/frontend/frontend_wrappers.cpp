/*
 * Forwards the screens' questions and requests to the online table, the front-end state and the
 * profile manager, supplying the shared object each target needs. Those objects are looked up on
 * each call and nothing is cached here, so an answer holds only for the moment it was asked. Some
 * wrappers answer 0 when the object is missing, while others hand the pointer on and leave a null
 * to the callee. Privilege questions take a fresh snapshot each time, and changes to record
 * statistics are clamped before they are stored.
 */
#include "screens/frontend/frontend_wrappers.h"

#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/online_layer.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/frontend_data.h"
#include "screens/profile/profile_manager.h"
#include "screens/records/privilege_snapshot.h"

namespace {

// The game root's first word; -1 (none) without a game root.
int32_t FrontEndActiveUser() {
  const GameRoot* root = GetGameRoot();
  return root ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

}  // namespace

// Without a table the answer is kNoOnlineTableUser, which callers compare against a user slot.
int32_t GetOnlineTableUser() {
  const OnlineLobby* table = GetGlobalContextEntry();
  return table ? int32_t(table->localUserSlot) : frontend_data::kNoOnlineTableUser;
}

uint32_t ShowPlayerProfileUi(uint64_t playerId) {
  return ProfileUserIdRequest(gProfileManager, FrontEndActiveUser(), playerId);
}

int32_t IsProfileUiOpen() { return IsProfileSystemUIShowing(gProfileManager); }

uint32_t ProfileHandlerRequestA(int32_t arg) { return ProfileArgRequestA(gProfileManager, arg) != 0 ? 1 : 0; }

uint32_t ProfileHandlerRequestB(int32_t arg) { return ProfileArgRequestB(gProfileManager, arg) != 0 ? 1 : 0; }

// Returns 1 even when the lookup fails, so the caller has to test the id: it is zeroed first and
// filled only when XamUserGetXUID reports 0.
uint32_t GetActiveUserXuid(uint64_t* out) {
  *out = 0;
  uint64_t xuid = 0;
  if (XamUserGetXUID(DWORD(FrontEndActiveUser()), 0, &xuid) == 0) *out = xuid;
  return 1;
}

uint32_t IsFriendOfActiveUser(uint64_t playerId) {
  BOOL answer = 0;
  // A nonzero return is an error code, not an answer, so a failed lookup counts as not a friend.
  // The null last argument makes the call synchronous.
  if (XamUserAreUsersFriends(DWORD(FrontEndActiveUser()), &playerId, 1, &answer, nullptr) != 0) return 0;
  return answer != 0 ? 1 : 0;
}

int32_t AskOnlineTableReady() { return AskTableReady(GetGlobalContextEntry()); }

int32_t OnlineOpZeroPending() {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (table == nullptr) return 0;
  // Anything other than kOnlineOpDone counts as pending, so callers that wait on this go on only
  // after that exact status.
  return GetTableOpStatus(table, 0) != kOnlineOpDone ? 1 : 0;
}

uint64_t GetOnlineUserId(int32_t user) { return GetTableUserId(GetGlobalContextEntry(), user); }

int32_t IsOnlineUserListed(int32_t user) { return IsTableUserActive(GetGlobalContextEntry(), user); }

// Nonzero means the layer's error is set, and it is reported only while no user record is busy.
int32_t OnlineLayerReady() {
  if (AnyUserRecordBusy() == 1) return 0;
  return int32_t(IsLayerErrorSet(gOnlineLayer));
}

int32_t BeginFrontEndOperation(int32_t flag) {
  if (gFrontEndState == nullptr) return 0;
  uint64_t xuid = 0;
  // The result is not tested because it is the same either way; after a failed lookup the
  // operation goes ahead with an id of 0.
  GetActiveUserXuid(&xuid);
  return BeginUserOperation(gFrontEndState, xuid, flag);
}

namespace {

// The two public submit calls differ only in this flag, 0 for the plain one and 1 for B.
int32_t SubmitChoiceWithFlag(int32_t value, int32_t flag) {
  if (gFrontEndState == nullptr) return 0;
  uint64_t xuid = 0;
  GetActiveUserXuid(&xuid);
  return BeginChoiceRequest(gFrontEndState, value, xuid, flag);
}

uint32_t ActiveUserHolds(uint32_t privilege) {
  PrivilegeSnapshot snapshot;
  ConstructPrivilegeSnapshot(&snapshot);
  FillPrivilegeSnapshot(&snapshot);
  // Copied out before the snapshot is destroyed, since the snapshot cannot be asked afterwards.
  const uint32_t held = SnapshotHolds(&snapshot, privilege);
  DestroyPrivilegeSnapshot(&snapshot);
  return held;
}

}  // namespace

int32_t SubmitFrontEndChoice(int32_t value) { return SubmitChoiceWithFlag(value, 0); }

int32_t SubmitFrontEndChoiceB(int32_t value) { return SubmitChoiceWithFlag(value, 1); }

uint32_t CanViewPlayerProfile(uint64_t playerId) {
  PrivilegeSnapshot snapshot;
  ConstructPrivilegeSnapshot(&snapshot);
  FillPrivilegeSnapshot(&snapshot);
  uint32_t answer = 0;
  if (SnapshotHolds(&snapshot, privilege_ids::kViewProfiles) != 0) {
    // The friend lookup runs only for a user who lacks the general privilege but holds the
    // friends-only one. Each branch falls through to the single destroy below, so avoid adding an
    // early return.
    answer = 1;
  } else if (SnapshotHolds(&snapshot, privilege_ids::kViewFriendsProfiles) != 0) {
    answer = IsFriendOfActiveUser(playerId);
  }
  DestroyPrivilegeSnapshot(&snapshot);
  return answer;
}

// The sense is inverted: 1 means the privilege is missing. LacksContentPrivilege works the same
// way.
uint32_t LacksMultiplayerPrivilege() { return ActiveUserHolds(privilege_ids::kMultiplayer) != 0 ? 0 : 1; }

uint32_t LacksContentPrivilege() { return ActiveUserHolds(privilege_ids::kUserContent) != 0 ? 0 : 1; }

int32_t FillOnlineRecordForUser(int32_t user, OnlineRecord* record) {
  return FillFrontEndOnlineRecord(gFrontEndState, user, record, 0);
}

int32_t FillOnlineRecordForUserB(int32_t user, OnlineRecord* record) {
  return FillFrontEndOnlineRecord(gFrontEndState, user, record, 1);
}

// A 0 can mean either that the record could not be filled or that the statistic is 0.
int32_t GetUserStatWord() {
  OnlineRecord record;
  OnlineRecordCtor(&record);
  if (FillFrontEndOnlineRecord(gFrontEndState, 0, &record, 0) == 0) return 0;
  return GetRecordStatistic(&record, 0);
}

int32_t HasOnlineRecordId(int32_t user) {
  OnlineRecord record;
  OnlineRecordCtor(&record);
  if (FillFrontEndOnlineRecord(gFrontEndState, user, &record, 1) == 0) return 0;
  return record.id != 0 ? 1 : 0;
}

int32_t GetOnlineUserRecordWord(int32_t user) { return GetUserRecordWordA(GetGlobalContextEntry(), user); }

int32_t StepOnlineUserTable(int32_t user) {
  OnlineLobby* table = GetGlobalContextEntry();
  return table != nullptr ? RefreshTableUser(table, user) : 0;
}

const char* GetOnlineUserNameText(int32_t user) { return GetOnlineUserName(GetGlobalContextEntry(), user); }

// The result is 0 whether or not the steps ran, so it tells the caller nothing.
int32_t RunFrontEndOnlineSteps() {
  if (gFrontEndState == nullptr) return 0;
  RunOnlineStepPair(gFrontEndState);
  RunOnlineStepC(gFrontEndState);
  return 0;
}

int32_t BeginFriendListRequest() { return BeginOnlineFriendList(gFrontEndState); }

int32_t BeginFrontEndUserRequest(int32_t a, int32_t b, int32_t c) {
  // The unsigned cast sends only 0 and 1 to the stats write; a negative c wraps to a large value
  // and goes to request B.
  return uint32_t(c) < 2 ? BeginOnlineStatsWriteOne(gFrontEndState, a, b)
                         : BeginOnlineRequestB(gFrontEndState, a, b);
}

int32_t BeginFrontEndIdListRequest(int32_t a, int32_t b) {
  return BeginIdListRequest(gFrontEndState, a, b, frontend_data::kIdListLimit);
}

int32_t BeginFrontEndIdArrayRequest(int32_t a) { return BeginIdArrayRequest(gFrontEndState, a); }

int32_t RunFrontEndUserStep(int32_t a, int32_t b) { return RunOnlineStepD(gFrontEndState, a, b, 0); }

int32_t QueryFrontEndWordB() { return QueryOnlineManagerB(gFrontEndState); }

int32_t GetFrontEndEntryCount() { return GetOnlineEntryCount(gFrontEndState); }

int32_t GetFrontEndEntryRecord(int32_t index, OnlineUserRecord* record) {
  return CopyOnlineEntry(gFrontEndState, index, record);
}

namespace {

// Bounds both ends despite its name: values above INT32_MAX are cut to it, so the narrowing cast
// cannot overflow.
int32_t AtLeastZero(int64_t value) { return value < 0 ? 0 : value > INT32_MAX ? INT32_MAX : int32_t(value); }

int32_t ClampedScore(int64_t value) {
  if (value < 0) return 0;
  return value > frontend_data::kRecordScoreMax ? frontend_data::kRecordScoreMax : int32_t(value);
}

}  // namespace

void AddRecordStat(OnlineRecord* record, int32_t n, int32_t delta) {
  // The sum is made in 64 bits before clamping: 5 plus -8 gives -3 and stores 0, and INT32_MAX
  // plus 1 stores INT32_MAX instead of overflowing.
  SetRecordStatistic(record, n, AtLeastZero(int64_t(GetRecordStatistic(record, n)) + delta));
}

// Changes statistic 0 only; ClampRecordScore is the one that also writes the record's score field.
void AddRecordScore(OnlineRecord* record, int32_t delta) {
  SetRecordStatistic(record, 0, ClampedScore(int64_t(GetRecordStatistic(record, 0)) + delta));
}

void ClampRecordScore(OnlineRecord* record) {
  const int32_t score = ClampedScore(GetRecordStatistic(record, 0));
  SetRecordStatistic(record, 0, score);
  // The clamp has already removed negatives, which would otherwise turn into huge unsigned scores
  // here.
  record->score = uint64_t(int64_t(score));
}
