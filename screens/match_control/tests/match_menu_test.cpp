// The match menu over a menu record table made by the tools' writer: the
// availability flags, commits and steps back over the pages, the prompts,
// the cursor's wrap and cues, the presenter's reaction to selected ids and
// the refusals of menu data that leaves the levels' bounds.
#include <gtest/gtest.h>

#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/tests/match_test_support.h"

namespace mt = match_data;
using match_test::Entry;
using match_test::kFlagOff;

namespace {

// Switch bits of the writer: bit k sets the flag of the record's switch k.
constexpr uint16_t kNever = 1u << 1;      // flag 0x1
constexpr uint16_t kProfile = 1u << 2;    // flag 0x20
constexpr uint16_t kOtherUser = 1u << 3;  // flag 0x40
constexpr uint16_t kGated = 1u << 4;      // flag 0x80
constexpr uint16_t kSlotReady = 1u << 5;  // flag 0x100
constexpr uint16_t kMatchOnly = 1u << 6;  // flag 0x200
constexpr uint16_t kNeverB = 1u << 7;     // flag 0x400

// The pages: 0 the root (leads to page 1), 1 the first page (page 2, the
// item-flag reset 1319, the online exit 1500), 2 the second page (a match
// start 2000, a records screen 1000).
// The last record of a group ends its numbering.
fixtures::MenuFileRecordSpec Last(fixtures::MenuFileRecordSpec r) {
  r.options |= 0x2;
  return r;
}

// A record of the page that the record keyed `tag` leads to.
fixtures::MenuFileRecordSpec Under(int32_t tag, fixtures::MenuFileRecordSpec r) {
  r.tag = tag;
  return r;
}

std::vector<fixtures::MenuFileRecordSpec> MenuPages() {
  return {
      Last(Entry(10, 0, 1)),         Under(10, Entry(11, 1, 2)),
      Under(10, Entry(12, 1, 1319)), Last(Under(10, Entry(13, 1, 1500))),
      Under(11, Entry(21, 2, 2000)), Last(Under(11, Entry(22, 2, 1000))),
  };
}

class MatchMenuTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    LoadMenuTable(MenuPages());
    c_ = MakeControl();
    ASSERT_NE(c_, nullptr);
  }
  // The selection's input for one handler run.
  void Press(uint32_t buttons) {
    c_->pressed = buttons;
    MatchControlSelectStep(c_);
    c_->pressed = 0;
  }
  MatchMenuControl* c_ = nullptr;
};

TEST_F(MatchMenuTest, AvailabilityFollowsTheRecordFlagsInTheirOrder) {
  struct Case {
    const char* what;
    uint16_t switches;
    int32_t flagId;
    int32_t value;
    bool inMatch;
    int32_t expected;
  };
  const Case cases[] = {
      {"plain", 0, match_test::kFlagOn, 7, false, 7},
      {"never", kNever, match_test::kFlagOn, 7, false, -1},
      {"never (second flag)", kNeverB, match_test::kFlagOn, 7, false, -1},
      {"flag id clear", 0, kFlagOff, 7, false, -1},
      {"gated, root allows", kGated, match_test::kFlagOn, 7, false, 7},
      {"profile without a handler", kProfile, match_test::kFlagOn, 7, false, -1},
      {"slot not ready", kSlotReady, match_test::kFlagOn, 7, false, -1},
      {"match only, outside", kMatchOnly, match_test::kFlagOn, 7, false, -1},
      {"match only, in the match", kMatchOnly, match_test::kFlagOn, 7, true, 7},
      // A value of exactly 1 is available whatever the flags say.
      {"value 1 overrides", kNever, kFlagOff, 1, false, 1},
  };
  for (const Case& c : cases) {
    LoadMenuTable({Entry(50, 5, c.value, c.switches, c.flagId)});
    if (c.inMatch) EnterSequence(kMatchSessionSequenceId);
    EXPECT_EQ(ResolveEntryValue(c_, 5, 0), c.expected) << c.what;
    LeaveSequence();
  }
  // The gated word of the root decides the 0x80 entries.
  root_->head.words[RootHeadWord::kGated] = 0;
  LoadMenuTable({Entry(50, 5, 7, kGated)});
  EXPECT_EQ(ResolveEntryValue(c_, 5, 0), -1);
  // An entry without a value.
  auto empty = Entry(50, 5, 7);
  empty.limitLow = 99999999;
  LoadMenuTable({empty});
  EXPECT_EQ(ResolveEntryValue(c_, 5, 0), -1);
}

TEST_F(MatchMenuTest, WithoutTheTableEveryLookupSeesTheDefaultEntry) {
  gResourceSlotLoader->entry.state = ResourceSlotEntry::kLoading;
  EXPECT_EQ(LookupMenuEntry(c_, 1, 0), &c_->defaultEntry);
  EXPECT_EQ(GetEntryValue(c_, 1, 0), -1);
  c_->confirmedId = 1;
  UpdateSubEntryLayout(c_);
  EXPECT_EQ(c_->subEntryCount, 0);
  gResourceSlotLoader->entry.state = ResourceSlotEntry::kLoaded;
  // Key -1 takes the default entry, a missing record the table's fallback.
  EXPECT_EQ(LookupMenuEntry(c_, -1, 0), &c_->defaultEntry);
  EXPECT_NE(LookupMenuEntry(c_, 7, 0), &c_->defaultEntry);
  EXPECT_EQ(LookupMenuEntry(c_, 7, 0)->key, -1);
}

TEST_F(MatchMenuTest, OpenCommitAndBackWalkThePagesWithTheirCues) {
  EnterSequence(kMatchSessionSequenceId);
  // Closed: the open button opens the first page through the root entry.
  Press(mt::kOpenButton);
  EXPECT_EQ(c_->depth, 0);
  EXPECT_EQ(c_->selectedId, 1);
  EXPECT_EQ(c_->confirmedId, 2);
  EXPECT_EQ(c_->cursor[0], 1);
  EXPECT_GT(c_->stepFactor.load(), 0.0f);  // the opening transition
  EXPECT_EQ(c_->state, 3);                 // the hand-off follows the commit
  // Page 1 has three entries; next and previous wrap over them, whatever
  // the highlight's update left in the count word.
  CountMatchPageItems(c_);
  EXPECT_EQ(c_->subEntryCount, 3);
  const uint32_t* row = mt::kNavigationMaskTable[4];
  c_->subEntryCount = 0;
  Press(row[0]);  // previous from 0: the last item
  EXPECT_EQ(c_->selectedSubKey, 2);
  EXPECT_EQ(c_->confirmedId, 1500);
  Press(row[2]);  // next from the last: 0
  EXPECT_EQ(c_->selectedSubKey, 0);
  EXPECT_EQ(c_->confirmedId, 2);
  // Confirm on page 1 commits to page 2 with the page cue.
  c_->sourceController[4] = 2;
  Press(mt::kConfirmButton);
  EXPECT_EQ(c_->selectedId, 2);
  EXPECT_EQ(c_->cursor[0], 2);
  EXPECT_EQ(c_->savedSelection[0], 1);
  EXPECT_EQ(c_->confirmedId, 2000);
  EXPECT_EQ(c_->selectedSlot, 2);
  EXPECT_EQ(LastCue(), uint32_t(mt::kCueConfirmPage));
  // Back from page 2 returns to page 1 on the entry it came from.
  Press(mt::kBackButton);
  EXPECT_EQ(LastCue(), uint32_t(mt::kCueBack));
  EXPECT_EQ(c_->selectedId, 1);
  EXPECT_EQ(c_->selectedSubKey, 0);
  EXPECT_EQ(c_->cursor[0], 1);
  EXPECT_EQ(c_->confirmedId, 2);
  // Back from page 1 (linked to the root page 0) closes the list.
  Press(mt::kBackButton);
  EXPECT_EQ(c_->selectedId, 0);
  EXPECT_EQ(c_->depth, -1);
  EXPECT_EQ(c_->confirmedId, -1);
}

// Backing out of the first page runs the menu's transition down, so the
// leave question that the close button starts gets past its wait for the
// menu to settle.
TEST_F(MatchMenuTest, BackingOutOfTheFirstPageLetsTheMenuSettleForTheCloseButton) {
  EnterSequence(kMatchSessionSequenceId);
  Press(mt::kOpenButton);
  Press(mt::kConfirmButton);
  ASSERT_EQ(c_->selectedId, 2);
  // The job's runs until the transition stands at the level (and a few
  // frames after, which the settled test counts).
  const auto runTo = [this](float level) {
    for (int run = 0; run < 100000 && c_->transitionLevel.load() != level; ++run) MatchControlJobRun(c_);
    for (int run = 0; run < 4; ++run) MatchControlJobRun(c_);
  };
  // Open: the transition rises to its top.
  runTo(mt::kFadeTop);
  ASSERT_EQ(c_->transitionLevel.load(), mt::kFadeTop);
  ASSERT_EQ(IsMenuPhaseDone(c_), 0);
  // A step back between pages keeps the menu open.
  Press(mt::kBackButton);
  ASSERT_EQ(c_->selectedId, 1);
  EXPECT_GT(c_->stepFactor.load(), 0.0f);
  // Out of the first page: the closing transition.
  Press(mt::kBackButton);
  ASSERT_EQ(c_->selectedId, 0);
  EXPECT_LT(c_->stepFactor.load(), 0.0f);
  runTo(mt::kZero);
  EXPECT_EQ(c_->transitionLevel.load(), mt::kZero);
  EXPECT_EQ(IsMenuPhaseDone(c_), 1);
  // The close button's leave question now gets past its first step.
  Press(mt::kCloseButton);
  ASSERT_EQ(c_->selectedId, 101);
  MatchMenuPresenter* p = c_->presenter;
  p->mode = MatchMenuPresenter::kModeLeavePrompt;
  p->modeSevenStep = MatchMenuPresenter::kLeaveAwaitMenu;
  ModeSevenStep(p);
  EXPECT_EQ(p->modeSevenStep, MatchMenuPresenter::kLeaveAsk);
}

TEST_F(MatchMenuTest, TheCloseButtonAndTheToggleFollowTheReArmFlag) {
  EnterSequence(kMatchSessionSequenceId);
  Press(mt::kCloseButton);
  EXPECT_EQ(c_->selectedId, 101);
  // 101 ignores the pages' buttons but the toggle.
  Press(mt::kConfirmButton);
  EXPECT_EQ(c_->selectedId, 101);
  c_->toggleFlag = 1;
  Press(mt::kOpenButton);
  // The toggle starts the list again on its first page.
  EXPECT_EQ(c_->depth, 0);
  EXPECT_EQ(c_->selectedId, 1);
  // Without the re-arm flag neither button acts.
  ResetMatchMenuControl(c_);
  c_->startGate = 0;
  Press(mt::kCloseButton);
  Press(mt::kOpenButton);
  EXPECT_EQ(c_->selectedId, 0);
}

TEST_F(MatchMenuTest, AnUnavailableItemRaisesTheRefusalAndCommitsNothing) {
  auto refused = Entry(11, 1, 2, kNever);
  LoadMenuTable({Last(Entry(10, 0, 1)), refused});
  EnterSequence(kMatchSessionSequenceId);
  Press(mt::kOpenButton);
  ASSERT_EQ(c_->selectedId, 1);
  Press(mt::kConfirmButton);
  EXPECT_NE(c_->buttonMask & mt::kEventRefused, 0u);
  EXPECT_EQ(c_->selectedId, 1);
  EXPECT_EQ(c_->cursor[0], 1);
}

TEST_F(MatchMenuTest, PromptsAskTheRequestHubForTheirEntriesAndCommands) {
  EnsureRequestHub(0, mt::kHubJobGroup);
  ASSERT_NE(gRequestHub, nullptr);
  // The confirm prompt: commands 2000..2134 and 1500, 1501 outside the match.
  struct Case {
    int32_t value;
    bool inMatch;
    int32_t sent;
  };
  const Case cases[] = {{2000, false, 1}, {2134, false, 1}, {2135, false, 0}, {1500, false, 1},
                        {1501, false, 1}, {1502, false, 0}, {2000, true, 0},  {-1, false, 0}};
  for (const Case& c : cases) {
    if (c.inMatch) EnterSequence(kMatchSessionSequenceId);
    ResetRequestHub(gRequestHub);
    gRequestHub->textId = kServiceNoText;
    EXPECT_EQ(RequestConfirmPrompt(c_, c.value), c.sent) << c.value;
    EXPECT_EQ(HubRequestWord(gRequestHub), c.sent != 0 ? mt::kPromptTextId : kServiceNoText) << c.value;
    LeaveSequence();
  }
  // The entry prompt: only for another user on an entry with flag 0x40.
  LoadMenuTable({Last(Entry(60, 6, 7, kOtherUser)), Entry(61, 7, 7)});
  c_->selectedSlot = 0;  // the active user
  EXPECT_EQ(RequestEntryPrompt(c_, 6, 0), 0);
  c_->selectedSlot = 1;
  EXPECT_EQ(RequestEntryPrompt(c_, 6, 0), 1);
  EXPECT_EQ(RequestEntryPrompt(c_, 7, 0), 0);
}

TEST_F(MatchMenuTest, ACommitWithPromptsWaitsForTheAnswerOutsideTheMatch) {
  EnsureRequestHub(0, mt::kHubJobGroup);
  // On page 2, outside the match, the match start asks first.
  c_->depth = 0;
  c_->selectedId = 2;
  c_->selectedSubKey = 0;
  CommitSelection(c_, 1);
  EXPECT_EQ(c_->selectedId, 2);  // the prompt holds the commit
  EXPECT_EQ(HubRequestWord(gRequestHub), mt::kPromptTextId);
  CommitSelection(c_, 0);
  EXPECT_EQ(c_->selectedId, 2000);
  EXPECT_EQ(c_->confirmedId, -1);
}

TEST_F(MatchMenuTest, WatchSelectionPicksTheModesInAndOutOfTheMatch) {
  MatchMenuPresenter* p = c_->presenter;
  ASSERT_NE(p, nullptr);
  struct Case {
    int32_t id;
    bool inMatch;
    int32_t mode;
    int32_t exitCode;
  };
  const Case cases[] = {
      {2000, true, MatchMenuPresenter::kModeRecordScreen, 0},
      {2000, false, MatchMenuPresenter::kModeIdle, 4},
      {1000, true, MatchMenuPresenter::kModeMenuScreen, 0},
      {1312, true, MatchMenuPresenter::kModeMenuScreen, 0},
      {1313, true, MatchMenuPresenter::kModeIdle, 0},
      {1316, true, MatchMenuPresenter::kModeCloseOperation, 0},
      {1319, true, MatchMenuPresenter::kModeItemFlagReset, 0},
      {1320, true, MatchMenuPresenter::kModeIdle, 0},
      {1321, true, MatchMenuPresenter::kModeStoreValues, 0},
      {1500, true, MatchMenuPresenter::kModeIdle, 2},
      {1501, true, MatchMenuPresenter::kModeIdle, 5},
      {101, true, MatchMenuPresenter::kModeLeavePrompt, 0},
  };
  for (const Case& c : cases) {
    if (c.inMatch) EnterSequence(kMatchSessionSequenceId);
    p->mode = MatchMenuPresenter::kModeIdle;
    p->lastSelectedId = 0;
    MatchExitCode = 0;
    c_->depth = 0;
    c_->selectedId = c.id;
    WatchSelection(p);
    EXPECT_EQ(p->mode, c.mode) << c.id;
    EXPECT_EQ(MatchExitCode, c.exitCode) << c.id;
    EXPECT_EQ(p->lastSelectedId, c.id);
    LeaveSequence();
  }
  // Outside the match a match start saves the selection for the next menu.
  EXPECT_EQ(ReturnValid, 1);
  EXPECT_EQ(ReturnSelectedId, 2000);
  // The same id again starts nothing; at depth one a new id restarts the
  // mode through the alternative phase.
  p->mode = MatchMenuPresenter::kModeItemFlagReset;
  p->lastSelectedId = 1319;
  c_->selectedId = 1319;
  WatchSelection(p);
  EXPECT_EQ(p->mode, MatchMenuPresenter::kModeItemFlagReset);
  c_->depth = 1;
  c_->selectedId = 1000;
  WatchSelection(p);
  EXPECT_EQ(p->mode, MatchMenuPresenter::kModeMenuScreen);
  EXPECT_EQ(p->presenterPhase, 1);
}

TEST_F(MatchMenuTest, TheReturnSelectionCarriesAMatchStartIntoTheNextMenu) {
  c_->depth = 0;
  c_->selectedId = 2000;
  c_->cursor[0] = 2;
  c_->entryIds[0][0] = 0;
  c_->entryIds[0][1] = 1;
  c_->savedSelection[0] = 2;
  SaveReturnSelection(c_);
  MatchMenuControlDelete(c_, 1);
  EnterSequence(kMatchSessionSequenceId);
  c_ = MakeControl();
  ASSERT_NE(c_, nullptr);
  EXPECT_EQ(c_->returnFlag, 1u);
  EXPECT_TRUE(RestoreMatchSelection(c_));
  EXPECT_EQ(c_->selectedId, 2000);
  EXPECT_EQ(c_->depth, 0);
  EXPECT_EQ(c_->cursor[0], 2);
  EXPECT_EQ(c_->entryIds[0][1], 1);
  EXPECT_EQ(c_->savedSelection[0], 2);
  // The second restore finds nothing.
  EXPECT_FALSE(RestoreMatchSelection(c_));
  EXPECT_EQ(ReturnValid, 0);
  // Outside the match the flag stays clear.
  LeaveSequence();
  SaveReturnSelection(c_);
  MatchMenuControlDelete(c_, 1);
  c_ = MakeControl();
  EXPECT_EQ(c_->returnFlag, 0u);
}

TEST_F(MatchMenuTest, LevelsRefuseWhatWouldLeaveTheirBounds) {
  PushFirstMenuPage(c_);
  EXPECT_EQ(c_->depth, 0);
  c_->savedRecord[1] = 9;
  PushMenuLevel(c_);
  EXPECT_EQ(c_->depth, 1);
  EXPECT_EQ(c_->savedRecord[1], 9);  // kept by the push
  PushMenuLevel(c_);                 // a third level
  EXPECT_EQ(c_->depth, 1);
  c_->cursor[1] = 3;
  c_->entryIds[1][0] = 4;
  DropBottomMenuLevel(c_);
  EXPECT_EQ(c_->depth, 0);
  EXPECT_EQ(c_->cursor[0], 3);
  EXPECT_EQ(c_->entryIds[0][0], 4);
  EXPECT_EQ(c_->cursor[1], 0);
  DropBottomMenuLevel(c_);  // no second level
  EXPECT_EQ(c_->depth, 0);
  // A ninth step of history is refused.
  c_->cursor[0] = 8;
  c_->selectedId = 1;
  CommitSelection(c_, 0);
  EXPECT_EQ(c_->selectedId, 1);
  EXPECT_EQ(c_->cursor[0], 8);
  // A step back without history, and one without a level, are refused.
  c_->cursor[0] = 0;
  c_->selectedId = 2;
  GoBackLevel(c_);
  EXPECT_EQ(c_->selectedId, 2);
  c_->depth = -1;
  GoBackLevel(c_);
  PopMenuLevel(c_);
  EXPECT_EQ(c_->depth, -1);
  SaveReturnSelection(c_);
  EXPECT_EQ(ReturnValid, 0);
}

TEST_F(MatchMenuTest, TheHandOffRemembersAndReturnsTheManagerState) {
  // Without the game manager every state reads 0; the hand-off still ends
  // in the animation wait.
  c_->selectedId = 150;
  c_->savedHmclStateId = 4;
  c_->openingValue = 2;
  ApplyMatchHmclHandoff(c_);
  EXPECT_EQ(c_->savedHmclStateId, 0);
  EXPECT_EQ(c_->openingValue, 0);
  EXPECT_EQ(c_->state, 1);
  c_->toggleFlag = 1;
  c_->selectedId = 5;
  c_->depth = 1;
  ApplyMatchHmclHandoff(c_);
  EXPECT_EQ(c_->handOffFlag, 1);
  EXPECT_EQ(c_->toggleFlag, 0u);
  c_->selectedId = 2000;
  ApplyMatchHmclHandoff(c_);
  EXPECT_EQ(c_->handOffFlag, 0);
}

TEST_F(MatchMenuTest, ThePromptWaitStepsThroughTheHubsAnswer) {
  EXPECT_EQ(PromptWaitStep(c_), 0);  // 0 becomes 2
  EXPECT_EQ(c_->promptWait, 2);
  EnsureRequestHub(0, mt::kHubJobGroup);
  c_->promptWait = 1;
  SetObjectActive(gRequestHub);  // shown
  EXPECT_EQ(PromptWaitStep(c_), 1);
  EXPECT_EQ(c_->promptWait, 1);
  SetObjectClosed(gRequestHub);  // answered
  EXPECT_EQ(PromptWaitStep(c_), 1);
  EXPECT_EQ(c_->promptWait, 0);
  EXPECT_EQ(gRequestHub->state, 0);
  EXPECT_EQ(PromptWaitStep(c_), 0);
}

TEST_F(MatchMenuTest, TheExitCheckDeletesTheMenuAndSwitchesByTheExitCode) {
  struct Case {
    int32_t code;
    std::vector<int32_t> calls;
    bool matchSequence;
  };
  const std::vector<Case> cases = {{0, {}, false},  {1, {3}, false}, {2, {36}, false},
                                   {3, {2}, false}, {4, {}, true},   {5, {}, false}};
  for (const Case& c : cases) {
    if (gMatchMenuControl == nullptr) c_ = MakeControl();
    match_test::gCreatorLog.calls.clear();
    SetMenuExitCode(c.code);
    c_->selectedSlot = 3;
    c_->exitRequested = 1;
    PadInputHold = 1;
    MenuExitCheck(c_);
    EXPECT_EQ(gMatchMenuControl, nullptr) << c.code;
    EXPECT_EQ(MatchExitValue, 3);
    EXPECT_EQ(PadInputHold.load(), 0);
    EXPECT_EQ(match_test::gCreatorLog.calls, c.calls) << c.code;
    EXPECT_EQ(CurrentSequenceId() == kMatchSessionSequenceId, c.matchSequence) << c.code;
    if (c.matchSequence && SequenceTrackerRef->current != nullptr)
      DeleteMatchSessionSequence(static_cast<MatchSessionSequence*>(SequenceTrackerRef->current), 1);
  }
  c_ = nullptr;
}

}  // namespace
