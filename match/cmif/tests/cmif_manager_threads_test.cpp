#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_update_queue.h"
#include "engine/random_data.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/tests/cmif_test_support.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

namespace {

const ThreadParams kParams{0x10000, nullptr, 3, 0, "CmifManagerTest"};

bool Listed(const GroupRecord* list, const void* handler) {
  if (list == nullptr || list->begin == nullptr) return false;
  return std::find(list->begin, list->writeEnd, handler) != list->writeEnd;
}

class CmifManagerTest : public ::testing::Test {
 protected:
  CmifManagerTest() : heaps_(4 << 20) { engine_test::CreateBootEventDispatcher(); }
  ~CmifManagerTest() override { DestroyEventDispatcher(); }

 private:
  engine_test::ArenaHeaps heaps_;
};

TEST_F(CmifManagerTest, ConstructionRegistersTheHandlersAndTheGlobal) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(CmifManager, manager);
  EXPECT_NE(manager->threadHandle, nullptr);
  EXPECT_NE(manager->threadId, 0u);
  EXPECT_TRUE(Listed(FrameGroupList(gEventDispatcher, kCmifKickGroup), &manager->kickHandler));
  EXPECT_TRUE(Listed(JobGroupList(gEventDispatcher, kCmifJoinGroup), &manager->joinHandler));
  // Created signalled: a join in a frame without a kick does not block.
  EXPECT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manager->startEvent, 0), WAIT_TIMEOUT);

  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
  EXPECT_FALSE(Listed(FrameGroupList(gEventDispatcher, kCmifKickGroup), manager));
  EXPECT_FALSE(Listed(JobGroupList(gEventDispatcher, kCmifJoinGroup), manager));
}

// Each kick releases one pass; the join returns once the worker is done.
TEST_F(CmifManagerTest, KickAndJoinHandshakeOverManyFrames) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  ResumeEngineThread(manager);
  for (int frame = 0; frame < 200; ++frame) {
    manager->kickHandler.Run();
    RunJobGroupNow(kCmifJoinGroup);
    ASSERT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_OBJECT_0) << frame;
  }
  // The worker's update queue is bound while it runs.
  EXPECT_NE(GetThreadManager(manager->threadId), nullptr);
  const uint32_t workerId = manager->threadId;
  DeleteCmifManagerThread(manager, 1);
  // Stopped and joined: its queue went with it.
  EXPECT_EQ(GetThreadManager(workerId), nullptr);
  EXPECT_EQ(CmifManager, nullptr);
}

// A worker that was never resumed is still stopped and waited for.
TEST_F(CmifManagerTest, DeletingAManagerNeverResumedEndsItsWorker) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
  EXPECT_EQ(ThreadQueueTable[1].queue.load(), nullptr);
}

// Deleting right after a kick: the pass finishes, then the worker stops.
TEST_F(CmifManagerTest, DeletingDuringAPassWaitsForIt) {
  for (int round = 0; round < 20; ++round) {
    auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
    ASSERT_NE(manager, nullptr);
    ResumeEngineThread(manager);
    CmifManagerKick(manager);
    DeleteCmifManagerThread(manager, 1);
    ASSERT_EQ(CmifManager, nullptr);
  }
}

TEST(CmifManagerNoParams, MakesNoThreadAndStillTearsDown) {
  engine_test::ArenaHeaps heaps(1 << 20);
  auto* manager = NewHeapObject<CmifManagerThread>(nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->threadHandle, nullptr);
  EXPECT_EQ(CmifManager, manager);
  DeleteCmifManagerThread(manager, 1);
  EXPECT_EQ(CmifManager, nullptr);
}

// --- the pass over real fighters --------------------------------------------------

// A world with the sample behaviour, the manager made before the fighters
// (its kick runs first in group 27) and two fighters facing each other.
class Match : public cmif_test::World {
 public:
  void TestBody() override {}
  // takeLate: the joins take the passes the worker has not begun; with
  // resume false the worker never runs, so the joins take every pass.
  void Build(uint32_t onlineWord, bool takeLate = false, bool resume = true) {
    sample_ = InstallSample(2);
    RequestAndDeliver(sample_, 0, 0);
    RequestAndDeliver(sample_, 1, 1);
    root_->lastPart.onlineSessionWord = onlineWord;
    manager_ = NewHeapObject<CmifManagerThread>(&kParams);
    ASSERT_NE(manager_, nullptr);
    manager_->takeLatePasses = takeLate ? 1 : 0;
    a_ = AddFighter(0, 1);
    b_ = AddFighter(1, 0);
    if (resume) ResumeEngineThread(manager_);
  }
  ~Match() override {
    if (manager_ != nullptr) DeleteCmifManagerThread(manager_, 1);
  }
  // One frame: the dispatcher's frame groups (9 executes, 27 kicks), then
  // the join of the job phase.
  void Frame(int32_t frame) {
    MatchFrameCounter = frame;
    EngineUpdate();
    RunJobGroupNow(kCmifJoinGroup);
  }
  // The fighters' scripted moves.
  void Script(int32_t frame) {
    a_->controlRecord[kWordA] = (frame / 7) % 2;
    b_->controlRecord[kWordB] = (frame / 11) % 2;
    b_->counterWord = frame % 5;
    a_->position = {float(frame % 120), 0.0f, float(frame % 17), 1.0f};
    b_->position = {150.0f - float(frame % 90), 0.0f, 0.0f, 1.0f};
    a_->facingAngle = float(frame % 60) * 0.1f;
    b_->orientation.y = float(frame % 30) * -0.2f;
    a_->stateBytes[3] = uint8_t((frame / 97) % 2);
  }
  CmifBrain* Brain(Actor* a) { return FindActorCmifTask(a)->brain; }

  fixtures::CmifSampleSet sample_;
  CmifManagerThread* manager_ = nullptr;
  Actor* a_ = nullptr;
  Actor* b_ = nullptr;
};

struct Recorded {
  int32_t frame, slot;
  uint32_t kind, actionId, subState, padWord;
  bool operator==(const Recorded&) const = default;
};

// 600 frames on the sample behaviour with fixed random bytes: the
// (frame, decision, pad word) sequence.
std::vector<Recorded> RunMatch(uint32_t onlineWord, bool takeLate = false, bool resume = true) {
  Match m;
  m.Build(onlineWord, takeLate, resume);
  RandomByteIndex = 17;
  std::vector<Recorded> out;
  for (int32_t frame = 1; frame <= 600; ++frame) {
    m.Script(frame);
    m.Frame(frame);
    for (Actor* a : {m.a_, m.b_}) {
      TaskCMIF* task = FindActorCmifTask(a);
      const CmifDecisionRecord& r = task->brain->situation->outbox.record;
      out.push_back(
          {frame, a->tableIndex, r.kind, r.actionId, r.subState, task->brain->profile->profileCell->word});
      ApplyCmifPadWord(task);
    }
  }
  return out;
}

TEST(CmifMatch, WorkerAndInlinePassesGiveTheSameMatch) {
  const std::vector<Recorded> worker = RunMatch(0);
  const std::vector<Recorded> again = RunMatch(0);
  const std::vector<Recorded> inlinePass = RunMatch(1);
  EXPECT_TRUE(worker == again);
  EXPECT_TRUE(worker == inlinePass);
  const auto decisions =
      std::count_if(worker.begin(), worker.end(), [](const Recorded& r) { return r.kind != 0; });
  const auto pressed =
      std::count_if(worker.begin(), worker.end(), [](const Recorded& r) { return r.padWord != 0; });
  EXPECT_GT(decisions, 0);
  EXPECT_GT(pressed, 0);
}

// Passes the joins take (all of them with a worker that never runs, or
// those the worker had not begun) decide what the worker's would.
TEST(CmifMatch, PassesTakenByTheJoinGiveTheSameMatch) {
  const std::vector<Recorded> worker = RunMatch(0);
  const std::vector<Recorded> allTaken = RunMatch(0, true, false);
  const std::vector<Recorded> someTaken = RunMatch(0, true, true);
  EXPECT_TRUE(worker == allTaken);
  EXPECT_TRUE(worker == someTaken);
}

// A join that takes the pass leaves the manager as a worker's pass would:
// the done event set, so the next kick and a task's wait go on at once.
TEST_F(CmifManagerTest, AJoinTakesThePassOfAWorkerNotYetRunning) {
  auto* manager = NewHeapObject<CmifManagerThread>(&kParams);
  ASSERT_NE(manager, nullptr);
  manager->takeLatePasses = 1;
  for (int frame = 0; frame < 3; ++frame) {
    manager->kickHandler.Run();
    EXPECT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_TIMEOUT) << frame;
    RunJobGroupNow(kCmifJoinGroup);
    EXPECT_EQ(WaitForSingleObject(manager->doneEvent, 0), WAIT_OBJECT_0) << frame;
    EXPECT_EQ(manager->writesPending.load(), 0u) << frame;
  }
  DeleteCmifManagerThread(manager, 1);  // the worker, resumed only now, stops
  EXPECT_EQ(CmifManager, nullptr);
}

TEST(CmifMatch, ADecisionOfFrameNIsCarriedOutInGroupNineOfFrameNPlusOne) {
  Match m;
  m.Build(0);
  int checked = 0;
  for (int32_t frame = 1; frame <= 400 && checked < 3; ++frame) {
    m.Script(frame);
    m.Frame(frame);
    TaskCMIF* task = FindActorCmifTask(m.a_);
    const CmifDecisionRecord& r = task->brain->situation->outbox.record;
    if (r.kind != kCmifDecisionAction) continue;
    const uint32_t requested = r.actionId & 0x7FFF;
    if (uint32_t(m.a_->actionId.load()) == requested) continue;
    // Still pending after the join: executed by the next frame's group 9.
    m.Script(frame + 1);
    m.Frame(frame + 1);
    EXPECT_EQ(uint32_t(m.a_->actionId.load()), requested) << frame;
    ++checked;
    ++frame;
  }
  EXPECT_GT(checked, 0);
}

TEST(CmifMatch, TheWorkerStepsTheSlotsInOrder) {
  // Slot 0's first decision draws a byte below 60 %, slot 1's the next one at
  // or above it: slot 0 commits response 0 and slot 1 response 1 of trigger 3.
  uint8_t start = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    if (kRandomByteTable[i] < 154 && kRandomByteTable[(i + 1) & 255] >= 154) {
      start = uint8_t(i);
      break;
    }
  }
  Match m;
  m.Build(0);
  int32_t frame = 1;
  for (; frame <= 30 && m.Brain(m.a_)->passCount <= kCmifDecisionPassThreshold; ++frame) {
    RandomByteIndex = start;
    m.Frame(frame);
  }
  ASSERT_EQ(m.Brain(m.a_)->passCount, kCmifDecisionPassThreshold + 1);
  const CmifRoutine* first = m.Brain(m.a_)->decider->pairs[0].routine;
  const CmifRoutine* second = m.Brain(m.b_)->decider->pairs[0].routine;
  EXPECT_EQ(first->committedTrigger, 3);
  EXPECT_EQ(first->committedResponse, 0);
  EXPECT_EQ(second->committedTrigger, 3);
  EXPECT_EQ(second->committedResponse, 1);
}

TEST(CmifMatch, WithTheOnlineWordSetOnlyTheTasksOwnHandlersStep) {
  Match m;
  m.Build(1);
  FindActorCmifTask(m.a_)->inlineHandler().enabled = 0;
  FindActorCmifTask(m.b_)->inlineHandler().enabled = 0;
  for (int32_t frame = 1; frame <= 20; ++frame) m.Frame(frame);
  // The worker stepped nothing and the disabled handlers nothing.
  EXPECT_EQ(m.Brain(m.a_)->passCount, 0);
  FindActorCmifTask(m.a_)->inlineHandler().enabled = 1;
  for (int32_t frame = 21; frame <= 25; ++frame) m.Frame(frame);
  EXPECT_EQ(m.Brain(m.a_)->passCount, 5);
  EXPECT_EQ(m.Brain(m.b_)->passCount, 0);
}

TEST(CmifMatch, ActorsChangedBetweenKickAndJoinLeaveThePassUnchanged) {
  Match m;
  m.Build(0);
  for (int32_t frame = 1; frame <= 20; ++frame) m.Frame(frame);
  MatchFrameCounter = 21;
  EngineUpdate();  // kicked: the worker may be running now
  m.a_->position = {777.0f, 5.0f, 777.0f, 1.0f};
  m.a_->stateBytes[2] = 200;
  m.b_->eventFlag = 9;
  RunJobGroupNow(kCmifJoinGroup);
  const CmifSituation* s = m.Brain(m.a_)->situation;
  EXPECT_FLOAT_EQ(s->actorPosition.x, 0.0f);
  EXPECT_EQ(s->actorThirdStateByte, 0u);
  EXPECT_FLOAT_EQ(s->distance, 100.0f);
  // The pass's own writes reached the actors after the join.
  EXPECT_EQ(m.a_->opponentSlot, 1);
  EXPECT_EQ(m.a_->opponent, m.b_);
}

TEST(CmifMatch, DestroyingATaskWaitsForThePass) {
  Match m;
  m.Build(0);
  for (int32_t round = 0; round < 20; ++round) {
    MatchFrameCounter = 30 + round;
    EngineUpdate();  // kicked
    if (round == 10) {
      Actor* b = m.b_;
      TaskCMIF* task = FindActorCmifTask(b);
      DeleteTaskCMIF(task, 1);  // waits for the running pass first
      EXPECT_EQ(FindActorCmifTask(b), nullptr);
    }
    RunJobGroupNow(kCmifJoinGroup);
  }
}

}  // namespace
