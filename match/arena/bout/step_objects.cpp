#include "match/arena/bout/step_objects.h"

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

void DestroySevenStepObject(SevenStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }
void DestroyFiveStepObject(FiveStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

int32_t RunSevenSteps(SevenStepObject* object) {
  uint32_t index = uint32_t(object->stepIndex);
  if (index == 7) return 1;
  if (index > 7) return 0;
  int32_t (SevenStepObject::*const steps[7])() = {
      &SevenStepObject::Step1, &SevenStepObject::Step2, &SevenStepObject::Step3, &SevenStepObject::Step4,
      &SevenStepObject::Step5, &SevenStepObject::Step6, &SevenStepObject::Step7};
  int32_t result = (object->*steps[index])();
  if (result == 1) ++object->stepIndex;
  return result;
}

int32_t RunFiveSteps(FiveStepObject* object) {
  uint32_t index = uint32_t(object->stepIndex);
  if (index == 5) return 1;
  if (index > 5) return 0;
  int32_t (FiveStepObject::*const steps[5])() = {&FiveStepObject::Step1, &FiveStepObject::Step2,
                                                 &FiveStepObject::Step3, &FiveStepObject::Step4,
                                                 &FiveStepObject::Step5};
  int32_t result = (object->*steps[index])();
  if (result == 1) ++object->stepIndex;
  return result;
}

void LoadPackIntoBlock(PackEntryBlock* block, const uint8_t* bytes, uint32_t count) {
  if (block == nullptr) return;
  block->Reset();
  if (bytes == nullptr) return;
  PachHandle pack;
  PachOpen(&pack, bytes, count, 0);
  uint32_t entries = pack.hasMagic != 0 ? pack.count : 1;
  for (uint32_t i = 0; i < entries; ++i)
    block->AddEntry(PachEntryData(&pack, int32_t(i)), PachEntrySize(&pack, int32_t(i)));
  PachRelease(&pack);
}

SevenStepObject::SevenStepObject() { ConstructSevenStepObject(this); }
FiveStepObject::FiveStepObject() { ConstructFiveStepObject(this); }

void ConstructSevenStepObject(SevenStepObject* object) { object->stepIndex = 0; }
void ConstructFiveStepObject(FiveStepObject* object) { object->stepIndex = 0; }
