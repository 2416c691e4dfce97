/*
 * Keeps two global flow objects available to a scene that needs them before it loads.
 * EnsureFlowObjects does the main work: it creates whichever object is absent and resets or
 * updates a host that already exists. The rest are steps it calls, apart from the busy query and
 * the final deletion.
 */
#include "screens/ingame/flow_host_objects.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"

FlowHostObject* gFlowHostObject = nullptr;
FlowStateHolder* gFlowStateHolder = nullptr;

void SetOverlayListActive(FlowOverlayList* list, uint32_t value) {
  if (list == nullptr) return;
  list->words[2] = value;
  list->words[6] = value;
  list->words[12] = value;
}

void CreateFlowHostObject() { gFlowHostObject = NewHeapObject<FlowHostObject>(); }

void CreateFlowStateHolder() { gFlowStateHolder = NewHeapObject<FlowStateHolder>(); }

// Each pointer is cleared after its delete, so FlowStateHolderBusy answers 0 afterwards and
// EnsureFlowObjects can create both again.
void DestroyFlowHostObjects() {
  if (gFlowHostObject != nullptr) DeleteHeapObject(gFlowHostObject, 1);
  gFlowHostObject = nullptr;
  if (gFlowStateHolder != nullptr) DeleteHeapObject(gFlowStateHolder, 1);
  gFlowStateHolder = nullptr;
}

void ResetFlowOverlay(FlowHostObject*) {}

void FlowScreenUpdate(FlowHostObject*) {}

void FlowListReset(FlowHostObject*) {}

void FlowScreenBuild(FlowStateHolder*) {}

uint32_t FlowStateHolderBusy() {
  const FlowStateHolder* holder = gFlowStateHolder;
  return holder != nullptr ? holder->busy.load() : 0;
}

void EnsureFlowObjects() {
  if (FlowHostObject* host = gFlowHostObject) {
    if (host->flowState == ReturnFifteen()) {
      if (host->overlayList != nullptr) {
        ResetFlowOverlay(host);
        SetOverlayListActive(host->overlayList, 0);
      }
    } else {
      FlowScreenUpdate(host);
      FlowListReset(host);
    }
  } else {
    ScopedThreadHeap onHeapZero(0);
    CreateFlowHostObject();
  }
  if (gFlowStateHolder == nullptr) {
    ScopedThreadHeap onHeapZero(0);
    CreateFlowStateHolder();
  }
  // Read again because the host may have been created just above. A new host has state 0, not 15,
  // so it reaches the build in this same call.
  FlowHostObject* host = gFlowHostObject;
  if (host != nullptr && host->flowState != ReturnFifteen()) FlowScreenBuild(gFlowStateHolder);
}
