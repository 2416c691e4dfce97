// Top-level sequence switching: the creators of the next sequence, the id-3
// transition that hands over through a factory callback, and the switch to
// the front end's memory layout.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

inline constexpr int32_t kSequence3Id = 3;

// The transient id-3 sequence: builds the next sequence through its
// callback and deletes itself before its constructor returns.
class TransitionSequence final : public Sequence {
 public:
  TransitionSequence(int32_t handOverValue, void (*factory)());
  uint32_t zeroWord = 0;
  int32_t handOverValue;
  void (*factory)();
};

// Where the next sequence reads the id-3 hand-over value.
extern int32_t TransitionHandOverValue;

void ConstructSequence3(void* memory, int32_t handOverValue, void (*factory)());
void CreateSequence2();
void CreateSequence6OnHeap0();
// The front end (id 4) after the fight, with the argument pairs (1, 1),
// (2, 6) and (1, 3).
void EnterSequence4A();
void EnterSequence4B();
void EnterSequence4C();
// Tells the fight sequence (id 6) what to create when it ends.
void InstallSequence6HandOvers();
void MakeSequence22();
void MakeSequence11();
void MakeSequence10();

void NextSequenceSwitch();
void EnterFrontEndMemoryLayout(uint32_t ignored);
void ApplyFrontEndHeapLayout();
void CreateFrontEndSequence();
void CreateFrontEndSequenceB();
void CreateFrontEndSequenceC();
void CreateFrontEndSequenceD();
void CreateFrontEndSequenceE();
void CreateRestartSequence();
void CreateSequence3OnHeap0();
void CreateSequence3Intro();
