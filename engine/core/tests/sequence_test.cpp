/*
 * Checks how sequences register with the tracker inside the global event dispatcher. Constructing
 * a Sequence tells the listener first, then makes the new id current and keeps the old one as
 * previous; deleting the current one leaves none. The fixture creates the heaps before the
 * dispatcher and destroys the dispatcher after each test.
 */
#include "engine/core/sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_core_data.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/heap_test_support.h"

namespace {

// Counts through pointers to the test's own variables, so the totals can still be read after the
// listener is deleted.
struct CountingListener : SequenceListener {
  explicit CountingListener(int* changes, int* deleted) : changes(changes), deleted(deleted) {}
  ~CountingListener() override { ++*deleted; }
  void OnSequenceChange() override {
    ++*changes;
    seenCurrent = CurrentSequenceId();
  }
  int* changes;
  int* deleted;
  // Stays -1 until the first call; 0 would look like the id reported when no sequence is current.
  int32_t seenCurrent = -1;
};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTestHeaps(nullptr);
    engine_test::CreateBootEventDispatcher();
  }
  void TearDown() override { DestroyEventDispatcher(); }
  SequenceTracker& Tracker() { return gEventDispatcher->tracker; }
};

TEST_F(SequenceTest, ConstructionMakesCurrentAndRemembersThePrevious) {
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(CurrentSequenceId(), 0);
  Sequence* a = NewHeapObject<Sequence>(2, "A");
  EXPECT_EQ(NoCurrentSequence(), 0u);
  EXPECT_EQ(CurrentSequenceId(), 2);
  Sequence* b = NewHeapObject<Sequence>(6, "B");
  EXPECT_EQ(CurrentSequenceId(), 6);
  EXPECT_EQ(b->previousId, 2);
  EXPECT_EQ(Tracker().previousId, 2);
  SequenceDelete(a, 1);  // no longer current: the tracker is untouched
  EXPECT_EQ(CurrentSequenceId(), 6);
  SequenceDelete(b, 1);
  EXPECT_EQ(NoCurrentSequence(), 1u);
  // Deleting the current sequence moves its id to previousId and does not bring back an older one.
  // That is why c sees 6 although nothing was current when it was made.
  EXPECT_EQ(Tracker().previousId, 6);
  Sequence* c = NewHeapObject<Sequence>(8);
  EXPECT_EQ(c->previousId, 6);
  SequenceDelete(c, 1);
}

// 31 characters and the terminator fit. A name of 32 is dropped whole, not cut short, and only a
// null name gets the default.
TEST_F(SequenceTest, NamesFitOrStayEmpty) {
  const std::string exact(31, 'x');
  const std::string tooLong(32, 'y');
  Sequence* s1 = NewHeapObject<Sequence>(1, exact.c_str());
  EXPECT_EQ(std::string(s1->name), exact);
  Sequence* s2 = NewHeapObject<Sequence>(2, tooLong.c_str());
  EXPECT_EQ(std::string(s2->name), "");
  Sequence* s3 = NewHeapObject<Sequence>(3, nullptr);
  EXPECT_EQ(std::string(s3->name), kDefaultSequenceName);
  for (Sequence* s : {s3, s2, s1}) SequenceDelete(s, 1);
}

TEST_F(SequenceTest, ListenerHearsEveryChangeBeforeItTakesEffect) {
  int changes = 0, deleted = 0;
  SetSequenceListener(NewHeapObject<CountingListener>(&changes, &deleted));
  auto* second = NewHeapObject<CountingListener>(&changes, &deleted);
  SetSequenceListener(second);
  EXPECT_EQ(deleted, 1);  // the old listener is deleted
  Sequence* a = NewHeapObject<Sequence>(2);
  // Still 1: replacing the listener did not count as a change.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(second->seenCurrent, 0);  // the new sequence was not current yet
  Sequence* b = NewHeapObject<Sequence>(3);
  EXPECT_EQ(second->seenCurrent, 2);
  SequenceDelete(a, 1);
  (void)b;
  // Teardown deletes the listener and the sequence still current.
  DestroyEventDispatcher();
  // One from the replacement and one from the teardown. TearDown destroys the dispatcher again, so
  // a second call has to be harmless.
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(NoCurrentSequence(), 1u);
}

TEST_F(SequenceTest, DefaultFiltersAnswerTheEnableWord) {
  Sequence* s = NewHeapObject<Sequence>(4);
  EXPECT_EQ(s->FrameGroupFilter(3, 1), 1u);
  EXPECT_EQ(s->JobGroupFilter(3, 0), 0u);
  // The word comes back as it is: 7 stays 7 and is not reduced to 1.
  EXPECT_EQ(SequenceGroupFilterDefault(s, 0, 7), 7u);
  SequenceDelete(s, 1);
}

}  // namespace
