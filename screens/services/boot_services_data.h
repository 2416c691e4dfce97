// Values of the boot-created system services that live in the game's data
// image; chosen here once.
#pragma once

#include <cstdint>

#include "engine/core/dispatcher.h"
#include "engine/file_service/file_cache_controller.h"
#include "runtime/xapi/xnotify.h"

// Frame group of the locked task host and the notification service: the
// system services' group, so they run with the hub.
inline constexpr HandlerGroup kBootServiceFrameGroup = 0;
// --- the render mode service (the device service) and its seven jobs ---------

inline constexpr HandlerGroup kDeviceServiceJobGroup = 91;
inline constexpr uint32_t kRenderJobCount = 7;
// Per job, in the service's order: its group and its pass words (passSelect,
// ownView, drawSurface); jobs 2 and 4 are quad jobs.
struct RenderJobRow {
  HandlerGroup group;
  bool quad;
  uint32_t passSelect;
  uint32_t ownView;
  uint32_t drawSurface;
};
inline constexpr RenderJobRow kRenderJobs[kRenderJobCount] = {
    {1, false, 1, 0, 0}, {43, false, 0, 0, 0}, {43, true, 0, 0, 0},  {36, false, 0, 0, 0},
    {36, true, 0, 0, 0}, {45, false, 1, 1, 0}, {90, false, 0, 1, 0},
};
// The groups jobs 5 and 6 move to while a screen takes the alternative groups.
inline constexpr HandlerGroup kAltJobGroupA = 53;
inline constexpr HandlerGroup kAltJobGroupB = 78;
// The render mode that the alternative groups run.
inline constexpr uint32_t kAltRenderMode = 5;
// Render modes 0..5; the requested mode after construction.
inline constexpr uint32_t kRenderModeCount = 6;
inline constexpr uint32_t kInitialRequestedMode = 1;
// Video modes that keep render mode 1 and the device's resolution.
inline constexpr uint32_t kFixedVideoModeA = 2;
inline constexpr uint32_t kFixedVideoModeB = 4;
// Automatic switching: frames that must want the other mode in a row before
// it is taken, towards the richer mode and back.
inline constexpr uint32_t kRicherModeFrames = 10;
inline constexpr uint32_t kPoorerModeFrames = 2;
// Scale of the render thread's busy time before it is held against the
// frame-time limit: 1, the busy time in seconds as it was measured.
inline constexpr float kRenderBudgetScale = 1.0f;
// The own-view pass jobs' view: the frame scale k and the depths z0 (of the
// records 52 and 53) and z1 (of the view's size): a view of the whole frame
// at the far plane.
inline constexpr float kRenderViewScale = 1.0f;
inline constexpr float kRenderViewRecordDepth = 1.0f;
inline constexpr float kRenderViewSizeDepth = 1.0f;
// The record of type 52's flags argument.
inline constexpr uint32_t kRenderClearFlags = 16;
// The notification service listens to the system area, as the pump does.
inline constexpr uint64_t kNotificationServiceAreas = XNOTIFY_SYSTEM;
// Which of the two directory-index file-name variants the boot loader
// reads: the game's discs carry the first.
inline constexpr bool kAlternativeIndexNames = false;

// --- job-group prologues ------------------------------------------------------------

// What a job group's prologue does before the group's handlers run.
enum class JobGroupPrologueKind : uint32_t { kNone, kA, kB };

// --- the renderer start step -----------------------------------------------

namespace boot_services_data {
// The start-up shader constant: register 248 of the pixel shaders, its
// first component full weight, the other three the front end's half weight
// (the sequence-select menu's material vectors use the same).
inline constexpr uint32_t kStartupConstantRegister = 248;
inline constexpr float kStartupConstantFirst = 1.0f;
inline constexpr float kStartupConstantRest = 0.5f;
// The heap the boot pack's resource table is made on.
inline constexpr uint32_t kBootPackTableHeap = 1;
// The device's thread slot the step holds the device in: the long build's.
inline constexpr uint32_t kRendererStartDeviceSlot = 2;
}  // namespace boot_services_data

// --- the service overlay -------------------------------------------------------

namespace boot_services_data {
// The overlay's two packs (the second for a full 4:3 frame) and its parts:
// entries 0..20 of the pack, in key order.
inline constexpr const char* kServiceOverlayNameA = "FE/SVCOVRL.BIN";
inline constexpr const char* kServiceOverlayNameB = "FE/SVCOVRL4.BIN";
inline constexpr int32_t kServiceOverlayPartCount = 21;
// The status indicator's seven parts: the entries after the overlay's in
// the same pack (both bundles load the overlay's pack).
inline constexpr int32_t kStatusIndicatorPartCount = 7;
inline constexpr uint16_t kStatusIndicatorFirstKey = 21;
// The locator set the indicator selects: the content screens' records.
inline constexpr int32_t kStatusIndicatorLocatorSet = 56;
}  // namespace boot_services_data

// --- the background disk-cache set-up ----------------------------------------

namespace boot_services_data {
// The file cache's seven parameter words: flags, its 4 MB size, its base,
// five file groups, a 1 MB block, no limit, 4 KB sectors.
inline constexpr FileCacheParams kDiskCacheParams = {
    {0xC0000020u, 0x400000u, 0x60000000u, 5, 0x100000u, 0, 0x1000u}};
// The status block's third word from which the cached copies are checked,
// and the two files checked (the second first).
inline constexpr uint32_t kDiskCacheCheckLevel = 3;
inline constexpr const char* kDiskCacheFileA = "DATA/BOOTPACK";
inline constexpr const char* kDiskCacheFileB = "TEXT/MAIN";
// The two name lists the cache is given: the boot files (kind 4, two
// names) and the game files' groups of the data image (kind 8, 145 names,
// one per group slot, "GROUP000" on).
inline constexpr uint32_t kDiskCacheTableAId = 4;
inline constexpr uint32_t kDiskCacheTableACount = 2;
inline constexpr uint32_t kDiskCacheTableBId = 8;
inline constexpr uint32_t kDiskCacheTableBCount = 145;
inline constexpr const char* kDiskCacheGroupNamePrefix = "GROUP";
// The paired handler host's mode handler: its frame group (the system
// services' step objects' group), the heap it is made on, and the state a
// mode change starts it in (working: neither "not started" nor "finished").
inline constexpr uint32_t kHostModeHandlerFrameGroup = 14;
inline constexpr uint32_t kHostModeHandlerHeap = 9;
inline constexpr int32_t kHostModeHandlerWorkingState = 2;
}  // namespace boot_services_data
