#include "match/arena/bout/step_objects.h"

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

void DestroySevenStepObject(SevenStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }
void DestroyFiveStepObject(FiveStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

// A step that answers 1 moves the index on; past the last step the object is
// done (1), and an index out of the series does nothing (0).
int32_t RunSevenSteps(SevenStepObject* object) {
  int32_t result = 0;
  switch (object->stepIndex) {
    case 0:
      result = object->Step1();
      break;
    case 1:
      result = object->Step2();
      break;
    case 2:
      result = object->Step3();
      break;
    case 3:
      result = object->Step4();
      break;
    case 4:
      result = object->Step5();
      break;
    case 5:
      result = object->Step6();
      break;
    case 6:
      result = object->Step7();
      break;
    case 7:
      return 1;
    default:
      return 0;
  }
  if (result == 1) ++object->stepIndex;
  return result;
}

int32_t RunFiveSteps(FiveStepObject* object) {
  int32_t result = 0;
  switch (object->stepIndex) {
    case 0:
      result = object->Step1();
      break;
    case 1:
      result = object->Step2();
      break;
    case 2:
      result = object->Step3();
      break;
    case 3:
      result = object->Step4();
      break;
    case 4:
      result = object->Step5();
      break;
    case 5:
      return 1;
    default:
      return 0;
  }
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
