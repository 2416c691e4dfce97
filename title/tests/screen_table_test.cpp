#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "engine/launch_data.h"
#include "screens/float_param.h"
#include "screens/flow_request/screen_steps.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/states/hmcl_root_class.h"
#include "title/screen_table_sequence.h"
#include "title/sequence_switch.h"
#include "title/tests/title_test_support.h"
#include "title/title_screens.h"

namespace {

std::vector<std::string> gLog;
uint32_t gDoneAfter = 1;
uint32_t gResult = 1;
uint32_t gLeaveAnswer = 0;

class CountingScreen final : public Screen {
 public:
  explicit CountingScreen(int tag) : tag(tag), left(gDoneAfter) {
    gLog.push_back("create " + std::to_string(tag));
  }
  ~CountingScreen() override { gLog.push_back("delete " + std::to_string(tag)); }
  uint32_t IsDone() override { return left == 0 ? 1 : (--left, 0); }
  uint32_t GetResult() override { return gResult; }
  int tag;
  uint32_t left;
};

template <int N>
Screen* Make() {
  return NewHeapObject<CountingScreen>(N);
}
uint32_t Leave() {
  gLog.push_back("leave");
  return gLeaveAnswer;
}

// A step that ends on its second frame by the outcome state chosen (3 or 4)
// and then 5.
int32_t gStepOutcome = 3;
class OutcomeStep final : public StateObject {
 public:
  OutcomeStep() : StateObject(0) { gLog.push_back("step"); }
  ~OutcomeStep() override { gLog.push_back("step gone"); }
  void OnIdleState() override { SetObjectActive(this); }
  void OnActiveState() override {
    if (gStepOutcome == 3) {
      SetObjectClosingConfirmed(this);
    } else {
      SetObjectClosingDismissed(this);
    }
    SetObjectClosed(this);
  }
};
Screen* MakeStep() { return NewHeapObject<StepScreen>(NewHeapObject<OutcomeStep>()); }

class ScreenTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDispatcher();
    gLog.clear();
    gDoneAfter = 1;
    gResult = 1;
    gLeaveAnswer = 0;
    previousTable_ = ScreenTable;
    previousLength_ = ScreenTableLength;
    // No entry shown yet: a boot test of the same process may leave the
    // step-shown query installed, and an earlier table walk its marks.
    std::memset(ScreenVisited, 0, sizeof(ScreenVisited));
    ScreenIndex = 0;
  }
  void TearDown() override {
    DestroyEventDispatcher();
    ScreenTable = previousTable_;
    ScreenTableLength = previousLength_;
    ScreenIndex = 0;
    gScreenTableSequence = nullptr;
  }
  void Use(const ScreenTableEntry* table, uint32_t length) {
    ScreenTable = table;
    ScreenTableLength = length;
    ScreenIndex = 0;
  }
  const ScreenTableEntry* previousTable_ = nullptr;
  uint32_t previousLength_ = 0;
};

TEST_F(ScreenTableTest, ResultsChooseTheNextEntryAndScreensAreReplaced) {
  static const ScreenTableEntry table[] = {
      {&Make<0>, 1, 2, nullptr}, {&Make<1>, 0, 0, nullptr}, {&Make<2>, 0, 0, nullptr}};
  Use(table, 3);
  CreateScreenTableSequence();
  ASSERT_NE(gScreenTableSequence, nullptr);
  EXPECT_EQ(CurrentSequenceId(), 2);
  ScreenTableSequence* s = gScreenTableSequence;
  ScreenTableStep(s);  // not done yet
  EXPECT_EQ(gLog, (std::vector<std::string>{"create 0"}));
  gResult = 0;
  ScreenTableStep(s);  // done with result 0: next otherwise
  EXPECT_EQ(ScreenIndex, 2);
  EXPECT_EQ(gLog.back(), "create 2");
  EXPECT_EQ(gLog[1], "delete 0");
  EXPECT_EQ(GetThreadHeap(), LastHeapIndex());  // screens live on the last heap
  EXPECT_EQ(ScreenVisited[2], 1);
  EXPECT_EQ(ScreenVisited[1], 0);
}

// A step object runs as a screen until its state is 5; outcome state 3 takes
// the entry's first successor, 4 the other; the step goes with its screen.
TEST_F(ScreenTableTest, StepObjectsRunAsScreensAndTheirOutcomeChoosesTheNextEntry) {
  static const ScreenTableEntry table[] = {
      {&MakeStep, 1, 2, nullptr}, {&Make<1>, 1, 1, nullptr}, {&Make<2>, 2, 2, nullptr}};
  for (int32_t outcome : {3, 4}) {
    SCOPED_TRACE(outcome);
    gLog.clear();
    gStepOutcome = outcome;
    Use(table, 3);
    CreateScreenTableSequence();
    ASSERT_NE(gScreenTableSequence, nullptr);
    auto* screen = static_cast<StepScreen*>(gScreenTableSequence->currentScreen);
    ASSERT_NE(screen, nullptr);
    for (int frame = 0; frame < 2; ++frame) {
      ScreenTableStep(gScreenTableSequence);
      EXPECT_EQ(ScreenIndex, 0);
      screen->step->Run();
    }
    ScreenTableStep(gScreenTableSequence);
    EXPECT_EQ(ScreenIndex, outcome == 3 ? 1 : 2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"step", "step gone", outcome == 3 ? "create 1" : "create 2"}));
    DeleteScreenTableSequence(gScreenTableSequence, 1);
  }
}

// A step screen without a step (its creation failed) is done at once.
TEST_F(ScreenTableTest, AStepScreenWithoutAStepIsDone) {
  StepScreen screen(nullptr);
  EXPECT_EQ(screen.IsDone(), 1u);
  EXPECT_EQ(screen.GetResult(), 0u);
}

// A launch for a pad nobody is signed in on makes the start-up flow
// unnecessary: its screen is done at once, with the finished outcome.
TEST_F(ScreenTableTest, TheStartupFlowScreenOfASkippingLaunchIsDoneAtOnce) {
  ResetLaunchRecord(&CurrentLaunchRecord);
  CurrentLaunchRecord.kind = kLaunchKindOnline;
  CurrentLaunchRecord.onlineUser = 3;
  Screen* screen = CreateServiceStartupScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->IsDone(), 1u);
  EXPECT_EQ(screen->GetResult(), 1u);
  EXPECT_EQ(StartupSkipFlag, 1);
  DeleteHeapObject(screen, 1);
  ResetLaunchRecord(&CurrentLaunchRecord);
  StartupSkipFlag = 0;
}

// The logo whose gate fails (no start-up object: only the dark logo shows)
// is done at once; the dark logo and the notice wait for their images; the
// step that makes nothing gives no screen (the table passes over it).
TEST_F(ScreenTableTest, TheImageScreensRunAsStepScreens) {
  struct Case {
    const char* name;
    Screen* (*create)();
    uint32_t done;
  };
  const Case cases[] = {{"light logo", &CreateLogoLightScreen, 1},
                        {"dark logo", &CreateLogoDarkScreen, 0},
                        {"notice", &CreateNoticeStepScreen, 0}};
  for (const Case& c : cases) {
    Screen* screen = c.create();
    ASSERT_NE(screen, nullptr) << c.name;
    EXPECT_EQ(screen->IsDone(), c.done) << c.name;
    DeleteHeapObject(screen, 1);
  }
  EXPECT_EQ(CreateNoStepScreen(), nullptr);
  ScreenStepsStarted = 0;
  // The dark logo made the game manager's root.
  if (gHmclRoot != nullptr) DestroyHmclRoot(static_cast<HmclRoot*>(gHmclRoot), 1);
  gHmclRoot = nullptr;
  // The first logo entered the front-end layout, which re-carved the last heaps.
  RestoreStartUpHeaps();
}

TEST_F(ScreenTableTest, EntriesWithoutScreensArePassedThrough) {
  static const ScreenTableEntry table[] = {
      {&Make<0>, 1, 1, nullptr}, {nullptr, 2, 2, nullptr}, {&Make<2>, 0, 0, nullptr}};
  Use(table, 3);
  gDoneAfter = 0;
  CreateScreenTableSequence();
  ScreenTableStep(gScreenTableSequence);
  EXPECT_EQ(ScreenIndex, 2);
  EXPECT_EQ(ScreenVisited[1], 1);
  EXPECT_EQ(gLog.back(), "create 2");
}

TEST_F(ScreenTableTest, LeaveAnsweringOneKeepsTheOldScreen) {
  static const ScreenTableEntry table[] = {{&Make<0>, 1, 1, &Leave}, {&Make<1>, 0, 0, nullptr}};
  Use(table, 2);
  gDoneAfter = 0;
  gLeaveAnswer = 1;
  CreateScreenTableSequence();
  ScreenTableStep(gScreenTableSequence);
  EXPECT_EQ(ScreenIndex, 1);  // moved on
  EXPECT_EQ(gLog, (std::vector<std::string>{"create 0", "leave"}));
  gLeaveAnswer = 0;
  ScreenTableStep(gScreenTableSequence);  // the old screen is asked again, from entry 1
  EXPECT_EQ(ScreenIndex, 0);
  EXPECT_EQ(gLog.back(), "create 0");
}

TEST_F(ScreenTableTest, ATableWithoutScreensEndsTheStepInsteadOfLooping) {
  static const ScreenTableEntry table[] = {{nullptr, 1, 1, nullptr}, {nullptr, 0, 0, nullptr}};
  Use(table, 2);
  CreateScreenTableSequence();
  ScreenTableStep(gScreenTableSequence);  // returns after a bounded walk
  EXPECT_EQ(gScreenTableSequence->currentScreen, nullptr);
  EXPECT_EQ(gScreenTableSequence->endRequested, 0u);
}

TEST_F(ScreenTableTest, AnIndexOutsideTheTableEndsTheSequence) {
  static const ScreenTableEntry table[] = {{nullptr, 70, 70, nullptr}};
  Use(table, 1);
  CreateScreenTableSequence();
  ScreenTableSequence* s = gScreenTableSequence;
  ScreenTableStep(s);
  EXPECT_EQ(s->endRequested, 1u);
  s->OnFrameEnd();  // deletes itself: no sequence is current
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(gScreenTableSequence, nullptr);
}

TEST_F(ScreenTableTest, VisitedFlagsSurviveUnlessTheIndexIsZero) {
  static const ScreenTableEntry table[] = {{&Make<0>, 1, 1, nullptr}, {&Make<1>, 0, 0, nullptr}};
  Use(table, 2);
  std::memset(ScreenVisited, 0, sizeof(ScreenVisited));
  ScreenVisited[5] = 1;
  ScreenIndex = 1;
  CreateScreenTableSequence();
  EXPECT_EQ(ScreenVisited[5], 1);
  EXPECT_EQ(ScreenVisited[1], 1);
  SequenceDelete(gScreenTableSequence, 1);
  ScreenIndex = 0;
  CreateScreenTableSequence();
  EXPECT_EQ(ScreenVisited[5], 0);
  EXPECT_EQ(ScreenVisited[0], 1);
}

TEST_F(ScreenTableTest, TheEndOfTheTableEndsTheChainAtTheEndOfTheFrame) {
  static const ScreenTableEntry table[] = {{&Make<0>, 1, 1, nullptr}, {nullptr, 1, 1, &EndScreenTable}};
  Use(table, 2);
  gDoneAfter = 0;
  CreateScreenTableSequence();
  EngineUpdate();  // the screen is done: the walk reaches the end entry
  EXPECT_EQ(NoCurrentSequence(), 1u);
  EXPECT_EQ(gLog.back(), "delete 0");
}

class LoggedHeldObject final : public ScreenTableHeldObject {
 public:
  ~LoggedHeldObject() override { gLog.push_back("delete held"); }
};

// The holder's object goes with the sequence: deleted, its block back on
// its heap, and the holder freed.
TEST_F(ScreenTableTest, TheSequenceDeletesTheObjectItsHolderOwns) {
  static const ScreenTableEntry table[] = {{&Make<0>, 0, 0, nullptr}};
  Use(table, 1);
  CreateScreenTableSequence();
  ASSERT_NE(gScreenTableHolder, nullptr);
  EXPECT_EQ(gScreenTableHolder->owned, nullptr);
  constexpr uint32_t kHeldHeap = 1;  // a heap the sequence itself does not use
  HeapInfo before{};
  ASSERT_EQ(GetHeapInfo(kHeldHeap, &before), 1u);
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(kHeldHeap);
  gScreenTableHolder->owned = NewHeapObject<LoggedHeldObject>();
  SetThreadHeap(saved);
  ASSERT_NE(gScreenTableHolder->owned, nullptr);

  SequenceDelete(gScreenTableSequence, 1);
  EXPECT_EQ(gScreenTableHolder, nullptr);
  EXPECT_EQ(gLog, (std::vector<std::string>{"create 0", "delete 0", "delete held"}));
  HeapInfo after{};
  ASSERT_EQ(GetHeapInfo(kHeldHeap, &after), 1u);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

}  // namespace

namespace {

// The title's table keeps its successors inside the table and ends its
// chain in the front end: the renderer's start-up, the services' start, the
// host activity (the game's texts), the logos and the notice, the title screen, the sign-in check and the
// start-up flow, then the switch to the front end. A title screen nobody came to play at leads to the
// automatic match, which resumes the table at the title screen.
TEST(TitleScreenTables, SuccessorsStayInsideAndTheChainEndsInTheFrontEnd) {
  const ScreenTableEntry* const t = kTitleScreenTable;
  const uint32_t length = kTitleScreenTableLength;
  ASSERT_GE(length, 2u);
  ASSERT_LE(length, kScreenVisitedFlags);
  for (uint32_t i = 0; i < length; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(t[i].nextWhenDone, length);
    EXPECT_LT(t[i].nextOtherwise, length);
  }
  // The road, entry by entry, each finished entry leading to the next.
  Screen* (*const road[])() = {
      &CreateRendererStartScreen,    &CreateServiceStartScreen, &CreateHostActivityScreen,
      &CreateLogoLightScreen,        &CreateLogoDarkScreen,     &CreateNoticeStepScreen,
      &CreateTitleServiceStepScreen, &CreateFlowRequestScreen,  &CreateServiceStartupScreen};
  uint32_t at = 0;
  for (auto* create : road) {
    ASSERT_LT(at, length);
    EXPECT_EQ(t[at].create, create) << at;
    at = t[at].nextWhenDone;
  }
  EXPECT_EQ(t[at].create, nullptr);
  EXPECT_EQ(t[at].leave, &RunLaunchRoutine);
  // The title screen that did not leave for the game leads to the
  // automatic match, and the match's entry back to the title screen; the
  // logos and the notice go on whatever their outcome.
  uint32_t title = 0;
  while (title < length && t[title].create != &CreateTitleServiceStepScreen) ++title;
  ASSERT_LT(title, length);
  const ScreenTableEntry& attract = t[t[title].nextOtherwise];
  EXPECT_EQ(attract.create, nullptr);
  EXPECT_EQ(attract.leave, &StartAutomaticMatch);
  EXPECT_EQ(attract.nextWhenDone, title);
  for (Screen* (*create)() : {&CreateLogoLightScreen, &CreateLogoDarkScreen, &CreateNoticeStepScreen}) {
    uint32_t i = 0;
    while (i < length && t[i].create != create) ++i;
    ASSERT_LT(i, length);
    EXPECT_EQ(t[i].nextOtherwise, t[i].nextWhenDone) << i;
  }
  // A start with launch data (the services' second outcome) passes the
  // launch kind's step, which goes on to the host activity either way.
  const ScreenTableEntry& start = t[1];
  ASSERT_EQ(start.create, &CreateServiceStartScreen);
  const ScreenTableEntry& launch = t[start.nextOtherwise];
  EXPECT_EQ(launch.create, &CreateServiceLaunchScreen);
  EXPECT_EQ(launch.nextWhenDone, start.nextWhenDone);
  EXPECT_EQ(launch.nextOtherwise, start.nextWhenDone);
}

}  // namespace
