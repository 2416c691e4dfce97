// Small shared routines of the motion tasks' neighbours: the runner of a
// two-kind slot table, the one-shot word of the objects that carry one and
// the double step of the view manager.
#pragma once

#include <cstdint>

#include "match/scene_view_object.h"

// The two record kinds of a slot table (their bodies belong to the tasks
// that own the tables).
class SlotRecordFirst {
 public:
  virtual ~SlotRecordFirst() = default;
  // Non-zero while the record is busy.
  virtual int32_t IsBusy() { return 0; }
  virtual int32_t Run() { return 0; }
  virtual int32_t RunSecond() { return 0; }
};
class SlotRecordSecond {
 public:
  virtual ~SlotRecordSecond() = default;
  virtual int32_t Run() { return 0; }
  virtual int32_t RunSecond() { return 0; }
};

// After its first word, the arrays of first-kind and second-kind records
// and of slot flags, all `slotCount` long: slot i uses first-kind record i
// when its flag is non-zero, else second-kind record i.
struct TwoKindSlotTable {
  uint32_t firstWord = 0;
  SlotRecordFirst** first = nullptr;  // one record a slot (null: none)
  SlotRecordSecond** second = nullptr;
  uint32_t* flags = nullptr;
  int32_t slotCount = 0;
};

// Slot i: a busy first-kind record answers 0, else its run's answer; a
// second-kind record's run's answer. A slot outside the table, a missing
// array or record answers 0.
int32_t RunSlotRecord(TwoKindSlotTable* table, int32_t i);
// The same selection, calling the chosen record's second operation.
int32_t RunSlotRecordSecond(TwoKindSlotTable* table, int32_t i);

// The one-shot word (`oneShotWord`) of an object that carries one.
// TryTakeOneShot: 1 and the word set when it was 0, else 0.
template <typename T>
int32_t TryTakeOneShot(T* object) {
  if (object == nullptr || object->oneShotWord != 0) return 0;
  object->oneShotWord = 1;
  return 1;
}
// `ClearOneShotWord`: the word back to 0.
template <typename T>
void ClearOneShotWord(T* object) {
  if (object != nullptr) object->oneShotWord = 0;
}

// An operation of an object with a latch word (`latchWord`): the view
// manager (the view director, gCameraManager), when it exists, steps
// twice; then the object's latch word is 0.
template <typename T>
void StepSceneViewTwice(T* object) {
  if (ManagedObjectHost* views = gCameraManager) {
    StepSceneView(views);
    StepSceneView(views);
  }
  if (object != nullptr) object->latchWord = 0;
}
