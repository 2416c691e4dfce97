/*
 * Exercises the settings panel on a player record store with known bytes and a menu scene. The
 * panel edits its own copy of the 76-byte record: a value step changes the copy and may be
 * previewed on the display at once, accepting writes the copy back, and cancelling leaves the
 * stored record as it was. Most tests open the panel by running frames until the opening fade
 * ends, then feed it button masks a frame at a time. The last test reaches the panel through the
 * sub-panel menu, which then owns it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "render/views/display_mode_object.h"
#include "render/views/draw_manager.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/tests/menu_scene_support.h"
#include "screens/manager/sub_panel_menu.h"

namespace {

namespace hd = hmcl_data;
using menu_test::kNext;
using menu_test::kPrevious;
constexpr uint32_t kDown = hd::kSettingsValueDownButton;
constexpr uint32_t kUp = hd::kSettingsValueUpButton;
// Index of the display level in the settings record; the panel edits it on row 2.
constexpr int32_t kLevelByte = 72;

class HmclSettingsPanelTest : public menu_test::MenuSceneFixture {
 protected:
  void SetUp() override {
    MenuSceneFixture::SetUp();
    CreatePlayerRecordStore();
    uint8_t* s = Stored();
    ASSERT_NE(s, nullptr);
    std::memset(s, 0, 76);
    // The bytes are chosen to differ by row: 74 is on, 75 holds a value that is neither on nor
    // off, 72, 47, 49 and 51 supply the numbers of rows 2 to 5.
    s[74] = 1;
    s[75] = 2;
    s[kLevelByte] = 2;
    s[47] = 0xFE;  // -2 read signed
    s[49] = 5;
    s[51] = 0;
    gDisplayLevelObject = {};
  }
  void TearDown() override {
    // The panel goes first, while the record store and scene it was built on still exist. The draw
    // manager is cleared because tests point it at a local object.
    if (panel_ != nullptr) DestroyHmclStateClassC(panel_, 1);
    panel_ = nullptr;
    gDrawManager = nullptr;
    if (GameRootPart* part = GetGameRootPart()) part->onlineSessionWord = 0;
    DestroyPlayerRecordStore();
    MenuSceneFixture::TearDown();
  }
  // Returns the default settings inside the store's statics, or null when there is no store. It is
  // looked up on each call, so tests compare against the live bytes.
  static uint8_t* Stored() {
    uint8_t* statics = GetRecordStoreStatics();
    return statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr;
  }
  HmclStateClassC* Make(int32_t row = 0) {
    void* memory = AllocHeapBlock(HmclPanelPageBytes(2), kAllocObject);
    EXPECT_NE(memory, nullptr);
    panel_ = static_cast<HmclStateClassC*>(ConstructHmclStateClassC(memory, 3, 0, row));
    return panel_;
  }
  // One frame steps the fade first and then the state, so Run sees this frame's fade. The buttons
  // are cleared afterwards, which makes a press last for a single frame.
  void Frame(uint32_t buttons = 0) {
    panel_->pressed = buttons;
    panel_->fade.Run();
    panel_->StateObject::Run();
    panel_->pressed = 0;
  }
  void Open(int32_t row = 0) {
    Make(row);
    // State 1 is the opening fade and state 2 the active panel; the limit of 40 frames keeps a
    // stuck fade from looping for ever.
    for (int32_t i = 0; i < 40 && panel_->state == 1; ++i) Frame();
    ASSERT_EQ(panel_->state, 2);
  }
  void Destroy() {
    DestroyHmclStateClassC(panel_, 1);
    panel_ = nullptr;
  }
  static float Level(int32_t byte) { return manager_data::kDisplayLevels[byte]; }

  HmclStateClassC* panel_ = nullptr;
};

TEST_F(HmclSettingsPanelTest, ConstructionFillsTheRowsFromTheStoredRecord) {
  Make(3);
  EXPECT_EQ(GetHmclStateId(), hd::kSettingsState);
  EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, hd::kSettingsRowTargetIds[3]);
  EXPECT_EQ(panel_->CurrentRow(), 3);
  EXPECT_EQ(panel_->itemCount, 6);
  EXPECT_NE(panel_->optionWord & hd::kSettingsCursorOption, 0u);
  EXPECT_EQ(panel_->state, 1);
  EXPECT_EQ(panel_->rows[0].textId, hd::kSettingsOnText);
  EXPECT_EQ(panel_->rows[1].textId, hd::kSettingsOffText);  // neither 0 nor 1
  struct Number {
    int32_t row, value;
    const char* text;
  };
  // Number rows carry text id -1 and hold their own string instead. Byte 0xFE on row 3 must be
  // read as signed, so it gives -2 and not 254.
  for (const Number n : {Number{2, 2, "2"}, Number{3, -2, "-2"}, Number{4, 5, "5"}, Number{5, 0, "0"}}) {
    EXPECT_EQ(panel_->rows[n.row].textId, -1);
    EXPECT_EQ(panel_->rows[n.row].value, n.value);
    EXPECT_STREQ(panel_->rows[n.row].text, n.text);
    EXPECT_EQ(panel_->rows[n.row].enabled, 1);
  }
  EXPECT_EQ(panel_->valueCount, hd::kSettingsRowValues[3][0]);
  EXPECT_EQ(IsCurrentRowEnabled(panel_), 1u);
  // Only the current row shows its cursor bar.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Part(hd::kSettingsRowPart, 29 + i).hidden, i == 3 ? 0u : 1u);
}

TEST_F(HmclSettingsPanelTest, ASteppedValueIsPreviewedAndCancellingRestoresTheStoredOne) {
  Open(2);
  // One step up takes the level from 2 to 3 in the panel's copy and on the display, while the
  // stored byte stays at 2 until the panel is accepted.
  Frame(kUp);
  EXPECT_EQ(panel_->settings[kLevelByte], 3);
  EXPECT_EQ(panel_->rows[2].value, 3);
  EXPECT_EQ(gDisplayLevelObject.value, Level(3));  // applied at once
  EXPECT_EQ(Stored()[kLevelByte], 2);
  Frame(hd::kMenuBackButton);
  EXPECT_EQ(panel_->state, 4);
  for (int32_t i = 0; i < 40 && panel_->IsFinished() == 0; ++i) Frame();
  EXPECT_EQ(panel_->IsFinished(), 1u);
  EXPECT_EQ(panel_->IsConfirmed(), 0u);
  Destroy();
  EXPECT_EQ(Stored()[kLevelByte], 2);
  // The preview has to be undone as well: the display must be back at the stored level, not at the
  // stepped one.
  EXPECT_EQ(gDisplayLevelObject.value, Level(2));
}

TEST_F(HmclSettingsPanelTest, AcceptingWritesTheCopyBackOnce) {
  uint8_t before[76];
  std::memcpy(before, Stored(), 76);
  Open(0);
  Frame(hd::kMenuAcceptButton);  // no change: the stored record stays as it was
  EXPECT_EQ(std::memcmp(before, Stored(), 76), 0);
  EXPECT_EQ(panel_->state, 3);
  Destroy();
  Open(4);
  Frame(kDown);
  // The step has changed only the panel's copy, 5 to 4, and the store still reads 5. The accept on
  // the next frame is what writes the 4.
  EXPECT_EQ(Stored()[49], 5);
  Frame(hd::kMenuAcceptButton);
  EXPECT_EQ(Stored()[49], 4);
  for (int32_t i = 0; i < 40 && panel_->IsFinished() == 0; ++i) Frame();
  EXPECT_EQ(panel_->IsConfirmed(), 1u);
  Frame(kDown);  // closed: no more input
  EXPECT_EQ(Stored()[49], 4);
  EXPECT_EQ(panel_->settings[49], 4);
}

TEST_F(HmclSettingsPanelTest, RestoringTheDefaultsThenCancellingLeavesTheStoredRecord) {
  uint8_t before[76];
  std::memcpy(before, Stored(), 76);
  Open(0);
  // Restoring fills the panel's copy with the defaults and nothing more, which is why a cancel
  // afterwards can still leave the stored bytes untouched.
  RestoreDefaultSettings(panel_);
  uint8_t defaults[76];
  FillDefaultRecord(defaults, 1);
  EXPECT_EQ(std::memcmp(panel_->settings, defaults, 76), 0);
  CancelSettings(panel_);
  Destroy();
  EXPECT_EQ(std::memcmp(before, Stored(), 76), 0);
}

TEST_F(HmclSettingsPanelTest, ASharedSessionDisablesEveryRow) {
  // The word is set before the panel is opened, so the rows are already filled as disabled during
  // construction.
  GetGameRootPart()->onlineSessionWord = 1;
  Open(2);
  EXPECT_EQ(AreSettingsEditable(panel_), 0u);
  for (const SettingsRow& row : panel_->rows) EXPECT_EQ(row.enabled, 0);
  EXPECT_EQ(panel_->valueCount, 0);
  EXPECT_EQ(IsCurrentRowEnabled(panel_), 0u);
  // Cleared so that a preview during the next frame would show up as a changed word.
  gDisplayLevelObject.changed = 0;
  Frame(kUp);
  EXPECT_EQ(panel_->settings[kLevelByte], 2);
  EXPECT_EQ(gDisplayLevelObject.changed, 0u);  // nothing previewed
  // A value event forced on a disabled row is ignored too.
  panel_->valueWord = 4;
  panel_->moved = 8;
  OnSettingsCursorEvent(panel_);
  EXPECT_EQ(panel_->settings[kLevelByte], 2);
  EXPECT_EQ(Part(hd::kSettingsRowPart, 29 + 2).hidden, 1u);  // no cursor bar
  const auto disabled = Colour(hd::kMenuColourUnavailable, hd::kPanelScale);
  for (int32_t record : hd::kSettingsRowColourRecords[0]) EXPECT_EQ(Tint(Element(record)), disabled);
}

TEST_F(HmclSettingsPanelTest, MovingRowsRepointsTheCaptionAndSetsUpTheValue) {
  Open(0);
  for (int32_t row = 1; row < 6; ++row) {
    Frame(kNext);
    EXPECT_EQ(panel_->CurrentRow(), row);
    // Caption ids run on with the rows: row 1 shows 20058 and row 5 shows 20062.
    EXPECT_EQ(GetHmclTask()->targetSet.targetTextId, 20057 + row);
    EXPECT_EQ(panel_->valueCount, hd::kSettingsRowValues[row][0]);
  }
  Frame(kNext);  // the last row stays
  EXPECT_EQ(panel_->CurrentRow(), 5);
  Frame(kPrevious);
  EXPECT_EQ(panel_->CurrentRow(), 4);
}

TEST_F(HmclSettingsPanelTest, ArrowsStopAtTheEndsOfRowsThatDoNotWrap) {
  struct Case {
    int32_t row;
    uint8_t byte;
    uint32_t firstHidden, lastHidden;
  };
  const int32_t last = hd::kSettingsRowValues[2][0] - 1;
  // Row 2 does not wrap, so it loses the first arrow at value 0 and the last arrow at its highest
  // value, and keeps both at 1. Row 0 wraps and keeps both at either value.
  const Case cases[] = {
      {2, 0, 1, 0}, {2, uint8_t(last), 0, 1}, {2, 1, 0, 0}, {0, 0, 0, 0},
      {0, 1, 0, 0},  // a wrapping row keeps both arrows
  };
  for (const Case& c : cases) {
    // Written before the panel is made, because construction copies the stored record and places
    // the arrows from it.
    Stored()[hd::kSettingsRowBytes[c.row]] = c.byte;
    Make(c.row);
    EXPECT_EQ(Part(hd::kSettingsArrowPart, 2).hidden, c.firstHidden) << c.row << " " << int(c.byte);
    EXPECT_EQ(Part(hd::kSettingsArrowPart, 6).hidden, c.lastHidden) << c.row << " " << int(c.byte);
    for (int32_t s : {0, 1, 4, 5}) EXPECT_EQ(Part(hd::kSettingsArrowPart, s).hidden, 1u);
    Destroy();
  }
  // A step down shows the pressed look of the first arrow.
  Stored()[kLevelByte] = 2;
  Open(2);
  Frame(kDown);
  EXPECT_EQ(Part(hd::kSettingsArrowPart, 3).hidden, 0u);
  EXPECT_EQ(Part(hd::kSettingsArrowPart, 2).hidden, 1u);
  // The step from 1 to 0 reaches the end of the row, so the pressed look is not shown even though
  // the button was down.
  Frame(kDown);  // now at 0: the first arrow goes
  EXPECT_EQ(Part(hd::kSettingsArrowPart, 3).hidden, 1u);
  Frame(kDown);  // stops there
  EXPECT_EQ(panel_->settings[kLevelByte], 0);
  Frame(kUp);
  EXPECT_EQ(Part(hd::kSettingsArrowPart, 7).hidden, 0u);
}

TEST_F(HmclSettingsPanelTest, SwitchRowsWrapAndShowTheirTexts) {
  Open(0);
  // Row 0 has two values, so stepping up from 1 goes round to 0 and a second step returns to 1.
  Frame(kUp);  // 1 -> 0 (wraps past the last value)
  EXPECT_EQ(panel_->settings[74], 0);
  EXPECT_EQ(panel_->rows[0].textId, hd::kSettingsOffText);
  Frame(kUp);
  EXPECT_EQ(panel_->settings[74], 1);
  EXPECT_EQ(panel_->rows[0].textId, hd::kSettingsOnText);
}

TEST_F(HmclSettingsPanelTest, DrawingShowsTheRowsTextsOnlyWithTheDrawManager) {
  Open(1);
  panel_->DrawState();
  // With no draw manager the draw leaves the scene texts alone, so the content is still null.
  EXPECT_EQ(Part(hd::kSettingsRowPart, 23 + 2).content, nullptr);
  DrawManager manager;
  gDrawManager = &manager;
  panel_->DrawState();
  EXPECT_STREQ(Part(hd::kSettingsRowPart, 23 + 0).content, "T20098");
  EXPECT_STREQ(Part(hd::kSettingsRowPart, 23 + 2).content, "2");
  EXPECT_STREQ(Part(hd::kSettingsRowPart, 23 + 3).content, "-2");
  // The row's own string is "0", but the draw replaces it with the off text for this row.
  EXPECT_STREQ(Part(hd::kSettingsRowPart, 23 + 5).content, "T20099");  // 0 shows as off
  for (int32_t i = 0; i < 6; ++i) {
    // Two sets of six parts stand for the rows' looks: the current row hides its part in the first
    // set and shows the one in the second, and the other rows do the reverse.
    EXPECT_EQ(Part(hd::kSettingsRowPart, 5 + i).hidden, i == 1 ? 1u : 0u);
    EXPECT_EQ(Part(hd::kSettingsRowPart, 11 + i).hidden, i == 1 ? 0u : 1u);
  }
  EXPECT_EQ(Node(hd::kSettingsElement).colourFactors[3], panel_->fade.Current() * hd::kMenuOpacityScale);
  panel_->visible = 0;
  // Emptied by hand so that a refresh by the hidden panel would be noticed.
  Part(hd::kSettingsRowPart, 23).content = nullptr;
  panel_->DrawState();
  EXPECT_EQ(Part(hd::kSettingsRowPart, 23).content, nullptr);
}

// The rows and the row's value sit on the panel base's two cursor axes.
TEST_F(HmclSettingsPanelTest, RowsAndValuesAreTheBasesCursorAxes) {
  struct Case {
    int32_t row;
    int32_t value;
  };
  for (const Case c : {Case{2, 2}, Case{4, 5}, Case{0, 1}}) {
    Make(c.row);
    EXPECT_EQ(panel_->controllerMask, 1u << 0);  // the controller's bit
    // Both arrays are in the order cursor, count, wrap, enabled. For row 4 the value axis starts
    // at 5, the stored byte 49, with count and wrap taken from that row's table entry.
    const int32_t axis0[4] = {c.row, hd::kSettingsRows, 1, 1};
    const int32_t axis1[4] = {c.value, hd::kSettingsRowValues[c.row][0], hd::kSettingsRowValues[c.row][1], 1};
    const ListenerAxis& a = panel_->axisA;
    const ListenerAxis& b = panel_->axisB;
    const int32_t got0[4] = {a.cursor, a.count, a.wrap, a.enabled};
    const int32_t got1[4] = {b.cursor, b.count, b.wrap, b.enabled};
    for (int32_t w = 0; w < 4; ++w) {
      EXPECT_EQ(got0[w], axis0[w]) << c.row << " " << w;
      EXPECT_EQ(got1[w], axis1[w]) << c.row << " " << w;
    }
    EXPECT_EQ(panel_->valueWord, c.value);
    Destroy();
  }
}

TEST_F(HmclSettingsPanelTest, TheHighlightFollowsTheParameterKey) {
  Open(4);
  // The highlight's tint comes from the animated key's present integer value, scaled like the
  // panel colours, and goes to the record of the current row, 4.
  const float v = float(GetFloatParamKeyInt(&panel_->keys, 0)) * hd::kPanelScale;
  EXPECT_EQ(Element(hd::kSettingsHighlightRecords + 4).tint[0], v);
  EXPECT_EQ(Element(hd::kSettingsHighlightRecords + 4).tint[2], v);
}

}  // namespace

namespace {

TEST_F(HmclSettingsPanelTest, APanelWithoutASceneStillRuns) {
  // Dropped before the panel is built, so construction, stepping, drawing and accepting all have
  // to cope with a null display object.
  DropScene();
  Open(2);
  EXPECT_EQ(panel_->displayObject, nullptr);
  Frame(kUp);
  EXPECT_EQ(panel_->settings[kLevelByte], 3);
  DrawManager manager;
  gDrawManager = &manager;
  panel_->DrawState();
  Frame(hd::kMenuAcceptButton);
  EXPECT_EQ(Stored()[kLevelByte], 3);
}

}  // namespace

namespace {

TEST_F(HmclSettingsPanelTest, TheSubPanelMenuOpensItAsCodeTwoAndTakesItBackAccepted) {
  HmclSubPanelMenu* menu = NewHeapObject<HmclSubPanelMenu>(manager_data::kSubPanelHeap, 4, 0, 0, 2);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->CurrentItem(), 2);
  OpenSubPanel(menu);
  // The menu owns this panel, so it is not put in panel_, where TearDown would destroy it a second
  // time. That is also why the frames are stepped by hand here.
  auto* panel = dynamic_cast<HmclStateClassC*>(menu->subPanel);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetHmclStateId(), hd::kSettingsState);
  for (int32_t i = 0; i < 40 && panel->state == 1; ++i) {
    panel->fade.Run();
    panel->StateObject::Run();
  }
  ASSERT_EQ(panel->state, 2);
  // Writing the cursor directly skips the row change handling, so SetupRowValue must follow to
  // load row 4's value; the step up then goes from 5 to 6.
  panel->cursor = 4;
  SetupRowValue(panel);
  panel->pressed = kUp;
  panel->StateObject::Run();
  panel->pressed = hd::kMenuAcceptButton;
  panel->StateObject::Run();
  panel->pressed = 0;
  for (int32_t i = 0; i < 40 && panel->IsFinished() == 0; ++i) {
    panel->fade.Run();
    panel->StateObject::Run();
  }
  ASSERT_EQ(panel->IsFinished(), 1u);
  EXPECT_EQ(Stored()[49], 6);
  // The menu notices the finished panel in its own run, deletes it and becomes active again.
  RunSubPanelMenu(menu);
  EXPECT_EQ(menu->subPanel, nullptr);  // deleted through its sub-panel base
  EXPECT_EQ(menu->state, 2);
  DeleteHeapObject(menu, 1);
}

}  // namespace
