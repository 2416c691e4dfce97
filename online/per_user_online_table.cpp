#include "online/per_user_online_table.h"

namespace {
PerUserOnlineTable* gPerUserOnlineTable = nullptr;
}

PerUserOnlineTable* GetGlobalContextEntry() { return gPerUserOnlineTable; }
void SetGlobalContextEntry(PerUserOnlineTable* table) { gPerUserOnlineTable = table; }

uint32_t QueryUserOnlineValue(const OnlineSessionObject*, int32_t user) {
  const PerUserOnlineTable* table = GetGlobalContextEntry();
  if (table == nullptr || user < 0 || user >= kUserSlotRecordCount) return 0;
  const UserSlotRecord& record = table->userRecords[user];
  return record.recordState >= kUserValueMinState ? record.onlineValue : 0;
}

namespace {

const UserSlotRecord* TableUserRecord(const PerUserOnlineTable* table, int32_t user) {
  if (table == nullptr || user < 0 || user >= kUserSlotRecordCount) return nullptr;
  return &table->userRecords[user];
}

}  // namespace

int32_t GetTableOpStatus(const PerUserOnlineTable* table, int32_t n) {
  if (table == nullptr || n < 0 || n >= kOnlineOpCount) return 0;
  return table->opStatus[n];
}

int32_t GetOnlineOpResult(const PerUserOnlineTable* table, int32_t n) {
  if (table == nullptr || n < 0 || n >= kOnlineOpCount) return 0;
  return table->opResult[n];
}

int32_t IsOnlineOpDone(const PerUserOnlineTable* table, int32_t n) {
  return GetTableOpStatus(table, n) == kOnlineOpDone ? 1 : 0;
}

int32_t IsTableUserActive(const PerUserOnlineTable* table, int32_t user) {
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr && record->recordState >= kUserValueMinState ? 1 : 0;
}

uint64_t GetTableUserId(const PerUserOnlineTable* table, int32_t user) {
  const UserSlotRecord* record = TableUserRecord(table, user);
  return record != nullptr && record->recordState >= kUserValueMinState ? record->userId : 0;
}

int32_t AskTableReady(const PerUserOnlineTable* table) { return table != nullptr ? table->readyWord : 0; }
