/*
 * Drives objects whose work is split into numbered steps, and fills a data block from a pack. Both
 * object types go through one template, so their series differ only in kStepCount; stepIndex is
 * the state kept between calls, 0 after construction and moved on by the runner. The pack loader
 * shares nothing with them.
 */
#include "match/arena/bout/step_objects.h"

#include <cstddef>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"

void DestroySevenStepObject(SevenStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }
void DestroyFiveStepObject(FiveStepObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

namespace {

// Runs the object's current step; a step that answers 1 moves the index on.
// Past the last step the object is done (1), and an index out of the series
// does nothing (0).
template <class Object>
int32_t RunStepSeries(Object* object) {
  const int32_t index = object->stepIndex;
  if (index == Object::kStepCount) return 1;
  if (index < 0 || index > Object::kStepCount) return 0;
  const int32_t result = object->RunStep(index);
  // A 1 does not tell the end of a step from the end of the series: finishing step 6 of seven
  // moves the index to 7, and the next call answers 1 without running anything.
  if (result == 1) ++object->stepIndex;
  return result;
}

}  // namespace

int32_t RunSevenSteps(SevenStepObject* object) { return RunStepSeries(object); }

int32_t RunFiveSteps(FiveStepObject* object) { return RunStepSeries(object); }

void LoadPackIntoBlock(PackEntryBlock* block, const uint8_t* bytes, uint32_t count) {
  if (block == nullptr) return;
  // The reset comes before the check on bytes, so null bytes still reset the block and add
  // nothing.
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
