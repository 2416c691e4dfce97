#include "ui/profile_manager.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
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

uint32_t IsProfileSlotReady() {
  const int32_t user = GetActiveUser(GetGameRoot());
  if (user < 0 || user > 3) return 0;
  return ProfileSignInQuery(gProfileManager, uint32_t(user)) != 0 ? 1 : 0;
}
