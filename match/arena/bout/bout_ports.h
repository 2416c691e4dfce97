// What the bout code calls of neighbours that are built elsewhere: the
// match item list, the actor slot manager's walks, the arena manager's step,
// the scene store's load state, the ring list and the flow state classes of
// the arena managers. Each is installed by its owner and null until then
// (the caller then takes the answer given beside it).
#pragma once

#include <cstdint>

class FlowState;
class Actor;

struct BoutPorts {
  // The item list's word 36 is 1 (the set-up data is ready); null: not ready.
  int32_t (*itemListReady)() = nullptr;
  // The ring's global test (1 or 2 lead from state 15 to 17); null: 0.
  int32_t (*testGlobalA)() = nullptr;
  // The actor slot manager's walks; null: nothing.
  void (*slotManagerCallAA)(int32_t value, int32_t value2) = nullptr;
  void (*slotManagerCallAC)(int32_t value) = nullptr;
  // The arena manager's step on its global object; null: nothing.
  void (*arenaManagerStep)(int32_t index, int32_t flag) = nullptr;
  // The scene store exists, has its first entry and has not finished
  // loading; null: not loading.
  int32_t (*sceneStoreLoading)() = nullptr;
  // The element the ring list query finds (each call asks again); null: none.
  void* (*ringListQuery)() = nullptr;
  void (*notifyRingElement)(void* element) = nullptr;
  // A new state object of the arena managers' class for the id; null: the
  // plain state of that id.
  FlowState* (*createManagerState)(int32_t id) = nullptr;
  // The arena manager word the 'CMSL' update tests; null: 0.
  int32_t (*getGlobalA)() = nullptr;
};

extern BoutPorts gBoutPorts;
