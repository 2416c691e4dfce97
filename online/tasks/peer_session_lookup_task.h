// Kind 16: finds which of up to 40 peers are in an online session and
// answers, per peer, its id with the host address, id and key of its
// session (the caller's own session for the local user). Two platform
// phases: a presence enumeration over the peers (each record names the
// peer's session id), then a search by the distinct session ids. On the way
// the member registry's pending ids become the peers of this lookup, less
// the local user. Counts and sizes of the platform's answers are checked
// against the buffers the task gave it.
#pragma once

#include <cstdint>

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/values/id_values.h"
#include "runtime/xapi/xapi_types.h"

// peerFlags bits.
inline constexpr uint32_t kPeerInSession = 1;
inline constexpr uint32_t kPeerIsLocalUser = 2;

class PeerSessionLookupTask : public OnlineTask {
 public:
  explicit PeerSessionLookupTask(TaskMessage* params);
  ~PeerSessionLookupTask() override;
  uint32_t Validate() override;
  uint32_t Start() override { return StartAtStepOne(this); }
  uint32_t Process() override;
  // The result object of kind 16 (PeerSessionLookupReply): one record per peer.
  uint32_t GetResults(void* results) override;

  uint64_t* peerFlags = nullptr;  // owned, one 8-byte slot per peer (flags in the low word)
  int32_t peerCount = 0;
  uint64_t* peerIds = nullptr;  // owned
  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  HANDLE enumHandle = nullptr;
  uint8_t* presenceBuffer = nullptr;  // owned
  uint32_t presenceBytes = 0;
  int32_t sessionIdCount = 0;
  uint8_t* sessionIds = nullptr;     // owned, peerCount x 8 bytes
  uint8_t* searchResults = nullptr;  // owned
  uint32_t searchBytes = 0;
  uint32_t searchHandle = 0;  // message-block handle of searchResults
  PeerAddressValue ownAddress;
  SessionIdValue ownSessionId;
  SessionKeyValue ownKey;
  uint8_t userIndex = 0;

 private:
  void Fail(uint32_t hr);
  void StartEnumeration();
  void Wait(uint32_t next);
  void StartSearch();
};
