// The small base of the arena's scene phase objects: a table of operations
// and one word, 0. The scene-loading and scene-unloading classes derive from
// it through the view folder's scene phases (match/view/scene_phases.h).
#pragma once

#include <cstdint>

class ScenePhaseBase {
 public:
  ScenePhaseBase() = default;
  virtual ~ScenePhaseBase() = default;
  ScenePhaseBase(const ScenePhaseBase&) = delete;
  ScenePhaseBase& operator=(const ScenePhaseBase&) = delete;

  uint32_t baseWord = 0;
};
