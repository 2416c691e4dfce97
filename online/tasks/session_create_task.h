// Kind 3: creates the library's current session with the session service
// for one local user, as the host of a new session or as a client of a
// session whose identity the caller knows. It publishes the user's contexts
// and properties first, waits for the overlapped create (cancelled on its
// worker past the time-out or on a cancel), records the session in the
// member registry and, for a host, gives the caller the session's identity
// and starts answering quality-of-service probes for it. A session handle
// the task does not hand on is closed, never dropped open.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xapi_types.h"

// The contexts every create must carry (game type, game mode) and the type
// they are published under.
inline constexpr uint32_t kContextGameType = 0x800A;
inline constexpr uint32_t kContextGameMode = 0x800B;
inline constexpr uint8_t kContextValueType = 6;
// The host's name property in the caller's result.
inline constexpr uint32_t kPropertyHostName = 0x40008109;
inline constexpr uint8_t kPropertyTextType = 12;
// Creation flags.
inline constexpr uint32_t kSessionCreateHost = 0x1;
inline constexpr uint32_t kSessionCreateBase = 0x400;
inline constexpr uint32_t kSessionCreateRanked = 0x3E;
inline constexpr uint32_t kSessionCreateStandard = 0x2E;
inline constexpr uint32_t kSessionCreateOption = 0x200;

class SessionCreateTask : public OnlineTask {
 public:
  explicit SessionCreateTask(TaskMessage* params);
  ~SessionCreateTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t Finish() override;
  uint32_t GetResults(void* results) override;
  uint32_t Release() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  int32_t sessionHandle = -1;
  SessionIdentity sessionInfo;
  uint8_t nonce[8] = {};  // big-endian, as the service writes it
  uint32_t createFlags = 0;
  char userName[16] = {};
  uint32_t ranked = 0;
  uint32_t gameType = 0;
  uint32_t gameMode = 0;

 private:
  void ReleaseBlocks();
  void CloseOwnHandle();
  uint32_t handedOver = 0;  // Finish gave the handle to the member registry
  uint32_t identityBlock = 0;
  uint32_t nonceBlock = 0;
};
