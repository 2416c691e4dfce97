/*
 * Owns the global profile manager and forwards calls from the front end to the handler it points
 * to. A new manager has no handler, and until one is set the forwarding functions do nothing or
 * answer 0 or null; only the sign-in query then asks the system itself. IsProfileSlotReady joins
 * this to the game root's active user.
 */
#include "ui/profile_manager.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "runtime/xapi/xconfig.h"
#include "ui/services/root_parts.h"

ProfileManager* gProfileManager = nullptr;

void CreateProfileManager(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // A second call keeps the existing manager and drops the new four words.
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
  // The answer 0 is ambiguous: it can be user 0 or a missing handler.
  if (manager == nullptr || manager->handler == nullptr) return 0;
  return manager->handler->ActiveUser();
}

uint32_t ProfileHandler::SignInQuery(uint32_t user) { return XUserGetSigninState(user) != 0 ? 1 : 0; }

uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user) {
  if (manager != nullptr && manager->handler != nullptr) return manager->handler->SignInQuery(user);
  // Without a handler the sign-in state still comes from the system, reduced to 0 or 1 as in
  // ProfileHandler::SignInQuery.
  return XUserGetSigninState(user) != 0 ? 1 : 0;
}

void ProfileHandler::StartSystemOperation(uint32_t) {}

uint32_t ProfileHandlerSlot13(ProfileManager* manager, uint32_t user) {
  if (manager == nullptr || manager->handler == nullptr) return 0;
  manager->handler->StartSystemOperation(user);
  // The 1 tells only that a handler was there to receive the call, not that an operation began.
  return 1;
}

uint32_t CallProfileHandlerSlot3(ProfileManager* manager) {
  return manager != nullptr && manager->handler != nullptr ? manager->handler->Busy() : 0;
}

uint32_t CallProfileHandlerSlot5(ProfileManager* manager, int32_t controller) {
  return manager != nullptr && manager->handler != nullptr ? manager->handler->ProfileReady(controller) : 0;
}

uint32_t ProfileHandlerSlot4(ProfileManager* manager, int32_t controller) {
  return manager != nullptr && manager->handler != nullptr ? manager->handler->RowsAvailable(controller) : 0;
}

void ProfileHandlerSlot9(ProfileManager* manager, int32_t a, int32_t b) {
  if (manager != nullptr && manager->handler != nullptr) manager->handler->StartSignIn(a, b);
}

void ProfileHandlerSlot14(ProfileManager* manager, int32_t controller) {
  if (manager != nullptr && manager->handler != nullptr) manager->handler->TakeProfile(controller);
}

ProfileHandlerOperation* GetProfileHandlerOperation(ProfileManager* manager) {
  return manager != nullptr && manager->handler != nullptr ? manager->handler->Operation() : nullptr;
}

void ProfileHandler::SetActiveUserPresence(uint32_t, uint32_t) {}

void CallProfileHandlerSlot1(ProfileManager* manager, uint32_t rootWord, const int32_t* code, int32_t) {
  // The code is passed by pointer but read here, so the handler receives its value; a null pointer
  // drops the whole notification.
  if (manager == nullptr || manager->handler == nullptr || code == nullptr) return;
  manager->handler->ProfileWritten(rootWord, *code);
}

void ForEachProfileHandlerEntry(ProfileManager* manager, uint32_t value) {
  if (manager == nullptr || manager->handler == nullptr) return;
  for (uint32_t user = 0; user < 4; ++user) {
    // Sign-in is asked for each of the four user indices just before its presence is set, so
    // signed-out users are skipped.
    if (manager->handler->SignInQuery(user) != 0) manager->handler->SetActiveUserPresence(user, value);
  }
}

uint32_t IsProfileSlotReady() {
  const int32_t controller = GetActiveUser(GetGameRoot());
  // A negative index means no active user, so the handler is not asked.
  if (controller < 0) return 0;
  return CallProfileHandlerSlot5(gProfileManager, controller) != 0 ? 1 : 0;
}
