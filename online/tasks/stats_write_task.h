// Kind 37: writes statistics rows, one per user into one view each. The
// platform takes them only inside a session: the library's current one, or
// a private session the task makes for the write (create, join the user,
// start, write every row, end, leave, delete), unwinding the steps done
// when a request fails, times out or is cancelled. The closing steps ignore
// cancel messages and honour only the time-out.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/tasks/platform_properties.h"
#include "runtime/xapi/xapi_types.h"

inline constexpr uint32_t kStatsWriteNeedsSession = 0x80001;
inline constexpr uint32_t kXmsgSessionWriteStats = 0xB0025;
// The private session: flags, no public slot, one private slot, and the
// context the platform marks a statistics write's session with.
inline constexpr uint32_t kStatsWriteSessionFlags = 0x707;
inline constexpr uint32_t kStatsWriteContextId = 0x800A;

// The platform's per-user write record: the user, the view block {view id,
// property count, the properties} and the properties.
class StatsWriteRecord {
 public:
  StatsWriteRecord() = default;
  StatsWriteRecord(const StatsWriteRecord& other);
  StatsWriteRecord& operator=(const StatsWriteRecord& other);
  virtual ~StatsWriteRecord();
  virtual void Reset();

  uint64_t userId = 0;
  uint32_t viewId = 0;
  uint32_t viewCount = 0;  // the properties' count, set on every copy and write
  PlatformPropertyArray properties{2, nullptr, 0, 0, 16};
};
using StatsWriteRecordArray = OnlineArrayHead<StatsWriteRecord>;
uint32_t StatsWriteRecordAppend(StatsWriteRecordArray* array, const StatsWriteRecord* record);
// The type byte and value of a platform property from a value: 6, 8, 10, 11
// and 14 convert (1); any other type (texts and blocks among them) writes
// nothing (0).
uint32_t VariantToUserData(PlatformProperty* out, const VariantValue* value);

class SessionStatsWriteTask : public OnlineTask {
 public:
  explicit SessionStatsWriteTask(TaskMessage* params);
  ~SessionStatsWriteTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // A cancel counts except during the closing steps 13 to 22.
  uint32_t Cancel() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  uint32_t sessionExisted = 0;
  int32_t sessionHandle = -1;
  uint8_t sessionNonce[8] = {};
  uint8_t sessionInfo[60] = {};
  uint32_t joinUserIndex = 0;
  uint32_t joinPrivate = 0;
  uint32_t writeIndex = 0;
  StatsWriteRecordArray userStats{2, nullptr, 0, 0, 16};

 private:
  void Issue(uint32_t r, uint32_t wait, uint32_t failure);
  void Wait(uint32_t next, uint32_t failure, bool cancels);
  uint32_t AfterWrites() const;
  void ReleaseBlocks();
  void CloseOwnSession();

  uint32_t blocks_[3] = {};  // message-block handles of the request in flight
};
