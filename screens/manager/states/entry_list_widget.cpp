/*
 * Shows one category's entries as rows, moves a cursor over them and tells its owner whether the
 * player took one. The owner hands over a block through SetEntryListEntries, calls Activate, then
 * polls Busy until it is non-zero and reads Result. In between, ListenerFrame reads the input and
 * StepEntryListInput turns it into a cursor move, a take or an end. The block is borrowed, not
 * copied, so it must outlive its use here. What the block holds is decided elsewhere:
 * FillEntryList passes the request on to one installed filler.
 */
#include "screens/manager/states/entry_list_widget.h"

#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/root_parts.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/input/listener_input.h"

namespace hd = hmcl_data;

namespace {

constexpr HandlerGroup kListGroup = 3;
EntryListFiller gFiller = nullptr;

}  // namespace

void SetEntryListFiller(EntryListFiller filler) { gFiller = filler; }

int32_t FillEntryList(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                      int32_t argument) {
  // An answer of 0 tells the caller that the block was not filled. Kind 16 is answered here and
  // does not reach the filler, and with no filler installed each request ends the same way.
  if (block == nullptr || kind == 16 || gFiller == nullptr) return 0;
  return gFiller(block, kind, baseWord, kindAgain, argument);
}

EntryListWidget::EntryListWidget(const EntryListBlock* entryBlock)
    : StateObject(kListGroup), NamedParamBlock(kListGroup, GetActiveUser(GetGameRoot())), block(nullptr) {
  displayObject = CurrentFrontEndScene();
  SetEntryListEntries(this, entryBlock);
}

EntryListWidget::~EntryListWidget() = default;

// Reads opposite to its name: 0 while the interaction still runs, non-zero once it is over.
// WaitListWidget keeps waiting as long as this is 0.
uint32_t EntryListWidget::Busy() { return endedWord; }
int32_t EntryListWidget::Cursor() { return cursor; }
uint32_t EntryListWidget::Result() { return takenWord; }

// The two answers are cleared first, so an owner polling after a restart cannot see the result of
// the previous interaction. The cursor is kept, so the list reopens on the row where it was left.
void EntryListWidget::Activate() {
  active = 1;
  endedWord = 0;
  takenWord = 0;
  // Nothing to take: the interaction ends at once, the menu takes input again.
  if (CountEntryListEntries(this) == 0) {
    EngineLog().info("front end: the entry list has no entry to take; skipped");
    active = 0;
    endedWord = 1;
    return;
  }
  axisA = ListenerAxis{cursor, rowCount, 1, 1};
  // One quiet frame: the press that opened the list is not taken by it.
  listenState = 1;
}

// Leaves endedWord and takenWord alone, so the answers stay readable afterwards.
void EntryListWidget::Deactivate() {
  active = 0;
  listenState = 0;
}

void EntryListWidget::ListenerFrame() {
  if (active == 0 || endedWord != 0) return;
  UpdateListenerInput(this);
  StepEntryListInput(this);
}

int32_t CountEntryListEntries(const EntryListWidget* widget) {
  if (widget == nullptr || widget->block == nullptr) return 0;
  int32_t n = 0;
  // Rows may be empty in between: records at rows 0 and 2 of a four-row block count as 2. rowCount
  // is already bounded by SetEntryListEntries, which keeps the index inside the block.
  for (int32_t row = 0; row < widget->rowCount; ++row) n += widget->block->records[row] != nullptr ? 1 : 0;
  return n;
}

void StepEntryListInput(EntryListWidget* widget) {
  if (widget == nullptr || widget->active == 0 || widget->endedWord != 0) return;
  NamedParamBlockUpdate(widget);
  // The axis position is adopted only when it names a row; otherwise the cursor stays where it
  // was.
  if (widget->axisA.cursor >= 0 && widget->axisA.cursor < widget->rowCount)
    widget->cursor = widget->axisA.cursor;
  // Accept is tested before back, so a frame with both pressed counts as accept. On a row without
  // a record it returns with the interaction still running.
  if ((widget->pressed & hd::kMenuAcceptButton) != 0) {
    const int32_t row = widget->cursor;
    if (widget->block == nullptr || row < 0 || row >= widget->rowCount ||
        widget->block->records[row] == nullptr) {
      EngineLog().info("front end: entry list row {} holds no entry; nothing taken", row);
      return;
    }
    widget->takenWord = 1;
    widget->endedWord = 1;
    widget->active = 0;
    widget->listenState = 0;
  } else if ((widget->pressed & hd::kMenuBackButton) != 0) {
    // takenWord is still 0 from Activate, which is how the owner tells leaving from taking.
    widget->endedWord = 1;
    widget->active = 0;
    widget->listenState = 0;
  }
}

void SetEntryListEntries(EntryListWidget* widget, const EntryListBlock* block) {
  if (widget == nullptr) return;
  widget->block = block;
  // The header comes from the record data: bounded by the block's rows.
  int32_t rows = block != nullptr ? block->header : 0;
  rows = rows < 0 ? 0 : rows > kEntryListRows ? kEntryListRows : rows;
  widget->rowCount = rows;
  widget->itemCount = rows;
  widget->axisA.count = rows;
  // A shorter block pulls the cursor back to its last row: cursor 6 with four new rows becomes 3,
  // and with no rows it becomes 0. The axis gets the same position below, because
  // StepEntryListInput copies the axis over the cursor.
  if (widget->cursor >= rows) widget->cursor = rows > 0 ? rows - 1 : 0;
  widget->axisA.cursor = widget->cursor;
}

void SetEntryListHelpText(EntryListWidget* widget, int32_t textId) {
  if (widget == nullptr) return;
  widget->helpTextIds[0] = textId;
  widget->helpTextIds[1] = textId;
  // The no-text id is not looked up; both lines are given an empty string instead.
  const char* text = textId == hd::kEntryListNoText ? "" : LookupText(textId);
  for (int32_t element : hd::kEntryListHelpElements)
    panel_scene::SetText(panel_scene::Element(widget->displayObject, element), text);
}

void DrawEntryList(EntryListWidget* widget, float opacity) {
  if (widget == nullptr) return;
  ++widget->draws;
  widget->lastOpacity = opacity;
  Object2D* scene = widget->displayObject;
  // Written as a negated comparison so that an opacity that is not a number also draws nothing.
  if (scene == nullptr || widget->rowCount == 0 || !(hd::kMenuDrawThreshold < opacity)) return;
  // Runs over the scene's rows, not the block's, so that rows beyond a shorter block are hidden
  // instead of showing an earlier list.
  for (int32_t row = 0; row < hd::kEntryListShownRows; ++row) {
    // Three consecutive elements belong to a row: highlight, place number, name. Row 2 uses the
    // base plus 6, 7 and 8.
    const int32_t first = hd::kEntryListRowElements + 3 * row;
    Scene2DElement* highlight = panel_scene::Element(scene, first);
    Scene2DElement* place = panel_scene::Element(scene, first + 1);
    Scene2DElement* name = panel_scene::Element(scene, first + 2);
    const bool shown = row < widget->rowCount;
    panel_scene::SetHidden(highlight, shown && widget->active != 0 && row == widget->cursor ? 0 : 1);
    panel_scene::SetHidden(place, shown ? 0 : 1);
    panel_scene::SetHidden(name, shown ? 0 : 1);
    if (!shown) continue;
    panel_scene::SetNumber(place, row + 1);
    // The text is built in the widget's own buffer, so it stays valid after this function returns.
    char* text = widget->rowNames[row];
    const int32_t value = widget->block != nullptr ? widget->block->values[row] : 0;
    const bool entry = widget->block != nullptr && widget->block->records[row] != nullptr;
    const char* entryName = entry ? GetIdRecordName(value) : LookupText(hd::kEntryListOpenPlaceText);
    // Three cases: a row without a record shows the open-place text, a named record shows its
    // name, and a record whose name is null or empty shows its value as a number. Names go through
    // "%s" so that a percent sign in one is not read as a format.
    if (!entry || (entryName != nullptr && entryName[0] != 0))
      FormatString(text, hd::kEntryListNameBytes, "%s", entryName != nullptr ? entryName : "");
    else
      FormatString(text, hd::kEntryListNameBytes, hd::kEntryListValueFormat, value);
    panel_scene::SetText(name, text);
  }
  SetDrawEntryOpacity(scene, hd::kEntryListDrawNode, opacity);
  ScopedDepthOff depthOff;
  Draw2DObject(scene, hd::kEntryListDrawNode, 1, 0);
}

int32_t GetEntryListWidgetValue(EntryListWidget* widget) {
  if (widget == nullptr || widget->block == nullptr) return 0;
  const int32_t row = widget->Cursor();
  return row >= 0 && row < widget->rowCount ? widget->block->values[row] : 0;
}
