/*
 * Turns a cursor position into the next panel, for a main menu with three nested sub-menus and for
 * a profile menu. Both panels restore their place from the controller's panel memory when built
 * and write to it again on the way out. Confirm and Back act on the cursor and on the current menu
 * or mode, and the live update redraws the rows from that same state. The profile menu also edits
 * the current participant record in place, and its mode decides whether the menu, the detail view
 * or the name entry has control.
 */
#include "screens/set_a/panels_menu.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/table_a.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/text/string_utils.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/record_stats_panel.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/textentry/text_entry_container.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

// ---- The slot menu (kind 1) ----------------------------------------------

namespace {

// A row either leaves the panel or opens a sub-menu, so one of `kind` and `opens` is -1. For
// example {1, 1, 5, 4, -1} makes entry 1 of sub-menu 1 leave for kind 5 with context 4, while {0,
// 3, -1, -1, 2} makes main entry 3 open sub-menu 2.
struct MenuAction {
  int32_t menu, entry, kind, context, opens;
};
// The confirmation table: (menu, entry) -> kind and context (-1: none), or
// the sub-menu it opens.
constexpr MenuAction kSlotMenuActions[] = {
    {0, 0, 2, 3, -1},  {0, 1, 3, 1, -1},   {0, 2, -1, -1, 1},  {0, 3, -1, -1, 2}, {0, 4, 4, 2, -1},
    {0, 5, -1, -1, 3}, {0, 6, 19, -1, -1}, {1, 0, 6, 5, -1},   {1, 1, 5, 4, -1},  {2, 0, 8, 7, -1},
    {2, 1, 7, 6, -1},  {3, 0, 11, 8, -1},  {3, 1, 13, 10, -1}, {3, 2, 12, 9, -1},
};

// The three sub-menus share one flat row table, and kSubMenuFirstRow gives the index where each
// begins. The main menu (0) and an entry outside the sub-menu give null, so a stale remembered
// cursor cannot index past the rows.
const sad::SubMenuRow* SubRow(int32_t menu, int32_t j) {
  if (menu < 1 || menu > 3 || j < 0 || j >= sad::kSlotMenuCounts[menu]) return nullptr;
  return &sad::kSlotMenuSub[sad::kSubMenuFirstRow[menu] + j];
}

}  // namespace

SlotMenuPanel::SlotMenuPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  input.buttonMask |= sad::kSlotMenuOption;
  ownRequest.panelId = sad::kEntrySlotMenu;
  // Memory slot 10 holds the menu that was open; slots 0 to 3 hold the cursor of the menu with
  // that number. Notify is 0 while the panel is being built, whereas moves inside the open panel
  // pass 1.
  SetSlotMenu(ReadPanelMemory(gScreenSetAController, kind, 10), 0);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  ShowMenuHeader();
  input.holdState = 0;
  EnterHmclSlotMenuState();
  if (ScreenSetAController* c = gScreenSetAController; c != nullptr && c->routeWord == 1) {
    // The hint needs exactly one active player record. The counter leaves 0 before the request, so
    // building the panel again does not ask for it while the counter stays set. The profileChanged
    // mark below is made with or without the hint.
    if (c->displayCounter == 0 && CountActivePlayerRecords() == 1) {
      c->displayCounter = 1;
      RequestPanelService(this, sad::kSlotMenuHint, 0, kServiceSpecialPanel);
    }
    c->profileChanged = 1;
  }
}

SlotMenuPanel::~SlotMenuPanel() {
  // Only the menu number is saved here. Cursors are saved by Confirm and by Back out of a
  // sub-menu, so backing out of the main menu keeps the cursor of its last confirm.
  WritePanelMemory(gScreenSetAController, kind, 10, menu);
  EnterHmclIdleState();
}

// Switches menus without leaving the panel. The axis has to be replaced before the target request,
// because RequestMenuEntryTarget looks up the row from the new menu and the new cursor.
void SlotMenuPanel::SetSlotMenu(int32_t m, int32_t notify) {
  menu = m;
  // The unsigned cast also turns away negative numbers: -1 becomes 4294967295 and gets the axis
  // with no entries.
  if (uint32_t(m) <= 3) {
    input.axisA =
        ListenerAxis{ReadPanelMemory(gScreenSetAController, kind, m), sad::kSlotMenuCounts[m], 1, 1};
  } else {
    input.axisA = ListenerAxis{0, 0, 1, 1};
  }
  RequestMenuEntryTarget(notify);
}

void SlotMenuPanel::RequestMenuEntryTarget(int32_t notify) {
  const int32_t i = input.axisA.cursor;
  if (menu == 0) {
    // The cursor stays inside its menu; a remembered cursor past it names nothing.
    if (i >= 0 && i < 7) SetHmclTargetById(sad::kSlotMenuMain[i].hmclTarget, notify);
  } else if (const sad::SubMenuRow* row = SubRow(menu, i)) {
    SetHmclTargetById(row->hmclTarget, notify);
  }
}

void SlotMenuPanel::Confirm() {
  if (uint32_t(menu) > 3) return;
  const int32_t c = input.axisA.cursor;
  // Saved before the search, since opening a sub-menu overwrites axisA. Confirming main entry 2
  // stores 2 in slot 0 and opens sub-menu 1; Back later calls SetSlotMenu(0, 1), which reads the 2
  // and lands on the same entry.
  WritePanelMemory(gScreenSetAController, kind, menu, c);
  for (const MenuAction& a : kSlotMenuActions) {
    if (a.menu != menu || a.entry != c) continue;
    if (a.opens >= 0) {
      SetSlotMenu(a.opens, 1);
      return;
    }
    nextRequest.kind = a.kind;
    nextRequest.direction = 0;
    // A context of -1 leaves the selection word as it was, as for main entry 6, which goes to the
    // profile menu (kind 19).
    if (a.context >= 0) SetItemSelectionWord(0, a.context);
    MoveForward();
    return;
  }
}

// The enabled flags belong to the seven main rows, so sub-menu entries skip that test and depend
// only on the game state entry.
int32_t SlotMenuPanel::CanConfirm() {
  const int32_t c = input.axisA.cursor;
  if (menu == 0 && (c < 0 || c >= 7 || rowPairs[c].enabled == 0)) return 0;
  return IsGameStateEntrySet();
}

// Goes up one level at a time: a sub-menu returns to the main menu inside this panel, and only the
// main menu moves the screen backward.
void SlotMenuPanel::Back() {
  if (menu == 0) {
    nextRequest.direction = 1;
    nextRequest.kind = -1;
    MoveBackward();
    ResetHmclTargets();
  } else if (menu >= 1 && menu <= 3) {
    WritePanelMemory(gScreenSetAController, kind, menu, input.axisA.cursor);
    SetSlotMenu(0, 1);
  }
}

void SlotMenuPanel::Secondary() { LeavePanel(this, 26, 0); }

void SlotMenuPanel::OnInputAccepted(int32_t) {
  PanelHighlightStep(this);
  RequestMenuEntryTarget(1);
}

void SlotMenuPanel::ShowMenuHeader() {
  pe::SetTextId(display, sad::kSlotMenuHeaderA, sad::kSlotMenuHeaderText);
  pe::SetTextId(display, sad::kSlotMenuHeaderB, sad::kSlotMenuHeaderText);
  pe::SetTextId(display, sad::kSlotMenuHeaderC, sad::kSlotMenuHeaderTextC);
  RefreshSlotMenu();
}

void SlotMenuPanel::RefreshSlotMenu() {
  // Group k belongs to sub-menu k + 1, so menu 2 shows group 1 and hides the others, and menu 0
  // hides all three.
  for (int32_t k = 0; k < 3; ++k) pe::SetGroupHidden(display, sad::kSlotMenuGroups[k], menu != k + 1 ? 1 : 0);
  RefreshSlotMenuItems();
}

void SlotMenuPanel::RefreshSlotMenuItems() {
  float normal[3], dim[3];
  pe::RecordColour(sad::kColourNormal, scd::kTintScale, normal);
  pe::RecordColour(sad::kColourDim, scd::kTintScale, dim);
  const float grey = PanelFadeTint(this);
  const int32_t c = input.axisA.cursor;
  for (int32_t i = 0; i < 7; ++i) rowPairs[i].selected = c == i ? 1 : 0;
  const bool sub = menu >= 1 && menu <= 3;
  for (int32_t i = 0; i < 7; ++i) {
    const sad::SlotMenuRow& r = sad::kSlotMenuMain[i];
    int32_t s = rowPairs[i].selected, e = rowPairs[i].enabled;
    float hl = grey;
    // With a sub-menu open the cursor counts that sub-menu's rows, so the flags computed above say
    // nothing about the main rows. The row that opened the sub-menu is shown as selected instead,
    // at a steady full grey, and the other main labels are dimmed.
    if (sub) {
      s = e = i == sad::kSlotMenuOpeners[menu] ? 1 : 0;
      hl = float(scd::kFullGrey) * scd::kTintScale;
    }
    pe::SetHidden(display, r.normalElement, s);
    pe::SetHidden(display, r.highlightElement, s == 0 ? 1 : 0);
    pe::SetGrey(display, r.highlightElement, hl);
    pe::SetHidden(display, r.secondNormalElement, s);
    pe::SetHidden(display, r.secondHighlightElement, s == 0 ? 1 : 0);
    const float* colour = e != 0 ? normal : dim;
    for (int32_t label : {r.labelElement, r.secondLabelElement}) {
      pe::SetHidden(display, label, 0);
      pe::SetTextId(display, label, r.textId);
      pe::SetTint(display, label, colour[0], colour[1], colour[2]);
    }
  }
  if (!sub) return;
  for (int32_t j = 0; j < sad::kSlotMenuCounts[menu]; ++j) {
    // Not null here: `sub` limits the menu to 1 to 3 and the loop stays below the menu's count,
    // the same bounds that SubRow checks.
    const sad::SubMenuRow* r = SubRow(menu, j);
    pe::SetHidden(display, r->normalElement, c == j ? 1 : 0);
    pe::SetHidden(display, r->highlightElement, c == j ? 0 : 1);
    pe::SetGrey(display, r->highlightElement, grey);
    pe::SetHidden(display, r->labelElement, 0);
    pe::SetTextId(display, r->labelElement, r->textId);
  }
}

void SlotMenuPanel::OnOpeningState() {
  if (GetCurrentStateModule() == nullptr) return;
  RefreshSlotMenu();
  PanelDrawStepB(this);
}

void SlotMenuPanel::UpdateLive() {
  RefreshSlotMenu();
  if (gRequestHub != nullptr && gRequestHub->Done() != 0) HubReadyHook();
  PanelDrawStepA(this);
}

// ---- The profile menu (kind 19) ------------------------------------------

namespace {

// Items are big-endian 16-bit words, so the bytes 01 2C read as 300. A missing record reads as 0.
// The entry is not range-checked, so callers must pass a valid index.
uint16_t ProfileKey(const uint8_t* record, int32_t entry) {
  return record != nullptr ? LoadBE16(record + sad::kProfileItemsOffset + 2 * size_t(entry)) : 0;
}

char* ProfileName(uint8_t* record) {
  return record != nullptr ? reinterpret_cast<char*>(record + IdRecordLayout::kName) : nullptr;
}

}  // namespace

uint8_t* ProfileMenuPanel::ProfileRecord() const {
  ParticipantStateBlock* block = GetParticipantStateBlock();
  return block != nullptr ? GetCurrentParticipantRecord(block) : nullptr;
}

const char* ProfileMenuPanel::GetDefaultPlayerName() const {
  // The default names have consecutive text ids, one for each controller player: player 2 uses the
  // base id plus 2.
  return LookupText(sad::kDefaultPlayerNames + GetControllerPlayer());
}

ProfileMenuPanel::ProfileMenuPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  ownRequest.panelId = sad::kEntryProfileMenu;
  input.axisA = ListenerAxis{ReadPanelMemory(gScreenSetAController, 19, 0), 7, 1, 1};
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  RefreshProfileMenu();
  input.holdState = 0;
  EnterHmclPanelState();
  const int32_t c = input.axisA.cursor;
  if (c >= 0 && c < 7) SetHmclTargetById(sad::kProfileMenuItems[c].hmclTarget, 0);
  {
    // The detail view's block comes from this panel's heap while the scope lasts. If the
    // allocation fails detailView stays null, which is why its later uses test it first.
    ScopedThreadHeap heap{uint32_t(ownRequest.heapId)};
    if (void* memory = AllocHeapBlock(uint32_t(sizeof(RecordStatsPanel)), kAllocObject)) {
      detailView = RecordStatsPanelInit(memory, HandlerGroup(sad::kDetailViewGroup));
      detailView->slotSource = 1;
      detailView->recordIndex = GetControllerPlayer();
    }
    textEntry = NewHeapObject<TextEntryContainer>(sad::kTextEntryHeap);
  }
  uint8_t* record = ProfileRecord();
  // An inactive player record gets the default name written into the record itself. The name entry
  // later compares against the same text to tell a default from a chosen name.
  if (IsPlayerRecordActive(GetControllerPlayer()) == 0 && record != nullptr)
    CopyStringSafe(ProfileName(record), IdRecordLayout::kNameSize, GetDefaultPlayerName());
  // The words are kept sign-extended, so FFFF is held as -1; the cast back to uint16_t restores
  // the original bits for the table lookup.
  kind20Key = int16_t(ProfileKey(record, sad::kMotionListKeyEntry));
  kind21Key = int16_t(ProfileKey(record, sad::kKind21KeyEntry));
  const int32_t keys[2] = {kind20Key, kind21Key};
  const int32_t elements[2] = {sad::kProfileMotionListElement, sad::kProfileKind21Element};
  for (int32_t k = 0; k < 2; ++k) {
    TableAEntry entry{};
    if (CopyTableAEntryIdA(uint16_t(keys[k]), 0, &entry) != 0)
      pe::SetTextId(display, elements[k], TableAEntryNameTextId(entry));
  }
}

ProfileMenuPanel::~ProfileMenuPanel() {
  DeleteHeapObject(detailView, 1);
  detailView = nullptr;
  DeleteHeapObject(textEntry, 1);
  textEntry = nullptr;
  WritePanelMemory(gScreenSetAController, 19, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

// Performs every mode change. The idle branch undoes what the other modes set up: it clears the
// modal flag, restores the panel state and asks again for the target of the current row, which
// ResetHmclTargets dropped on entry. Name entry needs a non-null textEntry, which Confirm checks.
void ProfileMenuPanel::SetProfileMenuMode(int32_t newMode) {
  // Has to run before `mode` is overwritten, as it depends on the mode being left.
  if (mode == kProfileDetailView && detailView != nullptr) StartPanelFadeOut(detailView);
  mode = newMode;
  ScreenSetAInfoHost* host = CompanionInfoHost();
  if (newMode == kProfileIdle) {
    CallHeldObjectSlotAtA(GetPresentedCameraRig(), 0);
    if (host != nullptr) host->modal = 0;
    EnterHmclPanelState();
    const int32_t c = input.axisA.cursor;
    if (c >= 0 && c < 7) SetHmclTargetById(sad::kProfileMenuItems[c].hmclTarget, 0);
    return;
  }
  uint8_t* record = ProfileRecord();
  if (newMode == kProfileDetailView) {
    if (detailView != nullptr) {
      StartPanelFadeIn(detailView);
      if (record != nullptr) {
        CopyStringSafe(detailView->nameOverride, int32_t(sizeof(detailView->nameOverride)),
                       ProfileName(record));
      } else {
        detailView->nameOverride[0] = 0;
      }
    }
  } else if (newMode == kProfileTextEntry) {
    // A name equal to the default opens as an empty field, so the player need not delete it first.
    if (record != nullptr && CompareStrings(ProfileName(record), GetDefaultPlayerName()) != 0) {
      FormatString(initialName, sizeof(initialName), sad::kPlainTextFormat, ProfileName(record));
    } else {
      initialName[0] = 0;
    }
    OpenTextEntry(textEntry, ownRequest.ownerWord, 1, initialName, enteredName, int32_t(sizeof(enteredName)),
                  sad::kProfileNameMaxChars, 0);
    // Keeps this panel from taking buttons during name entry. UpdateLive puts the full mask back
    // when the entry ends; without that the menu would stay deaf to them.
    input.buttonMask = 0;
  }
  CallRigInputSlotB(GetPresentedCameraRig(), 0);
  if (host != nullptr) host->modal = 1;
  RequestHmclState(8);
  RequestHmclMode(0, 1);
  ResetHmclTargets();
}

void ProfileMenuPanel::Confirm() {
  if (mode == kProfileIdle) {
    const int32_t i = input.axisA.cursor;
    if (i < 0 || i > 6 || itemFlags[i].enabled == 0) return;
    switch (i) {
      case 0:
        // No keyboard could be made: the name cannot be entered.
        if (textEntry != nullptr) SetProfileMenuMode(kProfileTextEntry);
        break;
      case 1:
        // The current key travels in params[0], which the category list uses to place its cursor
        // on the present choice.
        nextRequest.params[0] = kind20Key;
        LeavePanel(this, 20, 0);
        break;
      case 2:
        nextRequest.params[0] = kind21Key;
        LeavePanel(this, 21, 0);
        break;
      case 3:
        LeavePanel(this, 22, 0);
        break;
      case 4:
        LeavePanel(this, 23, 0);
        break;
      case 5:
        if (detailView != nullptr) SetProfileMenuMode(kProfileDetailView);
        break;
      case 6:
        MoveForward();
        break;
      default:
        break;
    }
  } else if (mode == kProfileDetailView) {
    SetProfileMenuMode(kProfileIdle);
  }
}

void ProfileMenuPanel::Back() {
  if (mode == kProfileIdle) {
    LeavePanel(this, 1, 1);
  } else if (mode == kProfileDetailView) {
    SetProfileMenuMode(kProfileIdle);
  }
}

void ProfileMenuPanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor;
  if (c >= 0 && c < 7) SetHmclTargetById(sad::kProfileMenuItems[c].hmclTarget, 1);
}

void ProfileMenuPanel::InputUpdate() {
  if (mode != kProfileTextEntry) ScreenSetAPanel::InputUpdate();
}

void ProfileMenuPanel::UpdateLive() {
  RefreshProfileMenu();
  // Any non-zero status ends the entry, but only 1 stores the name; other values leave the record
  // untouched. Going back to idle below keeps this block from running again on the next update.
  if (mode == kProfileTextEntry && textEntry != nullptr && GetTextEntryStatus(textEntry) != 0) {
    input.buttonMask = scd::kFullButtonMask;
    if (GetTextEntryStatus(textEntry) == 1) {
      if (uint8_t* record = ProfileRecord()) {
        // The whole field is cleared first, so that a shorter name leaves
        // nothing of the one before it (the default name) in the saved record.
        std::memset(ProfileName(record), 0, IdRecordLayout::kNameSize);
        CopyStringSafe(ProfileName(record), IdRecordLayout::kNameSize, enteredName);
        SetProfileChanged(1);
      }
    }
    SetProfileMenuMode(kProfileIdle);
  }
  PanelDrawStepA(this);
}

void ProfileMenuPanel::OnOpeningState() {
  if (GetCurrentStateModule() == nullptr) return;
  RefreshProfileMenu();
  PanelDrawStepB(this);
}

void ProfileMenuPanel::RefreshProfileMenu() {
  float normal[3], dim[3], tint[3];
  pe::RecordColour(sad::kColourNormal, scd::kTintScale, normal);
  pe::RecordColour(sad::kColourDim, scd::kTintScale, dim);
  // The colour factors of the whole display are dimmed while the detail view or the name entry is
  // in front.
  const float* frame = mode == kProfileIdle ? normal : dim;
  if (display != nullptr) {
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t c = 0; c < 3; ++c) display->colourFactors[c] = frame[c];
  }
  uint8_t* record = ProfileRecord();
  const float grey = PanelFadeTint(this);
  const int32_t cursor = input.axisA.cursor;
  for (int32_t i = 0; i < 7; ++i) itemFlags[i].selected = cursor == i ? 1 : 0;
  for (int32_t i = 0; i < 7; ++i) {
    const sad::ProfileItemRow& r = sad::kProfileMenuItems[i];
    const int32_t s = itemFlags[i].selected;
    const float* colour = itemFlags[i].enabled != 0 ? normal : dim;
    pe::SetHidden(display, r.normalElement, s);
    pe::SetHidden(display, r.highlightElement, s == 0 ? 1 : 0);
    // The highlight follows the fade only while the menu has control; in the other modes it holds
    // one fixed tint.
    if (mode == kProfileIdle) {
      pe::SetGrey(display, r.highlightElement, grey);
    } else {
      pe::SetTint(display, r.highlightElement, normal[0], normal[1], normal[2]);
    }
    pe::SetHidden(display, r.tintElement, 0);
    pe::SetTint(display, r.tintElement, colour[0], colour[1], colour[2]);
    pe::SetHidden(display, r.textElement, 0);
    pe::SetTint(display, r.textElement, colour[0], colour[1], colour[2]);
    if (i == 0) {
      FormatString(nameText, sizeof(nameText), sad::kPlainTextFormat,
                   record != nullptr ? ProfileName(record) : "");
      pe::SetText(display, r.textElement, nameText);
    }
    // Row 6 has its own colour pair, which replaces the tint set above and so must come after it.
    if (i == 6 && r.tintElement >= 0) {
      pe::RecordColour(s != 0 ? sad::kColourSelectedExtra : sad::kColourExtra, scd::kTintScale, tint);
      pe::SetTint(display, r.tintElement, tint[0], tint[1], tint[2]);
    }
  }
}
