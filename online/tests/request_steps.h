// One step of a request as the game runs it: the library's update of the
// task table first, then the request's own step; and the messages a
// request's tasks were given, noted while the request runs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "online/online_operation.h"
#include "online/requests/request_base.h"
#include "online/service/operation_registry.h"
#include "online/tests/online_session_support.h"
#include "online/tests/scripted_tasks.h"

namespace online_test {

inline uint32_t StepWithTasks(RequestBase* request) {
  UpdateTasks();
  return request->RequestStep();
}

// A case of a request refused at its start: the request kind, its argument,
// whether it is given the task service, and the status it ends with.
struct RefusedStart {
  const char* name;
  uint32_t kind;
  void* argument;
  bool service;
  uint32_t status;
};

// Runs the library's frames while the registry lists the operation as
// pending, for 50 frames at the most.
template <typename Library>
void FramesWhilePending(OperationRegistry* registry, OperationRecord* record, Library& library) {
  for (int frames = 0; OperationRegistryIsPending(registry, record) && frames < 50; ++frames) library.Frame();
}

// Runs the registry's updates until the operation is no longer pending, for
// `frames` updates at the most; true when it ended.
inline bool RunRegistryUntilDone(OperationRegistry* registry, OperationRecord* record, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!OperationRegistryIsPending(registry, record)) return true;
    OperationRegistryUpdate(registry);
  }
  return !OperationRegistryIsPending(registry, record);
}

// Every operation still listed in the registry marked finished and asked
// about, so that the registry lets it go (a suite's requests leave theirs).
inline void DrainOperationRegistry(OperationRegistry* registry) {
  while (registry != nullptr && registry->entries.count != 0) {
    OperationEntry& e = registry->entries.data[0];
    if (e.object != nullptr) e.object->state = kOperationFinished;
    OperationRecord rec = e.record;
    OperationRegistryIsPending(registry, &rec);
  }
}

// Appends a request's own step to the trace when it is set and is not the
// step traced last.
inline void TraceStep(std::vector<int32_t>* steps, int32_t step) {
  if (step != 0 && (steps->empty() || steps->back() != step)) steps->push_back(step);
}

// The messages of the scripted tasks a request ran: the first of each task
// kind, cloned while its task is listed (a finished task frees its own).
class SentMessages {
 public:
  SentMessages() = default;
  SentMessages(const SentMessages&) = delete;
  SentMessages& operator=(const SentMessages&) = delete;
  ~SentMessages() { Clear(); }

  // Keeps the message of the task the ticket names, unless a message of its
  // kind is kept already.
  void Note(const TaskHandle& ticket) {
    ScriptedTask* slot = ScriptedTaskOf(ticket);
    if (slot == nullptr || Of(slot->kind) != nullptr) return;
    kept_.emplace_back(slot->kind, slot->GetParams()->Clone());
  }
  // The first message of the kind noted, or null.
  template <typename Message = TaskMessage>
  Message* Of(uint32_t kind) const {
    for (const auto& [k, message] : kept_)
      if (k == kind) return static_cast<Message*>(message);
    return nullptr;
  }
  // The first message noted of any kind (null if none), and its kind (0).
  template <typename Message = TaskMessage>
  Message* First() const {
    return kept_.empty() ? nullptr : static_cast<Message*>(kept_.front().second);
  }
  uint32_t FirstKind() const { return kept_.empty() ? 0u : kept_.front().first; }
  void Clear() {
    for (auto& kept : kept_) TaskMessageDelete(kept.second, 1);
    kept_.clear();
  }

 private:
  std::vector<std::pair<uint32_t, TaskMessage*>> kept_;
};

// Runs `step` (a request's step, answering its state) up to `limit` times,
// until the request has finished; after each step the message of the
// request's listed task is noted, then `after` runs (the libraries' frames).
template <typename Step, typename After>
uint32_t RunNoting(TaskRequest* request, SentMessages* sent, int limit, Step step, After after) {
  uint32_t state = 0;
  for (int i = 0; i < limit && state < kRequestStateSucceeded; ++i) {
    state = step();
    sent->Note(request->task);
    after();
  }
  return state;
}

// The same with the task table's update before each request step and
// nothing after it.
inline uint32_t RunNoting(TaskRequest* request, SentMessages* sent, int limit) {
  return RunNoting(
      request, sent, limit, [request] { return StepWithTasks(request); }, [] {});
}

// The same for a request on console A beside console B: A entered for each
// step, both consoles' frames after it, and A entered again at the end.
inline uint32_t RunNotingOnA(TaskRequest* request, SentMessages* sent, int limit, LibraryInstance& a,
                             LibraryInstance& b) {
  const uint32_t state = RunNoting(
      request, sent, limit,
      [&] {
        a.Enter();
        return StepWithTasks(request);
      },
      [&] { StepBoth(a, b, 1); });
  a.Enter();
  return state;
}

}  // namespace online_test
