/*
 * Tracks a match preparation in two atomic words. A start function sets them and calls the
 * installed hooks, the next frame start turns a started phase into ready, and waiting code polls
 * the progress word. The object is reached through one global pointer.
 */
#include "ui/services/service_phase_handler.h"

#include <new>

#include "engine/core/heap_object.h"

ServicePhaseHandler* gServicePhaseHandler = nullptr;
MatchPreparationHooks gMatchPreparationHooks;

namespace {
inline constexpr int32_t kPreparationReady = 9;
}

// The constructor publishes the object itself, so the global is set even when the object is built
// without CreateServicePhaseHandler.
ServicePhaseHandler::ServicePhaseHandler() { gServicePhaseHandler = this; }

ServicePhaseHandler::~ServicePhaseHandler() {
  if (gServicePhaseHandler == this) gServicePhaseHandler = nullptr;
}

void ServicePhaseHandler::OnFrameStart() {
  const int32_t now = phase.load();
  // Only the phase decides: after StartServicePhase4 the words are 2 and 4, and both become 9. A
  // phase of 0 or 9 is left alone, so each start completes once.
  if (now == 1 || now == 2) {
    phase.store(kPreparationReady);
    subPhase.store(kPreparationReady);
  }
}

ServicePhaseHandler* ConstructServicePhaseHandler(void* memory) { return new (memory) ServicePhaseHandler(); }

void CreateServicePhaseHandler() { CreateHeapSingleton(gServicePhaseHandler, &ConstructServicePhaseHandler); }

void DestroyServicePhaseHandlerSingleton() {
  DestroyHeapSingleton(gServicePhaseHandler, &DeleteFramePhaseHandler);
}

void StartMatchPreparation(ServicePhaseHandler* status) {
  if (status == nullptr) return;
  // The words are written before the hooks run, so a hook finds the preparation already started
  // and not the 9 of an earlier one.
  status->phase.store(1);
  status->subPhase.store(1);
  if (gMatchPreparationHooks.setupMatchParticipants != nullptr)
    gMatchPreparationHooks.setupMatchParticipants();
  if (gMatchPreparationHooks.enterMatchMode != nullptr) gMatchPreparationHooks.enterMatchMode();
}

void EnterSessionPhase2(ServicePhaseHandler* status) {
  if (status == nullptr) return;
  status->phase.store(2);
  status->subPhase.store(2);
  if (gMatchPreparationHooks.setPairedHostMode != nullptr) gMatchPreparationHooks.setPairedHostMode(1);
}

void StartServicePhase4(ServicePhaseHandler* status) {
  if (status == nullptr) return;
  // Stored before the phase: once a frame start can see the 2 written below, the 4 is already in
  // place and is replaced by 9 together with it.
  status->subPhase.store(4);
  status->phase.store(2);
  if (gMatchPreparationHooks.setupMatchParticipants != nullptr)
    gMatchPreparationHooks.setupMatchParticipants();
}

void ClearWord4And8(ServicePhaseHandler* status) {
  if (status == nullptr) return;
  status->phase.store(0);
  status->subPhase.store(0);
}

int32_t MatchPreparationProgress() {
  return gServicePhaseHandler != nullptr ? gServicePhaseHandler->phase.load() : 0;
}
