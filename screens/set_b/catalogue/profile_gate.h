// What set B's registry panels ask of the profile manager before they run
// a state that needs the user's profile: whether a profile operation holds
// the manager (its handler's slot 3) and whether the user's profile is
// ready for the game root's word (slot 5). The default gate asks the
// profile manager; tests script their own.
#pragma once

#include <cstdint>

class SetBProfileGate {
 public:
  virtual ~SetBProfileGate() = default;
  virtual uint32_t ProfileBusy();                   // `IsProfileSystemUIShowing`
  virtual uint32_t ProfileReady(int32_t rootWord);  // `IsProfileUserOnLive`
};

// The gate the panels ask (the default one unless a test installs its own).
SetBProfileGate* CurrentSetBProfileGate();
void SetSetBProfileGate(SetBProfileGate* gate);
