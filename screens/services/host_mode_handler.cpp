/*
 * Nothing here writes the busy word, so once a mode change has moved the state off 0 the base
 * handler answers ready straight away.
 */
#include "screens/services/host_mode_handler.h"

HostModeHandler::HostModeHandler(HandlerGroup group) : StateObject(group) {}

HostModeHandler::~HostModeHandler() = default;

void HostModeHandler::OnHostModeChanged(int32_t mode) {
  hostMode = mode;
  state = boot_services_data::kHostModeHandlerWorkingState;
}

void HostModeHandler::OnHostNotify() { ++notifications; }

uint32_t HostModeHandler::IsReady() const { return busy == 0 && state != 0 ? 1 : 0; }
