/*
 * Keeps a two-sided panel on a 2D object up to date and draws it. Each show call reads a record's
 * values, formats its texts into the panel's buffers and writes the results into layout elements
 * addressed by group and index. The hide and colour setters touch those same elements, so a later
 * call overrides an earlier one. A shared fade supplies the alpha at draw time, and a caption
 * state picks which layout nodes are drawn. Missing elements are skipped, so a layout lacking some
 * still works for the rest.
 */
#include "screens/record_screen/record_side_panel.h"

#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/id_queries.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_data.h"
#include "engine/records/record_layouts.h"
#include "engine/text/string_utils.h"
#include "screens/scene_elements.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

namespace {

// The side selects a row in the two-row buffers and is also added to group bases, so a stray value
// would hit other data: side 2 turns kSideValue10Group into 28 + 2 = 30, which is the header group
// of side 0.
bool PanelSideValid(const RecordSidePanel* panel, int32_t side) {
  return panel != nullptr && (side == 0 || side == 1);
}

// Asked afresh at each use and not cached, so the answer can change during the panel's life. With
// no game root part the panel behaves as offline.
bool PanelOnline() {
  const GameRootPart* part = FindGameRootPart();
  return part != nullptr && part->sharedFrameMode != 0;
}

// Element k of element group g, bounded by the group and the element table.
Scene2DElement* PanelGroupElement(Object2D* layout, int32_t group, int32_t k) {
  // The prompt of side 1, for instance, is group 30 + 1 = 31, element 3: the layout needs at least
  // 32 groups and that group at least 4 elements, else the result is null.
  if (layout == nullptr || layout->groupTable == nullptr || group < 0 || group >= layout->groupCount)
    return nullptr;
  const Scene2DGroup& g = layout->groupTable[group];
  if (g.firstElement == nullptr || k < 0 || k >= g.elementCount) return nullptr;
  Scene2DElement* e = g.firstElement + k;
  // A group's own count does not prove that its elements lie inside the object's table, so the
  // pointer is checked against the table too. Without a table this check is skipped.
  if (layout->elementTable != nullptr &&
      (e < layout->elementTable || e >= layout->elementTable + layout->elementCount))
    return nullptr;
  return e;
}

void PanelSetHidden(Object2D* layout, int32_t group, int32_t k, uint32_t hidden) {
  if (Scene2DElement* e = PanelGroupElement(layout, group, k)) e->hidden = hidden;
}

// An element shows either text or a number; clearing numberShown makes a reused element switch
// back to text. No copy of the characters is made here, so keep the source valid for as long as
// the element may refer to it.
void PanelSetText(Scene2DElement* e, const char* text) {
  if (e == nullptr) return;
  e->content = text;
  e->numberShown = 0;
}

void PanelSetNumber(Scene2DElement* e, int32_t value) {
  if (e == nullptr) return;
  e->numberValue = value;
  e->numberShown = 1;
}

// SetColourElementRGB: the three colour components of a group element.
void PanelSetColour(Object2D* layout, int32_t group, int32_t k, const float colour[3]) {
  if (Scene2DElement* e = PanelGroupElement(layout, group, k)) {
    for (int32_t c = 0; c < 3; ++c) e->tint[c] = colour[c];
  }
}

// The record holds three big-endian 32-bit integers at byte offsets 0, 4 and 8, each scaled to a
// float. A missing record gives 0 for all three components, so the output is always filled.
void PanelResourceColour(int32_t record, float out[3]) {
  const ResourceRecord* r = GetResourceRecord(record);
  for (int32_t c = 0; c < 3; ++c) {
    out[c] =
        r != nullptr ? float(int32_t(LoadBE32(r->bytes + 4 * c))) * record_data::kRecordComponentScale : 0.0f;
  }
}

// Steps 3 to 9 of showing a side: the name, the name line, the eleven
// values and the two value texts.
void PanelShowSide(RecordSidePanel* panel, int32_t s, const char* name, const char* second,
                   const int32_t values[11]) {
  Object2D* layout = panel->sidePanelLayout;
  PanelSetText(PanelGroupElement(layout, kSideHeaderGroup + s, kSideChoiceNameElement), name);
  // Goes through the name line's own choice because the record's second text is used just when the
  // side has no name of its own and the panel is offline.
  ShowSideNameLine(panel, s, second);
  PanelSetText(PanelGroupElement(layout, kSideHeaderGroup + s, kSideValueTextAElement), panel->valueTextA[s]);
  PanelSetText(PanelGroupElement(layout, kSideHeaderGroup + s, kSideValueTextBElement), panel->valueTextB[s]);
  // The eleven values are split over two groups: for side 1, values 0 to 9 go to group 22 and
  // value 10 to element 0 of group 29.
  for (int32_t k = 0; k < 10; ++k)
    PanelSetNumber(PanelGroupElement(layout, kSideValuesGroup + s, k), values[k]);
  PanelSetNumber(PanelGroupElement(layout, kSideValue10Group + s, 0), values[10]);
}

}  // namespace

RecordSidePanel::RecordSidePanel(Object2D* layout) : sidePanelLayout(layout) {
  for (int32_t s = 0; s < 2; ++s) {
    EvalFloatParamKey(&promptPulse, s);
    // Each side has its own key in the pulse table, with the side number as key index, so both
    // prompts run the same range and duration.
    SetFloatParamKey(&promptPulse, s, record_data::kRecordDrawThreshold, record_data::kPromptPulseEnd,
                     record_data::kPromptPulseFrames);
    pulseFlag[s] = 0;
    PanelSetHidden(layout, kSideHeaderGroup + s, kSidePromptElement, 1);
    PanelSetHidden(layout, kSideHeaderGroup + s, kSideChoiceNameElement, 0);
    PanelSetHidden(layout, kSideHeaderGroup + s, kSideNameLineElement, 0);
    PanelSetHidden(layout, kSideHeaderGroup + s, kSideSpareElement, 1);
  }
  // Offline the state stays 0, which leaves node 63 out of drawing until the first toggle. The
  // caption text is filled in both cases.
  if (PanelOnline()) captionState = 1;
  FillRecordSlot(layout, kPanelCaptionElement, kCaptionChooseFighter);
  SetPanelMarkersHidden(this, 1);
}

RecordSidePanel* ConstructRecordSidePanel(void* memory, Object2D* layout) {
  return memory != nullptr ? new (memory) RecordSidePanel(layout) : nullptr;
}

// With bit 0 clear only the destructor runs and the block stays with the caller, which suits a
// panel built by placement new in memory owned elsewhere.
RecordSidePanel* DeleteRecordSidePanel(RecordSidePanel* panel, uint32_t flags) {
  if (panel == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(panel, 1);
  panel->~RecordSidePanel();
  return panel;
}

void SetSideNameColour(RecordSidePanel* panel, int32_t side, int32_t highlighted) {
  if (!PanelSideValid(panel, side)) return;
  float colour[3];
  PanelResourceColour(highlighted != 0 ? kSideNameHighlightRecord : kSideNamePlainRecord, colour);
  PanelSetColour(panel->sidePanelLayout, kSideHeaderGroup + side, kSideChoiceNameElement, colour);
  PanelSetColour(panel->sidePanelLayout, kSideHeaderGroup + side, kSideNameLineElement, colour);
}

void SetSideStatsHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden) {
  if (!PanelSideValid(panel, side)) return;
  Object2D* layout = panel->sidePanelLayout;
  SetElementGroupFlags(layout, kSideValuesGroup + side, hidden);
  SetElementGroupFlags(layout, kSideValue10Group + side, hidden);
  // The results group is touched only online; offline it keeps whatever flags it had, for hiding
  // as well as for showing.
  if (PanelOnline()) SetElementGroupFlags(layout, kSideResultsGroup + side, hidden);
  PanelSetHidden(layout, kSideHeaderGroup + side, kSideValueTextAElement, hidden);
  PanelSetHidden(layout, kSideHeaderGroup + side, kSideValueTextBElement, hidden);
}

void SetSidePromptHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden) {
  if (!PanelSideValid(panel, side)) return;
  // The flag mirrors visibility, so PulseSidePrompts leaves a hidden prompt's alpha alone.
  panel->pulseFlag[side] = hidden == 0 ? 1 : 0;
  PanelSetHidden(panel->sidePanelLayout, kSideHeaderGroup + side, kSidePromptElement, hidden);
}

void SetSideNameHidden(RecordSidePanel* panel, int32_t side, uint32_t hidden) {
  if (!PanelSideValid(panel, side)) return;
  PanelSetHidden(panel->sidePanelLayout, kSideHeaderGroup + side, kSideChoiceNameElement, hidden);
  PanelSetHidden(panel->sidePanelLayout, kSideHeaderGroup + side, kSideNameLineElement, hidden);
}

void PulseSidePrompts(RecordSidePanel* panel) {
  if (panel == nullptr) return;
  for (int32_t s = 0; s < 2; ++s) {
    if (panel->pulseFlag[s] == 0) continue;
    if (Scene2DElement* e =
            PanelGroupElement(panel->sidePanelLayout, kSideHeaderGroup + s, kSidePromptElement)) {
      // Only the fourth tint component is written, so the pulse changes the prompt's alpha and
      // keeps its colour.
      e->tint[3] = record_data::kRecordComponentScale * float(GetFloatParamKeyInt(&panel->promptPulse, s));
    }
  }
}

void ToggleSidePanelCaption(RecordSidePanel* panel) {
  if (panel == nullptr) return;
  // Any state other than 1 leads to 1, so an offline panel goes 0, 1, 2, 1, 2 and does not return
  // to 0.
  if (panel->captionState == 1) {
    FillRecordSlot(panel->sidePanelLayout, kPanelCaptionElement, kCaptionSeeRecord);
    panel->captionState = 2;
  } else {
    FillRecordSlot(panel->sidePanelLayout, kPanelCaptionElement, kCaptionChooseFighter);
    panel->captionState = 1;
  }
}

void SetPanelMarkersHidden(RecordSidePanel* panel, uint32_t hidden) {
  if (panel == nullptr) return;
  for (int32_t element : kPanelMarkerElements) {
    if (Scene2DElement* e = Object2DElement(panel->sidePanelLayout, element)) e->hidden = hidden;
  }
}

void ShowSideNameLine(RecordSidePanel* panel, int32_t side, const char* fallback) {
  if (!PanelSideValid(panel, side)) return;
  Scene2DElement* e =
      PanelGroupElement(panel->sidePanelLayout, kSideHeaderGroup + side, kSideNameLineElement);
  if (e == nullptr) return;
  if (CompareStrings(panel->sideName[side], record_data::kNamePlaceholder) != 0) {
    e->content = panel->sideName[side];
  } else {
    e->content = PanelOnline() ? record_data::kNamePlaceholder : fallback;
  }
  e->numberShown = 0;
}

// Attaches the panel's buffers to the elements before any record is shown. The choice name gets
// the placeholder, and the name line takes the side's buffer directly, without the fallback choice
// of ShowSideNameLine.
void BindSideTexts(RecordSidePanel* panel, int32_t side) {
  if (!PanelSideValid(panel, side)) return;
  Object2D* layout = panel->sidePanelLayout;
  const int32_t header = kSideHeaderGroup + side;
  PanelSetText(PanelGroupElement(layout, header, kSideChoiceNameElement), record_data::kNamePlaceholder);
  PanelSetText(PanelGroupElement(layout, header, kSideNameLineElement), panel->sideName[side]);
  PanelSetText(PanelGroupElement(layout, header, kSideValueTextAElement), panel->valueTextA[side]);
  PanelSetText(PanelGroupElement(layout, header, kSideValueTextBElement), panel->valueTextB[side]);
  PanelSetText(PanelGroupElement(layout, kSideResultsGroup + side, 3), panel->ratioTextA[side]);
  PanelSetText(PanelGroupElement(layout, kSideResultsGroup + side, 7), panel->ratioTextB[side]);
}

void ShowSideFromId(RecordSidePanel* panel, int32_t side, int32_t id) {
  if (!PanelSideValid(panel, side)) return;
  const char* name = GetIdRecordName(id);
  const char* second = reinterpret_cast<const char*>(GetIdRecordSecondText(id));
  SetSideStatsHidden(panel, side, 0);
  int32_t values[11];
  // Value numbers 0 to 10 are read as integers here; 11 and 12 are texts and go into the panel's
  // buffers, which must be filled for this side before PanelShowSide attaches them.
  for (int32_t k = 0; k < 11; ++k) values[k] = QueryIdValueAsInt(id, k);
  QueryIdValueText(id, 11, panel->valueTextA[side], kSideValueTextBytes);
  QueryIdValueTextInt(id, 12, panel->valueTextB[side], kSideValueTextBytes);
  PanelShowSide(panel, side, name, second, values);
}

// Same path as ShowSideFromId, but the names point into the record image itself. Keep that image
// alive while the side shows it.
void ShowSideFromRecord(RecordSidePanel* panel, int32_t side, int32_t context, const uint8_t* record) {
  if (!PanelSideValid(panel, side) || record == nullptr) return;
  const char* name = reinterpret_cast<const char*>(record + IdRecordLayout::kName);
  const char* second = reinterpret_cast<const char*>(record + IdRecordLayout::kSecondText);
  SetSideStatsHidden(panel, side, 0);
  int32_t values[11];
  for (int32_t k = 0; k < 11; ++k) values[k] = QueryRecordValueAsInt(record, context, k);
  QueryRecordValueText(record, context, 11, panel->valueTextA[side], kSideValueTextBytes);
  QueryRecordValueTextInt(record, context, 12, panel->valueTextB[side], kSideValueTextBytes);
  PanelShowSide(panel, side, name, second, values);
}

void ShowSideOwnName(RecordSidePanel* panel, int32_t side) {
  if (!PanelSideValid(panel, side)) return;
  // Passing the own name as fallback means the line shows that name offline even if it equals the
  // placeholder.
  ShowSideNameLine(panel, side, panel->sideName[side]);
  PanelSetHidden(panel->sidePanelLayout, kSideHeaderGroup + side, kSideNameLineElement, 0);
}

// Expects six integers. With v = {3, 1, 2, 5, 5, 0}, elements 0 to 2 show 3, 1, 2 and element 3
// the ratio 3 / 4 scaled; elements 4 to 6 show 5, 5, 0 and element 7 the ratio 5 / 10 scaled.
void ShowSideResults(RecordSidePanel* panel, int32_t side, const int32_t* v) {
  if (!PanelSideValid(panel, side) || v == nullptr) return;
  Object2D* layout = panel->sidePanelLayout;
  const int32_t group = kSideResultsGroup + side;
  FormatSideRatio(panel->ratioTextA[side], v[0], v[1]);
  for (int32_t k = 0; k < 3; ++k) PanelSetNumber(PanelGroupElement(layout, group, k), v[k]);
  PanelSetText(PanelGroupElement(layout, group, 3), panel->ratioTextA[side]);
  FormatSideRatio(panel->ratioTextB[side], v[3], v[4]);
  for (int32_t k = 0; k < 3; ++k) PanelSetNumber(PanelGroupElement(layout, group, 4 + k), v[3 + k]);
  PanelSetText(PanelGroupElement(layout, group, 7), panel->ratioTextB[side]);
}

// Repeating the current direction does nothing, so this may be called every frame without
// restarting the fade.
void StartPanelFade(RecordSidePanel* panel, int32_t in) {
  if (panel == nullptr) return;
  if (in != 0) {
    if (panel->fadeDirection == 1) return;
    FloatParamInitA(&panel->panelFade);
    panel->fadeDirection = 1;
  } else {
    if (panel->fadeDirection == 2) return;
    FloatParamInitB(&panel->panelFade);
    panel->fadeDirection = 2;
  }
}

int32_t GetPanelFadeFlag(const RecordSidePanel* panel) {
  return panel != nullptr ? int32_t(panel->panelFade.finished) : 0;
}

// Changes the buffer only. Call ShowSideNameLine afterwards so that the choice between own name,
// placeholder and fallback is made again.
void SetSideName(RecordSidePanel* panel, int32_t side, const char* text) {
  if (!PanelSideValid(panel, side)) return;
  CopyStringSafe(panel->sideName[side], kSideNameBytes, text);
}

const char* GetSideName(const RecordSidePanel* panel, int32_t side) {
  return PanelSideValid(panel, side) ? panel->sideName[side] : nullptr;
}

void FormatSideRatio(char* destination, int32_t a, int32_t b) {
  if (destination == nullptr) return;
  // In 64 bits: two counts near the top of the range must not wrap.
  const int64_t sum = int64_t(a) + int64_t(b);
  float value = record_data::kRecordDrawThreshold;
  // The division happens only for a non-zero sum, so two zero counts give the threshold value
  // instead of a division by zero.
  if (sum != 0) value = record_data::kRatioScale * (float(a) / (float(a) + float(b)));
  FormatString(destination, kSideRatioTextBytes, record_data::kRatioFormat, double(value));
}

void ShowPanelTitle(RecordSidePanel* panel, const char* text) {
  if (panel == nullptr) return;
  // This 15 indexes the object's whole element list; the equal number of kSideSpareElement counts
  // within a header group.
  PanelSetText(Object2DElement(panel->sidePanelLayout, kPanelTitleElement), text);
}

void DrawRecordSidePanel(RecordSidePanel* panel) {
  if (panel == nullptr || panel->sidePanelLayout == nullptr) return;
  const float alpha = record_data::kRecordColourScale * panel->panelFade.Current();
  // Written as a negated comparison so that a NaN alpha also ends the draw.
  if (!(alpha > record_data::kRecordDrawThreshold)) return;
  static constexpr int32_t kNodesWithoutCaption[] = {64, 66};
  static constexpr int32_t kNodesChooseCaption[] = {63, 64, 66};
  static constexpr int32_t kNodesRecordCaption[] = {63, 65, 66};
  static constexpr int32_t kNodesOther[] = {66};
  const int32_t* nodes = kNodesOther;
  int32_t count = 1;
  switch (panel->captionState) {
    case 0:
      nodes = kNodesWithoutCaption, count = 2;
      break;
    case 1:
      nodes = kNodesChooseCaption, count = 3;
      break;
    case 2:
      nodes = kNodesRecordCaption, count = 3;
      break;
    default:
      break;
  }
  Object2D* layout = panel->sidePanelLayout;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = nodes[i];
    // The node's alpha must be set before its draw call. The bounds test protects this write
    // alone; the draw call is made either way.
    if (layout->nodeTable != nullptr && n < layout->nodeCount) layout->nodeTable[n].colourFactors[3] = alpha;
    Draw2DObject(layout, n, 1, 0);
  }
}
