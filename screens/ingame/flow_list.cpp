#include "screens/ingame/flow_list.h"

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/ingame/flow_shared_resource.h"
#include "screens/ingame/in_game_flow_task.h"

void ReleaseFlowResources(FlowResourceHolder* holder) {
  if (InGameFlowHolder != nullptr) {
    DeleteInGameFlowTask(InGameFlowHolder, 1);
    InGameFlowHolder = nullptr;
  }
  // The link would name the deleted task.
  holder->inGameFlow = nullptr;
  ReleaseHeldResources(holder);
}

void DeleteFlowResourceHolder(FlowResourceHolder* holder, uint32_t flags) {
  if (holder == nullptr) return;
  CloseFlowListener();
  ReleaseFlowResources(holder);
  DeleteHeapObject(holder, flags);
}

void LinkInGameFlowTask(FlowResourceHolder* holder) {
  if (InGameFlowHolder == nullptr) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    CreateInGameFlowTask();
  }
  holder->inGameFlow = InGameFlowHolder;
  if (InGameFlowTask* flow = InGameFlowHolder) static_cast<JobHandler*>(flow)->enabled = 0;
}

FlowResourceHolder* PrepareFlowResourceHolder() {
  EnsureFlowResourceBitCounter();
  FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr) {
    const ScopedThreadHeap onHeapZero(0);
    holder = CreateFlowResourceHolder();
    if (holder == nullptr) return nullptr;
    LoadFlowSharedResource();  // a new holder has no packs yet
  } else if (holder->loadMask != kFlowPackSetMask || GetFlowOptionWord() != BootOptionFirstWord()) {
    ReleaseFlowResources(holder);
    FlowListReset(holder);
    LoadFlowSharedResource();
  }
  const bool kept = holder->loadMask == kFlowPackSetMask;
  LinkInGameFlowTask(holder);
  // A kept holder's flow task starts over for the new match. It was
  // switched off when the last match closed its screens: it steps again
  // (its drawing waits for the flow, as a new task's does). A task whose
  // packs are still loading starts with the bout (RestartFlowList).
  if (InGameFlowTask* flow = InGameFlowHolder) {
    static_cast<FrameHandler*>(flow)->enabled = 1;
    if (kept) ResetFlowOverlay(flow);
  }
  OpenEndOfMatchScene();
  return holder;
}

void RestartFlowList(FlowResourceHolder* holder) {
  if (holder != nullptr && holder->inGameFlow != nullptr) ResetFlowOverlay(holder->inGameFlow);
}

FlowAnnouncer* HolderAnnouncer() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->announcer;
}

FlowStatusBanner* HolderStatusBanner() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->statusBanner;
}
