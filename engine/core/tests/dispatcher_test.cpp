/*
 * Runs a real event dispatcher through whole frames and compares the exact order in which its
 * registrants report. Handlers, phase handlers and the sequence append to one log reached through
 * gLog; Frame empties it, runs EngineUpdate and returns what was written, so each expected list is
 * the full trace of one frame. Constructing a handler is what registers it, which is why many
 * tests ignore what Add returns. The teardown tests destroy the dispatcher themselves and read the
 * "~" lines of the destructors.
 */
#include "engine/core/dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/detail/dispatcher_internals.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/heap_test_support.h"
#include "engine/core/thread_update_queue.h"

namespace {

// Points at the running fixture's log, and is null outside a test. Destructors check it because a
// handler may outlive the fixture's log; the run methods do not, so no frame may run while it is
// null.
std::vector<std::string>* gLog = nullptr;

class NamedFrameHandler : public FrameHandler {
 public:
  NamedFrameHandler(HandlerGroup group, std::string name) : FrameHandler(group), name(std::move(name)) {}
  ~NamedFrameHandler() override {
    if (gLog != nullptr) gLog->push_back("~" + name);
  }
  void Run() override {
    // The name is written before onRun, which may delete this handler; after that call no member
    // may be touched.
    gLog->push_back(name);
    if (onRun) onRun(this);
  }
  std::string name;
  std::function<void(NamedFrameHandler*)> onRun;
};

class NamedPhaseHandler : public FramePhaseHandler {
 public:
  explicit NamedPhaseHandler(std::string name) : name(std::move(name)) {}
  void OnFrameStart() override { gLog->push_back(name + ".start"); }
  void OnAfterFrameGroups() override { gLog->push_back(name + ".after"); }
  void OnFrameEnd() override { gLog->push_back(name + ".end"); }
  std::string name;
};

class FilteringSequence : public Sequence {
 public:
  // The base constructor makes this the current sequence at once, so creating one is enough for
  // the next frame to use it.
  explicit FilteringSequence(int32_t skipGroup) : Sequence(5, "Filter"), skipGroup(skipGroup) {}
  void OnFrameStart() override { gLog->push_back("seq.start"); }
  void OnAfterFrameGroups() override { gLog->push_back("seq.after"); }
  void OnFrameEnd() override { gLog->push_back("seq.end"); }
  uint32_t FrameGroupFilter(int32_t group, uint32_t enable) override {
    return group == skipGroup ? 0 : enable;
  }
  int32_t skipGroup;
};

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heaps come first, as the handlers are allocated from them, and the log is set before any
    // registrant can write to it.
    CreateTestHeaps(nullptr);
    gLog = &log;
    ASSERT_NE(CreateEventDispatcher(kPhaseListCapacity), nullptr);
    ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                             kSerialListCapacity);
  }
  void TearDown() override {
    // Destroyed while gLog is still set, so the remaining handlers' destructor lines go into a
    // live log.
    DestroyEventDispatcher();
    gLog = nullptr;
  }
  NamedFrameHandler* Add(HandlerGroup group, const std::string& name) {
    return NewHeapObject<NamedFrameHandler>(group, name);
  }
  std::vector<std::string> Frame() {
    // Drops lines left from before the frame, such as those of handlers deleted between two
    // frames.
    log.clear();
    EngineUpdate();
    return log;
  }
  std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(DispatcherTest, GroupsRunInAscendingOrderAndHandlersInAddOrder) {
  Add(5, "e");
  Add(1, "a");
  Add(3, "c");
  Add(1, "b");
  Add(30, "z");
  // Group 1 holds a and b although c was added between them; the groups then follow as 3, 5 and
  // 30.
  EXPECT_EQ(Frame(), (Names{"a", "b", "c", "e", "z"}));
}

// The step after the threads' queues are merged runs before any handler of
// the frame (scripted runs wait there for the threads the merge let go).
// Memory about to be taken back is asked about first: every handler still
// registered inside it is named (frame, job and phase handlers alike), and
// none outside it; a handler whose destructor ran is no longer listed.
TEST_F(DispatcherTest, TheHandlersLeftInMemoryAboutToBeTakenBackAreNamed) {
  // The three handlers are held by value, so the one range of the block covers a frame, a phase
  // and a job handler, which gives the count of 3.
  struct Block {
    NamedFrameHandler frame{3, "left"};
    NamedPhaseHandler phase{"phase"};
    JobHandler job{5};
  };
  auto* block = NewHeapObject<Block>();
  ASSERT_NE(block, nullptr);
  NamedFrameHandler* outside = Add(3, "outside");
  const auto* begin = reinterpret_cast<const uint8_t*>(block);
  EXPECT_EQ(NameHandlersInRange(gEventDispatcher, begin, begin + sizeof(Block)), 3u);
  // One byte is enough to find the frame handler, which lies at the block's start; the other two
  // begin further on and are not counted.
  EXPECT_EQ(NameHandlersInRange(gEventDispatcher, begin, begin + 1), 1u);
  // An empty range names nothing.
  EXPECT_EQ(NameHandlersInRange(gEventDispatcher, begin + sizeof(Block), begin + sizeof(Block)), 0u);
  EXPECT_EQ(NameHandlersInRange(nullptr, begin, begin + sizeof(Block)), 0u);
  DeleteHeapObject(block, 1);
  EXPECT_EQ(NameHandlersInRange(gEventDispatcher, begin, begin + sizeof(Block)), 0u);
  const auto* at = reinterpret_cast<const uint8_t*>(outside);
  EXPECT_EQ(NameHandlersInRange(gEventDispatcher, at, at + sizeof(NamedFrameHandler)), 1u);
  DeleteHeapObject(outside, 1);
}

TEST_F(DispatcherTest, TheAfterMergeStepRunsBeforeTheFramesHandlers) {
  Add(1, "a");
  Add(7, "b");
  SetAfterThreadQueueMerge([] { gLog->push_back("merged"); });
  EXPECT_EQ(Frame(), (Names{"merged", "a", "b"}));
  SetAfterThreadQueueMerge(nullptr);
  EXPECT_EQ(Frame(), (Names{"a", "b"}));
}

TEST_F(DispatcherTest, DisabledHandlersArePausedNotRemoved) {
  NamedFrameHandler* a = Add(2, "a");
  Add(2, "b");
  a->enabled = 0;
  EXPECT_EQ(Frame(), (Names{"b"}));
  a->enabled = 1;
  // Back in front of b, so a kept its place in the group while it was disabled.
  EXPECT_EQ(Frame(), (Names{"a", "b"}));
}

TEST_F(DispatcherTest, HandlersMayDeleteThemselvesOrOthersDuringTheirGroup) {
  NamedFrameHandler* a = Add(4, "a");
  NamedFrameHandler* b = Add(4, "b");
  NamedFrameHandler* c = Add(4, "c");
  Add(4, "d");
  a->onRun = [](NamedFrameHandler* self) { DeleteFrameHandler(self, 1); };
  // The once flag stops the second frame from deleting c again through a pointer that is dangling
  // by then.
  b->onRun = [c, once = true](NamedFrameHandler*) mutable {
    if (once) DeleteFrameHandler(c, 1);
    once = false;
  };
  // a deletes itself after writing its name; b deletes c before c's turn, so "~c" appears without
  // a "c", and d still runs.
  EXPECT_EQ(Frame(), (Names{"a", "~a", "b", "~c", "d"}));
  EXPECT_EQ(Frame(), (Names{"b", "d"}));
  // Compaction kept the order of the survivors.
  GroupRecord* group = FrameGroupList(gEventDispatcher, 4);
  // Four were added and a and c are gone, so the used part of the list is two entries long, with b
  // in the first.
  ASSERT_EQ(group->writeEnd - group->begin, 2);
  EXPECT_EQ(group->begin[0], static_cast<void*>(b));
  EXPECT_EQ(group->dirty, 0u);
}

TEST_F(DispatcherTest, AdditionsDuringAFrameRunWhenTheirGroupStartsLater) {
  NamedFrameHandler* a = Add(5, "a");
  a->onRun = [this, once = true](NamedFrameHandler*) mutable {
    if (once) {
      Add(5, "same");
      Add(7, "later");
    }
    once = false;
  };
  // Group 5 is already running when "same" joins it, so that handler waits for the next frame;
  // group 7 has not started yet, so "later" runs in this one.
  EXPECT_EQ(Frame(), (Names{"a", "later"}));
  EXPECT_EQ(Frame(), (Names{"a", "same", "later"}));
}

TEST_F(DispatcherTest, FullGroupsAndUnknownGroupsDropRegistrations) {
  std::vector<NamedFrameHandler*> handlers;
  // One more than the group holds: the last handler is constructed but gets no place, and its name
  // is missing from the frame.
  for (uint32_t i = 0; i < kFrameGroupCapacity + 1; ++i) handlers.push_back(Add(9, std::to_string(i)));
  Names expected;
  for (uint32_t i = 0; i < kFrameGroupCapacity; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(Frame(), expected);
  // Group 30 is used elsewhere in these tests as a valid group; 31 and -1 lie just outside and are
  // refused with 0.
  EXPECT_EQ(AddFrameHandler(gEventDispatcher, 31, handlers[0]), 0u);
  EXPECT_EQ(AddFrameHandler(gEventDispatcher, -1, handlers[0]), 0u);
  EXPECT_EQ(AddJobHandler(gEventDispatcher, 93, nullptr), 0u);
  EXPECT_EQ(FrameGroupList(gEventDispatcher, 31), nullptr);
  // The dropped handler can still be destroyed safely.
  DeleteFrameHandler(handlers.back(), 1);
}

TEST_F(DispatcherTest, SequenceFiltersGroupsAndFrameEndsWithTheSequence) {
  auto* phase = NewHeapObject<NamedPhaseHandler>("p");
  Add(2, "g2");
  Add(3, "g3");
  Add(4, "g4");
  Sequence* sequence = NewHeapObject<FilteringSequence>(3);
  // The filter answers 0 for group 3, so g3 is left out. The phase handler comes before the
  // sequence at the start of the frame and after it at the end.
  EXPECT_EQ(Frame(), (Names{"p.start", "seq.start", "g2", "g4", "p.after", "seq.after", "seq.end", "p.end"}));
  SequenceDelete(sequence, 1);
  // With no current sequence nothing filters group 3, and the sequence's own lines are gone.
  EXPECT_EQ(Frame(), (Names{"p.start", "g2", "g3", "g4", "p.after", "p.end"}));
  DeleteFramePhaseHandler(phase, 1);
  EXPECT_EQ(Frame(), (Names{"g2", "g3", "g4"}));
}

TEST_F(DispatcherTest, OrderFrameHandlersSwapsOnlyWhenOutOfOrder) {
  NamedFrameHandler* b = Add(11, "b");
  Add(11, "x");
  NamedFrameHandler* a = Add(11, "a");
  OrderFrameHandlers(11, a, b);
  // b was at position 0 and a at 2; the two trade places and x stays between them. The second call
  // finds a already first and changes nothing.
  EXPECT_EQ(Frame(), (Names{"a", "x", "b"}));
  OrderFrameHandlers(11, a, b);
  EXPECT_EQ(Frame(), (Names{"a", "x", "b"}));
}

TEST_F(DispatcherTest, SetFrameGroupMovesToTheEndOfTheNewGroup) {
  NamedFrameHandler* h = Add(3, "h");
  Add(10, "t");
  SetFrameGroup(h, 10);
  EXPECT_EQ(h->group, 10);
  // h was created first but joined group 10 after t, so it runs second.
  EXPECT_EQ(Frame(), (Names{"t", "h"}));
}

TEST_F(DispatcherTest, SerialNumbersAreConsecutiveAndStartAtTwo) {
  auto* first = NewHeapObject<SerialHandler>(1u);
  auto* second = NewHeapObject<SerialHandler>(1u);
  EXPECT_EQ(first->serial, 2u);
  EXPECT_EQ(second->serial, 3u);
  DeleteSerialHandler(first, 1);
  DeleteSerialHandler(second, 1);
}

TEST_F(DispatcherTest, ClearWithoutDeletionLeavesTheObjects) {
  NamedFrameHandler* h = Add(6, "h");
  // Passing false empties the group without deleting h, so the test must free it itself.
  ClearGroupRecord(FrameGroupList(gEventDispatcher, 6), false, RegistrantKind::kFrame);
  EXPECT_EQ(Frame(), Names{});
  EXPECT_EQ(h->name, "h");
  h->registered = 0;  // no longer in a group
  DeleteFrameHandler(h, 1);
}

TEST_F(DispatcherTest, DestructionDeletesEveryRegistrant) {
  Add(0, "a");
  Add(30, "b");
  NewHeapObject<NamedPhaseHandler>("p");
  log.clear();
  // TearDown calls this a second time, so it has to accept that no dispatcher is left.
  DestroyEventDispatcher();
  // The phase handler has no line here because its class writes nothing on destruction.
  EXPECT_EQ(log, (Names{"~a", "~b"}));
  EXPECT_EQ(gEventDispatcher, nullptr);
}

// An owner that registers before it makes its part, in a later group than
// the part's: the teardown deletes the oldest registrant first, so the
// owner deletes its part itself and nothing is deleted twice.
class OwningFrameHandler : public NamedFrameHandler {
 public:
  // The base constructor registers the owner before the part is allocated, which makes the owner
  // the older of the two.
  OwningFrameHandler(HandlerGroup group, HandlerGroup partGroup)
      : NamedFrameHandler(group, "owner"), part(NewHeapObject<NamedFrameHandler>(partGroup, "part")) {}
  // This body runs before the base destructor, so "~part" is written ahead of "~owner".
  ~OwningFrameHandler() override { DeleteFrameHandler(part, 1); }
  NamedFrameHandler* part;
};

// A registrant that is a member of an object of its own (no registrant),
// after the object's first field.
struct HolderOfAHandler {
  explicit HolderOfAHandler(HandlerGroup group) : member(group, "member") {}
  // Keeps the member's address apart from the start of the allocated block, so the handler cannot
  // be freed as a block of its own.
  uint64_t word = 0;
  NamedFrameHandler member;
};

TEST_F(DispatcherTest, DestructionDeletesTheOldestRegistrantFirstSoAnOwnerTakesItsParts) {
  Add(20, "a");
  NewHeapObject<OwningFrameHandler>(30, 2);
  Add(1, "b");
  log.clear();
  DestroyEventDispatcher();
  // The order is that of registration, not of groups: a in 20, the owner in 30 and b in 1. The
  // part, in group 2, goes with its owner.
  EXPECT_EQ(log, (Names{"~a", "~part", "~owner", "~b"}));
}

TEST_F(DispatcherTest, DestructionLeavesARegistrantThatIsAMemberToItsOwner) {
  auto* holder = NewHeapObject<HolderOfAHandler>(3);
  Add(4, "a");
  log.clear();
  DestroyEventDispatcher();
  EXPECT_EQ(log, (Names{"~a"}));
  // Its owner destroys it, once, with no dispatcher left to leave.
  DeleteHeapObject(holder, 1);
  EXPECT_EQ(log, (Names{"~a", "~member"}));
}

class RecordingJob : public JobHandler {
 public:
  RecordingJob(HandlerGroup group, std::string name) : JobHandler(group), name(std::move(name)) {}
  void Run() override { gLog->push_back(name); }
  std::string name;
};

TEST_F(DispatcherTest, RunJobGroupNowRunsOneGroupUnlessFiltered) {
  NewHeapObject<RecordingJob>(12, "j1");
  NewHeapObject<RecordingJob>(12, "j2");
  NewHeapObject<RecordingJob>(13, "other");
  log.clear();
  RunJobGroupNow(12);
  // Only group 12 ran, in add order; the job in group 13 was not touched.
  EXPECT_EQ(log, (Names{"j1", "j2"}));
  // A plain sequence hands the enable word back from JobGroupFilter, so the 0 set next makes the
  // group skip both jobs.
  Sequence* s = NewHeapObject<Sequence>(1);
  SetJobGroupEnable(0);  // default filters answer the enable word
  log.clear();
  RunJobGroupNow(12);
  EXPECT_TRUE(log.empty());
  SequenceDelete(s, 1);
}

}  // namespace
