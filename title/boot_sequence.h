// Boot and shutdown of the engine's subsystems, in their fixed order, and
// the boot loader that reads the boot pack beside the boot.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/file_service/boot_file.h"
#include "runtime/xapi/xapi_types.h"

struct XVIDEO_MODE;

// 0 when a step the engine cannot run without failed (logged).
uint32_t BootSequence();
// What stopped the last boot that answered 0 on damaged game data, as the
// player's box says it ("damaged game data file game:\..."); empty
// otherwise.
const std::string& BootStopReason();
uint32_t BootServices();
uint32_t BootVideo();
uint32_t BootSubsystems();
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

void ConstructBootLoader(BootLoader* record);
// The record cleared (no data, not done, no thread) and made the current
// boot loader; no thread is started.
void ResetBootLoaderRecord(BootLoader* record);
// Set when the title ends: a loader still waiting for the graphics device
// gives up instead of outliving the title.
void EndBootLoaderWait();
// Ends the wait as above and waits for the loader thread to finish.
void JoinBootLoader();
DWORD BootLoaderThread(void* record);
// The loader's work once the graphics device exists: the directory index,
// the boot pack, the resource table from it, then the done word.
void RunBootLoad(BootLoader* record);
void LoadBootFile(BootLoader* record);
