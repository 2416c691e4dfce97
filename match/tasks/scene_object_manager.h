// The scene object manager of the arena managers: a current object (may be
// null) with an id and a value operation, as the 'CMVB' task and the
// node-tree refresh use it. Nothing in the game makes the manager, so both
// find it absent.
#pragma once

#include <cstdint>

class SceneObject {
 public:
  virtual ~SceneObject() = default;
  // Takes a value and a word (the receiver decides what they mean).
  virtual void SetValue(float value, uint32_t word) {
    (void)value;
    (void)word;
  }
  int32_t id = 0;
};

class SceneObjectManager {
 public:
  virtual ~SceneObjectManager() = default;
  SceneObject* currentObject = nullptr;
};

// Null while absent; game thread only.
inline SceneObjectManager* gSceneObjectManager = nullptr;
