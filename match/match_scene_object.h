// The match scene object and the margin selector of the match scene
// builders: the scene's transform (four rows of four floats) that the view
// update job measures the actors' spread in, reached through
// gMatchSceneObject (null while there is no scene), and the global word that
// picks the pair of depth margins of the view block (0 = the first pair).
// No scene builder makes the object or sets the word, so the measured spread
// is the job's low default.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"

struct MatchSceneObject {
  Matrix4 transform;
};

inline std::atomic<MatchSceneObject*> gMatchSceneObject{nullptr};
inline std::atomic<uint32_t> MarginSelector{0};
