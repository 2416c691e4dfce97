// Kind 50: reads up to 32 entries of the platform's text enumeration (208
// bytes each, copied unchanged) selected by a text, and delivers them as
// enum entry records. One enumerator, one overlapped enumeration; a request
// still pending at the time-out or a cancel is cancelled on the task's
// worker. The delivered count is bounded by the buffer the task gave.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/requests/title_task_records.h"
#include "online/services/record_arrays.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

// The entries one enumeration asks for.
inline constexpr uint32_t kTextEnumerateEntries = 32;

class TextEnumerateTask : public OnlineTask {
 public:
  explicit TextEnumerateTask(TaskMessage* params);
  ~TextEnumerateTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 50 (TextEnumerateResult).
  uint32_t GetResults(void* results) override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  HANDLE enumHandle = kNoTextEnumerator;
  uint8_t* buffer = nullptr;  // owned
  uint32_t bufferSize = 0;
  uint32_t entryCount = 0;

  static inline HANDLE const kNoTextEnumerator = reinterpret_cast<HANDLE>(~uintptr_t(0));

 private:
  void CloseEnumerator();
  void CreateAndIssue();
  void Wait();
};
