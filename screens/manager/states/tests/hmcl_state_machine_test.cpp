/*
 * Tests a machine that turns a state id into one row of text: ChangeTaskState asks for the id,
 * FrameRun settles it and fills the lines from the matching table record, and JobRun draws them
 * through text box 0 over a backdrop. Other tests step the fader by hand, because showing and
 * hiding has its own phase word, secondaryPhase, which VisitTransition moves on once the fader has
 * finished. A test that draws needs FrameRun to have filled the lines and MakeScene to have built
 * the scene before JobRun.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "screens/manager/states/tests/scene_probe_support.h"
#include "screens/manager/states/tests/text_box_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hmcl_table_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_tables.h"

namespace {

namespace hd = hmcl_data;
using fixtures::HmclTableRecordSpec;
using fixtures::kHmclStateTableShape;
using manager_test::Deliver;
using text_box_test::WidthOf;

class HmclStateMachineTest : public manager_test::ManagerFixture {
 protected:
  // The text ids 100 to 102 are the ones LoadStateFive puts in its record, so they must resolve
  // before a test runs FrameRun.
  void SetUp() override {
    ManagerFixture::SetUp();
    text_box_test::InstallTextBox(&box_);
    texts_.texts[100] = "AB";
    texts_.texts[101] = "C";
    texts_.texts[102] = "DEF";
    machine_ = NewHeapObject<HmclStateMachine>(0, 0);
    ASSERT_NE(machine_, nullptr);
  }
  void TearDown() override {
    // The pointer is null when a test deleted the machine itself or when the assertion in SetUp
    // failed: gtest then skips the test body but still runs TearDown.
    if (machine_ != nullptr) DeleteHeapObject(machine_, 1);
    draw2d_test::ReleaseTables(Scene());
    gRenderInterface = nullptr;
    ManagerFixture::TearDown();
  }
  static Object2D* Scene() { return manager_test::SlotZeroScene(); }
  // Display slot 0 holds a built scene whose node 365 (the row's backdrop)
  // is a layer drawing the backdrop probe.
  void MakeScene() {
    CreateDisplaySlotHub(ManagerHeapIndex());
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on, here
    // with the scene not filled in.
    ASSERT_NE(Scene(), nullptr);
    // The backdrop's index must be valid, so the size is one more than it: index 365 needs 366
    // nodes.
    nodes_.resize(size_t(hd::kRowBackdropElement) + 1);
    nodes_[size_t(hd::kRowBackdropElement)].colourFactors[3] = 0.25f;  // the draw sets its factor
    backdrop_.PlaceIn(nodes_[size_t(hd::kRowBackdropElement)]);
    // The scene borrows the vector's storage. Resizing nodes_ after this would leave nodeTable
    // pointing at freed memory, so the nodes are set up first.
    Scene()->nodeTable = nodes_.data();
    Scene()->nodeCount = int32_t(nodes_.size());
    Scene()->builtFlag = 1;
  }
  // State 5: line 0 takes texts 100 and 101, line 1 text 102; gap 10.
  void LoadStateFive(int8_t gap = 10) {
    ASSERT_NE(gHmclStateTable, nullptr);
    HmclTableRecordSpec r;
    r.fields = {100, 101, 102, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    r.stateId = 5;
    // The gap travels as an unsigned byte and comes back signed: -4 is stored as 252 and read into
    // lineGap as -4. The 7 turns up in rowByte.
    r.singles = {0, uint8_t(gap), 7};
    Deliver(gHmclStateTable, fixtures::WriteHmclTablePack(kHmclStateTableShape, {r}));
  }
  // Advances the fader and nothing else, so a test decides itself when VisitTransition gets to see
  // the finished fade.
  static void StepFader(HmclStateMachine* m, int frames) {
    for (int i = 0; i < frames; ++i) m->fader.Run();
  }

  // Members are built before SetUp and destroyed after TearDown, so the box and the host outlive
  // the machine that uses them.
  text_box_test::RecordingTextBox box_;
  text_box_test::PairedHostScope pairedHost_;
  std::vector<Scene2DNode> nodes_;
  scene_probe::PictureProbe backdrop_;
  HmclStateMachine* machine_ = nullptr;
};

TEST_F(HmclStateMachineTest, ConstructionResetsTheRowAndArms) {
  HmclStateMachine& m = *machine_;
  EXPECT_NE(gHmclStateTable, nullptr);
  EXPECT_EQ(m.paramCount, hd::kMachineParamCount);
  EXPECT_EQ(m.requestArgument, 1);
  EXPECT_EQ(m.requestPending, 0);
  EXPECT_EQ(m.keyCount, 0);
  EXPECT_EQ(m.lineGap, hd::kResetLineGap);
  EXPECT_EQ(m.rowWidth, hd::kFadeLow);
  EXPECT_EQ(m.centredRow, 1);
  for (int i = 0; i < hd::kMachineLines; ++i) {
    EXPECT_EQ(m.lines[i][0], 0);
    EXPECT_EQ(m.lineScaleX[i], hd::kBaseTextScale * hd::kTextScaleFactor);
  }
  // The state table lives as long as the machine: deleting the machine clears the global. The
  // pointer is then nulled so that TearDown does not delete it a second time.
  DeleteHeapObject(machine_, 1);
  machine_ = nullptr;
  EXPECT_EQ(gHmclStateTable, nullptr);
}

TEST_F(HmclStateMachineTest, ApplyRunFillsOneCentredRowOnceOverManyFrames) {
  LoadStateFive();
  ChangeTaskState(machine_, 5);
  // Widths as the font of text box 0 measures them.
  const float cc = hd::kRowCentre, ch = hd::kRowShift;
  const float w0 = WidthOf("AB"), w1 = WidthOf("C"), w2 = WidthOf("DEF") + 10;
  for (int frame = 0; frame < 6; ++frame) {
    machine_->FrameRun();
    EXPECT_EQ(machine_->settledState, 5);
    EXPECT_EQ(machine_->keyCount, 2) << frame;
    EXPECT_STREQ(machine_->lines[0], "ABC") << frame;
    EXPECT_STREQ(machine_->lines[1], "DEF") << frame;
    EXPECT_EQ(machine_->lineGap, 10);
    EXPECT_EQ(machine_->rowByte, 7u);
    EXPECT_FLOAT_EQ(machine_->rowWidth, w0 + w1 + w2) << frame;
    EXPECT_FLOAT_EQ(machine_->lineX[0], cc - (w0 + w1 + w2) * ch) << frame;
    const float second = float(int32_t((w0 + w1) * ch + 10)) + cc - w2 * ch;
    EXPECT_FLOAT_EQ(machine_->lineX[1], second) << frame;
  }
}

TEST_F(HmclStateMachineTest, LeftAlignedRowAndNegativeGap) {
  LoadStateFive(-4);
  machine_->centredRow = 0;
  ChangeTaskState(machine_, 5);
  machine_->FrameRun();
  EXPECT_EQ(machine_->lineGap, -4);
  EXPECT_FLOAT_EQ(machine_->lineX[0], hd::kRowLeft);
  EXPECT_FLOAT_EQ(machine_->lineX[1], hd::kRowLeft - 4 + WidthOf("ABC"));
}

TEST_F(HmclStateMachineTest, StatesWithoutRecordsOnlySettle) {
  LoadStateFive();
  // One id below and one above the loaded record's 5: both are settled as usual, but no line is
  // filled.
  for (int32_t id : {1, 9}) {
    ChangeTaskState(machine_, id);
    machine_->FrameRun();
    EXPECT_EQ(machine_->settledState, id);
    EXPECT_EQ(machine_->keyCount, 0) << id;
  }
}

TEST_F(HmclStateMachineTest, AddLineTextRejectsAndCuts) {
  HmclStateMachine& m = *machine_;
  // A null text, a negative line and the first index past the end are refused with 0, and neither
  // the count nor the width changes.
  EXPECT_EQ(AddHmclLineText(&m, nullptr, 0), 0);
  EXPECT_EQ(AddHmclLineText(&m, "x", -1), 0);
  EXPECT_EQ(AddHmclLineText(&m, "x", hd::kMachineLines), 0);
  EXPECT_EQ(m.keyCount, 0);
  EXPECT_EQ(m.rowWidth, hd::kFadeLow);
  // A line of 140 bytes takes at most two more characters.
  std::memset(m.lines[2], 'a', 140);
  // Cutting still counts as success: of the five characters "bc" fits, 140 + 2 = 142, and the
  // result is 1.
  EXPECT_EQ(AddHmclLineText(&m, "bcdef", 2), 1);
  EXPECT_EQ(std::strlen(m.lines[2]), 142u);
  // Without text box 0 (no text resource) widths are 0 but the gap still counts.
  ReleaseHmclRootText(gHmclRoot);
  ResetHmclStateMachine(&m);
  EXPECT_EQ(AddHmclLineText(&m, "abc", 0), 1);
  EXPECT_EQ(AddHmclLineText(&m, "abc", 1), 1);
  EXPECT_FLOAT_EQ(m.rowWidth, float(hd::kResetLineGap));
}

TEST_F(HmclStateMachineTest, ShowAndHideStartTheFaderOnlyWhenAllowed) {
  struct Case {
    const char* what;
    uint32_t available;
    int32_t settled, current, pending, show;
    int32_t phaseAfter;
  };
  // The phase after a call is 0 for no transition, 1 for opening and 2 for closing. An unavailable
  // machine starts neither. Otherwise a settled machine opens for a pending request, while one
  // that has not settled yet needs a current state other than 0.
  const Case cases[] = {
      {"unavailable show", 0, 3, 3, 1, 1, 0},
      {"unavailable hide", 0, 3, 3, 1, 0, 0},
      {"show for a pending argument", 1, 3, 3, 1, 1, 1},
      {"show on a settled machine without request", 1, 3, 3, 0, 1, 0},
      {"show before the first settle with a state", 1, 0, 4, 0, 1, 1},
      {"show before the first settle without a state", 1, 0, 0, 0, 1, 0},
      {"hide of state 0 on a settled machine", 1, 3, 0, 0, 0, 2},
      {"hide with a pending argument", 1, 3, 3, 1, 0, 2},
      {"hide before the first settle", 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    HmclStateMachine& m = *machine_;
    // One machine serves all rows, so the phase a former row started has to be cleared first.
    m.secondaryPhase = 0;
    m.availableWord = c.available;
    m.settledState = c.settled;
    m.currentState = c.current;
    m.requestPending = c.pending;
    m.Activity(c.show);
    EXPECT_EQ(m.secondaryPhase, c.phaseAfter) << c.what;
    EXPECT_EQ(GetHmclTransitionKind(&m), c.phaseAfter) << c.what;
  }
}

TEST_F(HmclStateMachineTest, AReversedFadeRunsBackFromWhereItIs) {
  HmclStateMachine& m = *machine_;
  StartHmclSecondaryTransition(&m, 1);
  EXPECT_EQ(m.fader.Current(), hd::kFadeLow);
  // Four frames of opening are the measure for what follows: the reversed fade gets a duration of
  // 4, starts at the value reached, and four more frames bring it back to the low end.
  StepFader(&m, 4);
  const float reached = m.fader.Current();
  EXPECT_GT(reached, hd::kFadeLow);
  StartHmclSecondaryTransition(&m, 0);
  EXPECT_EQ(m.secondaryPhase, 2);
  EXPECT_FLOAT_EQ(m.fader.Current(), reached);
  EXPECT_FLOAT_EQ(m.fader.duration, 4.0f);  // as long as the opening had run
  StepFader(&m, 4);
  EXPECT_EQ(m.fader.finished, 1u);
  EXPECT_FLOAT_EQ(m.fader.Current(), hd::kFadeLow);
  // The same direction again restarts from the shown end.
  StartHmclSecondaryTransition(&m, 0);
  StartHmclSecondaryTransition(&m, 0);
  EXPECT_FLOAT_EQ(m.fader.Current(), hd::kFadeHigh);
  EXPECT_FLOAT_EQ(m.fader.duration, hd::kFadeDuration);
}

TEST_F(HmclStateMachineTest, BookkeepingEndsFadesAndTakesRequestsOnceSettled) {
  HmclStateMachine& m = *machine_;
  // An opening with a pending argument on an unsettled machine keeps it.
  m.settledState = 3;
  m.currentState = 4;
  m.requestPending = 1;
  m.requestArgument = 6;
  StartHmclSecondaryTransition(&m, 1);
  StepFader(&m, int(hd::kFadeDuration));
  // The fader has finished, but 3 is settled and 4 is current, so the opening and its request are
  // both held until the two ids agree.
  m.VisitTransition();
  EXPECT_EQ(m.secondaryPhase, 1);
  EXPECT_EQ(m.requestPending, 1);
  // With the ids equal, the same call ends the opening and takes the request: pending goes to 0
  // and the argument back to 1, its value after construction.
  m.currentState = 3;
  m.VisitTransition();
  EXPECT_EQ(m.secondaryPhase, 0);
  EXPECT_EQ(m.requestPending, 0);
  EXPECT_EQ(m.requestArgument, 1);
  // A closing that ends with no request re-opens a settled machine.
  StartHmclSecondaryTransition(&m, 0);
  StepFader(&m, int(hd::kFadeDuration));
  m.VisitTransition();
  EXPECT_EQ(m.secondaryPhase, 1);
  // With nothing settled it rests.
  m.settledState = m.currentState = 0;
  StartHmclSecondaryTransition(&m, 0);
  // The closing reverses an opening that has just begun and may be shorter than a full fade;
  // stepping the full duration finishes it in either case.
  StepFader(&m, int(hd::kFadeDuration));
  m.VisitTransition();
  EXPECT_EQ(m.secondaryPhase, 0);
  // A fader still moving holds everything.
  StartHmclSecondaryTransition(&m, 1);
  m.VisitTransition();
  EXPECT_EQ(m.secondaryPhase, 1);
}

TEST_F(HmclStateMachineTest, RequestArgumentNoticesOnlyChanges) {
  HmclStateMachine& m = *machine_;
  // A snapshot is compared, so the test does not depend on how many notices came before it.
  const uint32_t before = m.notices;
  m.SetHmclRequestArgument(1);  // already the argument
  EXPECT_EQ(m.notices, before);
  EXPECT_EQ(m.requestPending, 0);
  m.SetHmclRequestArgument(3);
  EXPECT_EQ(m.notices, before + 1);
  EXPECT_EQ(m.lastNotice, 3);
  EXPECT_EQ(m.requestPending, 1);
  EXPECT_EQ(m.HasRequest(), 1u);
  // Arming a machine with a change pending this frame leaves it alone.
  m.settledState = 2;
  m.currentState = 4;
  ArmHmclStateChange(&m, 9);
  EXPECT_EQ(m.requestArgument, 3);
  // Now settled and current are both 4, so arming goes through: it replaces the argument and also
  // drops the pending request left by the 3 above.
  m.settledState = 4;
  ArmHmclStateChange(&m, 9);
  EXPECT_EQ(m.requestArgument, 9);
  EXPECT_EQ(m.requestPending, 0);
}

TEST_F(HmclStateMachineTest, TheRowIsDrawnThroughTextBoxZeroOverItsBackdrop) {
  LoadStateFive();
  ChangeTaskState(machine_, 5);
  machine_->FrameRun();
  box_.letterSpacing = 3;
  machine_->JobRun();  // no display slot hub: nothing drawn
  EXPECT_TRUE(box_.draws.empty());
  EXPECT_EQ(box_.letterSpacing, 3);
  MakeScene();
  box_.letterSpacing = 3;  // the scene's text slots set it too
  manager_test::TestRenderContext render;
  // The values 7 and 9 differ from the 0 that both states have during the draw, so the checks
  // further down can tell a restored state from one left at 0.
  SetDepthWrite(gRenderInterface, 7);
  SetDepthEnable(gRenderInterface, 9);
  machine_->JobRun();
  // The backdrop entry at its full factor, then the two lines.
  ASSERT_EQ(backdrop_.view.alphas.size(), 1u);
  EXPECT_EQ(backdrop_.view.alphas[0], int32_t(255 * hd::kRowScaleZ));
  ASSERT_EQ(box_.draws.size(), 2u);
  const text_box_test::BoxDraw& first = box_.draws[0];
  EXPECT_EQ(first.text, "ABC");
  EXPECT_EQ(box_.draws[1].text, "DEF");
  EXPECT_EQ(first.glyphs, (std::vector<uint32_t>{'A', 'B', 'C'}));
  EXPECT_EQ(first.colour[3], 255);
  EXPECT_EQ(first.letterSpacing, 0);  // blanked for the draw
  EXPECT_EQ(first.context, Scene());
  EXPECT_EQ(first.renderStates[0], 0u);
  EXPECT_EQ(first.renderStates[1], 0u);
  EXPECT_FLOAT_EQ(first.scale.x, machine_->lineScaleX[0]);
  // Each line's corner: its x, and centred on the base line by its height.
  EXPECT_FLOAT_EQ(box_.draws[1].corner.x, machine_->lineX[1]);
  EXPECT_FLOAT_EQ(first.corner.y, hd::kRowBaseLine - text_box_test::kGlyphHeight * hd::kRowShift);
  EXPECT_FLOAT_EQ(first.corner.z, hd::kRowDepth);
  // Afterwards the states and the box's spacing are back.
  EXPECT_EQ(DepthWrite(gRenderInterface), 7u);
  EXPECT_EQ(DepthEnable(gRenderInterface), 9u);
  EXPECT_EQ(box_.letterSpacing, 3);
  // While a transition runs, line k's alpha is parameter k's value.
  box_.draws.clear();
  machine_->phase = 1;
  // Parameter 1 starts at 100 and parameter 0 is left as it was, so the two lines come out with
  // alpha 0 and 100. A line with alpha 0 is still drawn.
  FloatParamInitFrom(&machine_->params[1], FloatParamDescriptor{100.0f, 0, 200.0f, 10.0f, 0, 0});
  machine_->JobRun();
  ASSERT_EQ(box_.draws.size(), 2u);
  EXPECT_EQ(box_.draws[0].colour[3], 0);
  EXPECT_EQ(box_.draws[1].colour[3], 100);
  // A left-aligned row sits on the base line.
  box_.draws.clear();
  machine_->phase = 0;
  machine_->centredRow = 0;
  machine_->JobRun();
  ASSERT_EQ(box_.draws.size(), 2u);
  EXPECT_FLOAT_EQ(box_.draws[0].corner.y, hd::kRowBaseLine);
  // Detaches the thread's render context before the local one goes out of scope.
  SetThreadRenderContext(nullptr, nullptr);
}

TEST_F(HmclStateMachineTest, NothingIsDrawnUnlessAvailableSettledAndThePairedHostReady) {
  LoadStateFive();
  ChangeTaskState(machine_, 5);
  machine_->FrameRun();
  MakeScene();
  // One condition is broken at a time while the others hold. Neither the lines nor the backdrop
  // may be drawn.
  machine_->availableWord = 0;
  machine_->JobRun();
  machine_->availableWord = 1;
  gPairedHandlerHost = nullptr;
  machine_->JobRun();
  EXPECT_TRUE(box_.draws.empty());
  EXPECT_TRUE(backdrop_.view.alphas.empty());
  // Puts a paired host back, so the next empty draw is due to the settled state of 0 alone.
  text_box_test::PairedHostScope host;
  machine_->settledState = 0;
  machine_->JobRun();
  EXPECT_TRUE(box_.draws.empty());
  machine_->settledState = 5;
  // With the three conditions met the same set-up draws both lines, which shows that the empty
  // results above came from the conditions.
  machine_->JobRun();
  EXPECT_EQ(box_.draws.size(), 2u);
}

}  // namespace
