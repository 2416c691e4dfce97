// The online front end's state object (`FrontEndStateObject`), as far as the
// engine and the front end read it: the hand-off pending word (non-zero while
// a hand-off block waits to be used), the state word (4 once the online
// front end is ready), the five users' outcome entries (a user's last
// failed request: its class, which the front end reads as the error word,
// and its message, the notice text) and the one request the front end has
// running.
#pragma once

#include <array>
#include <cstdint>

#include "online/frontend/online_layer.h"
#include "online/online_user_records.h"

// The handoff block belongs to one of the console's four local users.
inline constexpr uint32_t kFrontEndStateUsers = 4;

// A user's outcome of the last failed request: the outcome class (0 none),
// whether there is one, and the message number to show.
inline constexpr uint32_t kInitialOutcomeMessage = 30201;
struct OutcomeEntry {
  uint32_t outcomeClass = 0;
  uint32_t hasOutcome = 0;
  uint32_t message = kInitialOutcomeMessage;
  uint32_t spare = 0;
};
inline constexpr uint32_t kOutcomeUsers = 5;

struct FrontEndState {
  uint32_t handoffPending;
  OutcomeEntry outcomes[kOutcomeUsers] = {};
  // Non-zero while the request `PumpNotificationRequest` began has not been
  // seen to finish.
  uint32_t notificationRequestActive = 0;
  // The online state word (0-6, FrontEndOnlineState).
  int32_t stateWord = 0;
  // Set when the frame loop ended while the library's start still ran: the
  // start settles, then the library stops.
  int32_t stopAfterStart = 0;
  int32_t moreWords[2] = {};

  // The front end's request: the kind of the last one started (0 none) and
  // its outcome as the root's and the state object's steps leave it
  // (0 still running, 1 finished, -1 failed).
  int32_t requestKind = 0;
  int32_t requestOutcome = 0;
  // Non-zero while the online layer refuses new requests (busy).
  int32_t requestsRefused = 0;
  // The follow-up answer while the library's session list is absent.
  int32_t followUpAnswer = 0;
  // The notice word of the user table, whether the network service is
  // present and the online layer's check (non-zero: no notice).
  int32_t noticeWord = 0;
  int32_t networkServicePresent = 0;
  int32_t noticeCheck = 0;
  // The last choice request: its value, XUID and flag.
  int32_t choiceValue = 0;
  uint64_t choiceXuid = 0;
  int32_t choiceFlag = 0;
  // The online managers' steps run over the object (pair, C and D), the
  // arguments of the last request started with arguments and manager B's
  // answer.
  int32_t stepPairRuns = 0;
  int32_t stepCRuns = 0;
  int32_t stepDRuns = 0;
  int32_t requestArgs[3] = {};
  int32_t managerBAnswer = 0;
  // The player slots a session's ids are asked for.
  static constexpr int32_t kSlotIdCount = 4;
  // The last record operation started for a list entry: its record, the
  // record's id and the argument.
  OnlineUserRecord operationRecord = {};
  int32_t operationRecordId = -1;
  int32_t operationArgument = 0;
  // The per-user words of users 0 and 1 (non-zero: the user's online
  // statistics are at hand), the notice text the object gives for user 0,
  // and the user operations started for the active user (its id and flag).
  int32_t userWords[2] = {};
  int32_t userNoticeText = 30201;
  int32_t userOperations = 0;
  uint64_t userOperationXuid = 0;
  int32_t userOperationFlag = 0;
  // The current session settings: the ones a create request was made from,
  // or the listed session being joined.
  OnlineUserRecord sessionSettings = {};
};

// The request kinds the front end starts (the command codes' requests).
inline constexpr int32_t kRequestKindChoice = 15;
inline constexpr int32_t kFriendListRequestKind = 29;
inline constexpr int32_t kStatsWriteOneRequestKind = 30;
inline constexpr int32_t kRequestKindB = 31;
inline constexpr int32_t kRequestKindIdList = 32;
inline constexpr int32_t kRequestKindIdArray = 33;
inline constexpr int32_t kRequestKindRecordOp = 34;

// Null until the online front end creates it.
extern FrontEndState* gFrontEndState;

// The handoff pending word; 0 when there is no state object.
uint32_t GetFrontEndStateWordA();
// Stores the word; does nothing when there is no state object. Clearing it
// first clears the handoff block (when the user record table has it).
void SetFrontEndStateWordA(uint32_t value);
// The 84-byte handoff block and the local user (0..3) it belongs to into the
// user record table: 1, or 0 (nothing stored) without the state object, the
// table, a source or for another user index. The pending word is the
// caller's to set.
uint32_t StoreHandoffBlock(const uint8_t* source, int32_t user);
// `StoreUserLaunchBlock` (the start-up flow's name) = `StoreHandoffBlock`.
uint32_t StoreUserLaunchBlock(uint32_t user, const uint8_t* block);

// The handoff block's user while one is pending; -1 otherwise.
int32_t QueryFrontEndStateEntry();
// The handoff block's 84 bytes: 1, or 0 (the destination untouched) without
// the state object or the table.
uint32_t CopyHandoffBlock(uint8_t* destination);
// `CopyOnlineEntryData` (the relaunch's name) = `CopyHandoffBlock`.
void CopyOnlineEntryData(uint8_t* destination);
// One step of the notification-driven leave request: 1 while a request
// runs (this one or another user's) or was begun now, else 0.
uint32_t PumpNotificationRequest();
// `OnlineLeaveCheck` (the notification pump's name) = `PumpNotificationRequest`.
uint32_t OnlineLeaveCheck();
// 1 when the online root exists and took the value; 0 without it.
uint32_t PassFloatToOnlineLayer(float value);

// The state object's word of user 0 or 1; 0 without the object or for
// another index.
int32_t UserTableQueryThunk(int32_t user);
// Sets the words of users 0 and 1 to 0; nothing without the object.
void ClearFrontEndUserWords();
// The notice text the object gives for user 0; 30201 without the object.
int32_t LookupUserNoticeText();
// Starts the object's operation for a user (its id and a flag): 1, or 0
// without the object.
int32_t BeginUserOperation(FrontEndState* state, uint64_t xuid, int32_t flag);

// 1 when the state object exists and its state word is 4.
int32_t IsFrontEndOnlineReady();
// The second and the fourth word of status entry i; 0 without the object
// or for an entry outside the table.
int32_t GetOutcomeClass(const FrontEndState* state, int32_t i);
int32_t GetOutcomeMessage(const FrontEndState* state, int32_t i);

// Starts the request of that kind: non-zero when started, 0 when refused
// (no state object, or the layer is busy). A started request is running.
// `BeginKind5Request` is `BeginHandoffRequest` (online/frontend/
// frontend_session_requests.h) in user 0's slot.
int32_t BeginKind5Request(FrontEndState* state);
int32_t BeginVarKindARequest(FrontEndState* state);
int32_t BeginKind53Request(FrontEndState* state);
int32_t BeginKind53BRequest(FrontEndState* state);
// A choice request with the value, the active user's XUID and a flag.
int32_t BeginChoiceRequest(FrontEndState* state, int32_t value, uint64_t xuid, int32_t flag);
// The request's outcome for the user: 0 still running, 1 finished, -1
// failed (also without a state object).
int32_t CallRootEntryForUser(FrontEndState* state, int32_t user);
// The follow-up answer of the finished request: the number of sessions the
// library listed for it (a search's results); without the library's list
// the state's own follow-up word; 0 without the object.
int32_t RunRequestFollowUp(FrontEndState* state);
// The user manager's state word (1..3); 0 without the object.
int32_t GetOnlineUserState(const FrontEndState* state);
// The user manager's second service operation over the listed sessions:
// its answer, 1 without the library.
int32_t UserServiceQueryB(const FrontEndState* state);
// The user table's notice word when the network service is absent (A) or
// present (B) and the layer's check answers 0; else 0.
int32_t FrontEndNoticeQueryA(const FrontEndState* state);
int32_t FrontEndNoticeQueryB(const FrontEndState* state);
// The user manager's first service operation over the current settings:
// its answer, 1 without the library.
int32_t StartFrontEndUserOp(FrontEndState* state);

// Asks for the user's online record (the user's entry of the table's player
// lists, or with the flag the further list's, with the active user's id and
// name attached): 1 after copying it into the record, 0 without the object
// or when the lists hold no entry for the user.
int32_t FillFrontEndOnlineRecord(const FrontEndState* state, int32_t user, OnlineRecord* record,
                                 int32_t flag);
// The session create request from the settings (kept as the state's
// current settings even when the library is absent): non-zero when the
// library started it in user 0's slot.
int32_t SubmitUserRecord(FrontEndState* state, const OnlineUserRecord* record);
// The session search with the record's six values: non-zero when the
// library began it in user 0's slot.
int32_t SubmitUserEntries(FrontEndState* state, const OnlineEntryRecord* record);
// Readies the user manager for a join (its third service operation).
void PrepareJoinRequest(FrontEndState* state);
// The join of listed session `target` (its settings become the current
// ones): non-zero when the library began it in user 0's slot.
int32_t CheckJoinTarget(FrontEndState* state, int32_t target);
// Fills the record from listed session `target` (flag non-zero: its reply
// and game fields only); nothing for a session the list does not have.
void FillJoinRecord(const FrontEndState* state, OnlineUserRecord* record, int32_t target, int32_t flag);

// The online managers' steps: each run is counted (D also keeps its two
// arguments); they step no manager, so the skip while user 0's record word
// is busy has nothing to hold back.
void RunOnlineStepPair(FrontEndState* state);
void RunOnlineStepC(FrontEndState* state);
int32_t RunOnlineStepD(FrontEndState* state, int32_t a, int32_t b, int32_t flag);
// The library's stored-id read into the user record table's id list (in
// user 0's slot): non-zero when started; 0 without the object or the library.
int32_t BeginOnlineFriendList(FrontEndState* state);
// Requests with arguments: non-zero when started.
int32_t BeginOnlineStatsWriteOne(FrontEndState* state, int32_t a, int32_t b);
int32_t BeginOnlineRequestB(FrontEndState* state, int32_t a, int32_t b);
int32_t BeginIdListRequest(FrontEndState* state, int32_t a, int32_t b, int32_t limit);
int32_t BeginIdArrayRequest(FrontEndState* state, int32_t a);
int32_t QueryOnlineManagerB(const FrontEndState* state);
// The listed sessions: their count and a copy of session index (1), 0 when
// the list has none there.
int32_t GetOnlineEntryCount(const FrontEndState* state);
int32_t CopyOnlineEntry(const FrontEndState* state, int32_t index, OnlineUserRecord* record);
// Starts the online front end's operation for a list entry's record (its
// id and the caller's argument); 0 without a state object or while
// requests are refused.
int32_t StartRecordOperation(FrontEndState* state, const OnlineUserRecord* record, int32_t recordId,
                             int32_t argument);

// The slot's 64-bit player id (the per-user online table's); 0 without the
// object, the library or the table, or outside the slots.
uint64_t GetPlayerIdForSlot(const FrontEndState* state, int32_t slot);
// Hands the session's standings (count records, at most two kept) to the
// library as an id-record write in user 0's slot: non-zero when begun; 0
// without the object or the library, while the slot is busy, or for no
// records.
int32_t WriteSessionStandings(FrontEndState* state, const StandingRecord* records, int32_t count);
