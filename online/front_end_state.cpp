#include "online/front_end_state.h"

#include <algorithm>
#include <climits>

#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/request_outcomes.h"
#include "online/frontend/user_record_table.h"
#include "online/managers/user_manager.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"

FrontEndState* gFrontEndState = nullptr;

uint32_t GetFrontEndStateWordA() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr ? state->handoffPending : 0;
}

void SetFrontEndStateWordA(uint32_t value) {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr) return;
  if (value == 0) {
    if (OpaqueBlock* handoff = GetHandoffObject()) OpaqueBlockClear(handoff);
  }
  state->handoffPending = value;
}

uint32_t StoreHandoffBlock(const uint8_t* source, int32_t user) {
  OpaqueBlock* handoff = GetHandoffObject();
  // The user comes with the launch data of the run before: only the local
  // users 0..3 are taken.
  if (gFrontEndState == nullptr || handoff == nullptr || source == nullptr || user < 0 ||
      uint32_t(user) >= kFrontEndStateUsers)
    return 0;
  OpaqueBlock block;
  OpaqueBlockClear(&block);
  OpaqueBlockCopyFrom(&block, source);
  *handoff = block;
  SetHandoffUser(user);
  return 1;
}

uint32_t StoreUserLaunchBlock(uint32_t user, const uint8_t* block) {
  return StoreHandoffBlock(block, user < kFrontEndStateUsers ? int32_t(user) : -1);
}

int32_t QueryFrontEndStateEntry() {
  const FrontEndState* state = gFrontEndState;
  if (state == nullptr || state->handoffPending == 0 || HasUserRecordLists() == 0) return -1;
  return GetHandoffUser();
}

uint32_t CopyHandoffBlock(uint8_t* destination) {
  const OpaqueBlock* handoff = GetHandoffObject();
  if (gFrontEndState == nullptr || handoff == nullptr || destination == nullptr) return 0;
  std::copy_n(handoff->bytes, kOpaqueBlockBytes, destination);
  return 1;
}

void CopyOnlineEntryData(uint8_t* destination) { CopyHandoffBlock(destination); }

uint32_t PumpNotificationRequest() {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr || state->stateWord != kOnlineRunning) return 0;
  if (AnyUserRequestPending(state) != 0) {
    if (state->notificationRequestActive == 0) return 1;  // another request runs
    if (CallRootEntryForUser(state, 0) == 0) return 1;
    state->notificationRequestActive = 0;
    return 0;
  }
  const uint32_t userState = GetOnlineUserStateA(state);
  if (userState < 1 || userState > 3) return 0;
  const uint32_t begun = gLobbyAuthorityWord != 0 ? BeginLeaveRequestA(state) : BeginLeaveRequestB(state);
  state->notificationRequestActive = begun != 0 ? 1 : 0;
  return 1;
}

uint32_t OnlineLeaveCheck() { return PumpNotificationRequest(); }

uint32_t PassFloatToOnlineLayer(float value) {
  // ForwardFloatToUserManager: 1 when the library took the value.
  return ForwardFloatToUserManager(gFrontEndState, value);
}

int32_t UserTableQueryThunk(int32_t user) {
  // The user record table's side words, once the table has its lists.
  if (HasUserRecordLists() != 0) return int32_t(GetUserTableSideWord(user));
  const FrontEndState* state = gFrontEndState;
  if (state == nullptr || user < 0 || user > 1) return 0;
  return state->userWords[user];
}

void ClearFrontEndUserWords() {
  SetUserTableSideWord(0, 0);
  SetUserTableSideWord(1, 0);
  if (FrontEndState* state = gFrontEndState) {
    state->userWords[0] = 0;
    state->userWords[1] = 0;
  }
}

int32_t LookupUserNoticeText() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr ? state->userNoticeText : 30201;
}

int32_t BeginUserOperation(FrontEndState* state, uint64_t xuid, int32_t flag) {
  if (state == nullptr) return 0;
  ++state->userOperations;
  state->userOperationXuid = xuid;
  state->userOperationFlag = flag;
  return 1;
}

int32_t IsFrontEndOnlineReady() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr && state->stateWord == 4 ? 1 : 0;
}

namespace {

int32_t BeginFrontEndRequestOfKind(FrontEndState* state, int32_t kind) {
  if (state == nullptr || state->requestsRefused != 0) return 0;
  state->requestKind = kind;
  state->requestOutcome = 0;
  return 1;
}

}  // namespace

// The front end reads a user's last failure from the entry the library's
// outcome step writes: its class (the error word) and its message.
int32_t GetOutcomeClass(const FrontEndState* state, int32_t i) {
  if (state == nullptr || i < 0 || uint32_t(i) >= kOutcomeUsers) return 0;
  return int32_t(state->outcomes[i].outcomeClass);
}

int32_t GetOutcomeMessage(const FrontEndState* state, int32_t i) {
  if (state == nullptr || i < 0 || uint32_t(i) >= kOutcomeUsers) return 0;
  return int32_t(state->outcomes[i].message);
}

// The hand-off's lookup: the session the hand-off block names, looked up
// by the library in user 0's slot and listed in the table's list.
int32_t BeginKind5Request(FrontEndState* state) {
  return state != nullptr ? int32_t(BeginHandoffRequest()) : 0;
}

// The library's requests in user 0's slot: 0 while the slot is busy or
// without the library.
int32_t BeginVarKindARequest(FrontEndState* state) { return int32_t(BeginVarRequestA(state)); }

// The session's leave (the library leaves and deletes its session).
int32_t BeginKind53Request(FrontEndState* state) { return int32_t(BeginLeaveRequestA(state)); }

int32_t BeginKind53BRequest(FrontEndState* state) { return int32_t(BeginLeaveRequestB(state)); }

int32_t BeginChoiceRequest(FrontEndState* state, int32_t value, uint64_t xuid, int32_t flag) {
  if (BeginFrontEndRequestOfKind(state, kRequestKindChoice) == 0) return 0;
  state->choiceValue = value;
  state->choiceXuid = xuid;
  state->choiceFlag = flag;
  return 1;
}

int32_t CallRootEntryForUser(FrontEndState* state, int32_t user) {
  if (state == nullptr) return -1;
  // A request the library runs in the user's slot settles there; the front
  // end's own requests without a slot answer their recorded outcome.
  const uint32_t u = uint32_t(user);
  if (GetUserSlotState(u) == kUserSlotIdle) return state->requestOutcome;
  if (IsUserSlotBusy(u) != 0) {
    // The library's check runs on the slot's own handle: a check on a copy
    // would let the library release the finished request while the slot
    // kept the stale handle, pending for ever.
    if (FinishUserRequest(u) != 0) return 1;
    if (IsUserSlotBusy(u) != 0) return 0;  // still running
  } else if (GetUserSlotState(u) == kUserSlotSucceeded) {
    return 1;
  }
  RecordRequestFailure(state, u);
  return -1;
}

int32_t RunRequestFollowUp(FrontEndState* state) {
  if (state == nullptr) return 0;
  // The finished search's (or hand-off's) sessions, as the library listed
  // them; without the user record table's list the state's own word.
  if (GetSessionDescriptorList() != nullptr)
    return int32_t(std::min<uint32_t>(GetDescriptorListCount(), uint32_t(INT_MAX)));
  return state->followUpAnswer;
}

int32_t GetOnlineUserState(const FrontEndState*) {
  // The library's user manager's session word while it is in a session
  // (1, 2 or 3); 0 without the library or outside a session.
  const UserManager* users = RootServiceGet() != nullptr ? GetUserManager() : nullptr;
  if (users == nullptr || users->sessionState < 1 || users->sessionState > 3) return 0;
  return int32_t(users->sessionState);
}

int32_t UserServiceQueryB(const FrontEndState* state) {
  // The user manager's second service operation over the listed sessions
  // (their replies arrive through the listener); 1 without the library.
  return int32_t(RunUserServiceOpB(const_cast<FrontEndState*>(state)));
}

int32_t FrontEndNoticeQueryA(const FrontEndState* state) {
  if (state == nullptr || state->networkServicePresent != 0 || state->noticeCheck != 0) return 0;
  return state->noticeWord;
}

int32_t FrontEndNoticeQueryB(const FrontEndState* state) {
  if (state == nullptr || state->networkServicePresent == 0 || state->noticeCheck != 0) return 0;
  return state->noticeWord;
}

int32_t StartFrontEndUserOp(FrontEndState* state) {
  // The user manager's first service operation over the current settings'
  // 128-byte image; 1 without the library.
  return int32_t(RunUserServiceOpA(state));
}

int32_t FillFrontEndOnlineRecord(const FrontEndState* state, int32_t user, OnlineRecord* record,
                                 int32_t flag) {
  // The user's entry of the table's player lists (flag: the further list),
  // with the active user's id and name attached.
  if (state == nullptr || record == nullptr || user < 0) return 0;
  return int32_t(FillLocalPlayerEntry(uint32_t(user), record, flag != 0 ? 1 : 0));
}

int32_t SubmitUserRecord(FrontEndState* state, const OnlineUserRecord* record) {
  // The create request from the settings, which become the current ones.
  if (record == nullptr) return 0;
  return int32_t(BeginRequestFromSettings(state, record));
}

int32_t SubmitUserEntries(FrontEndState* state, const OnlineEntryRecord* record) {
  // The session search with the six values, in user 0's slot.
  if (state == nullptr || record == nullptr) return 0;
  return int32_t(BeginPropertyListRequest(record));
}

int32_t StartRecordOperation(FrontEndState* state, const OnlineUserRecord* record, int32_t recordId,
                             int32_t argument) {
  if (record == nullptr || BeginFrontEndRequestOfKind(state, kRequestKindRecordOp) == 0) return 0;
  state->operationRecord = *record;
  state->operationRecordId = recordId;
  state->operationArgument = argument;
  return 1;
}

void PrepareJoinRequest(FrontEndState* state) {
  // The user manager's third service operation; its answer is not used.
  RunUserServiceOpC(state);
}

int32_t CheckJoinTarget(FrontEndState* state, int32_t target) {
  // The join of listed session `target`, in user 0's slot; a negative
  // target names no listed session.
  if (target < 0) return 0;
  return int32_t(BeginRequestForListedDescriptor(state, uint32_t(target)));
}

void FillJoinRecord(const FrontEndState*, OnlineUserRecord* record, int32_t target, int32_t flag) {
  // A negative target names no listed session.
  if (record != nullptr && target >= 0) ReadListedDescriptor(record, uint32_t(target), flag != 0 ? 1 : 0);
}

void RunOnlineStepPair(FrontEndState* state) {
  if (state != nullptr) ++state->stepPairRuns;
}

void RunOnlineStepC(FrontEndState* state) {
  if (state != nullptr) ++state->stepCRuns;
}

int32_t RunOnlineStepD(FrontEndState* state, int32_t a, int32_t b, int32_t) {
  if (state == nullptr) return 0;
  ++state->stepDRuns;
  state->requestArgs[0] = a;
  state->requestArgs[1] = b;
  return 1;
}

namespace {

int32_t BeginWithArgs(FrontEndState* state, int32_t kind, int32_t a, int32_t b, int32_t c) {
  if (BeginFrontEndRequestOfKind(state, kind) == 0) return 0;
  state->requestArgs[0] = a;
  state->requestArgs[1] = b;
  state->requestArgs[2] = c;
  return 1;
}

}  // namespace

int32_t BeginOnlineFriendList(FrontEndState* state) {
  // The stored-id read into the user record table's id list.
  return state != nullptr ? int32_t(BeginStoredIdArrayRequest()) : 0;
}

int32_t BeginOnlineStatsWriteOne(FrontEndState* state, int32_t a, int32_t b) {
  return BeginWithArgs(state, kStatsWriteOneRequestKind, a, b, 0);
}

int32_t BeginOnlineRequestB(FrontEndState* state, int32_t a, int32_t b) {
  return BeginWithArgs(state, kRequestKindB, a, b, 0);
}

int32_t BeginIdListRequest(FrontEndState* state, int32_t a, int32_t b, int32_t limit) {
  return BeginWithArgs(state, kRequestKindIdList, a, b, limit);
}

int32_t BeginIdArrayRequest(FrontEndState* state, int32_t a) {
  return BeginWithArgs(state, kRequestKindIdArray, a, 0, 0);
}

int32_t QueryOnlineManagerB(const FrontEndState* state) {
  return state != nullptr ? state->managerBAnswer : 0;
}

int32_t GetOnlineEntryCount(const FrontEndState*) {
  const uint32_t count = GetDescriptorListCount();
  return count < uint32_t(INT32_MAX) ? int32_t(count) : INT32_MAX;
}

int32_t CopyOnlineEntry(const FrontEndState*, int32_t index, OnlineUserRecord* record) {
  if (record == nullptr || index < 0) return 0;
  return int32_t(ReadListedDescriptor(record, uint32_t(index), 0));
}

uint64_t GetPlayerIdForSlot(const FrontEndState* state, int32_t slot) {
  // The id the per-user online table holds for the player of the slot,
  // the one the slot's statistics rows carry.
  const OnlineLobby* table = GetGlobalContextEntry();
  if (state == nullptr || RootServiceGet() == nullptr || table == nullptr || slot < 0 ||
      slot >= FrontEndState::kSlotIdCount)
    return 0;
  OnlineRecord record;
  OnlineRecordCtor(&record);
  return table->FillUserInfoFromTable(uint32_t(slot), &record) != 0 ? record.id : 0;
}

int32_t WriteSessionStandings(FrontEndState* state, const StandingRecord* records, int32_t count) {
  // The standings go out as id records: the standing and the player's
  // slot under the player's id.
  if (state == nullptr || records == nullptr || count <= 0) return 0;
  const int32_t kept = count < 2 ? count : 2;
  IdValueRecord ids[2];
  for (int32_t i = 0; i < kept; ++i) {
    ids[i].firstValue = uint32_t(records[i].entries[0]);
    ids[i].secondValue = uint32_t(records[i].entries[1]);
    ids[i].id64 = records[i].playerId;
  }
  return int32_t(BeginIdRecordRequest(ids, uint32_t(kept)));
}
