// The animated 2D objects the in-game flow builds from the scenes of its
// resource holder (`FlowScene`, `FlowSceneObject`). Least form: an object
// remembers its scene and id, starts an animation for a state, advances it
// one frame per update of its display node and reports when it has ended.
#pragma once

#include <cstdint>

#include "flow/screens/display_node.h"

struct PachHandle;

// A scene of the resource holder: a class word and the scene's data, a
// pack whose entries are the scene's chunks keyed by id.
class FlowScene {
 public:
  virtual ~FlowScene() = default;
  uint32_t classWord = 0;
  const PachHandle* sceneData = nullptr;
  // Frames of the animations this scene's objects play.
  int32_t animationFrames = 1;
};

// Builds the scene from the pair of 16-bit values and the pack (heap all
// ones: the last heap).
FlowScene* ConstructFlowScene(FlowScene* scene, const uint16_t* pair, const PachHandle* pack, uint32_t heap);

class FlowSceneObject : public DisplayNode {
 public:
  FlowSceneObject(FlowScene* scene, int32_t id)
      : scene(scene), id(id), lengthFrames(scene->animationFrames) {}
  // Starts the animation of the state.
  virtual void SetSceneState(uint16_t state) {
    sceneState = state;
    currentTime = 0.0f;
    finished = 0;
    ++stateStarts;
  }
  virtual void ApplyStyleRecord(const uint32_t* style) {
    for (int i = 0; i < 4; ++i) styleRecord[i] = style[i];
  }
  void Update() override {
    ++updates;
    if (finished != 0) return;
    currentTime += 1.0f;
    if (currentTime >= static_cast<float>(lengthFrames)) finished = 1;
  }
  void Draw() override { ++draws; }

  FlowScene* scene;
  int32_t id;
  uint16_t sceneState = 0;
  float currentTime = 0.0f;
  int32_t lengthFrames;
  uint32_t finished = 0;
  uint32_t visible = 0;
  float tint[4] = {};
  uint32_t styleRecord[4] = {};
  uint64_t images[4] = {};      // the 8-byte image entries
  uint32_t pictureKey[4] = {};  // the picture the object shows (two 8-byte values)
  uint32_t evaluations = 0;     // runs of UpdateDrawSceneObject
  uint32_t updates = 0;
  uint32_t draws = 0;
  uint32_t stateStarts = 0;
};

// Runs the object's animation one frame and evaluates it for drawing; a null
// object: nothing.
void UpdateDrawSceneObject(FlowSceneObject* object);

// Builds a scene object from the scene and the id on the current heap; null
// when the allocation fails.
FlowSceneObject* CreateFlowSceneObject(FlowScene* scene, int32_t id);
// Copies image entry index (8 bytes) into out; SetSceneObjectImage also
// stores the new value.
void GetSceneObjectImage(uint64_t* out, const FlowSceneObject* object, int32_t index);
void SetSceneObjectImage(uint64_t* out, FlowSceneObject* object, int32_t index, uint64_t value);
