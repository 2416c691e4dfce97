// The scene code's match-control object: an object in a global whose
// sub-record carries a count word (compared by the computer control with 60
// and 10): the object, its sub-record and the global. Nothing in the game
// makes the object, so the count reads 0.
#pragma once

#include <cstdint>

struct SceneControlRecord {
  int32_t count = 0;
};
struct SceneControlObject {
  SceneControlRecord* record = nullptr;
};

// Null while there is no such object.
extern SceneControlObject* gSceneControlObject;

// The sub-record's count; 0 without the object or its sub-record.
int32_t GetSceneControlCount();
