/*
 * Runs the online search menu as a step machine: each idle step executes the current searchStep
 * once, and a step moves on by storing the next one. Confirming item 0 or 1 starts a search. Its
 * sessions land in results, and once the hosts have replied the available ones are ranked into
 * choices, with choiceSource keeping each choice's index in results. Item 0 goes straight to a
 * card for the first-ranked choice, item 1 through a list first. Accepting the card requests the
 * join, and CommitChosenEntry copies the chosen entry into the set-up context before the screen
 * finishes.
 */
#include "screens/frontend/screens/entry_search_screen.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/online_frontend_data.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_wrappers.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/online_user_commands.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/online_entry_list_screen.h"
#include "screens/frontend/screens/summary_card_dialog.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/states/state_class_frame.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/hub_content.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"

namespace fd = frontend_data;
namespace fp = frontend_pending;

namespace {

void SetSearchModeWord(int32_t mode) {
  // Without the game root part the mode is not recorded and the caller carries on.
  if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kSessionKind] = uint32_t(mode);
}

int32_t SearchPending() {
  const FrontEndCommandObject* object = gFrontEndCommandObject;
  // No command object counts as a failed search, so PollSearch takes its failure branch; its other
  // branches can then use the object without a null test.
  return object != nullptr ? object->pending : fp::kFailed;
}

// The active user's controller no longer answers (its status query reads
// 0): the search is given up, as a player who has lost the pad expects. A
// console without the input registry has no controller to lose.
bool ActiveControllerLost() {
  const GameRoot* root = GetGameRoot();
  const int32_t user = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  const ButtonState* entry = user >= 0 ? GetRegistryEntry(uint32_t(user)) : nullptr;
  return entry != nullptr && entry->ControllerStatus() == 0;
}

Scene2DElement* GroupNode(Object2D* display, int32_t group, int32_t node) {
  // Each failed lookup gives null, and the marker and factor helpers below skip such nodes.
  if (display == nullptr || display->nodeTable == nullptr || group < 0 || group >= display->nodeCount)
    return nullptr;
  const Scene2DNode& nodes = display->nodeTable[group];
  if (nodes.children == nullptr || node < 0 || node >= nodes.childCount) return nullptr;
  return &nodes.children[node];
}

void SetMarkerNodesHidden(Object2D* display, int32_t group, uint32_t hidden) {
  for (int32_t node = 0; node < 4; ++node) {
    if (Scene2DElement* e = GroupNode(display, group, node)) e->hidden = hidden;
  }
}

void SetNodeRecord(Object2D* display, int32_t group, int32_t node, int32_t record) {
  const ResourceRecord* r = GetResourceRecord(record);
  int32_t words[3];
  // Takes the record's big-endian words at byte offsets 0, 4 and 8; a record that is not found
  // gives zeros.
  for (int32_t i = 0; i < 3; ++i) words[i] = r != nullptr ? int32_t(LoadBE32(r->bytes + 4 * i)) : 0;
  SetNodeAttributes(display, group, node, words);
}

void SetNodeFactors(Object2D* display, int32_t group, int32_t node, float factor) {
  if (Scene2DElement* e = GroupNode(display, group, node)) {
    // The factor is assigned, not multiplied in, so fitting the labels again gives the same size.
    e->scaleX = factor;
    e->scaleY = factor;
  }
}

}  // namespace

EntrySearchScreen::EntrySearchScreen(Object2D* display, ListStatePanel* panel, ModeSetupContext* context,
                                     int32_t mode, int32_t param)
    : FrontEndScreen(panel, param, 0, 0), setupContext(context) {
  // The holders are initialised before anything resets or fills them, and the destructor destroys
  // each one again.
  for (OnlineEntry& h : choices) InitSettingsHolder(&h);
  for (OnlineEntry& h : results) InitSettingsHolder(&h);
  auxDisplay = display;
  screenVariant = mode;
  for (OnlineEntry& h : choices) ResetOnlineEntry(&h);
  EnsurePlayerRecordSession();
  selectionBlock = context != nullptr ? context->selection : nullptr;
  for (int32_t i = 0; i < kRoom; ++i) {
    ResetOnlineEntry(&results[i]);
    // kRoom is one past the last result index and marks a choice without a source; the commit step
    // tests for it before asking to join.
    choiceSource[i] = kRoom;
  }
  RequestScreenCode(fd::kStepFirst);
  RequestHmclState(fd::kSearchHmclMenuState);
  if (screenVariant != 1) return;
  for (int32_t id : fd::kRequiredCheckIds) {
    // A check that answers 0 ends the constructor with passedChecks at its index. If the first
    // passes and the second does not, passedChecks is 1 and the check step starts with the second.
    if (UserTableQueryThunk(id) == 0) {
      searchStep = EntrySearchStep::kRequiredChecks;
      RequestHmclState(1);
      return;
    }
    ++passedChecks;
  }
}

EntrySearchScreen::~EntrySearchScreen() {
  // The card can still be held here even after it was accepted, as the step that waits for it does
  // not delete it. The holders are destroyed last, in reverse order.
  if (detailScreen != nullptr) DeleteHeapObject(detailScreen, 1);
  detailScreen = nullptr;
  if (listScreen != nullptr) DeleteHeapObject(listScreen, 1);
  listScreen = nullptr;
  if (attachedList != nullptr) DeleteHeapObject(attachedList, 1);
  attachedList = nullptr;
  for (int32_t i = kRoom - 1; i >= 0; --i) DestroySettingsHolder(&results[i]);
  for (int32_t i = kRoom - 1; i >= 0; --i) DestroySettingsHolder(&choices[i]);
}

void EntrySearchScreen::FinishScreen() {
  HmclTargetStep(0);
  LeaveScreenWithChoice();
}

void EntrySearchScreen::LeaveScreen() {
  HmclTargetStep(0);
  LeaveScreenBack();
}

void EntrySearchScreen::ReenterIdle() { OpenIfIdle(); }

void EntrySearchScreen::ResumeStep() {
  if (state == 1) SetObjectActive(this);
}

void EntrySearchScreen::OnFirstStep() {
  ForceIdleCode();
  ReenterIdle();
  FitSearchLabels();
}

namespace {

int32_t ReleaseSubScreen(FrontEndScreen*& sub) {
  // Answers 1 when the owner may go on leaving and 0 when it has to ask again.
  if (sub == nullptr) return 1;
  if (IsScreenDone(sub) != 0) {
    DeleteHeapObject(sub, 1);
    sub = nullptr;
    return 1;
  }
  // State 4 makes the owner wait, and state 5 lets it go on with the sub-screen still held.
  // Otherwise the sub-screen is told to leave and the owner goes on at once.
  if (sub->state == 4) return 0;
  if (sub->state == 5) return 1;
  sub->LeaveScreen();
  return 1;
}

}  // namespace

int32_t EntrySearchScreen::ReleaseListScreen() {
  // ReleaseSubScreen clears this local copy of the pointer, so a deletion has to be carried back
  // to the member; otherwise the destructor would delete the screen a second time.
  FrontEndScreen* sub = listScreen;
  const int32_t answer = ReleaseSubScreen(sub);
  if (sub == nullptr) listScreen = nullptr;
  return answer;
}

int32_t EntrySearchScreen::ReleaseDetailScreen() {
  FrontEndScreen* sub = detailScreen;
  const int32_t answer = ReleaseSubScreen(sub);
  if (sub == nullptr) detailScreen = nullptr;
  return answer;
}

int32_t EntrySearchScreen::IsReadyToLeave() {
  // The list is dealt with first; the card is not told to leave while the list still answers 0.
  if (ReleaseListScreen() != 1) return 0;
  return ReleaseDetailScreen() == 1 ? 1 : 0;
}

void EntrySearchScreen::CheckFlowEnded() {
  ResumeStep();
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  // passedChecks went up when the flow started, so it already names the next check: after the
  // first flow it is 1 and the check step runs again, after the second it is 2 and the menu shows.
  if (passedChecks > 1) {
    ClosePanel();
    searchStep = EntrySearchStep::kShowMenu;
  } else {
    searchStep = EntrySearchStep::kRequiredChecks;
  }
}

void EntrySearchScreen::OnConfirmPressed() {
  // Presses count in kMenu alone. Confirming item 0 or 1 moves searchStep on at once, so a second
  // press cannot start another search over the running one.
  if (stepCode == fd::kStepIdle && searchStep == EntrySearchStep::kMenu && ScreenCanAcceptInput() != 0 &&
      IsScreenActive() != 0)
    ConfirmSearchItem();
}

// The menu waits for a choice or for the player to back out; while a
// search, its list or its card runs, B belongs to them.
void EntrySearchScreen::OnCancelPressed() {
  if (stepCode != fd::kStepIdle || searchStep != EntrySearchStep::kMenu || ScreenCanAcceptInput() == 0 ||
      IsScreenActive() == 0)
    return;
  EmitPadButtonFeedback(this, 0x20, 0);
  LeaveScreen();
}

void EntrySearchScreen::ConfirmSearchItem() {
  // The context's record is reset before the item is looked at, so all the items start from the
  // same record.
  if (setupContext != nullptr) ResetContextRecord(setupContext);
  const int32_t s = GetSelection();
  // A search stores session kind 1 for variant 1 and 2 otherwise. Items 2 and 3 do not search:
  // item 2 stores the variant itself, item 3 stores 3, and both finish the screen here.
  if (s == 0 || s == 1) {
    SetSearchModeWord(screenVariant == 1 ? 1 : 2);
    DimOtherSearchItems();
    if (s == 1 && selectionBlock != nullptr) ResetSelectionFromRoot(selectionBlock);
    searchStep = EntrySearchStep::kPrepareSearch;
  } else if (s == 2 || s == 3) {
    SetSearchModeWord(s == 2 ? screenVariant : 3);
    if (selectionBlock != nullptr) ResetSelectionFromRoot(selectionBlock);
    FinishScreen();
  }
  modeWord = 0;
  EmitPadButtonFeedback(this, 0x10, 0);
}

void EntrySearchScreen::PrepareSearch() {
  // Retries come through here as well as first searches, so the chosen index, the result holders,
  // the sources and the gathering phase are all put back before the wait begins.
  chosenIndex = 0;
  if (SelectionBlock* block = selectionBlock) {
    block->valid = 1;
    SetSelectionOptionA(block, screenVariant);
    ResetSelectionFromRoot(block);
    // The entry value and the level limit are set after the reset so that it cannot undo them, and
    // the block is submitted last, once it is complete.
    SetSelectionEntryValue(block, 0);
    SetSelectionOptionC(block, int32_t(HubMaxEntryLevel(gSystemServiceHub)));
    SubmitSelectionEntries(block);
  }
  // Back in kList, the first follow-up lists the sessions anew instead of polling replies for the
  // old ones.
  gatherPhase = GatherPhase::kList;
  resultCount = 0;
  for (int32_t i = 0; i < kRoom; ++i) {
    ResetOnlineEntry(&results[i]);
    choiceSource[i] = kRoom;
  }
  OpenPanel(fd::kSearchPanelText);
  RequestHmclState(3);
  searchStep = EntrySearchStep::kAwaitSearch;
}

void EntrySearchScreen::OpenListScreen() {
  // A list left from an earlier search has to go before the new one takes over the pointer.
  if (listScreen != nullptr) DeleteHeapObject(listScreen, 1);
  listScreen = nullptr;
  ScopedThreadHeap heap(LastHeapIndex());
  listScreen = NewHeapObject<OnlineEntryListScreen>(auxDisplay, statusPanel, screenVariant);
  // RankAndFillChoices filled choices and choiceIds side by side, so the first availableCount rows
  // of both describe the same sessions.
  SetListEntries(listScreen, choices, availableCount);
  SetListEntryIds(listScreen, choiceIds, availableCount);
  searchStep = EntrySearchStep::kAwaitList;
}

void EntrySearchScreen::OpenDetailScreen() {
  if (detailScreen != nullptr) DeleteHeapObject(detailScreen, 1);
  detailScreen = nullptr;
  // An index outside the room falls back to choice 0, the first-ranked one; the commit code uses
  // the same rule, so the card shows the entry that would be joined.
  const int32_t index = chosenIndex >= 0 && chosenIndex < kRoom ? chosenIndex : 0;
  const OnlineEntry* h = &choices[index];
  SummaryCardBlock block;
  ClearSummaryCardBlock(&block);
  block.iconIndex = GetOnlineEntryLevel(h);
  block.countA = GetOnlineEntryTripleFirst(h);
  block.countB = GetOnlineEntryTripleSecond(h);
  block.countC = GetOnlineEntryTripleThird(h);
  SetSummaryCardName(&block, GetOnlineEntryName(h));
  EngineLog().debug(LOGLINE_CARD_NAMES({}), GetOnlineEntryName(h));
  SetCardNumberText(&block, HeldSettingsNumber(h));
  SetSummaryCardRatio(&block, block.countA, block.countB);
  ScopedThreadHeap heap(LastHeapIndex());
  detailScreen = NewHeapObject<SummaryCardDialog>(auxDisplay, statusPanel, &block, screenVariant);
  searchStep = EntrySearchStep::kAwaitDetail;
}

void EntrySearchScreen::OnIdleStep() {
  // The step is compared before and after the run, so the log gets a line per change rather than
  // one per frame.
  const EntrySearchStep before = searchStep;
  RunSearchStep();
  if (searchStep != before)
    EngineLog().debug(LOGLINE_ENTRY_SEARCH_STEP({}) "{}", int32_t(searchStep), ScriptFrameNote());
}

void EntrySearchScreen::RunSearchStep() {
  switch (searchStep) {
    case EntrySearchStep::kRequiredChecks:
      // There are two checks to run, so with passedChecks at 2 this step does nothing. The counter
      // rises when a flow really starts; a refused start is tried again on the next step.
      if (passedChecks < 0 || passedChecks > 1) break;
      if (StartCheckFlow(fd::kRequiredCheckIds[passedChecks], 0) == 1) ++passedChecks;
      break;
    case EntrySearchStep::kShowMenu:
      RequestHmclState(fd::kSearchHmclMenuState);
      modeWord = 1;
      RestoreSearchButtons();
      RequestHmclState(fd::kSearchHmclMenuState);
      // The display has been restored by now, and kMenu just idles with presses allowed. Steps
      // that go back to the menu therefore store kShowMenu, not kMenu, or the buttons would stay
      // dimmed.
      searchStep = EntrySearchStep::kMenu;
      break;
    case EntrySearchStep::kPrepareSearch:
      PrepareSearch();
      break;
    case EntrySearchStep::kAwaitSearch: {
      // 1 means sessions were found and 2 that the player is to be asked about another try. 0
      // leaves the step alone: either the search still runs or PollSearch has already dealt with
      // its end.
      const int32_t r = PollSearch();
      if (r == 1) {
        ClosePanel();
        if (GetSelection() == 0) {
          searchStep = EntrySearchStep::kOpenDetail;
        } else if (GetSelection() == 1) {
          searchStep = EntrySearchStep::kOpenList;
        }
      } else if (r == 2) {
        ClosePanel();
        IssueChoiceRequest(fd::kSearchRetryQuestion, nullptr);
        SetServiceChoice(1);
        searchStep = EntrySearchStep::kAwaitRetryAnswer;
      }
      break;
    }
    case EntrySearchStep::kOpenList:
      OpenListScreen();
      break;
    case EntrySearchStep::kAwaitList:
      // A list screen that could not be made has nothing to pick from.
      if (listScreen == nullptr) {
        searchStep = EntrySearchStep::kShowMenu;
        break;
      }
      if (IsScreenDone(listScreen) == 0) break;
      if (listScreen->WasAccepted() != 0) {
        searchStep = EntrySearchStep::kOpenDetail;
        // The accepted row is an index into choices and has to be read before the list is deleted
        // below.
        chosenIndex = listScreen->GetSelection();
      } else {
        searchStep = EntrySearchStep::kShowMenu;
      }
      DeleteHeapObject(listScreen, 1);
      listScreen = nullptr;
      break;
    case EntrySearchStep::kAwaitRetryAnswer: {
      const int32_t a = AwaitRetryAnswer();
      if (a == 1) {
        searchStep = EntrySearchStep::kPrepareSearch;
      } else if (a == 2) {
        searchStep = EntrySearchStep::kShowMenu;
      }
      break;
    }
    case EntrySearchStep::kOpenDetail:
      OpenDetailScreen();
      break;
    case EntrySearchStep::kAwaitDetail:
      if (detailScreen == nullptr) {
        modeWord = 1;
        searchStep = EntrySearchStep::kShowMenu;
        break;
      }
      if (IsScreenDone(detailScreen) == 0) break;
      // The finished card is kept; the next OpenDetailScreen, ReleaseDetailScreen or the
      // destructor deletes it.
      if (detailScreen->WasAccepted() != 0) {
        searchStep = EntrySearchStep::kCommit;
      } else {
        modeWord = 1;
        searchStep = EntrySearchStep::kShowMenu;
      }
      break;
    case EntrySearchStep::kCommit: {
      if (GameRootPart* part = FindGameRootPart()) part->words[GameRootPart::kOperationVariant] = 0;
      // A flow that does not start leaves the step at kCommit, so the whole case runs again on the
      // next idle step.
      if (StartEntryFlow() == 0) break;
      const int32_t index = chosenIndex >= 0 && chosenIndex < kRoom ? chosenIndex : 0;
      const int32_t s = choiceSource[index];
      // The unsigned comparison rejects the kRoom marker and negative values alike: with 20
      // places, 20 fails, and -1 turns into 4294967295 and fails too. A choice without a source
      // then goes the same way as a refused request, to the question below.
      if (uint32_t(s) < uint32_t(kRoom) && RequestJoinEntry(gFrontEndCommandObject, s) != 0) break;
      ClosePanel();
      stepHeld = 0;
      StartEntryQuestion();
      break;
    }
    default:
      break;
  }
}

// Without a body of its own the screen would hold the notice's step for
// ever, its menu dead: the player takes an item again instead. A join that
// ended well but whose lobby could not be greeted (the host left as the
// join finished) still holds the joined session: a search from the menu
// would start inside it, so the screen goes back as after the lost-host
// wait's notice, and its leave leaves and deletes the session.
void EntrySearchScreen::QuestionAnswered() {
  if (OnlineUserStateActive(gFrontEndCommandObject) != 0) {
    EngineLog().info(
        "online screens: the joined session is still held after the notice; the search goes back");
    HoldCode(fd::kStepBackAfterNotice);
    return;
  }
  HoldCode(fd::kStepIdle);
  modeWord = 1;
  searchStep = EntrySearchStep::kShowMenu;
}

void EntrySearchScreen::CommitChosenEntry() {
  // A profile notice or an operation still pending ends the call before anything is copied, so the
  // selection and the context stay as they were until the join is through.
  if (CheckProfileNotice() != 0) return;
  if (OnlineOpZeroPending() != 0) {
    // The joined session's host left while this console's join was on its
    // way in: the lobby's hello can no longer be answered, so the notice
    // that the host left shows and the search goes back.
    if (gHostDepartureWord != 0) {
      EngineLog().info("online screens: the session's host left while the join waited");
      ShowNoticeThenBack(fd::kNoticeHostLeft);
    }
    return;
  }
  const int32_t index = chosenIndex >= 0 && chosenIndex < kRoom ? chosenIndex : 0;
  // The entry goes into the selection block first because the context is then filled from that
  // block.
  if (selectionBlock != nullptr) CopyOnlineEntryToListItem(&choices[index], selectionBlock);
  if (setupContext != nullptr) CopySelectionToContext(setupContext, selectionBlock);
  stepHeld = 0;
  RequestScreenCode(fd::kStepIdle);
  FinishScreen();
}

// --- The menu display ---------------------------------------------------

void EntrySearchScreen::OpenSearchMenu() {
  ResetScreenCursors();
  // The display is built before the item list and the buttons are set, as both write into its
  // nodes.
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  BuildSearchItemList();
  RestoreSearchButtons();
  RetargetSearchItem(0);
}

void EntrySearchScreen::BuildSearchItemList() {
  ScopedThreadHeap heap(LastHeapIndex());
  if (attachedList == nullptr)
    attachedList = NewHeapObject<SelectableItemList>(fd::kSearchItemCount, LastHeapIndex());
  // Variant 1 draws another frame part and marks item 3 as skipped; the loop below then hides that
  // item's whole button group.
  if (screenVariant == 1) {
    frameElement = fd::kSearchFrameParts[1];
    SetItemState(attachedList, 3, kSkippedItemState);
  }
  for (int32_t k = 0; k < fd::kSearchItemCount; ++k) {
    const bool skipped = attachedList != nullptr && attachedList->entries != nullptr &&
                         k < attachedList->count && attachedList->entries[k] == kSkippedItemState;
    const int32_t group = fd::kSearchButtonGroups[k];
    if (displayObject == nullptr || displayObject->nodeTable == nullptr || group >= displayObject->nodeCount)
      continue;
    const Scene2DNode& nodes = displayObject->nodeTable[group];
    // The flag is written both ways, so the nodes of an item that is not skipped are shown
    // whatever they held before.
    for (int32_t n = 0; n < nodes.childCount && nodes.children != nullptr; ++n)
      nodes.children[n].hidden = skipped ? 1 : 0;
  }
}

void EntrySearchScreen::RestoreSearchButtons() {
  for (int32_t group : fd::kSearchButtonGroups) {
    // Record 0 is the normal look; DimOtherSearchItems uses record 2 for the items not taken.
    SetNodeRecord(displayObject, group, 2, 0);
    SetNodeRecord(displayObject, group, 1, 0);
  }
  for (int32_t group : fd::kSearchMarkerGroups) SetMarkerNodesHidden(displayObject, group, 1);
  const int32_t s = GetSelection();
  // All the markers were hidden above, so a selection outside the items leaves none showing.
  if (s >= 0 && s < fd::kSearchItemCount) SetMarkerNodesHidden(displayObject, fd::kSearchMarkerGroups[s], 0);
}

void EntrySearchScreen::DimOtherSearchItems() {
  modeWord = 0;
  for (int32_t k = 0; k < fd::kSearchItemCount; ++k) {
    SetMarkerNodesHidden(displayObject, fd::kSearchMarkerGroups[k], 1);
    // With item 1 taken, its button keeps record 0 while buttons 0, 2 and 3 get record 2.
    const int32_t record = GetSelection() == k ? 0 : 2;
    SetNodeRecord(displayObject, fd::kSearchButtonGroups[k], 2, record);
    SetNodeRecord(displayObject, fd::kSearchButtonGroups[k], 1, record);
  }
}

int32_t EntrySearchScreen::IsLabelMarked(int32_t group, int32_t node) const {
  const Scene2DElement* e = GroupNode(displayObject, group, node);
  if (e == nullptr) return 0;
  // The name may fill its whole field without a terminator, so it is copied into a zeroed buffer
  // one byte longer; strstr then stops inside the buffer.
  char name[sizeof(e->longName) + 1] = {};
  std::memcpy(name, e->longName, sizeof(e->longName));
  return std::strstr(name, fd::kLabelMarker) != nullptr ? 1 : 0;
}

void EntrySearchScreen::FitSearchLabels() {
  for (int32_t k = 0; k < fd::kSearchItemCount; ++k) {
    const int32_t marker = fd::kSearchMarkerGroups[k];
    const int32_t button = fd::kSearchButtonGroups[k];
    // Node 3 of the marker decides for the whole item: marker nodes 2 and 3 and button nodes 1 and
    // 2 all take their factor from this one test.
    const bool marked = IsLabelMarked(marker, 3) != 0;
    const float a = marked ? fd::kMarkedMarkerFactor : fd::kMarkerFactor;
    const float b = marked ? fd::kMarkedButtonFactor : fd::kButtonFactor;
    SetNodeFactors(displayObject, marker, 3, a);
    SetNodeFactors(displayObject, marker, 2, a);
    SetNodeFactors(displayObject, button, 2, b);
    SetNodeFactors(displayObject, button, 1, b);
  }
}

void EntrySearchScreen::RetargetSearchItem(int32_t flag) {
  const int32_t s = GetSelection();
  if (s >= 0 && s < fd::kSearchItemCount) SetHmclTargetById(fd::kSearchTargetIds[s], flag);
}

void EntrySearchScreen::SearchSelectionChanged(int32_t value) {
  SetScreenParam(value);
  RestoreSearchButtons();
  RetargetSearchItem(1);
}

void EntrySearchScreen::DrawSearchMenu() {
  if (displayObject == nullptr) return;
  const float opacity = params.elements[0].Current();
  // frameElement is a member rather than a constant because BuildSearchItemList swaps it for
  // variant 1.
  for (int32_t part : {frameElement, fd::kSearchSecondPart}) {
    SetDrawEntryOpacity(displayObject, part, opacity);
    Draw2DObject(displayObject, part, 1, 0);
  }
}

// --- The results --------------------------------------------------------

int32_t EntrySearchScreen::PollSearch() {
  const int32_t pending = SearchPending();
  if (pending == fp::kFailed) {
    ClosePanel();
    // Each failure class has its own way on, and all of them end in a return of 0 so that
    // RunSearchStep does not open a card, a list or the retry question on top.
    const int32_t failureClass = GetOnlineFailureClass(gFrontEndCommandObject);
    if (failureClass == fd::kFailureClassResume) {
      LeaveStep();
    } else if (failureClass == fd::kFailureClassNoticeThenBack) {
      ShowNoticeThenBack(GetOnlineFailureTextId(gFrontEndCommandObject));
    } else {
      HandleCommandFailure();
    }
    return 0;
  }
  if (pending == fp::kRunning) {
    // The tests run left to right, so the request goes out just when the record word reads 0 and
    // the controller is lost; the menu state changes only if that request is accepted.
    if (QueryUserRecordWord(0, 0) == 0 && ActiveControllerLost() && RequestOnlineEntry(0, 0) != 0)
      RequestHmclState(0);
    return 0;
  }
  if (pending == fp::kFollowUp) {
    // kFollowUp comes from an existing command object, so it can be read without a test. A command
    // other than kFollowUpYes leads to the retry question.
    return gFrontEndCommandObject->command == frontend_command::kFollowUpYes ? GatherResults() : 2;
  }
  return 0;
}

int32_t EntrySearchScreen::GatherResults() {
  // The first call lists the sessions and fills their holders; the calls after it poll for the
  // hosts' replies.
  if (gatherPhase == GatherPhase::kList) {
    chosenIndex = 0;
    availableCount = 0;
    // The holders keep 20 results; more reported ones have no holder.
    gatherWaits = 0;
    // A reported 25 is cut to 20 and a negative count becomes 0. An empty list still passes
    // through the reply phase: 0 answers equal 0 results, nothing is available, and the call
    // returns 2.
    resultCount = std::clamp(RunRequestFollowUp(gFrontEndState), 0, kRoom);
    EngineLog().debug(LOGLINE_ENTRY_SEARCH_LISTED({}), resultCount);
    PrepareJoinRequest(gFrontEndState);
    UserServiceQueryB(gFrontEndState);
    for (int32_t i = 0; i < resultCount; ++i) {
      OnlineUserRecord record;
      ResetRecordFromDefaults(&record);
      FillJoinRecord(gFrontEndState, &record, i, 0);
      SetOnlineEntryRecord(&results[i], &record);
    }
    gatherPhase = GatherPhase::kAwaitReplies;
    return 0;
  }
  if (gatherPhase != GatherPhase::kAwaitReplies) return 1;
  // Counted afresh on each poll, because all the holders are read again; keeping the old total
  // would count the same session twice.
  availableCount = 0;
  if (ActiveControllerLost()) {
    PrepareJoinRequest(gFrontEndState);
    ClosePanel();
    RequestHmclState(0);
    ShowNoticeThenBack(fd::kSearchEndedNotice);
    return 0;
  }
  int32_t answered = 0;
  for (int32_t i = 0; i < resultCount; ++i) {
    RefreshHeldSettings(&results[i], 1);
    // Word A tells that a reply is in, word B that the session can be offered. With three results,
    // two replies keep the search waiting; once the third is in and two of them have word B set,
    // availableCount is 2 and the search succeeds.
    if (GetOnlineEntryWordA(&results[i]) == 0) continue;
    ++answered;
    if (GetOnlineEntryWordB(&results[i]) != 0) ++availableCount;
  }
  if (answered != resultCount) {
    // A listed session whose host never answers holds the gathering; after
    // a while the log says so, once.
    if (++gatherWaits == fd::kSearchReplyNameFrames)
      EngineLog().info(LOGLINE_ENTRY_SEARCH ": {} of {} " LOGLINE_ENTRY_SEARCH_UNANSWERED,
                       resultCount - answered, resultCount);
    return 0;
  }
  gatherPhase = GatherPhase::kGathered;
  if (availableCount > 0) {
    RankAndFillChoices();
    // The card or the list of what was found opens next: what a player
    // joining a session waits for.
    zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kSessionListed);
    return 1;
  }
  return 2;
}

void EntrySearchScreen::RankAndFillChoices() {
  // Packs the available results to the front: rankSource holds their indices in results. The
  // default value just fills the slots from n on, which the sort does not read.
  int32_t rankSource[kRoom] = {};
  float rankValue[kRoom];
  std::fill(std::begin(rankValue), std::end(rankValue), fd::kDefaultRankingValue);
  int32_t n = 0;
  for (int32_t i = 0; i < resultCount && n < kRoom; ++i) {
    if (GetOnlineEntryWordB(&results[i]) == 0) continue;
    rankSource[n] = i;
    rankValue[n] = GetOnlineEntryRating(&results[i]);
    ++n;
  }
  if (n >= 2) {
    int32_t order[kRoom];
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    // Lower ratings come first, and equal ones keep the order in which they were listed. If
    // results 0, 2 and 3 have ratings 5, 1 and 5, order becomes 1, 0, 2 and rankSource becomes 2,
    // 0, 3.
    std::stable_sort(order, order + n, [&](int32_t a, int32_t b) { return rankValue[a] < rankValue[b]; });
    // The permuted indices go through a second array, since writing them straight into rankSource
    // would overwrite entries still to be read.
    int32_t sortedSource[kRoom];
    for (int32_t i = 0; i < n; ++i) sortedSource[i] = rankSource[order[i]];
    std::copy(sortedSource, sortedSource + n, rankSource);
  }
  const int32_t s = GetSelection();
  // Item 0 takes the first-ranked session alone, item 1 all of them in ranked order.
  const int32_t fill = s == 0 ? (n > 0 ? 1 : 0) : s == 1 ? n : 0;
  if (s == 0) chosenIndex = 0;
  for (int32_t j = 0; j < fill; ++j) {
    OnlineUserRecord record;
    ResetRecordFromDefaults(&record);
    FillJoinRecord(gFrontEndState, &record, rankSource[j], 0);
    ResetOnlineEntry(&choices[j]);
    SetOnlineEntryRecord(&choices[j], &record);
    if (s == 1) choiceIds[j] = OnlineRecordXuid(&record);
    // The join is requested later by this index into results, because the ranking has moved the
    // session to another position in choices.
    choiceSource[j] = rankSource[j];
  }
  if (s == 1) searchStep = EntrySearchStep::kOpenList;
}

int32_t EntrySearchScreen::AwaitRetryAnswer() {
  const int32_t a = GetServiceChoice();
  // A value other than 0 and 1 counts as no answer yet. The command object is told of a yes and a
  // no alike; a no is returned as 2 because 0 already means waiting.
  if (a != 0 && a != 1) return 0;
  TakeCommand5Outcome(gFrontEndCommandObject, a == 1 ? 1 : 0);
  return a == 1 ? 1 : 2;
}
