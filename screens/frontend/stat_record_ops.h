// The front-end screens' operations on online statistics records: the
// score and count arithmetic (scores kept within 0..9,999,999, counts never
// below 0) and the writes of records to the two statistic views through the
// front-end state object.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"

// The entries of an online record's statistics: the score, then the
// matches played, won and lost and the third count the statistics page
// shows beside them.
namespace online_stat {
inline constexpr int32_t kScore = 0;
inline constexpr int32_t kPlayed = 1;
inline constexpr int32_t kWins = 2;
inline constexpr int32_t kLosses = 3;
inline constexpr int32_t kThirdCount = 4;
}  // namespace online_stat

void AddStatScore(OnlineRecord* record, int32_t amount);
// Keeps the score in range and copies it into the record's 64-bit value.
void CommitStatScore(OnlineRecord* record);
// Adds to count entry kPlayed..kThirdCount, kept at 0 or above (another
// entry: nothing).
void AddStatCount(OnlineRecord* record, int32_t entry, int32_t amount);
// Count entry kPlayed..kThirdCount; 0 without a record or for another entry.
int32_t GetStatCount(const OnlineRecord* record, int32_t entry);
// The records as a write of view 0 or 1 in the library's user 0 slot (one
// record: the active user's row; two: both players' rows): non-zero when
// begun; 0 without the front-end state object or the library, while the
// slot is busy, or for a bad view or count.
int32_t WriteStatRecords(int32_t view, const OnlineRecord* records, int32_t count);
// One record as the local user's own record of the view (the head of the
// table's player list of the view, kept without a request); the same
// answers.
int32_t WriteLocalStatRecord(int32_t view, const OnlineRecord* record);
