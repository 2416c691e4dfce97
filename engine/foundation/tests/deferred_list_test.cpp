/*
 * Checks that a deferred list calls its function and object pairs in the order they were added, at
 * each frame step, until they are removed. The callbacks log into the shared vector gRan, which
 * each test clears first.
 */
#include "engine/foundation/deferred_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> gRan;
void Record(void* object) { gRan.push_back(*static_cast<int*>(object)); }

TEST(DeferredListTest, StepRunsEntriesInOrderAndKeepsThem) {
  gRan.clear();
  DeferredList list;
  int a = 1, b = 2;
  DeferredListAdd(&list, {&Record, &a});
  DeferredListAdd(&list, {&Record, &b});
  DeferredListFrameStep(&list);
  DeferredListFrameStep(&list);
  EXPECT_EQ(gRan, (std::vector<int>{1, 2, 1, 2}));
}

TEST(DeferredListTest, RemoveTakesOnlyTheMatchingEntry) {
  gRan.clear();
  DeferredList list;
  int a = 1, b = 2;
  DeferredListAdd(&list, {&Record, &a});
  DeferredListAdd(&list, {&Record, &b});
  // Both entries share the function, so the object pointer must take part in the match.
  EXPECT_EQ(DeferredListRemove(&list, {&Record, &a}), 1u);
  EXPECT_EQ(DeferredListRemove(&list, {&Record, &a}), 0u);
  DeferredListFrameStep(&list);
  EXPECT_EQ(gRan, (std::vector<int>{2}));
}

DeferredList* gGrowing = nullptr;
int gLate = 7;
// The callback ignores its argument and finds the list through gGrowing, which must be set before
// the step.
void AddLate(void*) { DeferredListAdd(gGrowing, {&Record, &gLate}); }

TEST(DeferredListTest, AnEntryAddedDuringTheWalkRunsInTheSameWalk) {
  gRan.clear();
  DeferredList list;
  gGrowing = &list;
  DeferredListAdd(&list, {&AddLate, nullptr});
  // The walk starts with one entry and ends with two, so its end cannot be fixed beforehand.
  DeferredListFrameStep(&list);
  EXPECT_EQ(gRan, (std::vector<int>{7}));
  gGrowing = nullptr;
}

}  // namespace
