#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/heap_indices.h"
#include "runtime/tests/armed_pad_script.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/input/input_data.h"

namespace {

namespace md = manager_data;

class RequestHubTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    task_ = manager_test::CreateRestingHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    hub_ = gRequestHub;
  }
  // One frame of the hub and of the manager's state machine.
  void Frame() {
    hub_->ObjectFrameRun();
    task_->stateMachine.FrameRun();
  }
  // Frames until the hub's state is `state`; false after `limit` frames.
  bool RunUntil(int32_t state, int limit = 1000) {
    for (int i = 0; i < limit && hub_->state != state; ++i) Frame();
    return hub_->state == state;
  }
  void Submit(ServiceRequest& request) { AcceptServiceRequest(hub_, &request); }

  TaskHMCl* task_ = nullptr;
  RequestHub* hub_ = nullptr;
};

TEST_F(RequestHubTest, EachKindOpensItsVariantAndManagerStateAndCloses) {
  static const char* const kOptions[] = {"one", "two", "three"};
  struct Case {
    int32_t kind;
    int32_t variant;
    int32_t options;
    bool timed;
    int32_t managerState;
    int32_t panelMode;
    uint16_t openCue;
  } cases[] = {
      {0, 0, 0, false, 5, 0, 10014}, {1, 0, 0, true, 5, 0, 10014},  {2, 1, 2, false, 2, 0, 10005},
      {3, 1, 2, true, 2, 0, 10005},  {4, 1, 3, false, 2, 0, 10005}, {5, 1, 3, false, 2, 0, 10005},
      {6, 0, 0, false, 1, 0, 10005}, {7, 0, 0, true, 1, 0, 10005},  {8, 2, 0, false, 5, 2, 10005},
      {9, 0, 0, false, 1, 2, 10005},  // kind 9 keeps the panel mode of the one before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearFacadeRecords();
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = c.kind;
    request.textId = 30100;
    request.displayTime = 40;
    request.optionCount = 3;
    request.optionTexts = kOptions;
    request.userIndex = 1;
    Submit(request);
    EXPECT_EQ(GetServiceOpClass(hub_), c.variant);
    EXPECT_EQ(hub_->optionCount, c.options);
    EXPECT_EQ(hub_->panelMode, c.panelMode);
    EXPECT_EQ(hub_->state, 1);
    EXPECT_EQ(PadInputHold.load(), 2);
    EXPECT_EQ(hub_->hmclStateAtApply, 12);
    EXPECT_EQ(hub_->hmclModeAtApply, 3);
    EXPECT_EQ(GetHmclStateId(), c.managerState);
    EXPECT_EQ(hub_->controllerMask, 2u);  // the request's user drives the panel
    ASSERT_FALSE(RecordedFacadeCues().empty());
    EXPECT_EQ(RecordedFacadeCues()[0], c.openCue);
    ASSERT_TRUE(RunUntil(2));
    EXPECT_EQ(hub_->remainingTime, 40);
    for (int i = 0; i < 39; ++i) Frame();
    EXPECT_EQ(hub_->state, 2);
    Frame();
    if (c.timed) {
      EXPECT_EQ(hub_->state, 3);  // the time-out answers as the first choice
      EXPECT_EQ(hub_->remainingTime, kServiceDefaultDisplayTime);
    } else {
      EXPECT_EQ(hub_->state, 2);
      EXPECT_EQ(hub_->remainingTime, 40);
      PumpServiceWait(hub_, 0);
      EXPECT_EQ(hub_->state, 4);
    }
    ASSERT_TRUE(RunUntil(5));
    EXPECT_EQ(hub_->remainingTime, 0);
    EXPECT_EQ(GetHmclStateId(), 12);
    EXPECT_EQ(GetHmclModeId(), 3);
    EXPECT_EQ(PadInputHold.load(), 0);
    const auto cues = RecordedFacadeCues();
    const bool closeCue = !cues.empty() && cues.back() == md::kServiceCueClose;
    EXPECT_EQ(closeCue, c.kind >= 2);
  }
}

TEST_F(RequestHubTest, AnswersAreReadAfterTheClose) {
  struct Case {
    int32_t kind;
    int32_t answer;
    int32_t code;
    int32_t closedState;
  } cases[] = {{2, 1, 1, 3}, {2, 0, 1, 3}, {3, 1, 0, 4}, {4, 2, 1, 3}, {0, 7, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = c.kind;
    request.optionCount = 3;
    Submit(request);
    EXPECT_EQ(QueryServiceResult(), -2);  // not done while it is shown
    ASSERT_TRUE(RunUntil(2));
    SetServiceResultWord(hub_, c.answer);
    PumpServiceWait(hub_, c.code);
    EXPECT_EQ(hub_->state, c.closedState);
    ASSERT_TRUE(RunUntil(5));
    EXPECT_EQ(GetServiceResultWord(hub_), c.answer);
    EXPECT_EQ(GetServiceResultWord(hub_), c.answer);
    EXPECT_EQ(QueryServiceResult(), c.answer);
  }
}

TEST_F(RequestHubTest, SetterAndReaderRoundTripAndTheQuestionsStoreTheInverse) {
  for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 8}) {
    hub_->opKind = kind;
    for (int32_t value : {0, 1, 5}) {
      SetServiceResultWord(hub_, value);
      EXPECT_EQ(GetServiceResultWord(hub_), value) << kind;
      if (kind == 2 || kind == 3) {
        EXPECT_EQ(hub_->selection, value ^ 1);
      } else {
        EXPECT_EQ(hub_->resultValue, value);
      }
    }
  }
  // A first choice on a question: the selection word holds 0, the reader 1.
  hub_->opKind = 2;
  hub_->selection = 0;
  EXPECT_EQ(GetServiceResultWord(hub_), 1);
}

TEST_F(RequestHubTest, ResultQueryNeedsRootHubAndADoneHub) {
  EXPECT_EQ(QueryServiceResult(), hub_->resultValue);  // idle hub: done
  hub_->state = 2;
  EXPECT_EQ(QueryServiceResult(), -2);
  hub_->state = 5;
  HmclRootBase* root = gHmclRoot;
  gHmclRoot = nullptr;
  EXPECT_EQ(QueryServiceResult(), -2);
  gHmclRoot = root;
  RequestHub* hub = gRequestHub;
  gRequestHub = nullptr;
  EXPECT_EQ(QueryServiceResult(), -2);
  gRequestHub = hub;
}

TEST_F(RequestHubTest, TimedQuestionCountsItsDisplayTimeOnce) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 3;
  request.displayTime = 150;
  Submit(request);
  ASSERT_TRUE(RunUntil(2));
  hub_->remainingTime = 150;
  for (int i = 0; i < 149; ++i) TickServiceTimer(hub_);
  EXPECT_EQ(hub_->state, 2);
  TickServiceTimer(hub_);
  EXPECT_EQ(hub_->state, 3);
  // The answer ran once: the close restarted the display time.
  EXPECT_EQ(hub_->remainingTime, kServiceDefaultDisplayTime);
  EXPECT_EQ(GetServiceResultWord(hub_), 0);  // selection 1 from the opening, read inverted
}

TEST_F(RequestHubTest, UntimedRequestKeepsItsTimeAndPlainRequestDefaults) {
  ServiceRequest request;
  InitServiceRequest(&request);
  Submit(request);
  EXPECT_EQ(hub_->opKind, 0);
  EXPECT_EQ(hub_->textId, kServiceNoText);
  EXPECT_EQ(hub_->optionCount, 0);
  EXPECT_EQ(hub_->remainingTime, kServiceDefaultDisplayTime);
  ASSERT_TRUE(RunUntil(2));
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_EQ(hub_->remainingTime, kServiceDefaultDisplayTime);
  EXPECT_EQ(hub_->state, 2);
}

TEST_F(RequestHubTest, PumpForwardsAnswersOnlyInItsStates) {
  struct Case {
    int32_t state;
    int32_t waitMode;
    int32_t code;
    int32_t after;
    int32_t waitAfter;
  } cases[] = {{2, 0, 1, 3, 0}, {2, 0, 0, 4, 0}, {2, 0, 2, 4, 0}, {1, 0, 1, 3, 0}, {5, 1, 1, 3, 0},
               {5, 0, 1, 5, 0}, {3, 0, 1, 3, 0}, {4, 0, 0, 4, 0}, {0, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    hub_->state = c.state;
    hub_->waitMode = c.waitMode;
    PumpServiceWait(hub_, c.code);
    EXPECT_EQ(hub_->state, c.after) << c.state << " " << c.code;
    EXPECT_EQ(hub_->waitMode, c.waitAfter);
  }
}

TEST_F(RequestHubTest, ReplacingTakesOverInStateTwoAndIsDroppedWhileMoving) {
  ServiceRequest first;
  InitServiceRequest(&first);
  first.kind = 2;
  first.userIndex = 3;
  Submit(first);
  ServiceRequest second;
  InitServiceRequest(&second);
  second.kind = 0;
  second.textId = 30001;
  second.userIndex = 1;
  ReplaceServiceRequest(hub_, &second);  // state 1: dropped
  EXPECT_EQ(second.userIndex, 3);
  EXPECT_EQ(hub_->opKind, 2);
  ASSERT_TRUE(RunUntil(2));
  ReplaceServiceRequest(hub_, &second);  // state 2: the shown one is abandoned
  EXPECT_EQ(hub_->opKind, 0);
  EXPECT_EQ(hub_->textId, 30001);
  EXPECT_EQ(hub_->state, 1);
  EXPECT_EQ(hub_->hmclStateAtApply, 12);  // the abandoned request gave the manager back first
}

TEST_F(RequestHubTest, WaitingRequestLeavesTheManagerToItsIssuer) {
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.waitMode = 1;
  Submit(request);
  EXPECT_EQ(GetHmclStateId(), 2);
  ASSERT_TRUE(RunUntil(2));
  PumpServiceWait(hub_, 1);
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(GetHmclStateId(), 2);  // not restored
  EXPECT_EQ(PadInputHold.load(), 2);
  // The issuer's pump of the closed waiting request answers it once more.
  PumpServiceWait(hub_, 0);
  EXPECT_EQ(hub_->waitMode, 0);
  EXPECT_EQ(hub_->state, 4);
}

TEST_F(RequestHubTest, TransitionTestAndConfirmPermission) {
  for (int32_t state = 0; state <= 6; ++state) {
    hub_->state = state;
    EXPECT_EQ(IsStateObjectInTransition(hub_), (state == 1 || state == 3 || state == 4) ? 1u : 0u);
  }
  hub_->opKind = 4;
  hub_->selection = 1;
  hub_->optionValue[1] = 0;
  EXPECT_EQ(GetServiceConfirmAllowed(hub_), 0u);
  hub_->optionValue[1] = 1;
  EXPECT_EQ(GetServiceConfirmAllowed(hub_), 1u);
  hub_->opKind = 0;
  hub_->optionValue[1] = 0;
  EXPECT_EQ(GetServiceConfirmAllowed(hub_), 1u);
}

TEST_F(RequestHubTest, OptionValuesAreCopiedForTheOptionCountOnly) {
  const int32_t values[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.optionCount = 9;
  request.optionValues = values;
  Submit(request);
  EXPECT_EQ(hub_->optionValue[0], 0);
  EXPECT_EQ(hub_->optionValue[1], 0);
  EXPECT_EQ(hub_->optionValue[2], 1);
}

TEST_F(RequestHubTest, DrawingSkipsTheIdleHubAndAClosedPlainRequest) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  manager_test::Deliver(gDisplaySlotHub, fixtures::WriteHubPack({}));
  BuildBaseSlotWhenReady(gDisplaySlotHub);
  Object2D* scene = GetDisplaySlotObject(gDisplaySlotHub, 0);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->builtFlag, 1u);
  ClearDraw2DObjectCalls();
  // The calls that reached the drawing of the panel's object.
  const auto draws = [scene] {
    std::vector<Draw2DCall> calls;
    for (const Draw2DCall& c : Draw2DObjectCalls())
      if (c.object == scene) calls.push_back(c);
    return calls;
  };
  DrawRequestHub(hub_);
  EXPECT_TRUE(draws().empty());
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  Submit(request);
  DrawRequestHub(hub_);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].layer, md::kServiceDrawOpen);
  ASSERT_TRUE(RunUntil(2));
  DrawRequestHub(hub_);
  EXPECT_EQ(draws().back().layer, md::kServiceDrawShown);
  PumpServiceWait(hub_, 1);
  DrawRequestHub(hub_);
  EXPECT_EQ(draws().back().layer, md::kServiceDrawClosing);
  ASSERT_TRUE(RunUntil(5));
  const size_t drawn = draws().size();
  DrawRequestHub(hub_);
  EXPECT_EQ(draws().size(), drawn);
}

}  // namespace

// A pad script's "wait event request" waits for a request the player
// answers: it ends on the frame after the request starts to listen (the
// first frame its presses reach it), not while it opens, and again for the
// next one; a progress notice its issuer closes ends none.
TEST_F(RequestHubTest, APadScriptsWaitForARequestEndsOnTheFrameAfterItListens) {
  zorn::testing::ArmedPadScript script("wait event request\nwait event request\nwait event request\n");
  const auto step = [&] { script.Step([&] { Frame(); }); };
  const auto show = [&](int32_t kind, int32_t waitMode) {
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = kind;
    request.textId = 30100;
    request.displayTime = 180;
    request.waitMode = waitMode;
    Submit(request);
    while (hub_->state != 2 && script.NextFrame() < 1000) step();
    ASSERT_EQ(hub_->state, 2);
  };
  const auto closeIt = [&] {
    PumpServiceWait(hub_, 1);
    while (hub_->Done() == 0 && script.NextFrame() < 2000) step();
    ASSERT_NE(hub_->Done(), 0u);
  };
  struct Case {
    int32_t kind;
    int32_t waitMode;
  };
  // "Checking the storage device" and a flow's "saved" message: their
  // issuer closes them, the player gives no answer.
  for (const Case& c : {Case{6, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.kind);
    show(c.kind, c.waitMode);
    for (int n = 0; n < 5; ++n) step();
    EXPECT_TRUE(script.Waited().empty());
    closeIt();
  }
  // A system flow's question (waiting for its issuer), then front-end
  // notices the player closes (an unlock notice waits for its issuer too).
  const Case cases[] = {{2, 1}, {kServiceSpecialPanel, 0}, {kServiceSpecialPanel, 1}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].kind);
    show(cases[i].kind, cases[i].waitMode);
    EXPECT_EQ(script.Waited().size(), i);
    step();  // listening from this frame
    EXPECT_EQ(hub_->listenState, 2);
    EXPECT_EQ(script.Waited().size(), i);
    const uint64_t end = script.NextFrame();
    step();
    const std::vector<std::string> waited = script.Waited();
    ASSERT_EQ(waited.size(), i + 1);
    EXPECT_EQ(waited[i], zorn::testing::ArmedPadScript::WaitedLine(int(i) + 1, "request", end));
    for (int n = 0; n < 5; ++n) step();  // still shown: no other wait ends
    closeIt();
  }
}

// The player's own answer on the shown panel, through the pressed word and
// the listener's handler table as the input update leaves them: confirm
// (0x10) and back (0x20), and the cursor set's moves of the highlight.
class RequestHubInputTest : public RequestHubTest {
 protected:
  static constexpr uint32_t kConfirm = 0x10, kBack = 0x20;
  // Shown and listening, as the input update leaves a started block.
  void Show(int32_t kind, int32_t waitMode = 0, const int32_t* optionValues = nullptr) {
    static const char* const kOptions[] = {"one", "two", "three"};
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = kind;
    request.waitMode = waitMode;
    request.optionCount = 3;
    request.optionTexts = kOptions;
    request.optionValues = optionValues;
    Submit(request);
    EXPECT_EQ(hub_->listenState, 0);  // not while it opens
    ASSERT_TRUE(RunUntil(2));
    EXPECT_EQ(hub_->listenState, 1);
    EXPECT_EQ(hub_->inputLevel, md::kPadInputHoldValue);  // above the hold its panel sets
    hub_->listenState = 2;
  }
  void Press(uint32_t buttons) {
    hub_->pressed = buttons;
    hub_->DispatchListenerButtons();
    MoveServiceSelection(hub_);
    hub_->pressed = 0;
  }
  uint32_t Mask(int32_t k) const { return input_data::kCursorButtonSets[hub_->cursorSet][k]; }
};

TEST_F(RequestHubInputTest, AQuestionIsAnsweredWithTheHighlightedOptionOrNoOnBack) {
  // A question opens on "no" (selection 1); a move highlights "yes".
  Show(2);
  EXPECT_EQ(GetServiceResultWord(hub_), 0);
  Press(Mask(2));
  EXPECT_EQ(hub_->selection, 0);
  Press(Mask(0));
  EXPECT_EQ(hub_->selection, 1);  // two options: the moves wrap
  Press(Mask(1));
  EXPECT_EQ(hub_->selection, 0);
  Press(kConfirm);
  EXPECT_EQ(hub_->state, 3);
  EXPECT_EQ(hub_->listenState, 0);  // the close stops listening
  ASSERT_TRUE(RunUntil(5));
  EXPECT_NE(hub_->stateFlag, 0);
  EXPECT_EQ(GetServiceResultWord(hub_), 1);
  // Back answers "no", whatever is highlighted.
  Show(2);
  Press(Mask(2));
  Press(kBack);
  EXPECT_EQ(hub_->state, 4);
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(GetServiceResultWord(hub_), 0);
}

TEST_F(RequestHubInputTest, AChoiceAnswersItsOptionAndADisabledOptionRefuses) {
  const int32_t values[3] = {1, 0, 1};
  Show(4, 0, values);
  EXPECT_EQ(hub_->selection, 0);
  Press(Mask(0));
  EXPECT_EQ(hub_->selection, 2);  // back from the first wraps to the last
  Press(Mask(0));
  EXPECT_EQ(hub_->selection, 1);
  Press(kConfirm);  // option 1 is disabled
  EXPECT_EQ(hub_->state, 2);
  Press(Mask(2));
  Press(kConfirm);
  EXPECT_EQ(hub_->state, 3);
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(QueryServiceResult(), 2);
}

// A waiting question (a system flow's, shown through the hub) takes the
// player's answer: its issuer reads it once the hub is done.
TEST_F(RequestHubInputTest, AWaitingQuestionTakesThePlayersAnswer) {
  struct Case {
    bool moveFirst;  // the highlight moved to the first option before
    uint32_t button;
    int32_t state;
    int32_t result;
  };
  for (const Case& c : {Case{false, kConfirm, 3, 0}, Case{false, kBack, 4, 0}, Case{true, kConfirm, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << c.moveFirst << " " << c.button);
    Show(2, 1);
    if (c.moveFirst) Press(Mask(0));
    Press(c.button);
    EXPECT_EQ(hub_->state, c.state);
    ASSERT_TRUE(RunUntil(5));
    EXPECT_NE(hub_->Done(), 0u);
    EXPECT_EQ(QueryServiceResult(), c.result);
  }
}

// The special panel shows both buttons: confirm and back each close it, a
// move does not. A waiting one (an unlock notice) then stays waiting for
// its issuer, whose code finishes it.
TEST_F(RequestHubInputTest, ASpecialPanelIsClosedByConfirmOrBackAndAWaitingOneThenByItsIssuer) {
  for (const auto& [waitMode, button, closing] : {std::tuple{0, kConfirm, 3}, std::tuple{0, kBack, 4},
                                                  std::tuple{1, kConfirm, 3}, std::tuple{1, kBack, 4}}) {
    SCOPED_TRACE(testing::Message() << "wait mode " << waitMode << " button " << button);
    Show(kServiceSpecialPanel, waitMode);
    Press(Mask(2));
    EXPECT_EQ(hub_->state, 2);
    Press(button);
    EXPECT_EQ(hub_->state, closing);
    ASSERT_TRUE(RunUntil(5));
    EXPECT_NE(hub_->Done(), 0u);
    EXPECT_EQ(QueryServiceResult(), 0);
    if (waitMode == 0) continue;
    EXPECT_EQ(hub_->waitMode, 1);
    PumpServiceWait(hub_, 0);
    EXPECT_EQ(hub_->waitMode, 0);
    EXPECT_EQ(hub_->state, 4);
    ASSERT_TRUE(RunUntil(5));
  }
}

// A message (timed or not) is closed by confirm and by back alike, with
// the same result; a notice and a waiting message take no answer from the
// player (their issuer gives it); an idle or opening hub takes none either.
TEST_F(RequestHubInputTest, OnlyAShownRequestThePlayerAnswersTakesTheButtons) {
  Press(kConfirm);
  EXPECT_EQ(hub_->state, 0);
  for (const auto& [kind, button] : {std::pair{0, kConfirm}, std::pair{0, kBack}, std::pair{1, kBack}}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind << " button " << button);
    Show(kind);
    Press(Mask(2));  // a move does not close it
    EXPECT_EQ(hub_->state, 2);
    Press(button);
    EXPECT_EQ(hub_->state, 3);
    EXPECT_EQ(hub_->listenState, 0);
    ASSERT_TRUE(RunUntil(5));
    EXPECT_EQ(QueryServiceResult(), 0);
  }
  for (const auto& [kind, waitMode] : {std::pair{6, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(kind);
    Show(kind, waitMode);
    Press(kConfirm);
    Press(kBack);
    Press(Mask(2));
    EXPECT_EQ(hub_->state, 2);
    PumpServiceWait(hub_, 1);
    ASSERT_TRUE(RunUntil(5));
  }
}
