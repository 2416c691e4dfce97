// Step objects: work done as a fixed series of numbered steps, one step per
// call, possibly over many frames; a step answers 1 when it is finished. The
// owner runs the object once per frame and deletes it when its index reaches
// the last value. And the loader that feeds a pack's entries into a data
// block. Game thread.
#pragma once

#include <cstdint>

// Each object's steps are one operation with the step's index (from 0):
// 1 when the step is finished. A step the derived class leaves to the base
// does nothing and is finished at once.
class SevenStepObject {
 public:
  static constexpr int32_t kStepCount = 7;
  SevenStepObject();  // ConstructSevenStepObject
  virtual ~SevenStepObject() = default;
  virtual int32_t RunStep(int32_t index) {
    (void)index;
    return 1;
  }
  int32_t stepIndex;  // the step to run next; kStepCount = all done
};

class FiveStepObject {
 public:
  static constexpr int32_t kStepCount = 5;
  FiveStepObject();  // ConstructFiveStepObject
  virtual ~FiveStepObject() = default;
  virtual int32_t RunStep(int32_t index) {
    (void)index;
    return 1;
  }
  int32_t stepIndex;  // kStepCount = all done
};

// The constructors' work, run on themselves: the first step is next.
void ConstructSevenStepObject(SevenStepObject* object);
void ConstructFiveStepObject(FiveStepObject* object);
// Deleting destructors: bit 0 of flags frees the block.
void DestroySevenStepObject(SevenStepObject* object, uint32_t flags);
void DestroyFiveStepObject(FiveStepObject* object, uint32_t flags);

// The current step; its index advances when it answers 1. The last index
// answers 1 without a call, an index past it 0.
int32_t RunSevenSteps(SevenStepObject* object);
int32_t RunFiveSteps(FiveStepObject* object);

// A data block that takes pack entries (the game data object's block).
class PackEntryBlock {
 public:
  virtual ~PackEntryBlock() = default;
  virtual void Reset() = 0;
  virtual void AddEntry(const uint8_t* data, uint32_t size) = 0;
};

// Resets the block and adds every entry of the pack in index order (bytes
// without the pack magic are one entry).
void LoadPackIntoBlock(PackEntryBlock* block, const uint8_t* bytes, uint32_t count);
