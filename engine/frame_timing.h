// Per-thread frame timing records: each frame loop that owns a record stamps
// the performance counter at the start and end of its work; the record keeps
// the last work and idle spans and a peak held for 30 frames.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int32_t kFrameTimingPeakHold = 30;
inline constexpr uint32_t kFrameTimingRecordCount = 10;

// The numbered records the render thread's records are published into
// (the frame-with-present record goes into the main record).
inline constexpr uint32_t kFrameTimingRenderReplayRecord = 5;
inline constexpr uint32_t kFrameTimingRenderFrameRecord = 6;

// Colours of the records that are set up (0xAARRGGBB).
inline constexpr uint32_t kFrameTimingMainColour = 0xFFFF8F00;
inline constexpr uint32_t kFrameTimingGameColour = 0xFFFF0000;
inline constexpr uint32_t kFrameTimingRenderColourA = 0xFF00FF00;
inline constexpr uint32_t kFrameTimingRenderColourB = 0xFFFFFF00;

struct FrameTimingRecord {
  int64_t work;
  int64_t idle;
  int64_t peak;
  int32_t hold;
  int64_t start;
  int64_t end;
  uint32_t colour;
};

struct FrameTimingTable {
  int64_t frequency;
  FrameTimingRecord main;
  FrameTimingRecord records[kFrameTimingRecordCount];
  std::atomic<uint32_t> initialised;
  float unitFactor;
};

extern FrameTimingTable FrameTimings;

// Sets the table up on the first call; stores the colour on every call.
void InitFrameTimingRecord(FrameTimingRecord* record, uint32_t colour);
// The owner's updates at the start (t0) and the end (t1) of its work. The
// fields are stored whole, so that other threads may read them.
void FrameTimingStart(FrameTimingRecord* record, int64_t t0);
void FrameTimingEnd(FrameTimingRecord* record, int64_t t1);
// The owner of `from`: copies it into `to` (a record of the table) for
// readers on other threads.
void PublishFrameTimingRecord(FrameTimingRecord* to, const FrameTimingRecord& from);
// Any thread: the record as its owner last stored it, field by field (the
// fields of one frame and the next may mix).
FrameTimingRecord ReadFrameTimingRecord(const FrameTimingRecord& record);

// Clears the whole table (tests).
void ResetFrameTimingsForTests();
