// The in-game menu base (`InGameMenu`): the small menus the pause overlay
// opens during a match and the flow's message menu. A list (its state
// object runs the menu's life: 0 built, 1 opening, 2 active, 3 decided, 4
// cancelled, 5 finished; its cursor reads the owner's pad over the menu's
// own copy of its rows), a display node whose opacity is the menu's
// progress (rising while it opens, falling while it closes; the menus draw
// with it) and ten float parameters, element 0 of which times the fades.
//
// The life runs by itself: state 0 opens the menu, the end of the opening
// activates it, the end of a closing finishes it; the owner polls
// `IsFinished`, then `IsConfirmed` / `IsCancelled` and `GetSelection`, and
// deletes the menu.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/frontend/list_controller.h"
#include "screens/ingame_screens/elements/display_node.h"
#include "screens/ingame_screens/screens_data.h"

class Object2D;

// `ListItemRecord` = the list's item record: colour word (the cursor's selectable
// word), disabled word, two further words, text id.
inline int32_t& RowColourWord(ListItemRecord& row) { return row.selectable; }
inline int32_t& RowDisabledWord(ListItemRecord& row) { return row.words[0]; }
inline int32_t RowTextId(const ListItemRecord& row) { return row.itemId; }

class InGameMenu : public ListController, public DisplayNode {
 public:
  // ConstructInGameMenu.
  InGameMenu(int32_t kind, int32_t initialSelection, const screens_data::MenuRowTemplate* rowTemplate,
             int32_t rowCount, int32_t ownerIndex, int32_t cursorKind, uintptr_t extraWord);
  // DestroyInGameMenu.
  ~InGameMenu() override;

  // The menu interface.
  virtual void ActivateMenu();     // the end of the opening (operation A)
  virtual void OnDecide();         // the cursor decided
  virtual void OnCancel();         // the cursor cancelled
  virtual uint32_t FinishMenu();   // the end of a closing (operation B): CloseList; answers 0
  virtual uint32_t IsFinished();   // state 5
  virtual int32_t GetSelection();  // the selected row
  virtual uint32_t IsConfirmed();  // the decided word
  virtual uint32_t IsCancelled();  // 1 while the decided word is 0
  virtual void SetSelection(int32_t index);
  virtual void SetRowDisabled(int32_t row, int32_t flag);
  virtual int32_t IsRowDisabled(int32_t row);
  // The pause menu's refresh when it is brought back; nothing here.
  virtual void Refresh() {}
  // `CreateListCursor`: variant A for a non-zero cursor kind, else B, on
  // the owner's pad; null when there is no room.
  ListCursorInput* CreateListView() override;

  // The life: state 0 opens; the opening's end activates; the closings'
  // ends finish.
  void OnIdleState() override;
  void OnOpeningState() override;
  void OnClosingConfirmedState() override;
  void OnClosingDismissedState() override;
  // The cursor's reports: a move (`ForwardCursorMove`), a decision (refused
  // on a disabled row) and a cancel.
  void OnListCursorMoved(ListCursorInput* view) override;
  void OnListConfirmed(ListCursorInput* view) override;
  void OnListConfirm() override { OnDecide(); }
  void OnListCancel() override { OnCancel(); }
  // `UpdateMenuProgress`.
  void Update() override;

  int32_t ownerIndex;
  ListItemRecord* rowCopy = nullptr;
  int32_t cursorKind;
  int32_t menuKind;
  FloatParamArray params{1, screens_data::kMenuGroup};
  float fadeTime;
  float secondTime;
  Object2D* layer = nullptr;
  void* secondHubEntry = nullptr;
  // The derived menu's word (the pause menu's: its owner name's address).
  uintptr_t extraWord;
  int32_t resultCode = 0;
  float endValue;
};

InGameMenu* DeleteInGameMenu(InGameMenu* menu, uint32_t flags);
// The three fade starts.
void OpenMenu(InGameMenu* menu);
void DecideMenu(InGameMenu* menu);
void CancelMenu(InGameMenu* menu);
void UpdateMenuProgress(InGameMenu* menu);
// While the fade runs: at the upper end of the progress operation A (hook
// A), at the lower end operation B (hook B).
void ProgressEndHookA(InGameMenu* menu);
void ProgressEndHookB(InGameMenu* menu);
void ForwardCursorMove(InGameMenu* menu, ListCursorInput* cursor);
// Element 0 of the parameters reset (snapped to its target).
void ResetMenuParams(InGameMenu* menu);
// The object's operation B; answers its answer.
uint32_t CallFinishMenu(InGameMenu* object);
// `ActivateList` and `CloseList` of the list.
void ActivateList(InGameMenu* menu);
void CloseList(InGameMenu* menu);
