/*
 * One global pointer and a null-checked read of its yaw.
 */
#include "match/view/scene_view.h"

SceneViewOwner* gSceneViewOwner = nullptr;

float GetSceneViewYaw() { return gSceneViewOwner != nullptr ? gSceneViewOwner->viewYaw : 0.0f; }
