// The game manager's and the front end's services as the match reaches
// them: the paired handlers, the render mode service, the profile manager's
// achievements, the display slot hub's bout display and the system flow
// controller the source item loader holds. They sit above the match, whose
// callers ask them through this port. The flow's side installs it (the
// boot's screen seams; tests install it or a fake); until then every call does
// what it does without the service: nothing, closed or null.
#pragma once

#include <cstdint>

class Object2D;
class SystemFlowController;  // the game manager's object: opaque to the match

class ScreenServicesPort {
 public:
  virtual ~ScreenServicesPort() = default;

  // The paired handlers told of a sequence change (`NotifyPairedHandlers`).
  virtual void NotifyPairedHandlers(int32_t) {}

  // The render mode service (nothing without it): the fight's refresh
  // (`ViewParamsApply`), a mode asked at a resolution and refreshed
  // (`SetRequestArgs`, then the refresh), and the saved mode restored
  // (`SetRendererParam`).
  virtual void RefreshRenderMode() {}
  virtual void RequestRenderMode(int32_t, int32_t) {}
  virtual void RestoreRenderMode() {}

  // The profile manager's achievements of a user (`SubmitProfileAchievements`).
  virtual void SubmitAwards(int32_t, const int32_t*, int32_t) {}

  // The display slot hub's bout display: its two 2D scenes loaded when their
  // slots are not open (`LoadChoiceSlotScene`, `LoadResultsSlotScene`), and a slot's 2D
  // object (null while it has none).
  virtual void LoadBoutDisplayScenes() {}
  virtual Object2D* DisplaySlotObject(int32_t) { return nullptr; }

  // A system flow controller made on the current heap (none: null) and
  // deleted.
  virtual SystemFlowController* NewFlowController() { return nullptr; }
  virtual void DeleteFlowController(SystemFlowController*) {}

  // The records a finished match changed, saved before the same match is
  // played again (the results' retry): the quiet save of the front end's
  // records step. Begin answers false when nothing is to be saved (or no
  // service saves); Done answers true once the save has ended (at once
  // without one).
  virtual bool BeginRecordsSave() { return false; }
  virtual bool RecordsSaveDone() { return true; }
};

// The installed port, or the one with no services.
ScreenServicesPort& ScreenServices();
// Installs the services' port (null: back to none).
void SetScreenServicesPort(ScreenServicesPort* port);
bool ScreenServicesPortInstalled();
