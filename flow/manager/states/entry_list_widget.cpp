#include "flow/manager/states/entry_list_widget.h"

namespace {
EntryListFiller gFiller = nullptr;
}  // namespace

void SetEntryListFiller(EntryListFiller filler) { gFiller = filler; }

int32_t FillEntryList(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                      int32_t argument) {
  if (block == nullptr || kind == 16 || gFiller == nullptr) return 0;
  return gFiller(block, kind, baseWord, kindAgain, argument);
}

EntryListWidget::EntryListWidget(const EntryListBlock* block)
    : StateObject(3), NamedParamBlock(3, 0), block(block) {}

EntryListWidget::~EntryListWidget() = default;

uint32_t EntryListWidget::Busy() { return endedWord; }
int32_t EntryListWidget::Cursor() { return cursor; }
uint32_t EntryListWidget::Result() { return takenWord; }

void EntryListWidget::Activate() {
  active = 1;
  endedWord = 0;
  takenWord = 0;
}

void EntryListWidget::Deactivate() { active = 0; }

void SetEntryListEntries(EntryListWidget* widget, const EntryListBlock* block) {
  if (widget != nullptr) widget->block = block;
}

void SetEntryListHelpText(EntryListWidget* widget, int32_t textId) {
  if (widget == nullptr) return;
  widget->helpTextIds[0] = textId;
  widget->helpTextIds[1] = textId;
}

void DrawEntryList(EntryListWidget* widget, float opacity) {
  if (widget == nullptr) return;
  ++widget->draws;
  widget->lastOpacity = opacity;
}

int32_t GetEntryListWidgetValue(EntryListWidget* widget) {
  if (widget == nullptr || widget->block == nullptr) return 0;
  const int32_t row = widget->Cursor();
  return row >= 0 && row < kEntryListRows ? widget->block->values[row] : 0;
}
