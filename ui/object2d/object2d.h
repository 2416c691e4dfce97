// The 2D objects of the front end and the in-game screens, as far as their
// element services read them: the element records, groups, the object
// table the object is linked to, its own AG2D instances and its resource
// handle. The objects themselves (`Init2DObject`, the AG2D player) belong to
// the 2D asset layer, which is not built yet: these are their least forms.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

// An AG2D instance record: its time and two words.
struct Ag2dInstance {
  float time = 0.0f;
  uint32_t words[2] = {};
};
// Back to its start: time 0, both words cleared.
void Ag2dResetInstance(Ag2dInstance* instance);

struct ElementRecord {
  int32_t instanceIndex = 0;
  const uint32_t* descriptor = nullptr;  // word 1: the element kind (5 and 6: served by an object table)
  uint32_t boundTarget = 0;
  int32_t targetId = 0;
  uint32_t boundWord = 0;
};

struct ElementGroup {
  uint32_t firstWord = 0;
  ElementRecord* elementRecords = nullptr;
  uint32_t thirdWord = 0;
};

struct ObjectTable {
  int32_t instanceCount = 0;
  Ag2dInstance* instances = nullptr;
  int32_t instanceSourceMode = 0;  // 1: linked objects take their instances from this table
};

struct Object2D {
  ElementRecord* elementRecords = nullptr;
  ElementGroup* elementGroups = nullptr;
  ObjectTable* objectTable = nullptr;
  Object2D* linkedObject = nullptr;
  uint32_t builtWord = 0;
  Ag2dInstance* ownInstances = nullptr;
  uint32_t* ownInstanceWords = nullptr;
  int32_t ownInstanceCount = 0;
  ResourceHandle resource;
  uint32_t loadModeWord = 0;
  uint32_t loadFlagWord = 0;
};
