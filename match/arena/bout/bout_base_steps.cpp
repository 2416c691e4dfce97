#include "match/arena/bout/bout_base_steps.h"

#include "match/arena/arena_data.h"
#include "match/scene_load_director.h"
#include "match/view/scene_phases.h"

namespace {

// The phase objects' middle classes hold no state of the load; the unload
// counts its passes, and starts over with each release.
SceneLoadPhase gBoutLoadPhase;
SceneUnloadPhase gBoutUnloadPhase;

}  // namespace

int32_t BoutSetupBaseStep(int32_t step) {
  SceneLoadPhase& phase = gBoutLoadPhase;
  switch (step) {
    case kBoutStepStartLoads:
      phase.ResetMatchCounters();
      phase.ScanBootTableA();
      // The boot entries were just filled from the root slots: each slot
      // whose figure changed starts its data load.
      RefreshAllSlots();
      return 1;
    case kBoutStepBuildActors:
      if (phase.ScanBootTableB() == 0) return 0;
      return phase.PrepareSceneSystems();
    case kBoutStepActorsReady:
      return phase.SceneSlotsReady();
    case kBoutStepStartRendering:
      return phase.StartSceneRendering();
    default:
      return 1;
  }
}

int32_t BoutReleaseBaseStep(int32_t step) {
  SceneUnloadPhase& phase = gBoutUnloadPhase;
  switch (step) {
    case kBoutReleaseStepOverlay:
      phase.countdown = SceneUnloadPhase{}.countdown;
      return phase.StartUnloadOverlay();
    case kBoutReleaseStepStop:
      return phase.StopSceneRendering();
    default:
      return 1;
  }
}
