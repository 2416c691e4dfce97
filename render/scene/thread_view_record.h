// Per-thread view records: each recording thread draws with its own copy of
// the per-draw view parameters, one record of the render view state
// (render_view_state.h) chosen by the thread's job worker index. Record 0
// is the master that threads without a worker index write; a job worker's
// record is refreshed from it when the worker starts recording a frame
// (SyncThreadViewRecord). The records also carry two light parameter
// blocks. What the fields mean is up to the drawing code that sets them.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/scene/light_param_block.h"

struct ThreadViewPair {
  uint32_t first;
  uint32_t second;
};

class ThreadViewRecord {
 public:
  // InitThreadViewRecord: block A, then pair and second pair, block B, then
  // wordB, wordC, vectors A to C, wordE, wordF, vectorD, wordA, wordG,
  // wordD, floatB, floatA. The counter is set by ClearThreadViewCounters;
  // it starts at 0 here so that no record holds an undefined word, and the
  // blocks' leading words start at 0 for the same reason.
  ThreadViewRecord();
  ThreadViewRecord(const ThreadViewRecord&) = delete;
  ThreadViewRecord& operator=(const ThreadViewRecord&) = delete;

  LightParamBlock blockA;
  uint32_t counter;
  float floatA;  // kRenderViewFloatE
  float floatB;  // kRenderViewFloatF
  uint32_t wordA;
  uint32_t wordB;
  uint32_t wordC;
  uint32_t wordD;
  ThreadViewPair pair;
  Vector4 vectorA;  // (0, 0, 0, 1)
  Vector4 vectorB;  // (0, 0, 0, 1)
  Vector4 vectorC;  // (0, 0, 0, 1)
  uint32_t wordE;
  uint32_t wordF;
  Vector4 vectorD;  // (0, 0, 0, 0)
  ThreadViewPair secondPair;
  uint32_t wordG;  // the one field a worker keeps across SyncThreadViewRecord
  LightParamBlock blockB;
};

// Constructs a record in memory of sizeof(ThreadViewRecord) bytes.
ThreadViewRecord* InitThreadViewRecord(void* memory);
// Block A (CopyMaterialParams), every field from counter to wordG, then block B.
void CopyThreadViewRecord(ThreadViewRecord* destination, const ThreadViewRecord* source);
