// The per-user online table: the header words of the online lobby that the
// in-game flow reads. Least form: the words and the global accessor.
#pragma once

#include <cstdint>

struct OnlineSessionObject;

// One user's record of the table, as far as its value query reads it: the
// record state (the lobby stage the user reached) and the value the table
// answers for the user.
struct UserSlotRecord {
  uint32_t recordState = 0;
  uint32_t onlineValue = 0;
};
inline constexpr int32_t kUserSlotRecordCount = 2;
// The record state from which a user's value is answered.
inline constexpr uint32_t kUserValueMinState = 4;

struct PerUserOnlineTable {
  uint32_t words[3];
  // The session mode word (the identity gate); 1 shows the interim screen
  // before the results in local-only mode.
  uint32_t sessionModeWord;
  uint32_t moreWords[2];
  // The own slot: passed to the results screen.
  uint32_t localUserSlot;
  UserSlotRecord userRecords[kUserSlotRecordCount];
  // The lobby's state word: 1 is the state in which the match awards weigh
  // the two players' records.
  uint32_t stateWord = 0;
};

// The table, or null while there is none.
PerUserOnlineTable* GetGlobalContextEntry();
void SetGlobalContextEntry(PerUserOnlineTable* table);
// The table's value for the user: 0 without a table, for a user without a
// record (outside 0..1) or whose record state is 3 or less.
uint32_t QueryUserOnlineValue(const OnlineSessionObject* session, int32_t user);
