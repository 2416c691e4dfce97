// Running a task of the task table to its end in a test, and the messages
// the platform was sent.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "online/requests/task_message.h"
#include "online/services/task_table.h"
#include "online/tasks/online_task.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xoverlapped.h"

namespace online_test {

// How a test runs the table for a task: at most `frames` updates; before
// each the fake clock moves on by `advanceMs`; after each the platform's
// message requests and overlapped operations it waits on are polled, and
// from frame `pauseFrom` on a worker thread (a cancel, a completion) gets
// `pause` to run.
struct TaskRun {
  int frames = 100;
  bool messages = false;
  bool operations = false;
  OnlineHeapFixture* clock = nullptr;
  uint32_t advanceMs = 0;
  std::chrono::microseconds pause{0};
  int pauseFrom = 0;
};

inline void RunTaskToEnd(TaskTable* table, const TaskHandle& t, const TaskRun& run) {
  for (int i = 0; i < run.frames && !table->IsTaskComplete(t); ++i) {
    if (run.clock != nullptr) run.clock->Advance(run.advanceMs);
    table->UpdateAll();
    if (run.messages) zorn::xapi::PollMessageRequests();
    if (run.operations) zorn::xapi::PollPendingOperations();
    if (run.pause.count() != 0 && i >= run.pauseFrom) std::this_thread::sleep_for(run.pause);
  }
}

// A run on the fake clock: with an advance, a worker thread (a cancel, a
// completion) gets a millisecond a frame.
inline void RunClockedToEnd(TaskTable* table, const TaskHandle& t, TaskRun run) {
  if (run.advanceMs != 0) run.pause = std::chrono::milliseconds(1);
  RunTaskToEnd(table, t, run);
}

// A task past its time-out: updated until it ends, the platform's delayed
// completion given time to come back.
inline void RunPastTimeOut(TaskTable* table, const TaskHandle& t) {
  RunTaskToEnd(table, t, {.frames = 5000, .pause = std::chrono::microseconds(200)});
}

// A task whose message request never completes, cancelled on its way after
// `frames` updates: `frames` more leave it busy with the request pending; a
// clock past the time-out of `timeoutMs` withdraws the request.
inline void CancelAndRunPastTimeOut(TaskTable* table, const TaskHandle& t, OnlineTaskCore* task, int frames,
                                    OnlineHeapFixture* clock, uint32_t timeoutMs) {
  for (int i = 0; i < frames; ++i) table->UpdateAll();
  task->cancelled = 1;
  for (int i = 0; i < frames; ++i) table->UpdateAll();
  EXPECT_EQ(table->IsTaskBusy(t), 1u);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 1u);
  clock->Advance(timeoutMs + 1);
  RunPastTimeOut(table, t);
  EXPECT_EQ(zorn::xapi::PendingMessageRequestCount(), 0u);
}

// The messages of one kind the platform was sent, in order.
inline std::vector<zorn::xapi::RecordedMessage> SentMessages(DWORD message) {
  std::vector<zorn::xapi::RecordedMessage> out;
  for (const auto& m : zorn::xapi::RecordedMessages())
    if (m.message == message) out.push_back(m);
  return out;
}

}  // namespace online_test
