// Small objects of the arena: the object slot group, the counter record,
// the stage word block and the scene release step. Game thread.
#pragma once

#include <cstdint>

// An entry of the slot group's arrays A and B.
struct ObjectSlotEntry {
  uint16_t first;
  uint16_t second;
  uint32_t word;
};

class GraphicsResource;

class ArenaOwnedObject {
 public:
  virtual ~ArenaOwnedObject() = default;
  // The stage's textures for the object attached to a scene object.
  virtual void TakeStageTextures(GraphicsResource*) {}
  ArenaOwnedObject* attached = nullptr;  // not owned
};

inline constexpr int32_t kObjectSlotEntries = 16;

struct ObjectSlotGroup {
  uint32_t words[2];
  ObjectSlotEntry* arrayA;
  ObjectSlotEntry* arrayB;
  uint32_t* arrayC;  // not initialised
  uint32_t wordAfterArrays;
  ArenaOwnedObject* objects[kObjectSlotEntries];
};

// Words 0; the objects none; arrays A and B of {0, 0, 0}, array C (null
// where an allocation failed).
ObjectSlotGroup* InitObjectSlotGroup(ObjectSlotGroup* group);
// Frees the three arrays (array kind), then DeleteGroupObjects.
void ReleaseObjectSlotGroup(ObjectSlotGroup* group);
// Deletes each object present and clears its pointer.
void DeleteGroupObjects(ObjectSlotGroup* group);

// A word 0, a word 1 and twelve words 0.
struct CounterRecord {
  uint32_t first;
  uint32_t second;
  uint32_t words[12];
};
CounterRecord* InitCounterRecord(CounterRecord* record);

// The stage word block: five words, all 0 after construction; words 3 and
// 4 hold the stage's single models (pointer-sized).
struct StageWordBlock {
  uintptr_t words[5];
};
StageWordBlock* ClearStageWordBlock(StageWordBlock* block);
// The block of the current stage; each stage build makes a new one, the
// stage tear-down frees it.
extern StageWordBlock* gStageWordBlock;
void CreateStageWordBlock();
void DestroyStageWordBlock();

// The scene object table: 72 objects deleted by the release step.
inline constexpr int32_t kSceneObjectTableSize = 72;
extern ArenaOwnedObject* SceneObjectTable[kSceneObjectTableSize];

// What the release step calls of its neighbours (the effect commands that
// take its release records, the pointer table, the view's auxiliary
// object); each installed by the boot, null until then (skipped). The actor slot
// manager's walk is called directly.
struct SceneReleasePorts {
  void (*postStopEffects)(const uint32_t record[5]) = nullptr;
  void (*postResetEffects)(const uint32_t record[5]) = nullptr;
  void (*releasePointerTable64)() = nullptr;
  void (*destroyViewAuxObject)() = nullptr;
};
extern SceneReleasePorts gSceneReleasePorts;

// The release records, the stage's task release, the 'STFL' task, the
// table's objects; answers 1.
int32_t ReleaseSceneObjects();

class CameraSetupScript;
// The arena's camera handlers on a controller holder (a camera set-up
// script while it runs): mode {2, 7}; the ring camera at 0 (kind 1), the
// holder word 0, the match camera at 1 (kind 2), the fixed-shot camera at
// the intro's id (kind 3, switched off), the empty hook at 0, the camera of
// id 1 stepped with 0, the cameras run. A camera the holder does
// not take (an unbound script) is deleted again.
void SetUpControllerHandlers(CameraSetupScript* holder);
