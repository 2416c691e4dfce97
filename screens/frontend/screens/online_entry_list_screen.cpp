/*
 * Shows the found online entries as a scrolling list, from which the player picks one with a
 * cursor. The caller hands over entries and ids first; PrepareOpen then builds the display,
 * creates the cursor over that many entries and fills the rows. After that, ListenerFrame moves
 * the cursor each frame, and ScrollList shifts the window when the cursor leaves it. Cursor and
 * ids use absolute entry indices, while the display knows only rows, so `top`, the entry shown in
 * row 0, links the two and must be current before highlight or texts are refreshed.
 */
#include "screens/frontend/screens/online_entry_list_screen.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/feedback_table.h"
#include "ui/input/listener_input.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace fd = frontend_data;

inline constexpr HandlerGroup kEntryListPulseGroup = 3;

// Element k of row `row`'s group; null past the object's tables.
Scene2DElement* RowElement(OnlineEntryListScreen* s, int32_t row, int32_t k) {
  Object2D* object = s->displayObject;
  const int32_t g = s->firstGroup + row;
  if (object == nullptr || object->groupTable == nullptr || g < 0 || g >= object->groupCount) return nullptr;
  const Scene2DGroup& group = object->groupTable[g];
  if (group.firstElement == nullptr || k < 0 || k >= group.elementCount) return nullptr;
  return &group.firstElement[k];
}

// The element is handed the pointer itself, so the text has to stay in place while the row shows
// it. That is why numbers and triples are formatted into per-row buffers of the screen and not
// into locals.
void SetRowText(OnlineEntryListScreen* s, int32_t row, int32_t k, const char* text) {
  if (Scene2DElement* e = RowElement(s, row, k)) {
    e->content = text;
    e->numberShown = 0;
  }
}

void SetRowHidden(OnlineEntryListScreen* s, int32_t row, int32_t k, uint32_t hidden) {
  if (Scene2DElement* e = RowElement(s, row, k)) e->hidden = hidden;
}

// Turns the cursor's entry index into a display row: with top 3 and the cursor on entry 5 the
// result is row 2. The remainder and the correction for negatives keep the result within 0 to rows
// - 1, even if the cursor is outside the window.
int32_t SelectedRow(OnlineEntryListScreen* s) {
  if (s->rows <= 0) return 0;
  const int32_t r = (s->GetCurrentOption() - s->top) % s->rows;
  return r < 0 ? r + s->rows : r;
}

void DrawListNode(Object2D* object, int32_t node, float opacity) {
  SetDrawEntryOpacity(object, node, opacity);
  Draw2DObject(object, node, 1, 0);
}

void ReleaseListEntries(OnlineEntryListScreen* s) {
  // The screen holds entries only as a whole, non-empty array.
  if (s->entries != nullptr) DeleteOnlineEntryArray(s->entries, 3);
  s->entries = nullptr;
  s->entryCount = 0;
}

// Limits each part to 0 through the maximum, so -5 gives 0, which bounds how wide the formatted
// triple can get in its fixed row buffer.
int32_t ClampTriple(int32_t v) {
  if (v < 0) return 0;
  return v > fd::kEntryListTripleMax ? fd::kEntryListTripleMax : v;
}

}  // namespace

// Kind 2 uses its own row count and its own first display group; both are fixed here, and every
// row loop and group lookup depends on them. The display object is borrowed: the destructor does
// not free it.
OnlineEntryListScreen::OnlineEntryListScreen(Object2D* object, ListStatePanel* panel, int32_t listKind)
    : OptionPageScreen(panel, 0, 1, 0),
      pulse(kEntryListPulseGroup, 1),
      rows(listKind == 2 ? fd::kEntryListShortRows : fd::kEntryListRows),
      firstGroup(listKind == 2 ? fd::kEntryListShortFirstGroup : fd::kEntryListFirstGroup),
      kind(listKind) {
  displayObject = object;
  buttonMask = fd::kEntryListButtons;
  RequestScreenCode(1);
}

// Requests the manager state that PrepareOpen saved, then frees the cursor list, the entries and
// the ids, which the screen owns.
OnlineEntryListScreen::~OnlineEntryListScreen() {
  RequestHmclState(savedManagerState);
  if (attachedList != nullptr) DeleteHeapObject(attachedList, 1);
  attachedList = nullptr;
  ReleaseListEntries(this);
  if (entryIds != nullptr) HeapFree(entryIds, kAllocArray);
  entryIds = nullptr;
  idCount = 0;
}

// Replaces the screen's entries with its own copy, so the caller keeps its array. The old array
// goes first, so `source` must not be the screen's own, and a count of zero or a null source
// simply empties the list. Call it before PrepareOpen, because the cursor list takes its size from
// entryCount when it is created.
void SetListEntries(OnlineEntryListScreen* screen, const OnlineEntry* source, int32_t n) {
  if (screen == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  ReleaseListEntries(screen);
  if (n <= 0 || source == nullptr) return;
  OnlineEntry* array = NewOnlineEntryArray(uint32_t(n));
  // Without room the screen holds no entries: the count matches them.
  if (array == nullptr) return;
  // Only these four members are carried over; anything else in an entry stays as the reset leaves
  // it.
  for (int32_t i = 0; i < n; ++i) {
    ResetOnlineEntry(&array[i]);
    array[i].valid = source[i].valid;
    array[i].secondWord = source[i].secondWord;
    std::memcpy(array[i].pairText, source[i].pairText, sizeof(array[i].pairText));
    array[i].record = source[i].record;
  }
  screen->entries = array;
  screen->entryCount = n;
}

// The ids run parallel to the entries: OnLeftFacePressed uses the cursor's entry index directly in
// this array, so both must be given in the same order. The count is kept separately and checked
// there, so a shorter id array is tolerated.
void SetListEntryIds(OnlineEntryListScreen* screen, const uint64_t* source, int32_t n) {
  if (screen == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  if (screen->entryIds != nullptr) HeapFree(screen->entryIds, kAllocArray);
  screen->entryIds = nullptr;
  screen->idCount = 0;
  if (n <= 0 || source == nullptr) return;
  auto* ids = static_cast<uint64_t*>(AllocHeapBlock(uint32_t(sizeof(uint64_t)) * uint32_t(n), kAllocArray));
  if (ids == nullptr) return;
  std::memcpy(ids, source, sizeof(uint64_t) * size_t(n));
  screen->entryIds = ids;
  screen->idCount = n;
}

void OnlineEntryListScreen::PrepareOpen() {
  ResetScreenCursors();
  if (displayObject != nullptr) Build2DObjectFromResource(displayObject, 0, 0);
  ScopedThreadHeap heap(LastHeapIndex());
  // Without room the cursor stays empty and the list does not move.
  if (attachedList == nullptr) attachedList = NewHeapObject<SelectableItemList>(entryCount, LastHeapIndex());
  // This order matters: the visibility pass unhides every element of a filled row, including its
  // highlight and all its level icons. The two calls after it hide those again except the ones
  // that apply.
  UpdateListRowVisibility(this);
  RefreshListHighlight(this);
  FillListRows(this);
  EvalFloatParamKey(&pulse, 0);
  SetFloatParamKey(&pulse, 0, fd::kEntryListPulseStart, fd::kEntryListPulseEnd, fd::kEntryListPulseFrames);
  SelectListIndicator(this, 0, fd::kEntryListIndicatorIdle);
  SelectListIndicator(this, 1, fd::kEntryListIndicatorIdle);
  // The current state has to be read before the new one is requested, since the destructor goes
  // back to it.
  savedManagerState = GetHmclStateId();
  RequestHmclState(fd::kEntryListHmclState);
}

void OnlineEntryListScreen::OnFirstStep() {
  ForceIdleCode();
  ReenterIdle();
}

void OnlineEntryListScreen::ReenterIdle() { OpenIfIdle(); }

void OnlineEntryListScreen::ResumeStep() {
  if (state == 1) SetObjectActive(this);
}

void OnlineEntryListScreen::DrawScreen() {
  if (displayObject == nullptr) return;
  const float a = fd::kEntryListOpacityScale * params.elements[0].Current();
  // Written as a negated comparison so that a NaN opacity skips drawing too.
  if (!(a > fd::kEntryListOpacityThreshold)) return;
  DrawListNode(displayObject, fd::kEntryListFrameNode, a);
  if (kind == 1) {
    DrawListNode(displayObject, fd::kEntryListKind1Node, a);
  } else if (kind == 2 || kind == 3) {
    DrawListNode(displayObject, fd::kEntryListKind23Node, a);
  }
}

void OnlineEntryListScreen::OnConfirmPressed() {
  ChooseFinishOption();
  EmitPadButtonFeedback(this, 0x10, 0);
}

void OnlineEntryListScreen::OnCancelPressed() {
  ChooseBackOption();
  EmitPadButtonFeedback(this, 0x20, 0);
}

void OnlineEntryListScreen::OnLeftFacePressed() {
  const int32_t i = GetCurrentOption();
  // An entry without an id has no card to show: refused as a refused card.
  if (entryIds == nullptr || i < 0 || i >= idCount || BeginPlayerUiForId(entryIds[i]) == 0) {
    EmitFeedbackId(fd::kErrorFeedback, 0);
  }
}

void OnlineEntryListScreen::ListenerFrame() {
  UpdateListenerInput(this);
  NamedParamBlockUpdate(this);
  if (attachedList != nullptr) {
    const int32_t old = GetCurrentOption();
    const int32_t now = MoveCurrentOption(old);
    // The new cursor is stored before ScrollList runs, because the highlight refresh reads it back
    // through SelectedRow.
    if (now != old) {
      SetCurrentOption(now);
      EvalFloatParamKey(&pulse, 0);
      ScrollList(this, now);
    }
  }
  PulseListHighlight(this);
}

// Moves the window by at most one row per step, so it counts on the cursor moving by one or
// wrapping round. Bit 0x1 of `moved` is a step towards the first entry, bit 0x2 one towards the
// last.
void ScrollList(OnlineEntryListScreen* s, int32_t index) {
  if (s == nullptr) return;
  if ((s->moved & 0x1) != 0) {
    SelectListIndicator(s, 0, fd::kEntryListIndicatorMoved);
    // Landing on the last entry while moving up means the cursor wrapped. With 20 entries and 8
    // rows, going up from 0 gives index 19, so top becomes 12 and the cursor stands in row 7.
    if (s->entryCount >= s->rows && index == s->entryCount - 1) s->top = s->entryCount - s->rows;
    if (s->top > 0 && index < s->top) s->top -= 1;
  }
  if ((s->moved & 0x2) != 0) {
    SelectListIndicator(s, 1, fd::kEntryListIndicatorMoved);
    if (index == 0) s->top = 0;
    // With 8 rows and top 0, stepping down to entry 8 makes top 1, which keeps the cursor in the
    // bottom row, 7.
    if (index >= s->top + s->rows) s->top += 1;
  }
  RefreshListHighlight(s);
  FillListRows(s);
}

void RefreshListHighlight(OnlineEntryListScreen* s) {
  if (s == nullptr) return;
  for (int32_t i = 0; i < s->rows; ++i) SetRowHidden(s, i, fd::kEntryListHighlightElement, 1);
  SetRowHidden(s, SelectedRow(s), fd::kEntryListHighlightElement, 0);
}

// Runs after any scrolling in the frame, so the pulse value goes to the highlight of the row now
// selected; only the fourth tint component changes.
void PulseListHighlight(OnlineEntryListScreen* s) {
  if (s == nullptr) return;
  const float v = fd::kEntryListPulseScale * float(GetFloatParamKeyInt(&s->pulse, 0));
  if (Scene2DElement* e = RowElement(s, SelectedRow(s), fd::kEntryListHighlightElement)) e->tint[3] = v;
}

// Called only on opening. Scrolling never takes top past entryCount - rows, so a row that has an
// entry at the start keeps having one.
void UpdateListRowVisibility(OnlineEntryListScreen* s) {
  if (s == nullptr || s->displayObject == nullptr || s->displayObject->groupTable == nullptr) return;
  for (int32_t i = 0; i < s->rows; ++i) {
    const int32_t g = s->firstGroup + i;
    if (g < 0 || g >= s->displayObject->groupCount) continue;
    const Scene2DGroup& group = s->displayObject->groupTable[g];
    if (group.firstElement == nullptr) continue;
    for (int32_t k = 0; k < group.elementCount; ++k) group.firstElement[k].hidden = i < s->entryCount ? 0 : 1;
  }
}

// Rewrites the texts of the visible window from `top` on. Name and level icon appear for every
// kind, the number and the triple only for kind 1.
void FillListRows(OnlineEntryListScreen* s) {
  if (s == nullptr || s->entries == nullptr) return;
  for (int32_t i = 0; i < s->rows && i < s->entryCount && s->top + i < s->entryCount; ++i) {
    const OnlineEntry* e = &s->entries[s->top + i];
    SetRowText(s, i, fd::kEntryListNameElement, GetOnlineEntryName(e));
    ShowRowLevelIcon(s, i, GetOnlineEntryLevel(e));
    if (s->kind != 1) continue;
    FormatInteger(s->numberTexts[i], fd::kEntryListNumberBytes, HeldSettingsNumber(e), 0, 0);
    SetRowText(s, i, fd::kEntryListNumberElement, s->numberTexts[i]);
    FormatRowTriple(s, i, GetOnlineEntryTripleFirst(e), GetOnlineEntryTripleSecond(e),
                    GetOnlineEntryTripleThird(e));
    SetRowText(s, i, fd::kEntryListTripleElement, s->tripleTexts[i]);
  }
}

void FormatRowTriple(OnlineEntryListScreen* s, int32_t row, int32_t a, int32_t b, int32_t c) {
  if (s == nullptr || row < 0 || row >= fd::kEntryListShortRows) return;
  FormatString(s->tripleTexts[row], fd::kEntryListTripleBytes, fd::kEntryListTripleFormat, ClampTriple(a),
               ClampTriple(b), ClampTriple(c));
}

void ShowRowLevelIcon(OnlineEntryListScreen* s, int32_t row, int32_t level) {
  if (s == nullptr) return;
  // All icons are hidden first because the row may still show the level of the entry it held
  // before the scroll.
  for (int32_t k = 0; k < fd::kEntryListLevelIcons; ++k)
    SetRowHidden(s, row, fd::kEntryListFirstLevelIcon + k, 1);
  // A level past the five icons shows none.
  if (level >= 0 && level < fd::kEntryListLevelIcons)
    SetRowHidden(s, row, fd::kEntryListFirstLevelIcon + level, 0);
}

// Shows one of four variants of an indicator and hides the others; row 0 belongs to upward moves,
// row 1 to downward ones. A negative table value means that variant has no element, and choosing
// it leaves the whole indicator hidden.
void SelectListIndicator(OnlineEntryListScreen* s, int32_t row, int32_t column) {
  if (s == nullptr || row < 0 || row > 1 || column < 0 || column > 3) return;
  Object2D* object = s->displayObject;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t n = fd::kEntryListIndicators[row][k];
    if (n < 0) continue;
    if (Scene2DElement* e = Object2DElement(object, n)) e->hidden = 1;
  }
  const int32_t n = fd::kEntryListIndicators[row][column];
  if (n < 0) return;
  if (Ag2dInstance* instance = LookupKeyedRecord(object, n)) {
    Ag2dResetInstance(instance);
    // The indicator stands on its last frame.
    Ag2dSetTime(instance, float(instance->endFrame));
  }
  if (Scene2DElement* e = Object2DElement(object, n)) e->hidden = 0;
}

void DeleteOnlineEntryListScreen(OnlineEntryListScreen* screen, uint32_t flags) {
  DeleteHeapObject(screen, flags);
}
