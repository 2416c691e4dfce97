// The navigator's pad reaction table: the rows the closing state scans in
// order every frame the chain runs. A row's pad test is called with the
// actor's 'gPAD' task; the first row whose test holds (and, for a guarded
// row, whose actor is not held) requests its action. The rows come with the
// game data and are installed by their owner; the default table is empty.
#pragma once

#include <cstdint>

class Actor;
class TaskgPAD;

using YNavReactionTest = int32_t (*)(const TaskgPAD* pad);

struct YNavReactionRow {
  YNavReactionTest rowTest = nullptr;  // none: the row never matches
  int32_t actionIndex = 0;             // into the actor's action-id table
  int32_t requestWordA = 0;
  int32_t requestWordB = 0;
  int32_t altActionIndex = 0;  // taken instead while running ahead; 0 none
  int32_t notifyCcbo = 0;      // non-zero: the 'CCBO' task starts its command after
  int32_t guarded = 0;         // non-zero: not taken while the actor is held
};

inline constexpr int32_t kYNavReactionRows = 20;

struct YNavReactionTable {
  YNavReactionRow rows[kYNavReactionRows];
};

// The table the closing state scans.
extern YNavReactionTable gYNavReactionTable;

// Installs the rows (at most kYNavReactionRows; the rest of the table is
// emptied); null or a count of 0 empties the table.
void InstallYNavReactionTable(const YNavReactionRow* rows, int32_t count);
// The first row that the actor's pad selects, or null.
const YNavReactionRow* FindYNavReaction(const YNavReactionTable& table, const Actor* actor,
                                        const TaskgPAD* pad);
