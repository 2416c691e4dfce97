/*
 * Shows paged text panels by writing the current page's texts into the records of the 2D object in
 * display slot 0. Every draw of a shown panel refreshes those records first, so turning a page
 * needs only a new page index. The construct functions build a panel in memory the caller
 * supplies, with HmclSubPanelBytes giving the size for each code.
 */
#include "flow/manager/states/hmcl_sub_panels.h"

#include <cstring>
#include <new>

#include "engine/files/resource_handle.h"
#include "engine/text/string_utils.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/hmcl_facade.h"
#include "flow/manager/states/hmcl_text.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

HmclSubPanel::HmclSubPanel(int32_t kind, HandlerGroup group, int32_t controller, int32_t row)
    : StateObject(group), kind(kind), controller(controller), row(row) {}

HmclSubPanel::~HmclSubPanel() = default;

uint32_t HmclSubPanel::Finished() { return finishedWord; }
uint32_t HmclSubPanel::Accepted() { return acceptedWord; }
void HmclSubPanel::NotAccepted() { ++notAcceptedCalls; }
void HmclSubPanel::Draw() { ++draws; }

namespace hd = hmcl_data;

HmclPagedPanel::HmclPagedPanel(int32_t kind, const Texts& texts, HandlerGroup group, int32_t controller,
                               int32_t row)
    : HmclSubPanel(kind, group, controller, row), texts(texts), fade(group) {
  // Without a hub the object is null; the panel can still turn pages, but DrawPagedPanel stops
  // before drawing.
  object = gDisplaySlotHub != nullptr ? GetDisplaySlotObject(gDisplaySlotHub, 0) : nullptr;
  FloatParamInitA(&fade);
  cursorOptionFlags = hd::kPanelCursorOptionFlags;
  RequestHmclState(hd::kPanelHmclState);
  ResetHmclTargets();
}

HmclPagedPanel::~HmclPagedPanel() = default;

void HmclPagedPanel::Draw() {
  ++draws;
  DrawPagedPanel(this);
}

void HmclPagedPanel::NextPage() { NextPanelPage(this); }

void HmclPagedPanel::PreviousPage() { PreviousPanelPage(this); }

// The braces hold the header text id, the first title id, the first line id and the page count.
// Kind 0 matches code 0 in HmclSubPanelBytes.
HmclStateClassA::HmclStateClassA(HandlerGroup group, int32_t controller, int32_t row)
    : HmclPagedPanel(0, {hd::kPanelAHeaderId, hd::kPanelATitleBase, hd::kPanelALineBase, hd::kPanelAPages},
                     group, controller, row) {}

HmclStateClassB::HmclStateClassB(HandlerGroup group, int32_t controller, int32_t row)
    : HmclPagedPanel(1, {hd::kPanelBHeaderId, hd::kPanelBTitleBase, hd::kPanelBLineBase, hd::kPanelBPages},
                     group, controller, row) {}

// Strips a one-character style prefix: "(x)Hello" returns a pointer to "Hello", with the marked
// record if x is the style mark and the plain one otherwise. "(ab)Hello" comes back whole. The
// tests run left to right and stop at the terminator, so short strings are not read past their
// end, and null returns null with the plain record.
const char* ParseTextStyle(const char* text, int32_t* styleRecord) {
  int32_t record = hd::kPanelStyleRecordPlain;
  const char* start = text;
  if (text != nullptr && text[0] == '(' && text[1] != 0 && text[2] == ')') {
    if (text[1] == hd::kPanelStyleMark) record = hd::kPanelStyleRecordMarked;
    start = text + 3;
  }
  if (styleRecord != nullptr) *styleRecord = record;
  return start;
}

void RefreshPanelPage(HmclPagedPanel* panel) {
  if (panel == nullptr) return;
  Object2D* o = panel->object;
  for (int32_t id : hd::kPanelHiddenRecords) {
    if (Scene2DElement* e = Object2DElement(o, id)) e->hidden = 1;
  }
  FillRecordSlot(o, hd::kPanelHeaderRecords[0], panel->texts.headerId);
  FillRecordSlot(o, hd::kPanelHeaderRecords[1], panel->texts.headerId);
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
    int32_t style = hd::kPanelStyleRecordPlain;
    const char* start = ParseTextStyle(panel->lineTexts[i], &style);
    Scene2DElement* e = Object2DElement(o, hd::kPanelFirstLineRecord + i);
    if (e == nullptr) continue;
    // The record points into the panel's own buffer, past any style prefix, so the panel must stay
    // alive while the object may still draw this text.
    e->content = start;
    e->numberShown = 0;
    const ResourceRecord* record = GetResourceRecord(style);
    for (int32_t c = 0; c < 3; ++c) {
      int32_t v = 0;
      // The style record's first twelve bytes are read as three 32-bit integers, one per colour
      // channel; memcpy avoids relying on the alignment of `bytes`. Without a record all three
      // channels are 0.
      if (record != nullptr) std::memcpy(&v, record->bytes + 4 * c, sizeof v);
      e->colour[c] = float(v) * hd::kPanelScale;
    }
    e->hidden = 0;
  }
}

void DrawPagedPanel(HmclPagedPanel* panel) {
  if (panel == nullptr || panel->shownFlag == 0) return;
  // The refresh comes before the opacity test, so the records follow the page even while the panel
  // is too faint to draw. `drawnFrames` counts only the frames that pass the test.
  RefreshPanelPage(panel);
  if (panel->object == nullptr) return;
  const float opacity = panel->fade.Current() * hd::kPanelScale;
  if (hd::kPanelDrawThreshold < opacity) {
    ++panel->drawnFrames;
    Draw2DObject(panel->object, hd::kPanelDrawElement, 1, 0);
  }
}

namespace {

// Corrects by one page count at most, which is enough for single steps: with 3 pages, 3 becomes 0
// and -1 becomes 2.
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

void SetPanelSelection(HmclPagedPanel* panel, int32_t value) {
  if (panel != nullptr) panel->selection = value;
}

int32_t GetPanelSelection(const HmclPagedPanel* panel) { return panel != nullptr ? panel->selection : 0; }

// Starts the fade-out and enters state 3 without touching `shownFlag`, so draws go on while the
// opacity changes.
void AcceptPanel(HmclPagedPanel* panel) {
  if (panel == nullptr) return;
  FloatParamInitB(&panel->fade);
  SetObjectState3(panel);
}

// Each size must match the class that the construct function for that code builds, or the object
// would overrun its memory. Codes other than 0 and 1 get the plain panel's size.
uint32_t HmclSubPanelBytes(int32_t code) {
  if (code == 0) return uint32_t(sizeof(HmclStateClassA));
  if (code == 1) return uint32_t(sizeof(HmclStateClassB));
  return uint32_t(sizeof(HmclSubPanel));
}

HmclSubPanel* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  // Placement new allocates nothing: `memory` must be large enough and suitably aligned, and its
  // owner must run the destructor before releasing it.
  return new (memory) HmclStateClassA(group, controller, row);
}

HmclSubPanel* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  return new (memory) HmclStateClassB(group, controller, row);
}

HmclSubPanel* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row) {
  // The third kind is the plain base panel, with no pages, fade or 2D object of its own.
  return new (memory) HmclSubPanel(2, group, controller, row);
}
