// Threads and the render services: the reserved-name table filled while
// several threads ask at once; a request word set by one thread while a job
// takes it on another; view records written by two workers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/context/render_call_queue.h"
#include "render/scene/render_view_state.h"
#include "render/services/render_service_hub.h"
#include "render/services/render_task_list.h"
#include "render/services/services_data.h"
#include "render/tests/render_test_support.h"

namespace {

// Mended: the table of reserved names is filled once, whichever threads ask first.
TEST(ServicesThreads, ReservedNamesAskedByManyThreadsAtOnce) {
  std::atomic<bool> go{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      char name[16] = {};
      std::strncpy(name, kReservedNames[t % 3], 15);
      for (int i = 0; i < 200; ++i)
        if (IsReservedName(name) != 1) wrong.fetch_add(1);
      name[0] ^= 0x20;
      if (IsReservedName(name) != 0) wrong.fetch_add(1);
    });
  }
  go.store(true);
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

class CountingTask : public RenderTask {
 public:
  void Run() override { runs.fetch_add(1); }
  static inline std::atomic<int> runs{0};
};

class ServicesThreadsTest : public RenderWorld {
 protected:
  void TearDown() override {
    DestroyRenderTaskList();
    RenderWorld::TearDown();
  }
};

// Mended: a request set by the game thread while the job runs on a worker
// is taken by a later run, never cleared unseen.
TEST_F(ServicesThreadsTest, EveryRequestIsServedByALaterRun) {
  const RenderTaskListDescriptor descriptor{42};
  RenderTaskList* list = CreateRenderTaskList(&descriptor);
  ASSERT_NE(list, nullptr);
  RunRenderCalls(gRenderCallQueue);
  AppendRenderTask(list, NewHeapObject<CountingTask>());
  CountingTask::runs.store(0);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop.load()) {
      ResetCommandBuffers(rt);  // this thread's records are not looked at
      RunRenderTaskListJob(list->job);
    }
  });
  RenderTaskRequest* request = gRenderTaskRequest.load();
  constexpr int kRequests = 200;
  int served = 0;
  for (int i = 0; i < kRequests; ++i) {
    const int before = CountingTask::runs.load();
    request->word.store(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CountingTask::runs.load() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    served += CountingTask::runs.load() != before;
  }
  stop.store(true);
  worker.join();
  EXPECT_EQ(served, kRequests);
}

TEST(ServicesThreads, TwoWorkersWriteTheirOwnViewRecordsAtOnce) {
  // The suite's shared heaps: heaps of this test's own would be withdrawn
  // at its end, under the render worlds of the tests after it.
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  RenderViewState* state = CreateRenderViewState(2);
  ASSERT_NE(state, nullptr);
  std::atomic<int> wrong{0};
  auto work = [&](uint32_t index) {
    SetThreadHeap(0);
    JobWorker* worker = NewHeapObject<JobWorker>(index, nullptr, 1u, nullptr, nullptr, nullptr, 1u, 0u);
    for (uint32_t i = 0; i < 5000; ++i) {
      SetThreadViewWordC(state, index * 100000 + i);
      IncThreadViewCounter(state);
      if (GetThreadViewWordC(state) != index * 100000 + i) wrong.fetch_add(1);
    }
    DeleteJobWorker(worker, 1);
  };
  std::thread a(work, 0u), b(work, 1u);
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(state->records[0].counter, 5000u);
  EXPECT_EQ(state->records[1].counter, 5000u);
  DestroyRenderViewState();
}

}  // namespace
