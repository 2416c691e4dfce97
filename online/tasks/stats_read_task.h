// Kind 36: reads rows of one statistics view, by a list of users, from a
// starting rank on, or around a user, and delivers them sorted by rank as
// rows with their columns converted to values. Every read asks for its
// buffer size first; a request pending at the time-out or a cancel is
// cancelled on the task's worker. The platform's results block is read only
// within the buffer the task gave it.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/keyed_values.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xstats.h"

inline constexpr uint32_t kStatsResultTooManyColumns = 0x40002;

// The platform's view query (big-endian bytes).
struct StatsViewQuery {
  uint8_t bytes[kStatsViewQueryBytes] = {};
};
using StatsViewQueryArray = OnlineArrayHead<StatsViewQuery>;
uint32_t StatsViewQueryAppend(StatsViewQueryArray* queries, const StatsViewQuery* query);
// A delivered row: value (firstValue), rank (secondValue), user, name and
// the columns as keyed values.
// Rank of a minus rank of b.
int32_t StatsRowCompareRank(const IdPropertyItem* a, const IdPropertyItem* b);
// One column's user data (type byte, value 8 bytes on) of a results block of
// `size` bytes into the variant; 0 when it has no value or its data does not
// fit the block.
uint32_t UserDataToVariant(Variant* variant, const uint8_t* userData, const uint8_t* block, uint32_t size);

class StatsReadTask : public OnlineTask {
 public:
  explicit StatsReadTask(TaskMessage* params);
  ~StatsReadTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 36 (StatsReadReply; wordA = the view's total rows).
  uint32_t GetResults(void* results) override;
  uint32_t Release() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  HANDLE enumHandle = nullptr;
  StatsViewQueryArray queries{2, nullptr, 0, 0, 16};
  OnlineArrayHead<uint64_t> userIds{2, nullptr, 0, 0, 16};
  uint8_t* results = nullptr;  // owned
  uint32_t resultsSize = 0;

 private:
  void Fail(uint32_t hr);
  bool Allocate(uint32_t size);
  void ReadByUsers();
  void Enumerate(bool aroundUser);
  void Wait();
  void Close();
};
