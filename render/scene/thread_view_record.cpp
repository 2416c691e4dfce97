/*
 * Fills a view record with its start values and copies one record over another.
 * InitThreadViewRecord builds the record in memory the caller owns, and CopyThreadViewRecord
 * overwrites one field by field, sending both parameter blocks through CopyMaterialParams.
 */
#include "render/scene/thread_view_record.h"

#include <new>

#include "engine/math/math_data.h"
#include "render/scene/scene_data.h"

ThreadViewRecord::ThreadViewRecord() : counter(0) {
  blockA.leadingWords[0] = blockA.leadingWords[1] = blockA.leadingWords[2] = 0;
  blockB.leadingWords[0] = blockB.leadingWords[1] = blockB.leadingWords[2] = 0;
  pair = ThreadViewPair{0, 0};
  secondPair = ThreadViewPair{0, 0};
  wordB = 0;
  wordC = 0;
  vectorA = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixOne};
  vectorB = vectorA;
  vectorC = vectorA;
  wordE = 0;
  wordF = 0;
  vectorD = Vector4{kMatrixZero, kMatrixZero, kMatrixZero, kMatrixZero};
  wordA = 1;
  wordG = 0;
  wordD = 0;
  floatB = kRenderViewFloatF;
  floatA = kRenderViewFloatE;
}

ThreadViewRecord* InitThreadViewRecord(void* memory) {
  // Null memory gives null back, and no constructor runs.
  return memory ? new (memory) ThreadViewRecord() : nullptr;
}

void CopyThreadViewRecord(ThreadViewRecord* destination, const ThreadViewRecord* source) {
  // A null side or a copy onto itself changes nothing.
  if (destination == nullptr || source == nullptr || destination == source) return;
  CopyMaterialParams(&destination->blockA, &source->blockA);
  destination->counter = source->counter;
  destination->floatA = source->floatA;
  destination->floatB = source->floatB;
  destination->wordA = source->wordA;
  destination->wordB = source->wordB;
  destination->wordC = source->wordC;
  destination->wordD = source->wordD;
  destination->pair = source->pair;
  destination->vectorA = source->vectorA;
  destination->vectorB = source->vectorB;
  destination->vectorC = source->vectorC;
  destination->wordE = source->wordE;
  destination->wordF = source->wordF;
  destination->vectorD = source->vectorD;
  destination->secondPair = source->secondPair;
  // wordG is copied like the rest, so a caller that must keep the destination's own value has to
  // save it first and put it back.
  destination->wordG = source->wordG;
  CopyMaterialParams(&destination->blockB, &source->blockB);
}
