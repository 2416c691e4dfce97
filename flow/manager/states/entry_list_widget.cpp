/*
 * Keeps a cursor over the rows of an entry block it points to but does not copy, so the block must
 * outlive its use here. Activate turns input on, and Confirm or Cancel turns it off and moves the
 * object to a closing state that Finished reports.
 */
#include "flow/manager/states/entry_list_widget.h"

#include "engine/game_root.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/states/detail/panel_scene.h"
#include "flow/manager/states/hmcl_data.h"
#include "ui/services/root_parts.h"

namespace hd = hmcl_data;

namespace {

constexpr HandlerGroup kListGroup = 3;

}  // namespace

EntryListWidget::EntryListWidget(const EntryListBlock* entryBlock)
    : StateObject(kListGroup),
      NamedParamBlock(kListGroup, GetActiveUser(GetGameRoot())),
      keys(kListGroup, 1) {
  displayObject = GetDisplaySlotObject(gDisplaySlotHub, 0);
  SetEntries(entryBlock);
}

EntryListWidget::~EntryListWidget() = default;

void EntryListWidget::SetEntries(const EntryListBlock* entryBlock) {
  block = entryBlock;
  // The header comes from the record data: bounded by the block's rows.
  int32_t rows = block != nullptr ? block->header : 0;
  // A header of 100 gives 64 rows and one of -3 gives 0.
  rows = rows < 0 ? 0 : rows > kEntryListRows ? kEntryListRows : rows;
  rowCount = rows;
  itemCount = rows;
  recordA[1] = rows;
  // A shorter list pulls the cursor to its last row, from 9 to 4 with five rows; an empty one puts
  // it at 0.
  if (cursor >= rows) cursor = rows > 0 ? rows - 1 : 0;
  recordA[0] = cursor;
}

void EntryListWidget::SetHelpText(int32_t textId) {
  helpText = textId == hd::kEntryListNoText ? "" : LookupText(textId);
  for (int32_t element : hd::kEntryListHelpElements)
    panel_scene::SetText(panel_scene::Element(displayObject, element), helpText);
}

void EntryListWidget::Draw(float opacity) { lastOpacity = opacity; }

int32_t EntryListWidget::CurrentValue() {
  const int32_t row = CurrentItem();
  // An empty list still has cursor 0, so the row count must be tested too.
  return block != nullptr && row >= 0 && row < rowCount ? block->values[row] : 0;
}

void EntryListWidget::Activate() {
  SetObjectState2(this);
  InputOn();
}

void EntryListWidget::Deactivate() { InputOff(); }

void EntryListWidget::Confirm() {
  statusWord = 1;
  InputOff();
  SetObjectState3(this);
}

void EntryListWidget::Cancel() {
  statusWord = 0;
  InputOff();
  SetObjectState4(this);
}

uint32_t EntryListWidget::Finished() { return state == 3 || state == 4 ? 1u : 0u; }
int32_t EntryListWidget::CurrentItem() { return cursor; }
uint32_t EntryListWidget::Accepted() { return uint32_t(secondState); }
