// The stage's part registry: a job handler of the frame's first job group
// that the stage root creates with itself, sizes for its parts and deletes
// with itself; the stage's draw switch writes its enabled word. It keeps
// four tables of `size` words that the registry's users fill; its job does
// nothing of its own.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class PartRegistry : public JobHandler {
 public:
  PartRegistry();
  ~PartRegistry() override;

  uint32_t size = 0;
  uint32_t* tables[4] = {};
};

// Null while there is none.
extern PartRegistry* gPartRegistry;

// CreateStagePartRegistry: a new registry in its global (null when it
// cannot be had; a registry already there is replaced, not freed).
void CreateStagePartRegistry();
// The four tables for `count` entries each, zeroed (the earlier ones freed);
// a table that cannot be had leaves the registry with size 0 and no tables.
void SizePartRegistry(PartRegistry* registry, uint32_t count);
// Deletes the registry in its global and clears the global.
void DestroyStagePartRegistry();
