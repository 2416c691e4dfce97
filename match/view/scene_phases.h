// The scene phases' middle classes: the parts of loading and unloading a
// match scene that do not depend on the scene. Each operation answers 1 when
// its work is done and 0 when it must be called again in a later frame; the
// scene-loading and scene-unloading classes call them in their own order.
// Game thread.
#pragma once

#include <cstdint>

#include "match/arena/scene_phase_base.h"

class SceneLoadPhase : public ScenePhaseBase {
 public:
  // ConstructSceneLoadPhase.
  SceneLoadPhase() = default;

  // The stage reset, the stage render object (parameter 42), the clock hold
  // and fight tick words cleared. Last heap.
  int32_t ResetMatchCounters();
  // The boot resource set's registry table scanned.
  int32_t ScanBootTableA();
  // 0 while the resource set is busy, else the set's slot scan.
  int32_t ScanBootTableB();
  // The scene's control tasks ('ACTL' and 'RCTL' unless in game mode 5,
  // 'CKyo') and the set's actor loop. Last heap.
  virtual int32_t PrepareSceneSystems();
  // 1 once every active actor slot and the renderer are ready. Last heap.
  virtual int32_t SceneSlotsReady();
  // The slots' start, the ring and ropes on, scene rendering on, the device
  // service's request (2 in game mode 7, else 1) and the render words on.
  // Last heap.
  int32_t StartSceneRendering();
};

class SceneUnloadPhase : public ScenePhaseBase {
 public:
  // ConstructSceneUnloadPhase: the countdown at 3.
  SceneUnloadPhase() = default;

  // The closing overlay, unless in game mode 7 or going to sequence 8.
  int32_t StartUnloadOverlay();
  // Once the overlay has ended: the view director, the stage parts, the
  // slots, the actor pool's marks, the flow's drawing and the render words
  // off, the handle groups marked, the renderer's parameter and scene
  // rendering off; 1 after the fourth such pass.
  int32_t StopSceneRendering();

  int32_t countdown = 3;
};

// `DeleteSceneUnloadPhase`: bit 0 of flags frees the object.
SceneUnloadPhase* DeleteSceneUnloadPhase(SceneUnloadPhase* phase, uint32_t flags);
