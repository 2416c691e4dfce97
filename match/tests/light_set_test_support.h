// Light sets for tests of the registry's readers: the registry (made when
// there is none) filled with one light set per id, in order, as the
// stage's light source table fills it. The ids must not start with 0 or
// repeat one after the other: the build drops those.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/heap_new.h"
#include "match/light_set_registry.h"

namespace light_set_test {

inline void MakeLightSets(const std::vector<uint32_t>& ids) {
  if (gLightSetRegistry == nullptr) CreateLightSetRegistry();
  LightSetRegistry* registry = gLightSetRegistry;
  if (registry == nullptr) return;
  ClearLightSetEntries(registry);
  LightList* list = NewLightList(uint32_t(ids.size()));
  if (list == nullptr) return;
  for (size_t i = 0; i < ids.size(); ++i) list->items[i].lightId = uint16_t(ids[i]);
  BuildLightSets(registry, list);
}

inline void DropLightSets() { DestroyLightSetRegistry(); }

}  // namespace light_set_test
