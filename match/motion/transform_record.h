// The transform record of the motion managers (`CameraViewRecord`): the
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

static_assert(sizeof(CameraViewRecord) == 208);
static_assert(offsetof(CameraViewRecord, viewMatrix) == 0);
static_assert(offsetof(CameraViewRecord, fieldOfView) == 64);
static_assert(offsetof(CameraViewRecord, position) == 80);
static_assert(offsetof(CameraViewRecord, secondVector) == 96);
static_assert(offsetof(CameraViewRecord, words) == 112);
static_assert(offsetof(CameraViewRecord, secondMatrix) == 128);
static_assert(offsetof(CameraViewRecord, floats) == 192);

// The record start constant (`factorA`'s default) is the view's default
// field of view.
inline constexpr float kTransformRecordStart = kDefaultFieldOfView;

// The defaults in field order (`CallFloatInitPair`); the gaps are left.
CameraViewRecord* ConstructTransformRecord(CameraViewRecord* record);
uint32_t TransformRecordGetWord(const CameraViewRecord* record);
void TransformRecordGetMatrix(Matrix4* out, const CameraViewRecord* record);
float TransformRecordGetFloatA(const CameraViewRecord* record);
float TransformRecordGetFloatD(const CameraViewRecord* record);
// 1 - floatC / floatB (NaN for a record whose total floatB is 0).
float TransformRecordRemaining(const CameraViewRecord* record);
// (B - C)^2 / B^2, every step in single precision.
float TransformRecordRemainingSquared(const CameraViewRecord* record);
