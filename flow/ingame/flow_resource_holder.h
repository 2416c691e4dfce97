// The holder of the in-game screens' packs, scenes, display sets and
// display objects, reached through its global. This form keeps the fields,
// the reset, the lookups and the link to the in-game flow; the pack loading
// and the release are not built yet.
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

// A display set: three words, each a display part (0 = missing).
struct DisplaySet {
  void* parts[3];
};

class FlowResourceHolder {
 public:
  FlowResourceHolder();
  virtual ~FlowResourceHolder() = default;

  void* mainPacks[kHolderMainPacks];
  void* furtherPacks[kHolderFurtherPacks];
  FlowScene* scenes[kHolderScenes];
  DisplaySet* displaySets[kHolderDisplaySets];
  void* firstKindObjects[kHolderObjectsPerKind];
  void* secondKindObjects[kHolderObjectsPerKind];
  void* furtherObjects[2];
  InGameFlowTask* inGameFlow;
  uint32_t loadMask;
  uint32_t furtherWord;
};

// The holder global (null while there is none).
extern FlowResourceHolder* FlowResourceHolderGlobal;

// Clears every field (frees nothing).
void FlowListReset(FlowResourceHolder* holder);
// Entry i of display set i; 0 for an empty set or an index outside 0..2.
void* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i);
// Builds an object from scene i with the id on the current heap; 0 for an
// empty scene, an index outside 0..4 or a failed allocation.
FlowSceneObject* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id);
// The flow's announcer and banner through the holder and its link; null
// when a step is missing.
class FlowAnnouncer;
class FlowStatusBanner;
FlowAnnouncer* HolderAnnouncer();
FlowStatusBanner* HolderStatusBanner();
