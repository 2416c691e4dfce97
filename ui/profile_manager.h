// The player profile manager, created at boot when it does not exist.
#pragma once

#include <cstdint>

// The manager's handler object (frame step, active user); none yet.
class ProfileHandler;

struct ProfileManager {
  uint32_t settings[4];      // the creator's four arguments, in order
  ProfileHandler* handler;   // null while there is none
};

// Null while absent.
extern ProfileManager* gProfileManager;

// Creates the manager with the four arguments when it does not exist (an
// existing manager is kept); the pointer stays null when the allocation fails.
void CreateProfileManager(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// Destroys the manager and clears the pointer (nothing to do when absent).
void DestroyProfileManager();
