// TaskTable: the task table. The only way the library starts,
// advances, queries and addresses its tasks: a start lists a task under a
// handle (kind << 16 | serial) and answers a ticket; every library update
// steps each listed task once; a caller takes a completed task's results by
// ticket, which deletes the task. At most kTaskTableCapacity tasks at once.
//
// A ticket is a TaskHandle: word 0 = 1 (filled by a start), word 1 = the
// handle, word 2 = the result code (LiveReplyCode), word 3 = the platform
// error beside it.
#pragma once

#include <cstdint>

#include "online/online_list.h"
#include "online/requests/task_message.h"

class HubEvent;
class OnlineTaskCore;

inline constexpr uint32_t kTicketType = 0;
inline constexpr uint32_t kTicketHandle = 1;
inline constexpr uint32_t kTicketValue = 2;
inline constexpr uint32_t kTicketExtra = 3;

struct TaskEntry {
  uint32_t handle = 0;
  OnlineTaskCore* task = nullptr;  // owned while listed
  // 1 once the ticket's holder gave the task up: it was told to cancel and
  // is deleted by the update as soon as it is complete.
  uint32_t orphan = 0;
};

class TaskTable {
 public:
  TaskTable();
  // Deletes the tasks still listed (their cancel workers are stopped by
  // their own destructors) and the entries.
  virtual ~TaskTable();
  TaskTable(const TaskTable&) = delete;
  TaskTable& operator=(const TaskTable&) = delete;

  // The ticket: value 0 started, 0x10004 the table is full, 0x10006 no task
  // for the kind, 0x10001 created but not listed (deleted again).
  TaskHandle StartTask(uint32_t kind, const TaskMessage* params, float timeoutSeconds);
  // Creates and runs a task to its end on the calling thread, unlisted; the
  // GetResults answer, or 0 with the code and detail written (either pointer
  // may be null).
  uint32_t RunTaskSync(uint32_t kind, const TaskMessage* params, float timeoutSeconds, void* results,
                       uint32_t* codeOut, uint32_t* detailOut);
  // One Update of every listed task, oldest first; orphans that are
  // complete are released and deleted.
  void UpdateAll();
  // The message to the task the ticket names (DeliverTaskMessage); 0 when
  // none.
  uint32_t RouteTaskMessage(const TaskHandle& ticket, const TaskMessage* message);
  // 0 for a handle of 0; 1 when a task is listed under it.
  uint32_t HasTask(const TaskHandle& ticket) const;
  // Type 0 reaches no task, 1 HandlePeerEvent, larger types HandleEvent;
  // the first non-zero answer ends the walk and is answered.
  uint32_t Broadcast(const HubEvent* event);
  // 1 when the named task is listed and not complete.
  uint32_t IsTaskBusy(const TaskHandle& ticket) const;
  // 1 unless the named task is listed and still running.
  uint32_t IsTaskComplete(const TaskHandle& ticket) const { return IsTaskBusy(ticket) ? 0 : 1; }
  // Delivers a complete task's results (non-zero) or its code and detail
  // into the ticket, releases and deletes it. 0 with 0x10005 in the ticket
  // when no task is listed, 0x100002 while it runs (it stays).
  uint32_t TakeResults(TaskHandle* ticket, void* results);
  // The ticket's holder gives the task up: it is told to cancel and deleted
  // once complete. 1 when a task was named.
  uint32_t ReleaseTask(const TaskHandle& ticket);
  uint32_t ListedCount() const { return entries.count; }

  uint16_t serial;
  OnlineList<TaskEntry> entries;

 private:
  OnlineListNode<TaskEntry>* Find(uint32_t handle) const;
};

TaskTable* CreateTaskTable();
void DestroyTaskTable();
TaskTable* GetTaskTable();

// The ticket's release (its holder is going away).
uint32_t TaskHandleRelease(const TaskHandle& ticket);
