// The float parameters, parameter tables, state objects and feedback as the
// screens use them: case tables of their frame runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "render/display_timing.h"
#include "screens/float_param.h"
#include "screens/front_end_helpers_data.h"
#include "ui/input/feedback_table.h"
#include "ui/input/named_param_block.h"

namespace {

namespace fh = front_end_helpers_data;

// Ids in the order the sink received them. It is a global because Sink is a plain function with no
// object to write to; the fixture empties it before each test, and a test that checks several
// cases clears it between them.
std::vector<int32_t> gSunk;
void Sink(int32_t id, int32_t) { gSunk.push_back(id); }

class HelpersTest : public ::testing::Test {
 protected:
  // The member heaps_ is constructed before this body runs, so the heaps exist when the dispatcher
  // is created. The real frame step is saved before it is set to 1, which makes one Run count as
  // one frame.
  HelpersTest() : heaps_(4u << 20) {
    engine_test::CreateBootEventDispatcher();
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
    gSunk.clear();
    SetUpFeedback(&Sink);
  }
  // The frame step belongs to the whole process, so it is put back here even if a test left
  // another value. heaps_ is destroyed only after this body, so the dispatcher goes while the
  // heaps are still there.
  ~HelpersTest() override {
    RemoveFeedback();
    gDisplayTiming.frameStep = savedStep_;
    DestroyEventDispatcher();
  }
  engine_test::ArenaHeaps heaps_;
  float savedStep_ = 0.0f;
};

TEST_F(HelpersTest, FloatParamRuns) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    FloatParamDescriptor d;
    float step;
    std::vector<float> values;  // current after each run
    int finishedAt;             // run index that finishes (-1: none)
  };
  // A descriptor reads start, current, target, duration, delay. With delay 2 and duration 2 the
  // value holds for runs 0 and 1, then moves to 2 and 4. A zero duration with delay 2 jumps
  // already in run 1, the run that uses up the delay. With step 2 and duration 3 the second run
  // would reach 4/3 and ends at 1.
  const Case cases[] = {
      {"three frames", {0, 99, 3, 3, 0, 0}, 1.0f, {1, 2, 3, 3}, 2},
      {"zero duration jumps once the delay passed", {5, 0, 9, fh::kZeroTime, 2, 0}, 1.0f, {5, 9, 9}, 1},
      {"delay holds the start", {0, 0, 4, 2, 2, 0}, 1.0f, {0, 0, 2, 4}, 3},
      {"overshoot ends exactly on target", {0, 0, 1, 3, 0, 0}, 2.0f, {2.0f / 3.0f, 1}, 1},
      {"NaN delay moves and finishes", {0, 0, 2, 1, nan, 0}, 1.0f, {2}, 0},
  };
  for (const Case& c : cases) {
    gDisplayTiming.frameStep = c.step;
    FloatParam p(3);
    FloatParamInitFrom(&p, &c.d);
    EXPECT_EQ(p.current, c.d.start) << c.name;  // the descriptor's current is not taken
    for (size_t i = 0; i < c.values.size(); ++i) {
      p.Run();
      EXPECT_FLOAT_EQ(p.current, c.values[i]) << c.name << " run " << i;
      // The finished mark stays set: with finishedAt 2, runs 2 and 3 both expect 1.
      EXPECT_EQ(p.finished, int(i) >= c.finishedAt && c.finishedAt >= 0 ? 1u : 0u) << c.name << " run " << i;
      EXPECT_FALSE(p.finished == 1 && p.active == 1) << c.name;
    }
    // This comparison is exact, unlike the one per run, because the last value has to be the
    // target itself and not a rounded sum.
    EXPECT_EQ(p.current, c.d.target) << c.name;
  }
  gDisplayTiming.frameStep = 1.0f;
  FloatParam idle(3);
  for (int i = 0; i < 3; ++i) idle.Run();
  EXPECT_EQ(idle.finished, 0u);
  EXPECT_EQ(idle.current, 0.0f);
  FloatParam running(3);
  const FloatParamDescriptor d{0, 0, 10, 5, 0, 0};
  FloatParamInitFrom(&running, &d);
  running.Run();
  // Clearing in mid-run with 1 puts the value at the target but leaves it neither active nor
  // finished, so later runs do not move it and code waiting for finished would not see it.
  ClearFloatParam(&running, 1);
  EXPECT_EQ(running.current, 10.0f);
  EXPECT_EQ(running.finished, 0u);
  EXPECT_EQ(running.active, 0u);
  running.Run();
  EXPECT_EQ(running.current, 10.0f);
  ClearFloatParam(&running, 0);
  EXPECT_EQ(running.current, 0.0f);
}

TEST_F(HelpersTest, FloatParamArrayGroupsAndFinish) {
  FloatParamArray a(3, 5);
  EXPECT_EQ(a.elements[2].group, 5u);
  EXPECT_EQ(a.elements[3].group, 0u);
  EXPECT_EQ(AreFloatParamsFinished(&a), 0);
  FloatParamArray none(0, 5);
  // With no elements there is nothing left to wait for, so an empty array counts as finished.
  EXPECT_EQ(AreFloatParamsFinished(&none), 1);
  const FloatParamDescriptor quick{0, 0, 1, fh::kZeroTime, 0, 0};
  SetFloatParamElement(&a, 0, &quick);
  SetFloatParamElement(&a, 1, &quick);
  SetFloatParamElement(&a, 2, &quick);
  // This also runs the elements past the count of 3, which were given no descriptor; the finished
  // check below still answers 1 because it looks at the counted ones.
  for (auto& e : a.elements) e.Run();
  EXPECT_EQ(AreFloatParamsFinished(&a), 1);
  // One cleared element is enough to make the whole array unfinished again.
  ClearFloatParamElement(&a, 1, 0);
  EXPECT_EQ(AreFloatParamsFinished(&a), 0);
  a.count = 40;  // beyond the ten: bounded
  EXPECT_EQ(AreFloatParamsFinished(&a), 0);
}

TEST_F(HelpersTest, ParamTableSwings) {
  struct Case {
    const char* name;
    float start, target;
    int32_t frames;
    float step;
    std::vector<float> values;
    int32_t cycles;
  };
  // From 0 to 1 in 4 frames is 0.25 per run, so eight runs make one round trip, which is one
  // cycle. With step 10 the move of 2.5 is cut off at an end each run, so four runs make two
  // cycles. A start above the target is not swept in quarters: the value jumps from end to end.
  const Case cases[] = {
      {"one round trip", 0, 1, 4, 1.0f, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}, 1},
      {"a step past one sweep clamps and turns", 0, 1, 4, 10.0f, {1, 0, 1, 0}, 2},
      {"start above target alternates", 1, 0, 4, 1.0f, {0, 1, 0, 1}, 2},
      {"start equal to target", 2, 2, 4, 1.0f, {2, 2, 2, 2}, 2},
  };
  for (const Case& c : cases) {
    gDisplayTiming.frameStep = c.step;
    ParamTable t(3, 2);
    SetFloatParamKey(&t, 1, c.start, c.target, c.frames);
    for (size_t i = 0; i < c.values.size(); ++i) {
      t.Run();
      EXPECT_FLOAT_EQ(GetFloatParamKeyFloat(&t, 1), c.values[i]) << c.name << " run " << i;
    }
    EXPECT_EQ(GetFloatParamKeyCycles(&t, 1), c.cycles) << c.name;
    // Key 0 kept the default swing and moved with it.
    EXPECT_EQ(t.keys[0].frames, fh::kParamKeyFrames) << c.name;
  }
  gDisplayTiming.frameStep = 1.0f;
  ParamTable t(3, 2);
  SetFloatParamKeyAt(&t, 0, 0, 1, 4, 5.0f);  // above target: clamps and turns
  t.Run();
  EXPECT_EQ(GetFloatParamKeyFloat(&t, 0), 1.0f);
  // Direction 1 is the way back towards start, taken once the target is reached.
  EXPECT_EQ(t.keys[0].direction, 1);
  SetFloatParamKey(&t, 0, 0.9f, 1.0f, 1);
  EvalFloatParamKey(&t, 0);  // 1 - 0.1 x the lead would fall below start
  EXPECT_EQ(GetFloatParamKeyFloat(&t, 0), std::max(0.9f, std::fma(-0.1f, fh::kParamKeyLead, 1.0f)));
  SetFloatParamKey(&t, 0, 0.0f, 8.0f, 8);
  // The move per frame is 8 / 8 = 1, so the result lies the lead times 1 below the target, well
  // above start.
  EvalFloatParamKey(&t, 0);
  EXPECT_EQ(GetFloatParamKeyFloat(&t, 0), 8.0f - fh::kParamKeyLead);
  SetFloatParamKey(&t, 2, 0.0f, 1.0f, 0);  // no step: rests
  t.Run();
  EXPECT_EQ(GetFloatParamKeyFloat(&t, 2), 0.0f);
  struct IntCase {
    float value;
    int32_t expected;
  };
  // The conversion cuts towards zero and limits large values to the int32 range; NaN gives the
  // smallest int32. That smallest value is written as a subtraction because 2147483648 does not
  // fit an int.
  for (const IntCase c : {IntCase{2.9f, 2}, IntCase{-2.9f, -2}, IntCase{3e9f, 2147483647},
                          IntCase{-3e9f, int32_t(-2147483647 - 1)},
                          IntCase{std::numeric_limits<float>::quiet_NaN(), int32_t(-2147483647 - 1)}}) {
    t.keys[1].current = c.value;
    EXPECT_EQ(GetFloatParamKeyInt(&t, 1), c.expected) << c.value;
  }
  // There is no expectation here: the run only has to return with no keys to move.
  ParamTable empty(3, 0);
  empty.Run();
}

class CountingState final : public StateObject {
 public:
  CountingState() : StateObject(3) {}
  void OnIdleState() override { calls.push_back(0); }
  void OnOpeningState() override { calls.push_back(1); }
  void OnClosedState() override { calls.push_back(5); }
  // The state is read inside the call, so each pair shows whether the state had changed before the
  // feedback went out.
  void OnStateFeedback(int32_t id) override { feedback.push_back({state, id}); }
  std::vector<int32_t> calls;
  std::vector<std::pair<int32_t, int32_t>> feedback;
};

// The setters only change the state, and a handler runs when the state is dispatched. That is why
// calls holds 0, 1 and 5 although the object also passes through other states. Opening and the two
// closings give feedback; active and closed give none.
TEST_F(HelpersTest, StateObjectHandlersFlagAndFeedback) {
  CountingState s;
  EXPECT_EQ(s.stateWord, 1);
  DispatchObjectState(&s);
  SetObjectOpening(&s);
  DispatchObjectState(&s);
  SetObjectClosingConfirmed(&s);
  EXPECT_EQ(GetStateFlag(&s), 1);
  SetObjectClosingDismissed(&s);
  EXPECT_EQ(IsStateFlagClear(&s), 1);
  SetObjectActive(&s);
  EXPECT_EQ(IsObjectActive(&s), 1);
  SetObjectClosed(&s);
  EXPECT_EQ(IsObjectClosed(&s), 1);
  DispatchObjectState(&s);
  s.state = -1;
  DispatchObjectState(&s);  // outside 0..5: nothing
  EXPECT_EQ(s.calls, (std::vector<int32_t>{0, 1, 5}));
  // The feedback sees the new state; ids from the table at the call.
  EXPECT_EQ(s.feedback, (std::vector<std::pair<int32_t, int32_t>>{
                            {1, fh::kFeedbackIds[5]}, {3, fh::kFeedbackIds[6]}, {4, fh::kFeedbackIds[6]}}));
}

TEST_F(HelpersTest, PadButtonFeedbackKinds) {
  NamedParamBlock block(0, 0);
  struct Case {
    uint32_t code;
    int32_t refused;
    int32_t kind;  // -1: nothing
  };
  // Code 0x30 contains both 0x10 (kind 0) and 0x20 (kind 1), and the expected kind 0 shows that
  // 0x10 is tested first. The refused press expects kind 3.
  const Case cases[] = {
      {0x1, 0, 2},     {0x10, 0, 0},     {0x20, 0, 1},
      {0x30, 0, 0},    {0x4, 1, 3},      {0x100, 0, -1},  // not in the block's buttonMask
      {0x10000, 0, 2}, {0x800000, 0, 2},
  };
  for (const Case& c : cases) {
    gSunk.clear();
    EmitPadButtonFeedback(&block, c.code, c.refused);
    if (c.kind < 0) {
      EXPECT_TRUE(gSunk.empty()) << c.code;
    } else {
      // Comparing the whole vector also catches an id sent twice.
      EXPECT_EQ(gSunk, std::vector<int32_t>{fh::kFeedbackIds[c.kind]}) << c.code;
    }
  }
  // Called directly, the kind depends on the code alone, with no block mask or refusal involved.
  EXPECT_EQ(PadButtonFeedbackKind(0x400), 4);
  EXPECT_EQ(PadButtonFeedbackKind(0x80000000u), 3);
  FeedbackMixin mixin;
  // The enabled word holds back the confirm call, while EmitMixinFeedback below still sends its
  // id.
  mixin.enabled = 0;
  gSunk.clear();
  MixinFeedbackConfirm(&mixin);
  EXPECT_TRUE(gSunk.empty());
  mixin.EmitMixinFeedback(1);
  EXPECT_EQ(gSunk, std::vector<int32_t>{fh::kFeedbackIds[1]});
  // With the sink removed, emitting an id must do nothing. The fixture's destructor removes the
  // feedback a second time, so removal has to be repeatable.
  RemoveFeedback();
  gSunk.clear();
  EmitFeedbackId(0, 0);
  EmitFeedbackId(9, 0);
  EXPECT_TRUE(gSunk.empty());
}

}  // namespace
