// What the stage reads of the rendering side: the word of the
// rendering-service block (the off-screen view pass's on word; the boot
// installs it). Null until then: the stage takes 0. The ring part holder,
// the ring frame task and the key registry are called directly.
#pragma once

#include <cstdint>

struct StagePorts {
  // Word 3 of the rendering-service block (handed to render word C by
  // objects with the mode's p letter); null: no block.
  uint32_t (*shadowPassWord)() = nullptr;
};

extern StagePorts gStagePorts;
