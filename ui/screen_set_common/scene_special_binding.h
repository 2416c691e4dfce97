// The special binding a screen set's controller gives its 2D scene while it
// exists: the scene's special name and a block of four handles, each found
// by name among the scene's own pictures. An entry of that name draws with
// the first three (three textures), or all four when the fourth is found.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

class Scene2DResource;

inline constexpr int32_t kSceneSpecialHandles = 4;

// Writes `name` (lower case, at most 15 characters) and `block` into the
// scene, `block`'s handles looked up by `pictures` (a name the scene lacks
// leaves its handle empty, which does not resolve). The scene's entries
// take it when next bound: on their next draw.
void GiveSceneSpecialBinding(Scene2DResource* scene, HandleRef block[kSceneSpecialHandles], const char* name,
                             const char* const pictures[kSceneSpecialHandles]);
// Clears the scene's special name and handles when they are still `block`:
// the scene outlives its controller and must not keep the block.
void TakeSceneSpecialBinding(Scene2DResource* scene, const HandleRef block[kSceneSpecialHandles]);
