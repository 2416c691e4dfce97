// The transform record of the motion managers (`TransformRecord`): the
// camera's view record read by offset (two matrices, two vectors, two words
// and four trailing floats), with its constructor and the accessors the
// managers draw with.
//
// Field names of the managers: `matrixA` = `viewMatrix`, `factorA` =
// `fieldOfView`, `vectorA` = `position`, `vectorB` = `secondVector`,
// `wordA` / `wordB` = `words[0]` / `words[1]`, `matrixB` = `secondMatrix`,
// `floatA`..`floatD` = `floats[0..3]`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "match/camera/camera_object.h"

using TransformRecord = CameraViewRecord;

static_assert(sizeof(TransformRecord) == 208);
static_assert(offsetof(TransformRecord, viewMatrix) == 0);
static_assert(offsetof(TransformRecord, fieldOfView) == 64);
static_assert(offsetof(TransformRecord, position) == 80);
static_assert(offsetof(TransformRecord, secondVector) == 96);
static_assert(offsetof(TransformRecord, words) == 112);
static_assert(offsetof(TransformRecord, secondMatrix) == 128);
static_assert(offsetof(TransformRecord, floats) == 192);

// The record start constant (`factorA`'s default) is the view's default
// field of view.
inline constexpr float kTransformRecordStart = kDefaultFieldOfView;

// The defaults in field order (`CallFloatInitPair`); the gaps are left.
inline void TransformRecordInit(TransformRecord* record) { CallFloatInitPair(record); }
TransformRecord* ConstructTransformRecord(TransformRecord* record);
uint32_t TransformRecordGetWord(const TransformRecord* record);
void TransformRecordGetMatrix(Matrix4* out, const TransformRecord* record);
float TransformRecordGetFloatA(const TransformRecord* record);
float TransformRecordGetFloatD(const TransformRecord* record);
// 1 - floatC / floatB (NaN for a record whose total floatB is 0).
float TransformRecordRemaining(const TransformRecord* record);
// (B - C)^2 / B^2, every step in single precision.
float TransformRecordRemainingSquared(const TransformRecord* record);
