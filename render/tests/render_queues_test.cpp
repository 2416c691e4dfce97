// The render-thread queues on one thread: when frame calls run, how the
// immediate list runs, the full lists, and what the release drains do on
// the device and in which order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/render_thread.h"
#include "render/tests/render_test_support.h"

namespace {

using d3d::Op;
using d3d::PtrArg;

std::vector<uintptr_t> gCalled;
void Note(uintptr_t argument) { gCalled.push_back(argument); }
// Queues one more immediate call while the list runs.
void NoteAndQueue(uintptr_t argument) {
  gCalled.push_back(argument);
  if (argument < 3) QueueRenderCall(gRenderCallQueue, &NoteAndQueue, argument + 1);
}

class RenderQueuesTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    calls = gRenderCallQueue;
    releases = gDeferredReleaseQueue;
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(releases, nullptr);
    gCalled.clear();
  }
  d3d::Texture* NewTexture() {
    d3d::Texture* t = Device()->CreateTexture(4, 4, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
    t->AddRef();  // ours, to see the drain give up the other
    return t;
  }

  RenderCallQueue* calls = nullptr;
  DeferredReleaseQueue* releases = nullptr;
};

TEST_F(RenderQueuesTest, AFrameCallRunsOnlyAfterTheNextSwap) {
  EXPECT_EQ(QueueFrameRenderCall(calls, &Note, 1), 1u);
  EXPECT_EQ(RunFrameRenderCalls(calls), 0u);
  SwapFrameRenderCalls(calls);
  EXPECT_EQ(QueueFrameRenderCall(calls, &Note, 2), 1u);  // after the swap: waits for the next one
  EXPECT_EQ(RunFrameRenderCalls(calls), 1u);
  EXPECT_EQ(gCalled, (std::vector<uintptr_t>{1}));
  EXPECT_EQ(RunFrameRenderCalls(calls), 0u);
  SwapFrameRenderCalls(calls);
  EXPECT_EQ(RunFrameRenderCalls(calls), 1u);
  EXPECT_EQ(gCalled, (std::vector<uintptr_t>{1, 2}));
}

TEST_F(RenderQueuesTest, AZeroFunctionIsSkippedButCleared) {
  QueueFrameRenderCall(calls, nullptr, 5);
  QueueFrameRenderCall(calls, &Note, 6);
  const uint32_t list = calls->writeList.load();
  SwapFrameRenderCalls(calls);
  EXPECT_EQ(calls->runList.load(), list);
  EXPECT_EQ(RunFrameRenderCalls(calls), 1u);
  EXPECT_EQ(gCalled, (std::vector<uintptr_t>{6}));
  EXPECT_EQ(calls->frameCounts[list].load(), 0u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(calls->frameFunctions[list][i], nullptr);
    EXPECT_EQ(calls->frameArguments[list][i], 0u);
  }
}

TEST_F(RenderQueuesTest, TheImmediateListRunsInOrderAndTakesCallsQueuedWhileItRuns) {
  EXPECT_EQ(RunRenderCalls(calls), 0u);
  QueueRenderCall(calls, &Note, 10);
  QueueRenderCall(calls, &NoteAndQueue, 1);
  EXPECT_EQ(RunRenderCalls(calls), 4u);
  EXPECT_EQ(gCalled, (std::vector<uintptr_t>{10, 1, 2, 3}));
  EXPECT_EQ(calls->immediateCount.load(), 0u);
}

// Mended: a full call list refuses the call instead of writing past it.
TEST_F(RenderQueuesTest, FullCallListsRefuse) {
  for (uint32_t i = 0; i < kImmediateCallCapacity; ++i) EXPECT_EQ(QueueRenderCall(calls, &Note, i), 1u);
  EXPECT_EQ(QueueRenderCall(calls, &Note, 99), 0u);
  for (uint32_t i = 0; i < kFrameCallCapacity; ++i)
    EXPECT_EQ(QueueFrameRenderCall(calls, &Note, 100 + i), 1u);
  EXPECT_EQ(QueueFrameRenderCall(calls, &Note, 999), 0u);
  EXPECT_EQ(RunRenderCalls(calls), kImmediateCallCapacity);
  SwapFrameRenderCalls(calls);
  EXPECT_EQ(RunFrameRenderCalls(calls), kFrameCallCapacity);
  ASSERT_EQ(gCalled.size(), size_t(kImmediateCallCapacity + kFrameCallCapacity));
  EXPECT_EQ(gCalled.back(), 100u + kFrameCallCapacity - 1);
  // Emptied, the lists take calls again.
  EXPECT_EQ(QueueRenderCall(calls, &Note, 1), 1u);
  EXPECT_EQ(QueueFrameRenderCall(calls, &Note, 1), 1u);
}

// The unbinding every drain begins with: samplers 0-19, the index buffer,
// vertex streams 0-4.
void ExpectUnbinding(const std::vector<d3d::RecordedCall>& calls, size_t from) {
  ASSERT_GE(calls.size(), from + 26);
  for (uint32_t s = 0; s < 20; ++s) {
    EXPECT_EQ(calls[from + s].op, Op::SetTexture);
    EXPECT_EQ(calls[from + s].args, (std::vector<uint64_t>{s, 0, uint64_t(1) << (31 - s)}));
  }
  EXPECT_EQ(calls[from + 20].op, Op::SetIndices);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[from + 21 + i].op, Op::SetStreamSource);
    EXPECT_EQ(calls[from + 21 + i].Arg(0), i);
    EXPECT_EQ(calls[from + 21 + i].Arg(1), 0u);
  }
}

TEST_F(RenderQueuesTest, AReleaseDrainUnbindsFirstEvenForListOneAlone) {
  d3d::Texture* t = NewTexture();
  Device()->SetTexture(3, t, 0);
  LockedAppendSpareResource(releases, t);
  sink->Clear();
  EXPECT_EQ(DrainReleaseLists(releases), 1u);
  auto trace = Calls();
  ExpectUnbinding(trace, 0);
  ASSERT_EQ(trace.size(), 27u);
  EXPECT_EQ(trace[26].op, Op::Release);
  EXPECT_EQ(trace[26].Arg(0), PtrArg(t));
  EXPECT_EQ(Device()->BoundTexture(3), nullptr);
  EXPECT_EQ(t->RefCount(), 1u);
  EXPECT_EQ(releases->counts[1].load(), 0u);
  t->Release();
  sink->Clear();
  EXPECT_EQ(DrainReleaseLists(releases), 0u);  // empty: not even the unbinding
  EXPECT_EQ(DrainCompositeReleaseLists(releases), 0u);
  EXPECT_TRUE(Calls().empty());
}

// The frame boundary's flush releases what was handed over one frame
// before: a resource dropped while its frame's records were written is
// still there when the next frame replays them.
TEST_F(RenderQueuesTest, TheBoundaryFlushReleasesWhatTheFrameBeforeHandedOver) {
  d3d::Texture* first = NewTexture();
  d3d::Texture* composite = NewTexture();
  auto** array = static_cast<d3d::Resource**>(AllocHeapBlock(sizeof(d3d::Resource*), kAllocArray));
  array[0] = composite;
  LockedAppendA(releases, first);
  LockedAppendIndexBufferArray(releases, array, 1);
  FlushRenderFrameStore();  // the boundary after the frame that dropped them
  EXPECT_EQ(first->RefCount(), 2u);
  EXPECT_EQ(composite->RefCount(), 2u);
  d3d::Texture* second = NewTexture();
  LockedAppendA(releases, second);
  FlushRenderFrameStore();  // the next: their frame has been replayed
  EXPECT_EQ(first->RefCount(), 1u);
  EXPECT_EQ(composite->RefCount(), 1u);
  EXPECT_EQ(second->RefCount(), 2u);
  FlushRenderFrameStore();
  EXPECT_EQ(second->RefCount(), 1u);
  for (d3d::Texture* t : {first, composite, second}) t->Release();
}

TEST_F(RenderQueuesTest, SingleListsReleaseInTheirOrder) {
  d3d::Texture* r[9] = {};
  for (uint32_t l : {8u, 4u, 3u, 2u, 1u, 0u}) r[l] = NewTexture();
  LockedAppendB(releases, r[8]);
  LockedAppendVolumeTexture(releases, r[4]);
  LockedAppendCubeTexture(releases, r[3]);
  LockedAppendA(releases, r[2]);
  LockedAppendA(releases, nullptr);  // visited, nothing released
  LockedAppendSpareResource(releases, r[1]);
  LockedAppendVertexBuffer(releases, r[0]);
  sink->Clear();
  EXPECT_EQ(DrainReleaseLists(releases), 7u);
  auto trace = Calls();
  ExpectUnbinding(trace, 0);
  std::vector<uint64_t> released;
  for (size_t i = 26; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].op, Op::Release);
    released.push_back(trace[i].Arg(0));
  }
  EXPECT_EQ(released, (std::vector<uint64_t>{PtrArg(r[0]), PtrArg(r[1]), PtrArg(r[2]), PtrArg(r[3]),
                                             PtrArg(r[4]), PtrArg(r[8])}));
  for (uint32_t l : {0u, 1u, 2u, 3u, 4u, 8u}) {
    EXPECT_EQ(r[l]->RefCount(), 1u);
    r[l]->Release();
  }
}

TEST_F(RenderQueuesTest, CompositeListsReleaseTheirElementsAndFreeTheirArrays) {
  HeapInfo before{};
  GetHeapInfo(0, &before);
  auto array = [](uint32_t n) {
    auto* a = static_cast<d3d::Resource**>(AllocHeapBlock(n * sizeof(void*), kAllocArray));
    for (uint32_t i = 0; i < n; ++i) a[i] = nullptr;
    return a;
  };
  d3d::Texture* t[4] = {NewTexture(), NewTexture(), NewTexture(), NewTexture()};
  // List 5: two inner arrays of two, the second one absent.
  auto** outer = static_cast<d3d::Resource***>(AllocHeapBlock(2 * sizeof(void*), kAllocArray));
  outer[0] = array(2);
  outer[0][0] = t[0];
  outer[0][1] = t[1];
  outer[1] = nullptr;
  LockedAppendArrayOfArrays(releases, outer, 2, 2);
  LockedAppendIndexBufferArray(releases, array(3), 3);  // every element 0: still freed
  d3d::Resource** seven = array(2);
  seven[0] = t[2];
  seven[1] = t[3];
  LockedAppendSpareArray(releases, seven, 2);
  sink->Clear();
  EXPECT_EQ(DrainReleaseLists(releases), 0u);  // none of its lists holds anything
  EXPECT_EQ(DrainCompositeReleaseLists(releases), 3u);
  auto trace = Calls();
  ExpectUnbinding(trace, 0);
  ASSERT_EQ(trace.size(), 30u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(trace[26 + i].Arg(0), PtrArg(t[i])) << i;
  for (d3d::Texture* texture : t) {
    EXPECT_EQ(texture->RefCount(), 1u);
    texture->Release();
  }
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);  // every array went back
  for (uint32_t l : {5u, 6u, 7u}) EXPECT_EQ(releases->counts[l].load(), 0u);
}

// Mended: a release list never drops an entry; it grows past its start size.
TEST_F(RenderQueuesTest, AReleaseListGrowsInsteadOfDropping) {
  std::vector<d3d::Texture*> textures;
  for (uint32_t i = 0; i < kReleaseListCapacity + 476; ++i) {
    textures.push_back(NewTexture());
    LockedAppendVertexBuffer(releases, textures.back());
  }
  EXPECT_EQ(releases->counts[0].load(), kReleaseListCapacity + 476);
  EXPECT_EQ(DrainReleaseLists(releases), kReleaseListCapacity + 476);
  for (d3d::Texture* t : textures) {
    EXPECT_EQ(t->RefCount(), 1u);
    t->Release();
  }
}

}  // namespace
