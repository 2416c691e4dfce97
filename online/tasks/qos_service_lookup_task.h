// Kind 48: probes the platform's quality-of-service service until it is
// reached; a probe that ends without contact or runs past the time-out is
// tried once more. It delivers only its result code (its results fetch
// succeeds, with nothing to copy, into a plain record of the parameter
// block's kind, so that its requests can tell a reached service from a
// failure); the probe's block is released as soon as it has been read.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xnet.h"

// The request side hands it the short parameter block of this kind.
inline constexpr uint32_t kQosServiceLookupParamsKind = 47;
// Probes after which the task gives up.
inline constexpr uint32_t kQosServiceLookupAttempts = 2;

class QosServiceLookupTask : public OnlineTask {
 public:
  explicit QosServiceLookupTask(TaskMessage* params);
  ~QosServiceLookupTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t GetResults(void* results) override;

  XNQOS* lookup = nullptr;
  uint32_t attempts = 0;

 private:
  void Issue();
  void Wait();
  void ReleaseLookup();
};
