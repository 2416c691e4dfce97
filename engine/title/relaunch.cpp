/*
 * Carries out the relaunch that the notification pump asked for: it announces it to the system,
 * describes the present state in a launch record, hands that over as launch data and starts the
 * image. The pump's flags decide when this happens and, with the front-end state, which kind of
 * record the next instance finds.
 */
#include "engine/title/relaunch.h"

#include <cstring>

#include "engine/blob.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/region_settings.h"
#include "engine/storage/storage_manager.h"
#include "engine/title/notification_pump.h"
#include "engine/title/pending_neighbours.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xmisc.h"

uint32_t RelaunchTitle(SystemNotificationPump* pump) {
  if (pump->relaunchRequest == 0 || pump->systemInterfaceFlag != 0) return 0;
  // Counts only calls that pass the test above: the values 0 and 1 return, 2 goes on. The count is
  // not reset here, so later calls go on as well.
  const uint32_t before = pump->frameCount++;
  if (before < 2) return 0;

  RegionTextBlock texts{};
  if (RegionSettings* settings = GetRegionSettings()) texts = settings->texts;
  // Ends the local copy by force, so that reading the path cannot run past the array.
  texts.textB[sizeof(texts.textB) - 1] = '\0';

  // Keeping the picture on screen needs the renderer's persistent display;
  // without it the relaunch goes on without the picture, as when no heap
  // has room for it.

  uint8_t message[8] = {};
  StoreBE32(&message[0], 2);
  StoreBE32(&message[4], 0);
  XMsgStartIORequest(kRelaunchMessageComponent, kRelaunchMessage, nullptr, message, sizeof(message));

  const uint32_t n = NotificationServiceWord();
  LaunchRecord record;
  ResetLaunchRecord(&record);
  // The first match decides the kind: an online state hides an alert, and an alert hides a notice.
  if (GetFrontEndStateWordA() != 0) {
    record.kind = kLaunchKindOnline;
    record.onlineUser = static_cast<uint32_t>(QueryFrontEndStateEntry());
    CopyOnlineEntryData(record.onlineEntryData.data());
    // The test against 0 keeps two unset ids from passing as a match.
    if (GameRootPointer != nullptr && GameRootPointer->head.words[0] == record.onlineUser &&
        GameRootPointer->head.words[0] != 0) {
      record.onlineMatchFlag = 1;
      record.storageDevice = gStorageManager != nullptr ? gStorageManager->deviceId : 0;
    }
  } else if (pump->alertFlag != 0) {
    record.kind = kLaunchKindAlert;
  } else if (n != 0) {
    record.kind = kLaunchKindNotice;
  } else {
    record.kind = kLaunchKindUser;
    record.user = ProfileActiveUser();
    record.wordA = 1;
    record.wordB = 0;
    record.wordC = 1;
  }
  const LaunchRecordBytes bytes = EncodeLaunchRecord(record);
  // Has to come before the launch, because a launch that succeeds does not come back here.
  XamLoaderSetLaunchData(bytes.data(), kLaunchRecordBytes);

  if (pump->launchMode == 1) {
    XamLoaderLaunchTitle(kRelaunchFixedImage, 0);
    // Reached only if the launch of the fixed image returned. Launch modes other than 0 and 1
    // start nothing, though the launch data is already set.
    XamLoaderLaunchTitle(texts.textB, 0);
  } else if (pump->launchMode == 0) {
    XamLoaderLaunchTitle(texts.textB, 0);
  }
  return 0;
}
