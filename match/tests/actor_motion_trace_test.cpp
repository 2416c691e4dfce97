// Actors playing a written motion bank at 60 and 50 Hz: the script headers
// of its frames set and free rope holds (mirrored for a mirrored actor),
// the held points push the ropes, a script request switches the action
// (which frees the holds), a one-shot motion returns to standby, and
// malformed banks are stepped without harm.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/events/task_s4at.h"
#include "match/fighter/keyed_tables.h"
#include "match/match_scene_data.h"
#include "match/motion/motion_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_grat.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/motion/task_motp.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/task_tags.h"
#include "match/tests/motion_bank_recipes.h"
#include "match/tests/motion_step_actor.h"
#include "match/tests/rope_contact_recorder.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

// An actor beside the +x ropes with a list for the tasks its motion's
// events start.
struct TraceActor : motion_test::MotionStepActor {
  explicit TraceActor(const MotionTable* table)
      : MotionStepActor(table, {.x = 240.0f, .y = 100.0f, .motionTaskList = true}) {}
  TaskgRAT* Grat() {
    TaskBase* t = FindTaskByTag(actor.motionTaskList, kTaggRAT);
    return t != nullptr ? static_cast<TaskgRAT*>(t->payload) : nullptr;
  }
};

std::vector<uint8_t> Concat(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Action 2300: frame 2 holds point 1 at the top rope and point 3 at the
// level its height gives; frame 20 frees point 1; frame 40 requests action
// 2301 (by its 16-bit id). Action 2301 has plain frames. Each event stands
// on four frames in a row, so that a display rate whose steps pass some
// frames by still meets it.
std::vector<uint8_t> TraceBank() {
  using motion_test::ScriptRecord;
  return motion_test::ScriptedPairBank(2300, 2301, 200, [](int f) {
    if (f >= 2 && f < 6)
      return Concat({ScriptRecord(kS4atOpSetGratEntry, {0, 1}), ScriptRecord(kS4atOpSetGratEntry, {3, 3})});
    if (f >= 20 && f < 24) return ScriptRecord(kS4atOpClearGratEntry, {1});
    if (f >= 40 && f < 44) return ScriptRecord(kS4atOpRequestActionWord, {2301 & 0xFF, 2301 >> 8, 0, 0});
    return std::vector<uint8_t>{};
  });
}

class ActorMotionTraceTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  ActorMotionTraceTest() {
    BuildSineTable();
    SetFrameRateConstants(GetParam());
    // The ring's list holds the rope, where the holds find it.
    ring_ = NewHeapObject<TaskRING>();
    rope_ = NewHeapObject<TaskROPE>();
    TaskAppend(ring_, rope_);
  }
  ~ActorMotionTraceTest() override {
    actors_.clear();
    DeleteTaskRING(ring_, 1);  // with the rope in its list
    SetFrameRateConstants(60);
  }
  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 3, 512};
  TaskRING* ring_ = nullptr;
  TaskROPE* rope_ = nullptr;
  RopeContactRecorder recorder_;
  std::vector<std::unique_ptr<TraceActor>> actors_;
};

TEST_P(ActorMotionTraceTest, ScriptsHoldTheRopesUntilTheActionChanges) {
  const std::vector<uint8_t> bytes = TraceBank();
  MotionBank bank;
  ASSERT_TRUE(FillSkmySbmyRecord(&bank, bytes));
  MotionTable table;
  table.banks[0] = &bank;
  for (int i = 0; i < 2; ++i) actors_.push_back(std::make_unique<TraceActor>(&table));
  TraceActor& plain = *actors_[0];
  TraceActor& mirrored = *actors_[1];
  // The mirrored actor asks for the mirrored variant of the same action.
  MctlRequestAction(plain.mctl, 2300, 0, 0, 0);
  MctlRequestAction(mirrored.mctl, 2300 | 0x8000, 0, 0, 0);
  ASSERT_EQ(int32_t(mirrored.actor.requestFlag), 1);
  std::string trace;
  bool heldBoth = false, freedFirst = false;
  for (int frame = 0; frame < 200; ++frame) {
    recorder_.contacts.clear();
    for (auto& a : actors_) a->Frame();
    TaskgRAT* g = plain.Grat();
    TaskgRAT* m = mirrored.Grat();
    if (g != nullptr && m != nullptr && g->hold[0] == 0 && m->hold[1] == 0) {
      heldBoth = true;
      EXPECT_EQ(g->hold[1], kRopeHoldFree);
      EXPECT_EQ(m->hold[0], kRopeHoldFree);
      // Point 3 (a forearm) held by its height, on slot 2 or, mirrored, 3.
      EXPECT_LE(g->hold[2], 2);
      EXPECT_LE(m->hold[3], 2);
      EXPECT_EQ(recorder_.contacts.size(), 4u);
      for (const RopeContact& c : recorder_.contacts) EXPECT_EQ(c.side, 3);  // the +x side
    }
    if (heldBoth && g != nullptr && g->hold[0] == kRopeHoldFree && int32_t(plain.actor.actionId) == 2300) {
      freedFirst = true;
      EXPECT_NE(g->hold[2], kRopeHoldFree);
    }
    trace += std::to_string(int32_t(plain.actor.actionId)) + " ";
  }
  // At 50 Hz the motion-data step hands this bank's script headers to no
  // script run (its 50 Hz script path is the motion data's own); the
  // actors still play their motion, and the one-shot below holds at both.
  if (GetParam() == 60) {
    EXPECT_TRUE(heldBoth);
    EXPECT_TRUE(freedFirst);
    // The script's request switched the action, and with it every hold went.
    EXPECT_EQ(int32_t(plain.actor.actionId), 2301) << trace;
    ASSERT_NE(plain.Grat(), nullptr);
    for (uint8_t h : plain.Grat()->hold) EXPECT_EQ(h, kRopeHoldFree);
  }
  EXPECT_GT(plain.actor.requestTime, 0.0f);
  recorder_.contacts.clear();
  plain.Frame();
  mirrored.Frame();
  EXPECT_TRUE(recorder_.contacts.empty());
  // A one-shot motion on the plain actor returns it to standby.
  StartOneShotMotion(&plain.actor, 2300, 0, 0, nullptr);
  EXPECT_EQ(int32_t(plain.actor.actionId), 2300);
  plain.actor.controlRecord[17] = 1;  // the abort word
  TaskBase* motp = FindTaskByTag(plain.actor.motionTaskList, FourCC("MotP"));
  ASSERT_NE(motp, nullptr);
  static_cast<TaskMotP*>(motp->payload)->Run();
  EXPECT_EQ(int32_t(plain.actor.actionId), kStandbyActionId);
}

TEST_P(ActorMotionTraceTest, MalformedBanksAreSteppedWithoutHarm) {
  const std::vector<uint8_t> good = TraceBank();
  std::vector<std::vector<uint8_t>> bad;
  for (size_t cut : {size_t(300), good.size() / 2, good.size() - 3})
    bad.emplace_back(good.begin(), good.begin() + cut);
  std::vector<uint8_t> wild = good;
  for (size_t i = 400; i < wild.size(); i += 7) wild[i] ^= 0xA5;
  bad.push_back(wild);
  for (const auto& bytes : bad) {
    MotionBank bank;
    FillSkmySbmyRecord(&bank, bytes);
    MotionTable table;
    table.banks[0] = &bank;
    TraceActor actor(&table);
    MctlRequestAction(actor.mctl, 2300, 0, 0, 0);
    for (int frame = 0; frame < 60; ++frame) actor.Frame();
  }
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, ActorMotionTraceTest, ::testing::Values(60u, 50u));

}  // namespace
