// Boot and shutdown of the engine's subsystems, in their fixed order, and
// the boot loader that reads the boot pack beside the boot.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/xapi/xapi_types.h"

struct XVIDEO_MODE;

// 0 when a step the engine cannot run without failed (logged).
uint32_t BootSequence();
uint32_t BootServices();
uint32_t BootVideo();
void BootSubsystems();
void ShutdownSequence();
void ShutdownServices();
void ShutdownVideo();
void ShutdownSubsystems();

// The random seed of the boot: ((hour << 8 | minute) << 8 | second) << 8
// | milliseconds, with plain ORs in 32 bits.
uint32_t BootRandomSeed(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds);

// Display parameters of the video boot, from the console's video mode.
struct DisplayParams {
  uint32_t words[8];
};
DisplayParams BuildDisplayParams(const XVIDEO_MODE& mode);

// The boot loader's record. Data and size are written by the loader thread
// before its done word becomes 1, and read by others only after that.
struct BootLoader {
  uint8_t* data;
  uint32_t size;
  std::atomic<uint32_t> done;
  HANDLE thread;
  DWORD threadId;
};

extern std::atomic<BootLoader*> BootLoaderPointer;

void ConstructBootLoader(BootLoader* record);
DWORD BootLoaderThread(void* record);
void LoadBootFile(BootLoader* record);
// Frees the loaded buffer and clears the pointer. Only once the loader is
// done (the loader's thread has let go of the record).
void ReleaseBootFile(BootLoader* record);
// Set by the boot file's hand-over to the renderer once it is done.
extern std::atomic<uint32_t> BootFileHandedOver;
// The boot file's release during play: only once the load is done and the
// hand-over has taken place, the buffer and then the record are freed.
// 1 when it released them.
uint32_t BootFileReleaser();
