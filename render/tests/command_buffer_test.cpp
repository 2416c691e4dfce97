// Reserve and commit, the buffer layout with and without a worker buffer
// table, the job-group hooks and the end markers.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "render/commands/record_slot.h"
#include "render/commands/render_commands.h"
#include "render/render_data.h"
#include "render/render_service.h"
#include "render/resources/resource_loader.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/xapi_types.h"

namespace {

alignas(16) uint8_t gBufferScratch[128];

class CommandBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
    rt = CreateRenderThread(0, 2, 4, 2, kUnits, nullptr, GetCurrentThreadId(), nullptr);
    ASSERT_NE(rt, nullptr);
  }
  void TearDown() override { DeleteRenderThread(rt, 1); }

  RenderCommandRecord Header(uint32_t extra) { return RenderCommandRecord{3, 0, extra, 0}; }

  static constexpr uint32_t kUnits = 4096;
  RenderThread* rt = nullptr;
};

// The render side's thread objects are useless without their threads (the
// frame barrier would wait for them for ever): each is refused when the
// console cannot create its thread.
TEST(RenderThreadObjects, AreRefusedWithoutTheirThread) {
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(CreateRenderThread(0, 2, 4, 2, 4096, nullptr, GetCurrentThreadId(), nullptr), nullptr);
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(CreateRenderService(nullptr), nullptr);
  EXPECT_EQ(gRenderService.load(), nullptr);
  zorn::xapi::InjectError("CreateThread", ERROR_NOT_ENOUGH_MEMORY);
  void* memory = AllocHeapBlock(sizeof(ResourceLoader), kAllocObject);
  ASSERT_NE(memory, nullptr);
  EXPECT_FALSE(ResourceLoaderInit(static_cast<ResourceLoader*>(memory), 8, nullptr));
  EXPECT_EQ(ResourceLoaderInstance.load(), nullptr);
  HeapFree(memory, kAllocObject);
  zorn::xapi::ClearInjectedErrors();
}

TEST_F(CommandBufferTest, BeforeTheFirstResetEveryRecordIsDropped) {
  EmitSetRenderState(gBufferScratch, 1, 2);
  EXPECT_EQ(rt->droppedTotal.load(), 1u);
  EXPECT_EQ(rt->buffers[0].position, 0u);
}

TEST_F(CommandBufferTest, ARecordFitsExactlyUpToTheEnd) {
  ResetCommandBuffers(rt);
  rt->buffers[0].position = kUnits - 3;
  RenderCommandRecord fits = Header(2);  // three units: ends exactly at the end
  void* at = ReserveCommand(rt, &fits);
  ASSERT_NE(at, nullptr);
  RenderCommandRecord tooBig = Header(3);
  EXPECT_EQ(ReserveCommand(rt, &tooBig), nullptr);
  CommitCommand(rt, &fits);
  EXPECT_EQ(rt->buffers[0].position, kUnits);
  // After a dropped record the position is unchanged.
  EmitSetRenderState(gBufferScratch, 1, 2);
  EXPECT_EQ(rt->buffers[0].position, kUnits);
  EXPECT_EQ(rt->droppedTotal.load(), 1u);
  ResetCommandBuffers(rt);  // the count is reported and starts again
  EXPECT_EQ(rt->droppedThisFrame[0].load(), 0u);
}

TEST_F(CommandBufferTest, WithoutATableBufferZeroTakesTheWholeBlock) {
  ResetCommandBuffers(rt);
  EXPECT_EQ(rt->slotMap[0], 0);
  EXPECT_EQ(rt->slotMap[1], -1);
  EXPECT_EQ(rt->buffers[0].end, kUnits);
  EXPECT_EQ(rt->buffers[1].base, nullptr);
  EXPECT_EQ(WorkerGroupBegin(5, 0), 1u);
  EXPECT_EQ(WorkerGroupBegin(5, 1), 0u);
  EmitSetRenderState(gBufferScratch, 1, 2);
  ResetCommandBuffers(rt);
  EXPECT_EQ(rt->snapshot[0].position, 2u);
  ResetCommandBuffers(rt);  // the second reset's snapshot carries the recorded end
  EXPECT_EQ(rt->snapshot[0].recordedEnd, 2u);
}

TEST_F(CommandBufferTest, TableWindowsFollowEachOtherAndStayInTheBlock) {
  // Two rows for four buffers: buffers 2 and 3 start where buffer 1 ends,
  // the last takes all that is left; an oversized row is cut at the block.
  const WorkerBufferRow table[] = {{0, 0, 0, 2}, {1, 4, 1, 100}, {0, 8, -1, 0}};
  rt->currentTable = table;
  ResetCommandBuffers(rt);
  EXPECT_EQ(rt->buffers[0].start, 0u);
  EXPECT_EQ(rt->buffers[0].end, 2 * kWorkerTableGranule);
  EXPECT_EQ(rt->buffers[1].start, 2 * kWorkerTableGranule);
  EXPECT_EQ(rt->buffers[1].end, kUnits);  // 100 granules do not fit: clamped
  EXPECT_EQ(rt->buffers[2].start, kUnits);
  EXPECT_EQ(rt->buffers[2].end, kUnits);
  EXPECT_EQ(rt->buffers[3].end, kUnits);
  EXPECT_EQ(rt->slotMap[0], 0);
  EXPECT_EQ(rt->slotMap[1], 1);
  rt->currentTable = nullptr;
}

TEST_F(CommandBufferTest, GroupHooksBindBuffersAndCloseThem) {
  const WorkerBufferRow table[] = {{0, 0, 0, 1}, {1, 2, 1, 1}, {0, 4, 2, 1}, {0, 6, -1, 0}};
  rt->currentTable = table;
  ResetCommandBuffers(rt);
  EXPECT_EQ(WorkerGroupBegin(0, 0), 1u);
  EXPECT_EQ(WorkerGroupBegin(1, 0), 1u);
  EmitSetRenderState(gBufferScratch, 1, 2);
  // End of group 1: the next range (group 2) is worker 1's, so buffer 0 is closed.
  WorkerGroupEnd(1, 0);
  uint8_t* at = rt->buffers[0].base + rt->buffers[0].position * 16;
  EXPECT_EQ(RecordU32(at, 0), uint32_t(RenderCommandType::CmdBufferEnd));
  EXPECT_EQ(RecordU32(at, 8), 1u);
  uint32_t position = rt->buffers[0].position;
  WorkerGroupEnd(1, 0);  // a second marker lands on the same place
  EXPECT_EQ(rt->buffers[0].position, position);
  EXPECT_EQ(WorkerGroupBegin(2, 0), 0u);
  EXPECT_EQ(WorkerGroupBegin(4, 0), 1u);
  EXPECT_EQ(rt->slotMap[0], 2);

  const WorkerBufferRow none[] = {{0, 0, -1, 0}};
  rt->currentTable = none;
  EXPECT_EQ(WorkerGroupBegin(0, 0), 0u);
  EXPECT_EQ(WorkerGroupBegin(0, 1), 0u);
  rt->currentTable = nullptr;
}

TEST_F(CommandBufferTest, PendingTableIsAnsweredBeforeTheCurrentOne) {
  EXPECT_EQ(GetWorkerBufferTable(rt), nullptr);
  SetWorkerBufferTable(rt, kStaticWorkerBufferTable);
  EXPECT_EQ(GetWorkerBufferTable(rt), kStaticWorkerBufferTable);
  SetWorkerBufferTable(rt, nullptr);
  EXPECT_EQ(GetWorkerBufferTable(rt), nullptr);
}

TEST_F(CommandBufferTest, TheSecondWorkerRecordsUnderSlotOne) {
  const WorkerBufferRow table[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 2, -1, 0}};
  rt->currentTable = table;
  ResetCommandBuffers(rt);
  std::thread worker([&] {
    const ThreadParams params{0x10000, &JobWorkerLoop, 2, 0, "Worker1"};
    JobWorker* self = NewHeapObject<JobWorker>(1u, &params, 2u, nullptr, nullptr, nullptr, 1u, 0u);
    EXPECT_EQ(CurrentThreadSlot(), 1u);
    EXPECT_EQ(WorkerGroupBegin(1, 1), 1u);
    EmitSetRenderState(gBufferScratch, 7, 8);
    DeleteJobWorker(self, 1);
  });
  worker.join();
  EXPECT_EQ(rt->buffers[1].position, rt->buffers[1].start + 2);
  EXPECT_EQ(rt->buffers[0].position, 0u);
  rt->currentTable = nullptr;
}

TEST(RecordSizeTest, VariableRecordsTakeTheirUnits) {
  EXPECT_EQ(FunctionExtraUnits(0), 1u);
  EXPECT_EQ(FunctionExtraUnits(16), 2u);
  EXPECT_EQ(FunctionExtraUnits(17), 3u);
  EXPECT_EQ(InlineVertexExtraUnits(5, 8), 4u);  // 40 bytes
  EXPECT_EQ(kFixedExtraUnits[12], 2);
  EXPECT_EQ(kFixedExtraUnits[14], 2);
  EXPECT_EQ(kFixedExtraUnits[43], 2);
}

}  // namespace
