/*
 * Runs a requested relaunch in a fixed order: keep the picture, announce the relaunch, store the
 * launch record, launch the image. The notification pump carries the request, the call counter and
 * the launch mode between calls, so calls that come too early return without side effects beyond
 * the count. The picture is optional, as its result is not looked at.
 */
#include "title/title_relaunch.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/memory_system.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/region_settings.h"
#include "engine/storage/storage_manager.h"
#include "online/front_end_state.h"
#include "render/renderer.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/notification_service.h"
#include "sdk/d3d/d3d_device.h"
#include "title/notification_pump.h"
#include "title/title_data.h"

uint32_t KeepPictureForRelaunch(d3d::Device* device, uint32_t displayWidth, uint32_t displayHeight) {
  if (device == nullptr) return 0;
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  // The record pairs the picture's size with the video mode's, which may differ from it.
  const uint32_t record[d3d::kDisplayRecordWords] = {
      0, 0, displayWidth, displayHeight, mode.dwDisplayWidth, mode.dwDisplayHeight, 0};
  // Counted in 64 bits: a large display must not wrap to a small need.
  const uint64_t need = 4 * (uint64_t{displayWidth} * displayHeight + 0x40000);
  // The clamp keeps the loop from asking for pools beyond the heaps that exist.
  const uint32_t heaps = std::min(kRelaunchPictureHeaps, HeapCount.load());
  for (uint32_t i = 0; i < heaps; ++i) {
    const MemoryPool* pool = PoolRecordAddress(i);
    if (pool == nullptr || pool->inUse == 0) continue;
    uint32_t measured[2] = {};
    MeasurePoolFree(i, measured);
    // For a 1280 x 720 picture the need is 4 * (921600 + 262144) = 4734976.
    if (measured[0] < need) continue;
    ScopedThreadHeap heap(i);
    d3d::Texture* picture =
        device->CreateTexture(displayWidth, displayHeight, 1, 0, kRelaunchPictureFormat, 0, 0, 0);
    uint32_t kept = 0;
    if (picture != nullptr) {
      device->CopyFrontBuffer(picture, kRelaunchFrontBufferConstant);
      kept = d3d::Failed(device->PersistDisplay(picture, record)) ? 0 : 1;
      // The device holds the kept picture; ours goes.
      device->Release(picture);
    }
    // Only the first heap with enough room is tried: if creating or persisting fails there, the
    // answer is 0 and no later heap is asked.
    return kept;
  }
  return 0;
}

uint32_t RelaunchTitle(SystemNotificationPump* pump) {
  if (pump->relaunchRequest == 0 || pump->systemInterfaceFlag != 0) return 0;
  // Calls turned away above don't count. The first two counted calls see 0 and 1 and leave; the
  // third sees 2 and goes on.
  const uint32_t before = pump->frameCount++;
  if (before < 2) return 0;

  RegionTextBlock texts{};
  if (RegionSettings* settings = GetRegionSettings()) texts = settings->texts;
  // The launch reads this copy as a C string, so its end is forced.
  texts.textB[sizeof(texts.textB) - 1] = '\0';

  if (Renderer* renderer = gRenderer.load()) {
    if (d3d::Device* device = GetGraphicsDevice(renderer)) {
      KeepPictureForRelaunch(device, renderer->presentParameters.backBufferWidth,
                             renderer->presentParameters.backBufferHeight);
    }
  }

  uint8_t message[8] = {};
  StoreBE32(&message[0], 2);
  StoreBE32(&message[4], 0);
  XMsgStartIORequest(kRelaunchMessageComponent, kRelaunchMessage, nullptr, message, sizeof(message));

  const uint32_t n = NotificationServiceWord();
  LaunchRecord record;
  ResetLaunchRecord(&record);
  // The first match wins: online state, then alert, then notice, then the active user.
  if (GetFrontEndStateWordA() != 0) {
    record.kind = kLaunchKindOnline;
    record.onlineUser = static_cast<uint32_t>(QueryFrontEndStateEntry());
    CopyOnlineEntryData(record.onlineEntryData.data());
    // The test against 0 keeps two unset ids from passing as a match.
    if (gGameRoot != nullptr && gGameRoot->head.words[0] == record.onlineUser &&
        gGameRoot->head.words[0] != 0) {
      record.onlineMatchFlag = 1;
      record.storageDevice = gStorageManager != nullptr ? gStorageManager->deviceId : 0;
    }
  } else if (pump->alertFlag != 0) {
    record.kind = kLaunchKindAlert;
  } else if (n != 0) {
    record.kind = kLaunchKindNotice;
  } else {
    record.kind = kLaunchKindUser;
    record.user = ProfileActiveUser(gProfileManager);
    record.wordA = 1;
    record.wordB = 0;
    record.wordC = 1;
  }
  const LaunchRecordBytes bytes = EncodeLaunchRecord(record);
  // The data must be stored before the launch, since a successful launch doesn't return here.
  XamLoaderSetLaunchData(bytes.data(), kLaunchRecordBytes);

  if (pump->launchMode == 1) {
    XamLoaderLaunchTitle(kRelaunchFixedImage, 0);
    // Reached only when the fixed image's launch came back.
    XamLoaderLaunchTitle(texts.textB, 0);
  } else if (pump->launchMode == 0) {
    XamLoaderLaunchTitle(texts.textB, 0);
  }
  return 0;
}
