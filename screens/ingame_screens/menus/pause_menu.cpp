/*
 * Drives the six-row pause menu on top of the in-game menu's life cycle. Construction sets the
 * selection, decides which rows are disabled and fills the layer's elements for the rest, so the
 * disabling has to come before the filling. Afterwards each change of selection goes through
 * SetSelection, which moves the highlight with it. Deciding or cancelling first requests Hmcl
 * state 0, in place of the state requested at construction, and then starts the closing fade.
 */
#include "screens/ingame_screens/menus/pause_menu.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/result/result_common.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/profile/profile_manager.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace sd = screens_data;
using result_screens::Element;

PauseMenu::PauseMenu(int32_t initialSelection, int32_t ownerIndex, int32_t, int32_t, uint32_t, int32_t,
                     const char* ownerName, int32_t)
    : InGameMenu(0, initialSelection, sd::kPauseRowTable, 6, ownerIndex, 1,
                 reinterpret_cast<uintptr_t>(ownerName)) {
  // While the base constructor ran, virtual calls could not reach this class, so the selection and
  // its highlight are set up here.
  SetListCursor(this, initialSelection);
  RefreshRowHighlight(this);
  SetupPauseMenu(this);
  RequestHmclState(sd::kPauseHmclState);
}

PauseMenu::~PauseMenu() = default;

PauseMenu* ConstructPauseMenu(void* memory, int32_t initialSelection, int32_t ownerIndex, int32_t flowWordA,
                              int32_t flowWordB, uint32_t allRows, int32_t flowWordC, const char* ownerName,
                              int32_t firstOpen) {
  if (memory == nullptr) return nullptr;
  return new (memory)
      PauseMenu(initialSelection, ownerIndex, flowWordA, flowWordB, allRows, flowWordC, ownerName, firstOpen);
}

PauseMenu* DestroyPauseMenu(PauseMenu* menu, uint32_t flags) { return DeleteHeapObject(menu, flags); }

// Checks actor entries 0 and 1, skipping an empty one, and stops at the first match. The first
// guard group counts unconditionally; the third counts only with selectorWordA at the open value,
// and the second only with selectorWordB there.
int32_t AnyFighterInAFamily() {
  for (int32_t k = 0; k < 2; ++k) {
    const Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    if (IsInGuardGroupOrSubState(actor, GuardGroup::kFirst) != 0) return 1;
    if (actor->selectorWordA == sd::kGuardSelectorOpen &&
        IsInGuardGroupOrSubState(actor, GuardGroup::kThird) != 0)
      return 1;
    if (actor->selectorWordB == sd::kGuardSelectorOpen &&
        IsInGuardGroupOrSubState(actor, GuardGroup::kSecond) != 0)
      return 1;
  }
  return 0;
}

namespace {

void SetHidden(Object2D* layer, int32_t n, uint32_t hidden) {
  // A layer without this element is passed over, so callers need not check.
  if (Scene2DElement* e = Element(layer, n)) e->hidden = hidden;
}

}  // namespace

void RefreshRowHighlight(PauseMenu* menu) {
  const int32_t selected = menu->GetSelection();
  for (int32_t k = 0; k < menu->itemCount; ++k) {
    SetHidden(menu->layer, sd::kPauseRowElement + k, 0);
    SetHidden(menu->layer, sd::kPauseHighlightElement + k, k == selected ? 0u : 1u);
  }
}

void SetupPauseMenu(PauseMenu* menu) {
  ProfileManager* profiles = gProfileManager;
  if (IsProfileUserSignedIn(profiles, menu->ownerIndex) == 0) {
    menu->SetRowDisabled(3, 1);
    menu->SetRowDisabled(4, 1);
  }
  if (IsProfileUserOnLive(profiles, menu->ownerIndex) == 0) menu->SetRowDisabled(3, 1);
  if (AnyFighterInAFamily() == 1 || RootRestrictionWord() != 0) {
    menu->SetRowDisabled(1, 1);
    menu->SetRowDisabled(5, 1);
  }
  Object2D* layer = menu->layer;
  if (result_screens::LayoutPresent(layer)) Reset2DObjectDisplay(layer);
  // Set back to its base value because the row loop below counts it up; a second set-up would
  // otherwise start from the old total.
  menu->panelElementA = sd::kPausePanelA;
  menu->panelElementB = sd::kPausePanelB;
  int32_t record[4];
  ResourceRecordWords(sd::kPauseRowColourRecord, record);
  const int32_t selected = menu->GetSelection();
  // Covers every bank of the layout, not just the menu's rows: banks beyond itemCount are hidden,
  // which is all of them if the row copy failed.
  for (int32_t k = 0; k < sd::kPauseRowBanks; ++k) {
    if (k < menu->itemCount) {
      SetHidden(layer, sd::kPauseRowElement + k, 0);
      SetHidden(layer, sd::kPauseHighlightElement + k, k == selected ? 0u : 1u);
    } else {
      SetHidden(layer, sd::kPauseRowElement + k, 1);
      SetHidden(layer, sd::kPauseHighlightElement + k, 1);
    }
  }
  for (int32_t k = 0; k < menu->itemCount && k < 6; ++k) {
    ListItemRecord& row = menu->rowCopy[k];
    // A disabled row gets no text and does not advance panelElementA either.
    if (RowDisabledWord(row) != 0) continue;
    const char* text = LocatorText(RowTextId(row));
    const bool marked = text != nullptr && std::strstr(text, sd::kPauseRowMarker) != nullptr;
    for (int32_t t = 0; t < 4; ++t) {
      const int32_t n = sd::kPauseRowTextElements[t][k];
      Scene2DElement* e = Element(layer, n);
      if (e == nullptr) continue;
      // Each row has four text elements; the first two share one scale and the last two another,
      // and a text containing the marker switches both to their alternatives.
      const float scale = t < 2 ? (marked ? sd::kPauseRowScaleBrokenFirst : sd::kPauseRowScaleFirst)
                                : (marked ? sd::kPauseRowScaleBrokenLast : sd::kPauseRowScaleLast);
      e->scaleX = scale;
      e->scaleY = scale;
      if (RowColourWord(row) != 0) {
        for (int32_t c = 0; c < 4; ++c) e->tint[c] = float(record[c]) * sd::kPauseRowColourScale;
      }
      FillRecordSlot(layer, n, RowTextId(row));
    }
    // Moves on once per enabled row, so the panel drawn depends on how many there are. With rows 3
    // and 4 disabled, four rows remain and the index ends at kPausePanelA + 4.
    ++menu->panelElementA;
  }
  // The extra word is the owner's name, which the element shows.
  if (menu->extraWord != 0)
    result_screens::SetValue(layer, sd::kPauseExtraElement, reinterpret_cast<const char*>(menu->extraWord));
}

void PauseMenu::ActivateMenu() { ActivateList(this); }

void PauseMenu::OnDecide() {
  RequestHmclState(0);
  DecideMenu(this);
  // Row 3 skips the closing fade: the list is closed at once and the opacity put back to the upper
  // end, where it stays because Update does not change it in the closed state.
  if (GetSelection() == 3) {
    CloseList(this);
    opacity = sd::kMenuUpperEnd;
  }
}

void PauseMenu::OnCancel() {
  RequestHmclState(0);
  CancelMenu(this);
}

void PauseMenu::SetSelection(int32_t index) {
  SetListCursor(this, index);
  RefreshRowHighlight(this);
}

void PauseMenu::Refresh() {
  // While a nested menu is set, the refresh goes to it alone and this menu's rows are left as they
  // are.
  if (nested != nullptr) {
    nested->Refresh();
    return;
  }
  if (RootRestrictionWord() != 0 && GetGameStatics()->U32(sd::ScreensStaticsLayout::kRestrictionWord) != 0) {
    SetRowDisabled(1, 1);
    SetRowDisabled(5, 1);
  }
}

void PauseMenu::Draw() {
  Object2D* l = layer;
  if (l == nullptr || l->nodeTable == nullptr) return;
  for (int32_t n : {panelElementA, panelElementB}) {
    // The fourth colour factor carries the fade. The range check matters because panelElementA
    // varies with the number of enabled rows.
    if (n >= 0 && n < l->nodeCount) l->nodeTable[n].colourFactors[3] = opacity;
  }
  Draw2DObject(l, panelElementA, 1, 0);
  Draw2DObject(l, panelElementB, 1, 0);
}

void PauseMenu::OnListCursorMoved(ListCursorInput* v) {
  if (v == nullptr) return;
  const int32_t direction = v->lastDirection;
  if (direction != 1 && direction != 2) return;
  // Mended: the cursor passes over a row that is not available (it has no
  // text and cannot be taken) in every match, not only in a networked one,
  // where a blank row took the cursor and refused A.
  {
    const int32_t current = GetSelection();
    int32_t result = -1;
    // Direction 1 searches towards row 0 and then wraps to row 5; direction 2 goes the other way.
    // With rows 3 and 4 disabled and row 2 selected, direction 2 tries 3 and 4 and lands on 5.
    // Rows the menu lacks count as disabled, so the fixed limit of 5 cannot select one.
    if (direction == 1) {
      for (int32_t r = current - 1; r >= 0 && result < 0; --r)
        if (IsRowDisabled(r) == 0) result = r;
      for (int32_t r = 5; r > current && result < 0; --r)
        if (IsRowDisabled(r) == 0) result = r;
    } else {
      for (int32_t r = current + 1; r <= 5 && result < 0; ++r)
        if (IsRowDisabled(r) == 0) result = r;
      for (int32_t r = 0; r < current && result < 0; ++r)
        if (IsRowDisabled(r) == 0) result = r;
    }
    // With no other enabled row the selection stays.
    SetSelection(result >= 0 ? result : current);
    // The cursor must take over the chosen row before the move is forwarded, because
    // ForwardCursorMove sets the selection from the cursor's own row and would undo the skip.
    v->SetCursor(GetSelection());
  }
  ForwardCursorMove(this, v);
}

void PauseMenu::OnListCancelled(ListCursorInput* v) {
  // Only the menu's own cursor may cancel; the report goes straight to OnCancel without passing
  // through the base handler.
  if (v != view) return;
  OnCancel();
}
