/*
 * Keeps the running online tasks under numeric handles and gives callers tickets instead of task
 * pointers. StartTask creates and stores a task, UpdateAll steps it, and TakeResults hands out its
 * result and ends it. ReleaseTask gives a task up early: it becomes an orphan that lookups by
 * handle skip and UpdateAll ends once complete. RunTaskSync bypasses the table and drives its task
 * to completion within the call.
 */
#include "online/services/task_table.h"

#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/services/hub_events.h"
#include "online/tasks/online_task.h"
#include "online/tasks/task_driver.h"

namespace {
OnlineSingletonSlot<TaskTable> gTaskTable;

TaskHandle MakeTicket(uint32_t handle, uint32_t value) {
  TaskHandle ticket;
  ticket.words[kTicketType] = 1;
  ticket.words[kTicketHandle] = handle;
  ticket.words[kTicketValue] = value;
  ticket.words[kTicketExtra] = 0;
  return ticket;
}

// A completed task's end: its Release, then its deleting destructor.
void EndTask(OnlineTaskCore* task) {
  OnlineTaskRelease(task);
  OnlineDelete(task, 1);
}
}  // namespace

TaskTable::TaskTable() : serial(kTaskTableFirstSerial) { entries.allocTag = kOnlineTagRequests; }

TaskTable::~TaskTable() {
  for (auto* node = entries.head; node != nullptr; node = node->next) {
    OnlineTaskCore* task = node->value.task;
    // The entry lets go of the task first, so the table never points at one being deleted.
    node->value.task = nullptr;
    OnlineDelete(task, 1);
  }
  ListClear(&entries);
}

// Orphans are passed over, so a released ticket behaves like an unknown one in the calls that look
// a task up here.
OnlineListNode<TaskEntry>* TaskTable::Find(uint32_t handle) const {
  for (auto* node = entries.head; node != nullptr; node = node->next) {
    if (node->value.handle == handle && !node->value.orphan) return node;
  }
  return nullptr;
}

TaskHandle TaskTable::StartTask(uint32_t kind, const TaskMessage* params, float timeoutSeconds) {
  // Kind in the upper half, serial in the lower: kind 0x12 with serial 0x0101 gives 0x00120101.
  const uint32_t handle = (kind << 16) | serial;
  // Orphans that have not finished yet still take up room here.
  if (entries.count >= kTaskTableCapacity) return MakeTicket(handle, kTaskResultTooMany);
  OnlineTaskCore* task = OnlineTaskDriver(kind, params, timeoutSeconds);
  if (task == nullptr) return MakeTicket(handle, kTaskResultNotCreated);
  task->handle = handle;
  TaskEntry entry;
  entry.handle = handle;
  entry.task = task;
  if (!ListPushBack(&entries, entry)) {
    // The list did not take the task, so it is still this function's to delete.
    OnlineDelete(task, 1);
    return MakeTicket(handle, kTaskResultNoMemory);
  }
  // The serial is 16 bits wide and wraps from 0xFFFF to 0.
  serial = uint16_t(serial + 1);
  return MakeTicket(handle, kTaskResultOk);
}

// Blocks the caller until the task is complete. The two outputs are written on failure and left
// alone on success, so callers should go by the answer first; a refused or failed creation sets
// the code but not the detail.
uint32_t TaskTable::RunTaskSync(uint32_t kind, const TaskMessage* params, float timeoutSeconds, void* results,
                                uint32_t* codeOut, uint32_t* detailOut) {
  if (entries.count >= kTaskTableCapacity) {
    if (codeOut != nullptr) *codeOut = kTaskResultTooMany;
    return 0;
  }
  OnlineTaskCore* task = OnlineTaskDriver(kind, params, timeoutSeconds);
  if (task == nullptr) {
    if (codeOut != nullptr) *codeOut = kTaskResultNotCreated;
    return 0;
  }
  serial = uint16_t(serial + 1);
  while (task->IsComplete() == 0) task->Update();
  uint32_t answer = 0;
  if (task->GetResultCode() == 0) answer = task->GetResults(results);
  if (answer == 0) {
    // Read after GetResults, so a failure that arises while fetching the results is reported too.
    if (codeOut != nullptr) *codeOut = task->GetResultCode();
    if (detailOut != nullptr) *detailOut = task->GetResultDetail();
  }
  EndTask(task);
  return answer;
}

void TaskTable::UpdateAll() {
  for (auto* node = entries.head; node != nullptr;) {
    auto* next = node->next;
    OnlineTaskCore* task = node->value.task;
    task->Update();
    // A task nobody will take any more goes as soon as it is complete.
    if (node->value.orphan && task->IsComplete()) {
      // The node goes before the task, whose pointer was saved above. A completed task that is not
      // an orphan stays until its results are taken.
      ListRemoveNode(&entries, node);
      EndTask(task);
    }
    node = next;
  }
}

uint32_t TaskTable::RouteTaskMessage(const TaskHandle& ticket, const TaskMessage* message) {
  auto* node = Find(ticket.words[kTicketHandle]);
  return node != nullptr ? DeliverTaskMessage(node->value.task, message) : 0;
}

uint32_t TaskTable::HasTask(const TaskHandle& ticket) const {
  if (ticket.words[kTicketHandle] == 0) return 0;
  return Find(ticket.words[kTicketHandle]) != nullptr ? 1 : 0;
}

// Offers the event to the tasks in list order and stops at the first nonzero answer, so later
// tasks do not see an event that was taken. Type 1 goes to HandlePeerEvent, other types to
// HandleEvent, and type 0 to nobody.
uint32_t TaskTable::Broadcast(const HubEvent* event) {
  if (event == nullptr || event->type == 0) return 0;
  for (auto* node = entries.head; node != nullptr;) {
    auto* next = node->next;
    // A task given up by its holder takes no more events.
    if (!node->value.orphan) {
      OnlineTaskCore* task = node->value.task;
      const uint32_t answer = event->type == 1 ? task->HandlePeerEvent(event) : task->HandleEvent(event);
      if (answer != 0) return answer;
    }
    node = next;
  }
  return 0;
}

// 0 also covers unknown and released tickets, so it does not prove that results are waiting.
uint32_t TaskTable::IsTaskBusy(const TaskHandle& ticket) const {
  auto* node = Find(ticket.words[kTicketHandle]);
  return node != nullptr && node->value.task->IsComplete() == 0 ? 1 : 0;
}

// Results can be taken once: after a complete task is found it is ended, even when fetching
// failed, and a second call sets kTaskResultNoTask. An unfinished task stays and may be asked
// again. The ticket's words change on failure only.
uint32_t TaskTable::TakeResults(TaskHandle* ticket, void* results) {
  if (ticket == nullptr) return 0;
  auto* node = Find(ticket->words[kTicketHandle]);
  if (node == nullptr) {
    ticket->words[kTicketValue] = kTaskResultNoTask;
    return 0;
  }
  OnlineTaskCore* task = node->value.task;
  if (task->IsComplete() == 0) {
    ticket->words[kTicketValue] = kTaskResultNotFinished;
    return 0;
  }
  uint32_t answer = 0;
  const uint32_t code = task->GetResultCode();
  if (code == 0) {
    answer = task->GetResults(results);
    if (answer == 0) {
      ticket->words[kTicketValue] = task->GetResultCode();
      ticket->words[kTicketExtra] = task->GetResultDetail();
    }
  } else {
    ticket->words[kTicketValue] = code;
    ticket->words[kTicketExtra] = task->GetResultDetail();
  }
  ListRemoveNode(&entries, node);
  EndTask(task);
  return answer;
}

// The task is not deleted here, as it may still be working. It gets a signal message with 0 and
// leaves the table in UpdateAll once complete. A second release of the same ticket answers 0.
uint32_t TaskTable::ReleaseTask(const TaskHandle& ticket) {
  auto* node = Find(ticket.words[kTicketHandle]);
  if (node == nullptr) return 0;
  TaskSignalMessage cancel(0);
  DeliverTaskMessage(node->value.task, &cancel);
  node->value.orphan = 1;
  return 1;
}

TaskTable* CreateTaskTable() {
  if (gTaskTable.value == nullptr) gTaskTable.value = OnlineNew<TaskTable>(kOnlineTagRequests);
  return gTaskTable.value;
}

void DestroyTaskTable() { OnlineDestroySingleton(gTaskTable.value); }

TaskTable* GetTaskTable() { return gTaskTable.value; }

uint32_t TaskHandleRelease(const TaskHandle& ticket) {
  TaskTable* table = GetTaskTable();
  return table != nullptr ? table->ReleaseTask(ticket) : 0;
}
