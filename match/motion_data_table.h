// The motion data table: eight entries and a count, cleared at boot.
#pragma once

#include <cstdint>

class MotionDataTable {
 public:
  MotionDataTable() = default;
  virtual ~MotionDataTable() = default;
  MotionDataTable(const MotionDataTable&) = delete;
  MotionDataTable& operator=(const MotionDataTable&) = delete;

  void* entries[8] = {};
  uint32_t count = 0;
};

// Null while absent.
extern MotionDataTable* gMotionDataTable;

MotionDataTable* ConstructMotionDataTable(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateMotionDataTable();
// Shutdown step: delete through the deleting destructor, clear.
void DestroyMotionDataTableSingleton();

// The motion side's render-thread start step; no resources yet.
void InitMotionResources();
