// Scripted tasks for the request suites: while a ScriptedTasks object lives,
// the task table builds a ScriptedTask for every kind (through the driver's
// test seam). A task ends after a scripted number of library updates with a
// scripted result code (a LiveReplyCode), platform value and reply (per task
// kind; the default ends at the first update with code 0 and no reply). A
// cancelled task ends at its next update with the cancel code.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "online/requests/task_message.h"
#include "online/root/online_object.h"
#include "online/services/task_table.h"
#include "online/tasks/online_task.h"
#include "online/tasks/task_driver.h"

struct TaskScript {
  uint32_t busyPolls = 0;  // updates the task stays busy
  uint32_t resultCode = 0;
  uint32_t resultValue = 0;
  // Fills the reply record; non-zero when the task has a reply of its type.
  std::function<uint32_t(TaskMessage* reply)> reply;
  // Answers a message (not a stop signal) posted to the running task; none
  // answers 0.
  std::function<uint32_t(const TaskMessage* message)> message;
};

namespace online_test {

inline std::map<uint32_t, TaskScript>& TaskScripts() {
  static std::map<uint32_t, TaskScript> scripts;
  return scripts;
}

class ScriptedTask : public OnlineTask {
 public:
  ScriptedTask(uint32_t k, TaskMessage* params, TaskScript s)
      : OnlineTask(params, 30.0f), kind(k), script(std::move(s)), busyLeft(script.busyPolls) {}
  void Update() override {
    if (state == kTaskStateComplete) return;
    if (cancelled) {
      SetResult(kTaskResultCancelled, 0);
      state = kTaskStateComplete;
      return;
    }
    if (busyLeft > 0) {
      --busyLeft;
      return;
    }
    SetResult(script.resultCode, script.resultValue);
    state = kTaskStateComplete;
  }
  uint32_t Cancel() override {
    ++signals;
    return 1;
  }
  uint32_t HandleMessage(const TaskMessage* message) override {
    return script.message ? script.message(message) : 0;
  }
  uint32_t GetResults(void* results) override {
    if (results == nullptr || !script.reply) return 0;
    return script.reply(static_cast<TaskMessage*>(results));
  }

  uint32_t kind;
  TaskScript script;
  uint32_t busyLeft;
  uint32_t signals = 0;
};

inline OnlineTaskCore* MakeScriptedTask(uint32_t kind, TaskMessage* copy) {
  auto it = TaskScripts().find(kind);
  return OnlineNew<ScriptedTask>(2, kind, copy, it != TaskScripts().end() ? it->second : TaskScript{});
}

// The listed (not given-up) scripted task a ticket names, or null.
inline ScriptedTask* ScriptedTaskOf(const TaskHandle& ticket) {
  TaskTable* table = GetTaskTable();
  if (table == nullptr) return nullptr;
  for (auto* node = table->entries.head; node != nullptr; node = node->next) {
    if (node->value.handle == ticket.words[kTicketHandle] && !node->value.orphan)
      return dynamic_cast<ScriptedTask*>(node->value.task);
  }
  return nullptr;
}

// One library update of the task table.
inline void UpdateTasks() {
  if (TaskTable* table = GetTaskTable()) table->UpdateAll();
}

// Installs the scripted tasks (and a task table when there is none, deleted
// again on the way out); the scripts are cleared on both ends.
class ScriptedTasks {
 public:
  ScriptedTasks() {
    TaskScripts().clear();
    owned_ = GetTaskTable() == nullptr;
    if (owned_) CreateTaskTable();
    SetOnlineTaskMaker(&MakeScriptedTask);
  }
  ~ScriptedTasks() {
    SetOnlineTaskMaker(nullptr);
    if (owned_) DestroyTaskTable();
    TaskScripts().clear();
  }
  ScriptedTasks(const ScriptedTasks&) = delete;
  ScriptedTasks& operator=(const ScriptedTasks&) = delete;

 private:
  bool owned_ = false;
};

}  // namespace online_test

inline void SetScriptedTaskOutcome(uint32_t kind, TaskScript script) {
  online_test::TaskScripts()[kind] = std::move(script);
}
inline void ClearScriptedTaskOutcomes() { online_test::TaskScripts().clear(); }
// The task of the kind ends after busyPolls updates with a reply of the
// reply type and nothing filled in.
inline void SetScriptedBareReply(uint32_t kind, uint32_t replyType, uint32_t busyPolls = 0) {
  TaskScript script;
  script.busyPolls = busyPolls;
  script.reply = [replyType](TaskMessage* reply) { return reply->typeCode == replyType ? 1u : 0u; };
  SetScriptedTaskOutcome(kind, std::move(script));
}
// The task of the kind ends after busyPolls updates with a reply of type
// Reply that fill writes (fill's value is GetResults'); a reply record of
// another type gets nothing.
template <typename Reply, typename Fill>
void SetScriptedReply(uint32_t kind, uint32_t busyPolls, Fill fill) {
  TaskScript script;
  script.busyPolls = busyPolls;
  script.reply = [kind, fill](TaskMessage* reply) -> uint32_t {
    if (reply->typeCode != kind) return 0u;
    return fill(static_cast<Reply*>(reply));
  };
  SetScriptedTaskOutcome(kind, std::move(script));
}
// The task of the kind ends after busyPolls updates with the result code
// and platform value, and no reply.
inline void SetScriptedResult(uint32_t kind, uint32_t code, uint32_t value, uint32_t busyPolls = 0) {
  TaskScript script;
  script.busyPolls = busyPolls;
  script.resultCode = code;
  script.resultValue = value;
  SetScriptedTaskOutcome(kind, std::move(script));
}
