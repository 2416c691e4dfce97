// OnlineList<T>: the owning list of the library, and its static instance.
#include "online/online_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/tests/online_test_support.h"

namespace {

// Checks the list functions by links, count and heap use together, since a wrong unlink can leave
// one of them right and the others wrong. The fixture registers a fresh heap for each test, from
// which the nodes come. The lists start with allocation tag 1, no head, no tail and a count of 0.
class OnlineListTest : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// Follows only the next links, so the tests check prev and tail separately.
std::vector<int> Values(const OnlineList<int>& list) {
  std::vector<int> out;
  for (auto* n = list.head; n != nullptr; n = n->next) out.push_back(n->value);
  return out;
}

TEST_F(OnlineListTest, PushAndPopFromEitherEnd) {
  OnlineList<int> list{1, nullptr, nullptr, 0};
  EXPECT_EQ(ListPushBack(&list, 7), 1u);
  EXPECT_EQ(list.head, list.tail);
  ListPopBack(&list);
  // Popping the last node from the back must reset the head as well, or it would point to a freed
  // node.
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0u);
  for (int v : {1, 2, 3}) ListPushBack(&list, v);
  ListPopFront(&list);
  ListPopBack(&list);
  EXPECT_EQ(Values(list), std::vector<int>{2});
  EXPECT_EQ(list.head, list.tail);
  EXPECT_EQ(list.head->next, nullptr);
  EXPECT_EQ(list.head->prev, nullptr);
  EXPECT_EQ(list.count, 1u);
  ListClear(&list);
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
}

TEST_F(OnlineListTest, RemovingTheMiddleKeepsTheOuterLinks) {
  OnlineList<int> list{1, nullptr, nullptr, 0};
  for (int v : {1, 2, 3}) ListPushBack(&list, v);
  EXPECT_EQ(ListRemoveFirstMatch(&list, 2), 1u);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.tail->prev, list.head);
  EXPECT_EQ(list.count, 2u);
  EXPECT_EQ(ListRemoveFirstMatch(&list, 9), 0u);
  // 3 is already in the list, so nothing is added and the answer is 0.
  EXPECT_EQ(ListAddUnique(&list, 3), 0u);
  EXPECT_EQ(list.count, 2u);
  ListClear(&list);
  EXPECT_EQ(list.allocTag, 1u);
}

TEST_F(OnlineListTest, AFailedNodeLeavesTheListUnchanged) {
  OnlineList<int> list{1, nullptr, nullptr, 0};
  ListPushBack(&list, 1);
  UnregisterOnlineHeap(0);  // no hooks: every allocation fails
  EXPECT_EQ(ListPushBack(&list, 2), 0u);
  EXPECT_EQ(list.count, 1u);
  EXPECT_EQ(list.tail, list.head);
  // The heap is registered again before the clear, so that the surviving node is freed with its
  // heap in place.
  RegisterOnlineHeap(0, &fixture_.heap);
  ListClear(&list);
}

TEST_F(OnlineListTest, ClearRunsEveryNodesDestructorOnce) {
  struct Counted {
    int* count;
    explicit Counted(int* c) : count(c) {}
    Counted(const Counted& other) : count(other.count) {}
    ~Counted() { ++*count; }
    bool operator==(const Counted& other) const { return count == other.count; }
  };
  int destroyed = 0;
  {
    OnlineList<Counted> list{1, nullptr, nullptr, 0};
    Counted value(&destroyed);
    ListPushBack(&list, value);
    ListPushBack(&list, value);
    // Copies made while pushing may have been destroyed too; the reset leaves only the clear to be
    // counted.
    destroyed = 0;
    ListClear(&list);
    EXPECT_EQ(destroyed, 2);
  }
}

TEST_F(OnlineListTest, TheStaticListIsClearedByItsExitFunction) {
  OnlineListObject* registry = GetOnlineListObject();
  int a = 0, b = 0;
  ListPushBack(registry, static_cast<void*>(&a));
  ListPushBack(registry, static_cast<void*>(&b));
  EXPECT_EQ(registry->count, 2u);
  // The nodes go, but the two ints they point to are locals and stay the test's own. The list
  // outlives the test, so it must not keep their addresses.
  OnlineListExit();
  EXPECT_EQ(registry->count, 0u);
  EXPECT_EQ(registry->head, nullptr);
  OnlineListClear(nullptr);
}

}  // namespace
