/*
 * Checks how the root object is built, owned and destroyed, using the free byte count of one heap
 * as the measure. Allocations are made while that heap is the thread's current one, so a full
 * teardown must bring the count back to where it began. A marker object placed in the root's owned
 * slot counts its own destruction, which shows that the whole destructor ran.
 */
#include "screens/manager/states/hmcl_root_class.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

constexpr uint32_t kHeap = 7;

uint32_t FreeBytes() {
  HeapInfo info{};
  GetHeapInfo(kHeap, &info);
  return info.freeBytes;
}

// An owned object that reports its deletion.
class Marker final : public HmclRootSubObject {
 public:
  // The counter belongs to the test and must outlive the marker, because the destructor writes
  // through this pointer.
  explicit Marker(int* deaths) : deaths_(deaths) {}
  ~Marker() override { ++*deaths_; }
  int* deaths_;
};

class HmclRootClassTest : public manager_test::ManagerFixture {
 protected:
  HmclRoot* Make(int32_t mode = 1) {
    // The heap is current only until this function returns, so a test that adds an owned object
    // has to select it again.
    ScopedThreadHeap onHeap(kHeap);
    const HmclRootParams params{int32_t(kHeap), 1, 1};
    return ConstructHmclRoot(AllocHeapBlock(uint32_t(sizeof(HmclRoot)), kAllocObject), mode, &params);
  }
};

TEST_F(HmclRootClassTest, ConstructionPassesModeAndRecordToTheBase) {
  const uint32_t before = FreeBytes();
  HmclRoot* root = Make(2);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->mode, 2);
  EXPECT_EQ(root->phase, HmclRootBase::kRootSetUp);
  EXPECT_EQ(root->subPhase, HmclRootBase::kRootSetUp);
  EXPECT_EQ(root->params.heapIndex, int32_t(kHeap));
  EXPECT_EQ(root->params.third, 1);
  EXPECT_EQ(gHmclRoot, nullptr);  // the singleton is its creator's to set
  EXPECT_EQ(DestroyHmclRoot(root, 1), root);
  EXPECT_EQ(FreeBytes(), before);
  // A null block is answered with null before the record is needed, so a null record is accepted
  // here too.
  EXPECT_EQ(ConstructHmclRoot(nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(DestroyHmclRoot(nullptr, 1), nullptr);
}

TEST_F(HmclRootClassTest, EachHandlerPartDeletesTheWholeObject) {
  const uint32_t before = FreeBytes();
  enum Through { kObject, kFramePart, kJobPart };
  for (Through through : {kObject, kFramePart, kJobPart}) {
    int deaths = 0;
    HmclRoot* root = Make();
    ASSERT_NE(root, nullptr);
    {
      ScopedThreadHeap onHeap(kHeap);
      root->subObject = NewHeapObject<Marker>(&deaths);
    }
    ASSERT_NE(root->subObject, nullptr);
    ASSERT_LT(FreeBytes(), before);
    if (through == kObject) DestroyHmclRoot(root, 1);
    // The cast gives the address of a base part, which need not be the start of the block.
    // Deletion through it must still destroy the whole root and return the whole block.
    if (through == kFramePart) DeleteFrameHandler(static_cast<FrameHandler*>(root), 1);
    if (through == kJobPart) DeleteJobHandler(static_cast<JobHandler*>(root), 1);
    EXPECT_EQ(deaths, 1) << through;
    EXPECT_EQ(FreeBytes(), before) << through;
  }
}

TEST_F(HmclRootClassTest, WithoutTheFreeBitTheMemoryStays) {
  const uint32_t before = FreeBytes();
  int deaths = 0;
  HmclRoot* root = Make();
  ASSERT_NE(root, nullptr);
  {
    ScopedThreadHeap onHeap(kHeap);
    root->subObject = NewHeapObject<Marker>(&deaths);
  }
  // Taken with the root and marker both allocated. After destruction with flag 0 the count must
  // lie between this value and the starting one: the marker's block is back, the root's is not.
  const uint32_t held = FreeBytes();
  EXPECT_EQ(DestroyHmclRoot(root, 0), root);
  EXPECT_EQ(deaths, 1);            // the whole destructor ran
  EXPECT_GT(FreeBytes(), held);    // the owned object went back
  EXPECT_LT(FreeBytes(), before);  // the root's own block did not
  HeapFree(root, kAllocObject);
  EXPECT_EQ(FreeBytes(), before);
}

TEST_F(HmclRootClassTest, AFailedAllocationLeavesTheSingletonEmpty) {
  std::vector<void*> held;
  {
    ScopedThreadHeap onHeap(kHeap);
    // Filling from large blocks down to 16 bytes uses up the gaps the larger sizes could not fit,
    // leaving no room for the root.
    for (uint32_t size : {65536u, 4096u, 256u, 16u}) {
      while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
    }
    const HmclRootParams params{int32_t(kHeap), 0, 1};
    CreateHmclRoot(1, &params);
  }
  EXPECT_EQ(gHmclRoot, nullptr);
  for (void* block : held) HeapFree(block, kAllocPlain);
}

}  // namespace
