// The system services as far as the engine's boot needs them: the hub whose
// start-up task waits for the boot file and hands it over (and enables the
// job groups again once it is finished with it), and the later release of
// the boot file.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/services/service_data.h"
#include "screens/services/tasks/content_entry.h"
#include "screens/services/tasks/content_record_table.h"
#include "screens/services/tasks/record_snapshot.h"

class ContentEntryFactory;
struct NotificationPollerState;
struct SystemTaskSet;

// The hub of the system tasks; runs its tasks every frame.
class SystemServiceHub final : public FrameHandler {
 public:
  SystemServiceHub();
  ~SystemServiceHub() override;
  void Run() override;

  uint32_t bootFileReleased = 0;
  // The content side (screens/services/tasks/hub_content.h): the scan state,
  // the entries the scans made and the sorted table of the accepted ones.
  static constexpr int32_t kScanIdle = 0;
  static constexpr int32_t kScanRunning = 1;
  static constexpr int32_t kScanReady = 2;
  static constexpr int32_t kScanReleasing = 3;
  int32_t scanState = kScanIdle;
  ContentEntry* extraEntry = nullptr;
  ContentEntryFactory* entryFactory = nullptr;  // owned; null when it could not be made
  ContentEntryList entryList;                   // owns its entries
  ContentRecordTable recordTable;
  // The record snapshots around a content change (the scratch block made
  // with the hub, the spare one on demand).
  ScratchBlockPair scratchBlocks;
  int32_t lastTaskResult = 0;
  int32_t contentRejected = 0;
  int32_t scanParameter = 0;
  int32_t spareWord = 0;
  // When non-zero, HubNotificationPending answers 1 at once.
  int32_t notificationOverride = 0;
  ContentEntry* entryTable[kMaxContentEntries] = {};  // not owned, sorted by order key
  int32_t processedEntryCount = 0;
  // Watches the devices of the mounted packages; null when it could not be
  // allocated. Run once a frame after the manager's update.
  NotificationPollerState* pollerState = nullptr;
  // The system tasks the hub runs, one at a time; null when it could not be
  // allocated. Like the console's, it stays until the program ends.
  SystemTaskSet* taskSet = nullptr;
  // The hub's two drawing jobs, which a record screen moves to its own
  // groups while it is open (none yet: the hub draws nothing of its own),
  // and the groups they are given back.
  JobHandler* screenJobs[2] = {};
  HandlerGroup savedScreenJobGroups[2] = {};
};

// 1 when the hub's task set has a current task that has not finished.
uint32_t HubIsTaskRunning(const SystemServiceHub* hub);

// 0 when the saved data just read fail the services' consistency check:
// the content key stamp in `statics` (the image's record-store statics)
// names a package that is not installed, or a higher level than the
// installed content has (HubCheckRecordBlock).
uint32_t SystemServiceHubConsistencyCheck(SystemServiceHub* hub, const uint8_t* statics);
// The services' refresh after saved data were applied: the stored key
// stamp grows to the installed content (HubUpdateStoreKeyMask).
void SystemServiceHubRefreshAfterLoad(SystemServiceHub* hub);

extern SystemServiceHub* gSystemServiceHub;

// The job groups a record screen moves the hub's two jobs to.
inline constexpr HandlerGroup kServiceHubScreenJobGroups[2] = {53, 78};
// The screen's entry: each present job's group saved and the job moved to
// its screen group; the leave gives the saved groups back. A null hub: nothing.
void ServiceHubEnterScreen(SystemServiceHub* hub);
void ServiceHubLeaveScreen(SystemServiceHub* hub);

inline constexpr HandlerGroup kSystemServiceGroup = 0;

// 0 without the hub; 1 while its notification override is set; otherwise
// its poller's device-lost word (0 without a poller).
uint32_t HubNotificationPending();
