/*
 * Keeps one character table object behind a global pointer and, at a round's end, plays a cue for
 * each present fighter whose entry is zero.
 */
#include "match/arena/bout/scene_table.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cue_service.h"

SceneCharacterTable* gSceneCharacterTable = nullptr;

void DestroySceneTableObject() { DeleteHeapObjectAndClear(gSceneCharacterTable); }

void RecreateSceneTableObject() {
  DestroySceneTableObject();
  // The scope must open before the allocation, so that the new table comes from the last heap.
  ScopedThreadHeap heap(LastHeapIndex());
  gSceneCharacterTable = NewHeapObject<SceneCharacterTable>();
}

void RoundEndFighterStep() {
  if (gSceneCharacterTable == nullptr) return;
  for (int32_t slot = 0; slot <= 1; ++slot) {
    const Actor* a = GetActorTableEntry(slot);
    if (a == nullptr) continue;
    // The cast turns a negative code into a huge one, so the single comparison below rejects it
    // too.
    const uint32_t code = uint32_t(a->characterCode);
    // A character code beyond the table has no entry: its cue plays.
    const uint16_t entry = code < kSceneCharacterEntries ? gSceneCharacterTable->entries[code] : 0;
    if (entry == 0) CueCallB(kRoundEndFighterCue);
  }
}
