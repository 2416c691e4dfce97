// Kind 5: finds sessions on the platform, by filters (the filters become
// platform properties and contexts; one search request) or, for an
// accepted record, the one session it names (a search by that session id).
// The found sessions are delivered as search result records with their
// properties and contexts, host values 0x800A/0x800B among them. The
// platform's results block is read only within the buffer the task gave it.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "online/tasks/platform_properties.h"
#include "runtime/xapi/xapi_types.h"

struct XNQOS;

// The properties every delivered record carries: the host's two published
// values (0 after a filter search).
inline constexpr uint32_t kSearchHostValue1Id = 0x800A;
inline constexpr uint32_t kSearchHostValue2Id = 0x800B;
// The accepted record: the user it is for (bytes 0..7), the session id
// (bytes 20..27).
inline constexpr uint32_t kAcceptedRecordSessionIdOffset = 20;

class SessionSearchTask : public OnlineTask {
 public:
  explicit SessionSearchTask(TaskMessage* params);
  ~SessionSearchTask() override;
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  // The result object of kind 5 (SessionSearchReply).
  uint32_t GetResults(void* results) override;
  uint32_t Release() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  uint8_t* resultBuffer = nullptr;  // owned
  uint32_t resultBufferSize = 0;
  uint32_t resultHandle = 0;  // message-block handle of resultBuffer
  PlatformPropertyArray properties{2, nullptr, 0, 0, 16};
  PlatformContextArray contexts{2, nullptr, 0, 0, 16};
  XNQOS* qos = nullptr;  // the host probe's result, released before the last step
  uint32_t hostFirstValue = 0;
  uint32_t hostSecondValue = 0;

 private:
  void Fail(uint32_t hr);
  void End(uint32_t code);
  bool AllocateResults();
  void ReleaseFilterBlocks();
  void StartFilterSearch();
  void WaitFilterSearch();
  void StartLookup();
  void WaitLookup();
  void ProbeHost();
  void WaitProbe();
  void ReadProbe();
  void DropFound();
  void ReleaseQos();

  OnlineArrayHead<uint32_t> filterHandles_{2, nullptr, 0, 0, 16};  // blocks the request names
};
