#include "match/motion/transform_record.h"

#include <cstring>

TransformRecord* ConstructTransformRecord(TransformRecord* record) {
  TransformRecordInit(record);
  return record;
}

uint32_t TransformRecordGetWord(const TransformRecord* record) { return record->words[1]; }

void TransformRecordGetMatrix(Matrix4* out, const TransformRecord* record) {
  std::memcpy(out, &record->secondMatrix, sizeof(Matrix4));
}

float TransformRecordGetFloatA(const TransformRecord* record) { return record->floats[0]; }

float TransformRecordGetFloatD(const TransformRecord* record) { return record->floats[3]; }

float TransformRecordRemaining(const TransformRecord* record) {
  const float share = record->floats[2] / record->floats[1];
  return 1.0f - share;
}

float TransformRecordRemainingSquared(const TransformRecord* record) {
  const float total = record->floats[1];
  const float left = total - record->floats[2];
  const float leftSquared = left * left;
  const float totalSquared = total * total;
  return leftSquared / totalSquared;
}
