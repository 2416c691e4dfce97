// The in-game flow's host object and its state holder as the system
// services' demonstration scene makes sure of them before it loads: the host
// object's flow state word (15 once finished) and overlay list, the holder's
// busy word. The host object is one of its own, not the in-game flow's
// resource holder (flow_resource_holder.h), so its update and list reset
// and the screen build change nothing and load no flow pack
// (flow_shared_resource.h). The state holder is the one the bout waits on
// as its sub-screen holder; nothing sets its busy word, so it stays idle.
#pragma once

#include <atomic>
#include <cstdint>

// The host's overlay list: three words cleared together (bytes 8, 24 and
// 48).
struct FlowOverlayList {
  uint32_t words[13] = {};
};
// Stores the value into the list's three switch words (bytes 8, 24 and 48,
// as the in-game screen's).
void SetOverlayListActive(FlowOverlayList* list, uint32_t value);

struct FlowHostObject {
  int32_t flowState = 0;
  FlowOverlayList* overlayList = nullptr;
};
struct FlowStateHolder {
  std::atomic<uint32_t> busy{0};  // 0: idle
};

// Null while absent; made on the current heap, deleted at shutdown.
extern FlowHostObject* gFlowHostObject;
extern FlowStateHolder* gFlowStateHolder;
void CreateFlowHostObject();
void CreateFlowStateHolder();
void DestroyFlowHostObjects();

// The flow state word of a finished flow.
inline constexpr int32_t kFlowStateFinished = 15;
inline int32_t ReturnFifteen() { return kFlowStateFinished; }
void ResetFlowOverlay(FlowHostObject* host);
void FlowScreenUpdate(FlowHostObject* host);
void FlowListReset(FlowHostObject* host);
void FlowScreenBuild(FlowStateHolder* holder);
// The holder's busy word; 0 without the holder.
uint32_t FlowStateHolderBusy();

// The demonstration scene's flow objects: an existing host's overlay is
// reset when its flow has finished, else its screen updated and its list
// reset; a missing host and holder are made on heap 0 (the caller's heap
// restored); then a host whose flow has not finished builds the holder's
// screen.
void EnsureFlowObjects();
