// A screen set's glow: while its controller exists, the set's 2D scene
// carries a glow name and four texture handles found among the scene's own
// pictures. Elements of that name draw from three textures, or from four
// when the scene has a fourth picture.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

class Scene2DResource;

inline constexpr int32_t kSceneGlowHandles = 4;

// Stores name (lower case, 15 characters at most) and block in the scene,
// each handle of block looked up by the picture name of the same index; a
// picture the scene lacks leaves its handle empty. The scene's elements pick
// it up on their next draw.
void GiveSceneGlowBinding(Scene2DResource* scene, HandleRef block[kSceneGlowHandles], const char* name,
                          const char* const pictures[kSceneGlowHandles]);
// Clears the scene's glow name and handles while they are still block's: the
// scene outlives the controller that owns block.
void TakeSceneGlowBinding(Scene2DResource* scene, const HandleRef block[kSceneGlowHandles]);
