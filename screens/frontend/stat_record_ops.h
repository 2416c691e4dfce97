// The front-end screens' operations on online statistics records: the
// score and count arithmetic (scores kept within 0..9,999,999, counts never
// below 0) and the writes of records to the two statistic views through the
// front-end state object.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"

void AddStatScore(OnlineRecord* record, int32_t amount);
// Keeps the score in range and copies it into the record's 64-bit value.
void CommitStatScore(OnlineRecord* record);
void AddStatCount1(OnlineRecord* record, int32_t amount);
void AddStatCount2(OnlineRecord* record, int32_t amount);
void AddStatCount3(OnlineRecord* record, int32_t amount);
void AddStatCount4(OnlineRecord* record, int32_t amount);
int32_t GetStatCount2(const OnlineRecord* record);
int32_t GetStatCount3(const OnlineRecord* record);
int32_t GetStatCount4(const OnlineRecord* record);
// The records as a write of view 0 or 1 in the library's user 0 slot (one
// record: the active user's row; two: both players' rows): non-zero when
// begun; 0 without the front-end state object or the library, while the
// slot is busy, or for a bad view or count.
int32_t WriteStatRecords(int32_t view, const OnlineRecord* records, int32_t count);
// One record as the local user's own record of the view (the head of the
// table's player list of the view, kept without a request); the same
// answers.
int32_t WriteLocalStatRecord(int32_t view, const OnlineRecord* record);
