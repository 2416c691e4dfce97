#include "screens/frontend/stat_record_ops.h"

#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "screens/frontend/frontend_data.h"

namespace fd = frontend_data;

namespace {

int32_t ClampStatScore(int64_t score) {
  if (score < 0) return 0;
  return score > fd::kRecordScoreMax ? fd::kRecordScoreMax : int32_t(score);
}

bool IsCountEntry(int32_t entry) {
  return entry >= online_stat::kPlayed && entry <= online_stat::kThirdCount;
}

}  // namespace

void AddStatCount(OnlineRecord* record, int32_t entry, int32_t amount) {
  if (record == nullptr || !IsCountEntry(entry)) return;
  const int64_t sum = int64_t(record->stats[entry]) + amount;
  record->stats[entry] = sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : int32_t(sum));
}

int32_t GetStatCount(const OnlineRecord* record, int32_t entry) {
  return record != nullptr && IsCountEntry(entry) ? record->stats[entry] : 0;
}

void AddStatScore(OnlineRecord* record, int32_t amount) {
  if (record != nullptr) record->stats[0] = ClampStatScore(int64_t(record->stats[0]) + amount);
}

void CommitStatScore(OnlineRecord* record) {
  if (record == nullptr) return;
  record->stats[0] = ClampStatScore(record->stats[0]);
  record->score = uint64_t(record->stats[0]);
}

int32_t WriteStatRecords(int32_t view, const OnlineRecord* records, int32_t count) {
  // One record is the active user's own row of the view; two are both
  // players' rows, each under its own id (the session must still be on).
  if (gFrontEndState == nullptr || records == nullptr || count <= 0 || view < 0 || view > 1) return 0;
  if (count == 1) return int32_t(BeginUserWordRequest(uint32_t(view), records));
  return int32_t(BeginRecordWriteRequest(uint32_t(view), records, uint32_t(count)));
}

int32_t WriteLocalStatRecord(int32_t view, const OnlineRecord* record) {
  // The local user's own view record: the head of the table's player list
  // of that view, which the user's online record is read from.
  if (gFrontEndState == nullptr || record == nullptr || view < 0 || view > 1) return 0;
  return int32_t(FillPlayerListHead(uint32_t(view), record, 0));
}
