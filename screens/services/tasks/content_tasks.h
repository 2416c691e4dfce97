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

  int32_t state = 0;
  int32_t done = 0;

 protected:
  // A new run from step 1; accepted.
  int32_t BeginSteps() {
    done = 0;
    state = 1;
    return 1;
  }
  // The last step: done, no step left.
  void Finish() {
    done = 1;
    state = 0;
  }
};

class ContentOpenAllTask final : public ContentStepTask {
 public:
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t itemCounter = 0;
};

class ContentCloseAllTask final : public ContentStepTask {
 public:
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t skipInUse = 0;  // 1: items a hub entry uses stay open
  int32_t itemCounter = 0;
};

class ContentCloseOneTask final : public ContentStepTask {
 public:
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

  int32_t subStep = 0;
  StatusIndicator* indicator = nullptr;  // owned while set

 protected:
  // The indicator of `kind`: created on the step's first frame, torn down
  // once ready; then the task moves to `next`.
  void IndicatorStep(int32_t kind, int32_t next);
  // After the step's first frame, true once no file request is pending
  // (the sub-step is then back at 0 for the next step).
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
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;
};

// Around a content change: the indicator, the record snapshots (the spare
// block carries the records over a rescan), the content key stamp, and the
// quiet waits between them.
class ContentRefreshTask final : public ContentIndicatorTask {
 public:
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t delayFlag = 0;  // 1: the first step only moves on (one frame more)
  int32_t parameter = 0;  // stored, not read by the step
};
void SetTaskWords20And24(ContentRefreshTask* task, int32_t delayFlag, int32_t parameter);

// Enumerates the content, opens every item (an entry per opened item),
// builds the hub's table, refreshes the records and closes the items no
// entry uses. Result code 2: the enumeration could not be started.
class ContentScanTask final : public ContentStepTask {
 public:
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  int32_t delayFlag = 0;
  int32_t parameter = 0;
  ContentOpenAllTask openAll;
  ContentCloseAllTask closeAll;
  ContentRefreshTask refresh;
};
void SetTaskWords16And20(ContentScanTask* task, int32_t delayFlag, int32_t parameter);

// Closes the items the entries hold, settles, releases the entries and
// empties the entry list.
class ContentReleaseTask final : public ContentStepTask {
 public:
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
  int32_t Begin() override;
  void Update(SystemServiceHub* hub, SystemTaskManager* manager) override;

  uint32_t keyMask = 0;
  ContentReleaseTask release;
  ContentScanTask scan;
};
