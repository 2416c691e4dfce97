#include "ui/screen_set_b/catalogue/profile_gate.h"

#include "ui/profile_manager.h"

namespace {

SetBProfileGate gDefaultSetBProfileGate;
SetBProfileGate* gSetBProfileGate = nullptr;

}  // namespace

// The manager's handler answers; without a manager or handler the profile
// is neither busy nor ready.
uint32_t SetBProfileGate::ProfileBusy() { return 0; }

uint32_t SetBProfileGate::ProfileReady(int32_t) {
  return gProfileManager != nullptr && gProfileManager->handler != nullptr ? 1 : 0;
}

SetBProfileGate* CurrentSetBProfileGate() {
  return gSetBProfileGate != nullptr ? gSetBProfileGate : &gDefaultSetBProfileGate;
}

void SetSetBProfileGate(SetBProfileGate* gate) { gSetBProfileGate = gate; }
