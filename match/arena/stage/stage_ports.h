// What the stage calls of its neighbours that are built elsewhere: the
// ring part holder's restart, the ring frame task, the key registry's
// switch, look-up, rebuild and reset. Each is installed by its owner and
// null until then (the stage then skips it).
#pragma once

#include <cstdint>

struct StagePorts {
  void (*ringHolderRestart)() = nullptr;
  void (*createRingFrameTask)() = nullptr;              // when its global is empty
  void (*deleteRingFrameTask)() = nullptr;              // and clear its global
  void (*keyRegistrySwitch)(uint32_t value) = nullptr;  // LockedListSet, then LockedListCount
  // The key registry's look-up (index of the key, or -1) and its rebuild
  // from the unpacked pack-30000 records (the registry keeps the block).
  int32_t (*findRegistryKey)(uint32_t key) = nullptr;
  // Word 3 of the rendering-service block (handed to render word C by
  // objects with the mode's p letter); null: no block.
  uint32_t (*renderingServiceWord3)() = nullptr;
  void (*rebuildKeyRegistry)(uint8_t* records, uint32_t size) = nullptr;
  // The key registry's reset at the stage's tear-down (its key buffer freed,
  // its counters cleared).
  void (*resetKeyRegistry)() = nullptr;
};

extern StagePorts gStagePorts;
