#include "flow/manager/system_flow_controller.h"

#include "engine/game_root.h"
#include "ui/services/gated_word.h"

SystemFlowController::SystemFlowController() : FrameHandler(0, 0), JobHandler(0, 0) {}
SystemFlowController::~SystemFlowController() = default;

void SystemFlowController::FlowOpPrepare(uint32_t a, uint32_t b) {
  lastOperation = 1;
  lastArguments[0] = a;
  lastArguments[1] = b;
}

void SystemFlowController::FlowOpLocate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                        uint32_t f, uint32_t g, uint32_t h) {
  lastOperation = 2;
  const uint32_t args[8] = {a, b, c, d, e, f, g, h};
  for (int32_t i = 0; i < 8; ++i) lastArguments[i] = args[i];
}

void SystemFlowController::FlowOpFinish(uint32_t a) {
  lastOperation = 3;
  lastArguments[0] = a;
}

void SystemFlowController::FlowOpUnused() {}

void SystemFlowController::FlowOpRead(uint32_t a, void* buffer, uint32_t size) {
  lastOperation = 4;
  lastArguments[0] = a;
  lastArguments[1] = size;
  lastBuffer = buffer;
}

void BeginServiceOperation(SystemFlowController* controller) {
  if (!controller) return;
  controller->ServiceBusy = 1;
  controller->gateWord = GetGatedWord8(GetGameRoot());
  controller->ServiceAux = 0;
}
