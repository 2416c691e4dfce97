// The holder of the resource table: 128 records of 16 bytes loaded from
// entry 6005 of a pack and published as the resource table that
// GetResourceRecord serves. Created once at boot, deleted at shutdown.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

inline constexpr uint16_t kResourceTableEntryKey = 6005;
inline constexpr uint32_t kResourceTableCapacity = 128;

class ResourceTableHolder {
 public:
  // Loads the records of the pack's entry 6005 and publishes them. An
  // absent entry publishes nothing; more than 128 records keep the first 128.
  ResourceTableHolder(const uint8_t* blob, uint32_t blobSize);
  virtual ~ResourceTableHolder();

  ResourceRecord records[kResourceTableCapacity];
  int32_t count = 0;
};

extern ResourceTableHolder* gResourceTableHolder;

// Makes the holder on the given heap unless one exists.
void CreateResourceTableHolder(uint32_t heapIndex, const uint8_t* blob, uint32_t blobSize);
// Deletes the holder and clears the pointer (also called DestroyPackTableObject).
void DestroyResourceTableHolder();
