#include "screens/set_b/catalogue/profile_gate.h"

#include "screens/profile/profile_manager.h"

namespace {

SetBProfileGate gDefaultSetBProfileGate;
SetBProfileGate* gSetBProfileGate = nullptr;

}  // namespace

// Busy while the manager's handler shows the system's own interface (its
// slot-3 query); the profile's readiness is the manager's slot-5 answer for
// the game root's active controller. Both are 0 without a manager or
// handler.
uint32_t SetBProfileGate::ProfileBusy() { return IsProfileSystemUIShowing(gProfileManager) != 0 ? 1u : 0u; }

uint32_t SetBProfileGate::ProfileReady(int32_t) { return IsProfileSlotReady(); }

SetBProfileGate* CurrentSetBProfileGate() {
  return gSetBProfileGate != nullptr ? gSetBProfileGate : &gDefaultSetBProfileGate;
}

void SetSetBProfileGate(SetBProfileGate* gate) { gSetBProfileGate = gate; }
