// A picker of five record slots, each bound to a record id: an entry whose
// id names a player record is taken (its number, the record's name and one
// value of the record are shown), a free entry shows its number and the
// empty-entry text; the cursor moves over free entries only. Its owner
// gives the id list (a count, then the ids), opens and resets it, sets its
// title, reads the id under the cursor after a confirmation and draws it
// with an opacity of its own.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/input/named_param_block.h"

class Object2D;

class RecordSlotPicker final : public HmclStateClass, public NamedParamBlock {
 public:
  // ConstructRecordSlotPicker (this, id list).
  explicit RecordSlotPicker(const int32_t* idList);
  ~RecordSlotPicker() override;

  // State 2: the pulse (while the block's state word is 2) and the pad.
  void OnActive() override;
  // The block's cursor change: RefreshSlotHighlight.
  void OnInputAccepted(int32_t direction) override;

  virtual int32_t CurrentItem();  // 11

  Object2D* displayObject = nullptr;
  ParamTable keys;
  const int32_t* idList = nullptr;
  int32_t ids[5];
  int32_t states[5] = {};  // 0 free, 2 taken
  int32_t lastTaken = -1;
  uint32_t drawWord = 0;
  uint32_t namesShown = 1;
};

// ConstructRecordSlotPicker (memory, id list): the picker in place; null
// memory gives null.
RecordSlotPicker* ConstructRecordSlotPicker(void* memory, const int32_t* idList);
// DeleteRecordSlotPicker (this, flags).
void DeleteRecordSlotPicker(RecordSlotPicker* picker, uint32_t flags);
// At most five ids are taken from the list (the picker holds five).
void SetRecordSlotIds(RecordSlotPicker* picker, const int32_t* idList);
void DeriveRecordSlotStates(RecordSlotPicker* picker);
void PlaceSlotCursor(RecordSlotPicker* picker);
void OpenRecordSlotPicker(RecordSlotPicker* picker);
void ResetRecordSlotPicker(RecordSlotPicker* picker);
void RefreshSlotHighlight(RecordSlotPicker* picker);
void PulseSlotHighlight(RecordSlotPicker* picker);
// The block's update: up and down over free entries, one lap at most.
void RecordSlotInput(RecordSlotPicker* picker);
void SlotPickerConfirm(RecordSlotPicker* picker);
void SlotPickerCancel(RecordSlotPicker* picker);
int32_t CurrentSlotId(RecordSlotPicker* picker);
void SetSlotPickerTitle(RecordSlotPicker* picker, int32_t textId);
void LayoutRecordSlots(RecordSlotPicker* picker, int32_t mode);
void ColourRecordSlot(RecordSlotPicker* picker, int32_t entry, int32_t colourRecord);
void DrawRecordSlotPicker(RecordSlotPicker* picker, float value);
