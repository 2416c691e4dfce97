// The actor slot manager with real async builds: a worker thread runs the
// async job queue as the I/O thread does, while this thread posts, polls,
// releases and builds synchronously, so the publishing of built actors,
// the slot states and the re-entrant lock are exercised across threads
// (these runs are also made under ThreadSanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/match_builder.h"
#include "match/actors/param_record.h"
#include "match/match_scene_data.h"
#include "match/task_tags.h"
#include "runtime/xapi/xthread.h"

namespace {

// The async job queue and the thread that runs its jobs.
class AsyncWorker {
 public:
  AsyncWorker() {
    ConstructAsyncJobQueue(&queue_, 0, 0);
    thread_ = std::thread([this] {
      RegisterHeapThread(GetCurrentThreadId());
      while (!stop_.load()) {
        RunAsyncJob(&queue_);
        std::this_thread::yield();
      }
    });
  }
  ~AsyncWorker() {
    stop_.store(true);
    thread_.join();
    DestroyAsyncJobQueue(&queue_);
  }

 private:
  AsyncJobQueue queue_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// Heard on this thread only (the poll runs here).
struct Notes {
  std::vector<SlotNote> created;
  std::vector<SlotNote> released;
};
void HeardCreated(void* context, CallbackList*, const SlotNote* note) {
  static_cast<Notes*>(context)->created.push_back(*note);
}
void HeardReleased(void* context, CallbackList*, const SlotNote* note) {
  static_cast<Notes*>(context)->released.push_back(*note);
}

std::atomic<bool> gFailNextActor{false};
void* FailOneActor(uint32_t bytes, int32_t row) {
  if (row == kBuilderActorRow && gFailNextActor.exchange(false)) return nullptr;
  return NewObjectBlock(bytes);
}

class SlotThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearActorTable();
    ConstructActorSlotManager(&manager_);
    InitActorSlots(&manager_, kActorSlots);
    ActorSetupTable = &setup_;
    for (int32_t i = 0; i < kActorSetupEntries; ++i) {
      setup_.entries[i].index = uint8_t(i);
      setup_.entries[i].id = uint32_t(i);
      setup_.entries[i].taskVariant = i % 6;
      setup_.entries[i].role = i == 8 ? uint8_t(scene_data::kReducedRole) : uint8_t(0);
    }
    AddCallbackListEntry(&lists_.created, &notes_, &HeardCreated);
    AddCallbackListEntry(&lists_.released, &notes_, &HeardReleased);
    gActorEventLists = &lists_;
    SetActorBuildAllocator(&FailOneActor);
  }
  void TearDown() override {
    worker_.reset();  // no job runs past this point
    ResetActorSlots(&manager_);
    PollActorSlots(&manager_);
    DestroyActorSlots(&manager_);
    SetActorBuildAllocator(nullptr);
    gActorEventLists = nullptr;
    ActorSetupTable = nullptr;
    ClearActorTable();
  }
  void Post(uint32_t slot) { PostActorBuildJob(&manager_, slot, &setup_.entries[slot], nullptr); }
  // Polls frame by frame until no build is pending; records the states
  // each slot was seen in. False when the builds did not finish.
  bool PollUntilSettled(std::vector<std::vector<uint32_t>>* seen = nullptr) {
    for (int frame = 0; frame < 2000000; ++frame) {
      if (seen != nullptr) {
        for (uint32_t i = 0; i < kActorSlots; ++i) {
          const uint32_t state = manager_.slots[i].state.load();
          if ((*seen)[i].empty() || (*seen)[i].back() != state) (*seen)[i].push_back(state);
        }
      }
      PollActorSlots(&manager_);
      if (AreActorSlotsReady(&manager_) != 0) return true;
      std::this_thread::yield();
    }
    return false;
  }

  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 3, 8192};
  ActorSlotManager manager_;
  ParamRecordTable setup_;
  ActorEventLists lists_;
  Notes notes_;
  std::unique_ptr<AsyncWorker> worker_ = std::make_unique<AsyncWorker>();
};

TEST_F(SlotThreadsTest, AsyncBuildsBecomeReadyAndAreHeardOnce) {
  std::vector<std::vector<uint32_t>> seen(kActorSlots);
  for (uint32_t i = 0; i < kActorSlots; ++i) Post(i);
  ASSERT_TRUE(PollUntilSettled(&seen));
  std::set<uint32_t> serials;
  for (uint32_t i = 0; i < kActorSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(manager_.slots[i].state, kActorSlotReady);
    Actor* actor = GetSlotStateEntry(&manager_, i);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(GetActorTableEntry(int32_t(i)), actor);
    EXPECT_EQ(actor->slotIndex, int32_t(i));
    EXPECT_EQ(actor->tableIndex, int32_t(i));
    EXPECT_NE(FindTaskByTag(&actor->taskRoot, kTagLIGX), nullptr);
    serials.insert(manager_.slotInUse.begin[i]);
    // Every state the slot was seen in came after the one before.
    EXPECT_TRUE(std::is_sorted(seen[i].begin(), seen[i].end()));
    EXPECT_GE(seen[i].front(), kActorSlotRequested);
  }
  EXPECT_EQ(serials.size(), kActorSlots);
  EXPECT_EQ(serials.count(0), 0u);
  // One created note per slot, at its table index.
  ASSERT_EQ(notes_.created.size(), kActorSlots);
  std::set<int32_t> heard;
  for (const SlotNote& n : notes_.created) {
    heard.insert(n.index);
    EXPECT_EQ(n.actor, GetActorTableEntry(n.index));
  }
  EXPECT_EQ(heard.size(), kActorSlots);

  // Released slots leave the table at once; their notes and destruction
  // come with the next poll.
  for (uint32_t i = 0; i < 5; ++i) ReleaseActorSlot(&manager_, i);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(GetActorTableEntry(int32_t(i)), nullptr);
  EXPECT_TRUE(notes_.released.empty());
  PollActorSlots(&manager_);
  ASSERT_EQ(notes_.released.size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(notes_.released[i].index, int32_t(i));
    EXPECT_EQ(manager_.releasedPending[i], 0u);
    EXPECT_EQ(manager_.slots[i].state, kActorSlotFree);
  }
  // The freed slots build again.
  for (uint32_t i = 0; i < 5; ++i) Post(i);
  ASSERT_TRUE(PollUntilSettled());
  for (uint32_t i = 0; i < kActorSlots; ++i) EXPECT_NE(GetSlotStateEntry(&manager_, i), nullptr) << i;
}

// Synchronous builds on this thread hold the lock through the whole build
// (publishing under it again) while the worker publishes its own builds.
TEST_F(SlotThreadsTest, SynchronousBuildsRunBesideAsyncOnes) {
  for (uint32_t i = 0; i < 5; ++i) Post(i);
  manager_.asyncBuild = 0;
  for (uint32_t i = 5; i < kActorSlots; ++i) {
    Post(i);
    EXPECT_EQ(manager_.slots[i].state, kActorSlotBuilt);  // built inside the post
  }
  ASSERT_TRUE(PollUntilSettled());
  for (uint32_t i = 0; i < kActorSlots; ++i) EXPECT_NE(GetSlotStateEntry(&manager_, i), nullptr) << i;
  EXPECT_EQ(notes_.created.size(), kActorSlots);
}

TEST_F(SlotThreadsTest, SerialsWrapAcrossConcurrentPublishing) {
  ActorSerialCounter.store(scene_data::kMaxActorSerial - 4);
  for (uint32_t i = 0; i < kActorSlots; ++i) Post(i);
  ASSERT_TRUE(PollUntilSettled());
  std::set<uint32_t> serials;
  for (uint32_t i = 0; i < kActorSlots; ++i) serials.insert(manager_.slotInUse.begin[i]);
  EXPECT_EQ(serials, (std::set<uint32_t>{65532, 65533, 65534, 65535, 1, 2, 3, 4, 5}));
}

// A build whose actor cannot be allocated frees its slot at the poll; the
// other builds go on.
TEST_F(SlotThreadsTest, AFailedActorFreesOnlyItsSlot) {
  gFailNextActor.store(true);
  for (uint32_t i = 0; i < 3; ++i) Post(i);
  ASSERT_TRUE(PollUntilSettled());
  int ready = 0, free = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t state = manager_.slots[i].state;
    if (state == kActorSlotReady) ++ready;
    if (state == kActorSlotFree) {
      ++free;
      EXPECT_EQ(GetActorTableEntry(int32_t(i)), nullptr);
      EXPECT_EQ(manager_.slotFigureIds[i], scene_data::kNoFigureId);
    }
  }
  EXPECT_EQ(ready, 2);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(notes_.created.size(), 2u);
}

}  // namespace
