// The simple content tasks: open every content item (adding an entry per
// opened item), close every item (optionally keeping those an entry uses),
// close one item. Each is begun, then stepped once a frame until done.
#pragma once

#include <cstdint>

#include "screens/services/tasks/system_task.h"

struct StatusIndicator;

// What every content task has: its step (0 idle) and the done word its poll
// answers.
class ContentStepTask : public SystemTask {
 public:
  int32_t Poll() override { return done; }

  // `state` while no run is under way, and the step a run begins with.
  static constexpr int32_t kNoStep = 0;
  static constexpr int32_t kFirstStep = 1;

  int32_t state = kNoStep;
  int32_t done = 0;

 protected:
  // A new run from the first step; accepted.
  int32_t BeginSteps() {
    done = 0;
    state = kFirstStep;
    return 1;
  }
  // The last step: done, no step left.
  void Finish() {
    done = 1;
    state = kNoStep;
  }
};

class ContentOpenAllTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kOpenNext = kFirstStep,  // the next item's open begins, or the last is done
    kAwaitOpen = 2,          // the open ends: an entry, or the rejected flag
    kOpenedAll = 3,          // done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t itemCounter = 0;
};

class ContentCloseAllTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kCloseNext = kFirstStep,  // the next item's close begins, or the last is done
    kAwaitClose = 2,          // the close ends
    kClosedAll = 3,           // done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t skipInUse = 0;  // 1: items a hub entry uses stay open
  int32_t itemCounter = 0;
};

class ContentCloseOneTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kCloseItem = kFirstStep,  // the item's close begins (none: done)
    kAwaitClose = 2,          // the close ends
    kClosed = 3,              // done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t itemIndex = -1;  // -1: no item
};

// A content task that shows the status indicator while hub entries are
// active and waits, a step at a time, for the file system to become quiet.
class ContentIndicatorTask : public ContentStepTask {
 public:
  ~ContentIndicatorTask() override;
  int32_t Begin() override;

  // The two halves of a step (`subStep`): its first frame starts the
  // step's work, the frames after it wait for that work to end.
  enum SubStep : int32_t {
    kSubStepStart = 0,
    kSubStepWait = 1,
  };
  int32_t subStep = kSubStepStart;
  StatusIndicator* indicator = nullptr;  // owned while set

 protected:
  // The indicator of `kind`: created on the step's first frame, torn down
  // once ready; then the task moves to `next`.
  void IndicatorStep(int32_t kind, int32_t next);
  // After the step's first frame, true once no file request is pending
  // (the sub-step is then back at its start for the next step).
  bool FilesQuiet();
};

// The record host as the content tasks wait for it (it lives above the
// services; the boot installs the query): 0 there is none, 1 it exists but
// its activity has not reported done, 2 done. Without a query: 2.
inline constexpr int32_t kRecordHostAbsent = 0;
inline constexpr int32_t kRecordHostBusy = 1;
inline constexpr int32_t kRecordHostDone = 2;
using RecordHostStateQuery = int32_t (*)();
void SetRecordHostStateQuery(RecordHostStateQuery query);
RecordHostStateQuery GetRecordHostStateQuery();

// Shows the status indicator while hub entries are active, then waits for
// the file system to become quiet.
class ContentSettleTask final : public ContentIndicatorTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kCheckEntries = kFirstStep,  // the indicator when entries are active
    kShowIndicator = 3,          // the indicator up and torn down
    kAwaitFilesQuiet = 4,        // no file request pending
    kSettled = 5,                // done
  };
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;
};

// Around a content change: the indicator, the record snapshots (the spare
// block carries the records over a rescan), the content key stamp, and the
// quiet waits between them.
class ContentRefreshTask final : public ContentIndicatorTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kDelay = kFirstStep,   // a frame more when the delay flag says so
    kCheckEntries = 2,     // the indicator when entries are active
    kShowIndicator = 3,    // the indicator up and torn down
    kRefreshRecords = 4,   // the record snapshots around a quiet file system
    kAwaitRecordHost = 5,  // the record host done and the files quiet
    kRefreshed = 6,        // the key stamp stored: done
  };
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t delayFlag = 0;  // 1: the first step only moves on (one frame more)
  int32_t parameter = 0;  // stored, not read by the step
};
void SetRefreshOptions(ContentRefreshTask* task, int32_t delayFlag, int32_t parameter);

// Enumerates the content, opens every item (an entry per opened item),
// builds the hub's table, refreshes the records and closes the items no
// entry uses. Result code 2: the enumeration could not be started.
class ContentScanTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kEnumerate = kFirstStep,  // the content enumeration begins
    kAwaitEnumeration = 2,    // it ends: nothing to open, or every item opened
    kOpenAll = 3,             // the open-all child
    kBuildTable = 4,          // the hub's entry table, then the refresh child
    kRefresh = 5,             // the refresh child
    kCloseUnused = 6,         // the items no entry uses closed
    kScanned = 7,             // done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t delayFlag = 0;
  int32_t parameter = 0;
  ContentOpenAllTask openAll;
  ContentCloseAllTask closeAll;
  ContentRefreshTask refresh;
};
void SetScanOptions(ContentScanTask* task, int32_t delayFlag, int32_t parameter);

// Closes the items the entries hold, settles, releases the entries and
// empties the entry list.
class ContentReleaseTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kAwaitRecordHost = kFirstStep,  // the record host done
    kCloseNext = 2,                 // the next held item's close, or all closed
    kAwaitClose = 3,                // the close-one child
    kReleaseEntries = 4,            // the entries released, then the settle child
    kSettle = 5,                    // the settle child
    kReleased = 6,                  // the entry list emptied: done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  ContentCloseOneTask closeOne;
  ContentSettleTask settle;
  int32_t itemIndex = 0;
};

// A release, then a scan that carries the records over (delay flag 1, the
// key mask the entries had before).
class ContentRescanTask final : public ContentStepTask {
 public:
  // The steps of a run (`state`).
  enum Step : int32_t {
    kRelease = kFirstStep,  // the release child begins
    kAwaitRelease = 2,      // it ends: on to the scan, or done after a failure
    kScan = 3,              // the scan child
    kRescanned = 4,         // done
  };
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  uint32_t keyMask = 0;
  ContentReleaseTask release;
  ContentScanTask scan;
};
