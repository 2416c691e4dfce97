/*
 * Checks the linked list against expected node addresses, a std::deque model and the free bytes of
 * the test heaps. Short scripts cover the edge cases of linking and unlinking, and a long
 * pseudo-random run mixes them. The remaining tests watch the chunks the nodes are cut from: which
 * heap they lie on, how they chain, when removed nodes are reused, and that clearing, emptying or
 * destroying the list gives the memory back.
 */
#include "engine/containers/list_object.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"

namespace {

using IntList = ListObject<uint32_t>;

// Walks the list forwards and checks each back link on the way, so every call also verifies the
// structure. On an empty list previous stays null, which requires a null tail and a count of 0.
std::vector<uint32_t> Values(const IntList& list) {
  std::vector<uint32_t> out;
  const ListNode<uint32_t>* previous = nullptr;
  for (const ListNode<uint32_t>* n = list.head; n; n = n->next) {
    EXPECT_EQ(n->previous, previous);
    previous = n;
    out.push_back(n->value);
  }
  EXPECT_EQ(list.tail, previous);
  EXPECT_EQ(out.size(), list.count);
  return out;
}

}  // namespace

TEST(ListObject, FindValueSearchesAfterTheGivenNode) {
  // Declared before the list, so the heaps still exist when the list's destructor runs.
  engine_test::ArenaHeaps heaps(1u << 20);
  IntList list;
  ListObjectInit(&list, 0, 4);
  ListNode<uint32_t>* first = ListObjectAppend(&list, 5u);
  ListObjectAppend(&list, 7u);
  ListNode<uint32_t>* third = ListObjectAppend(&list, 5u);
  // A null node starts the search at the head. A given node is itself excluded: after first the
  // same value is found in third, and after third nothing is left.
  EXPECT_EQ(ListObjectFindValue(&list, 5u, nullptr), first);
  EXPECT_EQ(ListObjectFindValue(&list, 5u, first), third);
  EXPECT_EQ(ListObjectFindValue(&list, 5u, third), nullptr);
  EXPECT_EQ(ListObjectFindValue(&list, 9u, nullptr), nullptr);
}

// Scripts of appends (+v), prepends (^v) and removals (-i: the node at
// position i) against a model; the links are checked in both directions
// after every step.
TEST(ListObject, ScriptsAgainstAModel) {
  engine_test::ArenaHeaps heaps(1u << 20);
  struct Step {
    char op;
    uint32_t v;
  };
  struct Case {
    const char* what;
    uint32_t perChunk;
    std::vector<Step> steps;
  } cases[] = {
      {"prepend on an empty list", 2, {{'^', 1}}},
      {"remove the head of three", 2, {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 0}}},
      {"remove the tail of three", 2, {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 2}}},
      {"remove the middle", 3, {{'+', 1}, {'^', 0}, {'+', 2}, {'-', 1}, {'+', 4}}},
      {"remove everything, then append", 1, {{'+', 1}, {'+', 2}, {'-', 1}, {'-', 0}, {'+', 9}, {'^', 8}}},
      {"nodes per chunk 0 takes one per chunk", 0, {{'+', 1}, {'+', 2}, {'+', 3}, {'-', 1}}},
  };
  for (const Case& c : cases) {
    IntList list;
    ListObjectInit(&list, 0, c.perChunk);
    std::deque<uint32_t> model;
    for (const Step& s : c.steps) {
      if (s.op == '+') {
        ASSERT_NE(ListObjectAppend(&list, s.v), nullptr);
        model.push_back(s.v);
      } else if (s.op == '^') {
        ASSERT_NE(ListObjectPrepend(&list, s.v), nullptr);
        model.push_front(s.v);
      } else {
        // The script's number is a position here, not a value. In "remove the middle" the list is
        // 0, 1, 2 by now, so position 1 unlinks the 1, and the later append gives 0, 2, 4.
        ListNode<uint32_t>* n = list.head;
        for (uint32_t i = 0; i < s.v; ++i) n = n->next;
        ListObjectRemove(&list, n);
        model.erase(model.begin() + s.v);
      }
      EXPECT_EQ(Values(list), std::vector<uint32_t>(model.begin(), model.end())) << c.what;
      // Chunks exist exactly while the list has nodes. In "remove everything, then append" the
      // pointer must be null after the fourth step and set again after the fifth.
      EXPECT_EQ(list.chunks == nullptr, model.empty()) << c.what;
    }
  }
  // A longer mixed run driven by a fixed sequence.
  IntList list;
  ListObjectInit(&list, 0, 5);
  std::deque<uint32_t> model;
  uint32_t seed = 12345;
  for (int step = 0; step < 2000; ++step) {
    // The unsigned product wraps, so each run sees the same sequence. The upper half is used
    // because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = seed >> 16;
    // A removal needs a node and an r divisible by 3, which also keeps the remainder by the
    // model's size below from dividing by 0. Otherwise odd values are appended and even ones
    // prepended: the first r is 54236, so it is prepended.
    if (model.empty() || r % 3 != 0) {
      if (r & 1) {
        ListObjectAppend(&list, r);
        model.push_back(r);
      } else {
        ListObjectPrepend(&list, r);
        model.push_front(r);
      }
    } else {
      const uint32_t i = r % model.size();
      ListNode<uint32_t>* n = list.head;
      for (uint32_t k = 0; k < i; ++k) n = n->next;
      ListObjectRemove(&list, n);
      model.erase(model.begin() + i);
    }
  }
  EXPECT_EQ(Values(list), std::vector<uint32_t>(model.begin(), model.end()));
}

TEST(ListObject, ChunksOfNodes) {
  engine_test::ArenaHeaps heaps(size_t(2) << 20, 2, 256);
  SetThreadHeap(0);
  const uint32_t before = engine_test::HeapFreeBytes(1);
  IntList list;
  ListObjectInit(&list, 1, 10);
  std::vector<ListNode<uint32_t>*> nodes;
  for (uint32_t i = 0; i < 10; ++i) nodes.push_back(ListObjectAppend(&list, i));
  // Ten nodes at ten per chunk fill this chunk exactly, so the eleventh append below has to make
  // another.
  void* firstChunk = list.chunks;
  for (uint32_t i = 1; i < 10; ++i) EXPECT_GT(nodes[i], nodes[i - 1]);
  // The chunks lie on the list's heap, not on the thread's.
  EXPECT_EQ(HeapIndexOfBlock(firstChunk), 1u);
  EXPECT_EQ(GetThreadHeap(), 0u);
  ListObjectAppend(&list, 10u);
  EXPECT_NE(list.chunks, firstChunk);
  // The newest chunk heads the chain, and its first word points to the chunk before it.
  EXPECT_EQ(*static_cast<void**>(list.chunks), firstChunk);
  // A removed node is handed out again before any new chunk.
  ListObjectRemove(&list, nodes[3]);
  void* chunks = list.chunks;
  // The second chunk still has nine nodes never used, yet the removed node is taken first.
  EXPECT_EQ(ListObjectPrepend(&list, 99u), nodes[3]);
  EXPECT_EQ(list.chunks, chunks);
  // Removing the last node frees every chunk.
  while (list.head) ListObjectRemove(&list, list.head);
  EXPECT_EQ(list.chunks, nullptr);
  EXPECT_EQ(engine_test::HeapFreeBytes(1), before);
  // An emptied list stays usable: the append makes a chunk again, and clearing releases it with
  // the node still linked.
  ListObjectAppend(&list, 1u);
  EXPECT_NE(list.chunks, nullptr);
  ListObjectClear(&list);
  EXPECT_EQ(engine_test::HeapFreeBytes(1), before);
}

TEST(ListObject, NoRoomAppendsNothing) {
  engine_test::FillableHeaps heaps;
  IntList list;
  // With one node per chunk the first append uses up its chunk, so the append and the prepend
  // after Exhaust each need a new one.
  ListObjectInit(&list, 0, 1);
  ASSERT_NE(ListObjectAppend(&list, 1u), nullptr);
  heaps.Exhaust();
  EXPECT_EQ(ListObjectAppend(&list, 2u), nullptr);
  EXPECT_EQ(ListObjectPrepend(&list, 3u), nullptr);
  EXPECT_EQ(Values(list), std::vector<uint32_t>{1});
  // A heap that does not exist takes nothing either.
  IntList nowhere;
  ListObjectInit(&nowhere, 200, 4);
  EXPECT_EQ(ListObjectAppend(&nowhere, 1u), nullptr);
  EXPECT_EQ(nowhere.count, 0u);
  heaps.Refill();
  ListObjectClear(&list);
}

TEST(ListObject, TheDestructorFreesTheChunks) {
  engine_test::ArenaHeaps heaps(1u << 20);
  const uint32_t before = engine_test::HeapFreeBytes(0);
  {
    ListObject<const char*> list(0, 3);
    ListObjectAppend(&list, "a");
    ListObjectAppend(&list, "b");
    EXPECT_LT(engine_test::HeapFreeBytes(0), before);
  }
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);
}
