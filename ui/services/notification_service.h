// The notification service: a frame handler with its own system
// notification listener, made once at boot.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "runtime/xapi/xapi_types.h"

class NotificationService final : public FrameHandler {
 public:
  NotificationService();
  ~NotificationService() override;

  HANDLE listener;             // null when the listener could not be made
  uint32_t pendingNotice = 0;  // the word the pump and the relaunch read
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern NotificationService* gNotificationService;

NotificationService* NotificationServiceInit(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateNotificationService();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyNotificationServiceSingleton();
// The service's word that its readers take; 0 for a null service.
uint32_t GetWord28(const NotificationService* service);

// The service's word the pump and the relaunch read; 0 without the service.
uint32_t NotificationServiceWord();
