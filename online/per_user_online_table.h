// The per-user online table: the header words of the online lobby that the
// in-game flow reads. Least form: the words and the global accessor.
#pragma once

#include <cstdint>

struct OnlineMatchSession;
using OnlineSessionObject = OnlineMatchSession;
struct OnlineRecord;

// One user's record of the table, as far as its value query reads it: the
// record state (the lobby stage the user reached) and the value the table
// answers for the user.
inline constexpr int32_t kTablePlayerRecordBytes = 752;
inline constexpr int32_t kTableSlotBlockBytes = 1100;
struct UserSlotRecord {
  uint32_t recordState = 0;
  uint32_t onlineValue = 0;
  // The user's 64-bit id, answered from record state 4 on.
  uint64_t userId = 0;
  // The user's two record words, answered from record state 7 on.
  int32_t recordWordA = 0;
  int32_t recordWordB = 0;
  // The user's gamer name (16 bytes, not terminated when all are used).
  char name[16] = {};
  // The refreshes the table ran for the user.
  int32_t refreshes = 0;
  // The signed 16-bit display value of the user's online record.
  int16_t displayValue = 0;
  // The player's two five-word statistics blocks (views 0 and 1).
  int32_t statBlocks[2][5] = {};
  // The session slot the user holds.
  int32_t sessionSlot = 0;
  // The user's player record and its 1100-byte slot block (ten slot records
  // and a state record), as the online layer received them.
  uint8_t playerRecord[kTablePlayerRecordBytes] = {};
  uint8_t slotBlock[kTableSlotBlockBytes] = {};
};
inline constexpr int32_t kUserSlotRecordCount = 2;
// The record state from which a user's value is answered.
inline constexpr uint32_t kUserValueMinState = 4;
// The numbered online operations 0..13.
inline constexpr int32_t kOnlineOpCount = 14;
inline constexpr int32_t kOnlineOpDone = 2;
inline constexpr int32_t kOnlineOpRunning = 1;
inline constexpr int32_t kOnlineOpRecordQuery = 4;
inline constexpr int32_t kOnlineOpRecordSubmit = 6;
// A player entry: a 752-byte player record, ten 100-byte slot records and
// a 100-byte block.
inline constexpr int32_t kOnlinePlayerEntryBytes = 752 + 1000 + 100;
// The record words' answers before the user's record is complete.
inline constexpr uint32_t kUserRecordWordMinState = 7;
inline constexpr int32_t kNoUserRecordWordA = 512;
inline constexpr int32_t kNoUserRecordWordB = 2;

// The table's list of operations: places 1..40 (the session screen uses
// places up to 36).
inline constexpr int32_t kTableListOpCount = 41;

// The table's event queue: 64 events of a kind word and 16 bytes of data;
// an empty entry has kind 1.
inline constexpr int32_t kTableEventCapacity = 64;
inline constexpr int32_t kTableEventDataBytes = 16;
inline constexpr int32_t kTableEventEmpty = 1;
struct TableEvent {
  int32_t kind = kTableEventEmpty;
  uint8_t data[kTableEventDataBytes] = {};
};

struct PerUserOnlineTable {
  uint32_t words[3];
  // The session mode word (the identity gate); 1 shows the interim screen
  // before the results in local-only mode.
  uint32_t sessionModeWord;
  uint32_t moreWords[2];
  // The own slot: passed to the results screen.
  uint32_t localUserSlot;
  // The session's two player counts; the session screens test whether
  // they are equal (everyone present).
  int32_t playerCounts[2] = {};
  UserSlotRecord userRecords[kUserSlotRecordCount];
  // Each numbered online operation's status word (2 = done) and result word
  // (1 = success, 2 = failure).
  int32_t opStatus[kOnlineOpCount] = {};
  int32_t opResult[kOnlineOpCount] = {};
  // The table's ready query: non-zero once the online layer filled it.
  int32_t readyWord = 0;
  // The option words the user commands set (the session's mode, and two
  // further options).
  int32_t optionWordA = 0;
  int32_t optionWordB = 0;
  int32_t optionWordC = 0;
  // Non-zero while the table refuses to start its record operations (4, 6);
  // the parameters of the last record query and the last submitted player
  // entry (a player record, ten player slot records, a 100-byte block).
  int32_t recordOpsRefused = 0;
  int32_t queryParams[2] = {};
  uint8_t submittedEntry[kOnlinePlayerEntryBytes] = {};
  int32_t submissions = 0;
  // The session's player count (the rows the statistics walk) and the flag
  // word the statistics submitter reads for session kinds 2 and 3.
  int32_t playerCount = 0;
  int32_t statsFlagWord = 0;
  // The lobby's state word: 1 is the state in which the match awards weigh
  // the two players' records.
  uint32_t stateWord = 0;
  // The table's further numbered operations (by their place in its list):
  // least form until the online layer runs them; each answers the word set
  // for it and keeps its last argument and how often it was called.
  int32_t listOpAnswers[kTableListOpCount] = {};
  int32_t listOpArgs[kTableListOpCount] = {};
  int32_t listOpCalls[kTableListOpCount] = {};
  TableEvent events[kTableEventCapacity];
  int32_t eventHead = 0;
  int32_t eventCount = 0;
};

// The online layer's context holder: its second word is the per-user table.
// ownsTable: the table was made by OnlineScriptHandlers (and is freed by
// ReleaseOnlineTable); a table installed with SetGlobalContextEntry is not.
struct OnlineContextHolder {
  uint32_t word0 = 0;
  PerUserOnlineTable* table = nullptr;
  uint32_t ownsTable = 0;
};
extern OnlineContextHolder gOnlineContextHolder;
// 1 when the holder had no table and a new one was made (on the online
// table heap); 0 otherwise (also when the allocation failed).
int32_t OnlineScriptHandlers(OnlineContextHolder* holder);
// 1 when the holder had a table and it was released (freed when the holder
// made it) and cleared; else 0.
int32_t ReleaseOnlineTable(OnlineContextHolder* holder);

// The table, or null while there is none.
PerUserOnlineTable* GetGlobalContextEntry();
void SetGlobalContextEntry(PerUserOnlineTable* table);
// The table's value for the user: 0 without a table, for a user without a
// record (outside 0..1) or whose record state is 3 or less.
uint32_t QueryUserOnlineValue(const OnlineSessionObject* session, int32_t user);

// The status word of operation n (2 = done); 0 without a table or for an
// operation outside 0..13.
int32_t GetTableOpStatus(const PerUserOnlineTable* table, int32_t n);
// The result word of operation n (1 success, 2 failure); 0 likewise.
int32_t GetOnlineOpResult(const PerUserOnlineTable* table, int32_t n);
// 1 when operation n is done.
int32_t IsOnlineOpDone(const PerUserOnlineTable* table, int32_t n);
// 1 when the user's record state is above 3 (0 for a user without a
// record).
int32_t IsTableUserActive(const PerUserOnlineTable* table, int32_t user);
// The user's id while active, else 0.
uint64_t GetTableUserId(const PerUserOnlineTable* table, int32_t user);
// The user's record word A while the record state is above 6, else 512;
// record word B likewise, else 2.
int32_t GetUserRecordWordA(const PerUserOnlineTable* table, int32_t user);
int32_t GetUserRecordWordB(const PerUserOnlineTable* table, int32_t user);
// The user's name text (at most 15 characters and the end mark) from record
// state 4 on, else the empty text. The answer stays valid until the next
// call.
const char* GetOnlineUserName(const PerUserOnlineTable* table, int32_t user);
// The user's state word when it is above 2 (the lobby stage reached), else
// 0; 0 without a table or for a user without a record.
int32_t GetTableUserState(const PerUserOnlineTable* table, int32_t user);
// The user's session slot word; -1 without a table or for a user without a
// record (no slot matches it).
int32_t GetOnlineUserSlot(const PerUserOnlineTable* table, int32_t user);
// The table's own (local) user index: its own slot word.
int32_t GetTableLocalUser(const PerUserOnlineTable* table);
// Runs the table's refresh for an active user while the front-end state
// object exists: 1; else 0.
int32_t RefreshTableUser(PerUserOnlineTable* table, int32_t user);
// The table's operation at place n of its list with one argument: its
// answer, or 0 without a table or for a place outside 1..40.
int32_t CallTableListOp(PerUserOnlineTable* table, int32_t n, int32_t arg = 0);
// The table's ready query.
int32_t AskTableReady(const PerUserOnlineTable* table);
// A user's player record and slot block (null without the table or for a
// user outside the records).
const uint8_t* GetTablePlayerRecord(const PerUserOnlineTable* table, int32_t user);
const uint8_t* GetTablePlayerSlotBlock(const PerUserOnlineTable* table, int32_t user);

// The oldest queued event's kind (1 when the queue is empty or there is no
// table) and data (null when empty); the pop empties the oldest entry and
// moves on. The push (the online layer's) answers 0 when the queue is full.
int32_t PeekTableEventKind(const PerUserOnlineTable* table);
const uint8_t* PeekTableEventData(const PerUserOnlineTable* table);
void PopTableEvent(PerUserOnlineTable* table);
int32_t PushTableEvent(PerUserOnlineTable* table, int32_t kind, const uint8_t* data);

// The user's online record's display value; 0 without the user.
int16_t GetOnlineUserRecordDisplayValue(const PerUserOnlineTable* table, int32_t user);
// Starts operation 4 with the two parameter words (record id, user byte);
// operation 6 with the player entry (kOnlinePlayerEntryBytes bytes). Non-zero
// when started (its status running until the online layer ends it).
int32_t BeginOnlineRecordQuery(PerUserOnlineTable* table, const int32_t params[2]);
int32_t BeginOnlineRecordSubmit(PerUserOnlineTable* table, const uint8_t* entry);
// Player p's first (view 0) or second (view 1, the B form) statistics
// block into the record's entries 0..4, with the player's name and id:
// 1 when the player's entry is ready and a record is given, else 0 and the
// record unchanged.
int32_t FillUserInfoFromTable(const PerUserOnlineTable* table, int32_t player, OnlineRecord* record);
int32_t FillUserInfoFromTableB(const PerUserOnlineTable* table, int32_t player, OnlineRecord* record);
