// The game manager's category menu (the front end's list menu): eight or
// nine category rows over the 2D object of display slot 0, one cursor row,
// and an entry list widget that shows the entries of the category under the
// cursor. Rows: 0 available, 1 inert (accept ignored), 2 unavailable (the
// accept explains it through the request hub), 3 hidden (the cursor skips
// it). The menu moves the 'HMCl' caption with its cursor, runs one long
// operation at a time through its pending word (capacity check and
// question, the list widget's interaction, the side object), and answers
// the front-end sequence's questions about the chosen entry.
//
// State 1 opens (the fade-in), 2 is active, 3 closes accepted and 4 closes
// backed out; once the closing fade is done the menu has finished.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/entry_list_filler.h"
#include "screens/manager/states/menu_side_screens.h"
#include "ui/input/named_param_block.h"

class Object2D;
class EntryListWidget;

// The creator's set-up: a negative index in a column means the row has
// nothing there.
struct CategoryMenuSetup {
  int32_t panelElement;
  int32_t titleElement;
  int32_t layoutRunA[9];
  int32_t layoutRunB[9];
  int32_t highlightParts[9];
  int32_t partnerParts[9];
  int32_t targetIds[9];
  int32_t rowStates[9];
  float savedLayout[9];
  int32_t startRow;
  int32_t rowCount;
};
static_assert(sizeof(CategoryMenuSetup) == 67 * 4);
// Element indices, layout runs, highlight and partner parts -1; target ids,
// row states, saved layout, start row and row count 0.
void InitCategoryMenuSetup(CategoryMenuSetup* setup);

// The one operation the menu runs at a time (`pending`).
enum class CategoryMenuOp : int32_t {
  kNone = 0,
  kCheckCapacity = 1,        // the chosen category's entry capacity
  kAwaitCapacityAnswer = 2,  // the question when it is full
  kAwaitListWidget = 3,      // until the list widget is ready
  kAwaitSideObject = 4,      // until the side object has ended
  kAwaitServiceAnswer = 5,   // the category service's answer
};

class HmclCategoryMenu : public StateObject, public NamedParamBlock, public ManagerJobPart {
 public:
  // ConstructHmclCategoryMenu: builds the menu and opens it.
  explicit HmclCategoryMenu(const CategoryMenuSetup& setup);
  // DestroyHmclCategoryMenu: deletes the side object and the list widget and
  // writes the saved layout values back.
  ~HmclCategoryMenu() override;

  // WaitCategoryMenuFadeIn (state 1), RunCategoryMenuOperation with the
  // list input (state 2), the closing fades (states 3 and 4).
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  // Operation 5 (ActivateCategoryMenu), 6 (BeginCategoryMenuClose), 8 (the
  // fade-in is done), 11 (the current row).
  virtual void Activate();
  virtual void Close();
  virtual void FadeInDone();
  virtual int32_t CurrentRow();
  // The list part: OnCategoryCursorMoved (6) and the event notification (20).
  void OnInputAccepted(int32_t direction) override;
  void OnMovedThisFrame() override;
  // DrawCategoryMenu.
  void JobRun() override;

  // What the front-end sequence polls: finished, accepted (closed through
  // the close operation rather than backed out), the chosen row.
  virtual uint32_t Finished();
  virtual uint32_t Accepted();
  virtual int32_t Choice();

  Object2D* sceneObject = nullptr;
  EntryListWidget* listWidget = nullptr;
  FrontEndController* sideObject = nullptr;
  FloatParam fade;
  CategoryMenuSetup setup;
  EntryListBlock entryList;
  CategoryMenuOp pending = CategoryMenuOp::kNone;
  // The answers, written when the closing fade ends.
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  int32_t choice = 0;
  int32_t resultValue = 0;
  // A side object that could not be had counts as ended without a result.
  uint32_t sideObjectFailed = 0;
};

void OpenCategoryMenu(HmclCategoryMenu* menu);
void ApplyEightRowRule(HmclCategoryMenu* menu);
void SelectFirstAvailableCategory(HmclCategoryMenu* menu);
void PickCategoryPanel(HmclCategoryMenu* menu);
void ShowCategoryHighlight(HmclCategoryMenu* menu);
void MarkCategoryParts(HmclCategoryMenu* menu);
void ColourCategoryParts(HmclCategoryMenu* menu);
void LayoutCategories(HmclCategoryMenu* menu);
void RestoreCategoryLayout(HmclCategoryMenu* menu);
void RefreshCategoryEntries(HmclCategoryMenu* menu);
void ApplyCategoryHelpText(HmclCategoryMenu* menu);
void MoveCategoryCursor(HmclCategoryMenu* menu);
void OnCategoryCursorMoved(HmclCategoryMenu* menu);
// 1 when the current row may be chosen.
uint32_t ConfirmCategory(HmclCategoryMenu* menu);
uint32_t ExplainUnavailableCategory(HmclCategoryMenu* menu);
void PollCategoryServiceAnswer(HmclCategoryMenu* menu);
void DimCategoriesForAction(HmclCategoryMenu* menu);
void RestoreCategoriesAfterAction(HmclCategoryMenu* menu);
void ActivateCategoryMenu(HmclCategoryMenu* menu);
void BeginCategoryMenuClose(HmclCategoryMenu* menu);
void BeginCategoryMenuExit(HmclCategoryMenu* menu);
void DrawCategoryMenu(HmclCategoryMenu* menu);
// The pending operations.
void RunCategoryMenuOperation(HmclCategoryMenu* menu);
void ChooseCategory(HmclCategoryMenu* menu);
void CheckEntryCapacity(HmclCategoryMenu* menu);
void WaitCapacityAnswer(HmclCategoryMenu* menu);
void WaitListWidget(HmclCategoryMenu* menu);
void WaitSideObject(HmclCategoryMenu* menu);
// The deleting destructor (flag bit 0 frees the memory).
HmclCategoryMenu* DeleteHmclCategoryMenu(HmclCategoryMenu* menu, uint32_t flags);

// The entry kind of the current row (16 outside the table).
int32_t CategoryEntryKind(HmclCategoryMenu* menu);
// Word k of the entry record at the list widget's cursor; 0 without one.
int32_t SelectedEntryWord(HmclCategoryMenu* menu, int32_t k);
inline int32_t SelectedEntryRecordId(HmclCategoryMenu* menu) { return SelectedEntryWord(menu, 2); }
inline int32_t SelectedEntryRecordWordA(HmclCategoryMenu* menu) { return SelectedEntryWord(menu, 3); }
inline int32_t SelectedEntryRecordWordB(HmclCategoryMenu* menu) { return SelectedEntryWord(menu, 4); }
inline int32_t SelectedEntryFlagWord(HmclCategoryMenu* menu) { return SelectedEntryWord(menu, 5); }
inline int32_t SelectedEntryOptionId(HmclCategoryMenu* menu) { return SelectedEntryWord(menu, 10); }
// The list widget's cursor, status word and value of its current row; 0
// without a menu or a widget.
int32_t GetEntryListCursor(HmclCategoryMenu* menu);
int32_t GetEntryListStatus(HmclCategoryMenu* menu);
int32_t GetEntryListValue(HmclCategoryMenu* menu);

// The menu's result value for its chosen entry; 0 without a menu.
int32_t MenuResultValue(const HmclCategoryMenu* menu);
