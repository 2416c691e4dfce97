/*
 * Owns the in-game pause menus and walks the player between them. OpenPauseMenu asks for the game
 * pause and builds the first menu; each update then polls the active menu in StepPauseMenu, and a
 * confirm or cancel replaces it with the next page. Leaving happens in two steps: ClosePauseMenu
 * sets the closing state, and the following update lets FinishPauseMenu turn the exit flags into
 * one of three end states. Pages share the controller's owner code, flow words and owner name, so
 * these must be set before a menu is built.
 */
#include "screens/ingame_screens/menus/pause_menu_controller.h"

#include <cstring>
#include <new>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/slot_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/actor_control.h"
#include "match/cue_service.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/forwarders.h"
#include "match/pause_request.h"
#include "match/steps/flow_fades.h"
#include "online/online_session.h"
#include "render/context/render_interface.h"
#include "screens/ingame_screens/elements/screen_support.h"
#include "screens/ingame_screens/elements/templates.h"
#include "screens/ingame_screens/menus/pause_menu.h"
#include "screens/ingame_screens/menus/service_menus.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "ui/draw2d/object2d.h"

namespace sd = screens_data;

namespace {

// The text of the source cut to the owner name's room.
void CopyOwnerName(char* out, const char* source) {
  // Null source leaves an empty string. The length stops one byte short of the room, so the
  // terminator written below always fits.
  out[0] = '\0';
  if (source == nullptr) return;
  const size_t n = strnlen(source, sd::kOwnerNameBytes - 1);
  std::memcpy(out, source, n);
  out[n] = '\0';
}

// A root slot's name field, terminated within the field.
void SlotName(char* out, size_t room, const SlotData* slot) {
  out[0] = '\0';
  if (slot == nullptr) return;
  const auto* field = reinterpret_cast<const char*>(slot->data() + SlotDataLayout::kName);
  // Bounded by both the output room, less its terminator, and the field's size, because a name
  // filling the whole field has no terminator of its own.
  const size_t n = strnlen(field, std::min(room - 1, size_t(SlotDataLayout::kTextSize)));
  std::memcpy(out, field, n);
  out[n] = '\0';
}

// Looks for the fighter whose stream handler code equals the owner code and takes the name from
// that fighter's root slot. A slot still holding the placeholder name, or no matching fighter,
// falls back to the locator text at the base id plus the owner code. An owner code of -1 leaves
// the name empty.
void FindOwnerName(PauseMenuController* ctl) {
  ctl->ownerName[0] = '\0';
  if (ctl->ownerCode == -1) return;
  for (int32_t i = 0; i < 2; ++i) {
    Actor* actor = GetActorTableEntry(i);
    if (actor == nullptr || CallStreamHandler(actor) != ctl->ownerCode) continue;
    char name[sd::kOwnerNameBytes];
    SlotName(name, sizeof name, GetRootSlot(ResolveRecordSlot(i)));
    if (std::strcmp(name, sd::kPlaceholderFighterName) != 0) {
      CopyOwnerName(ctl->ownerName, name);
    } else {
      CopyOwnerName(ctl->ownerName, LocatorText(ctl->ownerCode + sd::kOwnerNameTextBase));
    }
    return;
  }
  CopyOwnerName(ctl->ownerName, LocatorText(ctl->ownerCode + sd::kOwnerNameTextBase));
}

template <typename Menu, typename... Args>
InGameMenu* NewMenu(Args... args) {
  return NewHeapObject<Menu>(args...);
}

// Takes the pointer by reference so the owning field is nulled with the delete. Update and Draw
// test these fields for null, so no freed menu may stay in them.
void DeleteMenu(InGameMenu*& menu) {
  DeleteInGameMenu(menu, 1);
  menu = nullptr;
}

}  // namespace

PauseMenuController::PauseMenuController() : resultValue(sd::kZeroConstant) {
  layer = GetDisplaySlotObject(gDisplaySlotHub, sd::kMenuLayerSlot);
  secondHubEntry = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[sd::kMenuLayerSlot] : nullptr;
}

// Ends the pause request as well: after a confirmed exit FinishPauseMenu leaves it standing.
PauseMenuController::~PauseMenuController() {
  DeleteMenu(activeMenu);
  DeleteMenu(suspendedMenu);
  RequestGamePause(0);
}

PauseMenuController* ConstructPauseMenuController(void* memory) {
  return memory != nullptr ? new (memory) PauseMenuController() : nullptr;
}

PauseMenuController* DeletePauseMenuController(PauseMenuController* ctl, uint32_t flags) {
  return DeleteHeapObject(ctl, flags);
}

void PauseMenuController::Update() { UpdatePauseMenuController(this); }
void PauseMenuController::Draw() { DrawPauseMenuController(this); }
// The leading :: is needed, since inside the class the member of the same name hides the free
// function.
void PauseMenuController::OpenPauseMenu(int32_t code, int32_t wordA, int32_t wordB, int32_t all,
                                        int32_t wordC) {
  ::OpenPauseMenu(this, code, wordA, wordB, all, wordC);
}
uint32_t PauseMenuController::ClosePauseMenuPages() { return ShutPauseMenu(this); }

// In a networked match the value only goes to the session's input suppression, and the global
// pause word is left alone. Without a session object the request is dropped.
void RequestGamePause(int32_t value) {
  if (RootOnlineWord() != 0) {
    if (IsOnlineSessionObjectPresent() != 0 && gOnlineSessionObject != nullptr)
      gOnlineSessionObject->inputSuppressed = uint32_t(value);
    return;
  }
  SetGlobalA(value);
}

void OpenPauseMenu(PauseMenuController* ctl, int32_t ownerCode, int32_t flowWordA, int32_t flowWordB,
                   int32_t allRows, int32_t flowWordC) {
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  ctl->allRows = uint32_t(allRows);
  ctl->ownerCode = ownerCode;
  ctl->flowWordA = flowWordA;
  ctl->flowWordB = flowWordB;
  ctl->flowWordC = uint32_t(flowWordC);
  ctl->state = PauseMenuController::kPauseOpening;
  // Both exit flags must start at 0, or FinishPauseMenu would report an earlier visit's exit
  // instead of a resume.
  ctl->kind5Exit = 0;
  ctl->kind1Exit = 0;
  RequestGamePause(1);
  for (int32_t k = 0; k < 6; ++k) {
    const sd::MenuRowTemplate& t = sd::kPauseRowTemplate[k];
    ctl->rows[k] = ListItemRecord{t.colourWord, {t.disabledWord, t.words[0], t.words[1]}, t.textId};
    // With allRows at 0 the row whose index equals the owner code gets 0 and the others 1: owner
    // code 1 clears row 1. A nonzero allRows gives 1 throughout.
    RowColourWord(ctl->rows[k]) = allRows != 0 || ownerCode != k ? 1 : 0;
  }
  // Has to come before the menu is built, because NewPauseMenuOnRow passes the name on.
  FindOwnerName(ctl);
  DeleteMenu(ctl->activeMenu);
  ctl->activeMenu = NewPauseMenuOnRow(ctl, 0, 1);
  if (ctl->activeMenu == nullptr) {
    // Without its menu the pause could not be left: the match resumes.
    EngineLog().warn("pause menu: no room for the menu; the match resumes");
    // Both steps run at once rather than an update apart. The exit flags are still 0 here, so this
    // ends in kPauseResumed with the pause released.
    ClosePauseMenu(ctl);
    FinishPauseMenu(ctl);
  }
  ctl->reservedWord = 0;
  CueCallA(sd::kPauseOpenCue);
}

// A nonzero suspendedWord freezes the navigation and the menus alike. The state is handled before
// the menus update, so a page made by this step gets its first update in the same call. A choice
// that closes the menu in one update is finished in the next.
void UpdatePauseMenuController(PauseMenuController* ctl) {
  if (ctl->suspendedWord != 0) return;
  switch (ctl->state) {
    case PauseMenuController::kPauseOpening:
      if (ctl->activeMenu != nullptr && ctl->activeMenu->state == 2)
        ctl->state = PauseMenuController::kPauseOpen;
      break;
    case PauseMenuController::kPauseOpen:
      StepPauseMenu(ctl);
      break;
    case PauseMenuController::kPauseClosing:
      FinishPauseMenu(ctl);
      break;
    default:
      break;
  }
  if (ctl->suspendedMenu != nullptr) ctl->suspendedMenu->Update();
  if (ctl->activeMenu != nullptr) ctl->activeMenu->Update();
}

void DrawPauseMenuController(PauseMenuController* ctl) {
  ScopedDepthState depthOff(0, 0);
  if (ctl->layer != nullptr && ctl->layer->builtFlag != 0) {
    // The menu put aside is drawn first, so the active page comes out on top of it.
    if (ctl->suspendedMenu != nullptr) ctl->suspendedMenu->Draw();
    if (ctl->activeMenu != nullptr) ctl->activeMenu->Draw();
  }
}

// Deletes no menu. The owner code is lost here, so a page that needs it must be built before this
// call.
void ClosePauseMenu(PauseMenuController* ctl) {
  ctl->state = PauseMenuController::kPauseClosing;
  ctl->ownerCode = -1;
  ctl->opacity = sd::kUnitConstant;
  CueCallA(sd::kPauseCloseCue);
}

// Only the resume path ends the pause request; the two confirmed exits leave it in force.
void FinishPauseMenu(PauseMenuController* ctl) {
  if (ctl->kind5Exit != 0) {
    ctl->state = PauseMenuController::kPauseQuitByKind5Box;
  } else if (ctl->kind1Exit != 0) {
    ctl->state = PauseMenuController::kPauseQuitByKind1Box;
  } else {
    RequestGamePause(0);
    ctl->state = PauseMenuController::kPauseResumed;
  }
}

uint32_t ShutPauseMenu(PauseMenuController* ctl) {
  // Noted before the deletes null both pointers. The pause request ends either way, but the HMCL
  // state is reset only if a menu was there.
  const bool existed = ctl->activeMenu != nullptr || ctl->suspendedMenu != nullptr;
  DeleteMenu(ctl->activeMenu);
  DeleteMenu(ctl->suspendedMenu);
  RequestGamePause(0);
  if (existed) {
    ResetHmclTargets();
    RequestHmclState(0);
  }
  return existed ? 1u : 0u;
}

// Only OpenPauseMenu passes 1 for firstOpen; every return from another page passes 0.
InGameMenu* NewPauseMenuOnRow(PauseMenuController* ctl, int32_t row, int32_t firstOpen) {
  return NewHeapObject<PauseMenu>(row, ctl->ownerCode, ctl->flowWordA, ctl->flowWordB, ctl->allRows,
                                  int32_t(ctl->flowWordC), ctl->ownerName, firstOpen);
}

void StepPauseMenu(PauseMenuController* ctl) {
  InGameMenu* menu = ctl->activeMenu;
  // Mended: a quit ended the match without the fade to black every other
  // end of a fight has: as its box closed, the fight's picture came back
  // under it for half a second before the front end. Once YES is taken on
  // a quit box (kinds 1 and 5, row 0) the scene is held black.
  if (menu != nullptr && (menu->menuKind == 1 || menu->menuKind == 5)) {
    const auto* box = dynamic_cast<const MessageBoxMenu*>(menu);
    if (box != nullptr && box->IsClosingOnYes()) HoldBlack(SceneFadeTask());
  }
  if (menu == nullptr || menu->IsFinished() == 0) return;
  // The handlers delete the menu or put it aside, so the local pointer must not be used after
  // them. A finished menu that is neither confirmed nor cancelled is simply polled again.
  if (menu->IsConfirmed() != 0) {
    ctl->resultValue = sd::kUnitConstant;
    OnPauseMenuDecided(ctl);
  } else if (menu->IsCancelled() != 0) {
    ctl->resultValue = sd::kPauseCancelValue;
    OnPauseMenuCancelled(ctl);
  }
}

namespace {

// The suspended pause menu back in charge, refreshed and listening again:
// it was put aside decided, and a decided menu would be taken again at once.
InGameMenu* BringBackSuspended(PauseMenuController* ctl) {
  InGameMenu* menu = ctl->suspendedMenu;
  // Ownership passes to the caller; clearing the field keeps one menu from being held, and later
  // deleted, twice.
  ctl->suspendedMenu = nullptr;
  if (menu != nullptr) {
    menu->Refresh();
    menu->ActivateMenu();
  }
  return menu;
}

// A decided or cancelled page whose successor could not be made: the pause
// menu on that row, else the match resumes.
void EnsureActive(PauseMenuController* ctl, int32_t row) {
  // State 2 is kPauseOpen. Once a choice has begun closing, having no active menu is intended and
  // nothing is built.
  if (ctl->activeMenu != nullptr || ctl->state != 2) return;
  ctl->activeMenu = NewPauseMenuOnRow(ctl, row, 0);
  if (ctl->activeMenu == nullptr) {
    EngineLog().warn("pause menu: no room for the next menu; the match resumes");
    ClosePauseMenu(ctl);
  }
}

}  // namespace

void OnPauseMenuDecided(PauseMenuController* ctl) {
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  // Row and kind are read now because the menu is gone by the time the fallback needs them.
  const int32_t row = ctl->activeMenu->GetSelection();
  const int32_t kind = ctl->activeMenu->menuKind;
  EngineLog().debug(LOGLINE_PAUSE_MENU_ROW_TAKEN({}, {}), row, kind);
  InGameMenu* next = nullptr;
  int32_t fallbackRow = kind;
  switch (kind) {
    case 0:
      next = HandlePauseMenuChoice(ctl, row);
      fallbackRow = row;
      break;
    case 1:
      next = HandleKind1Choice(ctl, row);
      break;
    case 2:
      next = HandleKind2Done(ctl);
      break;
    case 3:
      next = BringBackSuspended(ctl);
      break;
    case 5:
      next = HandleKind5Choice(ctl, row);
      break;
    default:
      // A decided profile request ends like a cancelled one (below).
      break;
  }
  // Leaves before the delete below, since OnPauseMenuCancelled reads the active menu and deletes
  // it itself.
  if (kind == 4) {
    OnPauseMenuCancelled(ctl);
    return;
  }
  // When the record list was chosen, HandlePauseMenuChoice has already moved the pause menu to
  // suspendedMenu and nulled this field, so the delete does not reach it.
  DeleteMenu(ctl->activeMenu);
  ctl->activeMenu = next;
  if (kind == 3 && next == nullptr) {
    // The pause menu that was put aside is gone: a new one on row 3.
    EnsureActive(ctl, 3);
  } else if (kind == 0 && row == 3 && next == nullptr) {
    // The record list could not be made: the pause menu comes back.
    ctl->activeMenu = BringBackSuspended(ctl);
    EnsureActive(ctl, 3);
  } else {
    EnsureActive(ctl, fallbackRow >= 0 && fallbackRow <= 5 ? fallbackRow : 0);
  }
}

// Cancelling the pause menu itself resumes the match. A page's kind equals the row that opened it,
// so the kind serves as the row to return to: leaving the kind 2 panel lands on row 2. Kind 3
// brings back the menu put aside instead of building one.
void OnPauseMenuCancelled(PauseMenuController* ctl) {
  const ScopedThreadHeap screenHeap{uint32_t(ScreenHeapIndex())};
  ctl->activeMenu->GetSelection();
  const int32_t kind = ctl->activeMenu->menuKind;
  EngineLog().debug(LOGLINE_PAUSE_MENU_CANCELLED({}), kind);
  DeleteMenu(ctl->activeMenu);
  switch (kind) {
    case 0:
      ClosePauseMenu(ctl);
      break;
    case 1:
    case 2:
    case 4:
    case 5:
      ctl->activeMenu = NewPauseMenuOnRow(ctl, kind, 0);
      break;
    case 3:
      ctl->activeMenu = BringBackSuspended(ctl);
      break;
    default:
      break;
  }
  EnsureActive(ctl, kind >= 1 && kind <= 5 ? kind : 0);
}

// Answers the page to show next. Null means closing for row 0; for the other rows it means no page
// was made, and OnPauseMenuDecided restores a pause menu.
InGameMenu* HandlePauseMenuChoice(PauseMenuController* ctl, int32_t row) {
  switch (row) {
    case 0:
      ClosePauseMenu(ctl);
      return nullptr;
    case 1:
      // The initial selection of 1 lights the second button, no, so an unthinking confirm only
      // returns to the pause menu.
      return NewMenu<MessageBoxMenu>(1, sd::kQuitText, 1, ctl->ownerCode);
    case 2:
      return NewMenu<ServicePanelMenu>(ctl->ownerCode);
    case 3:
      ctl->suspendedMenu = ctl->activeMenu;
      ctl->activeMenu = nullptr;
      return NewMenu<RecordListMenu>(ctl->ownerCode);
    case 4:
      return NewMenu<ProfileRequestMenu>(ctl->ownerCode);
    case 5: {
      const int32_t text =
          GetGameStatics()->U32(sd::ScreensStaticsLayout::kSequenceCode) == sd::kPrizeSequenceCode
              ? sd::kQuitPrizeText
              : sd::kQuitToMenuText;
      return NewMenu<MessageBoxMenu>(5, text, 1, ctl->ownerCode);
    }
    default:
      return nullptr;
  }
}

InGameMenu* HandleKind1Choice(PauseMenuController* ctl, int32_t row) {
  if (row == 0) {
    // Set before closing so that the next update's FinishPauseMenu ends in state 6 rather than
    // resuming.
    ctl->kind1Exit = 1;
    ClosePauseMenu(ctl);
    FacadeSelect(0, sd::kQuitSelection, 1);
    FacadeCallB();
    return nullptr;
  }
  if (row == 1) return NewPauseMenuOnRow(ctl, 1, 0);
  return nullptr;
}

// Confirming the panel leads where cancelling it does, to a new pause menu on row 2.
InGameMenu* HandleKind2Done(PauseMenuController* ctl) { return NewPauseMenuOnRow(ctl, 2, 0); }

InGameMenu* HandleKind5Choice(PauseMenuController* ctl, int32_t row) {
  if (row == 0) {
    // This exit makes no facade selection, unlike kind 1; its flag becomes close code 5.
    ctl->kind5Exit = 1;
    ClosePauseMenu(ctl);
    return nullptr;
  }
  if (row == 1) return NewPauseMenuOnRow(ctl, 5, 0);
  return nullptr;
}
