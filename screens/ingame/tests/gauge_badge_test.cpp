// The gauge panel's text-change countdown and its badge: the countdown's
// start, length and hold, the root slot's text while it runs, and the
// badge's decision, placement, tint and run with and without a fighter.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "match/condition/task_chp.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/facade_cues.h"
#include "match/task_tags.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/gauge_layout.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"

namespace {

// Fixture for a gauge panel bound to actor 0. Each test starts after one bind and one step of the
// panel, with an empty facade cue log and with no renderer or online session; EnterRenderer and
// OnlineUser add those two on demand.
class GaugeBadge : public FlowTest {
 protected:
  // The base set-up runs first because it installs the heaps, the statics, the layouts and the
  // actors that the panel is built from and bound to. The cue log is cleared last, so a test
  // counts only the cues its own updates post.
  void SetUp() override {
    FlowTest::SetUp();
    panel_ = std::make_unique<FighterGaugePanel>(GetGameStatics());
    ASSERT_NE(panel_->badge, nullptr);
    BindGaugePanel(panel_.get(), actors_[0].get());
    ASSERT_NE(panel_->chp, nullptr);
    StepGaugePanel(panel_.get(), 0);
    ClearFacadeRecords();
  }
  // Undone in reverse: the renderer and the global pointers into this fixture's members go first,
  // then the panel, and only then the base, which deletes the flow, the layouts and the actors the
  // panel was bound to.
  void TearDown() override {
    LeaveRenderer();
    gOnlineSessionObject = nullptr;
    SetGlobalContextEntry(nullptr);
    panel_.reset();
    ClearFacadeRecords();
    FlowTest::TearDown();
  }
  // A renderer and this thread's render word, as a drawing job has them.
  void EnterRenderer() {
    // A repeated call, as the decision table makes, replaces both objects and publishes the new
    // ones. The view is set last because it needs the renderer and the camera.
    renderer_ = std::make_unique<Renderer>();
    gRenderer.store(renderer_.get());
    camera_ = std::make_unique<ViewCamera>();
    SetThreadViewMatrix(renderer_.get(), camera_.get());
  }
  void LeaveRenderer() {
    // The thread's view is cleared while the renderer and the camera still exist. The null test
    // lets this run with no renderer entered, as in TearDown after a test that never called
    // EnterRenderer.
    if (renderer_ != nullptr) SetThreadViewMatrix(renderer_.get(), nullptr);
    camera_.reset();
    gRenderer.store(nullptr);
    renderer_.reset();
  }
  void SetSlotName(int32_t slot, const char* name) {
    SlotData* entry = GetRootSlot(slot);
    // Writes the whole field, with zeros after the name, so a shorter name leaves no tail of an
    // earlier one. A name of kTextSize characters or more fills the field and leaves no terminator
    // in it.
    for (size_t i = 0; i < SlotDataLayout::kTextSize; ++i)
      entry->SetU8(SlotDataLayout::kName + i, i < std::strlen(name) ? uint8_t(name[i]) : 0);
  }
  void OnlineUser(int32_t user, uint32_t state, uint32_t value) {
    // Session and lobby both start afresh, so after each call the given user is the only one
    // joined.
    session_ = OnlineMatchSession{};
    gOnlineSessionObject = &session_;
    // The user's record at the state, present online with the value as its
    // permit word (the presence test's answer).
    table_.lobby.Reset();
    table_.Join(uint32_t(user), "", uint32_t(user));
    table_.SetState(uint32_t(user), state);
    table_.SetPresent(uint32_t(user), value);
    SetGlobalContextEntry(&table_.lobby);
  }

  // Built in SetUp rather than with the fixture, since the base creates the heaps there.
  std::unique_ptr<FighterGaugePanel> panel_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ViewCamera> camera_;
  // gOnlineSessionObject points straight at this member, so TearDown must null that pointer before
  // the fixture goes.
  OnlineMatchSession session_;
  online_test::InstalledLobby table_;
};

TEST_F(GaugeBadge, ATextChangeShowsTheRootSlotTextForFourSeconds) {
  gDisplayTiming.frameRate = 50;
  root_->lastPart.onlineSessionWord = 1;
  SetSlotName(ResolveRecordSlot(0), "SlotName");
  // Pad 2 rather than pad 0 carries the change, so the countdown starts only if the controller
  // number is read from this word.
  root_->head.words[0] = 2;  // the local participant's controller
  pads_[2].textChange = 1;
  panel_->Update();
  // Lowered after one update, because a change still raised would restart the countdown on the
  // next call.
  pads_[2].textChange = 0;
  EXPECT_EQ(panel_->textCountdownActive, 1u);
  EXPECT_EQ(panel_->textCountdown, 4 * 50 - 1);  // started and lowered in the same call
  EXPECT_EQ(RecordedFacadeCues(), std::vector<uint16_t>{kGaugeTextChangeCue});
  EXPECT_STREQ(Text(panel_->textObjects[0]), "SlotName");
  EXPECT_STREQ(Text(panel_->textObjects[1]), "SlotName");
  EXPECT_STREQ(Text(panel_->textObjects[2]), "");
  int calls = 1;
  // Call n leaves the countdown at 200 - n: 199 after the starting call and 0 after call 200,
  // which also clears the active word. The text is checked before each further update, so it is
  // tested for calls 1 to 199.
  while (panel_->textCountdownActive != 0) {
    EXPECT_STREQ(Text(panel_->textObjects[0]), "SlotName") << calls;
    panel_->Update();
    ++calls;
  }
  EXPECT_EQ(calls, 4 * 50);  // the text shown in 199 calls, the starting one included
  EXPECT_EQ(panel_->textCountdown, 0);
  EXPECT_STREQ(Text(panel_->textObjects[0]), "");  // the record's text (no locator here)
}

TEST_F(GaugeBadge, TheCountdownHoldsWithoutTheSecondWordAndRestartsOnAChange) {
  gDisplayTiming.frameRate = 60;
  root_->lastPart.onlineSessionWord = 1;
  pads_[0].textChange = 1;
  panel_->Update();
  pads_[0].textChange = 0;
  panel_->Update();
  // Two updates from a start of 240: the first starts and lowers it to 239, the second lowers it
  // to 238.
  EXPECT_EQ(panel_->textCountdown, 4 * 60 - 2);
  // Without the second word the countdown neither moves nor starts.
  root_->lastPart.onlineSessionWord = 0;
  // The change stays raised through the five held updates and the one after them. That is why the
  // countdown restarts, from 238 to 239, and a second cue is posted as soon as the session word
  // returns.
  pads_[0].textChange = 1;
  for (int i = 0; i < 5; ++i) panel_->Update();
  EXPECT_EQ(panel_->textCountdown, 4 * 60 - 2);
  EXPECT_EQ(panel_->textCountdownActive, 1u);
  EXPECT_EQ(RecordedFacadeCues().size(), 1u);
  // A change while it runs starts it again.
  root_->lastPart.onlineSessionWord = 1;
  panel_->Update();
  EXPECT_EQ(panel_->textCountdown, 4 * 60 - 1);
  EXPECT_EQ(RecordedFacadeCues().size(), 2u);
  // Without a 'CHP ' payload the update runs no countdown.
  panel_->chp = nullptr;
  panel_->Update();
  EXPECT_EQ(panel_->textCountdown, 4 * 60 - 1);
}

// The field is filled to its last byte with no zero, so the text's length has to come from the
// field size and not from a terminator.
TEST_F(GaugeBadge, ARootSlotTextIsCutAtItsField) {
  root_->lastPart.onlineSessionWord = 1;
  SlotData* slot = GetRootSlot(ResolveRecordSlot(0));
  for (size_t i = 0; i < SlotDataLayout::kTextSize; ++i) slot->SetU8(SlotDataLayout::kName + i, 'n');
  pads_[0].textChange = 1;
  panel_->Update();
  EXPECT_EQ(std::string(Text(panel_->textObjects[0])), std::string(SlotDataLayout::kTextSize, 'n'));
}

TEST_F(GaugeBadge, TheFirstTwoTextsShowTheProfileNameUntilATextChange) {
  // A fighter whose 'CPRO' task is the condition's profile task.
  uint8_t params[kCproParamBytes] = {};
  // Copies the seven letters without a terminator; the zeroed params array supplies it.
  std::memcpy(params + IdRecordLayout::kName, "Profile", 7);
  Actor fighter;
  TaskBase* chp = NewHeapObject<TaskCHP>(&fighter, 0u);
  TaskAppend(chp, NewHeapObject<TaskCPRO>(&fighter, params, nullptr));
  fighter.auxTaskList = chp;
  BindGaugePanel(panel_.get(), &fighter);
  ASSERT_EQ(panel_->fighter, &fighter);
  // Lays the texts out directly, so the profile name is seen before any update has run.
  LayoutGaugeBlockA(panel_.get(), GetGaugeOriginA(0), 0);
  EXPECT_STREQ(Text(panel_->textObjects[0]), "Profile");
  EXPECT_STREQ(Text(panel_->textObjects[1]), "Profile");
  EXPECT_STREQ(Text(panel_->textObjects[2]), "");
  panel_->Update();
  EXPECT_STREQ(Text(panel_->textObjects[0]), "Profile");
  root_->lastPart.onlineSessionWord = 1;
  SetSlotName(ResolveRecordSlot(0), "Slot");
  pads_[0].textChange = 1;
  panel_->Update();
  EXPECT_STREQ(Text(panel_->textObjects[1]), "Slot");
  // A name filling its whole field is cut at the field's end.
  auto* cpro = static_cast<TaskCPRO*>(FindTaskByTag(chp, kTagCPRO));
  for (size_t i = 0; i < IdRecordLayout::kNameSize; ++i) cpro->params[IdRecordLayout::kName + i] = 'p';
  // A marker just past the field: it would appear as an extra 'x' if the name were read beyond
  // kNameSize.
  cpro->params[IdRecordLayout::kName + IdRecordLayout::kNameSize] = 'x';
  // With the session word off, the change still raised on pad 0 cannot start the countdown again,
  // so the profile name returns.
  root_->lastPart.onlineSessionWord = 0;
  panel_->textCountdownActive = 0;
  panel_->Update();
  EXPECT_EQ(std::string(Text(panel_->textObjects[0])), std::string(IdRecordLayout::kNameSize, 'p'));
  // The fighter is local to this test while the panel lives until TearDown, so the panel lets go
  // of it first.
  BindGaugePanel(panel_.get(), nullptr);
}

TEST_F(GaugeBadge, TheBadgeShowsTheUsersOnlinePicture) {
  EnterRenderer();
  root_->lastPart.sharedFrameMode = 1;
  // The lookup goes from actor 0 to root slot 5 to controller 1 to online user 1. The three
  // numbers differ, so using one in place of another would miss the record.
  actors_[0]->rootSlotIndex = 5;
  GetRootSlot(5)->SetU8(FlowRootSlotLayout::kControllerByte, 1);
  OnlineUser(1, kUserValueMinState, 0xABCD);
  panel_->Update();
  Ag2dScreenLayout* badge = panel_->badge;
  ASSERT_EQ(panel_->badgeShown, 1u);
  // The picture key: the badge's own handle, then the user's value.
  EXPECT_EQ(GetLayoutHandle(badge, 0).handle, kGaugeBadgePictureKey[0]);
  EXPECT_EQ(GetLayoutHandle(badge, 1).handle, 0xABCDu);
  const LayoutPoint origin = GetGaugeOriginA(0);
  EXPECT_EQ(badge->positionX, origin.x + kGaugeBadgeOffsets[0][0]);
  EXPECT_EQ(badge->positionY, origin.y + kGaugeBadgeOffsets[0][1]);
  EXPECT_EQ(badge->positionZ, origin.z + kGaugeBadgeOffsets[0][2]);
  for (int32_t c : badge->instance.colour) EXPECT_EQ(c, 255);
  EXPECT_EQ(badge->instance.time, 1.0f);  // one run
  // Drops the calls logged so far, so the count below covers this Draw alone.
  ClearRenderPassCalls();
  panel_->Draw();
  EXPECT_EQ(LayoutDraws(badge), 2u);  // the layout's two quads
}

// Each row sets the inputs and an earlier decision, then calls UpdateGaugeBadge once. firstWord
// goes into sharedFrameMode, and evaluations counts how often the badge's layout was run.
TEST_F(GaugeBadge, TheBadgeDecisionTable) {
  struct Case {
    const char* name;
    bool renderer;
    uint32_t firstWord;
    bool session;
    uint32_t state;
    uint32_t value;
    uint32_t shownBefore;
    uint32_t shown;
    uint32_t evaluations;
  };
  // Where a decision should be kept, the inputs mostly argue the other way. With first word 0,
  // value 0 and an earlier 1, a fresh decision would hide the badge; it stays at 1 and still runs
  // once.
  const Case cases[] = {
      {"shown", true, 1, true, 4, 7, 0, 1, 1},
      {"no value hides it", true, 1, true, 4, 0, 1, 0, 0},
      {"record state 3 hides it", true, 1, true, 3, 7, 1, 0, 0},
      {"no session hides it", true, 1, false, 4, 7, 1, 0, 0},
      {"no renderer: nothing decided", false, 1, true, 4, 7, 0, 0, 0},
      {"no renderer keeps an earlier decision", false, 1, true, 4, 0, 1, 1, 0},
      {"first word 0 keeps an earlier decision and runs it", true, 0, true, 4, 0, 1, 1, 1},
      {"first word 0 without one: nothing", true, 0, true, 4, 7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.renderer) {
      EnterRenderer();
    } else {
      LeaveRenderer();
    }
    root_->lastPart.sharedFrameMode = c.firstWord;
    actors_[0]->rootSlotIndex = 0;
    GetRootSlot(0)->SetU8(FlowRootSlotLayout::kControllerByte, 0);
    OnlineUser(0, c.state, c.value);
    // Has to follow OnlineUser, which installs a session on every call.
    if (!c.session) gOnlineSessionObject = nullptr;
    panel_->badgeShown = c.shownBefore;
    // Starting from 0 with a frame step of 1.0, the time afterwards equals the number of runs.
    panel_->badge->instance.time = 0.0f;
    UpdateGaugeBadge(panel_.get());
    EXPECT_EQ(panel_->badgeShown, c.shown) << c.name;
    EXPECT_EQ(panel_->badge->instance.time, float(c.evaluations)) << c.name;
  }
}

TEST_F(GaugeBadge, TheBadgeIsDecidedWithoutAConditionPayloadButNotWithoutAFighter) {
  EnterRenderer();
  root_->lastPart.sharedFrameMode = 1;
  OnlineUser(0, 5, 3);
  panel_->chp = nullptr;
  panel_->Update();
  EXPECT_EQ(panel_->badgeShown, 1u);
  EXPECT_EQ(panel_->badge->instance.time, 1.0f);
  // Without a fighter the decision stands and nothing more runs.
  BindGaugePanel(panel_.get(), nullptr);
  // The value is now 0, which would hide the badge if it were decided again, so a badgeShown still
  // at 1 shows that the update left it alone.
  table_.SetPresent(0, 0);
  panel_->Update();
  EXPECT_EQ(panel_->badgeShown, 1u);
  EXPECT_EQ(panel_->badge->instance.time, 1.0f);
  // The display-suspend word stops the update before the badge.
  BindGaugePanel(panel_.get(), actors_[0].get());
  // Raised for this one update and lowered at once, because the word is global and would suspend
  // later updates too.
  PanelDisplaySuspendWord = 1;
  panel_->Update();
  PanelDisplaySuspendWord = 0;
  EXPECT_EQ(panel_->badgeShown, 1u);
  EXPECT_EQ(panel_->badge->instance.time, 1.0f);
}

// User 0 is one state short of the minimum and answers 0 although its value is 9; user 1 is
// exactly at the minimum and answers its 8. User 2, who never joined, and user -1 answer 0 as
// well.
TEST(UserOnlineValue, AnsweredOnlyForARecordPastItsThirdState) {
  online_test::InstalledLobby table;
  for (uint32_t u = 0; u < 2; ++u) table.Join(u, "", u);
  table.SetState(0, kUserValueMinState - 1);
  table.SetPresent(0, 9);
  table.SetState(1, kUserValueMinState);
  table.SetPresent(1, 8);
  SetGlobalContextEntry(nullptr);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 1), 0u);  // no table
  SetGlobalContextEntry(&table.lobby);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 0), 0u);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 1), 8u);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 2), 0u);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, -1), 0u);
  // A member the library does not know is not present.
  table.link.known = 0;
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 1), 0u);
  // The global entry points into the local table, so it is cleared before the table goes out of
  // scope.
  SetGlobalContextEntry(nullptr);
}

}  // namespace
