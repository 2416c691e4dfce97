// The engagement task: the start test, the gauge mode with the pad's part
// commands up to stage 4, the scripted schedule against the bout's count,
// the facade slots raised toward their targets and restored, and the end of
// the engagement with its marks cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/tests/debug_log_capture.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/flag_predicates.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/settled_result.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/pad/task_gpad.h"
#include "match/sound/record_host.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/record_facade.h"
#include "match/tasks/task_dwmg.h"
#include "match/tests/fighter_test_support.h"
#include "match/ynav_manager.h"

namespace {

using namespace task_data;

class ScriptableActor : public Actor {
 public:
  int32_t IsComputerActor() override { return automatic; }
  int32_t automatic = 0;
};

std::map<uint32_t, uint32_t> gSlots;
std::vector<uint32_t> gEffects;

class DwmgTest : public fighter_test::FighterTest {
 protected:
  DwmgTest() : host_(0) {
    a_.opponent = &b_;
    b_.opponent = &a_;
    // The pad of the initiator reads a device of its own.
    entries_[0] = &device_;
    registry_.entries = entries_;
    registry_.config.count = 1;
    gIndexedRegistry = &registry_;
    pad_ = CreateTaskgPAD(&a_);
    TaskAppend(&a_.taskRoot, pad_);
    // The game data: the award entry of the pair table (amount, bases,
    // interval) and level steps of 10.
    award_.assign(28, 0);
    award_[16] = 40;
    award_[25] = 20;
    award_[26] = 10;
    award_[27] = 2;
    pair_ = {0, 28, award_.data(), award_.data(), 0, 0, nullptr};
    tables_.pairTable = &pair_;
    steps_[0] = {{10, 10, 10, 10}};
    steps_[1] = {{0, 0, 0, 0}};
    table26_ = {0, 2, steps_};
    tables_.engagementStepTable = &table26_;
    gSlotDataTables = &tables_;
    gSlots = {{3, 60}, {1, 50}};
    gEffects.clear();
    gRecordHost = &host_;
    gRecordFacadePorts.getPercentSlot = [](uint32_t i) { return gSlots[i]; };
    gRecordFacadePorts.setPercentSlotB = [](uint32_t i, uint32_t v) { gSlots[i] = v; };
    gRecordFacadePorts.startEffect = [](uint32_t id) {
      gEffects.push_back(id);
      return uint16_t(7);
    };
    gRecordFacadePorts.canStopEffect = [] { return 1u; };
    gRecordFacadePorts.stopEffect = [](uint16_t) { gEffects.push_back(0); };
  }
  ~DwmgTest() override {
    DeleteTaskList(a_.auxTaskList);
    DeleteTaskList(b_.auxTaskList);
    DeleteTask(pad_, 1);
    tables_.pairTable = nullptr;
    tables_.engagementStepTable = nullptr;
    gSlotDataTables = nullptr;
    gRecordHost = nullptr;
    gRecordFacadePorts = {};
    registry_.entries = nullptr;
    registry_.config.count = 0;
    gIndexedRegistry = nullptr;
  }
  // One frame: the pad reads the buttons, then the task runs.
  void Frame(TaskDWMG* task, uint32_t buttons) {
    device_.buttons = buttons;
    GpadUpdate(pad_);
    DwmgUpdate(task);
  }

  SoundSystem host_;
  ButtonState device_;
  ButtonState* entries_[1] = {};
  IndexedRegistry registry_{nullptr};
  TaskgPAD* pad_ = nullptr;
  std::vector<uint32_t> award_;
  DataPairTable pair_{};
  EngagementStepRecord steps_[2];
  SlotDataTable<EngagementStepRecord> table26_{};
  SlotDataTables tables_;
  ScriptableActor a_, b_;
};

TEST_F(DwmgTest, TheStartTestRefusesEngagedOrFinishedActors) {
  a_.actionId = 2050;
  a_.actionSubState = 1;
  EXPECT_EQ(TryStartEngagement(&a_), 1);
  a_.actionSubState = 0;
  a_.gradeWordC = 3;  // condition word 1 at the finishing level
  EXPECT_EQ(TryStartEngagement(&a_), 1);
  a_.gradeWordC = 0;
  EXPECT_EQ(TryStartEngagement(&a_), 0);
  ASSERT_NE(GetTaskDWMG(&a_), nullptr);
  EXPECT_EQ(a_.engagementRole, 1);
  EXPECT_EQ(b_.engagementRole, 2);
  EXPECT_EQ(TryStartEngagement(&a_), 1);  // engaged already
  EXPECT_EQ(CreateTaskDWMG(&a_, &b_), 0);
}

// The 'DWMG' members of the actor's second list.
int DwmgMembers(const Actor& a) {
  int n = 0;
  for (const TaskBase* m = a.auxTaskList != nullptr ? a.auxTaskList->next : nullptr; m != nullptr;
       m = m->next)
    n += m->tag == kTagDWMG ? 1 : 0;
  return n;
}

// The navigation code's engagement check starts an engagement only for a
// free fighter: not engaged, without a bout result, its condition words not
// at the finishing level, not held in 2051 nor past 2050's first state.
TEST_F(DwmgTest, TheEngagementCheckEngagesOnlyAFreeFighter) {
  struct Case {
    const char* what;
    int32_t role;
    uint8_t result;
    int32_t words[3];  // condition words 1, 2, 3
    int32_t action, state;
    bool engages;
  } cases[] = {
      {"free", 0, 0, {0, 0, 0}, 2000, 0, true},
      {"engaged already", 2, 0, {0, 0, 0}, 2000, 0, false},
      {"with a bout result", 0, 1, {0, 0, 0}, 2000, 0, false},
      {"condition word 1 at 3", 0, 0, {3, 0, 0}, 2000, 0, false},
      {"condition words 2 and 3 at 3", 0, 0, {0, 3, 3}, 2000, 0, false},
      {"condition word 2 alone at 3", 0, 0, {0, 3, 0}, 2000, 0, true},
      {"condition word 3 alone at 3", 0, 0, {0, 0, 3}, 2000, 0, true},
      {"condition word 1 at 2", 0, 0, {2, 0, 0}, 2000, 0, true},
      {"held in 2051", 0, 0, {0, 0, 0}, 2051, 0, false},
      {"going down in 2050", 0, 0, {0, 0, 0}, 2050, 0, true},
      {"down in 2050, state 7", 0, 0, {0, 0, 0}, 2050, 7, false},
      {"down in 2050, state 1", 0, 0, {0, 0, 0}, 2050, 1, false},
      {"in 2089", 0, 0, {0, 0, 0}, 2089, 0, true},
  };
  for (const Case& c : cases) {
    a_.engagementRole = c.role;
    a_.resultByte = c.result;
    a_.gradeWordC = c.words[0];
    a_.gradeWordA = c.words[1];
    a_.gradeWordB = c.words[2];
    a_.actionId = c.action;
    a_.actionSubState = c.state;
    EXPECT_EQ(ActorByteCheckA(&a_), c.engages ? 0 : 1) << c.what;
    EXPECT_EQ(DwmgMembers(a_), c.engages ? 1 : 0) << c.what;
    if (TaskDWMG* task = GetTaskDWMG(&a_)) {
      EXPECT_EQ(task->opponent, &b_) << c.what;
      EXPECT_EQ(b_.engagementRole, 2) << c.what;
      DeleteTaskDWMG(task, 1);
    }
    EXPECT_EQ(b_.engagementRole, 0) << c.what;
  }
  EXPECT_EQ(ActorByteCheckA(nullptr), 1);
}

// A fighter gets one engagement against its opponent: the next checks, in
// the same frame or later, make no second task, even once its role word no
// longer says it is engaged; without an opponent there is none.
TEST_F(DwmgTest, TheEngagementCheckMakesOneTaskAgainstTheOpponent) {
  a_.actionId = 2089;
  EXPECT_EQ(ActorByteCheckA(&a_), 0);
  TaskDWMG* task = GetTaskDWMG(&a_);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->actor, &a_);
  EXPECT_EQ(task->opponent, &b_);
  EXPECT_EQ(ActorByteCheckA(&a_), 1);
  a_.engagementRole = 0;
  a_.actionId = 2089;
  EXPECT_EQ(ActorByteCheckA(&a_), 0);
  EXPECT_EQ(DwmgMembers(a_), 1);
  EXPECT_EQ(GetTaskDWMG(&a_), task);
  EXPECT_EQ(DwmgMembers(b_), 0);  // the opponent's list holds none
  DeleteTaskDWMG(task, 1);

  a_.opponent = nullptr;
  a_.actionId = 2089;
  EXPECT_EQ(ActorByteCheckA(&a_), 0);
  EXPECT_EQ(DwmgMembers(a_), 0);
  EXPECT_EQ(a_.engagementRole, 0);
}

// The debug log names the fighter and its opponent as the engagement
// begins (and what it begins from: the rating and the parts), reaches a
// stage, changes its phase and is over: ended by leaving the held action,
// or released once the fighter has a bout result.
TEST_F(DwmgTest, TheEngagementsStartStagesPhasesAndEndReachTheDebugLog) {
  engine_test::DebugLogCapture log;
  a_.tableIndex = 1;
  b_.tableIndex = 0;
  struct Case {
    uint8_t result;
    std::vector<std::string> expected;
  } cases[] = {
      {0,
       {"engagement: fighter 1 against fighter 0: begins (gauge)",
        "engagement: fighter 1 against fighter 0: stage 1",
        "engagement: fighter 1 against fighter 0: hold -> ending (stage 1)",
        "engagement: fighter 1 against fighter 0: over in the ending phase (stage 1)"}},
      {1,
       {"engagement: fighter 1 against fighter 0: begins (gauge)",
        "engagement: fighter 1 against fighter 0: hold -> release (stage 0)",
        "engagement: fighter 1 against fighter 0: over in the release phase (stage 0)"}},
  };
  for (const Case& c : cases) {
    log.Clear();
    a_.actionId = 2050;
    a_.actionSubState = 0;
    ASSERT_EQ(ActorByteCheckA(&a_), 0);
    TaskDWMG* task = GetTaskDWMG(&a_);
    ASSERT_NE(task, nullptr);
    if (c.result == 0) {
      a_.actionId = 2080;  // held
      Frame(task, 0);
      task->gauge = int32_t(kDwmgPartMaximum);  // a part's worth of points
      Frame(task, 0x1);                         // part 2 chosen
      for (int f = 0; f < 12 && task->stage == 0; ++f) Frame(task, 0);
      a_.actionId = 2300;  // up again
    } else {
      // Down in the held action's first state: the finishing motion.
      a_.actionId = 2051;
      a_.actionSubState = 0;
    }
    a_.resultByte = c.result;
    for (int f = 0; f < 4 && GetTaskDWMG(&a_) != nullptr; ++f) Frame(GetTaskDWMG(&a_), 0);
    EXPECT_EQ(GetTaskDWMG(&a_), nullptr);
    a_.resultByte = 0;
    std::vector<std::string> lines = log.LinesStartingWith("engagement: ");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("engagement: fighter 1 against fighter 0: rating 0, parts ", 0), 0u) << lines[1];
    lines.erase(lines.begin() + 1);
    EXPECT_EQ(lines, c.expected);
  }
}

TEST_F(DwmgTest, ThePadsPartCommandsFillTheFourStagesAndTheSlotsAreRestored) {
  ASSERT_EQ(CreateTaskDWMG(&a_, &b_), 1);
  TaskDWMG* task = GetTaskDWMG(&a_);
  ASSERT_NE(task, nullptr);
  // The facade slots start at their award bases.
  EXPECT_EQ(gSlots[3], 20u);
  EXPECT_EQ(gSlots[1], 10u);
  EXPECT_EQ(task->scenePercentStepA, (60u - 20u) >> 2);
  EXPECT_EQ(a_.recordR2Word, 1u);
  // A rating of 0 takes one off a part at each of the sixteen draws.
  float sum = 0.0f;
  for (float p : task->parts) sum += p;
  EXPECT_EQ(sum, 4 * 999.0f - 16.0f);
  a_.actionId = 2080;  // held
  // Part commands 8, 9, 10, 11 (buttons 0..3) choose parts 2, 3, 1, 0; a
  // command whose part is done lets the next one choose.
  const uint32_t presses[4] = {0x1, 0x3, 0x7, 0xF};
  for (uint32_t stage = 0; stage < 4; ++stage) {
    Frame(task, 0);
    task->gauge = int32_t(kDwmgPartMaximum);  // a part's worth of points fills any part
    Frame(task, presses[stage]);
    EXPECT_EQ(task->mode, TaskDWMG::kDwmgPartFillMode) << stage;
    for (int f = 0; f < 12 && task->stage == stage; ++f) Frame(task, 0);
    EXPECT_EQ(task->stage, stage + 1);
    EXPECT_EQ(int32_t(a_.actionSubState), kDwmgStageMotions[stage]);
    // The fill stays shown (part-fill mode) until the display clears the
    // actor's blend flag.
    Frame(task, 0);
    EXPECT_EQ(task->mode, TaskDWMG::kDwmgPartFillMode);
    a_.gaugeHighlightMode = 0;
    Frame(task, 0);
    EXPECT_EQ(task->mode, TaskDWMG::kDwmgGaugeMode);
  }
  EXPECT_EQ(task->partDone[0] + task->partDone[1] + task->partDone[2] + task->partDone[3], 4u);
  EXPECT_NE(std::find(gEffects.begin(), gEffects.end(), kDwmgFillEffect), gEffects.end());
  EXPECT_NE(std::find(gEffects.begin(), gEffects.end(), kDwmgStageEffect), gEffects.end());
  // The slots rose toward step x stage + base, one every interval.
  for (int f = 0; f < 200; ++f) Frame(task, 0);
  EXPECT_EQ(gSlots[3], task->scenePercentStepA * 4 + 20u);
  // Leaving the held action ends the engagement: the task goes, the slots
  // come back, the marks are cleared and both actors get a 'DmyP' task.
  a_.actionId = 2300;
  Frame(task, 0);  // the hold ends: the ending phase runs next frame
  Frame(task, 0);
  EXPECT_EQ(GetTaskDWMG(&a_), nullptr);
  EXPECT_EQ(gSlots[3], 60u);
  EXPECT_EQ(gSlots[1], 50u);
  EXPECT_EQ(a_.engagementRole, 0);
  EXPECT_EQ(b_.engagementRole, 0);
  EXPECT_EQ(a_.recordR2Word, 0u);
  EXPECT_NE(FindTaskByTag(a_.auxTaskList, kTagDmyP), nullptr);
  EXPECT_NE(FindTaskByTag(b_.auxTaskList, kTagDmyP), nullptr);
}

TEST_F(DwmgTest, TheGaugeCountsPointsByLevelWidths) {
  CreateTaskDWMG(&a_, &b_);
  TaskDWMG* task = GetTaskDWMG(&a_);
  a_.actionId = 2080;
  // Holding one code gives one point at the first press only.
  a_.inputCode = 3;
  for (int f = 0; f < 5; ++f) DwmgGaugeStep(task);
  EXPECT_EQ(task->gauge, 1);
  a_.inputCode = -1;
  DwmgGaugeStep(task);
  a_.inputCode = 3;
  DwmgGaugeStep(task);
  EXPECT_EQ(task->gauge, 2);
  // Level steps are widths: 10 gives 0, 11 gives 1, 41 gives 4.
  for (const auto& [gauge, level] :
       std::vector<std::pair<int32_t, int32_t>>{{10, 0}, {11, 1}, {21, 2}, {41, 4}}) {
    task->gauge = gauge;
    a_.inputCode = 3;  // held: no point
    DwmgGaugeStep(task);
    EXPECT_EQ(a_.gaugeLevel, level) << gauge;
  }
  a_.inputBlockedWord = 1;
  task->gauge = 0;
  a_.inputCode = -1;
  DwmgGaugeStep(task);
  a_.inputCode = 2;
  DwmgGaugeStep(task);
  EXPECT_EQ(task->gauge, 0);  // blocked input gives no points
}

// The stick, turned: the pad task's stick index is the initiator's input
// code, so each turn of an eighth scores the transition table's entry for
// the sector it left (row) and the one it reached (column); the first push
// scores one point, a jump whose entry is 0 scores nothing and keeps the
// sector it left, and a released stick lets the next push score again.
TEST_F(DwmgTest, TurningTheStickScoresTheTransitionPointsOfEachTurn) {
  CreateTaskDWMG(&a_, &b_);
  TaskDWMG* task = GetTaskDWMG(&a_);
  a_.actionId = 2080;
  // Row and column told apart: 1 + 8 x row + column, except the jumps
  // across of three sectors, which score nothing.
  for (uint32_t o = 0; o < 8; ++o)
    for (uint32_t t = 0; t < 8; ++t) {
      const uint32_t d = (t + 8 - o) % 8;
      task->transitionPoints[o * 8 + t] = d == 3 || d == 5 ? 0 : 1 + 8 * o + t;
    }
  // One frame: the stick at `degrees` (none when negative), the pad's
  // update (group 7), then the gauge.
  const auto frame = [&](float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float x = degrees < 0 ? 0.0f : std::cos(r), y = degrees < 0 ? 0.0f : std::sin(r);
    SetValueFloat(&device_, 0x11, x > 0 ? x : 0.0f);
    SetValueFloat(&device_, 0x13, x < 0 ? -x : 0.0f);
    SetValueFloat(&device_, 0x10, y > 0 ? y : 0.0f);
    SetValueFloat(&device_, 0x12, y < 0 ? -y : 0.0f);
    GpadUpdate(pad_);
    EXPECT_EQ(a_.inputCode, pad_->stickIndex);
    DwmgGaugeStep(task);
    return pad_->stickIndex;
  };
  EXPECT_EQ(frame(-1.0f), -1);
  EXPECT_EQ(task->gauge, 0);
  // A full turn, an eighth a frame: eight sectors, each one on from the last.
  int32_t expected = 0;
  int32_t before = -1;
  std::vector<int32_t> sectors;
  for (int k = 0; k <= 8; ++k) {
    const int32_t now = frame(float(45 * k));
    ASSERT_NE(now, -1) << k;
    expected += before == -1 ? 1 : int32_t(task->transitionPoints[before * 8 + now]);
    if (before != -1) {
      const int32_t step = (now - before + 8) % 8;
      EXPECT_TRUE(step == 1 || step == 7) << before << " to " << now;
    }
    EXPECT_EQ(task->gauge, expected) << k;
    EXPECT_EQ(task->previousInput, now);
    sectors.push_back(now);
    before = now;
  }
  std::sort(sectors.begin(), sectors.end());
  EXPECT_EQ(std::unique(sectors.begin(), sectors.end()) - sectors.begin(), 8);
  // Held there: nothing more.
  frame(360.0f);
  EXPECT_EQ(task->gauge, expected);
  // A jump of three eighths scores nothing; the sector left stays the one
  // the next turn is counted from.
  const int32_t left = before;
  const int32_t across = frame(360.0f + 135.0f);
  EXPECT_EQ(task->transitionPoints[left * 8 + across], 0u);
  EXPECT_EQ(task->gauge, expected);
  EXPECT_EQ(task->previousInput, left);
  // Released and pushed again where it was: one point.
  frame(-1.0f);
  EXPECT_EQ(a_.inputCode, -1);
  frame(360.0f);
  EXPECT_EQ(task->gauge, expected + 1);
}

TEST_F(DwmgTest, AnAutomaticActorFollowsTheScriptedScheduleOfTheCount) {
  a_.automatic = 1;
  BoutOutcomeTask* bout = CreateBoutOutcomeTask();
  CreateTaskDWMG(&a_, &b_);
  TaskDWMG* task = GetTaskDWMG(&a_);
  ASSERT_EQ(task->scripted, 1u);
  a_.actionId = 2080;
  for (uint32_t stage = 0; stage < 4; ++stage) {
    bout->count = int32_t(task->scriptedThresholds[stage]) - 1;
    Frame(task, 0);
    EXPECT_EQ(task->stage, stage);
    bout->count = int32_t(task->scriptedThresholds[stage]);
    Frame(task, 0);
    EXPECT_EQ(task->stage, stage + 1);
  }
  DestroyBoutOutcomeTask();
}

TEST_F(DwmgTest, ARoundEndCodeDeletesTheTaskAtOnce) {
  CreateTaskDWMG(&a_, &b_);
  SettledResult::SetHow(RoundEnd::kRoundTimeUp);
  DwmgUpdate(GetTaskDWMG(&a_));
  EXPECT_EQ(GetTaskDWMG(&a_), nullptr);
  EXPECT_EQ(gSlots[3], 60u);
  SettledResult::SetHow(RoundEnd::kNone);
}

}  // namespace
