// The boot file: the pack the boot loader reads beside the boot, its
// hand-over to the renderer and its release during play.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xapi_types.h"

// The boot loader's record. Data and size are written by the loader thread
// before its done word becomes 1, and read by others only after that.
struct BootLoader {
  uint8_t* data;
  uint32_t size;
  std::atomic<uint32_t> done;
  HANDLE thread;
  DWORD threadId;
};

extern std::atomic<BootLoader*> gBootLoader;
// Set by the boot file's hand-over step once it is finished with the loaded
// buffer: the renderer has taken what it needs from it, or nothing takes
// anything from it (while the renderer has no boot pack object).
extern std::atomic<uint32_t> BootFileHandoverFinished;

// Frees the loaded buffer and clears the pointer.
void ReleaseBootFile(BootLoader* record);
// The boot file's release during play: only once the load is done and the
// hand-over step is finished with the buffer, the buffer and then the
// record are freed. 1 when it released them.
uint32_t BootFileReleaser();
