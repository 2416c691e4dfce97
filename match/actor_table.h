// The actor table: the nine actors of the current scene (slots 0 and 1 hold
// the two fighters; only those two are judged, given an opponent by default
// and tested for rope contact). An empty entry is null. The actor slot
// manager places each actor at its table index and clears an entry when its
// slot is released; readers walk the entries in index order and skip the
// null ones. The computer-control thread reads the table beside the game
// thread: an entry is published with release and read with acquire.
#pragma once

#include <cstdint>

class Actor;

inline constexpr int32_t kActorTableSize = 9;
// The fighters' entries.
inline constexpr int32_t kFirstFighter = 0;
inline constexpr int32_t kSecondFighter = 1;

// Entry k of ActorTable, or null (also for k outside 0..8).
Actor* GetActorTableEntry(int32_t k);
// Places (or clears, with null) entry k; k outside 0..8 changes nothing.
void SetActorTableEntry(int32_t k, Actor* actor);
// Every entry null.
void ClearActorTable();

// `ActorPoolTable`: the pool of actor objects the scene unload clears the
// display marks of (null entries are empty). Nothing in the game fills it.
inline constexpr int32_t kActorPoolSize = 72;
inline Actor* ActorPoolTable[kActorPoolSize] = {};
// The table index that holds actor, or -1.
int32_t FindActorTableIndex(const Actor* actor);
