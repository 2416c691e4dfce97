/*
 * Shows online statistics as a list of rows, read in batches and paged within a batch. The
 * constructor builds the screen and starts a fade; when that ends, loadStep drives the requests: 1
 * and 2 for the user list, 3 and 4 for the own rank, 5 and 6 for a batch, 7 to fill the rows and 8
 * for browsing. Failures go through 9, which closes the screen, and notices through 10, which
 * returns to 7. Changing category or crossing a batch edge sets loadStep back. Row texts live in
 * the screen object, and the scene's elements only point at them.
 */
#include "screens/match_control/modesetup/leaderboard_screen.h"

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/text/string_utils.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/states/state_class_frame.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/object_element_writes.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/feedback_table.h"
#include "ui/input/input_data.h"
#include "ui/object2d/object2d_services.h"

namespace mt = match_data;

namespace {

constexpr int32_t kRows = mt::kRowsPerPage;
// The fade value times this is the draw's alpha; the fade's presets run
// from 0 to 1 (opening) and back (closing) over 10 frames.
constexpr float kFadeScale = 1.0f;
constexpr FloatParamDescriptor kFadePresetA{0.0f, 0.0f, 1.0f, 10.0f, 0.0f, 0.0f};
constexpr FloatParamDescriptor kFadePresetB{1.0f, 1.0f, 0.0f, 10.0f, 0.0f, 0.0f};

// Returns a reference into the game root's part, so callers check gGameRoot before they use it.
uint32_t& FlowWord(int32_t index) { return GetGameRootPart()->words[index]; }

// An unknown cursor set falls back to set 4. In the masks, entries 0 and 2 move the cursor up and
// down, and 1 and 3 switch the column view.
const uint32_t* CursorMasks(const LeaderboardScreen* s) {
  int32_t set = s->cursorSet;
  if (set < 0 || set >= input_data::kCursorButtonSetCount) set = 4;
  return input_data::kCursorButtonSets[set];
}

// The three elements are the name, the rank and the ratio. The elements keep the `name` and
// `ratio` pointers, so the buffers must outlive the scene's use of them; stack buffers would not
// do.
void FillRowElements(LeaderboardScreen* s, const int32_t elements[3], const OnlineStatsRow& row, char* name,
                     char* ratio) {
  // The texts are made before the scene is tested, so they are filled even when there is nothing
  // to show them on.
  CopyStringSafeN(name, 16, row.name, 15);
  FormatRowRatio(s, ratio, row.columns[2], row.columns[3]);
  if (s->scene == nullptr) return;
  if (Scene2DElement* e = Object2DElement(s->scene, elements[0])) {
    e->content = name;
    e->numberShown = 0;
  }
  if (Scene2DElement* e = Object2DElement(s->scene, elements[1])) {
    e->numberValue = int32_t(row.rank);
    e->numberShown = 1;
  }
  if (Scene2DElement* e = Object2DElement(s->scene, elements[2])) {
    e->content = ratio;
    e->numberShown = 0;
  }
}

// Colours the row under the cursor: two parts in the first two lists and three in the last. The
// element is the list's base plus the row, so row 4 is base + 4 in each list.
void SetRowHighlight(LeaderboardScreen* s, const int32_t rgba[4]) {
  const int32_t r = s->row;
  SetElementColor(s->scene, mt::kRowElementBase[0] + r, 0, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[0] + r, 1, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[1] + r, 0, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[1] + r, 1, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[2] + r, 0, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[2] + r, 1, rgba);
  SetElementColor(s->scene, mt::kRowElementBase[2] + r, 2, rgba);
}

// The record holds four big-endian 32-bit words, so channel 2 is read from bytes 8 to 11. A
// missing record gives 0 in all four channels.
void RecordColour(int32_t record, int32_t rgba[4]) {
  const ResourceRecord* r = GetResourceRecord(record);
  for (int32_t c = 0; c < 4; ++c) rgba[c] = r != nullptr ? int32_t(LoadBE32(r->bytes + 4 * c)) : 0;
}

// The rows the online layer says the batch has, at most a batch.
uint64_t ClampedBatchRows() {
  const uint64_t rows = GetStatsBatchRows();
  return rows > uint64_t(mt::kRowsPerBatch) ? uint64_t(mt::kRowsPerBatch) : rows;
}

}  // namespace

LeaderboardScreen::LeaderboardScreen(int32_t heap, int32_t handlerGroup)
    : StateObject(handlerGroup),
      NamedParamBlock(handlerGroup, MatchActiveUser(0)),
      highlight(handlerGroup, 1),
      fade(handlerGroup),
      heapIndex(heap),
      group(handlerGroup) {
  // The scene is borrowed from the hub's first slot and may be null; the loading and input still
  // work then, with nothing drawn.
  scene = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotObject[0] : nullptr;
  ClearLeaderboardRows(this);
  // The command watcher is shared. It is created only when there is none, and ownsWatcher records
  // that, so the destructor does not take down one that somebody else made.
  if (gFrontEndCommandObject == nullptr) {
    ScopedThreadHeap onHeap{uint32_t(heapIndex)};
    CreateOperationWatcher();
    ownsWatcher = gFrontEndCommandObject != nullptr ? 1 : 0;
  }
  if (gFrontEndState != nullptr) ForwardByteToRootEntry(0, MatchActiveUser(0));
  ResetOnlineLayerWords();
  PassFloatToOnlineLayer(mt::kLeaderboardEntryValue);
  buttonMask = mt::kLeaderboardButtons;
  BuildLeaderboardScreen(this);
  // Must come after BuildLeaderboardScreen, which saves the current state for the destructor to
  // restore. Requested earlier, state 1 would be saved in place of the caller's.
  RequestHmclState(1);
  FloatParamInitFrom(&fade, kFadePresetA);
  SetObjectOpening(this);
  ResetStatsReaders();
  if (gGameRoot != nullptr) FlowWord(GameRootPart::kLeaderboardOpen) = 1;
}

LeaderboardScreen::~LeaderboardScreen() {
  RequestHmclState(savedHmclState);
  // Takes the scene's pointers off the row texts while they still exist. The scene is not owned
  // here and can outlive the screen.
  ClearLeaderboardRows(this);
  if (gGameRoot != nullptr && GetGameRootPart()->sharedFrameMode == 0)
    PassFloatToOnlineLayer(mt::kLeaderboardExitValue);
  if (serviceTask != nullptr) DeleteHeapObject(serviceTask, 1);
  serviceTask = nullptr;
  if (listItem != nullptr) DeleteHeapObject(listItem, 1);
  listItem = nullptr;
  if (ownsWatcher != 0) DestroyOperationWatcher();
  if (gGameRoot != nullptr) FlowWord(GameRootPart::kLeaderboardOpen) = 0;
}

void LeaderboardScreen::ObjectFrameRun() {
  DispatchObjectState(this);
  NamedParamBlock::Update();
}

void LeaderboardScreen::OnOpeningState() { LeaderboardWaitFade(this); }
void LeaderboardScreen::OnActiveState() { StepLeaderboardLoad(this); }
void LeaderboardScreen::OnClosingDismissedState() { LeaderboardWaitFade(this); }

void LeaderboardScreen::Exit() { CloseLeaderboardScreen(this); }

// Ends both fades, told apart by the state: 1 is the opening, 4 the closing. The first load starts
// here, so no request is made while the screen is still fading in.
void LeaderboardScreen::FadeFinished() {
  if (state == 1) {
    opened = 1;
    SetObjectActive(this);
    // Only an untouched loadStep is set, so opening the screen again keeps a load that has already
    // begun. Categories 0 and 3 need the user list first; the others go straight to the
    // statistics.
    if (loadStep == 0) loadStep = (category == 0 || category == 3) ? 1 : 3;
  } else if (state == 4) {
    finished = 1;
    SetObjectClosed(this);
  }
}

int32_t LeaderboardScreen::ReadyQuery() { return opened != 0 ? 1 : 0; }

// Rows and columns react only while browsing, in step 8. During a load the cursor has no settled
// batch to move in.
void LeaderboardScreen::ListenerFrame() {
  if (loadStep != 8) return;
  PulseLeaderboardHighlight(this);
  LeaderboardRowInput(this);
  // The side directions switch the column view.
  const uint32_t* masks = CursorMasks(this);
  // The two tests run one after the other. With both directions pressed in view 1, the first sets
  // 0 and the second sets 1 again, so the view ends at 1.
  if ((pressed & masks[3]) != 0 && toggle == 1) {
    EmitPadButtonFeedback(this, 4, 0);
    toggle = 0;
  }
  if ((pressed & masks[1]) != 0 && toggle == 0) {
    EmitPadButtonFeedback(this, 8, 0);
    toggle = 1;
  }
}

// Cancel goes through Exit, the same way a failed load ends, so both close with the fade.
void LeaderboardScreen::OnCancelPressed() { Exit(); }
void LeaderboardScreen::OnLeftShoulderPressed() { PreviousLeaderboardCategory(this); }
void LeaderboardScreen::OnRightShoulderPressed() { NextLeaderboardCategory(this); }
void LeaderboardScreen::OnInputAccepted(int32_t code) { EmitPadButtonFeedback(this, uint32_t(code), 0); }
void LeaderboardScreen::OnInputRefused(int32_t code) { EmitPadButtonFeedback(this, uint32_t(code), 1); }

// Builds the screen in memory the caller supplies, which must be large enough and aligned for it.
// Null memory gives a null screen and no construction.
LeaderboardScreen* ConstructRecordListScreen(void* memory, int32_t heapIndex, int32_t group) {
  return memory != nullptr ? new (memory) LeaderboardScreen(heapIndex, group) : nullptr;
}

LeaderboardScreen* DeleteLeaderboardScreen(LeaderboardScreen* screen, uint32_t flags) {
  return DeleteHeapObject(screen, flags);
}

LeaderboardScreen* MakeModeSetupStep(int32_t heapIndex, int32_t group) {
  return NewHeapObject<LeaderboardScreen>(heapIndex, group);
}

// The check comes first, and a zero from it keeps Done from being called on the screen.
uint32_t IsModeSetupStepDone(LeaderboardScreen* screen) {
  return MatchControlCheck(screen) != 0 && screen->Done() != 0 ? 1u : 0u;
}

void DrawModeSetupStep(LeaderboardScreen* screen) {
  if (screen->drawWord == 1) DrawRecordListScreen(screen);
}

// Creates the helper objects and puts the scene in its empty state. It runs once, from the
// constructor, and relies on `scene`, `group` and heapIndex being set already.
void BuildLeaderboardScreen(LeaderboardScreen* s) {
  if (s == nullptr) return;
  if (s->scene != nullptr) Build2DObjectFromResource(s->scene, 0, 0);
  {
    // The inner braces end the heap guard right after the two allocations, so the rest of the
    // set-up runs outside it.
    ScopedThreadHeap onHeap{uint32_t(s->heapIndex)};
    s->listItem = NewHeapObject<ListItem>(mt::kRowsPerPage, int32_t(LastHeapIndex()));
    s->serviceTask = NewHeapObject<ServiceTaskObject>(s->group);
  }
  EvalFloatParamKey(&s->highlight, 0);
  SetFloatParamKey(&s->highlight, 0, mt::kHighlightLow, mt::kHighlightHigh, mt::kHighlightFrames);
  // loadStep is not 8 yet, so this call only paints the base colours and highlights no row.
  ResetLeaderboardHighlight(s);
  ResetLeaderboardCategory(s);
  for (int32_t g = 0; g < 4; ++g) ShowIndicatorVariant(s, g, 2);
  s->savedHmclState = GetHmclStateId();
  for (int32_t r = 0; r < kRows; ++r) SetLeaderboardRowHidden(s, r, 1);
  SetOwnRowHidden(s, 1);
}

// Repeats just the end of the constructor: the state request, the opening fade and the opening
// state. Rows, category and load step are kept.
void OpenLeaderboardScreen(LeaderboardScreen* s) {
  if (s == nullptr) return;
  RequestHmclState(1);
  FloatParamInitFrom(&s->fade, kFadePresetA);
  SetObjectOpening(s);
}

// Input stops at once, before the fade has run. LeaderboardWaitFade then sees the fade end, and
// FadeFinished marks the screen finished.
void CloseLeaderboardScreen(LeaderboardScreen* s) {
  if (s == nullptr) return;
  s->listenState = 0;
  FloatParamInitFrom(&s->fade, kFadePresetB);
  SetObjectClosingDismissed(s);
}

void LeaderboardWaitFade(LeaderboardScreen* s) {
  if (s != nullptr && s->fade.finished != 0) s->FadeFinished();
}

void CountLeaderboardShow(LeaderboardScreen* s) {
  if (s != nullptr) ++s->shownCount;
}

// The screen must have opened and been drawn at least three times: a count of 2 still answers 0,
// and 3 answers 1.
int32_t IsLeaderboardScreenReady(LeaderboardScreen* s) {
  if (s == nullptr) return 0;
  const int32_t ready = s->ReadyQuery();
  return (ready != 0 && s->shownCount > 2) ? 1 : 0;
}

void DrawRecordListScreen(LeaderboardScreen* s) {
  if (s == nullptr) return;
  // Counted before the renderer is tested, so the screen can become ready even where nothing is
  // drawn.
  CountLeaderboardShow(s);
  if (gRenderInterface == nullptr) return;
  // Lives to the end of the function and so covers the list item as well as the scene.
  ScopedDepthOff depthOff;
  const float level = s->fade.Current() * kFadeScale;
  // A fully faded scene is not drawn, while the list item below does not depend on the fade.
  if (level > mt::kZero && s->scene != nullptr) {
    SetDrawEntryOpacity(s->scene, mt::kLeaderboardListNode, level);
    Draw2DObject(s->scene, mt::kLeaderboardListNode, 1, 0);
    // Draws the one option node that belongs to the current column view. The test also keeps
    // `toggle` inside the node table.
    if (s->toggle == 0 || s->toggle == 1) {
      SetDrawEntryOpacity(s->scene, mt::kLeaderboardOptionNodes[s->toggle], level);
      Draw2DObject(s->scene, mt::kLeaderboardOptionNodes[s->toggle], 1, 0);
    }
  }
  if (s->listItem != nullptr) DrawListItem(s->listItem);
}

// --- loading ------------------------------------------------------------------

int32_t LeaderboardStatsView(int32_t category) {
  // Categories come in two groups of three that share a view, so category 4 reads view 0. Within a
  // group the first also loads the user list, and the second can start at the player's own rank.
  if (category >= 0 && category <= 2) return 1;
  if (category >= 3 && category <= 5) return 0;
  return 2;
}

// Runs one step per frame. The waiting steps read the watcher's `pending`: -1 is a failure, 0 is
// done, and anything else is tried again next frame. Without a watcher they count as failed, so
// the screen cannot hang on a load nobody reports.
void StepLeaderboardLoad(LeaderboardScreen* s) {
  if (s == nullptr) return;
  FrontEndCommandObject* watcher = gFrontEndCommandObject;
  switch (s->loadStep) {
    case 1:
      SetListStateArg(s->serviceTask, mt::kLoadingListArgument);
      PostUserListCommand(watcher);
      s->loadStep = 2;
      StartUserListRequest();
      break;
    case 2: {
      const int32_t result = watcher != nullptr ? watcher->pending : -1;
      if (result == -1) {
        LeaderboardLoadFailed(s);
      } else if (result == 0) {
        // Missing access is not treated as a failed load. Step 10 waits for the message to close
        // and goes on to step 7, which turns input on, so the player can still change category.
        if (HasOnlineStatsAccess() != 0) {
          s->loadStep = 3;
        } else {
          ResetStatsReaders();
          MarkListDirty(s->serviceTask);
          IssueOnlineMessage(mt::kMessageNoStats);
          s->loadStep = 10;
        }
      }
      break;
    }
    case 3:
      RequestHmclState(1);
      s->loadStep = 4;
      SetListStateArg(s->serviceTask, mt::kLoadingListArgument);
      // The watcher is set before the read is started, and step 4 polls it from the next frame on.
      SetListDone(watcher);
      StartStatsRead(LeaderboardStatsView(s->category));
      break;
    case 4:
      LeaderboardReadOwnRank(s);
      break;
    case 5:
      LeaderboardRequestBatch(s);
      break;
    case 6: {
      const int32_t result = watcher != nullptr ? watcher->pending : -1;
      if (result == -1) {
        LeaderboardLoadFailed(s);
        break;
      }
      if (result != 0) break;
      MarkListDirty(s->serviceTask);
      // An empty batch is a valid answer: the indicators and the own row are hidden, a message is
      // shown and the screen stays open.
      if (GetStatsBatchRows() == 0) {
        SetIndicatorGroupHidden(s, 0, 1);
        SetIndicatorGroupHidden(s, 1, 1);
        SetOwnRowHidden(s, 1);
        ResetStatsReaders();
        EngineLog().debug(LOGLINE_LEADERBOARD_NO_ROWS({}), s->category);
        IssueOnlineMessage(mt::kMessageNoRows);
        MarkListDirty(s->serviceTask);
        s->loadStep = 10;
        break;
      }
      const int32_t found = ReadOwnStatsRow(LeaderboardStatsView(s->category));
      // The own row is shown only when the read found one, so step 7 may leave its texts alone
      // otherwise.
      SetOwnRowHidden(s, found == 0 ? 1 : 0);
      SetIndicatorGroupHidden(s, 0, 0);
      SetIndicatorGroupHidden(s, 1, 0);
      s->loadStep = 7;
      if ((s->category == 1 || s->category == 4) && s->jumpToOwnRank != 0 && s->ownRank >= 1) {
        const uint64_t k = s->ownRank - 1;
        // A position beyond the category's rows is not jumped to.
        const uint64_t total = GetStatsTotalRows();
        if (total == 0 || k < total) {
          s->batch = int32_t(k / mt::kRowsPerBatch);
          s->page = int32_t((k % mt::kRowsPerBatch) / mt::kRowsPerPage);
          s->row = int32_t(k % mt::kRowsPerPage);
        }
      }
      break;
    }
    case 7:
      RequestHmclState(14);
      // Both counts must be taken before the fill, because FillLeaderboardRows hides the rows
      // beyond batchRows. The cursor uses them later to find the batch's edges.
      s->totalRows = GetStatsTotalRows();
      s->batchRows = ClampedBatchRows();
      FillLeaderboardRows(s);
      FillLeaderboardOwnRow(s);
      ResetLeaderboardHighlight(s);
      // Input is turned on last, after the rows, the own row and the colours are in place.
      s->listenState = 1;
      s->loadStep = 8;
      break;
    case 9:
      // The screen stays until the player has closed the failure message, and only then starts its
      // closing fade.
      if (IsServiceMessageShowing() == 0) {
        MarkListDirty(s->serviceTask);
        s->Exit();
      }
      break;
    case 10:
      if (IsServiceMessageShowing() == 0) s->loadStep = 7;
      break;
    default:
      break;
  }
}

void LeaderboardReadOwnRank(LeaderboardScreen* s) {
  const int32_t result = gFrontEndCommandObject != nullptr ? gFrontEndCommandObject->pending : -1;
  if (result == -1) {
    LeaderboardLoadFailed(s);
    return;
  }
  if (result != 0) return;
  // Ranks count from 1, so 0 stands for a player without a row.
  s->ownRank = ReadOwnStatsRow(LeaderboardStatsView(s->category)) != 0 ? GetOwnStatsRank() : 0;
  s->loadStep = 5;
}

// batchStart counts from 0, while the request counts from 1. With 45 rows a batch, batch 1 has
// batchStart 45 and asks for rows from 46.
void LeaderboardRequestBatch(LeaderboardScreen* s) {
  s->batchStart = uint64_t(s->batch) * uint64_t(mt::kRowsPerBatch);
  SetListDone(gFrontEndCommandObject);
  RequestStatsRows(LeaderboardStatsView(s->category), s->batchStart + 1);
  s->loadStep = 6;
}

// Input is off from here on, and step 9 leads only to Exit. The log line is written first, while
// loadStep still names the step that failed.
void LeaderboardLoadFailed(LeaderboardScreen* s) {
  EngineLog().debug(LOGLINE_LEADERBOARD_LOAD_FAILED({}, {}), s->category, s->loadStep);
  IssueOnlineMessage(mt::kMessageNoStats);
  s->listenState = 0;
  s->loadStep = 9;
}

namespace {

void SwitchCategory(LeaderboardScreen* s, int32_t step) {
  s->listenState = 0;
  // Adding kCategories before the remainder keeps the result from going negative. With six
  // categories, going back from 0 gives (0 - 1 + 6) % 6 = 5.
  s->category = (s->category + step + mt::kCategories) % mt::kCategories;
  // Uses the new category for the title, so it has to follow the change above.
  ResetLeaderboardCategory(s);
  s->loadStep = (s->category == 0 || s->category == 3) ? 1 : 3;
}

}  // namespace

void PreviousLeaderboardCategory(LeaderboardScreen* s) {
  if (s != nullptr) SwitchCategory(s, -1);
}

void NextLeaderboardCategory(LeaderboardScreen* s) {
  if (s != nullptr) SwitchCategory(s, 1);
}

// Returns to the top of the category and hides the old rows, so they are not seen under the new
// title while the load runs.
void ResetLeaderboardCategory(LeaderboardScreen* s) {
  if (s == nullptr) return;
  s->row = 0;
  s->page = 0;
  s->batch = 0;
  if (s->scene != nullptr && s->category >= 0 && s->category < mt::kCategories)
    FillRecordSlot(s->scene, mt::kCategoryTitleRecord, mt::kCategoryTitleIds[s->category]);
  ResetStatsReaders();
  for (int32_t r = 0; r < kRows; ++r) SetLeaderboardRowHidden(s, r, 1);
  SetOwnRowHidden(s, 1);
  SetIndicatorGroupHidden(s, 0, 1);
  SetIndicatorGroupHidden(s, 1, 1);
  // Set again for each category. Crossing a batch edge clears it, so that the reload does not take
  // the cursor away from where the player moved it.
  s->jumpToOwnRank = 1;
}

void LeaderboardRowInput(LeaderboardScreen* s) {
  if (s == nullptr) return;
  const uint32_t* masks = CursorMasks(s);
  int32_t direction = 0;
  if ((s->pressed & masks[0]) != 0) direction = -1;
  // Tested second, so down wins when both directions are pressed.
  if ((s->pressed & masks[2]) != 0) direction = 1;
  if (direction == 0) return;
  switch (MoveLeaderboardCursor(s, direction)) {
    case 0:
      ShowIndicatorVariant(s, direction < 0 ? 0 : 1, 3);
      // The page may have changed with the move, so the rows are filled again before the highlight
      // is put on the new one.
      FillLeaderboardRows(s);
      EmitPadButtonFeedback(s, 1, 0);
      ResetLeaderboardHighlight(s);
      break;
    case 1:
      EmitPadButtonFeedback(s, 1, 0);
      // Going on to the next batch starts at its first row. The load restarts at step 3, and input
      // stays off until step 7 has filled the new rows.
      s->page = 0;
      s->batch = s->batch + 1;
      s->row = 0;
      s->loadStep = 3;
      s->jumpToOwnRank = 0;
      s->listenState = 0;
      break;
    case 2:
      EmitPadButtonFeedback(s, 1, 0);
      // Going back lands on the last row of the earlier batch. The literals hold for 15 rows a
      // page and three pages a batch, and have to change together with kRowsPerPage and
      // kRowsPerBatch.
      s->page = 2;
      s->batch = s->batch - 1;
      s->row = 14;
      s->loadStep = 3;
      s->jumpToOwnRank = 0;
      s->listenState = 0;
      break;
    default:
      break;
  }
}

// Moves within the loaded batch, or reports what stopped the move: 1 asks for the next batch, 2
// for the previous one and 3 means the list ends. With 15 rows a page, page 0 row 14 moved down
// gives n = 15, which is page 1 row 0.
int32_t MoveLeaderboardCursor(LeaderboardScreen* s, int32_t direction) {
  const int32_t n = mt::kRowsPerPage * s->page + s->GetLeaderboardRow() + direction;
  if (n >= 0 && uint64_t(n) < s->batchRows) {
    s->page = n / mt::kRowsPerPage;
    s->row = n - mt::kRowsPerPage * s->page;
    return 0;
  }
  if (direction > 0) {
    const uint64_t position = uint64_t(uint32_t(s->batchStart) + uint32_t(n));
    // Only a full batch can be followed by another. With batchStart 0, n = 45 and a batch of 45, a
    // total of 60 gives 1 and a total of 45 gives 3.
    return (s->batchRows == uint64_t(mt::kRowsPerBatch) && position < s->totalRows) ? 1 : 3;
  }
  if (direction < 0) return s->batch != 0 ? 2 : 3;
  return 3;
}

// Runs each browsing frame. The animated value goes into two channels and red stays fixed, so the
// row pulses without changing its main colour.
void PulseLeaderboardHighlight(LeaderboardScreen* s) {
  if (s == nullptr || s->totalRows == 0) return;
  const int32_t v = GetFloatParamKeyInt(&s->highlight, 0);
  const int32_t rgba[4] = {mt::kHighlightRed, v, v, 255};
  SetRowHighlight(s, rgba);
}

void ResetLeaderboardHighlight(LeaderboardScreen* s) {
  if (s == nullptr) return;
  // Every row is painted first, because the cursor has already moved and the row it left would
  // otherwise keep its highlight.
  SetLeaderboardBaseColour(s);
  if (s->loadStep != 8 || s->totalRows == 0) return;
  int32_t rgba[4];
  RecordColour(mt::kBaseHighlightRecord, rgba);
  EvalFloatParamKey(&s->highlight, 0);
  SetRowHighlight(s, rgba);
}

void SetElementColor(Object2D* scene, int32_t element, int32_t part, const int32_t rgba[4]) {
  if (scene == nullptr || rgba == nullptr) return;
  // A part for which the lookup gives null is skipped, so callers may ask for the same part
  // numbers on all lists.
  Scene2DElement* e = Object2DPartState(scene, element, part);
  if (e == nullptr) return;
  for (int32_t c = 0; c < 4; ++c) e->colour[c] = float(rgba[c]) * mt::kColourScale;
}

// Leaves one of the group's four variants showing. All are hidden first, so the caller need not
// know which one was on.
void ShowIndicatorVariant(LeaderboardScreen* s, int32_t group, int32_t variant) {
  if (s == nullptr || group < 0 || group > 3 || variant < 0 || variant > 3) return;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t channel = mt::kIndicatorChannels[group][k];
    if (channel >= 0) SetObjectElementHidden(s->scene, channel, 1);
  }
  const int32_t c = mt::kIndicatorChannels[group][variant];
  if (s->scene != nullptr) {
    if (Ag2dInstance* instance = LookupKeyedRecord(s->scene, c)) {
      Ag2dResetInstance(instance);
      // The animation is put on its last frame: an endFrame of 20 sets the time to 19.
      Ag2dSetTime(instance, float(instance->endFrame - 1));
    }
  }
  if (c >= 0) SetObjectElementHidden(s->scene, c, 0);
}

// Works on all channels of the group at once, unlike ShowIndicatorVariant. A negative channel
// marks a place with no element.
void SetIndicatorGroupHidden(LeaderboardScreen* s, int32_t group, int32_t hidden) {
  if (s == nullptr || group < 0 || group > 3) return;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t channel = mt::kIndicatorChannels[group][k];
    if (channel >= 0) SetObjectElementHidden(s->scene, channel, uint32_t(hidden));
  }
}

// Gives the share of `a` in a + b: 3 and 1 make 0.75 before scaling. A sum of 0 has its own value,
// which avoids dividing by zero.
void FormatRowRatio(LeaderboardScreen*, char destination[8], int32_t a, int32_t b) {
  if (destination == nullptr) return;
  float value;
  // Added as unsigned numbers, since overflow of a signed sum is undefined in C++.
  const int32_t sum = int32_t(uint32_t(a) + uint32_t(b));
  if (sum == 0) {
    value = mt::kRatioEmpty;
  } else {
    value = (float(a) / float(sum)) * mt::kRatioScale;
  }
  FormatString(destination, 8, mt::kRatioFormat, double(value));
}

// Zeroes the texts and detaches the elements from them. The constructor and the destructor both
// use it, so it has to cope with a null scene.
void ClearLeaderboardRows(LeaderboardScreen* s) {
  if (s == nullptr) return;
  std::memset(s->rowNames, 0, sizeof s->rowNames);
  std::memset(s->rowRatios, 0, sizeof s->rowRatios);
  std::memset(s->ownName, 0, sizeof s->ownName);
  std::memset(s->ownRatio, 0, sizeof s->ownRatio);
  if (s->scene == nullptr) return;
  // The row elements point at the screen's texts; they are cleared with them.
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t list = 0; list < 3; ++list) {
      if (Scene2DElement* e = Object2DElement(s->scene, mt::kRowElementBase[list] + r)) {
        e->content = nullptr;
        e->numberShown = 0;
      }
    }
  }
  for (int32_t element : mt::kOwnRowElements) {
    if (Scene2DElement* e = Object2DElement(s->scene, element)) {
      e->content = nullptr;
      e->numberShown = 0;
    }
  }
}

void SetLeaderboardRowHidden(LeaderboardScreen* s, int32_t row, int32_t hidden) {
  // The row is added to an element base, so a row out of range would reach an element outside its
  // list.
  if (s == nullptr || row < 0 || row >= kRows) return;
  for (int32_t list = 0; list < 3; ++list)
    SetObjectElementHidden(s->scene, mt::kRowElementBase[list] + row, uint32_t(hidden));
}

void SetOwnRowHidden(LeaderboardScreen* s, int32_t hidden) {
  if (s == nullptr) return;
  for (int32_t element : mt::kOwnRowElements) SetObjectElementHidden(s->scene, element, uint32_t(hidden));
}

// Paints all rows, lists and parts in the record's colour, which is what removes an earlier
// highlight.
void SetLeaderboardBaseColour(LeaderboardScreen* s) {
  if (s == nullptr) return;
  int32_t rgba[4];
  RecordColour(mt::kRowColourRecord, rgba);
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t list = 0; list < 3; ++list)
      for (int32_t part = 0; part < 3; ++part)
        SetElementColor(s->scene, mt::kRowElementBase[list] + r, part, rgba);
}

void FillLeaderboardRows(LeaderboardScreen* s) {
  if (s == nullptr) return;
  std::memset(s->rowNames, 0, sizeof s->rowNames);
  std::memset(s->rowRatios, 0, sizeof s->rowRatios);
  for (int32_t r = 0; r < kRows; ++r) {
    const int32_t index = s->page * kRows + r;
    // The index counts within the batch, not the whole ranking. With 15 rows a page and 33 rows in
    // the batch, page 2 shows rows 0 to 2 (index 30 to 32) and hides the rest.
    if (uint64_t(index) >= s->batchRows) {
      SetLeaderboardRowHidden(s, r, 1);
      continue;
    }
    SetLeaderboardRowHidden(s, r, 0);
    OnlineStatsRow row;
    ReadStatsRowAt(index, &row);
    const int32_t elements[3] = {mt::kRowElementBase[0] + r, mt::kRowElementBase[1] + r,
                                 mt::kRowElementBase[2] + r};
    FillRowElements(s, elements, row, s->rowNames[r], s->rowRatios[r]);
    EngineLog().debug(LOGLINE_LEADERBOARD_ROW_SHOWS_AT({}, {}, {}, {}, {}), s->category, r, s->rowNames[r],
                      row.rank, s->totalRows);
    EngineLog().debug(LOGLINE_LEADERBOARD_ROW({}, {}) LOGLINE_LEADERBOARD_RATIO
                      "{}" LOGLINE_LEADERBOARD_RATIO_OF({}, {}),
                      s->category, r, s->rowRatios[r], row.columns[2], row.columns[3]);
  }
}

void FillLeaderboardOwnRow(LeaderboardScreen* s) {
  if (s == nullptr) return;
  OnlineStatsRow row;
  // Without a record the function returns before clearing, so the earlier texts stay; step 6
  // decides whether the row is visible.
  if (ReadOwnStatsRowRecord(&row) == 0) return;
  std::memset(s->ownName, 0, sizeof s->ownName);
  std::memset(s->ownRatio, 0, sizeof s->ownRatio);
  FillRowElements(s, mt::kOwnRowElements, row, s->ownName, s->ownRatio);
}
