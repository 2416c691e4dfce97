// Two recording threads at once for the render threading tests: this
// thread as worker 0 and a second thread as worker 1, each inside its job
// group with its own render context.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/render_thread.h"

// Runs `run` on both threads at the same time. On the second thread, which
// gets a job worker of its own bound to a render context, `setUp` runs
// before and `tearDown` after, for its thread-local state.
template <typename Run, typename SetUp, typename TearDown>
void RunOnTwoWorkers(Run run, SetUp setUp, TearDown tearDown) {
  std::atomic<int> stage{0};
  std::thread worker([&] {
    const ThreadParams params{0x10000, &JobWorkerLoop, 2, 0, "Worker1"};
    JobWorker* self = NewHeapObject<JobWorker>(1u, &params, 4u, nullptr, nullptr, nullptr, 1u, 0u);
    BindWorkerRenderContext(self);
    EXPECT_EQ(WorkerGroupBegin(1, 1), 1u);
    setUp();
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
    run();
    tearDown();
    DeleteJobWorker(self, 1);
  });
  while (stage.load() != 1) std::this_thread::yield();
  EXPECT_EQ(WorkerGroupBegin(0, 0), 1u);
  stage = 2;
  run();
  worker.join();
}

template <typename Run>
void RunOnTwoWorkers(Run run) {
  RunOnTwoWorkers(
      run, [] {}, [] {});
}
