/*
 * Runs screen and pad tasks by hand, one frame part at a time, and checks what each writes to
 * shared objects and when it ends. The fixture points the globals at its own screen-effect object,
 * display timing and task list, so a task built by a test finds them as it would in a scene. A
 * test builds a task, calls its part's `Run` once for each frame, then reads the effect, the pad
 * word or the list. A run can delete its own task, so the end of a task is read from the list or
 * from what it leaves behind, not through the old pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "match/arena/bout/bout_data.h"
#include "match/arena/bout/bout_ports.h"
#include "match/arena/bout/stage_effect_command.h"
#include "match/arena/bout/task_cmsl.h"
#include "match/arena/bout/task_cobl.h"
#include "match/arena/bout/task_ggsf.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/bout/task_ynav.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/blend_table_holder.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "render/display_timing.h"
#include "render/views/screen_effect_object.h"

namespace {

using arena_test::ArenaTest;

// A screen-effect object, the display timing at 60 Hz on a 1280x720
// screen, and the scene's task list.
class ScreenTaskTest : public ArenaTest {
 protected:
  // The timing block is a global, so it is copied before it is overwritten and put back by the
  // destructor. `sceneRoot_` is only the head of the list: tasks are linked behind it.
  ScreenTaskTest() {
    savedTiming_ = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.width = 1280;
    gDisplayTiming.height = 720;
    gDisplayTiming.frameStep = 1.0f / 60.0f;
    gScreenEffectObject = &effect_;
    holder_.first = &sceneRoot_;
    GlobalTaskList = &holder_;
    gBoutPorts = BoutPorts{};
  }
  // Tasks still in the scene list are deleted first, while the effect object and the test timing
  // are in place. The global words are cleared last so that no level or hold reaches the next
  // test.
  ~ScreenTaskTest() override {
    DeleteTaskList(&sceneRoot_);
    DestroyTaskSTFL();
    GlobalTaskList = nullptr;
    gScreenEffectObject = nullptr;
    gDisplayTiming = savedTiming_;
    gBlendTableHolder = nullptr;
    gBoutPorts = BoutPorts{};
    levelOutput = 0;
    cmslHoldWord = 0;
  }
  // Counting starts behind the head, so the head's own tag is never counted. A null list gives 0.
  template <typename T>
  int32_t Count(TaskBase* list, uint32_t tag) {
    int32_t n = 0;
    for (TaskBase* m = list != nullptr ? list->next : nullptr; m != nullptr; m = m->next) n += m->tag == tag;
    return n;
  }
  DisplayTimingBlock savedTiming_{};
  ScreenEffectObject effect_;
  TaskBase sceneRoot_{0};
  GlobalTaskListHolder holder_;
};

// --- 'gGsf' -----------------------------------------------------------------------------

class GsfTest : public ScreenTaskTest {
 protected:
  // The 'STFL' task must exist before the 'gGsf' task, which is made inside it. With the base
  // index at 0, blends start from the entry with id 10.
  GsfTest() {
    entries_[0] = {10, {1.0f, 2.0f, 3.0f}};
    entries_[1] = {11, {5.0f, 6.0f, 7.0f}};
    entries_[2] = {12, {-1.0f, 0.0f, 9.0f}};
    for (int i = 0; i < 3; ++i) pointers_[i] = &entries_[i];
    table_.entries = pointers_;
    table_.count = 3;
    gBlendTableHolder = &table_;
    GetGameStatics()->SetS32(GameStaticsLayout::kBaseEntryIndex, 0);
    CreateTaskSTFL();
    GetOrCreateTaskgGsf(GetTaskSTFL());
    task_ = FindTaskgGsf();
  }
  // The table holds pointers to these entries, so they are members and live as long as the
  // fixture.
  BlendEntry entries_[3];
  const BlendEntry* pointers_[3];
  BlendTableHolder table_;
  TaskgGsf* task_;
};

TEST_F(GsfTest, OneTaskIsMadeInTheContainer) {
  ASSERT_NE(task_, nullptr);
  EXPECT_EQ(task_->entryIndex, -1);
  EXPECT_EQ(task_->blendLevel, kGsfRest);
  EXPECT_EQ(static_cast<GsfJobPart*>(task_)->group, 0);
  // A second request finds the task already in the container and makes no other. The later call
  // with a null container only has to return.
  GetOrCreateTaskgGsf(GetTaskSTFL());
  EXPECT_EQ(Count<TaskgGsf>(GetTaskSTFL(), kTaggGsf), 1);
  GetOrCreateTaskgGsf(nullptr);
}

TEST_F(GsfTest, EntriesAreSelectedWithinTheTableLimit) {
  struct Case {
    int32_t n;
    int32_t entry;  // expected entryIndex afterwards
  };
  // The argument counts from 1: 2 selects index 1, and 0 selects none, stored as -1. The limit is
  // 16, not the three entries of this table. The order of the cases matters: 17 and -1 are
  // refused, which shows only because the 15 of the case before them stays.
  for (Case c : {Case{2, 1}, Case{0, -1}, Case{16, 15}, Case{17, 15}, Case{-1, 15}}) {
    SCOPED_TRACE(c.n);
    task_->blendLevel = 0.5f;
    SetGsfEntry(c.n);
    EXPECT_EQ(task_->entryIndex, c.entry);
  }
  // An accepted selection puts the level back to rest, so a new blend starts from the base entry
  // again.
  SetGsfEntry(1);
  EXPECT_EQ(task_->blendLevel, kGsfRest);
}

TEST_F(GsfTest, ARisingBlendMixesTheEntriesAndStopsAtTheTop) {
  SetGsfEntry(2);  // entry 1
  SetGsfStep(0.25f);
  task_->GsfJobPart::Run();
  EXPECT_EQ(task_->blendLevel, 0.25f);
  EXPECT_EQ(effect_.blendWord, 11u);
  // A quarter of the way from (1, 2, 3) to (5, 6, 7) is (2, 3, 4), which is then scaled. The id is
  // not mixed: it is that of the selected entry, 11, from the first step on.
  for (int j = 0; j < 3; ++j) {
    float b = entries_[0].values[j], e = entries_[1].values[j];
    EXPECT_EQ(effect_.blendValues[j], kGsfScale * std::fma(e - b, 0.25f, b)) << j;
  }
  // Three of these runs take the level from 0.25 to 1.0. The other two show that it stays at the
  // top and that the step has gone back to rest.
  for (int i = 0; i < 5; ++i) task_->GsfJobPart::Run();
  EXPECT_EQ(task_->blendLevel, kGsfHigh);
  EXPECT_EQ(task_->blendStep, kGsfRest);
  EXPECT_EQ(effect_.blendValues[0], kGsfScale * entries_[1].values[0]);
}

TEST_F(GsfTest, AFallingBlendClearsTheSelection) {
  SetGsfEntry(3);
  // The level is set after the selection because selecting resets it. The first run gives 0.5 -
  // 0.375 = 0.125, still above rest, so the entry stays. The second would give -0.25, so the level
  // is held at rest, the selection is dropped and the base entry's id and values are written.
  task_->blendLevel = 0.5f;
  SetGsfStep(-0.375f);
  task_->GsfJobPart::Run();
  EXPECT_EQ(task_->entryIndex, 2);
  task_->GsfJobPart::Run();  // below the rest level
  EXPECT_EQ(task_->entryIndex, -1);
  EXPECT_EQ(task_->blendLevel, kGsfRest);
  EXPECT_EQ(task_->blendStep, kGsfRest);
  EXPECT_EQ(effect_.blendWord, 10u);
  EXPECT_EQ(effect_.blendValues[2], kGsfScale * 3.0f);
}

TEST_F(GsfTest, AtRestTheLevelStaysAndIndicesOutsideTheTableWriteNothing) {
  // No step has been set, so a run leaves the level where the test put it.
  task_->blendLevel = 0.75f;
  task_->GsfJobPart::Run();
  EXPECT_EQ(task_->blendLevel, 0.75f);
  // An entry index below -1 blends towards entry 0.
  task_->entryIndex = -5;
  task_->GsfJobPart::Run();
  EXPECT_EQ(effect_.blendWord, 10u);
  // 99 is no entry's id, so a write by the next runs would show. Base index 3 is one past the last
  // entry, and later selected index 7 is past it too; either one alone stops the write.
  effect_.blendWord = 99;
  GetGameStatics()->SetS32(GameStaticsLayout::kBaseEntryIndex, 3);
  task_->GsfJobPart::Run();
  EXPECT_EQ(effect_.blendWord, 99u);
  GetGameStatics()->SetS32(GameStaticsLayout::kBaseEntryIndex, 0);
  task_->entryIndex = 7;
  task_->GsfJobPart::Run();
  EXPECT_EQ(effect_.blendWord, 99u);
}

// --- 'COBL' -----------------------------------------------------------------------------

// The stage effect command: the 'CMSL' codes with the display rate's frame
// scaling, code 2's colour effect on the unscaled duration, the 'gGsf'
// codes, and the codes that do nothing.
TEST_F(GsfTest, TheStageEffectCommandScalesByTheDisplayRate) {
  // The expected frames follow 60 over the rate in whole numbers: 30 Hz doubles 10 to 20, 25 Hz
  // doubles 7 to 14 and not to 16.8, and 50 Hz leaves 7 as it is.
  struct Case {
    uint32_t rate;
    int32_t code, duration;
    float frames, strength;
  } cmsl[] = {{60, 0, 10, 10.0f, bout_data::kStageEffectStrength},
              {30, 3, 10, 20.0f, 0.0f},
              {25, 4, 7, 14.0f, bout_data::kStageEffectDimStrength},
              {50, 4, 7, 7.0f, bout_data::kStageEffectDimStrength}};
  for (const Case& c : cmsl) {
    gDisplayTiming.frameRate = c.rate;
    RunStageEffectCommand(c.code, c.duration);
    TaskBase* m = FindGlobalTask(kTagCMSL);
    ASSERT_NE(m, nullptr) << c.code;
    auto* task = static_cast<TaskCMSL*>(m->payload);
    EXPECT_EQ(task->duration, c.frames) << c.rate << " " << c.code;
    EXPECT_EQ(effect_.effectValue, c.strength);
    // Each pass deletes its task, so the next lookup can only find the one made by its own
    // command.
    DeleteTask(task, 1);
  }
  // Code 30: the rate over the scaled frames, over 1 for a duration of 0.
  gDisplayTiming.frameRate = 30;
  // At 30 Hz a duration of 4 becomes 8 frames, the divisor expected here. A duration of 0 divides
  // by 1 instead of 0.
  RunStageEffectCommand(30, 4);
  EXPECT_EQ(task_->blendStep.load(), bout_data::kStageEffectGsfRate / 8.0f);
  RunStageEffectCommand(30, 0);
  EXPECT_EQ(task_->blendStep.load(), bout_data::kStageEffectGsfRate);
  gDisplayTiming.frameRate = 60;
  // Codes 31 and 40 are the two ends of the selecting range, giving indices 0 and 9. At 60 Hz the
  // duration of 5 is not scaled, so the step is a fifth.
  RunStageEffectCommand(31, 5);
  EXPECT_EQ(task_->entryIndex.load(), 0);
  EXPECT_EQ(task_->blendStep.load(), 1.0f / 5.0f);
  RunStageEffectCommand(40, 0);
  EXPECT_EQ(task_->entryIndex.load(), 9);
  // Code 2 never scales: its colour effect fades over the duration's parts.
  gDisplayTiming.frameRate = 30;
  RunStageEffectCommand(2, 40);
  TaskBase* cobl = FindGlobalTask(kTagCOBL);
  ASSERT_NE(cobl, nullptr);
  const CoblParams& p = static_cast<TaskCOBL*>(cobl->payload)->params;
  EXPECT_EQ(p.colourR, 200);
  EXPECT_EQ(p.colourB, 250);
  EXPECT_EQ(p.actorIndex, -1);
  // Both rates come from 40 frames, not the 80 that scaling at 30 Hz would give.
  EXPECT_EQ(p.rateIn, kCoblMaxStep / (40.0f * bout_data::kStageEffectFirstFactor));
  EXPECT_EQ(p.rateOut, kCoblMaxStep / (40.0f * bout_data::kStageEffectSecondFactor));
  RunStageEffectCommand(2, 40);  // the current one is ended first: still one
  EXPECT_EQ(Count<TaskCOBL>(&sceneRoot_, kTagCOBL), 1);
  // Codes that do nothing.
  for (int32_t code : {1, 5, 29, 41, -1}) RunStageEffectCommand(code, 3);
  // The index is still the 9 left by code 40, so neither 41 nor -1 selected anything.
  EXPECT_EQ(FindGlobalTask(kTagCMSL), nullptr);
  EXPECT_EQ(task_->entryIndex.load(), 9);
}

class CoblTest : public ScreenTaskTest {
 protected:
  // Clearing comes first because the frames and the fields are written over the cleared block.
  // Actor index -1 follows no actor, so the task goes into the scene list, where `Current` finds
  // it.
  CoblParams Params(int32_t in, int32_t out) {
    CoblParams p;
    ClearCoblParams(&p);
    SetCoblFrames(&p, in, out);
    p.scale = 1.5f;
    p.actorIndex = -1;
    p.nodeSlot = -1;
    return p;
  }
  // Returns null once the task has ended, which lets a test see the deletion without touching the
  // freed object.
  TaskCOBL* Current() {
    TaskBase* m = FindGlobalTask(kTagCOBL);
    return m != nullptr ? static_cast<TaskCOBL*>(m->payload) : nullptr;
  }
  // This can delete the task, so the pointer may be used afterwards only if the task is known to
  // be still there.
  void Frame(TaskCOBL* task) { task->CoblFramePart::Run(); }
};

TEST_F(CoblTest, FramesGiveTheRates) {
  CoblParams p;
  ClearCoblParams(&p);
  SetCoblFrames(&p, 4, 0);
  EXPECT_EQ(p.rateIn, kCoblMaxStep / 4.0f);
  EXPECT_EQ(p.rateOut, kCoblRest);
  // A frame count of zero or less gives the rest rate, so there is no division by zero and no
  // negative rate.
  SetCoblFrames(&p, -2, 8);
  EXPECT_EQ(p.rateIn, kCoblRest);
  EXPECT_EQ(p.rateOut, kCoblMaxStep / 8.0f);
}

TEST_F(CoblTest, NoFadesResetsAndEndsOnTheFirstRun) {
  CoblParams p = Params(0, 0);
  // The effect is switched on beforehand so that the reset made while building shows as a change
  // from 1 to 0.
  effect_.effectActive = 1;
  TaskCOBL* task = BuildCobl(&p);
  ASSERT_EQ(task, Current());
  EXPECT_EQ(task->state, TaskCOBL::kCoblOff);
  EXPECT_EQ(effect_.effectActive, 0u);
  Frame(task);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(CoblTest, ColourAndAlphaDefaults) {
  struct Case {
    int32_t r, g, b, alpha;
    uint32_t colour[4];
    uint32_t given;
  };
  // A colour counts as missing only when all three channels are 0, and then becomes white. A
  // single channel of 1 is enough to keep it. Alpha is judged apart from the colour: 0 becomes 128
  // in both cases.
  const Case cases[] = {{0, 0, 0, 0, {255, 255, 255, 128}, 0},
                        {0, 0, 1, 200, {0, 0, 1, 200}, 1},
                        {9, 8, 7, 0, {9, 8, 7, 128}, 1}};
  for (const Case& c : cases) {
    CoblParams p = Params(4, 4);
    p.colourR = c.r;
    p.colourG = c.g;
    p.colourB = c.b;
    p.alpha = c.alpha;
    TaskCOBL* task = BuildCobl(&p);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(effect_.effectColour[i], c.colour[i]) << i;
    EXPECT_EQ(effect_.colourGiven, c.given);
    EXPECT_EQ(effect_.effectActive, 1u);
    EXPECT_EQ(effect_.effectScale, 1.5f);
    EXPECT_EQ(task->state, TaskCOBL::kCoblRunning);
  }
  EXPECT_EQ(Count<TaskCOBL>(&sceneRoot_, kTagCOBL), 1);  // each build removed the one before
}

// Four frames in and two out make six values, with the peak at `values[3]`. The seventh run finds
// the fade over and deletes the task.
TEST_F(CoblTest, TheFadesRunInAndOutAroundTheScreenCentre) {
  CoblParams p = Params(4, 2);
  p.alpha = 255;
  TaskCOBL* task = BuildCobl(&p);
  std::vector<float> values;
  for (int i = 0; i < 6; ++i) {
    // Checked before every frame, since running a task that had ended early would use freed
    // memory.
    ASSERT_EQ(Current(), task) << i;
    Frame(task);
    values.push_back(effect_.effectValue);
  }
  EXPECT_EQ(effect_.effectCentre[0], 1280.0f * kCoblHalf);
  EXPECT_EQ(effect_.effectCentre[1], 720.0f * kCoblHalf);
  EXPECT_EQ(task->level, kCoblFadeOutEnd);
  // Up to the top of the fade-in, then down again.
  for (int i = 1; i < 4; ++i) EXPECT_GT(values[i], values[i - 1]) << i;
  EXPECT_GT(values[3], values[4]);
  EXPECT_GE(values[4], values[5]);
  // The peak is rebuilt from alpha 255 and the cosine at the end of the fade-in, capped at the
  // high strength. The cap applies before the final `kCoblHalf` factor.
  float top = std::min(
      float(kCoblAlphaFactor * 255.0f) * std::fma(kCoblCosineFactor, std::cos(kCoblFadeInEnd), kCoblHalf),
      kCoblStrengthHigh);
  EXPECT_EQ(values[3], top * kCoblHalf);
  Frame(task);  // past the end: deleted, the effect reset
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(effect_.effectActive, 0u);
}

TEST_F(CoblTest, AFollowedActorEndsTheTaskWhenItsActionChanges) {
  PlaceFighters();
  a_.actionId = 2300;
  for (int32_t keep : {0, 1}) {
    SCOPED_TRACE(keep);
    CoblParams p = Params(4, 4);
    p.actorIndex = 0;
    p.keepOnActionChange = keep;
    TaskCOBL* task = BuildCobl(&p);
    // A task that follows an actor hangs in that actor's auxiliary list, not the scene list, so
    // `Current` would not find it. It remembers the action running when it was built, here 2300.
    ASSERT_EQ(FindTaskByTag(a_.auxTaskList, kTagCOBL), task);
    EXPECT_EQ(task->watchedAction, 2300);
    Frame(task);
    a_.actionId = 2301;
    Frame(task);
    EXPECT_EQ(FindTaskByTag(a_.auxTaskList, kTagCOBL) != nullptr, keep != 0);
    // With the keep flag the task outlives the change to 2301 and has to be deleted here. Without
    // it the frame has already done so.
    if (keep != 0) DeleteTaskCOBL(task, 1);
    a_.actionId = 2300;
  }
}

TEST_F(CoblTest, WithoutAScreenEffectTheTaskStaysOff) {
  gScreenEffectObject = nullptr;
  CoblParams p = Params(4, 4);
  TaskCOBL* task = BuildCobl(&p);
  // With no effect object to write to, the task starts off in spite of its fades, and its first
  // frame ends it.
  EXPECT_EQ(task->state, TaskCOBL::kCoblOff);
  Frame(task);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(CoblTest, AnActorIndexOutsideTheTableLeavesTheTaskUnattached) {
  for (int32_t index : {3, 9, 1000}) {
    CoblParams p = Params(4, 4);
    p.actorIndex = index;
    TaskCOBL* task = BuildCobl(&p);
    ASSERT_NE(task, nullptr);
    // The task is in no list, so the fixture's clean-up could not reach it and the test deletes
    // it. A watched action of -1 means there is no action whose change could end it.
    EXPECT_EQ(task->previous, nullptr);
    EXPECT_EQ(task->watchedAction, -1);
    Frame(task);  // runs on its own; no actor followed
    DeleteTaskCOBL(task, 1);
  }
}

// --- 'CMSL' -----------------------------------------------------------------------------

TEST_F(ScreenTaskTest, CmslSwitchesTheEffectOnAndRestoresItsValue) {
  effect_.effectValue = 0.25f;
  // Steps of 0.25 are exact in binary: three runs reach 0.75 and the fourth exactly 1.0, so
  // rounding cannot move the end by a frame.
  gDisplayTiming.frameStep = 0.25f;  // four frames to the second
  TaskCMSL* task = CreateTaskCMSL(1, 99, 3, 0.75f);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(FindGlobalTask(kTagCMSL), task);
  // The old value is kept before 0.75 replaces it; without it the end could not bring 0.25 back.
  EXPECT_EQ(task->savedEffectValue, 0.25f);
  EXPECT_EQ(effect_.effectActive, 1u);
  EXPECT_EQ(effect_.effectValue, 0.75f);
  EXPECT_EQ(task->duration, 1.0f);
  // The level is held at the base constant; its floor publishes nothing.
  for (int i = 0; i < 3; ++i) task->CmslFramePart::Run();
  ASSERT_EQ(FindGlobalTask(kTagCMSL), task);
  EXPECT_EQ(levelOutput, 0);
  task->CmslFramePart::Run();  // a second has gone by
  EXPECT_EQ(FindGlobalTask(kTagCMSL), nullptr);
  EXPECT_EQ(effect_.effectActive, 0u);
  EXPECT_EQ(effect_.effectValue, 0.25f);
}

TEST_F(ScreenTaskTest, CmslEndsAtOnceWithoutTimeAndTheHoldStopsTheClock) {
  effect_.effectValue = 0.5f;
  TaskCMSL* quick = CreateTaskCMSL(0, 0, 0, 1.0f);
  quick->CmslFramePart::Run();
  EXPECT_EQ(FindGlobalTask(kTagCMSL), nullptr);
  EXPECT_EQ(effect_.effectValue, 0.5f);
  TaskCMSL* held = CreateTaskCMSL(1, 0, 0, 1.0f);
  cmslHoldWord = 1;
  // At 1/60 of a second a frame, 200 runs are more than three seconds, far past the duration of 1.
  // The task survives because the hold keeps its time from passing.
  for (int i = 0; i < 200; ++i) held->CmslFramePart::Run();
  EXPECT_EQ(held->duration, 1.0f);
  // With the hold lifted, one run ends the task through the flag, although hardly any of its time
  // has passed.
  held->finishFlag = 1;
  cmslHoldWord = 0;
  held->CmslFramePart::Run();
  EXPECT_EQ(FindGlobalTask(kTagCMSL), nullptr);
}

TEST_F(ScreenTaskTest, CmslWithoutTheSceneListIsNotAppended) {
  GlobalTaskList = nullptr;
  TaskCMSL* task = CreateTaskCMSL(2, 0, 7, 0.3f);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->level, -1.0f);
  EXPECT_EQ(task->strength, kCmslDefaultStrength);
  EXPECT_EQ(task->previous, nullptr);
  // Being in no list, the task has no other owner and must be freed by hand.
  DeleteHeapObject(task, 1);
  GlobalTaskList = &holder_;
}

// --- 'YNav' and 'DmyP' ---------------------------------------------------------------------

class CountingNav : public YNavNavigator {
 public:
  using YNavNavigator::YNavNavigator;
  ~CountingNav() override { ++deaths; }
  void ResetYNavNavigator() override { ++steps; }
  int32_t UpdateYNavNavigator(TaskBase* task) override {
    lastTask = task;
    return 1;
  }
  // The counters are static because the task deletes the navigator, and the deaths are read after
  // that.
  static inline int steps = 0, deaths = 0;
  static inline TaskBase* lastTask = nullptr;
};

TEST_F(ScreenTaskTest, YNavForwardsToItsNavigationObject) {
  CountingNav::steps = CountingNav::deaths = 0;
  // The hook is set before the task is built, since the constructor asks it for the navigation
  // object.
  gMakeNavigationObject = [](Actor* actor) -> YNavNavigator* { return NewHeapObject<CountingNav>(actor); };
  auto* task = NewHeapObject<TaskYNav>(&a_);
  EXPECT_EQ(task->tag, kTagYNav);
  EXPECT_EQ(task->navObject->actor, &a_);
  task->Restart();
  task->Visit();
  // `Restart` reaches the reset and `Visit` the update, so one of each leaves a single step. The
  // count stays at 1 below, where there is no object to forward to.
  EXPECT_EQ(CountingNav::steps, 1);
  EXPECT_EQ(CountingNav::lastTask, task);
  DeleteTask(task, 1);
  EXPECT_EQ(CountingNav::deaths, 1);
  // A failed navigation object leaves a task that forwards nothing.
  gMakeNavigationObject = [](Actor*) -> YNavNavigator* { return nullptr; };
  task = NewHeapObject<TaskYNav>(&a_);
  task->Restart();
  task->Visit();
  EXPECT_EQ(CountingNav::steps, 1);
  DeleteTask(task, 1);
  gMakeNavigationObject = nullptr;
}

// The 'DmyP' task holds the owner's pad word: the pad task's word shows it.
class DmyPTest : public ScreenTaskTest {
 protected:
  // Each pad task is linked under its owner so that `ActorPadTask` can find it. The pointers are
  // kept because the fixture deletes these tasks itself.
  DmyPTest() {
    PlaceFighters();
    for (Actor* owner : {&a_, &b_}) {
      TaskgPAD* pad = CreateTaskgPAD(owner);
      TaskAppend(&owner->taskRoot, pad);
      pads_.push_back(pad);
    }
  }
  ~DmyPTest() override {
    for (TaskgPAD* pad : pads_) DeleteTask(pad, 1);
  }
  std::vector<TaskgPAD*> pads_;
};

TEST_F(DmyPTest, MarksItsSideForTheDisplayRateLessTwelveFrames) {
  for (Actor* owner : {&a_, &b_}) {
    TaskgPAD* pad = ActorPadTask(owner);
    auto* task = NewHeapObject<TaskDmyP>(owner);
    EXPECT_EQ(owner->markerActive, 1u);
    EXPECT_EQ(task->framesLeft, 60 - kDmyPFrameShortfall);
    for (int i = 0; i < 60 - kDmyPFrameShortfall; ++i) {
      // The word is written anew for each frame as input would do, so the match afterwards proves
      // that this run replaced it and not an earlier one.
      pad->padWord = 0x123456;  // what the device gave this frame
      task->DmyPFramePart::Run();
      EXPECT_EQ(pad->padWord, uint32_t(owner == &a_ ? kDmyPColourFirstActor : kDmyPColourOther)) << i;
    }
    EXPECT_EQ(owner->markerActive, 0u);  // deleted after its last frame
  }
}

TEST_F(DmyPTest, APushedStickEndsTheMarkInTheSecondHalf) {
  TaskgPAD* pad = ActorPadTask(&b_);
  auto* task = NewHeapObject<TaskDmyP>(&b_);
  const uint32_t pushed = 0x00800000u | 0x3456;  // level 5 on the movement stick
  // The mark starts with 60 - 12 = 48 frames. These 19 runs begin with 48 down to 30 left and keep
  // it although the stick is pushed. The next begins with 29, below half of 60, and ends it.
  for (int i = 0; i < 19; ++i) {
    pad->padWord = pushed;
    task->DmyPFramePart::Run();
  }
  EXPECT_EQ(task->markFlag, 1u);  // framesLeft 29 from here on
  pad->padWord = pushed;
  task->DmyPFramePart::Run();
  EXPECT_EQ(task->markFlag, 0u);
  EXPECT_EQ(pad->padWord, pushed & 0xFF0000u);  // the stick stays, the buttons go
  pad->padWord = 0x00300000u;                   // level 3 does not bring the mark back
  task->DmyPFramePart::Run();
  // Ending the mark is final: releasing the stick part of the way does not restart it, and the pad
  // word now passes through unchanged.
  EXPECT_EQ(task->markFlag, 0u);
  EXPECT_EQ(pad->padWord, 0x00300000u);
  // The task still has frames left, so it is deleted by hand, and that too clears the owner's
  // marker.
  DeleteTask(task, 1);
  EXPECT_EQ(b_.markerActive, 0u);
}

}  // namespace
