// Unlock refresh and unlock notices: turning met requirements into unlocks,
// and telling the player what was newly unlocked through a service request
// of kind 8 that the front end shows.
#pragma once

#include <cstdint>

struct ServiceRequest;

inline constexpr int32_t kUnlockNoticeKind = 8;
inline constexpr int32_t kItemUnlockNoticeTextId = 30500;
inline constexpr int32_t kTableAUnlockNoticeTextId = 30501;
inline constexpr int32_t kUnlockNoticeEntries = 7;
inline constexpr uint32_t kUnlockNoticeTextSize = 256;
// Capacity of a TableA group listing (a group holds at most 100 base entries).
inline constexpr uint32_t kUnlockTableAListCapacity = 100;

// Display texts of the last item or TableA notice, from entry 0 on; cleared
// at the start of each such notice.
extern char UnlockNoticeText[kUnlockNoticeEntries][kUnlockNoticeTextSize];
// One text address per entry of UnlockNoticeText, in order.
extern const char* const UnlockNoticeList[kUnlockNoticeEntries];

// RefreshItemUnlocks, then RefreshTableAUnlocks.
void RefreshRecordStore();
void RefreshItemUnlocks();
void RefreshTableAUnlocks();

// Each answers 1 when it filled the request with something to announce.
// The request must have been initialised (InitServiceRequest). The front
// end's UnlockNoticeWriter fills it (record_store_ports.h): without the
// writer each answers 0 and announces nothing; without the game state's
// catalogue listing the item notice lists no items.
int32_t NextIdUnlockNotice(ServiceRequest* request);
int32_t CollectItemUnlockNotice(ServiceRequest* request);
int32_t CollectTableAUnlockNotice(ServiceRequest* request);
