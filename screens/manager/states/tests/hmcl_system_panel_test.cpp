/*
 * Tests a system options page with three items, from opening to closing. The panel edits a working
 * copy of the static options: item 2 changes one option byte, item 0 starts a save flow and item 1
 * a load flow. Two words carry the progress, state for opening, open and closing, and phase for
 * the step of a running flow. The tests set inputs and flow results straight in the panel's
 * fields, then call Frame to let it react, so fields set after a Frame count from the next one.
 */
#include "screens/manager/states/hmcl_system_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/records/match_settings.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/stage/task_gstg.h"
#include "match/steps/front_end_services.h"
#include "render/views/display_mode_object.h"
#include "runtime/tests/armed_pad_script.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/panel_test_support.h"

namespace {

namespace hd = hmcl_data;
constexpr size_t kOptions = MatchSettingsLayout::kSize;
constexpr int32_t kByte = hd::kSystemOptionByte;

class SystemPanelTest : public panel_test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    uint8_t* statics = SystemPanelStaticsOptions();
    ASSERT_NE(statics, nullptr);
    // Gives neighbouring bytes different values, so that comparing whole blocks notices a shifted
    // or partial copy. The values wrap at 256: i = 85 gives 0.
    for (size_t i = 0; i < kOptions; ++i) statics[i] = uint8_t(i * 3 + 1);
    // The option under test starts as 0, which the page shows with its off text.
    statics[kByte] = 0;
  }
  void TearDown() override {
    DeleteHeapObject(panel_, 1);
    panel_ = nullptr;
    // These globals can point at locals of a finished test, so they are cleared before the next
    // one.
    gActorSlotManager = nullptr;
    SetActorTableEntry(0, nullptr);
    PanelFixture::TearDown();
  }
  void Make(int32_t item) {
    // A test may call this repeatedly: the old panel is gone before the new one copies the static
    // options, so changes to those must be made before the call.
    DeleteHeapObject(panel_, 1);
    panel_ = NewHeapObject<HmclSystemPanel>(3, 0, item);
    ASSERT_NE(panel_, nullptr);
  }
  void Frame() {
    // The fade is stepped by hand, and the qualified call runs that class's Run without virtual
    // dispatch.
    panel_->fade.Run();
    panel_->HmclStateClass::Run();
  }
  void FrameUntil(int32_t state) {
    // The limit of 100 frames turns a state that is not reached into a failed test in place of an
    // endless loop.
    for (int n = 0; n < 100 && panel_->state != state; ++n) Frame();
    ASSERT_EQ(panel_->state, state);
  }
  // The running flow ends with the result.
  void EndFlow(uint32_t result) {
    // Stands in for the flow's own ending. The panel notices it in the next Frame, not here.
    panel_->flowController.flowCode = 0;
    panel_->flowController.settled = 1;
    panel_->flowController.result = result;
  }
  uint8_t* Statics() { return SystemPanelStaticsOptions(); }
  int32_t Target() { return GetHmclTask()->targetSet.targetTextId; }
  HmclSystemPanel* panel_ = nullptr;
};

TEST_F(SystemPanelTest, ConstructionCopiesTheOptionsAndAsksForItsState) {
  Statics()[kByte] = 1;
  Make(1);
  EXPECT_EQ(std::memcmp(panel_->workingOptions, Statics(), kOptions), 0);
  EXPECT_EQ(std::memcmp(panel_->savedOptions, Statics(), kOptions), 0);
  EXPECT_EQ(panel_->CurrentItem(), 1);
  EXPECT_EQ(panel_->axisA.count, 3);
  // The second axis begins at the option's value, here 1, out of two possible values.
  EXPECT_EQ(panel_->axisB.cursor, 1);
  EXPECT_EQ(panel_->axisB.count, 2);
  EXPECT_EQ(panel_->items[2].textId, hd::kSystemOptionOnText);
  EXPECT_EQ(panel_->items[0].textId, -1);
  EXPECT_EQ(GetHmclStateId(), hd::kSystemHmclState);
  EXPECT_EQ(Target(), hd::kSystemTargetBase + 1);
  // A new panel is still opening; it takes frames to reach state 2, where it accepts a choice.
  EXPECT_EQ(panel_->state, 1);
  FrameUntil(2);
}

TEST_F(SystemPanelTest, TheControllerGivesTheBlocksMask) {
  struct Case {
    int32_t controller;
    // A controller number becomes a single bit, so 2 gives 4, while -1 gives a mask with all 32
    // bits set.
    uint32_t mask;
  } cases[] = {{2, 1u << 2}, {0, 1u}, {-1, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    DeleteHeapObject(panel_, 1);
    panel_ = NewHeapObject<HmclSystemPanel>(3, c.controller, 0);
    ASSERT_NE(panel_, nullptr);
    EXPECT_EQ(panel_->controllerMask, c.mask) << c.controller;
  }
}

TEST_F(SystemPanelTest, SecondAxisPreviewsTheOptionOnItemTwoOnly) {
  Make(0);
  EXPECT_EQ(panel_->items[2].textId, hd::kSystemOptionOffText);
  struct Case {
    int32_t item;
    uint32_t moved;
    int32_t value;
    uint8_t byte;
    int32_t textId;
    // The two elements of table B that stay visible; the loop below expects the others to be
    // hidden.
    int32_t shown[2];
  } cases[] = {
      {0, 4, 1, 0, hd::kSystemOptionOffText, {3, 6}},  // not item 2: only the arrows move
      {2, 4, 1, 1, hd::kSystemOptionOnText, {3, 6}},
      {2, 8, 0, 0, hd::kSystemOptionOffText, {7, 2}},
  };
  // The rows build on each other: the second turns the option on, and the third must turn it off
  // again. In the first, the cursor moves too, but the byte stays 0 because item 0 is selected.
  for (const Case& c : cases) {
    ConfigureCursorRows(panel_, 3, c.item);
    panel_->axisB.cursor = c.value;
    panel_->moved = c.moved;
    panel_->OnMovedThisFrame();
    EXPECT_EQ(panel_->workingOptions[kByte], c.byte);
    EXPECT_EQ(panel_->items[2].textId, c.textId);
    for (int32_t k = 0; k < hd::kSystemTableElements; ++k) {
      const bool shown = k == c.shown[0] || k == c.shown[1];
      EXPECT_EQ(Part(hd::kSystemTableB, k).hidden, shown ? 0u : 1u) << k;
    }
  }
  EXPECT_EQ(Statics()[kByte], 0);  // a preview writes nothing
}

TEST_F(SystemPanelTest, FirstAxisRetargetsAndRebindsTheSecondAxisOnItemTwo) {
  Make(0);
  // The byte is changed behind the axis, so the cursor can reach 1 only if the move onto item 2
  // reads the working options again.
  panel_->workingOptions[kByte] = 1;
  ConfigureCursorRows(panel_, 3, 2);
  panel_->moved = 2;
  SystemPanelMoved(panel_);
  EXPECT_EQ(panel_->axisB.cursor, 1);
  EXPECT_EQ(panel_->axisB.wrap, 1);
  EXPECT_EQ(panel_->items[2].textId, hd::kSystemOptionOnText);
  EXPECT_EQ(Target(), hd::kSystemTargetBase + 2);
  for (int32_t k = 0; k < hd::kSystemTableElements; ++k)
    EXPECT_EQ(Part(hd::kSystemTableA, k).hidden, k == 2 || k == 6 ? 0u : 1u);
}

TEST_F(SystemPanelTest, DefaultsChangeTheOptionByteOnly) {
  Make(2);
  uint8_t defaults[kOptions] = {};
  FillDefaultRecord(defaults, 1);
  // Flipping the lowest bit makes the byte differ from its default whichever value that is: 0
  // becomes 1 and 1 becomes 0. Without this the test could pass with nothing done.
  panel_->workingOptions[kByte] = uint8_t(defaults[kByte] ^ 1);
  panel_->workingOptions[3] = 200;
  SystemPanelDefaults(panel_);
  EXPECT_EQ(panel_->workingOptions[kByte], defaults[kByte]);
  EXPECT_EQ(panel_->axisB.cursor, defaults[kByte]);
  // Byte 3 is a control: restoring the defaults must not spread to the other options.
  EXPECT_EQ(panel_->workingOptions[3], 200);
}

TEST_F(SystemPanelTest, BackClosesWithoutWriting) {
  Make(2);
  FrameUntil(2);
  // Changes the working copy alone. Going back drops it, so the static byte is still 0 when the
  // page has closed.
  panel_->workingOptions[kByte] = 1;
  SystemPanelBack(panel_);
  FrameUntil(5);
  EXPECT_EQ(panel_->IsConfirmed(), 0u);
  EXPECT_EQ(Statics()[kByte], 0);
}

TEST_F(SystemPanelTest, AcceptOnItemTwoWritesChangedOptionsOnce) {
  Make(2);
  FrameUntil(2);
  panel_->workingOptions[kByte] = 1;
  SystemPanelChoose(panel_);
  // Accepting stores the options and starts the closing in one call, before a further frame has
  // run.
  EXPECT_EQ(panel_->state, 3);
  EXPECT_EQ(panel_->listenState, 0);
  EXPECT_EQ(std::memcmp(panel_->workingOptions, Statics(), kOptions), 0);
  Statics()[kByte] = 7;  // a later change is not overwritten by the close
  FrameUntil(5);
  EXPECT_EQ(panel_->IsFinished(), 1u);
  EXPECT_EQ(panel_->IsConfirmed(), 1u);
  EXPECT_EQ(Statics()[kByte], 7);
}

TEST_F(SystemPanelTest, ItemZeroStoresChangedOptionsAndRunsTheFirstFlow) {
  struct Case {
    bool changed;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    // Reset before Make, because the new panel copies these options and compares against that copy
    // to see a change.
    Statics()[kByte] = 0;
    Make(0);
    FrameUntil(2);
    if (c.changed) panel_->workingOptions[kByte] = 1;
    SystemPanelChoose(panel_);
    EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemAwaitSave);
    EXPECT_EQ(panel_->flowController.flowCode, hd::kSystemFlowA);
    EXPECT_EQ(panel_->flowController.hubMode, 1u);  // the save's questions come through the hub
    EXPECT_EQ(panel_->listenState, 0);
    EXPECT_EQ(Statics()[kByte], c.changed ? 1 : 0);
    // After the choice the working copy and the static options agree in both cases: either nothing
    // differed or the change was stored.
    EXPECT_EQ(std::memcmp(panel_->workingOptions, Statics(), kOptions), 0);
    Statics()[5] = 99;  // the flow brings other options
    Frame();
    EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemAwaitSave);  // still running
    // Result 0 is enough here to end the save, go back to idle and listen again.
    EndFlow(0);
    Frame();
    EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemIdle);
    EXPECT_EQ(panel_->listenState, 1);
    EXPECT_EQ(panel_->savedOptions[5], 99);  // refreshed after a result of 0
  }
}

// A pad script's "wait screen system_page" ends on the frame after the page
// starts to listen as it opens (not while it fades in), and again when the
// save it started gives it back; not while the save runs.
TEST_F(SystemPanelTest, APadScriptsWaitForThePageEndsOnTheFrameAfterItListensAndAgainAfterItsSave) {
  zorn::testing::ArmedPadScript script("wait screen system_page\nwait screen system_page\n");
  // One step runs one panel frame inside the script's own frame, which keeps the script's frame
  // numbers in line with the page.
  const auto step = [&] { script.Step([&] { Frame(); }); };
  Make(0);
  while (panel_->state != 2 && script.NextFrame() < 100) step();
  ASSERT_EQ(panel_->state, 2);
  EXPECT_EQ(panel_->listenState, 1);
  EXPECT_TRUE(script.Waited().empty());
  step();  // listening from this frame
  EXPECT_EQ(panel_->listenState, 2);
  EXPECT_TRUE(script.Waited().empty());
  // The number is taken before the step, since the line the script reports names the frame in
  // which the wait ended.
  const uint64_t firstEnd = script.NextFrame();
  step();
  EXPECT_EQ(script.Waited(),
            std::vector<std::string>{zorn::testing::ArmedPadScript::WaitedLine(1, "system_page", firstEnd)});
  SystemPanelChoose(panel_);
  // The flow has not been ended yet, so the page stays silent and the script's second wait has to
  // go on.
  for (int n = 0; n < 5; ++n) step();  // the save runs: the page does not listen
  EXPECT_EQ(panel_->listenState, 0);
  EXPECT_EQ(script.Waited().size(), 1u);
  EndFlow(0);
  step();  // the page listens again from the next frame's pads
  EXPECT_EQ(panel_->listenState, 1);
  // This step takes listenState from 1 to 2, and the wait ends one step later, as it did after the
  // opening.
  step();
  EXPECT_EQ(script.Waited().size(), 1u);
  const uint64_t secondEnd = script.NextFrame();
  step();
  const std::vector<std::string> waited = script.Waited();
  ASSERT_EQ(waited.size(), 2u);
  EXPECT_EQ(waited[1], zorn::testing::ArmedPadScript::WaitedLine(2, "system_page", secondEnd));
}

TEST_F(SystemPanelTest, WithoutTheSystemServicesTheFlowEndsAtOnce) {
  // With this word at 0 the flow is over as soon as it is chosen, so no EndFlow is needed and a
  // single frame brings the page back to idle.
  GetGameRoot()->head.words[RootHeadWord::kGated] = 0;
  Make(0);
  FrameUntil(2);
  SystemPanelChoose(panel_);
  EXPECT_EQ(panel_->flowController.flowCode, 0);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemIdle);
  EXPECT_EQ(panel_->listenState, 1);
}

TEST_F(SystemPanelTest, ItemOneWithoutResultGoesBackToIdle) {
  Make(1);
  FrameUntil(2);
  SystemPanelChoose(panel_);
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemAwaitLoad);
  EXPECT_EQ(panel_->flowController.flowCode, hd::kSystemFlowB);
  EXPECT_EQ(panel_->flowController.hubMode, 1u);  // so do the load's
  // The display level is a global, so it is kept and put back. Blanking it in between makes a
  // changed word of 1 mean that this frame applied the options.
  const DisplayLevelObject savedLevel = gDisplayLevelObject;
  gDisplayLevelObject = DisplayLevelObject{};
  EndFlow(0);
  Frame();
  EXPECT_EQ(gDisplayLevelObject.changed, 0u);  // nothing applied
  gDisplayLevelObject = savedLevel;
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemIdle);
  EXPECT_EQ(panel_->listenState, 1);
  EXPECT_EQ(panel_->completionWord, 0u);
}

TEST_F(SystemPanelTest, ItemOneWithAResultPassesThroughPhasesThreeToSeven) {
  CreateOverlayAnim(manager_data::kOverlayFrameGroup, manager_data::kOverlayJobGroup, ManagerHeapIndex());
  ASSERT_NE(gOverlayAnim, nullptr);
  ActorSlotManager slots;
  gActorSlotManager = &slots;
  // Holds up the last phase: the panel must not close while a released slot is pending.
  slots.releasedPending[1] = 1;
  Actor fighter;
  // The value 5 makes a cleared word visible. DrawFlagC gets it too, as the word the reset has to
  // leave alone.
  fighter.statusRecord.recordPresent = fighter.statusRecord.bodyPresent = fighter.statusRecord.DrawFlagD = 5;
  fighter.savedStatusRecord.DrawFlagD = 5;
  fighter.statusRecord.DrawFlagC = 5;
  SetActorTableEntry(0, &fighter);
  Make(1);
  FrameUntil(2);
  SystemPanelChoose(panel_);
  // Written after the choice and before the flow ends, as a load would do it; the panel picks the
  // bytes up when it sees the result of 1.
  Statics()[kByte] = 1;  // the load brought other options
  Statics()[manager_data::kOptionByteDisplayLevel] = 4;
  const DisplayLevelObject savedLevel = gDisplayLevelObject;
  gDisplayLevelObject = DisplayLevelObject{};
  EndFlow(1);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemCoverForLoad);
  EXPECT_EQ(gDisplayLevelObject.changed, 1u);  // the loaded options applied to the game
  // Option byte 4 is an index: the value applied is entry 4 of the level table, not 4 itself.
  EXPECT_EQ(gDisplayLevelObject.value, manager_data::kDisplayLevels[4]);
  gDisplayLevelObject = savedLevel;
  EXPECT_EQ(panel_->completionWord, 1u);
  EXPECT_EQ(panel_->listenState, 0);
  EXPECT_EQ(panel_->workingOptions[kByte], 1);
  EXPECT_EQ(panel_->items[2].textId, hd::kSystemOptionOnText);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemResetFighters);
  // The stage's parts are switched with the look-ups once the overlay ends.
  const uintptr_t stageParams[3] = {0, 0, 0};
  TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, stageParams);
  ASSERT_NE(stage, nullptr);
  // Both base parts have their own enabled word, so the casts choose which one is meant.
  static_cast<StageFramePart*>(stage)->enabled = 1;
  static_cast<StageJobPart*>(stage)->enabled = 1;
  ArenaObject.store(stage);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemResetFighters);  // the overlay runs
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 1u);
  // Set by hand, as the overlay itself is not run here. Once it covers the screen, one frame
  // switches the stage off and resets the fighter.
  gOverlayAnim->state = OverlayAnim::kOverlayCovering;
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemWaitAfterReset);
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 0u);
  EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled, 0u);
  // The global is emptied before the stage is deleted, so that later frames do not find a deleted
  // object.
  ArenaObject.store(nullptr);
  DeleteTaskgSTG(stage, 1);
  EXPECT_EQ(fighter.statusRecord.recordPresent, 0u);
  EXPECT_EQ(fighter.statusRecord.bodyPresent, 0u);
  EXPECT_EQ(fighter.statusRecord.DrawFlagD, 0u);
  EXPECT_EQ(fighter.statusRecord.DrawFlagC, 5u);  // not one of the three words
  EXPECT_EQ(fighter.savedStatusRecord.DrawFlagD, 0u);
  int steps = 0;
  // The bound of 20 keeps a wait that does not end from hanging the test. The phase is left one
  // frame after the configured number of steps.
  while (panel_->phase == HmclSystemPanel::kSystemWaitAfterReset && steps < 20) {
    Frame();
    ++steps;
  }
  EXPECT_EQ(steps, hd::kSystemWaitSteps + 1);
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemResetSlots);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemAwaitSlots);
  Frame();
  EXPECT_EQ(panel_->state, 2);  // a release is pending
  // Releasing the slot is what lets the next frame close the page, confirmed and with the loaded
  // options in its working copy.
  slots.releasedPending[1] = 0;
  Frame();
  EXPECT_EQ(panel_->state, 3);
  EXPECT_EQ(panel_->IsConfirmed(), 1u);
  EXPECT_EQ(std::memcmp(panel_->workingOptions, Statics(), kOptions), 0);
}

TEST_F(SystemPanelTest, WithoutAnOverlayPhasesThreeAndFourGoOn) {
  Make(1);
  FrameUntil(2);
  // The phase is entered directly, without a load. With no overlay to wait for, each of the next
  // two frames moves one phase on.
  panel_->phase = HmclSystemPanel::kSystemCoverForLoad;
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemResetFighters);
  Frame();
  EXPECT_EQ(panel_->phase, HmclSystemPanel::kSystemWaitAfterReset);
}

TEST_F(SystemPanelTest, TheHighlightPulsesWhileTheBlockIsBusy) {
  Make(1);
  FrameUntil(2);
  // Moves the pulse off its starting value; at 0 the comparison below would say little.
  for (int n = 0; n < 10; ++n) EvalFloatParamKey(&panel_->keys, 0);
  const float v = float(GetPanelKeyValue(panel_)) * hd::kColourScale;
  ASSERT_GT(v, 0.0f);
  // A tint the page would not write, so it survives as long as the highlight is left alone.
  Element(hd::kSystemHighlightElement + 1).tint[0] = -1.0f;
  Frame();
  EXPECT_EQ(Element(hd::kSystemHighlightElement + 1).tint[0], -1.0f);  // state word 1
  panel_->inputState = 2;
  Frame();
  EXPECT_FLOAT_EQ(Element(hd::kSystemHighlightElement + 1).tint[0], v);
}

TEST_F(SystemPanelTest, TheEventMaskFollowsItemTwo) {
  Make(2);
  FrameUntil(2);
  Frame();
  // 12 is 4 + 8, the two bits the preview test uses for moves on the second axis. They are on with
  // item 2 selected and off with item 1, from the next frame.
  EXPECT_EQ(panel_->buttonBits & 12u, 12u);
  ConfigureCursorRows(panel_, 3, 1);
  Frame();
  EXPECT_EQ(panel_->buttonBits & 12u, 0u);
}

TEST_F(SystemPanelTest, DrawShowsTheRowsAndTheOptionLine) {
  Make(2);
  panel_->fade.current = 0.5f;
  Layer(hd::kSystemDrawEntry).colourFactors[3] = -1.0f;
  panel_->DrawState();
  // Plain and selected rows are separate elements, and one of each pair is hidden. With item 2
  // chosen, rows 0 and 1 show the plain one and row 2 the selected one.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Part(hd::kSystemTableC, hd::kSystemRowPlain + i).hidden, i == 2 ? 1u : 0u);
    EXPECT_EQ(Part(hd::kSystemTableC, hd::kSystemRowSelected + i).hidden, i == 2 ? 0u : 1u);
  }
  EXPECT_STREQ(Part(hd::kSystemTableC, hd::kSystemOptionLine).content,
               ("T" + std::to_string(hd::kSystemOptionOffText)).c_str());
  EXPECT_EQ(Part(hd::kSystemTableC, hd::kSystemOptionArrow).hidden, 0u);
  EXPECT_FLOAT_EQ(Layer(hd::kSystemDrawEntry).colourFactors[3], HmclOpacity(0.5f));
  // A negative id: the empty-option text, or the item's own buffer.
  panel_->items[2].textId = -1;
  panel_->DrawState();
  EXPECT_STREQ(Part(hd::kSystemTableC, hd::kSystemOptionLine).content,
               ("T" + std::to_string(hd::kSystemEmptyOptionText)).c_str());
  std::strcpy(panel_->items[2].text, "own");
  // This word decides between the two texts for a negative id: 0 gave the empty-option text above,
  // 1 takes the item's own buffer.
  panel_->items[2].word = 1;
  panel_->DrawState();
  EXPECT_STREQ(Part(hd::kSystemTableC, hd::kSystemOptionLine).content, "own");
  panel_->visible = 0;
  // An invisible panel leaves the layer untouched, so the marker of -1 must still be there after
  // the draw.
  Layer(hd::kSystemDrawEntry).colourFactors[3] = -1.0f;
  panel_->DrawState();
  EXPECT_EQ(Layer(hd::kSystemDrawEntry).colourFactors[3], -1.0f);
}

}  // namespace
