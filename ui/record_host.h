// The record host: made by the video boot on a heap of its own.
#pragma once

#include <cstdint>

class RecordHost {
 public:
  explicit RecordHost(uint32_t heapIndex);
  virtual ~RecordHost();
  RecordHost(const RecordHost&) = delete;
  RecordHost& operator=(const RecordHost&) = delete;

  uint32_t heapIndex;  // the heap it lives on
  // The four percentage slots of the cue service's volumes (100 at start).
  uint32_t percentSlots[4] = {100, 100, 100, 100};
};

// Stores value in slot (below 4) when it is at most 100 and answers 1; else
// changes nothing and answers 0.
uint32_t SetPercentSlot(RecordHost* host, uint32_t slot, uint32_t value);

// Null while absent.
extern RecordHost* gRecordHost;

// When the record host does not exist, allocates it on the given heap,
// constructs it and stores it (null when the allocation fails); the caller's
// heap index is restored.
void CreateRecordHost(uint32_t heapIndex);
// Deletes the record host and clears the pointer.
void DestroyRecordHost();
