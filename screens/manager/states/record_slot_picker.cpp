/*
 * Keeps five entries that stand for records, works out which are taken and shows them in the
 * front-end scene, with a cursor that steps over the free ones. Setting the id list derives the
 * states, and the states decide both where the cursor may go and how the layout colours an entry.
 * Opening puts the cursor on the first free entry and shows its highlight; the active frame then
 * pulses that highlight and reads the pad. An accepted move comes back through OnInputAccepted,
 * which moves the highlight. The scene pointer is taken once, in the constructor, and the layout
 * and drawing functions keep using it.
 */
#include "screens/manager/states/record_slot_picker.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/id_queries.h"
#include "engine/records/id_records.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "screens/front_end_helpers_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"

namespace hd = hmcl_data;
namespace ps = panel_scene;

namespace {

constexpr int32_t kEntries = hd::kSlotEntries;

// Gives the lowest entry not marked taken, or -1 when all five are, so a caller has to test the
// result before using it as a cursor.
int32_t FirstFree(const RecordSlotPicker* picker) {
  for (int32_t i = 0; i < kEntries; ++i)
    if (picker->states[i] != 2) return i;
  return -1;
}

// Writes the cursor in both places that hold it, the picker's own field and its axis, so that the
// two agree.
void SetCursor(RecordSlotPicker* picker, int32_t entry) {
  picker->cursor = entry;
  picker->axisA.cursor = entry;
}

// The next free entry from `from` by `step` with wrap; `from` when none
// other is free (one lap).
int32_t StepToFree(const RecordSlotPicker* picker, int32_t from, int32_t step) {
  int32_t entry = from;
  for (int32_t n = 0; n < kEntries; ++n) {
    // Adding kEntries keeps the left side of % from going negative: up from entry 0 gives (0 - 1 +
    // 5) % 5 = 4. The fifth step lands on `from` again, which ends the lap.
    entry = (entry + step + kEntries) % kEntries;
    if (picker->states[entry] != 2) return entry;
  }
  return from;
}

}  // namespace

RecordSlotPicker::RecordSlotPicker(const int32_t* list)
    : HmclStateClass(hd::kSlotGroup),
      NamedParamBlock(hd::kSlotGroup, GetActiveUser(GetGameRoot())),
      keys(hd::kSlotGroup, 1) {
  inputPart = this;
  idList = list;
  // The list may be null or shorter than five, so every id starts as kSlotNoId and the ones the
  // list doesn't reach keep it.
  for (int32_t& id : ids) id = hd::kSlotNoId;
  // Has to be set before the calls below, which write into this scene.
  displayObject = CurrentFrontEndScene();
  SetRecordSlotIds(this, list);
  ResetRecordSlotPicker(this);
  PlaceSlotCursor(this);
  LayoutRecordSlots(this, 0);
}

RecordSlotPicker::~RecordSlotPicker() = default;

void RecordSlotPicker::OnActive() {
  if (inputState == 2) PulseSlotHighlight(this);
  RecordSlotInput(this);
}

void RecordSlotPicker::OnInputAccepted(int32_t) { RefreshSlotHighlight(this); }

int32_t RecordSlotPicker::CurrentItem() { return CursorOf(this); }

void DeleteRecordSlotPicker(RecordSlotPicker* picker, uint32_t flags) { DeleteHeapObject(picker, flags); }

RecordSlotPicker* ConstructRecordSlotPicker(void* memory, const int32_t* idList) {
  return memory != nullptr ? new (memory) RecordSlotPicker(idList) : nullptr;
}

void SetRecordSlotIds(RecordSlotPicker* picker, const int32_t* list) {
  if (picker == nullptr) return;
  picker->idList = list;
  if (list == nullptr) return;
  // The picker holds five entries: a longer list gives its first five.
  const int32_t count = list[0] < kEntries ? list[0] : kEntries;
  for (int32_t i = 0; i < count; ++i) picker->ids[i] = list[1 + i];
  DeriveRecordSlotStates(picker);
  LayoutRecordSlots(picker, 0);
}

// With only entry 3 taken, lastTaken becomes 3 and the closing loop runs to 3 - 2 = 1: entries 0
// and 1 are marked taken as well, while 2 and 4 stay free. With lastTaken at 0 or 1 that loop
// marks nothing.
void DeriveRecordSlotStates(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  for (int32_t i = 0; i < kEntries; ++i) {
    if (IsValidCategory(picker->ids[i]) != 0) {
      picker->states[i] = 2;
      picker->lastTaken = i;
    } else {
      picker->states[i] = 0;
    }
  }
  // Entries before the one in front of the last taken count as taken too.
  for (int32_t i = 0; i <= picker->lastTaken - 2; ++i) picker->states[i] = 2;
}

void PlaceSlotCursor(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  const int32_t free = FirstFree(picker);
  // With no free entry the cursor goes to 0 here, whereas OpenRecordSlotPicker leaves it where it
  // was.
  SetCursor(picker, free < 0 ? 0 : free);
  picker->itemCount = kEntries;
  picker->axisA.count = kEntries;
  picker->axisA.wrap = 1;
  // RecordSlotInput returns at once while this or the count is zero, so both are needed before the
  // pad can move the cursor.
  picker->axisA.enabled = 1;
}

void OpenRecordSlotPicker(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  picker->EnterActive();
  EvalFloatParamKey(&picker->keys, 0);
  SetFloatParamKey(&picker->keys, 0, hd::kPanelKeyStart, hd::kPanelKeyEnd, hd::kPanelKeySteps);
  const int32_t free = FirstFree(picker);
  if (free >= 0) SetCursor(picker, free);
  // Comes after the cursor is placed, because it shows the highlight of the current entry.
  RefreshSlotHighlight(picker);
  // OnActive pulses the highlight only while this word is 2, so opening alone does not start the
  // pulse.
  picker->inputState = 1;
  for (int32_t i = 0; i < kEntries; ++i) ColourRecordSlot(picker, i, hd::kNormalColourRecord);
  LayoutRecordSlots(picker, 1);
}

void ResetRecordSlotPicker(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  picker->EnterIdle();
  picker->inputState = 0;
  for (int32_t i = 0; i < kEntries; ++i) ColourRecordSlot(picker, i, hd::kOtherColourRecord);
  for (int32_t i = 0; i < kEntries; ++i)
    ps::SetHidden(ps::Element(picker->displayObject, hd::kSlotHighlightElement + i), 1);
  LayoutRecordSlots(picker, 0);
}

void RefreshSlotHighlight(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  // Hiding all five first means the entry the cursor has left need not be remembered.
  for (int32_t i = 0; i < kEntries; ++i)
    ps::SetHidden(ps::Element(picker->displayObject, hd::kSlotHighlightElement + i), 1);
  ps::SetHidden(ps::Element(picker->displayObject, hd::kSlotHighlightElement + picker->CurrentItem()), 0);
  EvalFloatParamKey(&picker->keys, 0);
}

void PulseSlotHighlight(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  // One keyed value fills all three channels, so the highlight changes in brightness and stays
  // grey.
  const float v = float(GetFloatParamKeyInt(&picker->keys, 0)) * hd::kColourScale;
  const float colour[3] = {v, v, v};
  ps::SetColour(ps::Element(picker->displayObject, hd::kSlotHighlightElement + picker->CurrentItem()),
                colour);
}

void RecordSlotInput(RecordSlotPicker* picker) {
  if (picker == nullptr || picker->axisA.enabled == 0 || picker->axisA.count == 0) return;
  // A cursor set other than 0 or 1 uses the first row of masks, which keeps the table index in
  // range.
  const int32_t row = (picker->cursorSet == 0 || picker->cursorSet == 1) ? picker->cursorSet : 0;
  const uint32_t* masks = front_end_helpers_data::kButtonMaskTable[row];
  picker->flagWord = 0;
  if ((picker->pressed & masks[0]) != 0) {
    const int32_t entry = StepToFree(picker, picker->CurrentItem(), -1);
    // StepToFree gives back the same entry when no other is free; then no bit is set and
    // OnInputAccepted is not called.
    if (entry != picker->CurrentItem()) {
      SetCursor(picker, entry);
      picker->flagWord |= 1;
      picker->OnInputAccepted(1);
    }
  }
  // The current entry is read again, so with both buttons pressed this step starts where the first
  // one ended. Both bits may then be set, yet OnMovedThisFrame runs once.
  if ((picker->pressed & masks[2]) != 0) {
    const int32_t entry = StepToFree(picker, picker->CurrentItem(), 1);
    if (entry != picker->CurrentItem()) {
      SetCursor(picker, entry);
      picker->flagWord |= 2;
      picker->OnInputAccepted(2);
    }
  }
  if (picker->flagWord != 0) picker->OnMovedThisFrame();
}

void SlotPickerConfirm(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  DisablePadInput(picker);
  picker->EnterClosingConfirmed();
}

void SlotPickerCancel(RecordSlotPicker* picker) {
  if (picker == nullptr) return;
  DisablePadInput(picker);
  picker->EnterClosingDismissed();
}

// Gives the id as the list supplied it. A cursor outside 0..4 gives kSlotNoId instead of reading
// outside the array.
int32_t CurrentSlotId(RecordSlotPicker* picker) {
  if (picker == nullptr) return hd::kSlotNoId;
  const int32_t k = picker->CurrentItem();
  return k >= 0 && k < kEntries ? picker->ids[k] : hd::kSlotNoId;
}

void SetSlotPickerTitle(RecordSlotPicker* picker, int32_t textId) {
  if (picker == nullptr) return;
  for (int32_t element : hd::kSlotTitleElements)
    ps::SetText(ps::Element(picker->displayObject, element), LookupText(textId));
}

void LayoutRecordSlots(RecordSlotPicker* picker, int32_t mode) {
  if (picker == nullptr) return;
  Object2D* object = picker->displayObject;
  for (int32_t i = 0; i < kEntries; ++i) {
    const int32_t id = picker->ids[i];
    ps::SetNumber(ps::Element(object, hd::kSlotNumberElement + i), i + 1);
    const char* name = GetIdRecordName(id);
    const bool valid = TestIdRecordState(id) != 0;
    Scene2DElement* value = ps::Element(object, hd::kSlotValueElement + i);
    // The contents follow this test and not the states array, so an entry can count as taken and
    // still show the empty-entry text.
    if (!valid) {
      name = LookupText(hd::kSlotEmptyTextId);
      ps::SetHidden(value, 1);
    } else {
      ps::SetNumber(value, QueryIdValueAsInt(id, hd::kSlotValueIndex));
      ps::SetHidden(value, 0);
    }
    ps::SetText(ps::Element(object, hd::kSlotNameElement + i), name);
    int32_t colour = hd::kOtherColourRecord;
    // Mode 1 gives the normal colour to free entries and to the last taken one. With only entry 3
    // taken, entries 2, 3 and 4 get it, and 0 and 1 get the other colour. Any other mode gives all
    // five the other colour.
    if (mode == 1) {
      colour =
          picker->states[i] != 2 || i == picker->lastTaken ? hd::kNormalColourRecord : hd::kOtherColourRecord;
    }
    ColourRecordSlot(picker, i, colour);
  }
  // The last taken entry's name in the marked colour; with none taken the
  // index is -1 and the colour lands on the element before the names, as
  // the title does it.
  float marked[3];
  ps::RecordColour(hd::kMarkedColourRecord, marked);
  ps::SetColour(ps::Element(object, hd::kSlotNameElement + picker->lastTaken), marked);
  // Has to follow the loop, since it replaces the name and hides the value that the loop wrote for
  // the last taken entry.
  if (picker->namesShown == 0) {
    ps::SetText(ps::Element(object, hd::kSlotNameElement + picker->lastTaken),
                LookupText(hd::kSlotEmptyTextId));
    ps::SetHidden(ps::Element(object, hd::kSlotValueElement + picker->lastTaken), 1);
  }
}

void ColourRecordSlot(RecordSlotPicker* picker, int32_t entry, int32_t colourRecord) {
  if (picker == nullptr) return;
  float colour[3];
  ps::RecordColour(colourRecord, colour);
  // Numbers, names and values each sit in a run of elements ordered by entry, so one offset finds
  // the entry's part in each run.
  for (int32_t first : {hd::kSlotNumberElement, hd::kSlotNameElement, hd::kSlotValueElement})
    ps::SetColour(ps::Element(picker->displayObject, first + entry), colour);
}

void DrawRecordSlotPicker(RecordSlotPicker* picker, float value) {
  if (picker == nullptr || picker->drawWord == 0 || gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  // The comparison is strict: a value equal to the threshold draws nothing.
  if (hd::kStateOpacityThreshold < value) ps::DrawEntry(picker->displayObject, hd::kSlotDrawEntry, value);
}
