// The boot registry of draw materials as the ring and rope drawing reads it:
// a locked list of ids and their entries, each with a mark word and the
// render-state block a drawing hands to its thread. Building the registry
// belongs to the boot-created subsystems; until they are written it holds
// the entries the boot (or a test) puts in.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class LightParamBlock;

struct BootRegistryEntry {
  uint32_t id;
  uint32_t markWord;                  // bit 0: the entry's mark
  const LightParamBlock* stateBlock;  // handed to the thread's render state
};

struct BootRegistry {
  std::mutex lock;
  std::vector<BootRegistryEntry> entries;
  uint32_t flagWord = 0;  // what RegistryFlagCheck answers
};

// Null while there is none.
extern BootRegistry* gBootRegistry;

// The index of the id, or -1 (also without a registry); under the lock.
int32_t LockedListIndexOf(BootRegistry* registry, uint32_t id);
// A zero or non-zero word of the registry (0 without one).
inline uint32_t RegistryFlagCheck(const BootRegistry* registry) {
  return registry != nullptr ? registry->flagWord : 0;
}
// The entry at index, or null for a negative index or one past the entries.
BootRegistryEntry* LockedListEntryAt(BootRegistry* registry, int32_t index);
