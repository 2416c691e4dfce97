/*
 * Each entry point requests its own state number first, then the same mode (0, 1) for all three.
 */
#include "screens/set_common/screen_set_helpers.h"

#include "screens/manager/hmcl_facade.h"

namespace {

void EnterHmclState(int32_t state) {
  RequestHmclState(state);
  RequestHmclMode(0, 1);
}

}  // namespace

void EnterHmclIdleState() { EnterHmclState(0); }
void EnterHmclPanelState() { EnterHmclState(50); }
void EnterHmclSlotMenuState() { EnterHmclState(52); }
void ScreenSetNoOp() {}
