/*
 * Ties a system notification listener to the lifetime of a globally published frame handler, and
 * offers reads of its notice word that tolerate a missing service.
 */
#include "ui/services/notification_service.h"

#include <new>

#include "engine/core/heap_object.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"
#include "ui/services/boot_services_data.h"

NotificationService* gNotificationService = nullptr;

NotificationService::NotificationService()
    : FrameHandler(kBootServiceFrameGroup), listener(XNotifyCreateListener(kNotificationServiceAreas)) {}

NotificationService::~NotificationService() {
  // The handle belongs to this object and is closed here; a listener that could not be made left
  // null, which is skipped.
  if (listener != nullptr) CloseHandle(listener);
  listener = nullptr;
  // Also runs when the dispatcher deletes the handler, so the global does not dangle after that
  // teardown.
  if (gNotificationService == this) gNotificationService = nullptr;
}

NotificationService* NotificationServiceInit(void* memory) { return new (memory) NotificationService(); }

void CreateNotificationService() { CreateHeapSingleton(gNotificationService, &NotificationServiceInit); }

void DestroyNotificationServiceSingleton() {
  DestroyHeapSingleton(gNotificationService, &DeleteFrameHandler);
}

uint32_t GetWord28(const NotificationService* service) {
  return service != nullptr ? service->pendingNotice : 0;
}

uint32_t NotificationServiceWord() { return GetWord28(gNotificationService); }
