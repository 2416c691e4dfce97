// The render task list: creation and destruction with its request and sync
// objects, the job that copies the frame and runs the tasks on request, and
// the capture sync built on the render thread.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/resources/texture_object.h"
#include "render/services/render_task_list.h"
#include "render/services/services_data.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"

namespace {

using d3d::Op;

std::vector<int> gRan;
std::vector<int> gDeleted;

class TraceTask : public RenderTask {
 public:
  explicit TraceTask(int id, bool requestAgain = false) : id(id), requestAgain(requestAgain) {}
  ~TraceTask() override { gDeleted.push_back(id); }
  void Run() override {
    gRan.push_back(id);
    if (requestAgain) gRenderTaskRequest.load()->word.store(1);
  }
  int id;
  bool requestAgain;
};

class RenderTasksTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    gRan.clear();
    gDeleted.clear();
  }
  void TearDown() override {
    DestroyRenderTaskList();
    RenderWorld::TearDown();
  }
  // The list with its sync built, as after the render thread's next drain.
  RenderTaskList* ReadyList() {
    const RenderTaskListDescriptor descriptor{42};
    RenderTaskList* list = CreateRenderTaskList(&descriptor);
    EXPECT_NE(list, nullptr);
    RunRenderCalls(gRenderCallQueue);
    return list;
  }
  void Request() { gRenderTaskRequest.load()->word.store(1); }
  std::vector<Rec> Recorded() { return BufferRecords(rt, 0); }
  size_t Resolves() {
    size_t n = 0;
    for (const Rec& r : Recorded()) n += r.type == 53;
    return n;
  }
};

TEST_F(RenderTasksTest, CreationMakesTheJobTheRequestAndTheSync) {
  const RenderTaskListDescriptor descriptor{42};
  RenderTaskList* list = CreateRenderTaskList(&descriptor);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(gRenderTaskList.load(), list);
  EXPECT_EQ(list->reserved, 0u);
  EXPECT_EQ(list->tasks, nullptr);
  EXPECT_EQ(list->taskCount, 0);
  ASSERT_NE(list->job, nullptr);
  EXPECT_EQ(list->job->group, 42);
  ASSERT_NE(gRenderTaskRequest.load(), nullptr);
  EXPECT_EQ(gRenderTaskRequest.load()->word.load(), 0u);
  RenderTaskSync* sync = gRenderTaskSync.load();
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->ready.load(), 0u);
  EXPECT_EQ(sync->captureTexture, nullptr);
  EXPECT_EQ(sync->itemHandle.handle, 0u);
  // The render thread builds the sync when it drains its immediate calls.
  sink->Clear();
  EXPECT_EQ(RunRenderCalls(gRenderCallQueue), 1u);
  EXPECT_EQ(sync->ready.load(), 1u);
  ASSERT_NE(sync->captureTexture, nullptr);
  const auto creations = [&] {
    std::vector<d3d::RecordedCall> out;
    for (const auto& c : Calls())
      if (c.op == Op::CreateTexture) out.push_back(c);
    return out;
  }();
  ASSERT_EQ(creations.size(), 1u);
  EXPECT_EQ(creations[0].Arg(0), renderer->targetWidth);
  EXPECT_EQ(creations[0].Arg(1), renderer->targetHeight);
  EXPECT_EQ(creations[0].Arg(2), kCaptureTextureLevels);
  EXPECT_EQ(creations[0].Arg(3), kCaptureTextureUsage);
  EXPECT_EQ(creations[0].Arg(4), kCaptureTextureFormat);
  auto* item = static_cast<TextureObject*>(GetRendererArrayEntry(&sync->itemHandle));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Get2DTexture(), sync->captureTexture);
  EXPECT_EQ(item->textureWidth, renderer->targetWidth);
  EXPECT_EQ(item->imageHeight, renderer->targetHeight);
}

TEST_F(RenderTasksTest, ARequestCopiesTheFrameAndRunsEveryTaskOnce) {
  RenderTaskList* list = ReadyList();
  ASSERT_EQ(AppendRenderTask(list, NewHeapObject<TraceTask>(1)), 1u);
  ASSERT_EQ(AppendRenderTask(list, NewHeapObject<TraceTask>(2)), 1u);
  ResetCommandBuffers(rt);
  list->job->Run();  // no request: nothing
  EXPECT_TRUE(gRan.empty());
  EXPECT_TRUE(Recorded().empty());
  Request();
  Request();  // two requests in one frame run the tasks once
  list->job->Run();
  EXPECT_EQ(gRan, (std::vector<int>{1, 2}));
  ASSERT_EQ(Resolves(), 1u);
  EXPECT_EQ(gRenderTaskRequest.load()->word.load(), 0u);
  list->job->Run();
  EXPECT_EQ(gRan.size(), 2u);
}

TEST_F(RenderTasksTest, AnEmptyListStillCopiesTheFrameAndClearsTheRequest) {
  RenderTaskList* list = ReadyList();
  ResetCommandBuffers(rt);
  Request();
  list->job->Run();
  EXPECT_EQ(Resolves(), 1u);
  EXPECT_EQ(gRenderTaskRequest.load()->word.load(), 0u);
}

// Mended: a request set while the tasks run is kept for the next frame.
TEST_F(RenderTasksTest, ARequestMadeWhileTheTasksRunIsNotLost) {
  RenderTaskList* list = ReadyList();
  AppendRenderTask(list, NewHeapObject<TraceTask>(1, true));
  Request();
  list->job->Run();
  EXPECT_EQ(gRenderTaskRequest.load()->word.load(), 1u);
  list->job->Run();
  EXPECT_EQ(gRan, (std::vector<int>{1, 1}));
}

// Mended: until the render thread has built the capture texture, the job
// neither copies nor runs; the request waits.
TEST_F(RenderTasksTest, TheJobWaitsForTheCaptureTexture) {
  const RenderTaskListDescriptor descriptor{42};
  RenderTaskList* list = CreateRenderTaskList(&descriptor);
  AppendRenderTask(list, NewHeapObject<TraceTask>(1));
  ResetCommandBuffers(rt);
  Request();
  list->job->Run();
  EXPECT_TRUE(Recorded().empty());
  EXPECT_TRUE(gRan.empty());
  EXPECT_EQ(gRenderTaskRequest.load()->word.load(), 1u);
  RunRenderCalls(gRenderCallQueue);
  list->job->Run();
  EXPECT_EQ(Resolves(), 1u);
  EXPECT_EQ(gRan, (std::vector<int>{1}));
}

TEST_F(RenderTasksTest, ClearingSkipsNullEntriesAndDeletesTheRestInOrder) {
  RenderTaskList* list = ReadyList();
  for (int id : {1, 2, 3}) AppendRenderTask(list, NewHeapObject<TraceTask>(id));
  DeleteHeapObject(list->tasks[1], 1);
  list->tasks[1] = nullptr;
  gDeleted.clear();
  EXPECT_EQ(GetPointerArrayItem(list, 2), list->tasks[2]);
  EXPECT_EQ(GetPointerArrayItem(list, 3), nullptr);
  Request();
  list->job->Run();
  EXPECT_EQ(gRan, (std::vector<int>{1, 3}));
  ClearRenderTasks(list);
  EXPECT_EQ(gDeleted, (std::vector<int>{1, 3}));
  EXPECT_EQ(list->tasks, nullptr);
  EXPECT_EQ(list->taskCount, 0);
}

TEST_F(RenderTasksTest, DestroyingHandsTheTextureOverAndClearsTheGlobals) {
  RenderTaskList* list = ReadyList();
  AppendRenderTask(list, NewHeapObject<TraceTask>(5));
  RenderTaskSync* sync = gRenderTaskSync.load();
  HandleRef item = sync->itemHandle;
  const uint32_t queued = gDeferredReleaseQueue->counts[2].load();
  DestroyRenderTaskList();
  EXPECT_EQ(gRenderTaskList.load(), nullptr);
  EXPECT_EQ(gRenderTaskRequest.load(), nullptr);
  EXPECT_EQ(gRenderTaskSync.load(), nullptr);
  EXPECT_EQ(gDeleted, (std::vector<int>{5}));
  EXPECT_EQ(gDeferredReleaseQueue->counts[2].load(),
            queued + 1);  // the capture texture, for the render thread
  EXPECT_EQ(GetRendererArrayEntry(&item), nullptr);
  DestroyRenderTaskList();  // none left: only the global
  EXPECT_EQ(gRenderTaskList.load(), nullptr);
}

TEST_F(RenderTasksTest, DestroyingALoneListStillClearsTheRequestAndSyncGlobals) {
  RenderTaskList list{};
  RenderTaskListInit(&list, nullptr);
  RenderTaskRequest* request = gRenderTaskRequest.exchange(nullptr);  // as after a failed allocation
  RenderTaskListDestroy(&list);
  DeleteHeapObject(request, 1);
  EXPECT_EQ(gRenderTaskRequest.load(), nullptr);
  EXPECT_EQ(gRenderTaskSync.load(), nullptr);
  EXPECT_EQ(list.job, nullptr);
  RunRenderCalls(gRenderCallQueue);  // the sync's build, then its release
}

// Mended: a sync destroyed while its build still waits in the render
// thread's queue is released there after the build, never before it.
TEST_F(RenderTasksTest, ASyncDestroyedBeforeItsBuildIsReleasedAfterIt) {
  const RenderTaskListDescriptor descriptor{42};
  ASSERT_NE(CreateRenderTaskList(&descriptor), nullptr);
  const uint32_t queued = gDeferredReleaseQueue->counts[2].load();
  DestroyRenderTaskList();
  EXPECT_EQ(gRenderTaskList.load(), nullptr);
  EXPECT_EQ(gRenderTaskSync.load(), nullptr);
  EXPECT_EQ(gDeferredReleaseQueue->counts[2].load(), queued);  // nothing built yet
  sink->Clear();
  EXPECT_EQ(RunRenderCalls(gRenderCallQueue), 2u);
  size_t created = 0;
  for (const auto& c : Calls()) created += c.op == Op::CreateTexture;
  EXPECT_EQ(created, 1u);
  // The texture the build made is handed to the release queue right after.
  EXPECT_EQ(gDeferredReleaseQueue->counts[2].load(), queued + 1);
}

// Mended: a list made again while one exists replaces it; the old list's
// tasks go with it.
TEST_F(RenderTasksTest, MakingTheListAgainDestroysTheOldOne) {
  RenderTaskList* first = ReadyList();
  AppendRenderTask(first, NewHeapObject<TraceTask>(7));
  RenderTaskList* second = ReadyList();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(gRenderTaskList.load(), second);
  EXPECT_EQ(gDeleted, (std::vector<int>{7}));
  EXPECT_EQ(second->taskCount, 0);
  AppendRenderTask(second, NewHeapObject<TraceTask>(8));
  Request();
  second->job->Run();
  EXPECT_EQ(gRan, (std::vector<int>{8}));
}

class RenderTasksHeapTest : public ::testing::Test {
 protected:
  engine_test::FillableHeaps heaps;
};

TEST_F(RenderTasksHeapTest, WithoutRoomEveryGlobalStaysNull) {
  heaps.Exhaust();
  const RenderTaskListDescriptor descriptor{42};
  EXPECT_EQ(CreateRenderTaskList(&descriptor), nullptr);
  EXPECT_EQ(gRenderTaskList.load(), nullptr);
  RenderTaskList list{};
  RenderTaskListInit(&list, &descriptor);
  EXPECT_EQ(list.job, nullptr);  // never runs its tasks
  EXPECT_EQ(gRenderTaskRequest.load(), nullptr);
  EXPECT_EQ(gRenderTaskSync.load(), nullptr);
  RenderTaskListDestroy(&list);
  heaps.Refill();
}

}  // namespace
