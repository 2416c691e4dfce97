// Resource handles: the base of objects that load one named file in the
// background. The handle starts a file request for the name; when the file
// arrives it passes it to the derived class's data operation and marks
// itself ready. Loading again or destroying the handle first cancels a
// request still under way, and destruction waits for a completion that is
// running, so a callback never reaches a destroyed handle.
//
// A derived class calls ResourceHandleDestroy first in its own destructor:
// the base destructor runs after the derived members are gone, too late
// to hold off a completion that is calling the derived data operation.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/file_request_table.h"
#include "engine/text/string_utils.h"

class ResourceHandle {
 public:
  ResourceHandle();
  virtual ~ResourceHandle();
  ResourceHandle(const ResourceHandle&) = delete;
  ResourceHandle& operator=(const ResourceHandle&) = delete;

  // Slot 1: takes the delivered file (null buffer and size 0 when the file
  // could not be read). Answering 1 keeps the handle not ready.
  virtual uint32_t OnData(uint8_t* buffer, uint32_t size);
  // Slot 2: the ready notification.
  virtual void OnReady();

  uint32_t word = 0;
  FileRequestId request{};
  std::atomic<uint32_t> ready{0};  // set on the I/O thread, polled by the owner
  Name16 name{};
  uint32_t ownsLoadedBuffer = 0;
  uint32_t loadedAtConstruction = 0;
};

void ResourceHandleInit(ResourceHandle* handle);
ResourceHandle* ResourceHandleInitAndLoad(ResourceHandle* handle, const char* name, void* target);
void ResourceHandleDestroy(ResourceHandle* handle);
void ResourceHandleLoad(ResourceHandle* handle, const char* name, void* target);
void ResourceHandleOnLoaded(void* buffer, uint32_t size, void* handle);
int32_t ResourceHandleReleaseAbandoned(ResourceHandle* handle);

// The handle's load states, as its owner polls them: in progress (the
// request queued, opening, seeking or about to read), finished (its read
// under way); both 0 once the data was delivered or for a handle that never
// loaded.
int32_t ResourceHandleLoadInProgress(const ResourceHandle* handle);
int32_t ResourceHandleLoadFinished(const ResourceHandle* handle);
// Cancels the load without waiting (the request winds down on the I/O
// thread). Always 1: the request is marked cancelled, or its read has
// completed and its delivery runs or ran; either way the owner stops
// waiting for the data and waits for the settle, which comes after any
// delivery has ended (an owner told "not cancelled" could wait for ever on
// a delivery that happened just before it gave up).
int32_t ResourceHandleCancelLoad(ResourceHandle* handle);
// 1 once a cancelled load has settled: its wound-down request released
// (ResourceHandleReleaseAbandoned), or no request of the handle left (its
// delivery ended, or it never loaded); 0 while the request still runs.
int32_t ResourceHandleLoadSettled(ResourceHandle* handle);

// The resource record table: 16-byte records indexed by number.
struct ResourceRecord {
  uint8_t bytes[16];
};
const ResourceRecord* GetResourceRecord(int32_t index);
void SetResourceTable(const ResourceRecord* base, int32_t count);
const ResourceRecord* DefaultResourceRecord();
