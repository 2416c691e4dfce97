/*
 * Runs a front-end menu of category rows, with a list of the chosen category's entries beside it.
 * Opening lays out the scene and waits for the fade; after that, an active frame first advances
 * the operation in pending, then reads the cursor and buttons. Confirming a row can lead to a
 * capacity check, the entry list, a side page or a message, and these waits are spread over frames
 * through pending while listenState keeps the menu's own input off. Closing fades out, and the
 * result is published when the fade ends. The scene belongs to the display slot hub, so layout
 * changes made here are undone on destruction.
 */
#include "screens/manager/states/hmcl_category_menu.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/menu_cursor.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/detail/state_words.h"
#include "screens/manager/states/entry_list_widget.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_menu_parts.h"
#include "screens/manager/states/menu_side_screens.h"

namespace hd = hmcl_data;
namespace mp = hmcl_menu_parts;

namespace {

// Bounds the row count for indexing the setup's arrays. Code that picks between the eight-row and
// nine-row menus compares the raw setup.rowCount instead.
int32_t Rows(const HmclCategoryMenu* menu) {
  const int32_t n = menu->setup.rowCount;
  return n < 0 ? 0 : n > hd::kCategoryRowsMax ? hd::kCategoryRowsMax : n;
}

bool InRows(const HmclCategoryMenu* menu, int32_t row) { return row >= 0 && row < Rows(menu); }

// Row states as the code uses them: 0 is available, 1 is refused silently, 2 is refused with a
// message, 3 is hidden. A row outside the menu answers 3, so it is treated like a hidden one.
int32_t RowState(const HmclCategoryMenu* menu, int32_t row) {
  return InRows(menu, row) ? menu->setup.rowStates[row] : 3;
}

// The next row from `from` that is not hidden, stepping by `step` with
// wrap; one lap at most, then `from` itself.
int32_t NextShownRow(const HmclCategoryMenu* menu, int32_t from, int32_t step) {
  const int32_t rows = Rows(menu);
  if (rows == 0) return from;
  int32_t row = from;
  for (int32_t n = 0; n < rows; ++n) {
    // The second modulo keeps the result positive when stepping back: from row 0 of 8 with step
    // -1, -1 % 8 is -1, plus 8 is 7.
    row = ((row + step) % rows + rows) % rows;
    if (RowState(menu, row) != 3) return row;
  }
  return from;
}

// The first word of the record store, stored big-endian; 0 when there is no store. It is passed on
// to the entry filler.
int32_t BaseWord() {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base)) : 0;
}

using state_words::ActiveUser;

using state_words::HubDone;

}  // namespace

// After the clear, rowCount is 0 and the row states are 0, so the menu has no rows until the
// caller sets a count, and those rows then start as available. Element, part and layout numbers
// start at -1 instead of 0.
void InitCategoryMenuSetup(CategoryMenuSetup* setup) {
  if (setup == nullptr) return;
  std::memset(setup, 0, sizeof *setup);
  setup->panelElement = -1;
  setup->titleElement = -1;
  for (int32_t k = 0; k < 9; ++k) {
    setup->layoutRunA[k] = setup->layoutRunB[k] = -1;
    setup->highlightParts[k] = setup->partnerParts[k] = -1;
  }
}

HmclCategoryMenu::HmclCategoryMenu(const CategoryMenuSetup& setup)
    : StateObject(3), NamedParamBlock(3, ActiveUser()), ManagerJobPart(46), fade(3), setup(setup) {
  // Cleared before the fill, because the filler may not run at all and the record pointers are
  // tested for null later.
  std::memset(&entryList, 0, sizeof entryList);
  sceneObject = GetDisplaySlotObject(gDisplaySlotHub, 0);
  // This first fill uses the cursor as it stands before the start row is chosen. OpenCategoryMenu
  // picks that row and RefreshCategoryEntries fills the block again for it.
  const int32_t kind = CategoryEntryKind(this);
  const int32_t filled = FillEntryList(&entryList, kind, BaseWord(), kind, hd::kEntryFillArgument);
  ScopedThreadHeap lastHeap(LastHeapIndex());
  // The widget keeps a pointer into this menu's entryList. The pointer to the widget may be null
  // when it could not be made, which is why its users test it.
  listWidget = NewHeapObject<EntryListWidget>(filled != 0 ? &entryList : nullptr);
  OpenCategoryMenu(this);
}

// The side page is deleted here only if the menu goes away while it is still open; WaitSideObject
// clears the pointer otherwise. The widget goes before the entryList member it points to.
HmclCategoryMenu::~HmclCategoryMenu() {
  if (sideObject != nullptr) GetMenuSideScreens().deleteStatisticsPage(sideObject, 1);
  sideObject = nullptr;
  if (listWidget != nullptr) DeleteHeapObject(listWidget, 1);
  listWidget = nullptr;
  RestoreCategoryLayout(this);
}

void HmclCategoryMenu::OnOpeningState() {
  if (fade.finished != 0) FadeInDone();
}

void HmclCategoryMenu::OnActiveState() {
  RunCategoryMenuOperation(this);
  // Tested after the operation, which may just have closed the menu or turned its input off; the
  // rest of the frame must then not act on a button.
  if (state != 2 || listenState == 0) {
    NamedParamBlock::Update();
    return;
  }
  // The cursor moves before the buttons are tested, so an accept in the same frame applies to the
  // row now highlighted.
  MoveCategoryCursor(this);
  if ((pressed & hd::kMenuAcceptButton) != 0) {
    if (ConfirmCategory(this) != 0) ChooseCategory(this);
  } else if ((pressed & hd::kMenuBackButton) != 0) {
    BeginCategoryMenuExit(this);
  }
  NamedParamBlock::Update();
}

void HmclCategoryMenu::OnClosingConfirmedState() {
  // The second test makes the result be written once, at the end of the fade. The widget must
  // therefore still hold its cursor and block at that moment.
  if (fade.finished == 0 || finishedWord != 0) return;
  choice = CurrentRow();
  resultValue = GetEntryListValue(this);
  acceptedWord = 1;
  finishedWord = 1;
}

// The row is reported here too, but resultValue is not written. Callers have to look at Accepted
// before using the value.
void HmclCategoryMenu::OnClosingDismissedState() {
  if (fade.finished == 0 || finishedWord != 0) return;
  choice = CurrentRow();
  acceptedWord = 0;
  finishedWord = 1;
}

void HmclCategoryMenu::Activate() { ActivateCategoryMenu(this); }
void HmclCategoryMenu::Close() { BeginCategoryMenuClose(this); }
void HmclCategoryMenu::FadeInDone() { Activate(); }
int32_t HmclCategoryMenu::CurrentRow() { return cursor; }
void HmclCategoryMenu::OnInputAccepted(int32_t) { OnCategoryCursorMoved(this); }
void HmclCategoryMenu::OnMovedThisFrame() {}
void HmclCategoryMenu::JobRun() { DrawCategoryMenu(this); }
uint32_t HmclCategoryMenu::Finished() { return finishedWord; }
uint32_t HmclCategoryMenu::Accepted() { return acceptedWord; }
int32_t HmclCategoryMenu::Choice() { return choice; }

// With bit 0 set, the object is destroyed and its memory given back. Without it only the
// destructor runs, and the returned address is plain storage that the caller still has to release.
HmclCategoryMenu* DeleteHmclCategoryMenu(HmclCategoryMenu* menu, uint32_t flags) {
  if (menu == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(menu, 1);
  menu->~HmclCategoryMenu();
  return menu;
}

// The row is looked up in the table for its menu size, since the same row number can mean a
// different kind in each. Menus with neither eight nor nine rows have no entries.
int32_t CategoryEntryKind(HmclCategoryMenu* menu) {
  if (menu == nullptr) return hd::kNoEntriesKind;
  const int32_t row = menu->CurrentRow();
  if (menu->setup.rowCount == 8 && row >= 0 && row < 8) return hd::kCategoryEntryKinds8[row];
  if (menu->setup.rowCount == 9 && row >= 0 && row < 9) return hd::kNineRowCategoryEntryKinds[row];
  return hd::kNoEntriesKind;
}

// The start row is chosen before the highlight, entries and help text are set up, because these
// read CurrentRow. The fade started here is what OnOpeningState waits for before the menu takes
// input.
void OpenCategoryMenu(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  FloatParamInitA(&menu->fade);
  SetObjectOpening(menu);
  RequestHmclState(hd::kCategoryMenuState);
  ApplyEightRowRule(menu);
  SelectFirstAvailableCategory(menu);
  LayoutCategories(menu);
  PickCategoryPanel(menu);
  ShowCategoryHighlight(menu);
  MarkCategoryParts(menu);
  RefreshCategoryEntries(menu);
  ApplyCategoryHelpText(menu);
  ColourCategoryParts(menu);
}

// Rows 5 to 7 do not lead to the entry list, so they leave the flag as the last other row set it.
// On row 2, state 0 sets it to 1 and any other state to 0.
void ApplyEightRowRule(HmclCategoryMenu* menu) {
  if (menu == nullptr || menu->listWidget == nullptr || menu->setup.rowCount != 8) return;
  const int32_t row = menu->CurrentRow();
  if (row >= 5 && row <= 7) return;
  menu->listWidget->categoryRowAvailable = RowState(menu, row) == 0 ? 1 : 0;
}

void SelectFirstAvailableCategory(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  const int32_t rows = Rows(menu);
  // A start row outside the menu falls back to 0, and a hidden one moves on to the next shown row:
  // start row 2 with rows 2 and 3 hidden gives row 4.
  int32_t row = InRows(menu, menu->setup.startRow) ? menu->setup.startRow : 0;
  // One lap at most: with every row hidden the start row stays.
  if (RowState(menu, row) == 3) row = NextShownRow(menu, row, 1);
  menu->cursor = row;
  menu->itemCount = menu->setup.rowCount;
  menu->enableA = 1;
  menu->enableB = 1;
  // Without rows, row is still a number but names no target.
  if (rows > 0) SetHmclTargetById(menu->setup.targetIds[row], 0);
}

// The panel is chosen by how many rows are visible, not by the row count: eight rows with two
// hidden use kCategoryPanelIds[6]. Changed row states need a new call.
void PickCategoryPanel(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  int32_t shown = 0;
  for (int32_t k = 0; k < Rows(menu); ++k) shown += RowState(menu, k) != 3 ? 1 : 0;
  menu->setup.panelElement = hd::kCategoryPanelIds[shown];
}

// Hides the four pieces of each row before showing those of the current one, so no earlier
// highlight stays on. With the cursor outside the rows, all stay hidden.
void ShowCategoryHighlight(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  for (int32_t k = 0; k < Rows(menu); ++k) {
    for (int32_t s = 0; s < 4; ++s) mp::SetPartHidden(menu->sceneObject, menu->setup.highlightParts[k], s, 1);
  }
  const int32_t row = menu->CurrentRow();
  if (!InRows(menu, row)) return;
  for (int32_t s = 0; s < 4; ++s) mp::SetPartHidden(menu->sceneObject, menu->setup.highlightParts[row], s, 0);
}

void MarkCategoryParts(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  const float* c = hd::kMenuPartValues;
  for (int32_t k = 0; k < Rows(menu); ++k) {
    const int32_t part = menu->setup.highlightParts[k];
    const int32_t partner = menu->setup.partnerParts[k];
    // The name of the highlight part alone decides the values of both it and its partner.
    const bool marked = mp::PartNameContains(menu->sceneObject, part, hd::kMenuNameFragment);
    for (int32_t s : {1, 2}) mp::SetPartValuePair(menu->sceneObject, part, s, marked ? c[3] : c[1]);
    for (int32_t s : {0, 1}) mp::SetPartValuePair(menu->sceneObject, partner, s, marked ? c[2] : c[0]);
  }
}

void ColourCategoryParts(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  for (int32_t k = 0; k < Rows(menu); ++k) {
    float colour[3];
    // Any state but 0 gets the unavailable colour, including state 2, which can still be confirmed
    // to see its message.
    mp::ColourOfRecord(RowState(menu, k) == 0 ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable,
                       hd::kMenuColourScale, colour);
    for (int32_t s : {2, 3}) mp::SetPartColour(menu->sceneObject, menu->setup.highlightParts[k], s, colour);
    for (int32_t s : {1, 2}) mp::SetPartColour(menu->sceneObject, menu->setup.partnerParts[k], s, colour);
  }
}

// Closes the gaps left by hidden rows. With saved positions 10, 20, 30, 40 and row 1 hidden, row 0
// keeps 10, row 2 takes 20 and row 3 takes 30. Run B receives the same positions as run A. A
// second call without RestoreCategoryLayout in between would save the moved positions as the
// originals.
void LayoutCategories(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  CategoryMenuSetup& s = menu->setup;
  const int32_t rows = Rows(menu);
  for (int32_t k = 0; k < rows; ++k) s.savedLayout[k] = mp::LayoutValue(menu->sceneObject, s.layoutRunA[k]);
  int32_t slot = 0;
  for (int32_t k = 0; k < rows; ++k) {
    if (s.rowStates[k] == 3) {
      mp::SetLayoutHidden(menu->sceneObject, s.layoutRunA[k], 1);
      mp::SetLayoutHidden(menu->sceneObject, s.layoutRunB[k], 1);
      continue;
    }
    mp::SetLayoutHidden(menu->sceneObject, s.layoutRunA[k], 0);
    mp::SetLayoutHidden(menu->sceneObject, s.layoutRunB[k], 0);
    mp::SetLayoutValue(menu->sceneObject, s.layoutRunA[k], s.savedLayout[slot]);
    mp::SetLayoutValue(menu->sceneObject, s.layoutRunB[k], s.savedLayout[slot]);
    ++slot;
  }
}

// Writes by row number, not by slot, which undoes the closing up. It relies on the row count being
// the same as when the layout was saved.
void RestoreCategoryLayout(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  const CategoryMenuSetup& s = menu->setup;
  for (int32_t k = 0; k < Rows(menu); ++k) {
    mp::SetLayoutValue(menu->sceneObject, s.layoutRunA[k], s.savedLayout[k]);
    mp::SetLayoutValue(menu->sceneObject, s.layoutRunB[k], s.savedLayout[k]);
  }
}

void RefreshCategoryEntries(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  const int32_t row = menu->CurrentRow();
  if (menu->listWidget != nullptr) {
    if (menu->setup.rowCount == 8) menu->listWidget->plainCategoryRow = (row >= 5 && row <= 7) ? 0 : 1;
    if (menu->setup.rowCount == 9) menu->listWidget->plainCategoryRow = 1;
  }
  const int32_t kind = CategoryEntryKind(menu);
  // The widget already points at this block, but its row count and cursor limits are taken from
  // the header in SetEntryListEntries, so the block has to be handed over again after each fill.
  FillEntryList(&menu->entryList, kind, BaseWord(), kind, hd::kEntryFillArgument);
  // Handed over whether the filler wrote to it or not.
  SetEntryListEntries(menu->listWidget, &menu->entryList);
}

void ApplyCategoryHelpText(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  const int32_t row = menu->CurrentRow();
  int32_t text = hd::kMenuNoText;
  if (menu->setup.rowCount == 8 && row >= 0 && row < 8) text = hd::kCategoryHelpTexts8[row];
  if (menu->setup.rowCount == 9 && row >= 0 && row < 9) text = hd::kNineRowCategoryHelpTexts[row];
  SetEntryListHelpText(menu->listWidget, text);
}

void MoveCategoryCursor(HmclCategoryMenu* menu) {
  if (menu == nullptr || menu->enableB == 0 || menu->itemCount == 0 || Rows(menu) == 0) return;
  // Gives the shared cursor code this menu's own stepping rule, so hidden rows are jumped: with
  // row 3 hidden, a step of 1 from row 2 lands on row 4.
  StepMenuCursor(menu, [menu](int32_t from, int32_t step) { return NextShownRow(menu, from, step); });
}

// Redoes what depends on the current row. Layout, panel and colours depend on the row states alone
// and are left as they are.
void OnCategoryCursorMoved(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  ApplyEightRowRule(menu);
  ShowCategoryHighlight(menu);
  RefreshCategoryEntries(menu);
  ApplyCategoryHelpText(menu);
  const int32_t row = menu->CurrentRow();
  if (InRows(menu, row)) SetHmclTargetById(menu->setup.targetIds[row], 1);
}

// Answers 1 when the caller may go on to ChooseCategory. For state 2 the message has been
// submitted, so input goes off and PollCategoryServiceAnswer turns it on again through Activate.
uint32_t ConfirmCategory(HmclCategoryMenu* menu) {
  if (menu == nullptr) return 0;
  if (RowState(menu, menu->CurrentRow()) == 1) return 0;
  if (ExplainUnavailableCategory(menu) != 0) {
    menu->listenState = 0;
    menu->pending = CategoryMenuOp::kAwaitServiceAnswer;
    return 0;
  }
  return 1;
}

uint32_t ExplainUnavailableCategory(HmclCategoryMenu* menu) {
  if (menu == nullptr || RowState(menu, menu->CurrentRow()) != 2) return 0;
  SubmitUnavailableMessage(hd::kMenuServicesOffText);
  return 1;
}

void PollCategoryServiceAnswer(HmclCategoryMenu* menu) {
  // Polled once a frame. The message is only a notice, so its answer is not read; that the hub is
  // done is enough.
  if (menu == nullptr || !HubDone()) return;
  menu->pending = CategoryMenuOp::kNone;
  menu->Activate();
}

void DimCategoriesForAction(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  menu->listenState = 0;
  // Sets colours by row state first; the loop then overrides the partner parts, so that only the
  // chosen row has the available colour there, whatever the states of the others.
  ColourCategoryParts(menu);
  const int32_t row = menu->CurrentRow();
  for (int32_t k = 0; k < Rows(menu); ++k) {
    for (int32_t s : {1, 2, 3}) mp::SetPartHidden(menu->sceneObject, menu->setup.highlightParts[k], s, 1);
    float colour[3];
    mp::ColourOfRecord(k == row ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable, hd::kMenuColourScale,
                       colour);
    for (int32_t s : {1, 2}) mp::SetPartColour(menu->sceneObject, menu->setup.partnerParts[k], s, colour);
  }
}

// Undoes DimCategoriesForAction. The order matters: ColourCategoryParts comes last, so the colours
// of the row states replace the uniform one the loop gives the partner parts.
void RestoreCategoriesAfterAction(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  menu->listenState = 1;
  float colour[3];
  mp::ColourOfRecord(hd::kMenuColourAvailable, hd::kMenuColourScale, colour);
  for (int32_t k = 0; k < Rows(menu); ++k) {
    for (int32_t s : {1, 2}) mp::SetPartColour(menu->sceneObject, menu->setup.partnerParts[k], s, colour);
  }
  ShowCategoryHighlight(menu);
  ColourCategoryParts(menu);
}

void ActivateCategoryMenu(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  menu->listenState = 1;
  SetObjectActive(menu);
}

// Differs from BeginCategoryMenuExit just in the closing state it sets: this one ends with
// Accepted at 1, the other with 0. Both start the fade and turn the input off at once.
void BeginCategoryMenuClose(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  FloatParamInitB(&menu->fade);
  menu->InputOff();
  SetObjectClosingConfirmed(menu);
}

void BeginCategoryMenuExit(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  FloatParamInitB(&menu->fade);
  menu->InputOff();
  SetObjectClosingDismissed(menu);
}

void DrawCategoryMenu(HmclCategoryMenu* menu) {
  if (menu == nullptr || gDrawManager == nullptr) return;
  ScopedDepthOff depthOff;
  const float opacity = menu->fade.Current() * hd::kMenuOpacityScale;
  // Also returns for an opacity that is not a number. Past this point, panel and title are drawn
  // before the list.
  if (!(hd::kMenuDrawThreshold < opacity)) return;
  mp::DrawElementWithFactor(menu->sceneObject, menu->setup.panelElement, opacity);
  mp::DrawElementWithFactor(menu->sceneObject, menu->setup.titleElement, opacity);
  DrawEntryList(menu->listWidget, opacity);
}

// Advances at most one operation per frame. An operation set by a handler, or by ChooseCategory
// later in the frame, is first run on the next frame.
void RunCategoryMenuOperation(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  switch (menu->pending) {
    case CategoryMenuOp::kCheckCapacity:
      CheckEntryCapacity(menu);
      break;
    case CategoryMenuOp::kAwaitCapacityAnswer:
      WaitCapacityAnswer(menu);
      break;
    case CategoryMenuOp::kAwaitListWidget:
      WaitListWidget(menu);
      break;
    case CategoryMenuOp::kAwaitSideObject:
      WaitSideObject(menu);
      break;
    case CategoryMenuOp::kAwaitServiceAnswer:
      PollCategoryServiceAnswer(menu);
      break;
    default:
      break;
  }
}

void ChooseCategory(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  // In menus of any other size, every row leads to the entry list by way of the capacity check. In
  // the eight-row menu rows 0 to 4 do so, rows 5 and 6 close the menu as confirmed, and row 7
  // opens the side page.
  if (menu->setup.rowCount != 8) {
    menu->pending = CategoryMenuOp::kCheckCapacity;
    menu->listenState = 0;
    return;
  }
  const int32_t row = menu->CurrentRow();
  if (row >= 0 && row <= 4) {
    menu->pending = CategoryMenuOp::kCheckCapacity;
    menu->listenState = 0;
  } else if (row == 5 || row == 6) {
    menu->Close();
  } else if (row == 7) {
    DimCategoriesForAction(menu);
    // Without a maker the pointer stays null; WaitSideObject then notes the failure and gives the
    // menu its input back.
    if (const auto make = GetMenuSideScreens().makeStatisticsPage) menu->sideObject = make();
    menu->pending = CategoryMenuOp::kAwaitSideObject;
  }
}

namespace {

// The menu's input is off before the widget starts taking it, so one press does not reach both. A
// list without entries ends inside Activate, and WaitListWidget picks that up on the next frame.
void StartListInteraction(HmclCategoryMenu* menu) {
  menu->pending = CategoryMenuOp::kAwaitListWidget;
  DimCategoriesForAction(menu);
  if (menu->listWidget != nullptr) menu->listWidget->Activate();
}

}  // namespace

void CheckEntryCapacity(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  uint8_t* base = GetRecordStoreBase();
  const uint16_t value = WordEntryValue(FindWordEntry(base, hd::kCapacityEntryKey));
  const uint32_t filled = uint32_t(CountFilledEntryPairs(base));
  // Both limits must hold, and the pair about to be added is counted in: with a capacity of 100,
  // 98 filled pairs pass and 99 lead to the question.
  if (filled + 1 < hd::kEntryCapacity && value < hd::kEntryValueLimit) {
    StartListInteraction(menu);
    return;
  }
  SubmitPlainHubRequest(2, hd::kCapacityText, ActiveUser());
  menu->pending = CategoryMenuOp::kAwaitCapacityAnswer;
}

void WaitCapacityAnswer(HmclCategoryMenu* menu) {
  if (menu == nullptr || !HubDone()) return;
  // Without a hub there is no answer to wait for: the question counts as
  // declined.
  const int32_t answer = gRequestHub != nullptr ? QueryServiceResult() : 0;
  // -2 means no answer yet, so the wait goes on. 1 continues to the list, and any other answer
  // gives the menu its input back.
  if (answer == -2) return;
  if (answer == 1) {
    StartListInteraction(menu);
    return;
  }
  menu->pending = CategoryMenuOp::kNone;
  menu->Activate();
}

void WaitListWidget(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  EntryListWidget* widget = menu->listWidget;
  // A widget that could not be had ends at once without an entry.
  if (widget != nullptr && widget->Busy() == 0) return;
  // An entry was taken: the widget is left as it is, because its current value is read when the
  // closing fade ends.
  if (widget != nullptr && widget->Result() != 0) {
    menu->Close();
    return;
  }
  RestoreCategoriesAfterAction(menu);
  menu->pending = CategoryMenuOp::kNone;
  if (widget != nullptr) widget->Deactivate();
}

// Waits for the page to report itself done, then deletes it and clears the pointer, so the
// destructor does not delete it again.
void WaitSideObject(HmclCategoryMenu* menu) {
  if (menu == nullptr) return;
  FrontEndController* side = menu->sideObject;
  if (side == nullptr) {
    // Never opened: ended without a result, the menu takes input again.
    RestoreCategoriesAfterAction(menu);
    menu->pending = CategoryMenuOp::kNone;
    menu->sideObjectFailed = 1;
    menu->Activate();
    return;
  }
  if (GetMenuSideScreens().isStatisticsPageDone(side) == 0) return;
  RestoreCategoriesAfterAction(menu);
  menu->pending = CategoryMenuOp::kNone;
  GetMenuSideScreens().deleteStatisticsPage(side, 1);
  menu->sideObject = nullptr;
}

// Reads word k of the record under the list's cursor, big-endian: k = 3 takes bytes 12 to 15, and
// 00 00 01 2C gives 300. The caller must keep k within the record's length. 0 also stands for no
// record.
int32_t SelectedEntryWord(HmclCategoryMenu* menu, int32_t k) {
  if (menu == nullptr || menu->listWidget == nullptr || k < 0) return 0;
  const int32_t row = menu->listWidget->Cursor();
  if (row < 0 || row >= kEntryListRows) return 0;
  const uint8_t* record = menu->entryList.records[row];
  return record != nullptr ? int32_t(LoadBE32(record + 4 * size_t(k))) : 0;
}

// Answers 0 both for the first row and for a missing list, so the two cannot be told apart here.
int32_t GetEntryListCursor(HmclCategoryMenu* menu) {
  return menu != nullptr && menu->listWidget != nullptr ? menu->listWidget->Cursor() : 0;
}

int32_t GetEntryListStatus(HmclCategoryMenu* menu) {
  return menu != nullptr && menu->listWidget != nullptr ? menu->listWidget->statusWord : 0;
}

int32_t GetEntryListValue(HmclCategoryMenu* menu) {
  return menu != nullptr ? GetEntryListWidgetValue(menu->listWidget) : 0;
}

// Written at the end of a confirmed close, so it is meaningful once Finished and Accepted are both
// non-zero.
int32_t MenuResultValue(const HmclCategoryMenu* menu) { return menu != nullptr ? menu->resultValue : 0; }
