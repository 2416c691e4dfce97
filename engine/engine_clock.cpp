/*
 * Holds shared engine state that the start-up calls fill in: InitEngineClock reads the performance
 * counter once, and InitEngineLock must run before EngineLock is first entered. The frame count
 * and the drawing hooks are atomics, so they need no lock. DebugDrawSphere builds one circle and
 * sends it three times through LineStripDrawHook, drawing nothing while that hook is null.
 */
#include "engine/engine_clock.h"

#include "engine/clock_data.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "runtime/xapi/xtime.h"

uint64_t EngineClockStart = 0;
double EngineClockRate = 0.0;
RTL_CRITICAL_SECTION EngineLock;
std::atomic<uint64_t> FrameCount{0};
std::atomic<LineStripHook> LineStripDrawHook{nullptr};
std::atomic<DebugDrawHook> SecondDebugHook{nullptr};

void InitEngineClock() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  EngineClockRate = static_cast<double>(frequency.QuadPart) * kEngineClockScale;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  EngineClockStart = static_cast<uint64_t>(counter.QuadPart);
}

void InitEngineLock() { RtlInitializeCriticalSectionAndSpinCount(&EngineLock, 1024); }

uint32_t AddFrameCount(int32_t count) {
  // Sign extension makes a count of -1 add 2^64 - 1, which wraps to one less.
  FrameCount.fetch_add(static_cast<uint64_t>(static_cast<int64_t>(count)), std::memory_order_relaxed);
  return 1;
}

uint32_t FillDateTimeRecord(DateTimeRecord* record) {
  SYSTEMTIME time;
  GetSystemTime(&time);
  record->year = time.wYear;
  record->month = time.wMonth;
  record->day = time.wDay;
  record->hour = time.wHour;
  record->minute = time.wMinute;
  record->second = time.wSecond;
  record->weekday = time.wDayOfWeek + 1;
  return 1;
}

DateTimeRecord* InitDateTimeRecord(DateTimeRecord* record) {
  *record = DateTimeRecord{};
  FillDateTimeRecord(record);
  return record;
}

int32_t ReadFirstWord(const void* record) { return *static_cast<const int32_t*>(record); }

void SetDebugHook(DebugDrawHook routine) { SecondDebugHook.store(routine); }

void DebugSphere::DebugDrawSphere(uint32_t drawingWord) {
  Vector4 points[17];
  for (uint32_t k = 0; k < 16; ++k) {
    // Sixteen steps of 4096 make a full turn of 65536. At k = 4 the angle is a quarter turn, which
    // puts the point at x = radius and z = 0.
    const BinaryAngle a = 4096u * k;
    points[k] = Vector4{SinBinaryAngle(a) * radius, 0.0f, CosBinaryAngle(a) * radius, 1.0f};
  }
  points[16] = points[0];
  const LineStripHook hook = LineStripDrawHook.load();
  for (int pass = 0; pass < 3; ++pass) {
    Matrix4 matrix;
    if (pass == 0) {
      MatrixIdentity(&matrix);
    } else if (pass == 1) {
      MatrixRotationZ(&matrix, kDebugSphereRotation);
    } else {
      MatrixRotationX(&matrix, kDebugSphereRotation);
    }
    // Adding the centre after the rotation is built moves the circle without turning the offset;
    // row 3 holds the translation.
    matrix.at(3, 0) += centre.x;
    matrix.at(3, 1) += centre.y;
    matrix.at(3, 2) += centre.z;
    if (hook != nullptr) hook(points, 17, drawingWord, matrix);
  }
}
