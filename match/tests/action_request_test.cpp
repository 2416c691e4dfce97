/*
 * Checks how an action request lands on an actor: the id, sub-state and parameter it stores, the
 * previous triple, the time, the motion entry it finds and the message the 'lMoG' task hears. The
 * fixture wires an actor to a motion control task, a recording task and a cache of two entries;
 * the tests issue requests and read the fields back. The display rate and the cache pointer are
 * global, so the fixture sets them before each test and resets them after it.
 */
#include "match/fighter/action_request.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/action_banks.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"

namespace {

using fighter_test::CountingActor;
using fighter_test::FighterTest;
using fighter_test::RecordingLmog;

// A 'SATK' task that counts its visits.
class CountingSatk : public TaskBase {
 public:
  CountingSatk() : TaskBase(kTagSATK) {}
  void Visit() override { ++visits; }
  int visits = 0;
};

// An actor with its 'MCTL' and 'lMoG' tasks on its task root, the motion
// entries of two actions in the entry cache, and the display at 60 Hz.
class ActionRequestTest : public FighterTest {
 protected:
  ActionRequestTest() {
    SetFrameRateConstants(60);
    control_ = NewHeapObject<TaskMCTL>(&actor_, nullptr);
    lmog_ = NewHeapObject<RecordingLmog>(&actor_);
    TaskAppend(&actor_.taskRoot, control_);
    TaskAppend(&actor_.taskRoot, lmog_);
    actor_.motionControl = control_;
    cache_.slots[0] = &entryA_;
    cache_.slots[1] = &entryB_;
    gEntryCache16 = &cache_;
  }
  ~ActionRequestTest() override {
    // The cache and its entries are members of this fixture, so the global pointer is cleared
    // before they go away.
    gEntryCache16 = nullptr;
    // Tests switch the rate to 25, 30 or 50 Hz and do not all switch back.
    SetFrameRateConstants(60);
  }

  CountingActor actor_;
  TaskMCTL* control_;
  RecordingLmog* lmog_;
  // The first three numbers are the key: a request for 2100 with sub-state 3 and parameter 4 finds
  // this entry.
  ActionRecord entryA_{2100, 3, 4, 0, 0, 0, 0, 0, 0, 0};
  ActionRecord entryB_{2300, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EntryCache16 cache_{};
};

TEST_F(ActionRequestTest, RequestBecomesTheCurrentActionAndKeepsThePreviousTriple) {
  // Non-zero values go in first, so that the zero checks after the request prove a reset.
  actor_.actionWordA = 1;
  actor_.actionWordB = 2;
  actor_.actionWordC = 3;
  actor_.actionWordD = 4;
  actor_.actionWordE = 5;
  control_->motionProgress = 9;
  SetActorAction(&actor_, 2100, 3, 4, 7.0f, ActionNotify::kSilent);
  EXPECT_EQ(actor_.actionId, 2100);
  EXPECT_EQ(actor_.actionSubState, 3);
  EXPECT_EQ(actor_.actionParam, 4);
  EXPECT_EQ(actor_.previousActionId, 0);
  EXPECT_EQ(actor_.previousSubState, 0);
  EXPECT_EQ(actor_.previousParam, 0);
  EXPECT_EQ(actor_.requestFlag, 0);
  for (int32_t w :
       {actor_.actionWordA, actor_.actionWordB, actor_.actionWordC, actor_.actionWordD, actor_.actionWordE})
    EXPECT_EQ(w, 0);
  EXPECT_EQ(control_->motionProgress, 0);
  EXPECT_EQ(control_->auxWordA, &entryA_);
  EXPECT_EQ(actor_.notified, 0);

  PostMotionRequest(&actor_, 2300, -1, 0x1234, 2.0f);
  EXPECT_EQ(actor_.previousActionId, 2100);
  EXPECT_EQ(actor_.previousSubState, 3);
  EXPECT_EQ(actor_.previousParam, 4);
  EXPECT_EQ(actor_.actionSubState, -1);  // stored whole
  EXPECT_EQ(actor_.actionParam, 0x1234);
  EXPECT_EQ(actor_.notified, 1);
  // (2300, 0xFF, 0x34) has no entry: the motion entry becomes none.
  EXPECT_EQ(control_->auxWordA, nullptr);

  // The same action twice leaves the previous triple equal to the current.
  PostMotionRequest(&actor_, 2300, -1, 0x1234, 2.0f);
  EXPECT_EQ(actor_.previousActionId, actor_.actionId);
  EXPECT_EQ(actor_.previousSubState, actor_.actionSubState);
  EXPECT_EQ(actor_.previousParam, actor_.actionParam);
}

TEST_F(ActionRequestTest, MirrorBitGoesToTheFlagAndTheRelayHearsTheWholeWord) {
  struct Case {
    uint32_t requestWord;
    int32_t id, flag;
    uint32_t heardWord;
  };
  // 2100 is 0x834, so 0x8834 gives id 2100 with flag 1. The upper 16 bits are dropped: 0xABCD88FC
  // is heard as 0x88FC. 0x7FFF is the largest id with the mirror bit clear.
  const Case cases[] = {
      {0x8000 | 2100, 2100, 1, 0x8000 | 2100},
      {2100, 2100, 0, 2100},
      {0xABCD0000u | 0x8000 | 2300, 2300, 1, 0x8000 | 2300},
      {0x00010000u | 2300, 2300, 0, 2300},
      {0x7FFF, 0x7FFF, 0, 0x7FFF},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that a size of 1 means one message for this request.
    lmog_->heard.clear();
    SetActorAction(&actor_, c.requestWord, 0x1FF, -2, 1.0f, ActionNotify::kNotify);
    EXPECT_EQ(actor_.actionId, c.id) << std::hex << c.requestWord;
    EXPECT_EQ(actor_.requestFlag, c.flag) << std::hex << c.requestWord;
    ASSERT_EQ(lmog_->heard.size(), 1u);
    EXPECT_EQ(lmog_->heard[0].requestWord, c.heardWord);
    EXPECT_EQ(lmog_->heard[0].subState, 0xFFu);  // the parameter bytes
    EXPECT_EQ(lmog_->heard[0].param, 0xFEu);
  }
}

TEST_F(ActionRequestTest, SixtyHertzKeepsTheTime) {
  // Exact equality is meant, for negative and fractional times too.
  for (float t : {7.3f, 0.0f, -3.0f, 1000.25f}) {
    SetActorAction(&actor_, 2100, 0, 0, t, ActionNotify::kSilent);
    EXPECT_EQ(actor_.requestTime, t);
    EXPECT_EQ(actor_.requestTimeCopy, t);
  }
}

// On a 50 (or 25) Hz display a request time becomes the nearest whole
// number of frame steps; the 'lMoG' relay still hears the time as given.
TEST_F(ActionRequestTest, FiftyHertzRoundsTheTimeToWholeFrameSteps) {
  ASSERT_EQ(kFrameRoundingBias, 0.5f);  // rounding to the nearest step
  for (uint32_t rate : {50u, 25u}) {
    SetFrameRateConstants(rate);
    const float step = gDisplayTiming.frameStep;
    for (float t : {7.3f, 0.0f, 1.2f, 2.39f, 2.41f, 12.0f, 600.7f}) {
      lmog_->heard.clear();
      SetActorAction(&actor_, 2100, 0, 0, t, ActionNotify::kSilent);
      const float stored = actor_.requestTime;
      const float steps = stored / step;
      // The stored time over the step must be close to a whole number, and the next check makes it
      // the nearest one, at most half a step away. The 1e-4 leaves room for float error.
      EXPECT_NEAR(steps, std::round(steps), 1e-4f) << rate << " " << t;
      EXPECT_LE(std::fabs(stored - t), step / 2 + 1e-4f) << rate << " " << t;
      EXPECT_EQ(actor_.requestTimeCopy, stored);
      // The relay hears the request even though it is kSilent: that setting holds back the actor's
      // own notification, not this message.
      ASSERT_EQ(lmog_->heard.size(), 1u);
      EXPECT_EQ(lmog_->heard[0].time, t);
    }
  }
  SetFrameRateConstants(50);
  SetActorAction(&actor_, 2100, 0, 0, 7.3f, ActionNotify::kSilent);
  EXPECT_NE(actor_.requestTime, 7.3f);
}

TEST_F(ActionRequestTest, OnlyMotionModeZeroReachesTheBlender) {
  actor_.motionMode = 3;  // the motion object's own value
  SetActorAction(&actor_, 2100, 0, 0, 1.0f, ActionNotify::kSilent);
  EXPECT_TRUE(lmog_->heard.empty());
  // The mode holds back the message alone; the action itself is still written.
  EXPECT_EQ(actor_.actionId, 2100);
  actor_.motionMode = 0;
  SetActorAction(&actor_, 2100, 0, 0, 1.0f, ActionNotify::kSilent);
  EXPECT_EQ(lmog_->heard.size(), 1u);
}

TEST_F(ActionRequestTest, RequestLMoGMotionResetsTheBlenderTimersInEveryMode) {
  for (int32_t mode : {0, 3}) {
    actor_.motionMode = mode;
    lmog_->requestTimerA = 4.0f;
    lmog_->requestTimerB = 5.0f;
    // The notify argument comes before the time here, the reverse of SetActorAction.
    RequestLMoGMotion(&actor_, 2300, 1, 2, ActionNotify::kNotify, 3.0f);
    EXPECT_EQ(actor_.actionId, 2300);
    EXPECT_EQ(actor_.requestTime, 3.0f);
    EXPECT_EQ(lmog_->requestTimerA, kFloatZero) << mode;
    EXPECT_EQ(lmog_->requestTimerB, kFloatZero) << mode;
  }
  // One notification for each of the two modes.
  EXPECT_EQ(actor_.notified, 2);
  // With a cached link neither the linked task's timers nor the root's
  // task's change.
  RecordingLmog linked(&actor_);
  linked.requestTimerA = 8.0f;
  lmog_->requestTimerA = 8.0f;
  actor_.taskLinks[kTaskLinklMoG] = &linked;
  RequestLMoGMotion(&actor_, 2300, 1, 2, ActionNotify::kSilent, 3.0f);
  EXPECT_EQ(actor_.actionId, 2300);
  EXPECT_EQ(linked.requestTimerA, 8.0f);
  EXPECT_EQ(lmog_->requestTimerA, 8.0f);
  // linked is a local, so the actor must not keep a pointer to it.
  actor_.taskLinks[kTaskLinklMoG] = nullptr;
}

TEST_F(ActionRequestTest, WithoutMotionControlTheActionIsStillWritten) {
  // This actor is given no tasks and no motion control, so the writes checked below cannot depend
  // on them.
  fighter_test::CountingActor bare;
  SetActorAction(&bare, 0x8000 | 2120, 5, 6, 2.5f, ActionNotify::kNotify);
  EXPECT_EQ(bare.actionId, 2120);
  EXPECT_EQ(bare.requestFlag, 1);
  EXPECT_EQ(bare.actionSubState, 5);
  EXPECT_EQ(bare.actionParam, 6);
  EXPECT_EQ(bare.requestTime, 2.5f);
  EXPECT_EQ(bare.notified, 1);
  // A null actor is accepted; this passes if the call returns.
  SetActorAction(nullptr, 2100, 0, 0, 0.0f, ActionNotify::kNotify);
}

TEST_F(ActionRequestTest, ResetRequestClearsTheParametersAndTheTime) {
  // Leaves 7, 8 and 9.0 behind, so that the reset has something to clear.
  SetActorAction(&actor_, 2300, 7, 8, 9.0f, ActionNotify::kSilent);
  PostMotionRequestReset(&actor_, 0x8000 | 2100);
  EXPECT_EQ(actor_.actionId, 2100);
  EXPECT_EQ(actor_.requestFlag, 1);
  EXPECT_EQ(actor_.actionSubState, 0);
  EXPECT_EQ(actor_.actionParam, 0);
  EXPECT_EQ(actor_.requestTime, kFloatZero);
  EXPECT_EQ(actor_.previousActionId, 2300);
  EXPECT_EQ(actor_.notified, 1);
}

TEST_F(ActionRequestTest, TimeSetters) {
  SetRequestTime(&actor_, 7.3f);
  EXPECT_EQ(actor_.requestTime, 7.3f);
  EXPECT_EQ(actor_.requestTimeCopy, 7.3f);
  SetFrameRateConstants(50);
  SetRequestTime(&actor_, 7.3f);  // never rounded
  EXPECT_EQ(actor_.requestTime, 7.3f);

  struct Case {
    uint32_t rate;
    int32_t frames;
    float expected;
  };
  // Scaling applies at 50 and 25 Hz but not at 60 or 30, and a negative count keeps its sign.
  const Case cases[] = {{60, 5, 5.0f},
                        {60, -3, -3.0f},
                        {30, 5, 5.0f},
                        {50, 5, 5.0f * kRefreshTimeScale},
                        {25, 5, 5.0f * kRefreshTimeScale},
                        {50, 0, 0.0f}};
  for (const Case& c : cases) {
    SetFrameRateConstants(c.rate);
    EXPECT_EQ(ScaleTimeForRefreshRate(&actor_, c.frames), c.expected) << c.rate << " " << c.frames;
    EXPECT_EQ(actor_.requestTime, c.expected);
    EXPECT_EQ(actor_.requestTimeCopy, c.expected);
  }
}

TEST_F(ActionRequestTest, MotionControlRequestChangesOnlyTheStateWord) {
  CountingSatk* satk = NewHeapObject<CountingSatk>();
  TaskAppend(actor_.taskListC, satk);
  // Two requests in a row put 2200 with sub-state 9 in the previous triple. If McTlRequest shifted
  // the triple, 2100 with 0 would be found there instead.
  SetActorAction(&actor_, 2200, 9, 4, 7.0f, ActionNotify::kSilent);
  SetActorAction(&actor_, 2100, 0, 4, 7.0f, ActionNotify::kSilent);
  lmog_->heard.clear();
  McTlRequest(&actor_, 3, 1);
  EXPECT_EQ(actor_.actionId, 2100);
  EXPECT_EQ(actor_.actionSubState, 3);
  EXPECT_EQ(actor_.actionParam, 4);
  EXPECT_EQ(actor_.previousActionId, 2200);
  EXPECT_EQ(actor_.previousSubState, 9);
  // The time drops from 7.0 to 0 along with the new sub-state. The motion entry is looked up again
  // as well: 2100, 0, 4 has none, but 2100, 3, 4 does.
  EXPECT_EQ(actor_.requestTime, 0.0f);
  EXPECT_EQ(actor_.requestTimeCopy, 0.0f);
  EXPECT_EQ(satk->visits, 1);
  EXPECT_EQ(control_->auxWordA, &entryA_);  // (2100, 3, 4)
  EXPECT_TRUE(lmog_->heard.empty());
  McTlRequest(nullptr, 3, 0);
}

}  // namespace
