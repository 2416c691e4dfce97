// Parameter records and a scripted task class for the task suites.
#pragma once

#include <cstdint>
#include <deque>
#include <new>

#include "online/requests/task_message.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/services/notification_hub.h"
#include "online/services/task_table.h"
#include "online/tasks/online_task.h"

namespace task_test {

// Takes a task's results (into out when given) and answers the result code
// its ticket then holds.
inline uint32_t TakenResultCode(TaskTable* table, TaskHandle* t, void* out = nullptr) {
  table->TakeResults(t, out);
  return t->words[kTicketValue];
}

// A parameter record of any kind; counts its live copies.
class KindRecord : public TaskMessage {
 public:
  explicit KindRecord(uint32_t kind, int* live = nullptr) : TaskMessage(kind), live_(live) {
    if (live_ != nullptr) ++*live_;
  }
  ~KindRecord() override {
    if (live_ != nullptr) --*live_;
  }
  TaskMessage* Clone() const override {
    if (failClone) return nullptr;
    return OnlineNew<KindRecord>(2, typeCode, live_);
  }
  bool failClone = false;

 private:
  int* live_;
};

// Answers its phases from scripts (an empty script answers 1); counts calls.
class ScriptTask : public OnlineTask {
 public:
  explicit ScriptTask(TaskMessage* params) : OnlineTask(params, 30.0f) {}
  uint32_t Validate() override { return Next(&validate, &validateCalls); }
  uint32_t Start() override { return Next(&start, &startCalls); }
  uint32_t Process() override { return Next(&process, &processCalls); }
  uint32_t Finish() override {
    const uint32_t answer = Next(&finish, &finishCalls);
    if (failFinish) SetResult(0x10003, 0x80004005);
    return answer;
  }
  uint32_t Cancel() override { return cancelAnswer; }
  uint32_t HandleMessage(const TaskMessage* m) override {
    lastMessageType = m->typeCode;
    return 7;
  }
  uint32_t HandlePeerEvent(const HubEvent*) override { return peerAnswer; }
  uint32_t HandleEvent(const HubEvent*) override { return eventAnswer; }
  uint32_t Release() override {
    ++releases;
    return 0;
  }
  uint32_t GetResults(void* out) override {
    if (out != nullptr) *static_cast<uint32_t*>(out) = 0xC0DE;
    return resultsAnswer;
  }

  std::deque<uint32_t> validate, start, process, finish;
  int validateCalls = 0, startCalls = 0, processCalls = 0, finishCalls = 0, releases = 0;
  bool failFinish = false;
  uint32_t cancelAnswer = 1;
  uint32_t lastMessageType = 0;
  uint32_t peerAnswer = 0;
  uint32_t eventAnswer = 0;
  uint32_t resultsAnswer = 1;

 private:
  static uint32_t Next(std::deque<uint32_t>* script, int* calls) {
    ++*calls;
    if (script->empty()) return 1;
    const uint32_t answer = script->front();
    script->pop_front();
    return answer;
  }
};

// Puts a test's game handler in place of the one the facade attached.
inline uint32_t SwapGameHandler(HubGameHandler* handler) {
  NotificationHub* hub = GetNotificationHub();
  if (hub == nullptr) return 0;
  hub->handler = nullptr;
  return hub->AttachHandler(handler);
}

}  // namespace task_test
