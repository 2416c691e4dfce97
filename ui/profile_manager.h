// The player profile manager, created at boot when it does not exist.
#pragma once

#include <cstdint>

// The manager's handler object: the profile work of each frame and the
// active user. The front end installs one; the manager has none before.
class ProfileHandler {
 public:
  virtual ~ProfileHandler() = default;
  virtual void FrameStep() = 0;
  virtual uint32_t ActiveUser() = 0;
  // Non-zero when the user is signed in; the default asks the console.
  virtual uint32_t SignInQuery(uint32_t user);
  // Non-zero when the user's profile slot is ready; the default says no.
  virtual uint32_t SlotReady(uint32_t user);
  // Starts the system operation for the user (the profile's own screen).
  virtual void StartSystemOperation(uint32_t user);
  // Non-zero while that operation is still up; the default: none is.
  virtual uint32_t SystemOperationUp();
};

struct ProfileManager {
  uint32_t settings[4];     // the creator's four arguments, in order
  ProfileHandler* handler;  // null while there is none
};

// Null while absent.
extern ProfileManager* gProfileManager;

// Creates the manager with the four arguments when it does not exist (an
// existing manager is kept); the pointer stays null when the allocation fails.
void CreateProfileManager(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// Destroys the manager and clears the pointer (nothing to do when absent).
void DestroyProfileManager();

// Between frames: the handler's FrameStep when the manager has a handler.
// A null manager is ignored.
void ProfileManagerFrameStep(ProfileManager* manager);
// The handler's active user; 0 without a manager or without a handler.
uint32_t ProfileActiveUser(ProfileManager* manager);
// Whether the user is signed in: the handler's answer, or the console's
// sign-in state without a manager or handler.
uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user);

// IsProfileSlotReady: the handler's answer about the game root's active
// user; 0 without a manager or a handler.
uint32_t IsProfileSlotReady();
// ProfileHandlerSlot13: starts the system operation for the user; 1 when
// the handler exists, else 0.
uint32_t ProfileHandlerSlot13(ProfileManager* manager, uint32_t user);
// CallProfileHandlerSlot3: non-zero while that operation is up; 0 without
// a handler.
uint32_t CallProfileHandlerSlot3(ProfileManager* manager);
