#include "online/online_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountedEntry : public OnlineListEntry {
 public:
  CountedEntry(std::vector<int>& deleted, int id) : deleted_(deleted), id_(id) {}
  ~CountedEntry() override { deleted_.push_back(id_); }

 private:
  std::vector<int>& deleted_;
  int id_;
};

OnlineListEntry* Chain(std::vector<int>& deleted, int count) {
  OnlineListEntry* first = nullptr;
  for (int id = count; id >= 1; --id) {
    auto* entry = new CountedEntry(deleted, id);
    entry->next = first;
    first = entry;
  }
  return first;
}

TEST(OnlineList, ClearDeletesEveryEntryInOrderAndClearsThreeWords) {
  std::vector<int> deleted;
  OnlineListObject list{0x1234, Chain(deleted, 3), 7, 9};
  OnlineListClear(&list);
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.word0, 0x1234u);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.word2, 0u);
  EXPECT_EQ(list.word3, 0u);
}

TEST(OnlineList, ClearOfAnEmptyOrNullListOnlyClearsTheWords) {
  OnlineListObject list{1, nullptr, 2, 3};
  OnlineListClear(&list);
  EXPECT_EQ(list.word0, 1u);
  EXPECT_EQ(list.word2, 0u);
  EXPECT_EQ(list.word3, 0u);
  OnlineListClear(nullptr);
}

TEST(OnlineList, TheExitFunctionClearsTheGlobalList) {
  std::vector<int> deleted;
  OnlineListObject* global = GetOnlineListObject();
  global->first = Chain(deleted, 2);
  global->word2 = 5;
  OnlineListExit();
  EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
  EXPECT_EQ(global->first, nullptr);
  EXPECT_EQ(global->word2, 0u);
}

}  // namespace
