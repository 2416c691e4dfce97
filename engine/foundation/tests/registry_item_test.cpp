/*
 * Installs item types and checks what CreateRegistryItem then makes: the installed type on the
 * thread's current heap, the plain driver when no type is installed, or null when the allocation
 * fails. Global counters record the constructor and destructor runs of TestItem. They and the
 * installed type outlive a test, so the fixture resets the counters before each test and
 * uninstalls the type after it.
 */
#include "engine/foundation/registry_item.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/heap_object.h"
#include "engine/foundation/tests/foundation_test_heaps.h"

namespace {

int gConstructed = 0;
int gItemsDestroyed = 0;

class TestItem final : public RegistryDriver {
 public:
  TestItem() { ++gConstructed; }
  ~TestItem() override { ++gItemsDestroyed; }
  uint32_t ownWord = 0;
};

// Builds the item in a block that is already allocated, so the size given beside this function
// must cover a whole TestItem.
RegistryDriver* ConstructTestItem(void* block) { return new (block) TestItem(); }

const RegistryItemType kTestItem{sizeof(TestItem), ConstructTestItem};
// Larger than any of the test heaps: the allocation fails.
const RegistryItemType kHugeItem{64u << 20, ConstructTestItem};

class RegistryItemTest : public ::testing::Test {
 protected:
  void SetUp() override { gConstructed = gItemsDestroyed = 0; }
  void TearDown() override { SetRegistryItemType(nullptr); }
  FoundationTestHeaps heaps_;
};

TEST_F(RegistryItemTest, MadeOnTheCurrentHeapAndDeletedThroughItsBase) {
  SetRegistryItemType(&kTestItem);
  SetThreadHeap(5);
  RegistryDriver* item = CreateRegistryItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(gConstructed, 1);
  EXPECT_EQ(HeapIndexOfBlock(item), 5u);
  ASSERT_NE(dynamic_cast<TestItem*>(item), nullptr);
  EXPECT_EQ(item->word, 0u);
  DeleteHeapObject(item, 1);
  EXPECT_EQ(gItemsDestroyed, 1);
  SetThreadHeap(0);
}

// Without a front end the item is the plain driver, which does nothing.
TEST_F(RegistryItemTest, ThePlainDriverWithoutAnInstalledItem) {
  RegistryDriver* item = CreateRegistryItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(dynamic_cast<TestItem*>(item), nullptr);
  EXPECT_EQ(item->registry, nullptr);
  item->Start();
  item->Step();
  DeleteHeapObject(item, 1);
  EXPECT_EQ(gConstructed, 0);
}

TEST_F(RegistryItemTest, NullWhenTheHeapIsFull) {
  SetRegistryItemType(&kHugeItem);
  EXPECT_EQ(CreateRegistryItem(), nullptr);
  // A failed allocation must not reach the construct function, which would build an object at
  // null.
  EXPECT_EQ(gConstructed, 0);
}

}  // namespace
