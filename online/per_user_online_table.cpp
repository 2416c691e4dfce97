#include "online/per_user_online_table.h"

namespace {
PerUserOnlineTable* gPerUserOnlineTable = nullptr;
}

PerUserOnlineTable* GetGlobalContextEntry() { return gPerUserOnlineTable; }
void SetGlobalContextEntry(PerUserOnlineTable* table) { gPerUserOnlineTable = table; }
