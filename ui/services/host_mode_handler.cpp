#include "ui/services/host_mode_handler.h"

#include "ui/services/boot_services_data.h"

// Not registered with the dispatcher: this form has no frame work, and the
// host, made before the dispatcher's groups are set up, keeps the handler
// for the whole run (the group set-up deletes every registered handler).
HostModeHandler::HostModeHandler() : StateObject(boot_services_data::kHostModeHandlerFrameGroup, 0) {}

HostModeHandler::~HostModeHandler() = default;

void HostModeHandler::OnHostModeChanged(int32_t mode) {
  hostMode = mode;
  state = boot_services_data::kHostModeHandlerWorkingState;
}

void HostModeHandler::OnHostNotify() { ++notifications; }

uint32_t IsHandlerReady(const HostModeHandler* handler) {
  return handler != nullptr && handler->busy == 0 && handler->state != 0 ? 1 : 0;
}
