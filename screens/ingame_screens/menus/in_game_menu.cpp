/*
 * Runs a small menu from its opening fade to its closed state. The constructor copies the row
 * templates, builds a cursor over the copy and starts with the opacity at the lower end. From then
 * on the list's state decides what happens: Update moves the opacity according to it, and the
 * state handlers wait for the opacity to reach its end before they activate or finish the menu.
 * The free functions do the work behind the virtual methods, so a derived menu can override a
 * method and still call the shared step.
 */
#include "screens/ingame_screens/menus/in_game_menu.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "screens/manager/display_slot_hub.h"

namespace sd = screens_data;

InGameMenu::InGameMenu(int32_t kind, int32_t initialSelection, const sd::MenuRowTemplate* rowTemplate,
                       int32_t rowCount, int32_t ownerIndex, int32_t cursorKind, uintptr_t extraWord)
    : ListController(nullptr, 0, HandlerGroup(sd::kMenuGroup)),
      ownerIndex(ownerIndex),
      cursorKind(cursorKind),
      menuKind(kind),
      fadeTime(sd::kMenuFadeTime),
      secondTime(sd::kMenuSecondTime),
      extraWord(extraWord),
      endValue(sd::kMenuUpperEnd) {
  layer = GetDisplaySlotObject(gDisplaySlotHub, sd::kMenuLayerSlot);
  secondHubEntry = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sd::kMenuLayerSlot] : nullptr;
  // A failed row copy leaves the menu without rows.
  const int32_t count = rowCount > 0 ? rowCount : 0;
  if (count > 0) {
    void* block = HeapAlloc(uint32_t(sizeof(ListItemRecord) * size_t(count)), kAllocArray);
    rowCopy = static_cast<ListItemRecord*>(block);
  }
  if (rowCopy != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      const sd::MenuRowTemplate& t = rowTemplate[i];
      // The template's fields change places here: the colour word lands in selectable, the
      // disabled word in words[0] and the text id in itemId, which is where the Row accessors look
      // for them.
      rowCopy[i] = ListItemRecord{t.colourWord, {t.disabledWord, t.words[0], t.words[1]}, t.textId};
    }
  }
  // The base was built with no items because the copy did not exist yet. Items and count must be
  // set before the list is opened, since CreateListView hands both to the new cursor.
  items = rowCopy;
  itemCount = rowCopy != nullptr ? count : 0;
  // `AttachCursor`: the cursor made through this class's factory.
  OpenListController(this);
  SetListCursor(this, initialSelection);
  positionX = sd::kMenuPosition[0];
  positionY = sd::kMenuPosition[1];
  positionZ = sd::kMenuPosition[2];
  opacity = sd::kMenuLowerEnd;
}

InGameMenu::~InGameMenu() {
  // The cursor goes before the rows it points to.
  DeleteHeapObject(view, 1);
  // Base destructors run after this body, so the pointers are cleared to keep them from meeting
  // freed memory.
  view = nullptr;
  if (rowCopy != nullptr) HeapFree(rowCopy, kAllocArray);
  rowCopy = nullptr;
  items = nullptr;
  itemCount = 0;
}

InGameMenu* DeleteInGameMenu(InGameMenu* menu, uint32_t flags) { return DeleteHeapObject(menu, flags); }

ListCursorInput* InGameMenu::CreateListView() {
  if (cursorKind != 0)
    return NewHeapObject<ListCursorInputA>(HandlerGroup(sd::kMenuGroup), ownerIndex, this, items, itemCount,
                                           1);
  return NewHeapObject<ListCursorInputB>(HandlerGroup(sd::kMenuGroup), ownerIndex, this, items, itemCount, 1);
}

void InGameMenu::ActivateMenu() { ActivateList(this); }
void InGameMenu::OnDecide() { DecideMenu(this); }
void InGameMenu::OnCancel() { CancelMenu(this); }
uint32_t InGameMenu::FinishMenu() {
  CloseList(this);
  return 0;
}
uint32_t InGameMenu::IsFinished() { return state == 5 ? 1u : 0u; }
int32_t InGameMenu::GetSelection() { return cursor; }
uint32_t InGameMenu::IsConfirmed() { return uint32_t(stateFlag); }
// The exact opposite of IsConfirmed, so one of the two holds even while the menu is still open.
// The answer is only meaningful once IsFinished gives 1.
uint32_t InGameMenu::IsCancelled() { return stateFlag == 0 ? 1u : 0u; }
void InGameMenu::SetSelection(int32_t index) { SetListCursor(this, index); }

void InGameMenu::SetRowDisabled(int32_t row, int32_t flag) {
  if (rowCopy != nullptr && row >= 0 && row < itemCount) RowDisabledWord(rowCopy[row]) = flag;
}

int32_t InGameMenu::IsRowDisabled(int32_t row) {
  // A row the menu does not have cannot be chosen.
  if (rowCopy == nullptr || row < 0 || row >= itemCount) return 1;
  return RowDisabledWord(rowCopy[row]) != 0 ? 1 : 0;
}

void InGameMenu::OnIdleState() { OpenMenu(this); }
void InGameMenu::OnOpeningState() { ProgressEndHookA(this); }
void InGameMenu::OnClosingConfirmedState() { ProgressEndHookB(this); }
void InGameMenu::OnClosingDismissedState() { ProgressEndHookB(this); }

void InGameMenu::OnListCursorMoved(ListCursorInput* v) { ForwardCursorMove(this, v); }

void InGameMenu::OnListConfirmed(ListCursorInput* v) {
  // Reports from a cursor other than the menu's own are ignored.
  if (v != view) return;
  // A disabled row cannot be chosen.
  if (IsRowDisabled(v->cursor) != 0) {
    if (FeedbackMixin::enabled != 0) EmitMixinFeedback(3);
    return;
  }
  ListController::OnListConfirmed(v);
}

void InGameMenu::Update() { UpdateMenuProgress(this); }

void OpenMenu(InGameMenu* menu) {
  FloatParamInitA(&menu->params.elements[0]);
  ListControllerOpening(menu);
}

// Starts the closing fade with result code 1; CancelMenu does the same with code 2 and its own end
// value. The menu is not finished yet: that waits for ProgressEndHookB.
void DecideMenu(InGameMenu* menu) {
  menu->endValue = sd::kMenuDecideEnd;
  FloatParamInitB(&menu->params.elements[0]);
  ListControllerClosingConfirmed(menu);
  menu->resultCode = 1;
}

void CancelMenu(InGameMenu* menu) {
  menu->endValue = sd::kMenuUpperEnd;
  FloatParamInitB(&menu->params.elements[0]);
  ListControllerClosingDismissed(menu);
  menu->resultCode = 2;
}

void ActivateList(InGameMenu* menu) { ListControllerActive(menu); }
void CloseList(InGameMenu* menu) { ListControllerClosed(menu); }

void UpdateMenuProgress(InGameMenu* menu) {
  // The fade time counts calls of this function, not seconds, and must not be zero. With an upper
  // end of 1 and a fade time of 10, each call moves the opacity by 0.1, so a fade takes about ten
  // calls. In states other than 1, 3 and 4 the opacity holds still.
  const float step = sd::kMenuUpperEnd / menu->fadeTime;
  if (menu->state == 1) {
    menu->opacity += step;
  } else if (menu->state == 3 || menu->state == 4) {
    menu->opacity -= step;
  }
  if (menu->opacity > sd::kMenuUpperEnd) menu->opacity = sd::kMenuUpperEnd;
  if (menu->opacity < sd::kMenuLowerEnd) menu->opacity = sd::kMenuLowerEnd;
}

namespace {

bool FadeRuns(const InGameMenu* menu) { return menu->params.elements[0].active != 0; }

}  // namespace

// The opening ends at the upper end, a closing at the lower: each hook
// waits for its own end (at the other it would fire in the fade's first
// frame).
void ProgressEndHookA(InGameMenu* menu) {
  // Goes through the virtual method, so a derived menu's ActivateMenu runs. Without an active fade
  // parameter nothing happens, even with the opacity already at its end.
  if (FadeRuns(menu) && menu->opacity >= sd::kMenuUpperEnd) menu->ActivateMenu();
}

void ProgressEndHookB(InGameMenu* menu) {
  if (FadeRuns(menu) && menu->opacity <= sd::kMenuLowerEnd) menu->FinishMenu();
}

void ForwardCursorMove(InGameMenu* menu, ListCursorInput* cursor) {
  if (cursor == nullptr) return;
  // SetSelection is virtual, which lets a derived menu update its display along with the row. The
  // list's handler is then named explicitly: a plain call would dispatch back to the override that
  // led here and never end.
  menu->SetSelection(cursor->cursor);
  menu->ListController::OnListCursorMoved(cursor);
}

void ResetMenuParams(InGameMenu* menu) { ClearFloatParam(&menu->params.elements[0], 1); }

uint32_t CallFinishMenu(InGameMenu* object) { return object != nullptr ? object->FinishMenu() : 0; }
