// The holder of the in-game screens' packs, scenes, display sets and
// display objects, reached through its global: its fields and reset (which
// also recomputes the in-game screens' timing values), the lookups the
// panels and screens read scenes and display sets through, the pack loader,
// the link that creates the in-game flow task, and the release of all it
// holds.
#pragma once

#include <cstdint>

class InGameFlowTask;
struct FlowScene;
class FlowSceneObject;

inline constexpr int32_t kHolderMainPacks = 5;
inline constexpr int32_t kHolderFurtherPacks = 3;
inline constexpr int32_t kHolderScenes = 5;
inline constexpr int32_t kHolderDisplaySets = 3;
inline constexpr int32_t kHolderObjectsPerKind = 23;

struct PachHandle;

// A display set: three words, each a display part (0 = missing) built from
// pack entries 0, 10 and 20: a copy of the entry (an 8-byte resource
// reference, then its data block). The parts' byte sizes are kept beside
// them, so that a part's words are read only where the entry had them.
struct DisplaySet {
  void* parts[3];
  uint32_t partSizes[3];
};
DisplaySet* BuildDisplaySetFromPack(DisplaySet* set, const PachHandle* pack);
void DestroyDisplaySet(DisplaySet* set);

// An object the holder owns in its object slots: the first kind and the
// further objects are deleted, the second kind released.
class FlowHolderObject {
 public:
  virtual ~FlowHolderObject() = default;
  virtual void Release(uint32_t flags);
};

class FlowResourceHolder {
 public:
  FlowResourceHolder();
  // Closes the flow's notification listener and releases everything held.
  virtual ~FlowResourceHolder();
  FlowResourceHolder(const FlowResourceHolder&) = delete;
  FlowResourceHolder& operator=(const FlowResourceHolder&) = delete;

  PachHandle* mainPacks[kHolderMainPacks];
  PachHandle* furtherPacks[kHolderFurtherPacks];
  FlowScene* scenes[kHolderScenes];
  DisplaySet* displaySets[kHolderDisplaySets];
  FlowHolderObject* firstKindObjects[kHolderObjectsPerKind];
  FlowHolderObject* secondKindObjects[kHolderObjectsPerKind];
  FlowHolderObject* furtherObjects[2];
  InGameFlowTask* inGameFlow;
  uint32_t loadMask;
  uint32_t furtherWord;
  // The boot option table's first word when the shared resource was last
  // loaded: a different word now makes the holder's contents stale.
  uint32_t recordedOptionWord;
};

// The holder global (null while there is none).
extern FlowResourceHolder* FlowResourceHolderGlobal;

// Clears every field (frees nothing).
void FlowListReset(FlowResourceHolder* holder);
// Deletes the in-game flow task and every pack, scene, display set and
// object held, clearing each slot; the link is cleared too (it would name
// the deleted task).
void ReleaseFlowResources(FlowResourceHolder* holder);
// Replaces display set index (0..2) by one built from the pack on the
// screen heap; a null pack or another index leaves the slot empty.
void SetHolderDisplaySet(FlowResourceHolder* holder, int32_t index, const PachHandle* pack);
// Replaces scene index (0..4) by one built from the pack; a null pack or an
// index outside 0..4 changes nothing.
void SetHolderScene(FlowResourceHolder* holder, int32_t index, const PachHandle* pack);
// Creates the in-game flow task on the screen heap when there is none,
// links it and disables its drawing.
void LinkInGameFlowTask(FlowResourceHolder* holder);
// Scene i's chunk 90 (its image table) and the chunk's size in bytes; null
// and 0 for an empty scene or a scene without the chunk.
const uint8_t* GetSceneImageEntries(FlowResourceHolder* holder, int32_t i, uint32_t* size);
// Image entry n of scene i (8 bytes); 0 for a missing scene, chunk or entry.
uint64_t CopySceneImageEntry(FlowResourceHolder* holder, int32_t i, int32_t n);

// The counter of the shared flow resources' bits.
class FlowResourceBitCounter {
 public:
  virtual ~FlowResourceBitCounter();
  uint32_t* ownedBlock = nullptr;
  uint32_t word = 0;
  uint32_t currentBit = 0;
};
extern FlowResourceBitCounter* FlowResourceBitCounterGlobal;

// The pack loader of the in-game screens: entry 0's nested pack is kept in
// the first main pack slot and becomes scene 0; entries 1 to 3 become
// display sets 0 to 2; the load mask records the entries tried.
void LoadFlowPackSet(FlowResourceHolder* holder, const PachHandle* pack);

// Entry i of display set i; 0 for an empty set or an index outside 0..2.
void* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i);
// The word part i of the set holds at its fixed place (the first word of its
// data block, big-endian); 0 for an empty part, a part too short to hold it
// or an index outside 0..2.
uint32_t GetDisplaySetWord(const DisplaySet* set, int32_t i);
// GetDisplaySetWord of display set i's part i; 0 for an empty set.
uint32_t GetDisplaySetEntryWord(FlowResourceHolder* holder, int32_t i);
// Builds an object from scene i with the id on the current heap; 0 for an
// empty scene, an index outside 0..4 or a failed allocation.
FlowSceneObject* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id);
// The flow's announcer and banner through the holder and its link; null
// when a step is missing.
class FlowAnnouncer;
class FlowStatusBanner;
FlowAnnouncer* HolderAnnouncer();
FlowStatusBanner* HolderStatusBanner();
