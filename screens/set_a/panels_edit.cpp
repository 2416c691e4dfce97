/*
 * Runs three menus that pick a part of the item in a slot, pick how to edit it, and edit its
 * colour and level. They pass choices on through the ItemSelection words: 0 is the slot, 1 the
 * item, 6 the edit mode, 7 the part position and 8 the turn value. These words are stored before a
 * panel leaves, since the next one reads them in its constructor. The colour panel edits float
 * work values and marks them pending; its per-frame update commits them to the slot's record, and
 * a copy taken at construction lets Back undo that.
 */
#include "screens/set_a/panels_edit.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/math/saturating_truncate.h"
#include "engine/records/player_records.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/text/string_utils.h"
#include "match/state/game_state_singleton.h"
#include "match/state/item_record.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "screens/set_a/panel_item_lists.h"
#include "screens/set_a/panels_lists.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/panel_elements.h"
#include "screens/set_common/screen_set_common_data.h"
#include "screens/set_common/screen_set_helpers.h"
#include "screens/set_common/shared_routines.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"

namespace sad = set_a_data;
namespace scd = screen_set_common_data;
namespace pe = panel_elements;

namespace {

float TurnStart() {
  // Word 8 holds the float's bit pattern, not a rounded number. StoreTurn copies the bytes the
  // same way, so fractions pass from panel to panel unchanged.
  const int32_t bits = ItemSelectionWord(8);
  float v;
  std::memcpy(&v, &bits, sizeof(v));
  return v;
}

void StoreTurn(float v) {
  int32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  SetItemSelectionWord(8, bits);
}

// Key 1 of the table: the turn value, running from its start to its end
// over the frames, from the value carried in.
void StartTurnKey(ScreenSetAPanel* p) {
  SetFloatParamKey(&p->params, 1, sad::kTurnFrom, sad::kTurnTo, sad::kTurnFrames);
  p->params.keys[1].current = TurnStart();
}

// The header of kinds 15 and 16 and the item info block.
void BindEditHeader(ScreenSetAPanel* p, int32_t layoutGroup, char* levelText, char* countText,
                    char* positionText) {
  // Shows at most one of the four layout groups. A layoutGroup of 4, which EditPartPanel passes
  // when it has no rows, matches no k and leaves all four hidden.
  for (int32_t k = 0; k < 4; ++k)
    pe::SetGroupHidden(p->display, sad::kEditLayoutGroups[k], k == layoutGroup ? 0 : 1);
  const int32_t slot = ItemSelectionWord(0);
  BindSlotTitle(p, slot, sad::kEditHeaderImage, sad::kEditSlotNameA, sad::kEditSlotNameB);
  BindItemInfoBlock(p, slot, ItemSelectionWord(1), ItemSelectionWord(2), levelText);
  BindCountAndPosition(p, ItemSelectionWord(5), sad::kEditCount, countText, sad::kEditPosition, positionText);
}

// Counted anew at each call rather than kept by the panels, so that Back goes by the parts the
// slot has at that moment.
PartCount PartsOfSlot(int32_t slot) {
  PartCount a;
  ClearPartCount(&a);
  CountEntryParts(GetCurrentStateModule(), &a, slot);
  return a;
}

// The object's four floats (words 5..8), big-endian as the actor's
// parameters read them.
void WriteRowFloats(PanelRowObject* o, float w5, float w6, float w7, float w8) {
  StoreBEFloat(o->values + 0, w5);
  StoreBEFloat(o->values + 4, w6);
  StoreBEFloat(o->values + 8, w7);
  StoreBEFloat(o->values + 12, w8);
}

// Binds (holder) or releases (null) the actor's parameter named by the
// object for (list slot, part).
void BindRowObject(PanelRowObject* o, int32_t slot, int32_t part, bool bind) {
  BindCurrentActorParam(GetCurrentStateDirector(), uint32_t(slot), uint32_t(part), o->name,
                        bind ? &o->holder : nullptr);
}

}  // namespace

// The low byte is taken, which is not a clamp: a scaled product of 255.9 gives 255, but 300 gives
// 44 (300 - 256).
uint8_t ColourComponentByte(float value) {
  return uint8_t(uint64_t(TruncateSaturating64(value * sad::kColourOut)) & 0xFFu);
}

// Entry 3 gives row 1. The 4 is one past the last value row, so paintNumbers, which leaves out the
// row it is given, then leaves out none and dims all four numbers.
int32_t ValueRowForCursor(int32_t cursor) { return cursor >= 2 && cursor <= 5 ? cursor - 2 : 4; }

// Turns a part number into its position among the item's part bytes, which count from 1. With
// bytes {3, 1, 0, 0}, part 2 is found at position 0 and part 0 at position 1; a 0 byte wraps to
// 255 and matches no part.
int32_t FindItemPartSlot(int32_t p) {
  // The unsigned compare also turns away negative numbers, since -1 becomes a value far above 4.
  if (uint32_t(p) >= 4) return -1;
  const uint8_t* r = FindCatalogueExtra(GetStateGlobalA(), 0, ItemSelectionWord(1));
  if (r == nullptr) return -1;
  for (int32_t i = 0; i < 4; ++i)
    if (uint8_t(r[CatalogueExtraLayout::kPartNumbers + size_t(i)] - 1) == uint8_t(p)) return i;
  return -1;
}

// ---- The edit mode panel (kind 15) -----------------------------------------

EditModePanel::EditModePanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  ownRequest.panelId = sad::kEntryEditMode;
  input.axisA = ListenerAxis{0, 2, 1, 1};
  const int32_t slot = ItemSelectionWord(0);
  const PartCount a = PartsOfSlot(slot);
  // Without parts neither mode can be chosen. With parts but a catalogue cell count of 0 for the
  // slot, only the second entry, which leads to panel 18, is turned off.
  if (a.PartTotal == 0) {
    modeEntries[0].enabled = 0;
    modeEntries[1].enabled = 0;
  } else if (GetCatalogueCellCount(GetStateGlobalA(), 1, slot) == 0) {
    modeEntries[1].enabled = 0;
  }
  // The row objects and keys come before BindEditModeDisplay, whose first refresh already uses
  // highlightObjects and key 1.
  CreateRowObjects(this);
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  StartTurnKey(this);
  BindEditModeDisplay();
  input.holdState = 0;
  EnterHmclPanelState();
  SetHmclTargetById(sad::kModeChoices[0].hmclTarget, 0);
  AddInfoImagesToSlotTable(this, sad::kEditHeaderImage);
}

EditModePanel::~EditModePanel() {
  // The running turn is passed on only with stateFlag 0 and part position 0. In the other cases
  // kSliderFillA is stored, and the next StartTurnKey begins from that.
  const bool carry = stateFlag == 0 && ItemSelectionWord(7) == 0;
  StoreTurn(carry ? GetFloatParamKeyFloat(&params, 1) : sad::kSliderFillA);
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

void EditModePanel::BindEditModeDisplay() {
  if (gScreenSetAController == nullptr) return;
  // Group 0 is the layout that EditPartPanel uses for two rows, which fits the two modes here.
  BindEditHeader(this, 0, levelText, countText, positionText);
  RefreshDisplay();
}

void EditModePanel::RefreshModeLook() {
  const float grey = PanelFadeTint(this);
  const int32_t c = input.axisA.cursor;
  // The cursor goes into the selected flags first, as the elements are drawn from them: of the
  // normal and the highlight element, one is hidden and the other shown. A disabled entry can
  // still be selected; its label is dimmed and Confirm refuses it.
  for (int32_t j = 0; j < 2; ++j) modeEntries[j].selected = c == j ? 1 : 0;
  for (int32_t j = 0; j < 2; ++j) {
    const sad::SubMenuRow& r = sad::kModeChoices[j];
    pe::SetHidden(display, r.normalElement, modeEntries[j].selected);
    pe::SetHidden(display, r.highlightElement, 1 - modeEntries[j].selected);
    pe::SetGrey(display, r.highlightElement, grey);
    pe::SetHidden(display, r.labelElement, 0);
    pe::SetTextId(display, r.labelElement, r.textId);
    pe::SetTintFromRecord(display, r.labelElement,
                          modeEntries[j].enabled != 0 ? sad::kColourNormal : sad::kColourDim,
                          scd::kTintScale);
  }
}

void EditModePanel::UpdateEditModeHighlight() {
  const int32_t part = ItemSelectionWord(7);
  // EditPartPanel::Back stores -1 for no part. The test keeps such a value from indexing
  // highlightObjects.
  if (part < 0 || part > 3) return;
  const float c = sad::kHighlightBase;
  for (int32_t i = 0; i < 2; ++i) {
    // Each part has two neighbouring objects: part 2 uses 4 and 5. If one is missing, the other is
    // still handled.
    PanelRowObject* e = highlightObjects[2 * part + i];
    if (e == nullptr) continue;
    BindRowObject(e, ItemSelectionWord(0), part, true);
    const float v = GetFloatParamKeyFloat(&params, 1);
    const float k = sad::kHighlightGain;
    // At v = 0 all four floats equal the base. As the turn runs, the first two become the base
    // less v, the third changes by kHighlightGain times v, and the last stays at the base.
    WriteRowFloats(e, c - v, c - v, std::fma(k, v, c), c);
  }
}

void EditModePanel::RefreshDisplay() {
  RefreshModeLook();
  UpdateEditModeHighlight();
}

void EditModePanel::Confirm() {
  const int32_t k = input.axisA.cursor;
  if (k < 0 || k > 1 || modeEntries[k].enabled == 0) return;
  // The first entry stores mode 0 and opens the colour panel, the second stores mode 2 and opens
  // panel 18. Either replaces the mode 3 that EditPartPanel::Confirm leaves for a part.
  SetItemSelectionWord(6, k == 0 ? 0 : 2);
  LeavePanel(this, k == 0 ? 17 : 18, 0);
}

void EditModePanel::Back() {
  const PartCount s = PartsOfSlot(ItemSelectionWord(0));
  // With fewer than two parts the part panel would offer no real choice, so Back skips it and goes
  // to panel 9.
  LeavePanel(this, int32_t(s.GrandTotal) < 2 ? 9 : 16, 1);
}

void EditModePanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor;
  if (c >= 0 && c < 2) SetHmclTargetById(sad::kModeChoices[c].hmclTarget, 1);
}

// ---- The edit part panel (kind 16) -------------------------------------------

EditPartPanel::EditPartPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  // PartEntry starts out enabled, and Confirm tests the cursor against 5, not against rowCount.
  // Clearing the flags makes it refuse the rows that the loop below does not fill.
  for (PartEntry& e : rows) e.enabled = 0;
  ownRequest.panelId = sad::kEntryEditPart;
  const PartCount a = PartsOfSlot(ItemSelectionWord(0));
  // Offered parts are packed from the top without gaps. With flags for parts 0 and 2 and for the
  // extra target, the rows hold the values 0, 2 and 4, rowCount is 3 and layoutVariant becomes 1.
  // A row index is therefore not a part number; the part has to be read from value.
  for (int32_t v = 0; v < 5; ++v) {
    const uint32_t flag = v < 4 ? a.PartFlag[v] : a.ExtraPartFlag;
    if (flag == 0) continue;
    rows[rowCount] = PartEntry{1, 0, v};
    ++rowCount;
  }
  // One row has no layout of its own: it takes the two-row layout.
  layoutVariant = rowCount >= 2 && rowCount <= 5 ? rowCount - 2 : (rowCount == 1 ? 0 : 4);
  std::string offered;
  for (int32_t k = 0; k < rowCount; ++k) offered += " " + std::to_string(rows[k].value);
  EngineLog().debug(LOGLINE_SET_A_PART_MENU "{}" LOGLINE_SET_A_PART_MENU_OFFERS "{} rows:{}{}",
                    ItemSelectionWord(0), rowCount, offered, ScriptFrameNote());
  CreateRowObjects(this);
  // The cursor range is rowCount, so this has to wait until the rows are filled.
  input.axisA = ListenerAxis{0, rowCount, 1, 1};
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  StartTurnKey(this);
  BindEditPartDisplay();
  input.holdState = 0;
  EnterHmclPanelState();
  // Without rows, rows[0].value is still 5, the unset mark, which must not index kPartOptions.
  if (rowCount > 0) SetHmclTargetById(sad::kPartOptions[rows[0].value][1], 0);
  AddInfoImagesToSlotTable(this, sad::kEditHeaderImage);
}

EditPartPanel::~EditPartPanel() {
  // Here stateFlag 0 resets the turn to kSliderFillA, and any other value passes the running turn
  // on.
  StoreTurn(stateFlag == 0 ? sad::kSliderFillA : GetFloatParamKeyFloat(&params, 1));
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

void EditPartPanel::BindEditPartDisplay() {
  if (gScreenSetAController == nullptr) return;
  BindEditHeader(this, layoutVariant, valueText, countText, positionText);
  RefreshDisplay();
}

void EditPartPanel::RefreshEditPartRows() {
  const float g = PanelFadeTint(this);
  const int32_t c = input.axisA.cursor;
  // UpdatePartRows finds the current row by these flags, which is why RefreshDisplay calls this
  // method first.
  for (int32_t k = 0; k < rowCount; ++k) rows[k].selected = k == c ? 1 : 0;
  // Variant 4 stands for an empty menu and has no rows in kPartRowLayouts, so it must not be used
  // as an index.
  if (rowCount < 1 || layoutVariant < 0 || layoutVariant > 3) return;
  for (int32_t k = 0; k < rowCount; ++k) {
    // The elements go by row, the text by the part number in value. A part therefore moves up when
    // an earlier one is not offered.
    const sad::PartRow& r = sad::kPartRowLayouts[layoutVariant][k];
    pe::SetHidden(display, r.normalElement, rows[k].selected);
    pe::SetHidden(display, r.highlightElement, rows[k].selected == 0 ? 1 : 0);
    pe::SetGrey(display, r.highlightElement, g);
    pe::SetHidden(display, r.nameElement, 0);
    pe::SetTextId(display, r.nameElement, sad::kPartOptions[rows[k].value][0]);
    pe::SetTintFromRecord(display, r.nameElement, rows[k].enabled != 0 ? sad::kColourNormal : sad::kColourDim,
                          scd::kTintScale);
  }
}

void EditPartPanel::UpdatePartRows() {
  // If no row is selected, sel stays 0 and the first row counts as the current one.
  int32_t sel = 0;
  for (int32_t i = 0; i < 5; ++i) {
    if (rows[i].selected != 0) {
      sel = i;
      break;
    }
  }
  const float base = sad::kSliderFillB, spread = sad::kTurnSpread;
  const int32_t slot = ItemSelectionWord(0);
  // The rows of the offered parts (with gaps, part numbers and entry
  // numbers differ).
  for (int32_t k = 0; k < rowCount; ++k) {
    const int32_t j = rows[k].value;
    // Value 4 has no row objects. When it is under the cursor, no j equals it, so the objects of
    // the offered parts are all released.
    if (j < 0 || j > 3) continue;
    for (int32_t o = 0; o < 2; ++o) {
      PanelRowObject* object = highlightObjects[2 * j + o];
      if (object == nullptr) continue;
      // Two numberings meet here: objects go by part number, the actor's parameter by position.
      // With part bytes {3, 1, 0, 0}, part 2 uses objects 4 and 5 but binds at position 0.
      const int32_t pos = FindItemPartSlot(j);
      if (rows[sel].value == j) {
        BindRowObject(object, slot, pos, true);
        const float v = GetFloatParamKeyFloat(&params, 1);
        WriteRowFloats(object, base - v, base - v, spread * v + base, base);
      } else {
        // Releasing the parts off the cursor ends the binding left from an earlier selection;
        // without it, parts passed over would stay bound.
        BindRowObject(object, slot, pos, false);
      }
    }
  }
}

void EditPartPanel::RefreshDisplay() {
  RefreshEditPartRows();
  UpdatePartRows();
}

void EditPartPanel::Confirm() {
  const int32_t k = input.axisA.cursor;
  if (k < 0 || k >= 5 || rows[k].enabled == 0) return;
  const int32_t v = rows[k].value;
  if (v == 4) {
    // The extra target has a single colour, so there is no mode to pick: mode 1 and index 0 are
    // fixed and the colour panel opens directly.
    SetItemSelectionWord(6, 1);
    SetItemSelectionWord(7, 0);
    LeavePanel(this, 17, 0);
  } else if (v >= 0 && v <= 3) {
    // Mode 3 says that a part is chosen but no mode yet. Word 7 gets the part's position in the
    // item, not the part number v, because the colours and marks of the slot's record are indexed
    // by it.
    SetItemSelectionWord(6, 3);
    SetItemSelectionWord(7, FindItemPartSlot(v));
    EngineLog().debug(LOGLINE_SET_A_PART_MENU_TAKES({}, {}) "{}", v, ItemSelectionWord(7), ScriptFrameNote());
    LeavePanel(this, 15, 0);
  }
}

void EditPartPanel::Back() {
  // Takes the part choice back: with -1 in word 7, the range checks in the other panels find no
  // part.
  SetItemSelectionWord(6, 3);
  SetItemSelectionWord(7, -1);
  LeavePanel(this, 9, 1);
}

void EditPartPanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor;
  if (c >= 0 && c < rowCount) SetHmclTargetById(sad::kPartOptions[rows[c].value][1], 1);
}

// ---- The colour edit panel (kind 17) --------------------------------------------

namespace {

// A packed colour word's red, green and blue bytes (its bytes are alpha,
// red, green, blue) times the byte scale.
void ColourFromWord(const uint8_t* word, float out[3]) {
  for (int32_t c = 0; c < 3; ++c) out[c] = float(word[1 + c]) * scd::kColourByteScale;
}

// The preset colour word of the edit mode's row (0..2, else 3) of the
// state's colour table at column v as {red, green, blue, alpha}; false
// without a state or for a column past twenty. The block holds three rows:
// row 3 lies past it and reads as a zero word (no colour, no alpha).
bool PresetWord(int32_t editMode, int32_t v, uint32_t out[4]) {
  SlotCatalogue* s = GetStateGlobalA();
  if (s == nullptr || v < 0 || v >= int32_t(kCatalogueBlockRowWords)) return false;
  const int32_t row = uint32_t(editMode) <= 2 ? editMode : 3;
  if (row < int32_t(kCatalogueBlockWords / kCatalogueBlockRowWords)) {
    UnpackBlockWord(s->Block, row, v, out);
  } else {
    for (int32_t k = 0; k < 4; ++k) out[k] = 0;
  }
  return true;
}

// The preset colour's red, green and blue in the work values' scale.
bool PresetColour(int32_t editMode, int32_t v, float out[3]) {
  uint32_t w[4];
  // The output is written only on success, so callers copy it into the work colour just in that
  // case and otherwise keep the colour they had.
  if (!PresetWord(editMode, v, w)) return false;
  for (int32_t c = 0; c < 3; ++c) out[c] = float(w[c]) * scd::kColourByteScale;
  return true;
}

}  // namespace

ColourEditPanel::ColourEditPanel(const PanelRequest* request) : ScreenSetAPanel(request) {
  input.axisA = ListenerAxis{0, 9, 1, 1};
  ownRequest.panelId = sad::kEntryColourEdit;
  // Mode 1 keeps entries 0 (presets), 7 (reset) and 8 (finish). The saved list, the four value
  // rows and the save entry are turned off.
  if (ItemSelectionWord(6) == 1)
    for (int32_t i = 1; i <= 6; ++i) entryStates[i].enabled = 0;
  // No record for the slot: the copy stays cleared.
  std::memset(slotRecordCopy.data(), 0, ItemRecordLayout::kSize);
  // Back writes this copy to the slot to undo the commits made while the panel was open, so it has
  // to be taken before the first of them.
  if (const uint8_t* r = StateSlotRecord(ItemSelectionWord(0))) CopySlotRecord(slotRecordCopy.data(), r);
  // A mark of 0xFF means that the part has no level of its own. It is replaced before
  // LoadColourEditState runs, which would otherwise load it as level 255.
  for (int32_t i = 0; i < 4; ++i)
    if (slotRecordCopy.data()[ItemRecordLayout::kMarks + size_t(i)] == 0xFF)
      SetItemMark(slotRecordCopy.data(), i, ComputeDefaultLevel());
  listMode = 0;
  input.axisA.enabled = 1;
  input.axisB.enabled = 0;
  // Loading comes before FillColourEditInfo, because that call already draws the work values.
  LoadColourEditState();
  SetFloatParamKey(&params, 0, scd::kHighlightStart, scd::kHighlightEnd, scd::kHighlightFrames);
  FillColourEditInfo();
  input.holdState = 0;
  EnterHmclPanelState();
  SetHmclTargetById(sad::kColourEditEntries[0].hmclTarget, 0);
  AddInfoImagesToSlotTable(this, sad::kColourEditInfoName);
}

ColourEditPanel::~ColourEditPanel() {
  WritePanelMemory(gScreenSetAController, kind, 0, input.axisA.cursor);
  EnterHmclIdleState();
}

// Derives a level from the actor's current parameter for the slot and part, held between b below
// and a above. With a = 0, b = -8 and a parameter of -2, (v - a) / b is 0.25, so the result is a
// quarter of kDefaultLevelScale, cut to a whole number.
int32_t ColourEditPanel::ComputeDefaultLevel() const {
  float a = 0.0f, b = 0.0f;
  GetItemParamRange(uint32_t(sad::kDefaultLevelRow), &a, &b);
  float v = GetCurrentActorParam(GetCurrentStateDirector(), uint32_t(ItemSelectionWord(0)),
                                 uint32_t(ItemSelectionWord(7)));
  if (v > a) {
    v = a;
  } else if (v < b) {
    v = b;
  }
  return int32_t(uint64_t(TruncateSaturating64(sad::kDefaultLevelScale * ((v - a) / b))) & 0xFFFFFFFFu);
}

void ColourEditPanel::LoadColourEditState() {
  // The mode picks the colour field and word 7 the place in it, at 4 bytes a colour. Modes 0 and 2
  // share the part's mark as their level, while mode 1 takes a constant. Another mode leaves the
  // work values as they were.
  const int32_t m = ItemSelectionWord(6), k = ItemSelectionWord(7);
  const uint8_t* r = slotRecordCopy.data();
  // A part outside the record's four names no colour of it.
  if (k < 0 || k > 3) return;
  if (m == 0) {
    ColourFromWord(r + ItemRecordLayout::kColours + 4 * size_t(k), workValues.colour);
    workValues.level = float(r[ItemRecordLayout::kMarks + size_t(k)]);
  } else if (m == 1) {
    ColourFromWord(r + ItemRecordLayout::kColourE + 4 * size_t(k), workValues.colour);
    workValues.level = sad::kSingleColourLevel;
  } else if (m == 2) {
    ColourFromWord(r + ItemRecordLayout::kSubColours + 4 * size_t(k), workValues.colour);
    workValues.level = float(r[ItemRecordLayout::kMarks + size_t(k)]);
  }
}

void ColourEditPanel::LoadColourFromEntry(const uint8_t* s) {
  if (s == nullptr) return;
  // A saved entry keeps each component in a 32-bit big-endian word. Offsets 3, 7 and 11 are the
  // low bytes, which are enough for the values 0 to 255 that UpdateLive stores.
  for (int32_t c = 0; c < 3; ++c) workValues.colour[c] = float(s[4 * c + 3]) * scd::kColourByteScale;
}

void ColourEditPanel::ResetColourEditValues() {
  const int32_t m = ItemSelectionWord(6), i = ItemSelectionWord(7);
  if (m < 0 || m > 2 || i < 0 || i > 3) return;
  // Mode 2 takes its defaults from the record named by word 3, the other modes from that of the
  // item in word 1.
  const uint8_t* r = FindCatalogueExtra(GetStateGlobalA(), m == 2 ? 1 : 0, ItemSelectionWord(m == 2 ? 3 : 1));
  if (r == nullptr) return;
  // The record is 40 bytes: a colour or level byte past it is not read.
  auto byteAt = [r](size_t n, uint8_t* out) {
    if (n >= CatalogueExtraLayout::kSize) return false;
    *out = r[n];
    return true;
  };
  // Mode 0 at part 1 starts at byte 17, mode 1 at index 0 at byte 30, and mode 2 at byte 13
  // whatever the part.
  const size_t first = m == 0 ? 13 + 4 * size_t(i) : (m == 1 ? 30 + 4 * size_t(i) : 13);
  uint8_t bytes[3];
  // All three bytes are read before one is stored, so a colour that does not fit leaves colour and
  // level untouched. Mode 1 with index 2 would need bytes 38 to 40, but the last byte is 39, so it
  // returns here.
  if (!byteAt(first, &bytes[0]) || !byteAt(first + 1, &bytes[1]) || !byteAt(first + 2, &bytes[2])) return;
  for (int32_t c = 0; c < 3; ++c) workValues.colour[c] = float(bytes[c]) * scd::kColourByteScale;
  if (m == 1) {
    workValues.level = sad::kSingleColourLevel;
  } else {
    uint8_t level = 0;
    // As in the slot's marks, 0xFF asks for the computed level.
    if (byteAt(34 + size_t(i), &level))
      workValues.level = float(level == 0xFF ? ComputeDefaultLevel() : level);
  }
}

void ColourEditPanel::SetColourEditListMode(int32_t mode) {
  // Mode 0 is the menu, 1 the list or range of the entry under the cursor, 2 the choice of a place
  // to save to. One axis is active at a time: axisA for the menu, axisB for what it opens.
  listMode = mode;
  if (mode == 0) {
    input.axisA.enabled = 1;
    input.axisB.enabled = 0;
  } else if (mode == 1) {
    input.axisA.enabled = 0;
    const int32_t e = input.axisA.cursor;
    if (e == 0) {
      // The list opens at the place last confirmed in it.
      input.axisB = ListenerAxis{workValues.choiceA, 10, 1, 1};
    } else if (e == 1) {
      input.axisB = ListenerAxis{workValues.choiceB, 10, 1, 1};
    } else if (e >= 2 && e <= 5) {
      const sad::ColourRangeSpec& r = sad::kColourRanges[e - 2];
      const float value = e - 2 < 3 ? workValues.colour[e - 2] : workValues.level;
      // A range is walked as positions from 0: with minimum 10, maximum 20 and value 14, the axis
      // starts at 4 of 11 positions. SelectionChanged adds the minimum back.
      input.axisB = ListenerAxis{TruncateSaturating(value - r.minimum),
                                 TruncateSaturating(r.maximum - r.minimum) + 1, 0, 1};
    } else {
      input.axisB = ListenerAxis{0, 0, 0, 0};
    }
  } else if (mode == 2) {
    input.axisA.enabled = 0;
    input.axisB = ListenerAxis{0, 10, 1, 1};
  }
}

int32_t ColourEditPanel::ChooseColourEditReturnKind(int32_t flag) const {
  const int32_t m = ItemSelectionWord(6);
  // Flag 0 goes one step back, to the panel that led here. Flag 1, and mode 1 in either case, go
  // past the mode panel: to 9 if the slot has just one part, else to 16. With mode 0, flag 1 and
  // three parts the result is 16.
  if (m == 0 && flag == 0) return 15;
  if (m == 2 && flag == 0) return 18;
  if (m == 1 || m == 0 || m == 2) return PartsOfSlot(ItemSelectionWord(0)).GrandTotal == 1 ? 9 : 16;
  return -1;
}

// An open list or range can be confirmed at any time; the menu and the save list depend on the
// game state's entry.
int32_t ColourEditPanel::CanConfirm() { return listMode == 1 ? 1 : IsGameStateEntrySet(); }

void ColourEditPanel::Confirm() {
  const int32_t e = input.axisA.cursor, v = input.axisB.cursor;
  if (listMode == 0) {
    if (e >= 0 && e <= 5) {
      // Kept before the switch below and later cursor moves change the work values, so that Back
      // can restore them from an open list.
      savedValues = workValues;
      SetColourEditListMode(1);
    }
    switch (e) {
      case 0: {
        float c[3];
        if (PresetColour(ItemSelectionWord(6), v, c)) std::memcpy(workValues.colour, c, sizeof(c));
        applyPending = 1;
        applyDelay = 0;
        break;
      }
      case 1: {
        const uint8_t* s = GetSavedColourEntry(v);
        LoadColourFromEntry(s);
        // LoadColourFromEntry ignores a null entry, but the level is read separately and needs its
        // own test.
        if (s != nullptr) workValues.level = float(LoadBE32(s + 16));
        applyPending = 1;
        applyDelay = 0;
        break;
      }
      case 6:
        // Saving takes two confirms: this one opens the ten places, the next asks the question.
        // UpdateLive writes the entry once the answer is in.
        input.axisB = ListenerAxis{0, 10, 1, 1};
        input.axisA.enabled = 0;
        listMode = 2;
        break;
      case 7:
        // Only the work values change here; the pending flag has UpdateLive carry them to the
        // record like other edits.
        ResetColourEditValues();
        applyPending = 1;
        applyDelay = 0;
        break;
      case 8: {
        // Without the edit flag a message is shown and the panel stays open. With it, the panel
        // leaves; the colour is not written here, as UpdateLive does that.
        if (TestIdFlag(sad::kEditFlagId, 1) == 0) {
          ShowPanelMessage(sad::kNeedsFlagText, 1, kServiceSpecialPanel);
          break;
        }
        if (IsParticipantId(1) != 0) ReleaseParticipantId(1);
        SetProfileChanged(1);
        const int32_t n = ChooseColourEditReturnKind(1);
        if (n != -1) LeavePanel(this, n, 0);
        break;
      }
      default:
        break;
    }
  } else if (listMode == 1) {
    if (e < 0 || e > 5) return;
    // Remembered so that the list opens at this place next time. The commit is then requested
    // without a delay.
    if (e == 0) workValues.choiceA = v;
    if (e == 1) workValues.choiceB = v;
    listMode = 0;
    input.axisA.enabled = 1;
    input.axisB.enabled = 0;
    applyPending = 1;
    applyDelay = 0;
  } else if (listMode == 2) {
    // The mode stays 2 while the question is open, so axisB still names the place that UpdateLive
    // will write to.
    ShowPanelMessage(sad::kColourSaveQuestion, 0, kServiceQuestion);
  }
}

void ColourEditPanel::Back() {
  if (listMode == 0) {
    const int32_t n = ChooseColourEditReturnKind(0);
    // An edit mode without a panel to go back to keeps the panel (a kind
    // -1 would end the set's panels).
    if (n == -1) return;
    nextRequest.direction = 1;
    // Edits reach the slot while the panel is open, so going back has to write the copied record
    // over them.
    ApplySlotRecord(ItemSelectionWord(0), slotRecordCopy.data(), 1);
    nextRequest.kind = n;
    MoveBackward();
  } else if (listMode == 1) {
    if (input.axisA.cursor > 5) return;
    // Brings back the colour, level and remembered choices from before the list was opened. They
    // have to be applied again, since the delay in UpdateLive may already have committed a
    // preview.
    workValues = savedValues;
    applyPending = 1;
    applyDelay = 0;
    listMode = 0;
    input.axisA.enabled = 1;
    input.axisB.enabled = 0;
  } else if (listMode == 2) {
    input.axisB.enabled = 0;
    input.axisA.enabled = 1;
    listMode = 0;
  }
}

void ColourEditPanel::SelectionChanged() {
  PanelHighlightStep(this);
  const int32_t c = input.axisA.cursor, v = input.axisB.cursor;
  // Moving through an open list is a preview in the work values alone. The record follows when the
  // delay in UpdateLive runs out or the list is confirmed.
  if (listMode == 1 && c >= 0 && c <= 5) {
    if (c == 0) {
      float col[3];
      if (PresetColour(ItemSelectionWord(6), v, col)) std::memcpy(workValues.colour, col, sizeof(col));
    } else if (c == 1) {
      if (const uint8_t* e = GetSavedColourEntry(v)) {
        for (int32_t k = 0; k < 3; ++k)
          workValues.colour[k] = float(int32_t(LoadBE32(e + 4 * k))) * scd::kColourByteScale;
        workValues.level = float(LoadBE32(e + 16));
      }
    } else if (c >= 2 && c <= 4) {
      // The reverse of the mapping in SetColourEditListMode: position 4 with a minimum of 10 gives
      // 14.
      workValues.colour[c - 2] = float(v) + sad::kColourRanges[c - 2].minimum;
    } else if (c == 5) {
      workValues.level = float(v) + sad::kColourRanges[3].minimum;
    }
  }
  if (c >= 0 && c < 9) SetHmclTargetById(sad::kColourEditEntries[c].hmclTarget, 1);
}

// Returns 0 without a state module or a record, or when PrepareSlotRun gives 0. Otherwise it
// returns 1, even if the edit changed nothing.
int32_t ColourEditPanel::CommitColourEdit() {
  StateModule* s = GetCurrentStateModule();
  if (s == nullptr) return 0;
  const int32_t slot = ItemSelectionWord(0);
  const int32_t q = StateEntryOfSlot(slot);
  const uint8_t* r = StateSlotRecord(slot);
  if (r == nullptr) return 0;
  ItemRecord cur, orig;
  CopySlotRecord(cur.data(), r);
  CopySlotRecord(orig.data(), cur.data());
  int32_t check[7];
  // This runs on the record before the edit, and RunStateChange later gets the same check with the
  // edited record, so the colour must not be set earlier.
  if (PrepareSlotRun(gScreenSetAController, check, q, cur.data()) == 0) return 0;
  const uint8_t word[4] = {0xFF, ColourComponentByte(workValues.colour[0]),
                           ColourComponentByte(workValues.colour[1]),
                           ColourComponentByte(workValues.colour[2])};
  const int32_t mode = ItemSelectionWord(6), i = ItemSelectionWord(7);
  const int32_t levelByte = ColourComponentByte(workValues.level);
  // The slot index names one of the record's four parts (the single colour
  // has one, index 0): an index outside them writes nothing.
  if (mode == 0 && i >= 0 && i <= 3) {
    SetItemColour(cur.data(), i, word);
    SetItemMark(cur.data(), i, levelByte);
    // Setting a colour in mode 0 also passes -1 as the part's sub item; mode 2 changes the sub
    // colour and makes no such call.
    SetItemRecordSubItem(cur.data(), i, -1, nullptr);
  } else if (mode == 1 && i == 0) {
    SetItemColourB(cur.data(), i, word);
  } else if (mode == 2 && i >= 0 && i <= 3) {
    SetItemSubColour(cur.data(), i, 0, word);
    SetItemMark(cur.data(), i, levelByte);
  }
  // Comparing the whole records keeps an edit that changes nothing, such as confirming a list
  // without moving, from running a state change.
  const bool changed = std::memcmp(orig.data(), cur.data(), ItemRecordLayout::kSize) != 0;
  if (changed) RunStateChange(q, cur.data(), check, 1);
  EngineLog().debug(LOGLINE_SET_A_COLOUR_EDIT({}) "{}" LOGLINE_SET_A_COLOUR_MODE({}) "{:02X}{:02X}{:02X}{}{}",
                    i, slot, mode, word[1], word[2], word[3], changed ? "" : " (unchanged)",
                    ScriptFrameNote());
  return 1;
}

void ColourEditPanel::UpdateLive() {
  // Starts at kNoDialog so that an answer which never sets d cannot pass for choice 0.
  uint32_t d = sad::kNoDialog;
  const int32_t accepted = TakePanelAnswer(this, &d);
  if (accepted == 1 && d == 0) {
    uint8_t entry[ColourSetLayout::kSize] = {};
    // The entry is five big-endian words: red, green and blue at 0, 4 and 8, alpha at 12 and the
    // level at 16. The readers in this panel rely on these offsets.
    for (int32_t c = 0; c < 3; ++c) StoreBE32(entry + 4 * c, ColourComponentByte(workValues.colour[c]));
    StoreBE32(entry + 12, 255);
    StoreBE32(entry + 16, uint32_t(TruncateSaturating(workValues.level)));
    WriteSavedColourEntry(input.axisB.cursor, entry);
    SetProfileChanged(1);
    listMode = 0;
    input.axisA.enabled = 1;
    input.axisB.enabled = 0;
  }
  RefreshDisplay();
  if (listMode == 1) {
    // Each press restarts the count, so quick moves through a list end in one commit rather than
    // one per step. With a limit of 5, the frame of the press tests 1 and the sixth frame, testing
    // 6, requests the commit.
    if ((input.pressed & sad::kApplyMaskColour) != 0) applyDelay = 1;
    if (applyDelay > 0) {
      const int32_t before = applyDelay;
      applyDelay += 1;
      if (before > sad::kApplyDelayLimit) {
        applyPending = 1;
        applyDelay = 0;
      }
    }
  } else {
    applyDelay = 0;
  }
  // The request waits until there is a state module. It is cleared before the commit, so one that
  // returns 0 is not tried again.
  if (applyPending != 0 && GetCurrentStateModule() != nullptr) {
    applyPending = 0;
    applyDelay = 0;
    CommitColourEdit();
  }
  PanelDrawStepA(this);
}

void ColourEditPanel::RefreshEntryLook() {
  float enabled[3], disabled[3], c33[3], c34[3];
  pe::RecordColour(sad::kColourNormal, scd::kTintScale, enabled);
  pe::RecordColour(sad::kColourDim, scd::kTintScale, disabled);
  const float b = PanelFadeTint(this);
  const int32_t cursor = input.axisA.cursor;
  for (int32_t i = 0; i < 9; ++i) entryStates[i].selected = cursor == i ? 1 : 0;
  for (int32_t i = 0; i < 9; ++i) {
    const sad::SubMenuRow& row = sad::kColourEditEntries[i];
    const int32_t s = entryStates[i].selected;
    // The highlight is for the menu only. Once a list is open, its entry shows the normal element
    // and is told apart by its undimmed label.
    const int32_t hl = s != 0 && listMode == 0 ? 1 : 0;
    int32_t show = entryStates[i].enabled;
    if (listMode == 1 && s == 0) show = 0;
    if (listMode == 2 && i != 6) show = 0;
    pe::SetHidden(display, row.normalElement, hl);
    pe::SetHidden(display, row.highlightElement, 1 - hl);
    pe::SetGrey(display, row.highlightElement, b);
    pe::SetHidden(display, row.labelElement, 0);
    pe::SetTextId(display, row.labelElement, row.textId);
    const float* colour = show != 0 ? enabled : disabled;
    if (i == 8) {
      pe::RecordColour(sad::kColourSelectedExtra, scd::kTintScale, c33);
      pe::RecordColour(sad::kColourExtra, scd::kTintScale, c34);
      // Entry 8 goes by the edit flag and the highlight instead of show, so an open list does not
      // dim it.
      colour = TestIdFlag(sad::kEditFlagId, 1) == 0 ? disabled : (hl != 0 ? c33 : c34);
    }
    pe::SetTint(display, row.labelElement, colour[0], colour[1], colour[2]);
  }
}

void ColourEditPanel::RefreshColourLook() {
  Object2D* d = display;
  float numberColour[3], dim[3];
  pe::RecordColour(sad::kColourNormal, scd::kTintScale, numberColour);
  pe::RecordColour(sad::kColourDim, scd::kTintScale, dim);
  // The marks are all hidden first and at most one is shown again below; otherwise the mark of the
  // previous position would stay visible.
  for (int32_t k = 0; k < 10; ++k) {
    pe::SetHidden(d, sad::kPresetMarkFirst + k, 1);
    pe::SetHidden(d, sad::kSavedMarkFirst + k, 1);
  }
  for (const sad::ColourRangeSpec& row : sad::kColourRanges) pe::SetHidden(d, row.sliderRecordB, 1);
  const int32_t cursor = input.axisA.cursor, position = input.axisB.cursor;
  // A missing hub counts as state 0, which allows the marks.
  const int32_t hubState = gRequestHub != nullptr ? gRequestHub->state : 0;
  if (hubState == 0 || hubState == 5) {
    int32_t mark = -1;
    // The position is added to the first mark's number, so one outside the ten places would reach
    // some other element.
    const bool inList = position >= 0 && position < 10;
    if (listMode == 1) {
      if (cursor == 0 && inList) mark = sad::kPresetMarkFirst + position;
      if (cursor == 1 && inList) mark = sad::kSavedMarkFirst + position;
      if (cursor >= 2 && cursor <= 5) mark = sad::kColourRanges[cursor - 2].sliderRecordB;
    } else if (listMode == 2 && inList) {
      mark = sad::kSavedMarkFirst + position;
    }
    if (mark >= 0) pe::SetHidden(d, mark, 0);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const sad::ColourRangeSpec& row = sad::kColourRanges[i];
    const float v = i < 3 ? workValues.colour[i] : workValues.level;
    // With a range of 0 to 100, a value of 25 and a display span of 10 to 50, t is 0.25 and x is
    // 10 + 0.25 * 40 = 20. Both slider elements get x, so they agree whichever is shown.
    const float t = (v - row.minimum) / (row.maximum - row.minimum);
    const float x = std::fma(t, row.displayHigh - row.displayLow, row.displayLow);
    for (int32_t e : {row.sliderRecordA, row.sliderRecordB}) {
      if (Scene2DElement* el = pe::Element(d, e))
        el->animatedScale =
            Vector4{x, sad::kSliderVectorFillA, sad::kSliderVectorFillA, sad::kSliderVectorFillB};
    }
    FormatString(rangeTexts[i], 8, sad::kNumberFormat, TruncateSaturating(v));
    pe::SetText(d, row.textRecord, rangeTexts[i]);
    pe::SetTint(d, row.textRecord, numberColour[0], numberColour[1], numberColour[2]);
  }
  const int32_t editMode = ItemSelectionWord(6);
  // The swatches get their own colours before the dimming below paints over some of them; in the
  // reverse order the dimming would be lost.
  for (int32_t i = 0; i < 10; ++i) {
    uint32_t out[4];
    if (PresetWord(editMode, i, out)) {
      if (Scene2DElement* el = pe::Element(d, sad::kPresetSwatchFirst + i))
        for (int32_t k = 0; k < 4; ++k) el->tint[k] = float(out[k]) * scd::kTintScale;
    }
    if (const uint8_t* e = GetSavedColourEntry(i)) {
      if (Scene2DElement* el = pe::Element(d, sad::kSavedSwatchFirst + i))
        for (int32_t k = 0; k < 4; ++k) el->tint[k] = float(int32_t(LoadBE32(e + 4 * k))) * scd::kTintScale;
    }
  }
  auto paintGroup = [&](int32_t first) {
    for (int32_t k = 0; k < 10; ++k) pe::SetTint(d, first + k, dim[0], dim[1], dim[2]);
  };
  auto paintNumbers = [&](int32_t except) {
    for (int32_t i = 0; i < 4; ++i)
      if (i != except) pe::SetTint(d, sad::kColourRanges[i].textRecord, dim[0], dim[1], dim[2]);
  };
  if (listMode == 1) {
    if (cursor != 0) paintGroup(sad::kPresetSwatchFirst);
    if (cursor != 1) paintGroup(sad::kSavedSwatchFirst);
    paintNumbers(ValueRowForCursor(cursor));
  } else if (listMode == 2) {
    // While a place to save is being chosen, the saved swatches keep their colours and the presets
    // and numbers are dimmed.
    paintGroup(sad::kPresetSwatchFirst);
    paintNumbers(-1);
  }
  // Mode 1 uses neither saved colours nor value rows, so both are dimmed whichever list is open.
  // This comes last to override the choices above.
  if (editMode == 1) {
    paintGroup(sad::kSavedSwatchFirst);
    paintNumbers(-1);
  }
}

void ColourEditPanel::RefreshDisplay() {
  RefreshEntryLook();
  RefreshColourLook();
}

void ColourEditPanel::FillColourEditInfo() {
  ScreenSetAController* c = gScreenSetAController;
  if (c == nullptr) return;
  const int32_t context = ItemSelectionWord(0), idA = ItemSelectionWord(1), index = ItemSelectionWord(2);
  BindSlotTitle(this, context, sad::kColourEditInfoName, sad::kColourEditSlotNameA,
                sad::kColourEditSlotNameB);
  // The three infoTexts buffers take, in order, the texts that the other panels keep in their
  // level, count and position members.
  BindItemInfoBlock(this, context, idA, index, infoTexts[0]);
  BindCountAndPosition(this, ItemSelectionWord(5), sad::kColourEditCount, infoTexts[1],
                       sad::kColourEditPosition, infoTexts[2]);
  RefreshDisplay();
}
