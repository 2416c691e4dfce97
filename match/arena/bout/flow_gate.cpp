#include "match/arena/bout/flow_gate.h"

#include "engine/game_root.h"
#include "flow/ingame/in_game_flow_task.h"
#include "online/front_end_state.h"
#include "render/display_timing.h"

FlowGatePorts gFlowGatePorts;

namespace {

constexpr int32_t kSessionStateCounted = 6;
constexpr int32_t kSelfClosingMode = 4;
constexpr int32_t kNotifyValue = 4;
constexpr int32_t kSecondsBeforeNotify = 3;
// The constant record handed to the notification.
constexpr uint32_t kNotifyRecord[4] = {0, 0, 0, 0};

HandlerGroup JobGroupOfPair() {
  int32_t mode = gFlowGatePorts.arenaManagerModeWord != nullptr ? gFlowGatePorts.arenaManagerModeWord() : 0;
  return mode == 5 ? 48 : 49;
}

uint32_t RootFirstWord() { return gGameRoot != nullptr ? GetGameRootPart()->sharedFrameMode : 0; }
// ReadFrontEndStateWordA: the online front end's hand-off word.
uint32_t FrontEndWordA() { return GetFrontEndStateWordA(); }

}  // namespace

SceneHandlerPair::SceneHandlerPair() : SceneHandlerJobPart(JobGroupOfPair()) {}

int32_t FlowGateOpen(FlowGate* gate, int32_t overlayMode, int32_t overlayArgument) {
  if (RootFirstWord() != 0 && FrontEndWordA() != 0) return 0;
  InGameFlowTask* flow = InGameFlowHolder;
  if (flow == nullptr) return 0;
  if (flow->interruptOverlay == nullptr) {
    gate->savedFlag = 1;
    gate->savedHoldA = flow->holdWordA;
    gate->savedHoldB = flow->holdWordB;
    flow->holdWordA = 1;
    flow->holdWordB = 1;
  }
  OpenInterruptOverlay(flow, overlayMode, uint32_t(overlayArgument));
  gate->mode = overlayMode;
  return 1;
}

int32_t FlowGateStep(FlowGate* gate) {
  InGameFlowTask* flow = InGameFlowHolder;
  int32_t state = gFlowGatePorts.onlineSessionState != nullptr ? gFlowGatePorts.onlineSessionState() : -1;
  if (state == kSessionStateCounted) {
    ++gate->counter;
    int32_t limit = kSecondsBeforeNotify * int32_t(gDisplayTiming.frameRate);
    if (gate->counter == limit) gate->FlowGateNotify(kNotifyValue, kNotifyRecord);
    if (gate->counter >= limit && flow != nullptr) RunInterruptOverlayKind4(flow);
    return 1;
  }
  if (gate->mode == kSelfClosingMode && flow != nullptr) {
    CloseFlowOverlay(flow);
    gate->mode = 6;
    if (gate->savedFlag != 0) {
      flow->holdWordA = gate->savedHoldA;
      flow->holdWordB = gate->savedHoldB;
      gate->savedFlag = 0;
    }
  }
  gate->counter = 0;
  return 1;
}

int32_t FlowGateRootWord(const FlowGate*) {
  uint32_t w = RootFirstWord();
  const InGameFlowTask* flow = InGameFlowHolder;
  if (w != 0 && FrontEndWordA() == 0 && flow != nullptr && flow->busyWord != 0) return int32_t(w);
  return 0;
}

int32_t FlowTaskExists(const FlowGate*) { return InGameFlowHolder != nullptr ? 1 : 0; }
