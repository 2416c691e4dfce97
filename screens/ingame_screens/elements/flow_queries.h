// Three small queries the in-game flow asks while it runs its screens: the
// unit constant it takes as a full-scale value, the done word of the child
// its holder watches, and the control code of a fighter.
#pragma once

#include <cstdint>

class Actor;

// The flow's child holder: the object it watches. The watched object's
// first word after its table is its done word.
struct WatchedObject {
  virtual ~WatchedObject() = default;
  uint32_t doneWord = 0;
};
struct ChildHolder {
  WatchedObject* target = nullptr;
};

float GetUnitConstant();
// The target's done word; 1 for a holder without a target (there is
// nothing to wait for).
uint32_t GetWatchedObjectDoneWord(const ChildHolder* holder);
// 6 for an actor the computer controls; else CallStreamHandler, which asks
// the control query again (8 added when it now answers non-zero).
int32_t GetActorControlCode(Actor* actor);
