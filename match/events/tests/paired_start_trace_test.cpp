// Two partnered fighters playing a written motion bank at 60 Hz: a script
// header's paired start switches both to the paired action in the frame it
// is met, and the actors then play that action's own frames.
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
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/task_tags.h"
#include "match/tests/motion_bank_recipes.h"
#include "match/tests/motion_step_actor.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

// A fighter with the motion tasks and the actor script task.
struct Fighter : motion_test::MotionStepActor {
  explicit Fighter(const MotionTable* table) : MotionStepActor(table, {.actorScriptTask = true}) {}
};

// Action 2400: frames 10-13 start the paired action 2401. Action 2401 has
// plain frames.
std::vector<uint8_t> PairedBank() {
  return motion_test::ScriptedPairBank(2400, 2401, 100, [](int f) {
    if (f >= 10 && f < 14)
      return motion_test::ScriptRecord(kS4atOpPairedActionStart, {2401 & 0xFF, 2401 >> 8});
    return std::vector<uint8_t>{};
  });
}

TEST(PairedStartTrace, TheScriptSwitchesBothPartners) {
  engine_test::ArenaHeaps heaps{size_t(32) << 20, 3, 512};
  BuildSineTable();
  SetFrameRateConstants(60);
  const std::vector<uint8_t> bytes = PairedBank();
  MotionBank bank;
  ASSERT_TRUE(FillSkmySbmyRecord(&bank, bytes));
  MotionTable table;
  table.banks[0] = &bank;
  auto first = std::make_unique<Fighter>(&table);
  auto second = std::make_unique<Fighter>(&table);
  first->actor.partner = &second->actor;
  second->actor.partner = &first->actor;
  MctlRequestAction(first->mctl, 2400, 0, 0, 0);
  MctlRequestAction(second->mctl, 2100, 0, 0, 0);
  std::string trace;
  int switchedAt = -1;
  for (int frame = 0; frame < 60; ++frame) {
    first->Frame();
    second->Frame();
    if (switchedAt < 0 && int32_t(first->actor.actionId) == 2401) switchedAt = frame;
    trace += std::to_string(int32_t(first->actor.actionId)) + "/" +
             std::to_string(int32_t(second->actor.actionId)) + " ";
  }
  ASSERT_GE(switchedAt, 0) << trace;
  // The data frame of the event is met after twenty display frames (two
  // display frames a data frame).
  EXPECT_GE(switchedAt, 18) << trace;
  EXPECT_LE(switchedAt, 22) << trace;
  EXPECT_EQ(int32_t(first->actor.actionId), 2401) << trace;
  EXPECT_EQ(int32_t(second->actor.actionId), 2401) << trace;
  // The paired action plays on from its start: its time has moved on.
  EXPECT_GT(first->actor.requestTime, 0.0f);
  first->actor.partner = nullptr;
  second->actor.partner = nullptr;
}

}  // namespace
