// The scene object that keeps the current view's yaw (the reference angle of
// the scene's object list), held in a global. The view director that owns it
// is not built yet: this least form is the object and its global.
#pragma once

struct SceneViewOwner {
  float viewYaw = 0.0f;  // radians
};

// Null while there is no such object.
extern SceneViewOwner* gSceneViewOwner;

// The view yaw; 0 without the object.
float GetSceneViewYaw();
