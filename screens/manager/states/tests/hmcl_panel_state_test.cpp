/*
 * Covers what the panel base does for its derived pages, using a small page class that counts
 * input reactions. The fixture supplies a scene and render interface, which construction and
 * drawing pick up. A page runs from opening to active to closing to finished, and each of those
 * moves needs its fade or a confirm followed by Run. The remaining tests call the free helper
 * functions for cursor axes, level records, text prefixes and the options record, and compare
 * their results with table values.
 */
#include "screens/manager/states/hmcl_panel_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "match/sound/cue_state_data.h"
#include "match/sound/record_host.h"
#include "render/views/display_mode_object.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/front_end_scene_support.h"
#include "ui/draw2d/tests/draw2d_call_log.h"

namespace {

namespace hd = hmcl_data;
namespace md = manager_data;

// A page that counts its reactions.
class CountingPage final : public HmclPanelState {
 public:
  CountingPage(HandlerGroup group, int32_t controller) : HmclPanelState(group, controller) {}
  // Counting here shows whether the input hook reached the virtual reaction, without any effect on
  // the page itself.
  void InputReaction() override { ++reactions; }
  int32_t reactions = 0;
};

class HmclPanelStateTest : public manager_test::FrontEndSceneFixture {
 protected:
  CountingPage* Make(int32_t controller) { return NewHeapObject<CountingPage>(HandlerGroup(4), controller); }
  // Steps the fade until it reports finished, giving up after 200 steps. It does not call the
  // page's Run, so the state stays put until the test does that.
  void RunFade(HmclPanelState* page) {
    for (int i = 0; i < 200 && page->fade.finished == 0; ++i) page->fade.Run();
  }
};

TEST_F(HmclPanelStateTest, ConstructionOpensWithTheFadeInAndTheScene) {
  CountingPage* page = Make(-1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->state, kStateOpening);
  EXPECT_EQ(page->visible, 1u);
  EXPECT_EQ(page->spareWord, 0u);
  EXPECT_EQ(page->displayObject, scene_);
  EXPECT_EQ(page->fade.active, 1u);
  EXPECT_EQ(page->fade.target, front_end_helpers_data::kFadeInTemplate[2]);
  EXPECT_EQ(page->keys.keys[0].frames, hd::kPanelKeySteps);
  EXPECT_EQ(page->controllerMask, 0xFFFFFFFFu);  // controller -1 keeps the block's own mask
  // Opening stays until the fade has finished, then the page is active.
  page->Run();
  // This Run comes before the fade has finished, so the state must not move yet.
  EXPECT_EQ(page->state, kStateOpening);
  RunFade(page);
  page->Run();
  EXPECT_EQ(page->state, kStateActive);
  EXPECT_EQ(page->listenState, 1);
  // The block's confirm closes it confirmed, with the fade-out.
  PanelBlockConfirmed(page);
  EXPECT_EQ(page->state, kStateClosingConfirmed);
  EXPECT_EQ(page->IsConfirmed(), 1u);
  EXPECT_EQ(page->listenState, 0);
  RunFade(page);
  page->Run();
  EXPECT_EQ(page->IsFinished(), 1u);
  // The restart returns it to the opening fade.
  RestartHmclPanelState(page);
  // Restarting a finished page must also clear the fade's finished word; otherwise the next Run
  // would take the opening as already done.
  EXPECT_EQ(page->state, kStateOpening);
  EXPECT_EQ(page->fade.finished, 0u);
  DeleteHmclPanelState(page, 1);
}

TEST_F(HmclPanelStateTest, ControllerMaskCursorAxesAndInputHook) {
  CountingPage* page = Make(2);
  EXPECT_EQ(page->controllerMask, 1u << 2);
  // The arguments are count then cursor: five rows starting at row 3, with wrapping switched on.
  // The row values below take count, cursor and wrap, so 4, 1, 0 gives four values, the second
  // selected, with no wrap.
  ConfigureCursorRows(page, 5, 3);
  EXPECT_EQ(page->axisA.cursor, 3);
  EXPECT_EQ(page->axisA.count, 5);
  EXPECT_EQ(page->axisA.wrap, 1);
  EXPECT_EQ(page->axisA.enabled, 1);
  ConfigureRowValues(page, 4, 1, 0);
  EXPECT_EQ(page->axisB.cursor, 1);
  EXPECT_EQ(page->axisB.count, 4);
  EXPECT_EQ(page->axisB.wrap, 0);
  EXPECT_EQ(page->axisB.enabled, 1);
  // Four words go through the hook and exactly one reaction is expected, so it must not fire on
  // every call.
  for (int32_t word : {0, 1, 3, 2}) {
    page->inputState = word;
    PanelInputStateHook(page);
  }
  EXPECT_EQ(page->reactions, 1);
  DeleteHeapObject(page, 1);
}

TEST_F(HmclPanelStateTest, LevelsPickTheirRecords) {
  struct Case {
    uint32_t level;
    int32_t record;
  };
  // The cases sit on both sides of each limit: up to 40 gives 70, 41 to 60 gives 71, 61 to 99
  // gives 72, and 100 upwards gives 73. The largest word checks that the comparison is unsigned;
  // read as -1 it would fall into the lowest band.
  for (const Case c : {Case{0, 70}, Case{40, 70}, Case{41, 71}, Case{60, 71}, Case{61, 72}, Case{99, 72},
                       Case{100, 73}, Case{0xFFFFFFFFu, 73}}) {
    EXPECT_EQ(ParamRecordIndexByLevel(c.level), c.record) << c.level;
    EXPECT_EQ(ParamResourceByLevel(c.level), GetResourceRecord(c.record)) << c.level;
  }
}

TEST_F(HmclPanelStateTest, PrefixedTexts) {
  struct Case {
    const char* text;
    int32_t skip;
    int32_t record;
  };
  // A letter in closed brackets is skipped whatever it is, but only 'y' here changes the record:
  // "(n)plain" advances by 3 and keeps record 0. In "(yx" the third character is no bracket, so
  // nothing is skipped.
  for (const Case c : {Case{"(y)gold", 3, 3}, Case{"(n)plain", 3, 0}, Case{"(yx", 0, 0}, Case{"plain", 0, 0},
                       Case{"", 0, 0}}) {
    const char* out = nullptr;
    EXPECT_EQ(PickPrefixedTextResource(&out, c.text), GetResourceRecord(c.record)) << c.text;
    EXPECT_EQ(out, c.text + c.skip) << c.text;
  }
  const char* untouched = "x";
  // With no text the output pointer is left alone, and with no output pointer even a "(y)" text
  // yields record 0.
  EXPECT_EQ(PickPrefixedTextResource(&untouched, nullptr), GetResourceRecord(0));
  EXPECT_STREQ(untouched, "x");
  EXPECT_EQ(PickPrefixedTextResource(nullptr, "(y)a"), GetResourceRecord(0));
}

TEST_F(HmclPanelStateTest, OptionsRecordSetsTheDisplayLevelAndTheAcceptedPercentages) {
  CreateSoundSystem(ManagerHeapIndex());
  ASSERT_NE(gRecordHost, nullptr);
  CountingPage* page = Make(0);
  uint8_t record[76] = {};
  // A slot value that scales above 100 is refused; the others are written.
  const uint8_t slot0 = uint8_t(101.0f / (md::kOptionScaleA * md::kOptionScaleB)) + 1;
  record[md::kOptionByteFirstLevel] = slot0;
  record[md::kOptionByteSecondLevel] = 3;
  // This single byte feeds two slots, so percentages 2 and 3 both come out as 5 scaled.
  record[md::kOptionByteLaterLevels] = 5;
  record[md::kOptionByteDisplayLevel] = 2;
  gDisplayLevelObject.changed = 0;
  ApplyOptionsRecord(page, record);
  EXPECT_EQ(gRecordHost->userPercent[0], kUserPercentStart);
  EXPECT_EQ(gRecordHost->userPercent[1], uint32_t(3 * md::kOptionScaleA * md::kOptionScaleB));
  EXPECT_EQ(gRecordHost->userPercent[2], uint32_t(5 * md::kOptionScaleA * md::kOptionScaleB));
  EXPECT_EQ(gRecordHost->userPercent[3], uint32_t(5 * md::kOptionScaleA * md::kOptionScaleB));
  EXPECT_EQ(gDisplayLevelObject.value, md::kDisplayLevels[2]);
  EXPECT_EQ(gDisplayLevelObject.changed, 1u);
  DeleteHeapObject(page, 1);
  DestroySoundSystem();
  // The display level is a global, so it is put back to its default state for the tests that
  // follow.
  gDisplayLevelObject = DisplayLevelObject{};
}

TEST_F(HmclPanelStateTest, DrawNeedsVisibilityRenderContextAndOpacityAboveThreshold) {
  CountingPage* page = Make(0);
  // The fade at the threshold exactly: nothing.
  page->fade.current = hd::kStateOpacityThreshold / hd::kStateOpacityScale;
  page->DrawState();
  EXPECT_TRUE(DrawnEntries().empty());
  page->fade.current = 0.5f;
  // From here one condition at a time is broken and restored, so that an empty draw list can be
  // put down to that condition alone.
  page->visible = 0;
  page->DrawState();
  EXPECT_TRUE(DrawnEntries().empty());
  page->visible = 1;
  gRenderInterface = nullptr;
  page->DrawState();
  EXPECT_TRUE(DrawnEntries().empty());
  gRenderInterface = &renderInterface_;
  page->DrawState();
  ASSERT_EQ(DrawnEntries().size(), 1u);
  EXPECT_EQ(DrawnEntries()[0], hd::kPanelStateDrawEntry);
  EXPECT_FLOAT_EQ(Node(hd::kPanelStateDrawEntry).colourFactors[3], 0.5f * hd::kStateOpacityScale);
  // Without a scene the draw is skipped.
  page->displayObject = nullptr;
  // The earlier successful draw is still in the log and has to be cleared before the list can be
  // expected empty.
  ClearDraw2DObjectCalls();
  page->DrawState();
  EXPECT_TRUE(DrawnEntries().empty());
  DeleteHeapObject(page, 1);
}

}  // namespace
