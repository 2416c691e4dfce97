// The pause menus driven by a scripted pad, as the flow runs them: the
// dispatcher's frame (the menus' lives, their cursors, the request hub),
// then the controller's update and draw. The paths to the close codes 4, 5
// and 6, the ways back to the pause menu, every forced failure ending with
// the match resumed or a menu on screen, the owner's name, the rows'
// availability and the cursor's wrap over disabled rows.
#include "screens/ingame_screens/menus/pause_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/records/record_layouts.h"
#include "engine/text/record_locator.h"
#include "match/pause_request.h"
#include "screens/ingame/tests/screens_test_support.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "screens/ingame_screens/menus/service_menus.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/sub_panel_menu.h"
#include "screens/match_control/modesetup/leaderboard_screen.h"
#include "screens/profile/profile_manager.h"

namespace {

namespace sd = screens_data;

class ScriptedProfiles : public ProfileHandler {
 public:
  ScriptedProfiles() = default;
  uint32_t IsUserSignedInToLive(int32_t) override { return ready; }
  uint32_t IsUserSignedIn(int32_t) override { return rows; }
  int32_t IsSystemUIShowing() override { return int32_t(busy); }
  // The profile's own screen: with busyOnStart the handler stays busy
  // from then on (until the test clears busy), as while that screen is up.
  uint32_t ShowAchievementsUI(int32_t user) override {
    requests.push_back(uint32_t(user));
    if (busyOnStart != 0) busy = 1;
    return 1;
  }
  uint32_t ready = 1;
  uint32_t rows = 1;
  uint32_t busy = 0;
  uint32_t busyOnStart = 0;
  std::vector<uint32_t> requests;
};

class Texts : public RecordLocator {
 public:
  const char* TextById(uint32_t id) override {
    const auto it = texts.find(id);
    if (it != texts.end()) return it->second.c_str();
    fallback = "text " + std::to_string(id);
    return fallback.c_str();
  }
  std::map<uint32_t, std::string> texts;
  std::string fallback;
};

class PauseMenuTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    layer_ = InstallSlot(sd::kMenuLayerSlot);
    ASSERT_NE(layer_, nullptr);
    CreateProfileManager(0, 0, 0, GetThreadHeap());
    ASSERT_NE(gProfileManager, nullptr);
    DeleteHeapObject(gProfileManager->handler, 1);
    gProfileManager->handler = &profiles_;
    gRecordLocator = &texts_;
    CreateRequestHub(manager_data::kRequestHubJobGroup);
    ASSERT_NE(gRequestHub, nullptr);
    {
      const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
      ctl_ = NewHeapObject<PauseMenuController>();
    }
    ASSERT_NE(ctl_, nullptr);
    PendingManagerValue = -1;
  }
  void TearDown() override {
    DeletePauseMenuController(ctl_, 1);
    DestroyRequestHub();
    gProfileManager->handler = nullptr;
    DestroyProfileManager();
    gRecordLocator = nullptr;
    GetGameRootPart()->onlineSessionWord = 0;
    ScreensTest::TearDown();
  }
  void Open(int32_t owner = 0, int32_t allRows = 0) { OpenPauseMenu(ctl_, owner, 0, 0, allRows, owner); }
  void Step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      RunFrameGroups();
      ctl_->Update();
      ctl_->Draw();
      ReleasePads();
    }
  }
  // Frames until the predicate holds (at most limit); false when it never
  // did.
  template <typename Pred>
  bool StepUntil(Pred pred, int32_t limit = 120) {
    for (int32_t i = 0; i < limit; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }
  bool ActiveIs(int32_t kind) const {
    return ctl_->activeMenu != nullptr && ctl_->activeMenu->menuKind == kind;
  }
  // Waits for the active menu to take input (its cursor live).
  bool WaitActive() {
    return StepUntil([&] {
      InGameMenu* m = ctl_->activeMenu;
      return m != nullptr && m->state == 2 && m->view != nullptr && m->view->inputState == 2;
    });
  }
  void Press(LogicalInputCode code) {
    PressPad(0, InputMask(code));
    Step();
  }
  // D-pad down until the row is selected; each press must move the cursor.
  void MoveTo(int32_t row) {
    while (ctl_->activeMenu->GetSelection() != row) {
      const int32_t before = ctl_->activeMenu->GetSelection();
      Press(kInputDpadDown);
      ASSERT_NE(ctl_->activeMenu->GetSelection(), before);
    }
  }
  void Choose(int32_t row) {
    ASSERT_TRUE(WaitActive());
    ASSERT_NO_FATAL_FAILURE(MoveTo(row));
    Press(kInputFaceBottom);
  }
  // The shown box's button drawn lit (the option whose highlight has the
  // selected look), by its legend: the question's first legend is its yes,
  // the second its no; "" when none is lit.
  std::string LitButton() {
    DrawRequestHub(gRequestHub);
    std::string lit;
    for (int32_t k = 0; k < 2; ++k) {
      const Scene2DElement& option = layer_->elementTable[manager_data::kServiceOptionElement + k];
      const Scene2DElement& other = layer_->elementTable[manager_data::kServiceOptionElement + 1 - k];
      if (option.alphaOverride > other.alphaOverride) lit = k == 0 ? "YES" : "NO";
    }
    return lit;
  }
  // The shown message box answered as a player does: the d-pad lights the
  // button (row 0 yes, 1 no), A takes it.
  void AnswerBox(int32_t row) {
    ASSERT_TRUE(StepUntil([&] { return ActiveIs(1) || ActiveIs(5); }));
    ASSERT_TRUE(StepUntil([&] { return gRequestHub->state == 2 && gRequestHub->listenState == 2; }));
    const char* wanted = row == 0 ? "YES" : "NO";
    for (int32_t moves = 0; LitButton() != wanted && moves < 2; ++moves)
      Press(row == 0 ? kInputDpadLeft : kInputDpadRight);
    ASSERT_EQ(LitButton(), wanted);
    Press(kInputFaceBottom);
    ASSERT_TRUE(StepUntil([&] { return !(ActiveIs(1) || ActiveIs(5)); }));
  }
  bool Closed(int32_t code) {
    return StepUntil([&] { return ctl_->state >= PauseMenuController::kPauseResumed; }) &&
           ctl_->state == code;
  }

  Object2D* layer_ = nullptr;
  PauseMenuController* ctl_ = nullptr;
  ScriptedProfiles profiles_;
  Texts texts_;
};

TEST_F(PauseMenuTest, ResumeByRowZeroOrByCancelling) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    Open();
    EXPECT_EQ(ctl_->state, PauseMenuController::kPauseOpening);
    EXPECT_EQ(PendingManagerValue, 1);  // the pause asked for
    ASSERT_TRUE(WaitActive());
    Step();
    EXPECT_EQ(ctl_->state, PauseMenuController::kPauseOpen);
    if (cancel) {
      Press(kInputFaceRight);
    } else {
      Press(kInputFaceBottom);
    }
    EXPECT_TRUE(Closed(4));
    EXPECT_EQ(PendingManagerValue, 0);  // and ended
    EXPECT_EQ(ctl_->ownerCode, -1);
    EXPECT_EQ(ctl_->activeMenu, nullptr);
  }
}

TEST_F(PauseMenuTest, TheQuitBoxesEndWithTheirCodes) {
  struct Case {
    int32_t row;
    int32_t kind;
    int32_t code;
  };
  for (const Case c : {Case{1, 1, 6}, Case{5, 5, 5}}) {
    SCOPED_TRACE(c.row);
    ClearFacadeRecords();
    Open();
    ASSERT_NO_FATAL_FAILURE(Choose(c.row));
    ASSERT_TRUE(StepUntil([&] { return ActiveIs(c.kind); }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(0));
    EXPECT_TRUE(Closed(c.code));
    // The exits leave the pause standing for the flow.
    EXPECT_EQ(PendingManagerValue, 1);
    if (c.code == 6) {
      ASSERT_EQ(RecordedFacadeSelections().size(), 1u);
      EXPECT_EQ(RecordedFacadeSelections()[0].id, sd::kQuitSelection);
    }
  }
}

TEST_F(PauseMenuTest, NoToAQuitBoxBringsThePauseMenuBackOnItsRow) {
  Open();
  ASSERT_NO_FATAL_FAILURE(Choose(5));
  ASSERT_NO_FATAL_FAILURE(AnswerBox(1));
  ASSERT_TRUE(ActiveIs(0));
  EXPECT_EQ(ctl_->activeMenu->GetSelection(), 5);
  EXPECT_EQ(ctl_->state, PauseMenuController::kPauseOpen);
  // The prize sequence asks the other quit text.
  GetGameStatics()->SetU32(sd::ScreensStaticsLayout::kSequenceCode, sd::kPrizeSequenceCode);
  ASSERT_NO_FATAL_FAILURE(Choose(5));
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(5); }));
  EXPECT_EQ(gRequestHub->textId, sd::kQuitPrizeText);
}

// The quit boxes open with NO lit, and A takes the button lit: at once it
// answers no, the pause menu back on the box's row; with YES lit (LEFT) it
// quits.
TEST_F(PauseMenuTest, AQuitBoxOpensOnNoAndATakesTheButtonLit) {
  for (const int32_t row : {1, 5}) {
    SCOPED_TRACE(row);
    Open();
    ASSERT_NO_FATAL_FAILURE(Choose(row));
    ASSERT_TRUE(StepUntil([&] { return ActiveIs(row) && gRequestHub->listenState == 2; }));
    EXPECT_EQ(LitButton(), "NO");
    Press(kInputFaceBottom);
    ASSERT_TRUE(StepUntil([&] { return ActiveIs(0); }));
    EXPECT_EQ(ctl_->activeMenu->GetSelection(), row);
    ASSERT_NO_FATAL_FAILURE(Choose(row));
    ASSERT_TRUE(StepUntil([&] { return ActiveIs(row) && gRequestHub->listenState == 2; }));
    Press(kInputDpadLeft);
    EXPECT_EQ(LitButton(), "YES");
    Press(kInputDpadRight);
    EXPECT_EQ(LitButton(), "NO");
    Press(kInputDpadLeft);
    Press(kInputFaceBottom);
    EXPECT_TRUE(Closed(row == 1 ? 6 : 5));
    ShutPauseMenu(ctl_);
  }
}

TEST_F(PauseMenuTest, TheRecordListBringsBackTheVeryPauseMenu) {
  Open();
  ASSERT_TRUE(WaitActive());
  InGameMenu* pause = ctl_->activeMenu;
  ASSERT_NO_FATAL_FAILURE(Choose(3));
  // Row 3 ends the pause menu at once, fully shown, and puts it aside.
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(3); }));
  EXPECT_EQ(ctl_->suspendedMenu, pause);
  EXPECT_EQ(pause->opacity, sd::kMenuUpperEnd);
  auto* list = static_cast<RecordListMenu*>(ctl_->activeMenu);
  ASSERT_NE(list->screen, nullptr);
  Step(5);
  EXPECT_TRUE(ActiveIs(3));
  // Opened and shown, the screen is the player's until it closes.
  list->screen->opened = 1;
  list->screen->shownCount = 3;
  Step(5);
  EXPECT_TRUE(ActiveIs(3));
  list->screen->finished = 1;
  ASSERT_TRUE(StepUntil([&] { return ctl_->activeMenu == pause; }));
  EXPECT_EQ(ctl_->suspendedMenu, nullptr);
  EXPECT_EQ(ctl_->state, PauseMenuController::kPauseOpen);
  // The menu back listens on its row and is not taken again by itself.
  ASSERT_TRUE(WaitActive());
  Step(30);
  EXPECT_EQ(ctl_->activeMenu, pause);
  EXPECT_EQ(pause->GetSelection(), 3);
  // Its rows answer the player again: the record list a second time.
  ASSERT_NO_FATAL_FAILURE(Choose(3));
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(3); }));
  EXPECT_EQ(ctl_->suspendedMenu, pause);
}

TEST_F(PauseMenuTest, TheProfileRequestAndTheServicePanelReturnToTheirRows) {
  Open();
  // The profile's screen keeps the handler busy once it is started (while
  // busy the lists take no input: the row is chosen before).
  profiles_.busyOnStart = 1;
  ASSERT_NO_FATAL_FAILURE(Choose(4));
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(4); }));
  EXPECT_EQ(profiles_.requests, std::vector<uint32_t>{0});
  Step(5);
  EXPECT_TRUE(ActiveIs(4));  // while the handler is busy
  profiles_.busy = 0;
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(0); }));
  EXPECT_EQ(ctl_->activeMenu->GetSelection(), 4);
  ASSERT_NO_FATAL_FAILURE(Choose(2));
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(2); }));
  auto* page = static_cast<ServicePanelMenu*>(ctl_->activeMenu);
  ASSERT_NE(page->panel, nullptr);
  page->panel->state = 5;  // the panel has been left
  ASSERT_TRUE(StepUntil([&] { return ActiveIs(0); }));
  EXPECT_EQ(ctl_->activeMenu->GetSelection(), 2);
}

TEST_F(PauseMenuTest, EveryForcedFailureEndsUnstuck) {
  // No room for the pause menu: the match resumes.
  {
    std::vector<void*> blocks;
    {
      const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
      for (uint32_t size : {4096u, 256u, 16u})
        while (void* b = HeapAlloc(size, kAllocPlain)) blocks.push_back(b);
    }
    Open();
    EXPECT_EQ(ctl_->activeMenu, nullptr);
    EXPECT_TRUE(Closed(4));
    EXPECT_EQ(PendingManagerValue, 0);
    for (void* b : blocks) HeapFree(b, kAllocPlain);
  }
  // No room for a page or its successor: the pause menu on that row, and
  // when not even that fits, resume.
  for (int32_t row : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(row);
    Open();
    ASSERT_TRUE(WaitActive());
    InGameMenu* old = ctl_->activeMenu;
    if (row == 3) {
      // Row 3 puts the pause menu aside at once: the heap fills first.
      ASSERT_NO_FATAL_FAILURE(MoveTo(row));
      std::vector<void*> full;
      {
        const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
        for (uint32_t size : {4096u, 256u, 16u})
          while (void* b = HeapAlloc(size, kAllocPlain)) full.push_back(b);
      }
      Press(kInputFaceBottom);
      Step(5);
      // The record list failed: the very pause menu comes back.
      EXPECT_EQ(ctl_->activeMenu, old);
      EXPECT_EQ(ctl_->suspendedMenu, nullptr);
      EXPECT_EQ(ctl_->state, PauseMenuController::kPauseOpen);
      for (void* b : full) HeapFree(b, kAllocPlain);
      ShutPauseMenu(ctl_);
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(Choose(row));
    // The pause menu has decided; before the controller asks, the heap
    // fills: only the room the decided menu leaves is free.
    std::vector<void*> blocks;
    {
      const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
      for (uint32_t size : {4096u, 256u, 16u})
        while (void* b = HeapAlloc(size, kAllocPlain)) blocks.push_back(b);
    }
    Step(40);
    if (ctl_->state == PauseMenuController::kPauseOpen) {
      // The page failed: the pause menu on its row instead.
      ASSERT_TRUE(ActiveIs(0));
      EXPECT_EQ(ctl_->activeMenu->GetSelection(), row);
    } else {
      EXPECT_EQ(ctl_->state, PauseMenuController::kPauseResumed);
    }
    // Not even a pause menu fits: the match resumes.
    if (ctl_->state == PauseMenuController::kPauseOpen) {
      ASSERT_NO_FATAL_FAILURE(Choose(row));
      void* extra = nullptr;
      {
        const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
        extra = HeapAlloc(16, kAllocPlain);
      }
      // The decided menu's room is taken by the page, its successor finds none.
      Step(40);
      EXPECT_TRUE(ctl_->state == PauseMenuController::kPauseResumed || ActiveIs(0)) << ctl_->state;
      if (extra != nullptr) HeapFree(extra, kAllocPlain);
    }
    for (void* b : blocks) HeapFree(b, kAllocPlain);
    ShutPauseMenu(ctl_);
  }
}

TEST_F(PauseMenuTest, APageWithoutItsObjectIsFinishedAndCancelled) {
  {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    ServicePanelMenu panel(0);
    DeleteHeapObject(panel.panel, 1);
    panel.panel = nullptr;
    EXPECT_EQ(panel.IsFinished(), 1u);
    EXPECT_EQ(panel.IsCancelled(), 1u);
    panel.Draw();
    RecordListMenu list(0);
    DeleteHeapObject(list.screen, 1);
    list.screen = nullptr;
    EXPECT_EQ(list.IsFinished(), 1u);
    EXPECT_EQ(list.IsCancelled(), 1u);
  }
  // Without the request hub a message box is finished and cancelled.
  DestroyRequestHub();
  MessageBoxMenu box(1, sd::kQuitText, 1, 0);
  EXPECT_EQ(box.IsFinished(), 1u);
  EXPECT_EQ(box.IsCancelled(), 1u);
  FlowMessageMenu message(1, 100, 0, 0, 0, nullptr);
  EXPECT_EQ(message.IsFinished(), 1u);
}

TEST_F(PauseMenuTest, TheOwnersName) {
  texts_.texts[uint32_t(sd::kOwnerNameTextBase + 1)] = "Player 2";
  texts_.texts[uint32_t(sd::kOwnerNameTextBase + 9)] = std::string(300, 'n');
  auto setName = [](int32_t slot, const char* name) {
    uint8_t* field = GetRootSlot(slot)->data() + SlotDataLayout::kName;
    std::memset(field, 0, SlotDataLayout::kTextSize);
    std::memcpy(field, name, std::strlen(name));
  };
  setName(0, "Kuroda");
  setName(1, sd::kPlaceholderFighterName);
  struct Case {
    int32_t owner;
    uint32_t computer1;
    std::string name;
  };
  const Case cases[] = {
      {0, 0, "Kuroda"},               // fighter 0's own name
      {1, 0, "Player 2"},             // the placeholder: the player text of code 1
      {9, 1, std::string(255, 'n')},  // fighter 1 under the computer (1 + 8); its text cut to 255
      {1, 1, "Player 2"},             // no fighter answers to the bare index: the text
      {-1, 0, ""},                    // nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    fighters_[1].computerControlled = c.computer1;
    Open(c.owner);
    EXPECT_EQ(std::string(ctl_->ownerName), c.name);
    ASSERT_NE(ctl_->activeMenu, nullptr);
    if (c.owner >= 0) {
      EXPECT_EQ(Text(layer_, sd::kPauseExtraElement), c.name);  // the menu shows it
    }
    ShutPauseMenu(ctl_);
  }
  fighters_[1].computerControlled = 0;
}

TEST_F(PauseMenuTest, RowsTheProfileAndTheMatchDoNotAllowAreNotFilled) {
  struct Case {
    uint32_t rows, ready;
    uint32_t restriction;
    uint16_t action0;
    int32_t expectedPanel;
    std::vector<int32_t> disabled;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 387, {}},        {0, 1, 0, 0, 385, {3, 4}},
      {1, 0, 0, 0, 386, {3}},       {1, 1, 1, 0, 385, {1, 5}},
      {1, 1, 0, 2153, 385, {1, 5}}, {1, 1, 0, 2156, 387, {}},  // only with selector word A at 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedPanel);
    profiles_.rows = c.rows;
    profiles_.ready = c.ready;
    GetGameRootPart()->onlineSessionWord = c.restriction;
    fighters_[0].actionId = c.action0;
    for (const auto& bank : sd::kPauseRowTextElements) {
      for (int32_t n : bank) layer_->elementTable[n].contentId = -1;
    }
    Open();
    auto* menu = static_cast<PauseMenu*>(ctl_->activeMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->panelElementA, c.expectedPanel);
    for (int32_t r = 0; r < 6; ++r) {
      const bool off = std::find(c.disabled.begin(), c.disabled.end(), r) != c.disabled.end();
      EXPECT_EQ(menu->IsRowDisabled(r), off ? 1 : 0) << r;
      // Only the available rows get their texts.
      EXPECT_EQ(
          layer_->elementTable[sd::kPauseRowTextElements[0][r]].contentId == sd::kPauseRowTable[r].textId,
          !off)
          << r;
    }
    // Rows 6 and 7 of the banks are always hidden; the selected row's
    // highlight alone shown.
    EXPECT_FALSE(Shown(layer_, sd::kPauseRowElement + 6));
    EXPECT_FALSE(Shown(layer_, sd::kPauseHighlightElement + 7));
    EXPECT_TRUE(Shown(layer_, sd::kPauseHighlightElement + 0));
    EXPECT_FALSE(Shown(layer_, sd::kPauseHighlightElement + 1));
    ShutPauseMenu(ctl_);
  }
  fighters_[0].actionId = 0;
  // Selector word A at 3 opens the second guard group.
  fighters_[0].selectorWordA = 3;
  fighters_[0].actionId = 2156;
  EXPECT_EQ(AnyFighterInAFamily(), 1);
  fighters_[0].selectorWordA = 0;
  fighters_[0].actionId = 0;
}

// In a networked match and out of one, the cursor passes over the rows
// that are not available (and have no text), wrapping at the ends.
TEST_F(PauseMenuTest, TheCursorWrapsOverDisabledRows) {
  struct Case {
    uint32_t networked;
    uint32_t rows, ready;
    int32_t start;
    LogicalInputCode press;
    int32_t expected;
  };
  const Case cases[] = {{1, 0, 1, 2, kInputDpadDown, 0},
                        {1, 0, 1, 0, kInputDpadUp, 2},
                        {1, 1, 1, 0, kInputDpadUp, 4},
                        {1, 1, 1, 2, kInputDpadDown, 3},
                        {1, 1, 1, 4, kInputDpadDown, 0},
                        // Signed in but not online: the records row is passed over.
                        {0, 1, 0, 2, kInputDpadDown, 4},
                        {0, 1, 0, 4, kInputDpadUp, 2},
                        // Not signed in: records and profile both.
                        {0, 0, 0, 2, kInputDpadDown, 5},
                        {0, 0, 0, 5, kInputDpadUp, 2},
                        {0, 1, 1, 2, kInputDpadDown, 3},
                        {0, 1, 1, 0, kInputDpadUp, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.networked << " " << c.rows << c.ready << " " << c.start);
    GetGameRootPart()->onlineSessionWord = c.networked;
    profiles_.rows = c.rows;
    profiles_.ready = c.ready;
    Open();
    ASSERT_TRUE(WaitActive());
    ctl_->activeMenu->SetSelection(c.start);
    Press(c.press);
    EXPECT_EQ(ctl_->activeMenu->GetSelection(), c.expected);
    EXPECT_TRUE(Shown(layer_, sd::kPauseHighlightElement + c.expected));
    ShutPauseMenu(ctl_);
  }
}

TEST_F(PauseMenuTest, ShutDropsTheMenusAndSaysWhetherThereWereAny) {
  EXPECT_EQ(ShutPauseMenu(ctl_), 0u);
  EXPECT_EQ(PendingManagerValue, 0);
  Open();
  EXPECT_EQ(ShutPauseMenu(ctl_), 1u);
  EXPECT_EQ(ctl_->activeMenu, nullptr);
  // Opening over an active menu replaces it.
  Open();
  InGameMenu* first = ctl_->activeMenu;
  ASSERT_NE(first, nullptr);
  Open(1);
  ASSERT_NE(ctl_->activeMenu, nullptr);
  EXPECT_EQ(ctl_->ownerCode, 1);
  // While suspended nothing runs.
  ctl_->suspendedWord = 1;
  const float progress = ctl_->activeMenu->opacity;
  Step(3);
  EXPECT_EQ(ctl_->activeMenu->opacity, progress);
  ctl_->suspendedWord = 0;
}

TEST_F(PauseMenuTest, TheMenuBaseFadesWithinItsEnds) {
  Open();
  InGameMenu* menu = ctl_->activeMenu;
  ASSERT_NE(menu, nullptr);
  std::vector<float> progress;
  for (int32_t f = 0; f < 14; ++f) {
    Step();
    progress.push_back(menu->opacity);
  }
  EXPECT_EQ(progress.back(), sd::kMenuUpperEnd);
  for (float p : progress) EXPECT_LE(p, sd::kMenuUpperEnd);
  EXPECT_EQ(menu->state, StateObject::kObjectActive);
  // Cancelling after deciding: result code 2, the end value back up.
  DecideMenu(menu);
  EXPECT_EQ(menu->resultCode, 1);
  CancelMenu(menu);
  EXPECT_EQ(menu->resultCode, 2);
  EXPECT_EQ(menu->endValue, sd::kMenuUpperEnd);
  // The pause menu's panels draw at its progress.
  EXPECT_EQ(layer_->nodeTable[sd::kPausePanelB].colourFactors[3], menu->opacity);
}

}  // namespace
