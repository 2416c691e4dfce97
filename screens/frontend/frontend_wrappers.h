// The front end's small forwarders to the online layer and the profile
// manager: each looks its object up, forwards one call and answers a fixed
// default while the object is missing, so the screens may ask at any time.
#pragma once

#include <cstdint>

// The per-user online table's own-user index; kNoOnlineTableUser without a
// table.
int32_t GetOnlineTableUser();

// Opens the system's gamer card of the player for the active user; 1 when a
// profile handler took the request.
uint32_t ShowPlayerProfileUi(uint64_t playerId);
int32_t IsProfileUiOpen();
uint32_t ProfileHandlerRequestA(int32_t arg);
uint32_t ProfileHandlerRequestB(int32_t arg);

// The active user's XUID into the 8 bytes at `out` (0 when the system gives
// none); answers 1 whatever the system answered.
uint32_t GetActiveUserXuid(uint64_t* out);
// 1 when the console says the player is a friend of the active user.
uint32_t IsFriendOfActiveUser(uint64_t playerId);

// The per-user online table's queries; 0 without a table.
int32_t AskOnlineTableReady();
// 1 while online operation 0 is not done.
int32_t OnlineOpZeroPending();
uint64_t GetOnlineUserId(int32_t user);
int32_t IsOnlineUserListed(int32_t user);
// 0 while a user record is busy, else whether the online layer is active.
int32_t OnlineLayerReady();
// A choice request of the front-end state object with the active user's
// XUID (flag 0 or 1); 0 without the object.
int32_t SubmitFrontEndChoice(int32_t value);
int32_t SubmitFrontEndChoiceB(int32_t value);
// Starts the front-end state object's operation for the active user (with
// the user's XUID) and answers its result; 0 without the object.
int32_t BeginFrontEndOperation(int32_t flag);

// The active user's privileges: profiles of everyone, or of friends only.
uint32_t CanViewPlayerProfile(uint64_t playerId);
uint32_t LacksMultiplayerPrivilege();
uint32_t LacksContentPrivilege();

struct OnlineRecord;
// The front-end state object's online record of the user (flag 0 or 1):
// 1 when filled, 0 without the object or a record.
int32_t FillOnlineRecordForUser(int32_t user, OnlineRecord* record);
int32_t FillOnlineRecordForUserB(int32_t user, OnlineRecord* record);
// Statistics entry 0 of user 0's online record, or 0.
int32_t GetUserStatWord();
// 1 when the user's online record has a non-zero id.
int32_t HasOnlineRecordId(int32_t user);

// The user's online record word A; 512 without a table.
int32_t GetOnlineUserRecordWord(int32_t user);

// The table's refresh of the user; 0 without a table.
int32_t StepOnlineUserTable(int32_t user);
// The user's gamer name text; the empty text without a table.
const char* GetOnlineUserNameText(int32_t user);

// The front-end state object's calls; each answers 0 (and does nothing)
// without the object.
int32_t RunFrontEndOnlineSteps();
int32_t BeginFriendListRequest();
// Kind 30 for c 0 or 1, else request B.
int32_t BeginFrontEndUserRequest(int32_t a, int32_t b, int32_t c);
int32_t BeginFrontEndIdListRequest(int32_t a, int32_t b);
int32_t BeginFrontEndIdArrayRequest(int32_t a);
int32_t RunFrontEndUserStep(int32_t a, int32_t b);
int32_t QueryFrontEndWordB();
int32_t GetFrontEndEntryCount();
struct OnlineUserRecord;
int32_t GetFrontEndEntryRecord(int32_t index, OnlineUserRecord* record);

// The statistics array of an online record (read with GetRecordStatistic):
// the score (entry 0) is kept in 0..9999999, the counts (entries 1..4, see
// online_stat) at 0 or above.
void AddRecordScore(OnlineRecord* record, int32_t delta);
void AddRecordStat(OnlineRecord* record, int32_t n, int32_t delta);
// The score clamped, then copied (sign-extended) into the 64-bit score.
void ClampRecordScore(OnlineRecord* record);
