#include "match/motion/sequence_part.h"

#include <cstring>

#include "engine/core/heap_object.h"

SequencePart* gSequencePart = nullptr;

uint32_t SequencePartObject::Step() { return 1; }
uint32_t SequencePartObject::Query() { return 0; }
void SequencePartObject::FrameStart() {}

SequencePart::SequencePart(const int32_t* parameters) {
  if (parameters != nullptr) std::memcpy(record, parameters, sizeof record);
  gSequencePart = this;
}

SequencePart::~SequencePart() {
  if (held != nullptr) DeleteHeapObject(held, 1);
  if (companion != nullptr) DeleteHeapObject(companion, 1);
  if (gSequencePart == this) gSequencePart = nullptr;
}

void InitSequenceParts(int32_t* record) {
  if (record == nullptr) return;
  record[0] = 0;
  record[1] = -1;
  record[2] = -1;
  record[3] = 1;
}

uint32_t IsSequencePartIdle(const SequencePart* part) {
  return part != nullptr && part->held == nullptr && part->companion == nullptr ? 1 : 0;
}

void SequencePartsStep(SequencePart* part) {
  if (part == nullptr) return;
  if (part->held == nullptr) {
    part->held = part->companion;
    part->companion = nullptr;
    return;
  }
  if (part->held->Step() != 0) {
    DeleteHeapObject(part->held, 1);
    part->held = nullptr;
  }
}

void CallObjectSlot10(SequencePart* part) {
  if (part != nullptr && part->held != nullptr) part->held->FrameStart();
}

uint32_t CallHeldObjectSlot(SequencePart* part) {
  return part != nullptr && part->held != nullptr ? part->held->Query() : 0;
}

void SetThirdWord(SequencePart* part, SequencePartObject* companion) {
  if (part != nullptr) part->companion = companion;
}
