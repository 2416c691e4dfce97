/*
 * Evaluates one player record's slots and writes the results into the current front-end scene,
 * while a fade and a page number decide what is seen. The opening and active states refill the
 * scene on every call, and opening turns active once the fade has finished. Each fill makes a full
 * and a partial evaluation, writes the fixed parts, restores the page rows to a plain state and
 * then writes the current page. Numbers are formatted into the panel's own text buffers, and
 * images are attached as pointers into the panel, so the destructor detaches them from the scene.
 */
#include "screens/manager/states/record_stats_panel.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/files/resource_handle.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_records.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_selection.h"
#include "engine/slots/slot_table.h"
#include "match/fighter/facade_cues.h"
#include "render/views/screen_view.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/detail/state_words.h"
#include "screens/manager/states/hmcl_panel_state.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/listener_input.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace hd = hmcl_data;

namespace {

using state_words::ActiveController;

// The summary block of an evaluation: the totals entry after the eleven
// slot entries, read as four floats, two words, two spare words, three
// words, and the last three words (text index and two words).
struct Summary {
  float f[4];
  int32_t w[7];
  int32_t textIndex;
};

// Packs the totals entry so that a page cell can name a field by number. Cell numbers start at 1:
// 'W' 5 reads w[4], which is countsA[6]. The two spare words, countsA[2] and countsA[3], are left
// out.
Summary ReadSummary(const SlotStatsRecord& r) {
  const SlotStatsEntry& t = r.entries[kSlotTotalEntry];
  Summary s{};
  for (int32_t i = 0; i < 4; ++i) s.f[i] = t.floatsA[i];
  s.w[0] = t.countsA[0];
  s.w[1] = t.countsA[1];
  s.w[2] = t.countsA[4];
  s.w[3] = t.countsA[5];
  s.w[4] = t.countsA[6];
  s.textIndex = t.countsB[0];
  s.w[5] = t.countsB[1];
  s.w[6] = t.countsB[2];
  return s;
}

// An entry's measures: its first, third and fourth words; its grade the twelfth.
float MeasureA(const SlotStatsRecord& r, int32_t k) { return r.entries[k].floatsA[0]; }
float MeasureB(const SlotStatsRecord& r, int32_t k) { return r.entries[k].floatsA[2]; }
float MeasureC(const SlotStatsRecord& r, int32_t k) { return r.entries[k].floatsA[3]; }
uint32_t Grade(const SlotStatsRecord& r, int32_t k) { return uint32_t(r.entries[k].countsA[7]); }

// A page cell: the label's text id and the value, a float or a word of the
// full record (on page 4 the full record's minus the partial one's).
struct Cell {
  int32_t label;  // 0: the row is hidden
  char kind;      // 'F' summary float, 'W' summary word, 'A'/'B'/'C' entry measure
  int32_t index;  // 1-based summary field, or the entry
};

// Each row is a page and each cell a line on it, top to bottom. 'F' and 'W' cells count summary
// fields from 1, while 'A', 'B' and 'C' cells index the entries directly, so the two kinds of
// number must not be mixed up when a cell is changed.
constexpr Cell kPages[5][6] = {
    {{329, 'F', 1}, {330, 'F', 3}, {331, 'F', 4}, {332, 'F', 2}, {334, 'W', 5}, {333, 'W', 1}},
    {{329, 'F', 1}, {335, 'A', 3}, {336, 'A', 1}, {337, 'A', 5}, {338, 'A', 4}, {339, 'W', 4}},
    {{330, 'F', 3}, {340, 'B', 5}, {341, 'B', 4}, {342, 'W', 7}, {343, 'W', 6}, {0, 0, 0}},
    {{331, 'F', 4}, {344, 'C', 3}, {345, 'C', 1}, {346, 'C', 5}, {347, 'C', 4}, {348, 'W', 3}},
    {{329, 'F', 1}, {330, 'F', 3}, {331, 'F', 4}, {332, 'F', 2}, {349, 'W', 2}, {0, 0, 0}},
};

// Must not be given a 'W' cell: it would fall to the default and read an entry measure.
// WriteRecordStatsPage handles those cells itself. Only 'F' uses the summary; the other kinds read
// the record.
float CellFloat(const Cell& c, const SlotStatsRecord& r, const Summary& s) {
  switch (c.kind) {
    case 'F':
      return s.f[c.index - 1];
    case 'A':
      return MeasureA(r, c.index);
    case 'B':
      return MeasureB(r, c.index);
    default:
      return MeasureC(r, c.index);
  }
}

// The first twelve bytes of the record hold three big-endian integers, one per colour channel,
// which are scaled into the tint. Without a record the element keeps the colour it had.
void StatsSetColour(Scene2DElement* e, const ResourceRecord* record) {
  if (e == nullptr || record == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) {
    e->tint[i] = float(int32_t(LoadBE32(record->bytes + 4 * i))) * hd::kStatsColourScale;
  }
}

void StatsShowText(Scene2DElement* e, const char* text) {
  if (e == nullptr) return;
  e->content = text;
  e->numberShown = 0;
}

// The buffer must hold kStatsPanelTextBytes, as each row of textBuffers does. Longer output is cut
// off and still ends with a zero.
void Format(char* buffer, const char* format, int32_t value) {
  std::snprintf(buffer, size_t(hd::kStatsPanelTextBytes), format, value);
}

void RestartFade(RecordStatsPanel* panel, bool in) {
  FloatParam& fade = panel->fade;
  const float target = fade.target;
  // Only a finished fade already at the wanted end is left alone. One still running is set up
  // again from its present value, whichever way it was heading.
  if (fade.finished != 0 && (in ? target >= hd::kStatsPanelShownLevel : target <= hd::kStatsPanelHiddenLevel))
    return;
  float old[6];
  // The old values and the finished flag are saved first, because the init calls below set the
  // fade up anew.
  CopyFloatParamBlock(&fade, old);
  const uint32_t wasDone = fade.finished;
  if (in) {
    FloatParamInitA(&fade);
  } else {
    FloatParamInitB(&fade);
  }
  float fresh[6];
  CopyFloatParamBlock(&fade, fresh);
  // A fade still running continues from where it is.
  if (wasDone == 0) fresh[0] = old[1];
  FloatParamInitFrom(&fade, fresh);
}

void TurnPage(RecordStatsPanel* panel, int32_t delta) {
  // A single correction on each side is enough for steps of one: back from page 0 gives the last
  // page, and forward from the last page gives 0.
  int32_t p = panel->page + delta;
  if (p < 0) p += hd::kStatsPanelPages;
  if (p >= hd::kStatsPanelPages) p -= hd::kStatsPanelPages;
  panel->page = p;
  EngineLog().debug(LOGLINE_RECORD_STATS_PAGE({}, {}) "{}", p, panel->recordIndex, ScriptFrameNote());
  // The page changes in any case, but the cue plays only on a fully shown panel. pageShown moves
  // together with the cue, so it holds the page of the last cue and not always the current one.
  if (p != panel->pageShown && panel->fade.finished != 0 && panel->fade.target >= hd::kStatsPanelShownLevel) {
    FacadePlayCue(hd::kStatsPanelPageCue);
    panel->pageShown = p;
  }
}

}  // namespace

RecordStatsPanel::RecordStatsPanel(HandlerGroup jobGroup)
    : NamedParamBlock(hd::kStatsPanelGroup, -1),
      HmclStateClass(hd::kStatsPanelGroup),
      ManagerJobPart(jobGroup),
      fade(hd::kStatsPanelFadeGroup) {
  inputPart = this;
  drawPart = this;
  fadePart = &fade;
  SetListenerController(this, ActiveController());
  buttonBits = 0;
  // This also fills the scene, so it works with the member defaults: record 0, page 0, slot source
  // 0 and no name override.
  BindRecordStatsImages(this);
  SetObjectActive(this);
  SetHmclDrawSwitch(this, 1);
  EnablePadInput(this);
}

RecordStatsPanel::~RecordStatsPanel() {
  // The scene keeps no pointer into the panel once it is gone.
  Object2D* scene = CurrentFrontEndScene();
  // The fill attaches addresses inside the images array, which ends with the panel. Any element
  // that is newly given such an image also has to be in this list.
  for (int32_t element : hd::kStatsPanelImageElements)
    if (Scene2DElement* e = Object2DElement(scene, element)) e->attachedView = nullptr;
}

// Pad input is not enabled here; that waits for EnterActive, which OnOpening calls when the fade
// is done.
void RecordStatsPanel::EnterOpening() {
  SetObjectOpening(this);
  SetHmclDrawSwitch(this, 1);
  StartPanelFadeIn(this);
}

void RecordStatsPanel::EnterActive() {
  SetObjectActive(this);
  SetHmclDrawSwitch(this, 1);
  EnablePadInput(this);
}

// Input goes off before the fade starts. The closing states do not call the fill themselves.
void RecordStatsPanel::EnterClosingConfirmed() {
  SetObjectClosingConfirmed(this);
  SetHmclDrawSwitch(this, 1);
  DisablePadInput(this);
  StartPanelFadeOut(this);
}

void RecordStatsPanel::EnterClosingDismissed() {
  SetObjectClosingDismissed(this);
  SetHmclDrawSwitch(this, 1);
  DisablePadInput(this);
  StartPanelFadeOut(this);
}

void RecordStatsPanel::EnterClosed() {
  SetObjectClosed(this);
  SetHmclDrawSwitch(this, 0);
  DisablePadInput(this);
}

void RecordStatsPanel::OnOpening() {
  // Filling comes before the fade test, so the figures are current when the panel turns active.
  FillRecordStatsPanel(this);
  if (fade.finished != 0) EnterActive();
}

void RecordStatsPanel::OnActive() { FillRecordStatsPanel(this); }

void RecordStatsPanel::ListenerFrame() { UpdateListenerInput(this); }

void RecordStatsPanel::JobRun() { DrawRecordStatsPanel(this); }

void RecordStatsPanel::DrawState() { DrawRecordStatsPanel(this); }

void RecordStatsPanel::PanelPreviousPage() { TurnPage(this, -1); }

void RecordStatsPanel::PanelNextPage() { TurnPage(this, 1); }

// A running fade counts as not shown, and so does an opacity that truncates to 0, such as 0.9. The
// shoulder buttons' accept queries return this result, so they refuse while the panel fades.
uint32_t RecordStatsPanel::IsPanelShown() {
  if (fade.finished == 0) return 0;
  return PanelFloatToInt(HmclOpacity(fade.Current())) != 0 ? 1 : 0;
}

RecordStatsPanel* RecordStatsPanelInit(void* memory, HandlerGroup jobGroup) {
  return memory != nullptr ? new (memory) RecordStatsPanel(jobGroup) : nullptr;
}

void StartPanelFadeIn(RecordStatsPanel* panel) {
  if (panel != nullptr) RestartFade(panel, true);
}

void StartPanelFadeOut(RecordStatsPanel* panel) {
  if (panel != nullptr) RestartFade(panel, false);
}

void PanelPreviousPage(RecordStatsPanel* panel) {
  if (panel != nullptr) panel->PanelPreviousPage();
}

void PanelNextPage(RecordStatsPanel* panel) {
  if (panel != nullptr) panel->PanelNextPage();
}

uint32_t IsPanelShown(RecordStatsPanel* panel) { return panel != nullptr ? panel->IsPanelShown() : 0; }

SpriteView* PickGradeImage(RecordStatsPanel* panel, int32_t statistic, int32_t grade) {
  // Statistics count from 1 and grades from 0: statistic 3 with grade 2 gives image 5 * 2 + 2 =
  // 12, and the highest pair, 7 and 4, gives 34. A null result leaves the element without an
  // image.
  if (panel == nullptr || statistic < 1 || statistic > 7 || grade < 0 || grade > 4) return nullptr;
  return &panel->images[5 * (statistic - 1) + grade];
}

void DrawRecordStatsPanel(RecordStatsPanel* panel) {
  if (panel == nullptr) return;
  DrawHmclStateEntry(CurrentFrontEndScene(), hd::kStatsPanelDrawEntry, panel->fade.Current(),
                     OpacityTest::kNotEqual);
}

void BindRecordStatsImages(RecordStatsPanel* panel) {
  if (panel == nullptr) return;
  const Scene2DResource* holder = gDisplaySlotHub != nullptr ? gDisplaySlotHub->slotTable[0] : nullptr;
  for (int32_t k = 0; k < hd::kStatsPanelImages; ++k) {
    HandleRef reference{};
    FindScene2DResource(&reference, holder, hd::kRecordStatsImageNames[k]);
    ScreenViewSetup(&panel->images[k], reference);
  }
  // Comes after the loop, since the fill attaches the images set up there.
  FillRecordStatsPanel(panel);
}

// Converting a float outside the integer's range is undefined in C++, so the limits are tested
// first. 2147483647 has no exact float and becomes 2147483648, hence >= at the top; the lower
// limit is exact and may be converted. -3.7 gives -3.
int32_t PanelFloatToInt(float value) {
  if (std::isnan(value)) return INT32_MIN;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value < -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

uint16_t GetSummaryTextId(int32_t n) { return uint16_t(hd::kSummaryTextBase + n); }

void FillRecordStatsPanel(RecordStatsPanel* panel) {
  if (panel == nullptr) return;
  const int32_t n = panel->recordIndex;
  // A record that is not in use leaves the scene untouched, so whatever was written there before
  // stays.
  if (IsValidCategory(n) == 0 || IsPlayerRecordActive(n) == 0) return;
  Object2D* d = CurrentFrontEndScene();
  // No scene loaded: nothing to write into.
  if (d == nullptr) return;
  auto E = [d](int32_t i) { return Object2DElement(d, i); };
  uint8_t* record = GetPlayerRecord(n);

  SlotSelection list;
  // -1 marks a place with no slot; with a source other than 0 the whole list stays that way and is
  // still evaluated.
  for (int32_t& id : list.ids) id = -1;
  const SlotEntryRecord entries = ReadRecordSlotEntries(record);
  if (panel->slotSource == 0) CollectPlayerSlotValues(nullptr, &list, &entries);
  // Source 1 (the current game state's slots) needs the state's member
  // group, which the game state does not hand out yet: the list stays empty.

  SlotStatsRecord full{};
  SlotStatsRecord partial{};
  ClearSlotStatsRecords(&full);
  ClearSlotStatsRecords(&partial);
  // Without the tables both records stay cleared, and the panel is still filled from them.
  if (gSlotDataTables != nullptr) {
    SlotTable* context = &gSlotDataTables->itemTable;
    RunSlotEvaluation(context, &full, &list, &entries, n);
    RunSlotEvaluationAC(context, &partial, &list);
  }
  // The portraits follow the grade images in the array, in order of record index.
  if (Scene2DElement* e = E(hd::kStatsPortraitElement))
    e->attachedView = &panel->images[hd::kStatsPanelGradeImages + n];
  const char* name = panel->nameOverride[0] != 0
                         ? panel->nameOverride
                         : reinterpret_cast<const char*>(record + IdRecordLayout::kName);
  for (int32_t element : hd::kStatsNameElements) StatsShowText(E(element), name);
  auto& buf = panel->textBuffers;
  Format(buf[0], hd::kPanelNumberFormatA, DeriveSlotStatsValues(&full));
  StatsShowText(E(hd::kStatsRatingElement), buf[0]);
  const int32_t countA = GetRecordCounter(record, 0);
  const int32_t countB = GetRecordCounter(record, 1);
  const int32_t counts[3] = {countA, countB, GetRecordCounter(record, 2)};
  for (int32_t i = 0; i < 3; ++i) {
    Format(buf[1 + i], hd::kPanelNumberFormatA, counts[i]);
    StatsShowText(E(hd::kStatsCounterElements[i]), buf[1 + i]);
  }
  // The sum is made unsigned so that an overflow wraps instead of being undefined. A zero or
  // negative result takes the fallback, which also avoids dividing by zero. Counts of 30 and 10
  // give a ratio of 0.75, and its product with the factor is truncated, not rounded.
  const int32_t sum = int32_t(uint32_t(countA) + uint32_t(countB));
  const float ratio = sum > 0 ? float(countA) / float(sum) : hd::kStatsRatioFallback;
  Format(buf[4], hd::kPanelNumberFormatB, PanelFloatToInt(hd::kStatsRatioFactor * ratio));
  StatsShowText(E(hd::kStatsRatioElement), buf[4]);

  // A row holds the image element, the number element, the text buffer and the statistic, in that
  // order. The statistic picks the grade from the evaluation and the number from the record
  // itself; the number then also picks its colour.
  for (const auto& row : hd::kStatRowTable) {
    const int32_t s = row[3];
    if (Scene2DElement* e = E(row[0])) e->attachedView = PickGradeImage(panel, s, int32_t(Grade(full, s)));
    int32_t v = 0;
    if (panel->slotSource == 0 || panel->slotSource == 1) v = int32_t(GetSlotEntryValue(record, 1, s));
    Format(buf[row[2]], hd::kPanelNumberFormatB, v);
    StatsShowText(E(row[1]), buf[row[2]]);
    StatsSetColour(E(row[1]), ParamResourceByLevel(uint32_t(v)));
  }

  if (Scene2DElement* e = E(hd::kStatsHiddenElement)) e->hidden = 1;
  // The page writer hides unused rows and recolours the values on page 4. Undoing both on each
  // fill keeps that from carrying over to the next page shown.
  for (int32_t i = 0; i < 6; ++i) {
    if (Scene2DElement* e = E(hd::kStatsPageLabels + i)) e->hidden = 0;
    if (Scene2DElement* e = E(hd::kStatsPageValues + i)) {
      e->hidden = 0;
      StatsSetColour(e, GetResourceRecord(hd::kStatsNormalColourRecord));
    }
  }
  // Hidden here on each fill; only page 4 shows it again.
  if (Scene2DElement* e = E(hd::kStatsSummaryElement)) e->hidden = 1;
  WriteRecordStatsPage(panel, d, full, partial);
}

void WriteRecordStatsPage(RecordStatsPanel* panel, Object2D* d, const SlotStatsRecord& full,
                          const SlotStatsRecord& partial) {
  if (panel == nullptr || d == nullptr) return;
  auto E = [d](int32_t i) { return Object2DElement(d, i); };
  auto& buf = panel->textBuffers;
  const Summary fs = ReadSummary(full);
  const Summary ps = ReadSummary(partial);
  const uint32_t page = uint32_t(panel->page);
  // The unsigned copy turns a negative page into a large number, so this one test rejects both
  // ends before the tables are indexed.
  if (page >= uint32_t(hd::kStatsPanelPages)) return;

  const bool difference = page == 4;
  FillRecordSlot(d, hd::kStatsPageTitleElement, hd::kStatsPageTitles[page]);
  for (int32_t i = 0; i < 6; ++i) {
    const Cell& c = kPages[page][i];
    const int32_t label = hd::kStatsPageLabels + i;
    const int32_t value = hd::kStatsPageValues + i;
    if (c.label == 0) {
      if (Scene2DElement* e = E(label)) e->hidden = 1;
      if (Scene2DElement* e = E(value)) e->hidden = 1;
      continue;
    }
    FillRecordSlot(d, label, c.label);
    int32_t shown;
    if (c.kind == 'W') {
      shown = fs.w[c.index - 1];
      // Subtracting as unsigned makes an overflow wrap instead of being undefined.
      if (difference) shown = int32_t(uint32_t(shown) - uint32_t(ps.w[c.index - 1]));
    } else {
      float f = CellFloat(c, full, fs);
      // The difference is taken before truncation: 5.5 - 2.75 = 2.75 shows 2, while truncating
      // each side first would show 3.
      if (difference) f = f - CellFloat(c, partial, ps);
      shown = PanelFloatToInt(f);
    }
    // Each row has its own buffer, so the six texts do not overwrite one another.
    char* b = buf[hd::kStatsPageBuffers + i];
    Format(b, hd::kPanelNumberFormatA, shown);
    StatsShowText(E(value), b);
    if (difference) StatsSetColour(E(value), GetResourceRecord(hd::kStatsDifferenceColourRecord));
  }
  if (difference) {
    if (Scene2DElement* e = E(hd::kStatsSummaryElement)) e->hidden = 0;
    // The text comes from the full evaluation alone, although the figures on this page are
    // differences.
    FillRecordSlot(d, hd::kStatsSummaryElement, GetSummaryTextId(fs.textIndex));
  }
}
