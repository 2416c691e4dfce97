// Least form of the sequence part: the object a top-level sequence hands
// between sequences that runs one step of its held object each frame. Its
// second word holds the running object, its third the companion waiting to
// run; the part is idle when both are empty. The objects that the match
// code runs in it are not built here: a held object runs until its step
// answers done, and a companion moves into the held word on the next step.
#pragma once

#include <cstdint>

// An object a sequence part runs.
class SequencePartObject {
 public:
  virtual ~SequencePartObject() = default;
  // One step; non-zero when the object has finished (the part then deletes it).
  virtual uint32_t Step();
  // Operation 9: the object's answer to its owner's query.
  virtual uint32_t Query();
  // Operation 10: called once per frame before the part steps.
  virtual void FrameStart();
};

class SequencePart {
 public:
  // ConstructSequencePart (object, record): registers the part in its global
  // (a previous part stays, no longer registered).
  explicit SequencePart(const int32_t* record);
  virtual ~SequencePart();

  SequencePartObject* held = nullptr;
  SequencePartObject* companion = nullptr;
  int32_t record[4] = {};
};

// The registered part; null while none.
extern SequencePart* gSequencePart;

// {0, -1, -1, 1}.
void InitSequenceParts(int32_t* record);
// 1 when both the held object and the companion are empty, else 0.
uint32_t IsSequencePartIdle(const SequencePart* part);
// One step: a waiting companion moves into the held word; a held object
// steps and is deleted once it has finished.
void SequencePartsStep(SequencePart* part);
// Operation 10 of the held object; nothing without one.
void CallObjectSlot10(SequencePart* part);
// Operation 9 of the held object; 0 without one.
uint32_t CallHeldObjectSlot(SequencePart* part);
// The part's third word: its companion.
void SetThirdWord(SequencePart* part, SequencePartObject* companion);
