/*
 * Fills a view record in place and reads it back, with floats[2] measured against the total in
 * floats[1] for the remaining shares.
 */
#include "match/motion/transform_record.h"

#include <cstring>

CameraViewRecord* ConstructTransformRecord(CameraViewRecord* record) {
  CallFloatInitPair(record);
  return record;
}

uint32_t TransformRecordGetWord(const CameraViewRecord* record) { return record->words[1]; }

void TransformRecordGetMatrix(Matrix4* out, const CameraViewRecord* record) {
  std::memcpy(out, &record->secondMatrix, sizeof(Matrix4));
}

float TransformRecordGetFloatA(const CameraViewRecord* record) { return record->floats[0]; }

float TransformRecordGetFloatD(const CameraViewRecord* record) { return record->floats[3]; }

float TransformRecordRemaining(const CameraViewRecord* record) {
  const float share = record->floats[2] / record->floats[1];
  return 1.0f - share;
}

// With total 4 and floats[2] at 1 this gives 9 / 16 = 0.5625; past the total, at 5, it gives
// 0.0625, where the unsquared share is -0.25.
float TransformRecordRemainingSquared(const CameraViewRecord* record) {
  const float total = record->floats[1];
  const float left = total - record->floats[2];
  const float leftSquared = left * left;
  const float totalSquared = total * total;
  return leftSquared / totalSquared;
}
