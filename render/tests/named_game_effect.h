// A game effect known by its name alone (no compiled effect behind it), as
// the render suites and benchmarks register the effects a material or a
// renderer looks up by name.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/resources/shader_library.h"

// A zeroed game effect on the current heap, named `name` lower-cased as the
// look-ups lower their keys, registered in the library's slot.
inline GameEffect* RegisterNamedGameEffect(ShaderLibrary* library, uint32_t slot, const char* name) {
  auto* effect = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
  std::memset(effect, 0, sizeof *effect);
  Name16 lower;
  CopyName16(&lower, name);
  LowerName16(&lower);
  std::memcpy(effect->name, lower.text, 16);
  RegisterGameEffect(&library->effectRefs[slot], effect);
  return effect;
}
