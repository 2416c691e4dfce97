// The fighter choice screen on the writer-made slot-10 scene, run by the
// dispatcher as the game runs it (the fighters' pad tasks, a feeder of
// their pad words, the drivers, the update, then the draw job): scripted inputs through the
// option table, the countdown at 60 and 50 frames a second, the random
// choices, the count-up, the status messages, the two automatic drivers
// and the finish the flow waits for.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/random_data.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/text/record_locator.h"
#include "match/condition/task_chp.h"
#include "match/pad/task_gpad.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/intro_display.h"
#include "screens/ingame/tests/screens_test_support.h"
#include "screens/ingame_screens/choice/auto_choice_driver.h"
#include "screens/ingame_screens/choice/fighter_choice_screen.h"
#include "screens/ingame_screens/screens_data.h"

namespace {

namespace sd = screens_data;

constexpr uint32_t kUp = 1, kAlt = 32, kDown = sd::kInputDownBit, kConfirm = sd::kInputConfirmBit;

// Feeds each fighter's input block (its pad task) once a frame after the
// pad update and before the drivers and the screen run: the scripted value
// of the frame, else nothing pressed.
class InputFeeder : public FrameHandler {
 public:
  explicit InputFeeder(TaskgPAD** pads) : FrameHandler(HandlerGroup(sd::kAutoChoiceGroup - 1)), pads(pads) {}
  void Run() override {
    for (int32_t f = 0; f < 2; ++f) {
      ApplyInterpreterValue(pads[f], next[f]);
      next[f] = 0;
    }
  }
  TaskgPAD** pads;
  uint32_t next[2] = {};
};

class TextsById : public RecordLocator {
 public:
  const char* TextById(uint32_t id) override {
    const auto it = texts.find(id);
    return it != texts.end() ? it->second.c_str() : "";
  }
  std::map<uint32_t, std::string> texts;
};

class FighterChoiceTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    gDisplayTiming.rateConstantA = 60.0f;
    SetMarkFrames(3);  // the opening wait
    layer_ = InstallSlot(sd::kChoiceLayerSlot);
    ASSERT_NE(layer_, nullptr);
    {
      // Each fighter's pad task: its update (frame group 7) moves the word
      // to the previous word and clears it; the feeder writes the frame's.
      const ScopedThreadHeap last(LastHeapIndex());
      for (int32_t f = 0; f < 2; ++f) {
        fighterPads_[f] = CreateTaskgPAD(&fighters_[f]);
        fighters_[f].taskLinks[kTaskLinkgPAD] = fighterPads_[f];
      }
      feeder_ = NewHeapObject<InputFeeder>(fighterPads_);
    }
    for (int32_t f = 0; f < 2; ++f) SetGrades(f, {0, 0, 0, 0});
    ResetRandomForTests();
    codeRows_[3].textId = 700;
    codeRows_[4].textId = 701;
    codeTable_ = {0, 12, codeRows_};
    data_.choiceCodeTexts = &codeTable_;
    gSlotDataTables = &data_;
    gRecordLocator = &locator_;
  }
  void TearDown() override {
    DeleteFighterChoiceScreen(screen_, 1);
    screen_ = nullptr;
    DeleteHeapObject(feeder_, 1);
    for (int32_t f = 0; f < 2; ++f) {
      fighters_[f].taskLinks[kTaskLinkgPAD] = nullptr;
      DeleteTask(fighterPads_[f], 1);
    }
    gSlotDataTables = nullptr;
    gRecordLocator = nullptr;
    ScreensTest::TearDown();
  }
  // The grades of options 0..3 (the parts' current over maximum).
  void SetGrades(int32_t f, const std::vector<int32_t>& grades) {
    TaskCHP* chp = ChoiceCountersOf(&fighters_[f]);
    ASSERT_NE(chp, nullptr);
    static constexpr float kRatioOfGrade[4] = {1.0f, 0.5f, 0.2f, 0.0f};
    for (int32_t a = 0; a < 4; ++a) {
      ChpPart& part = chp->parts[sd::kChoiceEntryTable[a]];
      part.maximum = 100.0f;
      part.current = 100.0f * kRatioOfGrade[grades[size_t(a)]];
    }
  }
  FighterChoiceScreen* Make() {
    const ScopedThreadHeap last(LastHeapIndex());
    screen_ = NewHeapObject<FighterChoiceScreen>(int32_t(ScreenHeapIndex()));
    return screen_;
  }
  // One frame: the frame groups (fade, feeder, drivers, update), then the
  // draw job.
  void Step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      RunFrameGroups();
      RunJobGroupNow(HandlerGroup(sd::kChoiceDrawGroup));
      ++frames_;
    }
  }
  // Steps until the countdown runs (the opening wait has ended).
  void StepPastTheWait() {
    const int32_t start = screen_->countdown;
    for (int32_t i = 0; i < 20 && screen_->countdown == start; ++i) Step();
    ASSERT_LT(screen_->countdown, start);
  }
  void Feed(int32_t f, uint32_t value) {
    feeder_->next[f] = value;
    Step();
  }
  const int32_t* Row(int32_t f) const { return sd::kChoiceElementTable[f]; }
  uint32_t CueCount(uint16_t id) const {
    uint32_t n = 0;
    for (uint16_t c : Cues()) n += c == id ? 1 : 0;
    return n;
  }
  static int32_t NextRandomOption() { return kRandomByteTable[RandomByteIndex.load()] % sd::kChoiceOptions; }

  Object2D* layer_ = nullptr;
  FighterChoiceScreen* screen_ = nullptr;
  InputFeeder* feeder_ = nullptr;
  TaskgPAD* fighterPads_[2] = {};
  SlotDataTables data_;
  ChoiceCodeTextRow codeRows_[12] = {};
  SlotDataTable<ChoiceCodeTextRow> codeTable_{};
  TextsById locator_;
  int32_t frames_ = 0;
};

TEST_F(FighterChoiceTest, TheCountdownIsThirtyOneSecondsOfFrames) {
  for (uint32_t rate : {60u, 50u}) {
    gDisplayTiming.frameRate = rate;
    DeleteFighterChoiceScreen(screen_, 1);
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(screen_->countdown, int32_t(31 * rate)) << rate;
    EXPECT_EQ(screen_->finishCountdown, -1);
    EXPECT_EQ(screen_->driver[0], nullptr);  // player-controlled fighters have none
    EXPECT_EQ(screen_->driver[1], nullptr);
  }
}

TEST_F(FighterChoiceTest, ScriptedInputsThroughTheOptions) {
  struct Case {
    const char* name;
    std::vector<uint32_t> inputs;  // fighter 0's, one a frame
    int32_t lockTwo, lockThree;
    int32_t cursor;
    int32_t confirmed;
    std::vector<uint16_t> cues;
  };
  const Case cases[] = {
      {"up at 0 wraps to 4", {kUp}, 0, 0, 4, 0, {sd::kChoiceMovedCue}},
      {"down at 4 wraps to 0", {kUp, 0, kDown}, 0, 0, 0, 0, {sd::kChoiceMovedCue, sd::kChoiceMovedCue}},
      {"a held direction moves once", {kDown, kDown, kDown}, 0, 0, 1, 0, {sd::kChoiceMovedCue}},
      {"down and confirm", {kDown, 0, kConfirm}, 0, 0, 1, 1, {sd::kChoiceMovedCue, sd::kChoiceTakenCue}},
      {"locked option 2 refused",
       {kDown, 0, kDown, 0, kConfirm},
       sd::kOptionLocked,
       0,
       2,
       0,
       {sd::kChoiceMovedCue, sd::kChoiceMovedCue, sd::kChoiceRefusedCue}},
      {"locked option 3 refused",
       {kUp, 0, kUp, 0, kConfirm},
       0,
       sd::kOptionLocked,
       3,
       0,
       {sd::kChoiceMovedCue, sd::kChoiceMovedCue, sd::kChoiceRefusedCue}},
      {"option 2 open while only 3 is locked",
       {kDown, 0, kDown, 0, kConfirm},
       0,
       sd::kOptionLocked,
       2,
       1,
       {sd::kChoiceMovedCue, sd::kChoiceMovedCue, sd::kChoiceTakenCue}},
      {"confirm and bit 32: the confirm wins", {kConfirm | kAlt}, 0, 0, 0, 1, {sd::kChoiceTakenCue}},
      {"a refused confirm does not fall through",
       {kDown, 0, kDown, 0, kConfirm | kAlt},
       sd::kOptionLocked,
       0,
       2,
       0,
       {sd::kChoiceMovedCue, sd::kChoiceMovedCue, sd::kChoiceRefusedCue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFighterChoiceScreen(screen_, 1);
    fighters_[0].gradeWordB = c.lockTwo;
    fighters_[0].gradeWordA = c.lockThree;
    ASSERT_NE(Make(), nullptr);
    StepPastTheWait();
    ClearFacadeRecords();
    for (uint32_t input : c.inputs) Feed(0, input);
    Step();  // a choice shows from the next frame
    EXPECT_EQ(screen_->fighter[0].cursor, c.cursor);
    EXPECT_EQ(screen_->fighter[0].confirmed, c.confirmed);
    EXPECT_EQ(Cues(), c.cues);
    // What the layer shows: the cursor mark of the option, the locked
    // labels dimmed.
    const int32_t mark = Row(0)[sd::kColCursor] + c.cursor;
    EXPECT_TRUE(Shown(layer_, mark));
    for (int32_t o = 0; o < 5; ++o) {
      if (Row(0)[sd::kColCursor] + o != mark) {
        EXPECT_FALSE(Shown(layer_, Row(0)[sd::kColCursor] + o)) << o;
      }
    }
    EXPECT_EQ(Tint(layer_, Row(0)[sd::kColLabel + 2])[0],
              c.lockTwo == sd::kOptionLocked || (c.confirmed && c.cursor != 2) ? sd::kChoiceLevelDim
                                                                               : sd::kChoiceLevelA);
    EXPECT_EQ(Shown(layer_, Row(0)[sd::kColChosen]), c.confirmed == 1);
    EXPECT_EQ(Shown(layer_, sd::kChoiceChosenElement[0]), c.confirmed == 1);
  }
}

TEST_F(FighterChoiceTest, BitThirtyTwoTakesARandomOptionEvenALockedOne) {
  fighters_[0].gradeWordB = sd::kOptionLocked;
  fighters_[0].gradeWordA = sd::kOptionLocked;
  ASSERT_NE(Make(), nullptr);
  StepPastTheWait();
  ClearFacadeRecords();
  // The random byte the choice will take.
  RandomByteIndex = 0;
  int32_t at = 0;
  while (kRandomByteTable[size_t(at)] % 5 != 2) ++at;
  RandomByteIndex = uint8_t(at);
  Feed(0, kAlt);
  EXPECT_EQ(screen_->fighter[0].confirmed, 1);
  EXPECT_EQ(screen_->fighter[0].cursor, 2);
  EXPECT_EQ(Cues(), std::vector<uint16_t>{sd::kChoiceTakenCue});
}

TEST_F(FighterChoiceTest, TimeUpChoosesForEveryFighterStillChoosing) {
  for (uint32_t rate : {60u, 50u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    DeleteFighterChoiceScreen(screen_, 1);
    ASSERT_NE(Make(), nullptr);
    StepPastTheWait();
    // Fighter 1 chooses option 0 early.
    Feed(1, kConfirm);
    ASSERT_EQ(screen_->fighter[1].confirmed, 1);
    // The seconds shown run from 30 down; element 13 takes the other style
    // below 20.
    std::vector<std::string> secondsSeen;
    while (screen_->countdown > 1) {
      Step();
      const std::string t = Text(layer_, sd::kChoiceSecondsText);
      if (secondsSeen.empty() || secondsSeen.back() != t) secondsSeen.push_back(t);
      if (t == "20") {
        EXPECT_EQ(layer_->elementTable[sd::kChoiceSecondsText].alphaOverride, sd::kSecondsStyleOwnAlpha);
      }
      if (t == "19") {
        EXPECT_EQ(layer_->elementTable[sd::kChoiceSecondsText].alphaOverride, sd::kSecondsStyleFullAlpha);
      }
    }
    EXPECT_EQ(secondsSeen.front(), "30");
    EXPECT_EQ(secondsSeen.back(), "0");
    EXPECT_EQ(secondsSeen.size(), 31u);
    ASSERT_EQ(screen_->fighter[0].confirmed, 0);
    const int32_t expected = NextRandomOption();
    Step();  // the countdown reaches 0
    EXPECT_EQ(screen_->countdown, 0);
    EXPECT_EQ(screen_->fighter[0].confirmed, 1);
    EXPECT_EQ(screen_->fighter[0].cursor, expected);
    EXPECT_EQ(screen_->fighter[1].cursor, 0);  // kept
    EXPECT_TRUE(Shown(layer_, sd::kChoiceTimeUpElement));
  }
}

TEST_F(FighterChoiceTest, TheChosenNumbersCountUpToTheirTargets) {
  for (int32_t option : {0, 4}) {
    SCOPED_TRACE(option);
    DeleteFighterChoiceScreen(screen_, 1);
    ASSERT_NE(Make(), nullptr);
    FighterChoiceBlock& block = screen_->fighter[0];
    block.valueAShown = 0;
    block.valueATarget = 250;
    block.valueBShown = 10;
    block.valueBTarget = 200;
    StepPastTheWait();
    if (option == 4) Feed(0, kUp);
    Step();
    Feed(0, kConfirm);  // the numbers step from the frame after the choice
    std::vector<std::string> shownA, shownB;
    for (int32_t i = 0; i < 4; ++i) {
      Step();
      shownA.push_back(Text(layer_, Row(0)[sd::kColNumber]));
      shownB.push_back(Text(layer_, Row(0)[sd::kColNumber + 1]));
    }
    EXPECT_EQ(shownA, (std::vector<std::string>{"0", "111", "222", "250"}));
    if (option == 4) {
      EXPECT_EQ(shownB, (std::vector<std::string>{"10", "121", "200", "200"}));
      EXPECT_TRUE(Shown(layer_, Row(0)[sd::kColChosenFifth]));
      EXPECT_EQ(Tint(layer_, Row(0)[sd::kColNumber + 1])[1], sd::kChoiceLevelC);  // highlighted
    } else {
      EXPECT_EQ(shownB, (std::vector<std::string>{"10", "10", "10", "10"}));
      EXPECT_FALSE(Shown(layer_, Row(0)[sd::kColChosenFifth]));
    }
    EXPECT_EQ(Tint(layer_, Row(0)[sd::kColNumber])[1], sd::kChoiceLevelC);
  }
  // Near the integer limit the count reaches its target instead of wrapping.
  DeleteFighterChoiceScreen(screen_, 1);
  ASSERT_NE(Make(), nullptr);
  screen_->fighter[0].valueAShown = INT32_MAX - 50;
  screen_->fighter[0].valueATarget = INT32_MAX;
  StepPastTheWait();
  Feed(0, kConfirm);
  Step();
  EXPECT_EQ(screen_->fighter[0].valueAShown, INT32_MAX);
}

TEST_F(FighterChoiceTest, StatusMessagesShowOneOrTwoLines) {
  const std::string longLine(300, 'x');
  locator_.texts[700] = "Broken rib";
  locator_.texts[701] = "First line|" + longLine;
  struct Case {
    int32_t code;
    bool oneLine, twoLines;
    std::string lineB;
  };
  const Case cases[] = {{0, false, false, ""},
                        {10, false, false, ""},
                        {3, true, false, ""},
                        {4, false, true, std::string(255, 'x')},
                        {5, true, false, ""}};  // an id the locator has no text for: one line
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DeleteFighterChoiceScreen(screen_, 1);
    InstallSlot(sd::kChoiceLayerSlot);
    layer_ = GetDisplaySlotObject(gDisplaySlotHub, sd::kChoiceLayerSlot);
    fighters_[0].statusCodeWord = c.code;
    ASSERT_NE(Make(), nullptr);
    const int32_t* row = Row(0);
    const bool coded = c.code >= 1 && c.code <= 9;
    EXPECT_EQ(Shown(layer_, row[sd::kColStatusShown]), true);  // left as the layer had it, or shown
    EXPECT_EQ(Shown(layer_, row[sd::kColStatusHidden]), coded);
    EXPECT_EQ(Shown(layer_, row[sd::kColStatusOneLine]), c.oneLine || !coded);
    if (c.oneLine) {
      EXPECT_EQ(layer_->elementTable[row[sd::kColStatusOneLine]].contentId,
                int32_t(codeRows_[c.code].textId));
    }
    if (c.twoLines) {
      EXPECT_EQ(Text(layer_, row[sd::kColStatusLineA]), "First line");
      EXPECT_EQ(Text(layer_, row[sd::kColStatusLineB]), c.lineB);
      EXPECT_FALSE(Shown(layer_, row[sd::kColStatusOneLine]));
    }
  }
  // Without a locator the message is empty: one line of no text.
  DeleteFighterChoiceScreen(screen_, 1);
  gRecordLocator = nullptr;
  fighters_[0].statusCodeWord = 4;
  ASSERT_NE(Make(), nullptr);
  EXPECT_TRUE(Shown(layer_, Row(0)[sd::kColStatusOneLine]));
}

TEST_F(FighterChoiceTest, TwoDriversChooseTheBestGradedOptions) {
  struct Case {
    std::vector<int32_t> grades;
    int32_t lockTwo;
    int32_t target;
  };
  const Case cases[] = {{{0, 0, 0, 0}, 0, 4}, {{2, 3, 3, 1}, 0, 1}, {{0, 0, 3, 2}, sd::kOptionLocked, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    DeleteFighterChoiceScreen(screen_, 1);
    for (int32_t f = 0; f < 2; ++f) {
      fighters_[f].computerControlled = 1;
      fighters_[f].gradeWordB = c.lockTwo;
      SetGrades(f, c.grades);
    }
    // Fighter 1's grades are all 0: option 4.
    SetGrades(1, {0, 0, 0, 0});
    ASSERT_NE(Make(), nullptr);
    ASSERT_NE(screen_->driver[0], nullptr);
    ASSERT_NE(screen_->driver[1], nullptr);
    EXPECT_EQ(screen_->driver[0]->target, c.target);
    EXPECT_EQ(screen_->driver[1]->target, 4);
    int32_t confirmedAt[2] = {-1, -1};
    for (int32_t run = 1; run <= 160; ++run) {
      Step();
      for (int32_t f = 0; f < 2; ++f) {
        if (confirmedAt[f] < 0 && screen_->fighter[f].confirmed != 0) confirmedAt[f] = run;
      }
    }
    // The confirm press of target t comes in run 120 + 8 t.
    EXPECT_EQ(confirmedAt[0], 120 + 8 * c.target);
    EXPECT_EQ(confirmedAt[1], 120 + 8 * 4);
    EXPECT_EQ(screen_->fighter[0].cursor, c.target);
    EXPECT_EQ(screen_->fighter[1].cursor, 4);
  }
  for (int32_t f = 0; f < 2; ++f) fighters_[f].computerControlled = 0;
}

// The driver alone, run after run as its frame handler would be: it
// presses nothing through its wait, then down on one run in every eight
// until it has pressed its target's count, then confirm once, and nothing
// more.
TEST_F(FighterChoiceTest, TheDriverPressesDownToItsTargetThenConfirmsOnce) {
  for (int32_t target : {0, 2, 4}) {
    SCOPED_TRACE(target);
    AutoChoiceDriver driver(&fighters_[0]);
    driver.target = target;
    std::vector<std::pair<int32_t, uint32_t>> presses;
    for (int32_t run = 1; run <= sd::kAutoChoiceWait + 8 * 6; ++run) {
      fighterPads_[0]->padWord = 0;
      RunAutoChoice(&driver);
      if (fighterPads_[0]->padWord != 0) presses.emplace_back(run, fighterPads_[0]->padWord);
    }
    std::vector<std::pair<int32_t, uint32_t>> expected;
    for (int32_t i = 0; i < target; ++i)
      expected.emplace_back(sd::kAutoChoiceWait + sd::kAutoChoiceInterval * i, kDown);
    expected.emplace_back(sd::kAutoChoiceWait + sd::kAutoChoiceInterval * target, kConfirm);
    EXPECT_EQ(presses, expected);
    EXPECT_EQ(driver.done, 1);
    EXPECT_EQ(driver.presses, target);
  }
}

// The target: the first option of the highest grade among the unlocked
// ones, option 4 when no grade is above 0; the screen builds a driver only
// for a fighter under automatic control.
TEST_F(FighterChoiceTest, TheDriversTargetIsTheFirstBestGradedUnlockedOption) {
  struct Case {
    std::vector<int32_t> grades;
    int32_t lockTwo, lockThree, target;
  };
  const Case cases[] = {{{0, 0, 0, 0}, 0, 0, 4},
                        {{1, 0, 0, 0}, 0, 0, 0},
                        {{2, 3, 3, 1}, 0, 0, 1},
                        {{0, 0, 3, 2}, sd::kOptionLocked, 0, 3},
                        {{0, 0, 3, 2}, sd::kOptionLocked, sd::kOptionLocked, 4},
                        {{0, 0, 0, 3}, 0, 2, 3}};  // only 3 locks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    SetGrades(0, c.grades);
    fighters_[0].gradeWordB = c.lockTwo;
    fighters_[0].gradeWordA = c.lockThree;
    AutoChoiceDriver driver(&fighters_[0]);
    SetupAutoChoice(&driver);
    EXPECT_EQ(driver.target, c.target);
  }
  fighters_[0].gradeWordA = fighters_[0].gradeWordB = 0;
  ASSERT_NE(Make(), nullptr);
  EXPECT_EQ(screen_->driver[0], nullptr);  // both under the players' control
  EXPECT_EQ(screen_->driver[1], nullptr);
}

// The flow's side slot: the screen on the screen heap's index, done only
// once finished with its countdown run out; the break's steps are the same
// three, and deleting it keeps the flow's state.
TEST_F(FighterChoiceTest, TheFlowsChoiceIsDoneWhenFinishedAndItsCountdownHasRunOut) {
  OpenBreakScreen(flow_);
  ASSERT_NE(flow_->sideScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
  EXPECT_EQ(IsFlowScreenDone(flow_), 0u);
  EXPECT_EQ(IsFighterChoiceDone(flow_), 0u);
  EXPECT_EQ(flow_->sideScreen->heapIndex, ScreenHeapIndex());
  flow_->sideScreen->finished = 1;
  flow_->sideScreen->finishCountdown = 2;
  EXPECT_EQ(IsFighterChoiceDone(flow_), 0u);
  flow_->sideScreen->finishCountdown = 0;
  EXPECT_EQ(IsFighterChoiceDone(flow_), 1u);
  EXPECT_EQ(IsFlowScreenDone(flow_), 1u);
  // Opening again replaces the screen.
  OpenBreakScreen(flow_);
  ASSERT_NE(flow_->sideScreen, nullptr);
  EXPECT_EQ(flow_->sideScreen->finished, 0);
  flow_->stateCode = kFlowPause;
  CloseFighterChoiceScreen(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowPause);  // the state stays
  OpenBreakScreen(flow_);
  CloseFlowScreen(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  EXPECT_EQ(flow_->stateCode, kFlowFight);
}

TEST_F(FighterChoiceTest, TheFlowMayGoOnAtTheEightiethFrameAfterBothChose) {
  SwitchToFighterChoiceScreen(flow_);
  FighterChoiceScreen* s = flow_->sideScreen;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->heapIndex, ScreenHeapIndex());
  for (int32_t i = 0; i < 20 && s->countdown == 31 * 60; ++i) Step();
  feeder_->next[0] = kConfirm;
  feeder_->next[1] = kConfirm;
  Step();  // both choose in the same frame
  ASSERT_EQ(s->finished, 1);
  EXPECT_EQ(s->finishCountdown, 80);
  view_.alphas.clear();
  for (int32_t after = 1; after <= 80; ++after) {
    EXPECT_EQ(IsFighterChoiceDone(flow_), 0u) << after;
    Step();
    if (after == 69) {
      EXPECT_EQ(s->fade.elements[0].active, 0u);  // still faded in
    }
    if (after == 70) {
      EXPECT_EQ(s->finishCountdown, 10);
      EXPECT_EQ(s->fade.elements[0].active, 1u);  // the closing fade starts
    }
  }
  EXPECT_EQ(s->finishCountdown, 0);
  EXPECT_EQ(IsFighterChoiceDone(flow_), 1u);
  ASSERT_FALSE(view_.alphas.empty());
  EXPECT_LT(view_.alphas.back(), view_.alphas.front());  // faded
  CloseFighterChoiceScreen(flow_);
  EXPECT_EQ(flow_->sideScreen, nullptr);
  EXPECT_EQ(IsFighterChoiceDone(flow_), 1u);
}

TEST_F(FighterChoiceTest, WithoutItsLayoutNothingRunsAndNothingIsDrawn) {
  DisplaySlotClose(gDisplaySlotHub, sd::kChoiceLayerSlot);
  ASSERT_NE(Make(), nullptr);
  Step(30);
  EXPECT_EQ(screen_->countdown, 31 * 60);
  EXPECT_TRUE(view_.alphas.empty());
}

}  // namespace
