/*
 * Starts the sound load and the locator preload in the constructor, then lets the inherited state
 * object end the step: the state stays 0, so the first frame run reaches OnIdleState, which
 * finishes it.
 */
#include "screens/flow_request/host_activity_step.h"

#include "engine/boot/boot_data.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/launch_data.h"
#include "engine/text/record_locator.h"
#include "match/sound/record_host.h"

namespace {

StepShownQuery gStepShownQuery = nullptr;

}  // namespace

void SetStepShownQuery(StepShownQuery query) { gStepShownQuery = query; }
StepShownQuery GetStepShownQuery() { return gStepShownQuery; }

HostActivityStep::HostActivityStep() : StateObject(kHostActivityStepGroup) {
  // Finishing here leaves the state closed, so the idle handler does not run later.
  if (gStepShownQuery != nullptr && gStepShownQuery() != 0) {
    HostActivityFinish(this);
    return;
  }
  // The record host's activity is the load of its sound data, once.
  SoundSystem* host = GetRecordHost();
  if (host != nullptr && host->dataLoadStarted == 0) LoadSoundData(host, boot_data::kSoundPackName);
  LoadLocatorSet(kHostActivityLocatorSet, -1);
}

void HostActivityStep::OnIdleState() { HostActivityFinish(this); }

HostActivityStep* CreateHostActivityStep() {
  ScopedThreadHeap last{LastHeapIndex()};
  return NewHeapObject<HostActivityStep>();
}

// The outcome state is replaced by closed at once; passing through it is what sets or clears
// stateFlag.
void HostActivityFinish(HostActivityStep* step) {
  if (BootOutcomeWord.load() != 0) {
    SetObjectClosingConfirmed(step);
  } else {
    SetObjectClosingDismissed(step);
  }
  SetObjectClosed(step);
}
