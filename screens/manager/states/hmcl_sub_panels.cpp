/*
 * Runs two panels that page through texts and one that edits option bytes with a live preview. The
 * paged panels keep little more than a page number: each visible draw looks the texts up again
 * from base ids, so a turn only changes that number. The settings panel works on a private copy of
 * the stored record; a pad step goes from the cursor to the copy, then to the row texts and the
 * running options. Accepting writes the copy to the stored record, and the destructor applies the
 * stored record whichever way the panel closed.
 */
#include "screens/manager/states/hmcl_sub_panels.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "render/views/draw_manager.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/save_image.h"
#include "screens/manager/states/hmcl_menu_parts.h"
#include "screens/manager/states/hmcl_text.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

namespace hd = hmcl_data;

// In texts(texts) the outer name is the member and the inner one the parameter.
HmclPagedPanel::HmclPagedPanel(const Texts& texts, HandlerGroup group, int32_t controller)
    : HmclPanelState(group, controller), texts(texts) {
  // A plain assignment, so it replaces any options the base set; the settings panel adds its
  // option to them with |= instead.
  optionWord = hd::kPanelCursorOptionFlags;
  RequestHmclState(hd::kPanelHmclState);
  ResetHmclTargets();
}

HmclPagedPanel::~HmclPagedPanel() = default;

void HmclPagedPanel::DrawState() { DrawPagedPanel(this); }

void HmclPagedPanel::OnActive() { NamedParamBlock::Update(); }

// The shoulder handlers call the page turns through these virtual methods, so a derived panel can
// replace a turn without touching the pad code.
void HmclPagedPanel::NextPage() { NextPanelPage(this); }

void HmclPagedPanel::PreviousPage() { PreviousPanelPage(this); }

void HmclPagedPanel::OnConfirmPressed() { AcceptPanel(this); }

// Back closes the panel as well; its owner is told it was not accepted.
void HmclPagedPanel::OnCancelPressed() { EnterClosingDismissed(); }

// The row is not used by the paged panels.
HmclStateClassA::HmclStateClassA(HandlerGroup group, int32_t controller, int32_t)
    : HmclPagedPanel({hd::kPanelAHeaderId, hd::kPanelATitleBase, hd::kPanelALineBase, hd::kPanelAPages},
                     group, controller) {}

HmclStateClassB::HmclStateClassB(HandlerGroup group, int32_t controller, int32_t)
    : HmclPagedPanel({hd::kPanelBHeaderId, hd::kPanelBTitleBase, hd::kPanelBLineBase, hd::kPanelBPages},
                     group, controller) {}

// Wraps at kPanelBPages directly. The constructor passes the same constant as texts.pages, so the
// page count in the log agrees with the wrap.
void HmclStateClassB::NextPage() { NextPanelBPage(this); }

void HmclStateClassB::PreviousPage() { PreviousPanelBPage(this); }

namespace {

// Shared by the three Destroy functions. With bit 0 of flags set the block is freed as well; with
// it clear only the destructor runs, and the memory stays with the caller, who gets the same
// pointer back.
template <typename Panel>
Panel* DestroyPanel(Panel* panel, uint32_t flags) {
  if (panel == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(panel, 1);
  panel->~Panel();
  return panel;
}

}  // namespace

HmclStateClassA* DestroyHmclStateClassA(HmclStateClassA* panel, uint32_t flags) {
  return DestroyPanel(panel, flags);
}

HmclStateClassB* DestroyHmclStateClassB(HmclStateClassB* panel, uint32_t flags) {
  return DestroyPanel(panel, flags);
}

// Rebuilds the whole page from panel->page on each call, so no turn has to mark anything as
// changed. Records missing from the scene are skipped one by one.
void RefreshPanelPage(HmclPagedPanel* panel) {
  if (panel == nullptr) return;
  Object2D* o = panel->displayObject;
  for (int32_t id : hd::kPanelHiddenRecords) {
    if (Scene2DElement* e = Object2DElement(o, id)) e->hidden = 1;
  }
  FillRecordSlot(o, hd::kPanelHeaderRecords[0], panel->texts.headerId);
  FillRecordSlot(o, hd::kPanelHeaderRecords[1], panel->texts.headerId);
  // One title per page: page 3 shows text titleBase + 3.
  FillRecordSlot(o, hd::kPanelTitleRecord, panel->texts.titleBase + panel->page);
  for (int32_t i = 0; i < hd::kPanelLines; ++i) {
    const char* t = LookupText(panel->texts.lineBase + hd::kPanelLines * panel->page + i);
    if (FormatString(panel->lineTexts[i], hd::kPanelLineBytes, hd::kPanelLineFormat, t != nullptr ? t : "") <
        0) {
      // Too long for the line: the text cut at a whole character.
      panel->lineTexts[i][0] = 0;
      if (t != nullptr)
        CopyHmclText(nullptr, panel->lineTexts[i], hd::kPanelLineBytes, t, 0, hd::kPanelLineBytes);
    }
    // The style starts as the plain record, which stays in force when ParseTextStyle sets no
    // other. The element gets the pointer that the parse returns, not the start of the buffer.
    int32_t style = hd::kPanelStyleRecordPlain;
    const char* start = ParseTextStyle(panel->lineTexts[i], &style);
    Scene2DElement* e = Object2DElement(o, hd::kPanelFirstLineRecord + i);
    if (e == nullptr) continue;
    e->content = start;
    e->numberShown = 0;
    // The records' words are held big-endian, as every other reader of
    // them takes them.
    const ResourceRecord* record = GetResourceRecord(style);
    // Three words at byte offsets 0, 4 and 8 give the three colour channels. Without a style
    // record each channel is 0.
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t v = record != nullptr ? int32_t(LoadBE32(record->bytes + 4 * c)) : 0;
      e->colour[c] = float(v) * hd::kPanelScale;
    }
    e->hidden = 0;
  }
}

// Refreshes the texts before the opacity test, so lineTexts already holds the current page when
// the fade first passes the threshold.
void DrawPagedPanel(HmclPagedPanel* panel) {
  if (panel == nullptr || panel->visible == 0) return;
  RefreshPanelPage(panel);
  if (panel->displayObject == nullptr) return;
  const float opacity = panel->fade.Current() * hd::kPanelScale;
  if (hd::kPanelDrawThreshold < opacity) {
    ++panel->drawnFrames;
    Draw2DObject(panel->displayObject, hd::kPanelDrawElement, 1, 0);
    // Logs once per page change rather than once per frame; loggedPage starts at -1, so the first
    // page drawn is logged too.
    if (panel->loggedPage != panel->page) {
      panel->loggedPage = panel->page;
      const char* title = LookupText(panel->texts.titleBase + panel->page);
      const char* first = panel->lineTexts[0];
      EngineLog().debug(LOGLINE_PAGED_PANEL_PAGE({}, {}, {}, {}, {}), panel->texts.headerId, panel->page,
                        panel->texts.pages, title != nullptr ? title : "", ParseTextStyle(first, nullptr));
    }
  }
}

namespace {

// Corrects by one page count at most, which is enough because a turn moves by one from a page
// already in range. With ten pages, 9 + 1 = 10 becomes 0 and 0 - 1 = -1 becomes 9.
int32_t Wrap(int32_t page, int32_t pages) {
  if (page >= pages) page -= pages;
  if (page < 0) page += pages;
  return page;
}

}  // namespace

void NextPanelPage(HmclPagedPanel* panel) {
  if (panel != nullptr) panel->page = Wrap(panel->page + 1, panel->texts.pages);
}

void PreviousPanelPage(HmclPagedPanel* panel) {
  if (panel != nullptr) panel->page = Wrap(panel->page - 1, panel->texts.pages);
}

void NextPanelBPage(HmclPagedPanel* panel) {
  if (panel != nullptr) panel->page = Wrap(panel->page + 1, hd::kPanelBPages);
}

void PreviousPanelBPage(HmclPagedPanel* panel) {
  if (panel != nullptr) panel->page = Wrap(panel->page - 1, hd::kPanelBPages);
}

// The selection is only stored for GetPanelSelection to read back; it does not turn the page.
void SetPanelSelection(HmclPagedPanel* panel, int32_t value) {
  if (panel != nullptr) panel->selection = value;
}

int32_t GetPanelSelection(const HmclPagedPanel* panel) { return panel != nullptr ? panel->selection : 0; }

// The input goes off first, so no further press reaches the panel while it fades out.
void AcceptPanel(HmclPagedPanel* panel) {
  if (panel == nullptr) return;
  panel->InputOff();
  FloatParamInitB(&panel->fade);
  SetObjectClosingConfirmed(panel);
}

// Gives the block size for the Construct functions below, which build in place and allocate
// nothing. The code used here must match the constructor then called, since the three classes
// differ in their members; a code other than 0 and 1 gets the size of the settings panel.
uint32_t HmclPanelPageBytes(int32_t code) {
  if (code == 0) return uint32_t(sizeof(HmclStateClassA));
  if (code == 1) return uint32_t(sizeof(HmclStateClassB));
  return uint32_t(sizeof(HmclStateClassC));
}

HmclPanelState* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return memory != nullptr ? new (memory) HmclStateClassA(group, controller, row) : nullptr;
}

HmclPanelState* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return memory != nullptr ? new (memory) HmclStateClassB(group, controller, row) : nullptr;
}

HmclPanelState* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return memory != nullptr ? new (memory) HmclStateClassC(group, controller, row) : nullptr;
}

// The settings panel.

namespace {

namespace mp = hmcl_menu_parts;
constexpr int32_t kRows = hd::kSettingsRows;

bool InRows(int32_t row) { return row >= 0 && row < kRows; }

// Points into the shared record itself, not at a copy, so a write through it changes the stored
// settings. Null when the record store has no statics.
uint8_t* StoredSettings() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr;
}

// The byte is read as signed: 255 comes out as -1. The row must be in range, as it indexes the
// table unchecked.
int32_t RowByte(const HmclStateClassC* panel, int32_t row) {
  return int32_t(int8_t(panel->settings[hd::kSettingsRowBytes[row]]));
}

// The arrow limits of the current row: only a row that does not wrap stops
// at its first and last value.
void ArrowLimits(HmclStateClassC* panel, uint32_t* atFirst, uint32_t* atLast) {
  *atFirst = 0;
  *atLast = 0;
  const int32_t row = panel->CurrentRow();
  // Column 0 of the table is the number of values and column 1 the wrap word. In a row of three
  // values without wrap, value 0 sets atFirst and value 2 sets atLast; a wrapping row leaves both
  // at 0, so both arrows stay visible.
  if (!InRows(row) || hd::kSettingsRowValues[row][1] != 0) return;
  *atFirst = panel->valueWord == 0 ? 1 : 0;
  *atLast = panel->valueWord == panel->valueCount - 1 ? 1 : 0;
}

void HideArrows(HmclStateClassC* panel) {
  for (int32_t s = 0; s < 8; ++s) mp::SetPartHidden(panel->displayObject, hd::kSettingsArrowPart, s, 1);
}

}  // namespace

// The order matters: the cursor row is set before anything asks CurrentRow, the settings are
// copied before the texts are made from them, and FillRowTexts runs before SetupRowValue, which
// reads the enabled words it may clear.
HmclStateClassC::HmclStateClassC(HandlerGroup group, int32_t controller, int32_t row)
    : HmclPanelState(group, controller) {
  // The highlight's own ramp on the base's key 0.
  SetFloatParamKey(&keys, 0, hd::kSettingsHighlightFrom, hd::kSettingsHighlightTo,
                   hd::kSettingsHighlightSteps);
  EvalFloatParamKey(&keys, 0);
  // The row texts and the enabled words are settled later by FillRowTexts; this gives every field
  // a defined value first.
  for (SettingsRow& r : rows) {
    std::memset(r.text, 0, sizeof r.text);
    r.textId = -1;
    r.value = 0;
    r.zeroShowsOff = 1;
    r.enabled = 1;
  }
  optionWord |= hd::kSettingsCursorOption;
  ConfigureCursorRows(this, kRows, InRows(row) ? row : 0);
  // Without a record store the copy stays all zero and the panel still opens.
  std::memset(settings, 0, sizeof settings);
  if (const uint8_t* stored = StoredSettings()) std::memcpy(settings, stored, sizeof settings);
  FillRowTexts(this);
  SetupRowValue(this);
  RefreshRowVisuals(this);
  RequestHmclState(hd::kSettingsState);
  PointTargetAtRow(this, 1);
  HighlightCurrentRow(this);
}

HmclStateClassC::~HmclStateClassC() {
  // Undoes a preview that was not accepted.
  ApplyOptionsRecord(this, StoredSettings());
}

// The cursor runs on the presses gathered by the previous frame's Update, because this frame's
// Update comes last.
void HmclStateClassC::OnActive() {
  PollSettingsFade(this);
  HighlightCurrentRow(this);
  RunSettingsCursor(this);
  // The pads for the next frame's cursor.
  NamedParamBlock::Update();
}

void HmclStateClassC::FadeStep() { ++fadeSteps; }
int32_t HmclStateClassC::CurrentRow() { return cursor; }

// Keeps its own count, value and wrap beside the base's, for RunSettingsCursor to step. With a
// count of 3, a value of 5 or -1 starts at 0; a count of 0 also gives value 0 and leaves nothing
// to step.
void HmclStateClassC::ConfigureRowValues(int32_t count, int32_t value, int32_t wrap) {
  HmclPanelState::ConfigureRowValues(count, value, wrap);
  valueCount = count;
  wrapWord = wrap;
  // A value outside the row's count starts at its first value.
  valueWord = (value >= 0 && value < count) ? value : 0;
}

void HmclStateClassC::DrawState() { DrawSettingsPanel(this); }

HmclStateClassC* DestroyHmclStateClassC(HmclStateClassC* panel, uint32_t flags) {
  return DestroyPanel(panel, flags);
}

// A missing root part counts as editable; only a non-zero session word locks the rows.
uint32_t AreSettingsEditable(const HmclStateClassC*) {
  const GameRootPart* part = GetGameRootPart();
  return part == nullptr || part->onlineSessionWord == 0 ? 1 : 0;
}

// Derives the texts from the private copy, so it must run after each change to that copy. It can
// clear the enabled words but does not set them again: a row locked once stays locked for the life
// of the panel.
void FillRowTexts(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  // Rows 0 and 1 show a text id: only the byte value 1 reads as on, anything else as off.
  for (int32_t r = 0; r < 2; ++r) {
    panel->rows[r].textId =
        panel->settings[hd::kSettingsRowBytes[r]] == 1 ? hd::kSettingsOnText : hd::kSettingsOffText;
  }
  // A textId of -1 tells the draw to use the number formatted here, unless the value is 0 and
  // zeroShowsOff is set.
  for (int32_t r = 2; r < kRows; ++r) {
    SettingsRow& row = panel->rows[r];
    row.textId = -1;
    row.value = RowByte(panel, r);
    FormatString(row.text, sizeof row.text, hd::kSettingsNumberFormat, row.value);
  }
  if (AreSettingsEditable(panel) == 0) {
    for (SettingsRow& row : panel->rows) row.enabled = 0;
  }
}

void SetupRowValue(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  const int32_t r = panel->CurrentRow();
  if (!InRows(r)) return;
  // A disabled row gets a count of 0, and RunSettingsCursor steps no value while the count is 0;
  // this is what makes a locked row read-only.
  const int32_t count = panel->rows[r].enabled != 0 ? hd::kSettingsRowValues[r][0] : 0;
  panel->ConfigureRowValues(count, RowByte(panel, r), hd::kSettingsRowValues[r][1]);
}

void PointTargetAtRow(HmclStateClassC* panel, int32_t argument) {
  if (panel == nullptr) return;
  const int32_t r = panel->CurrentRow();
  if (InRows(r)) SetHmclTargetById(hd::kSettingsRowTargetIds[r], argument);
}

// Puts the arrows back to their resting pair, parts 2 and 6, and shows the bar only on the current
// row if it is enabled. It reads valueWord through ArrowLimits, so SetupRowValue has to run first
// after a row change.
void RefreshRowVisuals(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  const int32_t c = panel->CurrentRow();
  for (int32_t i = 0; i < kRows; ++i) {
    if (i == c && panel->rows[i].enabled != 0) {
      uint32_t atFirst = 0;
      uint32_t atLast = 0;
      ArrowLimits(panel, &atFirst, &atLast);
      HideArrows(panel);
      mp::SetPartHidden(panel->displayObject, hd::kSettingsArrowPart, 2, atFirst);
      mp::SetPartHidden(panel->displayObject, hd::kSettingsArrowPart, 6, atLast);
      mp::SetPartHidden(panel->displayObject, hd::kSettingsRowPart, 29 + i, 0);
      mp::RestartPartState(panel->displayObject, hd::kSettingsArrowPart, 2);
      mp::RestartPartState(panel->displayObject, hd::kSettingsArrowPart, 6);
    } else {
      mp::SetPartHidden(panel->displayObject, hd::kSettingsRowPart, 29 + i, 1);
    }
  }
  // Only the first two rows are recoloured here, by whether they can be edited.
  for (int32_t r = 0; r < 2; ++r) {
    float colour[3];
    mp::ColourOfRecord(panel->rows[r].enabled != 0 ? hd::kMenuColourAvailable : hd::kMenuColourUnavailable,
                       hd::kPanelScale, colour);
    for (int32_t record : hd::kSettingsRowColourRecords[r])
      mp::SetLayoutColour(panel->displayObject, record, colour);
  }
}

// Turns key 0 of the key table into one grey level for all three channels of the current row's
// record; the other rows' records are left as they are.
void HighlightCurrentRow(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  const int32_t c = panel->CurrentRow();
  if (!InRows(c)) return;
  const float v = float(GetFloatParamKeyInt(&panel->keys, 0)) * hd::kPanelScale;
  const float colour[3] = {v, v, v};
  mp::SetLayoutColour(panel->displayObject, hd::kSettingsHighlightRecords + c, colour);
}

// Swaps one arrow of the resting pair for its pressed form: a step down (4) shows part 3 in place
// of 2, a step up (8) shows 7 in place of 6. All eight are hidden first, so the previous pair
// cannot stay visible.
void ShowValueArrows(HmclStateClassC* panel, uint32_t bit) {
  if (panel == nullptr || (bit != 4 && bit != 8)) return;
  uint32_t atFirst = 0;
  uint32_t atLast = 0;
  ArrowLimits(panel, &atFirst, &atLast);
  HideArrows(panel);
  Object2D* o = panel->displayObject;
  if (bit == 4) {
    mp::SetPartHidden(o, hd::kSettingsArrowPart, 3, atFirst);
    mp::SetPartHidden(o, hd::kSettingsArrowPart, 6, atLast);
    mp::RestartPartState(o, hd::kSettingsArrowPart, 3);
    mp::RestartPartState(o, hd::kSettingsArrowPart, 6);
  } else {
    mp::SetPartHidden(o, hd::kSettingsArrowPart, 2, atFirst);
    mp::SetPartHidden(o, hd::kSettingsArrowPart, 7, atLast);
    mp::RestartPartState(o, hd::kSettingsArrowPart, 7);
    mp::RestartPartState(o, hd::kSettingsArrowPart, 2);
  }
}

void OnSettingsCursorEvent(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  const uint32_t e = panel->moved;
  // A row move only loads the new row's value and redraws; it changes no setting, so nothing is
  // applied to the running options.
  if ((e & 3) != 0) {
    SetupRowValue(panel);
    FillRowTexts(panel);
    RefreshRowVisuals(panel);
    PointTargetAtRow(panel, 1);
    EvalFloatParamKey(&panel->keys, 0);
    return;
  }
  const int32_t r = panel->CurrentRow();
  if (!InRows(r) || panel->rows[r].enabled == 0) return;
  if ((e & 4) != 0) {
    ShowValueArrows(panel, 4);
  } else if ((e & 8) != 0) {
    ShowValueArrows(panel, 8);
  }
  if ((e & 12) == 0) return;
  // valueWord has already been stepped, so the copy takes it first; the texts and the preview are
  // then made from the copy. The stored record is untouched until the panel is accepted.
  panel->settings[hd::kSettingsRowBytes[r]] = uint8_t(panel->valueWord);
  FillRowTexts(panel);
  ApplyOptionsRecord(panel, panel->settings);
}

// Resets only the private copy and previews it, so leaving without accepting still brings the
// stored settings back. SetupRowValue must reload valueWord before the arrows are refreshed from
// it.
void RestoreDefaultSettings(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  FillDefaultRecord(panel->settings, 1);
  SetupRowValue(panel);
  FillRowTexts(panel);
  RefreshRowVisuals(panel);
  ApplyOptionsRecord(panel, panel->settings);
}

// The write to the stored record has to happen before the panel is destroyed, because the
// destructor applies that record; afterwards it would bring back the old settings.
void AcceptSettings(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  uint8_t* stored = StoredSettings();
  if (stored != nullptr && std::memcmp(stored, panel->settings, sizeof panel->settings) != 0) {
    std::memcpy(stored, panel->settings, sizeof panel->settings);
  }
  panel->InputOff();
  FloatParamInitB(&panel->fade);
  SetObjectClosingConfirmed(panel);
}

// Leaves the stored record alone, so the destructor's apply undoes the preview. It closes as
// AcceptSettings does except for the dismissed answer.
void CancelSettings(HmclStateClassC* panel) {
  if (panel == nullptr) return;
  panel->InputOff();
  FloatParamInitB(&panel->fade);
  SetObjectClosingDismissed(panel);
}

uint32_t IsCurrentRowEnabled(HmclStateClassC* panel) {
  if (panel == nullptr) return 0;
  const int32_t r = panel->CurrentRow();
  return InRows(r) && panel->rows[r].enabled != 0 ? 1 : 0;
}

void PollSettingsFade(HmclStateClassC* panel) {
  if (panel != nullptr && panel->fade.active != 0) panel->FadeStep();
}

// Handles at most one move per frame, trying previous row, next row and then the value step. The
// move is finished before accept and back are tested, so a value stepped in the same frame as
// accept is already in the copy that gets stored.
void RunSettingsCursor(HmclStateClassC* panel) {
  if (panel == nullptr || panel->listenState == 0) return;
  const uint32_t pressed = panel->pressed;
  // Any cursor set other than 0 or 1 uses the button masks of set 0.
  const int32_t scheme = (panel->cursorSet == 0 || panel->cursorSet == 1) ? panel->cursorSet : 0;
  const uint32_t* masks = front_end_helpers_data::kButtonMaskTable[scheme];
  panel->moved = 0;
  // Rows stop at both ends. At row 0 the previous button is not taken, and the later tests still
  // get their turn.
  if ((pressed & masks[0]) != 0 && panel->cursor > 0) {
    --panel->cursor;
    panel->moved |= 1;
  } else if ((pressed & masks[2]) != 0 && panel->cursor < panel->itemCount - 1) {
    ++panel->cursor;
    panel->moved |= 2;
  } else if (panel->valueCount > 0 &&
             (pressed & (hd::kSettingsValueDownButton | hd::kSettingsValueUpButton)) != 0) {
    const bool up = (pressed & hd::kSettingsValueUpButton) != 0;
    int32_t v = panel->valueWord + (up ? 1 : -1);
    // With two values and wrap, 1 + 1 = 2 becomes 0 and 0 - 1 becomes 1. Without wrap the value is
    // held at the end, so it equals valueWord and no event is raised.
    if (v < 0) v = panel->wrapWord != 0 ? panel->valueCount - 1 : 0;
    if (v >= panel->valueCount) v = panel->wrapWord != 0 ? 0 : panel->valueCount - 1;
    if (v != panel->valueWord) {
      panel->valueWord = v;
      panel->moved |= up ? 8 : 4;
    }
  }
  if (panel->moved != 0) OnSettingsCursorEvent(panel);
  // The event lasts for this call only; left set, it would still read as a move after it had been
  // handled.
  panel->moved = 0;
  if ((pressed & hd::kMenuAcceptButton) != 0) {
    AcceptSettings(panel);
  } else if ((pressed & hd::kMenuBackButton) != 0) {
    CancelSettings(panel);
  }
}

// Sets each row's parts afresh on every draw: for row 2, part 7 is the plain row, 13 the current
// one, 25 the value and 31 the bar.
void DrawSettingsPanel(HmclStateClassC* panel) {
  if (panel == nullptr || panel->visible == 0 || gDrawManager == nullptr) return;
  // Holds until the function returns, so it covers the draw at the end.
  ScopedDepthOff depthOff;
  Object2D* o = panel->displayObject;
  for (int32_t i = 0; i < kRows; ++i) {
    const bool current = i == panel->CurrentRow();
    mp::SetPartHidden(o, hd::kSettingsRowPart, 5 + i, current ? 1 : 0);
    mp::SetPartHidden(o, hd::kSettingsRowPart, 11 + i, current ? 0 : 1);
    const SettingsRow& row = panel->rows[i];
    const char* text = row.text;
    // A text id wins over the number, and a number of 0 is shown as the off text while
    // zeroShowsOff is set.
    if (row.textId >= 0) {
      text = LookupText(row.textId);
    } else if (row.zeroShowsOff != 0 && row.value == 0) {
      text = LookupText(hd::kSettingsOffText);
    }
    if (Scene2DElement* e = Object2DPartState(o, hd::kSettingsRowPart, 23 + i)) {
      e->content = text;
      e->numberShown = 0;
    }
    char shown[sizeof panel->loggedTexts[i]] = {};
    std::snprintf(shown, sizeof shown, "%s", text != nullptr ? text : "");
    // loggedRows marks rows logged before. Without it a row whose first text is empty would match
    // the zeroed loggedTexts and never be logged.
    if (panel->loggedRows[i] == 0 || std::strcmp(panel->loggedTexts[i], shown) != 0) {
      panel->loggedRows[i] = 1;
      std::memcpy(panel->loggedTexts[i], shown, sizeof shown);
      EngineLog().debug(LOGLINE_SETTINGS_PANEL_ROW({}) "{}\"", i, shown);
    }
    const bool bar = i == panel->CurrentRow() && row.enabled != 0;
    mp::SetPartHidden(o, hd::kSettingsRowPart, 29 + i, bar ? 0 : 1);
  }
  const float opacity = panel->fade.Current() * hd::kMenuOpacityScale;
  if (hd::kPanelDrawThreshold < opacity) mp::DrawElementWithFactor(o, hd::kSettingsElement, opacity);
}
