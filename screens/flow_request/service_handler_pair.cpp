/*
 * Gives a flow a small set of operations on the shared request hub: submit a request, ask whether
 * it is idle or in transition, read its result and pump it. The hub is looked up again on each
 * call, so the queries and the pump also work without one.
 */
#include "screens/flow_request/service_handler_pair.h"

#include "engine/core/thread_heap.h"
#include "screens/manager/request_hub.h"

ServiceHandlerPair::ServiceHandlerPair(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : ManagerFramePart(frameGroup, 1), ManagerJobPart(jobGroup, 1) {}

ServiceHandlerPair::~ServiceHandlerPair() = default;

uint32_t ServiceHandlerPair::SubmitHubRequest(int32_t a, int32_t b, const char* const* c) {
  ScopedThreadHeap last(LastHeapIndex());
  SubmitPlainHubRequest(a, b, userIndex, c);
  return 1;
}

uint32_t ServiceHandlerPair::IsRequestHubIdle() {
  // A missing hub counts as idle, so a flow waiting for idle is not held up.
  return gRequestHub == nullptr || gRequestHub->remainingTime == 0 ? 1 : 0;
}

int32_t ServiceHandlerPair::HubPhaseTest() {
  return gRequestHub != nullptr ? GetServiceResultWord(gRequestHub) : 0;
}

uint32_t ServiceHandlerPair::PumpRequestHub() {
  if (gRequestHub != nullptr && gRequestHub->remainingTime != 0) PumpServiceWait(gRequestHub, 0);
  return 1;
}

uint32_t ServiceHandlerPair::IsHubOpeningOrClosing() {
  return gRequestHub != nullptr ? IsStateObjectInTransition(gRequestHub) : 0;
}

void SetHandlerPairFinished(ServiceHandlerPair* pair) { pair->finished = 1; }
