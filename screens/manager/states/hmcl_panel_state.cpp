/*
 * Carries a front-end page from opening to closing and gives derived pages their fade, cursor and
 * text helpers. Construction starts the fade and marks the page as opening; OnOpening then waits
 * for the fade to finish before it makes the page active, and the input block's confirm starts the
 * confirmed closing. Most virtual methods forward to free functions that accept a null page. The
 * text helpers at the end keep no state and only choose resource records.
 */
#include "screens/manager/states/hmcl_panel_state.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/resource_handle.h"
#include "render/context/render_interface.h"
#include "screens/manager/save_image.h"
#include "screens/manager/states/hmcl_data.h"

namespace hd = hmcl_data;

HmclPanelState::HmclPanelState(HandlerGroup group, int32_t controller)
    : HmclStateClass(group), NamedParamBlock(group, controller), fade(group), keys(group, 1) {
  inputPart = this;
  fadePart = &fade;
  if (controller != -1) SetListenerController(this, controller);
  displayObject = CurrentFrontEndScene();
  EvalFloatParamKey(&keys, 0);
  SetFloatParamKey(&keys, 0, hd::kPanelKeyStart, hd::kPanelKeyEnd, hd::kPanelKeySteps);
  // The last heap is the thread heap only until the constructor returns. RestartHmclPanelState
  // repeats these closing steps, so a change to one belongs in the other.
  ScopedThreadHeap onLast{LastHeapIndex()};
  FloatParamInitA(&fade);
  SetObjectOpening(this);
}

HmclPanelState::~HmclPanelState() = default;

void HmclPanelState::OnOpening() { HmclPanelStateOnOpening(this); }

void HmclPanelState::DrawState() { DrawHmclPanelState(this); }

void HmclPanelState::Restart() { RestartHmclPanelState(this); }

int32_t HmclPanelState::KeyValue() { return GetFloatParamKeyInt(&keys, 0); }

void HmclPanelState::PanelBlockConfirmed() { EnterClosingConfirmed(); }

// The leading :: is needed: inside the class the member's own name hides the free function of the
// same name.
void HmclPanelState::ConfigureRowValues(int32_t count, int32_t cursor, int32_t wrap) {
  ::ConfigureRowValues(this, count, cursor, wrap);
}

HmclPanelState* ConstructHmclPanelState(void* memory, HandlerGroup group, int32_t controller) {
  if (memory == nullptr) return nullptr;
  return new (memory) HmclPanelState(group, controller);
}

void DestroyHmclPanelState(HmclPanelState* panel) {
  if (panel != nullptr) panel->~HmclPanelState();
}

void DeleteHmclPanelState(HmclPanelState* panel, uint32_t flags) {
  if (panel == nullptr) return;
  // The start of the whole object is found before the destructor runs, because a derived page may
  // begin at another address than this base and its dynamic type is gone afterwards.
  void* whole = dynamic_cast<void*>(panel);
  panel->~HmclPanelState();
  if ((flags & 1) != 0) HeapFree(whole, kAllocObject);
}

void RestartHmclPanelState(HmclPanelState* panel) {
  if (panel == nullptr) return;
  ScopedThreadHeap onLast{LastHeapIndex()};
  FloatParamInitA(&panel->fade);
  SetObjectOpening(panel);
}

void DrawHmclPanelState(HmclPanelState* panel) {
  // Without a render context nothing is drawn and nothing changes.
  if (panel == nullptr || panel->visible == 0 || gRenderInterface == nullptr) return;
  DrawHmclStateEntry(panel->displayObject, hd::kPanelStateDrawEntry, panel->fade.Current(),
                     OpacityTest::kGreater);
}

void HmclPanelStateOnOpening(HmclPanelState* panel) {
  if (panel != nullptr && panel->fade.finished != 0) panel->EnterActive();
}

int32_t GetPanelKeyValue(HmclPanelState* panel) { return panel != nullptr ? panel->KeyValue() : 0; }

void PanelBlockConfirmed(NamedParamBlock* block) {
  // The block is only one base of the page, so the cast goes across to the whole object. A null
  // block, or one that belongs to another class, is ignored.
  if (auto* panel = dynamic_cast<HmclPanelState*>(block)) panel->PanelBlockConfirmed();
}

void PanelInputStateHook(HmclPanelState* panel) {
  if (panel != nullptr && panel->inputState == 2) panel->InputReaction();
}

void ConfigureCursorRows(HmclPanelState* panel, int32_t count, int32_t cursor) {
  SetCursorRecord(panel, cursor, count, 1, 1);
}

void ConfigureRowValues(HmclPanelState* panel, int32_t count, int32_t cursor, int32_t wrap) {
  if (panel == nullptr) return;
  panel->axisB.cursor = cursor;
  panel->axisB.count = count;
  panel->axisB.wrap = wrap;
  panel->axisB.enabled = 1;
}

void ApplyOptionsRecord(HmclPanelState*, const uint8_t* record) { ApplyOptionsRecord(record); }

const char* ParseTextStyle(const char* text, int32_t* styleRecord) {
  int32_t record = hd::kPanelStyleRecordPlain;
  const char* start = text;
  // The tests run left to right and stop at the terminator, so a text as short as "(" is never
  // read past its end. "(y)Save" gives "Save", while "()" has no third character to match and
  // stays whole.
  if (text != nullptr && text[0] == '(' && text[1] != 0 && text[2] == ')') {
    if (text[1] == hd::kPanelStyleMark) record = hd::kPanelStyleRecordMarked;
    start = text + 3;
  }
  if (styleRecord != nullptr) *styleRecord = record;
  return start;
}

const ResourceRecord* PickPrefixedTextResource(const char** textOut, const char* text) {
  if (textOut == nullptr || text == nullptr) return GetResourceRecord(hd::kPanelStyleRecordPlain);
  int32_t record = hd::kPanelStyleRecordPlain;
  *textOut = ParseTextStyle(text, &record);
  return GetResourceRecord(record);
}

// Each bound belongs to its own band, and the first one not exceeded wins: 40 takes the first
// record, 41 the second. A negative number passed in becomes a huge unsigned one and takes the
// last.
int32_t ParamRecordIndexByLevel(uint32_t level) {
  for (int32_t i = 0; i < 3; ++i)
    if (level <= hd::kLevelBounds[i]) return hd::kLevelRecords[i];
  return hd::kLevelRecords[3];
}

const ResourceRecord* ParamResourceByLevel(uint32_t level) {
  return GetResourceRecord(ParamRecordIndexByLevel(level));
}
