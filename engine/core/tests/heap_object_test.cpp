#include "engine/core/heap_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/detail/engine_heap_internals.h"
#include "engine/core/engine_heap.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_heap.h"

namespace {

// Heap 0 (64 KB), heap 1 (empty: every allocation there fails), the last
// heap with the rest.
const uint32_t kObjectHeapSizes[] = {64, 0, kHeapSizeListEnd};
constexpr uint32_t kRoomyHeap = 0;
constexpr uint32_t kEmptyHeap = 1;

struct Plain {
  uint32_t words[3];
};

struct Base {
  virtual ~Base() = default;
  uint32_t tag = 0;
};

struct Derived : Base {
  uint8_t payload[200] = {};
};

// What the teardown callbacks saw.
struct Seen {
  void* object = nullptr;
  uint32_t calls = 0;
  uint32_t flags = 0;
};
Seen gSeen;

void DestroyStep(Plain* object) {
  gSeen.object = object;
  ++gSeen.calls;
}

// Leaves the block to the test, which tells so whether the helper freed it.
Plain* DeletingDestructor(Plain* object, uint32_t flags) {
  gSeen.object = object;
  gSeen.flags = flags;
  ++gSeen.calls;
  return object;
}

class HeapObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTestHeaps(kObjectHeapSizes);
    SetThreadHeap(kRoomyHeap);
    ClearAllocFromTop();
    gSeen = Seen{};
  }

  static uint32_t FreeBytes() {
    HeapInfo info{};
    GetHeapInfo(kRoomyHeap, &info);
    return info.freeBytes;
  }
};

TEST_F(HeapObjectTest, CreateConstructsAnObjectBlockIntoTheSlot) {
  Plain* slot = nullptr;
  void* given = nullptr;
  Plain* made = CreateHeapSingleton(slot, [&](void* memory) {
    given = memory;
    return new (memory) Plain{{1, 2, 3}};
  });
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(made, slot);
  EXPECT_EQ(static_cast<void*>(slot), given);
  EXPECT_EQ(slot->words[2], 3u);
  EXPECT_EQ(HeapIndexOfBlock(slot), kRoomyHeap);
  EXPECT_GE(HeapBlockSize(slot), sizeof(Plain));
  const auto* header =
      reinterpret_cast<const BlockHeader*>(reinterpret_cast<const uint8_t*>(slot) - kHeapUnitBytes);
  EXPECT_EQ(header->kindAndNext >> 28, kAllocObject);
  DestroyHeapSingleton(slot);
}

TEST_F(HeapObjectTest, CreateWithoutConstructorValueInitialises) {
  // Dirty the block the object will get, so that zeros come from the creator.
  void* dirty = AllocHeapBlock(sizeof(Plain), kAllocObject);
  std::memset(dirty, 0xAB, sizeof(Plain));
  HeapFree(dirty, kAllocObject);
  Plain* slot = nullptr;
  ASSERT_NE(CreateHeapSingleton(slot), nullptr);
  EXPECT_EQ(static_cast<void*>(slot), dirty);
  for (uint32_t w : slot->words) EXPECT_EQ(w, 0u);
  DestroyHeapSingleton(slot);
}

// The block is sized for the object made, not for the slot's type.
TEST_F(HeapObjectTest, CreateSizesTheBlockForTheGivenType) {
  Base* slot = nullptr;
  ASSERT_NE(CreateHeapSingleton<Derived>(slot), nullptr);
  EXPECT_GE(HeapBlockSize(slot), sizeof(Derived));
  EXPECT_NE(dynamic_cast<Derived*>(slot), nullptr);
  DestroyHeapSingleton(slot, &DeleteHeapObject<Base>);
  EXPECT_EQ(slot, nullptr);
}

// A failed allocation constructs nothing and stores null, also over an
// object the slot held.
TEST_F(HeapObjectTest, FailedCreateStoresNull) {
  Plain held{};
  Plain* slot = &held;
  bool constructed = false;
  SetThreadHeap(kEmptyHeap);
  EXPECT_EQ(CreateHeapSingleton(slot,
                                [&](void* memory) {
                                  constructed = true;
                                  return static_cast<Plain*>(memory);
                                }),
            nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(constructed);
  slot = &held;
  EXPECT_EQ(CreateHeapSingleton(slot), nullptr);
  EXPECT_EQ(slot, nullptr);
}

// The three teardowns: a destroy step then the free, a deleting destructor
// called with 1 that frees the block itself (the helper must not), or the
// free alone. Each clears the slot, and an empty slot calls nothing.
TEST_F(HeapObjectTest, DestroyRunsTheTeardownFreesAndClears) {
  const uint32_t before = FreeBytes();
  struct Case {
    const char* name;
    void (*destroy)(Plain*&);
    uint32_t calls;
    uint32_t flags;
    bool helperFrees;
  };
  const Case cases[] = {
      {"destroy step", [](Plain*& slot) { DestroyHeapSingleton(slot, &DestroyStep); }, 1, 0, true},
      {"deleting destructor", [](Plain*& slot) { DestroyHeapSingleton(slot, &DeletingDestructor); }, 1, 1,
       false},
      {"free only", [](Plain*& slot) { DestroyHeapSingleton(slot); }, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSeen = Seen{};
    Plain* slot = nullptr;
    ASSERT_NE(CreateHeapSingleton(slot), nullptr);
    Plain* object = slot;
    c.destroy(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(gSeen.calls, c.calls);
    if (c.calls != 0) {
      EXPECT_EQ(gSeen.object, object);
    }
    EXPECT_EQ(gSeen.flags, c.flags);
    EXPECT_EQ(FreeBytes() == before, c.helperFrees);
    if (!c.helperFrees) HeapFree(object, kAllocObject);
    EXPECT_EQ(FreeBytes(), before);
    c.destroy(slot);
    EXPECT_EQ(gSeen.calls, c.calls);
  }
}

}  // namespace
