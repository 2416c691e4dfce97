/*
 * Checks how the flags given to DeleteElementArray steer it, using the returned address and the
 * heap's free bytes. Bit 1 selects the array form, whose block starts kArrayCountBytes before the
 * first element, and bit 0 decides whether the memory is released. Both tests note the free bytes
 * first, so reaching that figure again means the allocation was given back.
 */
#include "match/tasks/element_arrays.h"

#include <gtest/gtest.h>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"

namespace {

class ElementArrayTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
};

// The array form (flags 3): every element destroyed, the block freed once
// (count included), the answer the start of that block.
TEST_F(ElementArrayTest, TheArrayFormFreesTheWholeBlockOnce) {
  const uint32_t before = engine_test::HeapFreeBytes(GetThreadHeap());
  Element44* elements = HeapNewArray<Element44>(3);
  ASSERT_NE(elements, nullptr);
  void* block = reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes;
  EXPECT_EQ(DeleteElementArray(elements, 3), block);
  EXPECT_EQ(engine_test::HeapFreeBytes(GetThreadHeap()), before);

  Element48* more = HeapNewArray<Element48>(2);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(DeleteElementArray(more, 3), reinterpret_cast<uint8_t*>(more) - kArrayCountBytes);
  EXPECT_EQ(engine_test::HeapFreeBytes(GetThreadHeap()), before);
}

// Without bit 0 nothing is freed; the single form frees one object.
TEST_F(ElementArrayTest, FlagsChooseTheFormAndWhetherToFree) {
  const uint32_t before = engine_test::HeapFreeBytes(GetThreadHeap());
  Element44* elements = HeapNewArray<Element44>(2);
  ASSERT_NE(elements, nullptr);
  // Taken while the array is held, so flags 2 must leave exactly this figure.
  const uint32_t held = engine_test::HeapFreeBytes(GetThreadHeap());
  EXPECT_EQ(DeleteElementArray(elements, 2), reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes);
  EXPECT_EQ(engine_test::HeapFreeBytes(GetThreadHeap()), held);  // destroyed, not freed
  // The elements are already destroyed, so only the raw block is released, from its true start.
  HeapFree(reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes, kAllocArray);
  EXPECT_EQ(engine_test::HeapFreeBytes(GetThreadHeap()), before);

  auto* one = static_cast<Element48*>(NewObjectBlock(sizeof(Element48)));
  ASSERT_NE(one, nullptr);
  new (one) Element48();
  EXPECT_EQ(DeleteElementArray(one, 1), one);
  EXPECT_EQ(engine_test::HeapFreeBytes(GetThreadHeap()), before);
  // The cast gives the null pointer an element type; the answer is null, with no count offset
  // subtracted.
  EXPECT_EQ(DeleteElementArray(static_cast<Element44*>(nullptr), 3), nullptr);
}

}  // namespace
