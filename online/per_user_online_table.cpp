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
