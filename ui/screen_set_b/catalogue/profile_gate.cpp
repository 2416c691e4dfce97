#include "ui/screen_set_b/catalogue/profile_gate.h"

#include "ui/profile_manager.h"

namespace {

SetBProfileGate gDefaultSetBProfileGate;
SetBProfileGate* gSetBProfileGate = nullptr;

}  // namespace

// The manager's slot-3 query has no least form yet: never busy. The
// profile's readiness is the manager's slot-5 answer for the game root's
// active controller (0 without a manager or handler).
uint32_t SetBProfileGate::ProfileBusy() { return 0; }

uint32_t SetBProfileGate::ProfileReady(int32_t) { return IsProfileSlotReady(); }

SetBProfileGate* CurrentSetBProfileGate() {
  return gSetBProfileGate != nullptr ? gSetBProfileGate : &gDefaultSetBProfileGate;
}

void SetSetBProfileGate(SetBProfileGate* gate) { gSetBProfileGate = gate; }
