#include "ui/profile_manager.h"

#include "engine/core/heap_object.h"
#include "runtime/xapi/xconfig.h"
#include "ui/services/root_parts.h"

ProfileManager* gProfileManager = nullptr;

void CreateProfileManager(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  if (gProfileManager != nullptr) return;
  CreateHeapSingleton(gProfileManager, [&](void* memory) {
    return new (memory) ProfileManager{{a, b, c, d}, nullptr};
  });
}

void DestroyProfileManager() { DestroyHeapSingleton(gProfileManager, &DeleteHeapObject<ProfileManager>); }

void ProfileManagerFrameStep(ProfileManager* manager) {
  if (manager != nullptr && manager->handler != nullptr) manager->handler->FrameStep();
}

uint32_t ProfileActiveUser(ProfileManager* manager) {
  if (manager == nullptr || manager->handler == nullptr) return 0;
  return manager->handler->ActiveUser();
}

uint32_t ProfileHandler::SignInQuery(uint32_t user) { return XUserGetSigninState(user) != 0 ? 1 : 0; }

uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user) {
  if (manager != nullptr && manager->handler != nullptr) return manager->handler->SignInQuery(user);
  return XUserGetSigninState(user) != 0 ? 1 : 0;
}

uint32_t ProfileHandler::SlotReady(uint32_t) { return 0; }
void ProfileHandler::StartSystemOperation(uint32_t) {}
uint32_t ProfileHandler::SystemOperationUp() { return 0; }

uint32_t IsProfileSlotReady() {
  ProfileManager* m = gProfileManager;
  if (m == nullptr || m->handler == nullptr) return 0;
  const int32_t user = GetActiveUser(GetGameRoot());
  return m->handler->SlotReady(uint32_t(user)) != 0 ? 1 : 0;
}

uint32_t ProfileHandlerSlot13(ProfileManager* manager, uint32_t user) {
  if (manager == nullptr || manager->handler == nullptr) return 0;
  manager->handler->StartSystemOperation(user);
  return 1;
}

uint32_t CallProfileHandlerSlot3(ProfileManager* manager) {
  if (manager == nullptr || manager->handler == nullptr) return 0;
  return manager->handler->SystemOperationUp();
}
