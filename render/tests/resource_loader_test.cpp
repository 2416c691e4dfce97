// The resource loader's slot table, without its thread running.
#include "render/resources/resource_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "render/render_data.h"
#include "render/tests/render_test_support.h"
#include "runtime/xapi/xevent.h"

namespace {

// Drives the loader's slot table by hand on the test thread, in the order a frame needs: add a
// key, request it, latch the requests, then run the pass. The latch hands each requested key to
// the client step, which collects it here, and the pass signals the events of the latched slots.
std::vector<uintptr_t> gPrepared;
void Prepare(uintptr_t key) { gPrepared.push_back(key); }

class ResourceLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureRenderTestHeaps();
    SetThreadHeap(0);
    gPrepared.clear();
    SetResourceLoaderClientSteps(&Prepare, nullptr);
  }
  // The loader goes first, while the client steps are still set, and its deletion must also clear
  // the global instance.
  void TearDown() override {
    if (loader) ResourceLoaderDelete(loader, 1);
    EXPECT_EQ(ResourceLoaderInstance.load(), nullptr);
    SetResourceLoaderClientSteps(nullptr, nullptr);
  }
  void Make(uint32_t capacity) {
    loader = static_cast<ResourceLoader*>(AllocHeapBlock(sizeof(ResourceLoader), kAllocObject));
    ASSERT_TRUE(ResourceLoaderInit(loader, capacity, nullptr));
    EXPECT_EQ(ResourceLoaderInstance.load(), loader);
  }
  ResourceLoader* loader = nullptr;
};

TEST_F(ResourceLoaderTest, AFullTableRefusesAndAFreedSlotIsTakenAgain) {
  Make(kResourceLoaderCapacity);
  // Keys start at 1 because a slot holding 0 counts as free. Key k lands in slot k - 1, so
  // removing 17 opens slot 16 for key 999.
  for (uintptr_t k = 1; k <= kResourceLoaderCapacity; ++k) ASSERT_EQ(ResourceLoaderAdd(loader, k), 1u);
  EXPECT_EQ(ResourceLoaderAdd(loader, 999), 0u);
  EXPECT_EQ(ResourceLoaderRemove(loader, 17), 1u);
  EXPECT_EQ(ResourceLoaderAdd(loader, 999), 1u);
  EXPECT_EQ(ResourceLoaderFindSlot(loader, 999), 16);
  EXPECT_EQ(ResourceLoaderRemove(loader, 12345), 0u);
  EXPECT_EQ(ResourceLoaderRequest(loader, 12345), 0u);
  EXPECT_EQ(ResourceLoaderFindSlot(loader, 12345), -1);
}

TEST_F(ResourceLoaderTest, RequestsAreLatchedOnceAndDuplicatesActOnTheLowerSlot) {
  Make(8);
  ResourceLoaderAdd(loader, 5);
  ResourceLoaderAdd(loader, 5);
  ResourceLoaderAdd(loader, 6);
  EXPECT_EQ(ResourceLoaderRequest(loader, 5), 1u);
  ResourceLoaderRequest(loader, 6);
  // Signalled by hand, so that the latch's reset of the event can be seen.
  SetEvent(loader->slots[0].event);
  ResourceLoaderLatch(loader);
  EXPECT_EQ(gPrepared, (std::vector<uintptr_t>{5, 6}));  // slot order; slot 1 was not requested
  EXPECT_EQ(WaitForSingleObject(loader->slots[0].event, 0), WAIT_TIMEOUT);  // reset by the latch
  EXPECT_EQ(loader->latched[0], 1u);
  EXPECT_EQ(loader->latched[1], 0u);
  ResourceLoaderPass(loader);
  EXPECT_EQ(WaitForSingleObject(loader->slots[0].event, 0), WAIT_OBJECT_0);
  gPrepared.clear();
  // The first latch used up the requests, so this one also clears the latched mark of slot 0.
  ResourceLoaderLatch(loader);  // no new requests: nothing latched
  EXPECT_TRUE(gPrepared.empty());
  EXPECT_EQ(loader->latched[0], 0u);
}

TEST_F(ResourceLoaderTest, AnAddClearsTheSlotsLatchAndKeyZeroStaysFree) {
  Make(4);
  ResourceLoaderAdd(loader, 5);
  ResourceLoaderRequest(loader, 5);
  ResourceLoaderLatch(loader);
  ResourceLoaderRemove(loader, 5);
  ResourceLoaderAdd(loader, 7);  // takes slot 0, not latched for this frame
  EXPECT_EQ(loader->latched[0], 0u);
  // The add reports success, but storing key 0 leaves slot 1 looking free, so the search for 0
  // still stops there.
  EXPECT_EQ(ResourceLoaderAdd(loader, 0), 1u);
  EXPECT_EQ(ResourceLoaderFindSlot(loader, 0), 1);  // still free
}

TEST_F(ResourceLoaderTest, CapacityZeroAddsNothing) {
  // With no slots the add is refused, and the latch and the pass must cope with an empty table.
  Make(0);
  EXPECT_EQ(ResourceLoaderAdd(loader, 1), 0u);
  ResourceLoaderLatch(loader);
  ResourceLoaderPass(loader);
}

}  // namespace
