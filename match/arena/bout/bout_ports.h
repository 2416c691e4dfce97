// What the bout code calls of the arena managers: the manager's step (the
// actor placement set's run) and the word the 'CMSL' update tests. Each is
// installed by its owner and null until then (the caller then takes the
// answer given beside it).
#pragma once

#include <cstdint>

struct BoutPorts {
  // The arena manager's step on its global object (the placement run of
  // the record index); null: nothing.
  void (*arenaManagerStep)(int32_t index, int32_t flag) = nullptr;
  // The arena manager word the 'CMSL' update tests; null: 0.
  int32_t (*getGlobalA)() = nullptr;
};

extern BoutPorts gBoutPorts;
