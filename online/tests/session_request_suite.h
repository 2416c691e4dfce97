// A suite of the session requests over a library instance of its own: the
// scripted task outcomes cleared around each test, the instance started and
// stopped, the scripted task service the requests run on, the session
// record they are given, and the task messages and steps a run noted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "online/managers/user_manager.h"
#include "online/requests/online_request.h"
#include "online/root/online_instance.h"
#include "online/service/operation_registry.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/tests/online_session_support.h"
#include "online/tests/online_test_support.h"
#include "online/tests/request_steps.h"
#include "online/tests/scripted_tasks.h"
#include "online/values/session_descriptor.h"

namespace online_test {

class SessionRequestSuite : public ::testing::Test {
 protected:
  SessionRequestSuite(const char* name, uint64_t xuid, uint8_t lastIpByte) : lib_(name, xuid, lastIpByte) {
    ClearScriptedTaskOutcomes();
    lib_.Start();
    users_ = GetUserManager();
  }
  ~SessionRequestSuite() override {
    Forget();
    ClearScriptedTaskOutcomes();
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }
  void Forget() {
    sent_.Clear();
    steps_.clear();
  }

  OnlineHeapFixture fixture_{8u << 20};
  LibraryInstance lib_;
  ScriptedTasks scriptedTasks_;
  UserManager* users_ = nullptr;
  SessionServices service_;
  IdSessionRecord record_;
  SentMessages sent_;
  std::vector<int32_t> steps_;
};

// The task requests' suite: the game's operations are listed in the
// operation registry, which is drained when a test ends.
class TaskRequestSuite : public SessionRequestSuite {
 protected:
  TaskRequestSuite(const char* name, uint64_t xuid, uint8_t lastIpByte)
      : SessionRequestSuite(name, xuid, lastIpByte), registry_(GetOperationRegistry()) {}
  ~TaskRequestSuite() override { EndPending(); }
  // Ends what a test left listed; a suite whose result lists the requests
  // write calls it before it frees them.
  void EndPending() {
    sent_.Clear();
    ClearScriptedTaskOutcomes();
    DrainOperationRegistry(registry_);
  }
  // Steps until the request has finished; the message the task holds is
  // noted while it is listed.
  uint32_t Run(TaskRequest* request) {
    request->taskService = &service_;
    return RunNoting(request, &sent_, 12);
  }

  OperationRegistry* registry_;
};

// A suite of the game's operations over a library instance of its own and
// the registry they are listed in.
class OperationSuite : public ::testing::Test {
 protected:
  OperationSuite(const char* name, uint64_t xuid, uint8_t lastIpByte) : lib_(name, xuid, lastIpByte) {
    lib_.Start();
    users_ = GetUserManager();
    registry_ = GetOperationRegistry();
  }
  ~OperationSuite() override {
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }
  // The record's entry in the registry (null when it has none).
  const OperationEntry* EntryOf(const OperationRecord& r) const {
    for (uint32_t i = 0; i < registry_->entries.count; ++i) {
      if (registry_->entries.data[i].record.id == r.id) return &registry_->entries.data[i];
    }
    return nullptr;
  }

  OnlineHeapFixture fixture_{8u << 20};
  LibraryInstance lib_;
  UserManager* users_ = nullptr;
  OperationRegistry* registry_ = nullptr;
};

// The session operations' suite adds the session they are given and the
// kinds of the scripted requests that ended, in order.
class SessionOperationSuite : public OperationSuite {
 protected:
  using OperationSuite::OperationSuite;
  // The kind's requests end as `outcome` says, their kind noted first.
  void ScriptNoting(uint32_t kind, ScriptedRequestOutcome outcome = {}) {
    auto onEnd = std::move(outcome.onEnd);
    outcome.onEnd = [this, onEnd](OnlineRequest* q) {
      seen_.push_back(q->kind);
      if (onEnd) onEnd(q);
    };
    SetScriptedRequestOutcome(kind, std::move(outcome));
  }

  SessionDescriptor session_;
  std::vector<uint32_t> seen_;
};

}  // namespace online_test
