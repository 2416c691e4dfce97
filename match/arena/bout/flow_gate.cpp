#include "match/arena/bout/flow_gate.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "match/arena/bout/bout_data.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "online/front_end_state.h"
#include "render/display_timing.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xnotify.h"

FlowGatePorts gFlowGatePorts;
FlowGate* gArenaFlowGate = nullptr;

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

// The listener of the gate's watch (null while no gate exists).
HANDLE gGateListener = nullptr;

// The device of the game's saves: the chosen one, else the one of the save
// last opened; 0 when there is none.
uint32_t SaveDevice() {
  const StorageManager* storage = gStorageManager;
  if (storage == nullptr) return 0;
  return storage->deviceId != 0 ? storage->deviceId : storage->current.DeviceID;
}

// True when the device the game saves to is no longer there; without a
// device of its own, when no storage device is left for its saves.
bool SaveDeviceGone() {
  if (const uint32_t device = SaveDevice(); device != 0)
    return XamContentGetDeviceState(device, nullptr) != ERROR_SUCCESS;
  for (uint32_t id = 1; id <= storage_data::kMaxDeviceId; ++id) {
    XDEVICE_DATA data{};
    if (XamContentGetDeviceData(id, &data) == ERROR_SUCCESS) return false;
  }
  return true;
}

// Takes every queued storage-devices notification; when one came while the
// fight runs and the save device is gone, the storage overlay opens.
void WatchStorageDevices(FlowGate* gate) {
  if (gGateListener == nullptr) return;
  bool changed = false;
  DWORD id = 0;
  uintptr_t parameter = 0;
  while (XNotifyGetNext(gGateListener, XN_SYS_STORAGEDEVICESCHANGED, &id, &parameter) != 0) changed = true;
  if (!changed || !SaveDeviceGone()) return;
  const InGameFlowTask* flow = InGameFlow().Current();
  if (flow == nullptr || InGameFlow().StateCode(flow) != kFlowStateFight) return;
  const uint32_t device = SaveDevice();
  if (FlowGateOpen(gate, bout_data::kStorageRemovedOverlayKind, int32_t(device)) != 0)
    EngineLog().debug(LOGLINE_STORAGE_REMOVED({}, {}), device, bout_data::kStorageRemovedOverlayKind);
}

}  // namespace

SceneHandlerPair::SceneHandlerPair() : SceneHandlerJobPart(JobGroupOfPair()) {}

int32_t FlowGateOpen(FlowGate* gate, int32_t overlayMode, int32_t overlayArgument) {
  if (RootFirstWord() != 0 && FrontEndWordA() != 0) return 0;
  InGameFlowPort& port = InGameFlow();
  InGameFlowTask* flow = port.Current();
  if (flow == nullptr) return 0;
  if (!port.HasInterruptOverlay(flow)) {
    gate->savedFlag = 1;
    port.HoldWords(flow, &gate->savedHoldA, &gate->savedHoldB);
    port.SetHoldWords(flow, 1, 1);
  }
  port.OpenInterruptOverlay(flow, overlayMode, uint32_t(overlayArgument));
  gate->mode = overlayMode;
  return 1;
}

int32_t FlowGateStep(FlowGate* gate) {
  InGameFlowPort& port = InGameFlow();
  InGameFlowTask* flow = port.Current();
  // Asked once: both branches act only on a flow task that exists.
  const bool flowExists = FlowTaskExists(gate) != 0;
  int32_t state = gFlowGatePorts.onlineSessionState != nullptr ? gFlowGatePorts.onlineSessionState() : -1;
  if (state == kSessionStateCounted) {
    ++gate->counter;
    int32_t limit = kSecondsBeforeNotify * int32_t(gDisplayTiming.frameRate);
    if (gate->counter == limit) gate->FlowGateNotify(kNotifyValue, kNotifyRecord);
    if (gate->counter >= limit && flowExists) port.RunSelfClosingOverlay(flow);
    return 1;
  }
  if (gate->mode == kSelfClosingMode && flowExists) {
    port.CloseFlowOverlay(flow);
    gate->mode = FlowGate::kNoOverlayMode;
    if (gate->savedFlag != 0) {
      port.SetHoldWords(flow, gate->savedHoldA, gate->savedHoldB);
      gate->savedFlag = 0;
    }
  }
  gate->counter = 0;
  return 1;
}

int32_t FlowGateRootWord(const FlowGate*) {
  uint32_t w = RootFirstWord();
  const InGameFlowTask* flow = InGameFlow().Current();
  if (w != 0 && FrontEndWordA() == 0 && flow != nullptr && InGameFlow().BusyWord(flow) != 0)
    return int32_t(w);
  return 0;
}

int32_t FlowTaskExists(const FlowGate*) { return InGameFlow().Current() != nullptr ? 1 : 0; }

void FlowGate::FrameStep() {
  WatchStorageDevices(this);
  FlowGateStep(this);
}

void CreateArenaFlowGate() {
  if (gArenaFlowGate != nullptr) return;
  gArenaFlowGate = NewHeapObject<FlowGate>();
  if (gArenaFlowGate != nullptr && gGateListener == nullptr)
    gGateListener = XNotifyCreateListener(XNOTIFY_SYSTEM);
}

void ReleaseArenaFlowGate() {
  DeleteHeapObjectAndClear(gArenaFlowGate);
  if (gGateListener != nullptr) CloseHandle(gGateListener);
  gGateListener = nullptr;
}
