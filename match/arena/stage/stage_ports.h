// What the stage calls of a neighbour that is not built yet: the word of
// the rendering-service block. Installed by its owner and null until then
// (the stage then takes 0). The ring part holder, the ring frame task and
// the key registry are called directly.
#pragma once

#include <cstdint>

struct StagePorts {
  // Word 3 of the rendering-service block (handed to render word C by
  // objects with the mode's p letter); null: no block.
  uint32_t (*renderingServiceWord3)() = nullptr;
};

extern StagePorts gStagePorts;
