// Round handler entries: their construction and the push at the head of the
// scene's round handler list.
#include "match/steps/round_handler_entry.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"

namespace {

TEST(RoundHandlerEntryTest, EntriesArePushedAtTheHead) {
  engine_test::ArenaHeaps heaps{size_t(1) << 16};
  auto* a = NewHeapObject<RoundHandlerEntry>();
  auto* b = NewHeapObject<RoundHandlerEntry>();
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(a->entryKey, -1);
  EXPECT_EQ(a->entryValue, 0);
  // No list: nothing is linked.
  gSceneHandlerTable = nullptr;
  EXPECT_EQ(PushRoundHandlerEntry(nullptr, a), nullptr);
  EXPECT_EQ(a->next, nullptr);
  HandlerChain list;
  gSceneHandlerTable = &list;
  EXPECT_EQ(PushRoundHandlerEntry(nullptr, a), a);
  EXPECT_EQ(PushRoundHandlerEntry(nullptr, b), b);
  EXPECT_EQ(list.head, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, nullptr);
  // The list's owner deletes what it holds.
  ClearHandlerChain(&list);
  EXPECT_EQ(list.head, nullptr);
  gSceneHandlerTable = nullptr;
}

}  // namespace
