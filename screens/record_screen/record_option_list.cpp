/*
 * Keeps the option list's current row and column and the cell elements that display them.
 * Construction binds and aligns the cells; after that SelectOptionColumn and AdvanceOptionRow hide
 * the cells and restart one of them, and IsCurrentOptionReady reports whether that one has played
 * out. A button press reaches AdvanceOptionRow through the listener methods, with listenState as
 * the switch for that input. Drawing binds the cells again first.
 */
#include "screens/record_screen/record_option_list.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/player_record_data.h"
#include "engine/text/string_utils.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/input/listener_input.h"
#include "ui/object2d/element_services.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

const int32_t OptionCellTable[kOptionListRows * kOptionListColumns] = {
    record_data::kOptionCells[0],  record_data::kOptionCells[1],  record_data::kOptionCells[2],
    record_data::kOptionCells[3],  record_data::kOptionCells[4],  record_data::kOptionCells[5],
    record_data::kOptionCells[6],  record_data::kOptionCells[7],  record_data::kOptionCells[8],
    record_data::kOptionCells[9],  record_data::kOptionCells[10], record_data::kOptionCells[11],
    record_data::kOptionCells[12], record_data::kOptionCells[13], record_data::kOptionCells[14]};

namespace {

bool OptionListOnline() {
  const GameRootPart* part = FindGameRootPart();
  return part != nullptr && part->sharedFrameMode != 0;
}

// The cell of (row, column); -1 for a row or column outside the table.
int32_t OptionCell(int32_t row, int32_t column) {
  if (row < 0 || row >= kOptionListRows || column < 0 || column >= kOptionListColumns) return -1;
  // Row 2, column 1 is table entry 3 * 2 + 1 = 7.
  return OptionCellTable[kOptionListColumns * row + column];
}

int32_t OptionRowCount(const RecordOptionList* list) {
  const int32_t n = list->choices.count;
  // Clamped so that loops over the rows stay within the list's capacity even for a negative or
  // oversized count.
  return n < 0 ? 0 : (n > kChoiceIdCapacity ? kChoiceIdCapacity : n);
}

// Shows a cell with its animation restarted; nothing for no cell.
void ShowOptionCell(RecordOptionList* list, int32_t element) {
  if (element < 0) return;
  if (Ag2dInstance* instance = LookupKeyedRecord(list->layer, element)) Ag2dResetInstance(instance);
  if (Scene2DElement* e = Object2DElement(list->layer, element)) e->hidden = 0;
}

}  // namespace

RecordOptionList::RecordOptionList(Object2D* layer, HmclPairHolder* optionSource, const ChoiceIdList& choices,
                                   int32_t user)
    : StateObject(kOptionListFrameGroup),
      NamedParamBlock(kOptionListFrameGroup, user),
      layer(layer),
      optionSource(optionSource),
      choices(choices) {
  // Binding reads layer, optionSource and choices, so it has to follow the initialisers. No cell
  // is selected yet: the column starts at 3, one past the last, until SelectOptionColumn runs.
  BindOptionListCells(this);
  AlignOptionListCells(this);
  buttonMask = kOptionListCursorFlags;
  SetObjectIdle(this);
}

void RecordOptionList::ListenerFrame() { UpdateListenerInput(this); }

// With fewer than two flagged rows there is nothing to switch between, so the button is refused.
int32_t RecordOptionList::AcceptsLeftFace() { return HasSeveralOptions(this); }

void RecordOptionList::OnLeftFacePressed() {
  AdvanceOptionRow(this);
  EngineLog().debug(LOGLINE_RECORD_SCREEN_OPTION_CHOSEN({}) " (row {})", GetCurrentOptionId(this),
                    currentRow);
}

RecordOptionList* ConstructRecordOptionList(void* memory, Object2D* layer, HmclPairHolder* optionSource,
                                            const ChoiceIdList* choices, int32_t user) {
  if (memory == nullptr || choices == nullptr) return nullptr;
  // Placement new: the caller provides a block large enough and aligned for the object.
  return new (memory) RecordOptionList(layer, optionSource, *choices, user);
}

RecordOptionList* DeleteRecordOptionList(RecordOptionList* list, uint32_t flags) {
  if (list == nullptr) return nullptr;
  // Bit 0 decides what happens to the block: set, it is freed with the object; clear, only the
  // destructor runs and the caller keeps the memory.
  if ((flags & 1) != 0) return DeleteHeapObject(list, 1);
  list->~RecordOptionList();
  return list;
}

RecordOptionList* DeleteRecordOptionListFromPart(NamedParamBlock* cursor, uint32_t flags) {
  // NamedParamBlock is the second base, so the cast moves the pointer back to the start of the
  // list. The cursor must belong to a RecordOptionList; null stays null.
  return DeleteRecordOptionList(static_cast<RecordOptionList*>(cursor), flags);
}

void ShowRecordOptionList(RecordOptionList* list) {
  if (list != nullptr) list->listenState = 1;
}

void HideRecordOptionList(RecordOptionList* list) {
  if (list != nullptr) list->listenState = 0;
}

void BindOptionListCells(RecordOptionList* list) {
  if (list == nullptr) return;
  DisplaySlotHub* hub = gDisplaySlotHub;
  Scene2DResource* service = hub != nullptr ? hub->slotTable[1] : nullptr;
  char name[kScene2DResourceNameBytes] = {};
  FormatString(name, sizeof name, "%s", record_data::kOptionCellNameFormat);
  GraphicsSet* options = GetHmclPairSetB(list->optionSource);
  int32_t slot = 0;
  // The count is read again after every row; rows past the cell table have
  // no cells to bind.
  for (int32_t r = 0; r < OptionRowCount(list) && r < kOptionListRows; ++r) {
    // One value per row: the three cells of a row get the same option and differ in their element
    // and attachment.
    const int32_t k = FindHmclPairValue(list->optionSource, uint32_t(list->choices.ids[r]));
    for (int32_t c = 0; c < kOptionListColumns; ++c) {
      const int32_t e = OptionCell(r, c);
      const uint32_t attachment = e >= 0 ? element_services::GetElementInstanceWord(list->layer, e) : 0;
      // The element remembers its service slot, numbered 3 * row + column, so row 4, column 2
      // gives 14, the highest, which fits the byte. The number advances even for a cell without an
      // element, which keeps later cells on their own slots.
      if (Scene2DElement* element = Object2DElement(list->layer, e)) element->spareByte = uint8_t(slot);
      HandleRef value{};
      GetGraphicsSetEntry(&value, options, k);
      SetScene2DOverride(service, slot, name, value, int32_t(attachment));
      ++slot;
    }
  }
}

void AlignOptionListCells(RecordOptionList* list) {
  if (list == nullptr) return;
  const Scene2DElement* ref = Object2DElement(
      list->layer, OptionListOnline() ? kOptionReferenceElementOnline : kOptionReferenceElement);
  if (ref == nullptr) return;
  // Both values are read before the loop because the reference may itself be one of the cells;
  // offline it is element 22, inside the cell range. The x positions stay as they are.
  const float a = ref->positionY;
  const float b = ref->scaleY;
  for (int32_t i = 0; i < kOptionListRows * kOptionListColumns; ++i) {
    if (Scene2DElement* e = Object2DElement(list->layer, OptionCellTable[i])) {
      e->positionY = a;
      e->scaleY = b;
      e->scaleX = b;
    }
  }
}

void HideOptionCells(RecordOptionList* list) {
  if (list == nullptr) return;
  for (int32_t n = kOptionCellFirst; n <= kOptionCellLast; ++n) {
    if (Scene2DElement* e = Object2DElement(list->layer, n)) e->hidden = 1;
  }
}

void SelectOptionColumn(RecordOptionList* list, int32_t column) {
  if (list == nullptr) return;
  // Hiding first leaves at most one cell of the range visible.
  HideOptionCells(list);
  ShowOptionCell(list, OptionCell(list->currentRow, column));
  // A column outside the table, such as 3, leaves the cells hidden, and IsCurrentOptionReady then
  // returns 0.
  list->currentColumn = column;
}

void AdvanceOptionRow(RecordOptionList* list) {
  if (list == nullptr) return;
  const int32_t count = OptionRowCount(list);
  // At most one full turn. With four rows, flags 1, 0, 1, 0 and row 2 current, row 3 is passed
  // over and the walk wraps to row 0. If only the current row is flagged, or none is, the walk
  // ends where it began; an empty list keeps its row.
  for (int32_t tries = 0; tries < count; ++tries) {
    list->currentRow = list->currentRow + 1 >= count ? 0 : list->currentRow + 1;
    if (list->choices.flags[list->currentRow] != 0) break;
  }
  HideOptionCells(list);
  // A row from 5 on can become current but has no cell, so nothing is shown for it.
  ShowOptionCell(list, OptionCell(list->currentRow, 0));
  list->currentColumn = 0;
}

int32_t HasSeveralOptions(const RecordOptionList* list) {
  if (list == nullptr) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < OptionRowCount(list); ++i) n += list->choices.flags[i] != 0 ? 1 : 0;
  return n > 1 ? 1 : 0;
}

int32_t GetCurrentOptionId(const RecordOptionList* list) {
  if (list == nullptr || list->currentRow < 0 || list->currentRow >= kChoiceIdCapacity) return 0;
  return list->choices.ids[list->currentRow];
}

int32_t IsCurrentOptionReady(const RecordOptionList* list) {
  if (list == nullptr) return 0;
  const int32_t e = OptionCell(list->currentRow, list->currentColumn);
  if (e < 0) return 0;
  const Ag2dInstance* instance = LookupKeyedRecord(list->layer, e);
  // A cell whose animation the layer does not hold has nothing to play: it
  // is ready (the missing animation named once).
  if (instance == nullptr) {
    if (list->missingNamed == 0)
      EngineLog().info(LOGLINE_RECORD_SCREEN_OPTION_CELL " {} has no animation; not waited for", e);
    // Mutable, because this test runs on a const list and may be repeated while the screen waits.
    list->missingNamed = 1;
    return 1;
  }
  return instance->finished != 0 ? 1 : 0;
}

void DrawRecordOptionList(RecordOptionList* list) {
  if (list == nullptr || list->layer == nullptr) return;
  // Binding on each draw picks up the display slot's present table, the attachment words and the
  // option values, which may have changed since construction.
  BindOptionListCells(list);
  Draw2DObject(list->layer, kOptionListNode, 1, 0);
}
