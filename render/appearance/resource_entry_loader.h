// The resource-entry loader: loads a pack's entries into a resource-entry
// object (its target) on a chosen heap. The game state keeps one as its
// module's progress marker; its loaded flag is the marker's done word. The
// loading into the target belongs to the resource entries, which are not
// built yet: this form takes the pack and marks itself loaded.
#pragma once

#include <atomic>
#include <cstdint>

class ResourceEntryLoader {
 public:
  ResourceEntryLoader();
  virtual ~ResourceEntryLoader();
  virtual void LoadResourceEntryPack(const uint8_t* data, uint32_t size);

  ResourceEntryLoader(const ResourceEntryLoader&) = delete;
  ResourceEntryLoader& operator=(const ResourceEntryLoader&) = delete;

  uint32_t entryCount = 15;
  uint32_t heapIndex;      // the last heap at construction
  void* target = nullptr;  // set by the creator
  std::atomic<uint32_t> loaded{0};
};

ResourceEntryLoader* DeleteResourceEntryLoader(ResourceEntryLoader* loader, uint32_t flags);
