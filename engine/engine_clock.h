// Engine-wide small services: the engine clock taken at start-up, the
// engine's global lock, the 64-bit frame count, a date-and-time record from
// the console clock, and the debug drawing hooks with the wire sphere that
// draws through them.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "runtime/xapi/xcritical_section.h"

extern uint64_t EngineClockStart;
extern double EngineClockRate;
extern RTL_CRITICAL_SECTION EngineLock;
// Written by the game thread only; read anywhere.
extern std::atomic<uint64_t> FrameCount;

void InitEngineClock();
void InitEngineLock();
// Adds the sign-extended count; always answers 1.
uint32_t AddFrameCount(int32_t count);

// UTC, no milliseconds; the last word is the day of the week plus one
// (1 = Sunday ... 7 = Saturday).
struct DateTimeRecord {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t weekday;
};

DateTimeRecord* InitDateTimeRecord(DateTimeRecord* record);
uint32_t FillDateTimeRecord(DateTimeRecord* record);
// The first word of a record (the year of a DateTimeRecord).
int32_t ReadFirstWord(const void* record);

// Draws a strip of `count` points (x, y, z, w each) with a drawing word,
// placed by the matrix.
using LineStripHook = void (*)(const Vector4* points, int32_t count, uint32_t drawingWord,
                               const Matrix4& matrix);
// A drawing routine of the text and 2D layer, kept for it by the engine.
using DebugDrawHook = void (*)();

extern std::atomic<LineStripHook> LineStripDrawHook;
extern std::atomic<DebugDrawHook> SecondDebugHook;

void SetDebugHook(DebugDrawHook routine);

struct DebugSphere {
  virtual ~DebugSphere() = default;
  // Three circles of 16 segments around the centre.
  virtual void DebugDrawSphere(uint32_t drawingWord);
  Vector3 centre;
  float radius;
};
