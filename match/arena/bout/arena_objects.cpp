/*
 * Creates and frees the arena's small heap records, tears down the objects of a match scene and
 * registers the scene's cameras. The slot group and the stage word block are plain heap blocks,
 * freed with the same allocation kind they were made with, while scene objects and cameras are
 * deleted as objects. Pointers are cleared on release, so a repeated release finds nothing left to
 * free.
 */
#include "match/arena/bout/arena_objects.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "match/actor_system.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/task_gstg.h"
#include "match/camera/camera_setup_script.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/camera/match_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/camera/ring_camera.h"
#include "match/view/managed_object_host.h"

ArenaOwnedObject* SceneObjectTable[kSceneObjectTableSize] = {};
SceneReleasePorts gSceneReleasePorts;

// The group's old contents are overwritten without being freed, so it must be new or already
// released. Arrays A and B take 16 entries of 8 bytes, 128 bytes each, and C takes 64. A failed
// allocation is not reported: the group is returned with that pointer null.
ObjectSlotGroup* InitObjectSlotGroup(ObjectSlotGroup* group) {
  std::memset(group->words, 0, sizeof group->words);
  group->wordAfterArrays = 0;
  for (ArenaOwnedObject*& object : group->objects) object = nullptr;
  const uint32_t entryBytes = uint32_t(sizeof(ObjectSlotEntry)) * kObjectSlotEntries;
  group->arrayA = static_cast<ObjectSlotEntry*>(AllocHeapBlock(entryBytes, kAllocArray));
  if (group->arrayA != nullptr) std::memset(group->arrayA, 0, entryBytes);
  group->arrayB = static_cast<ObjectSlotEntry*>(AllocHeapBlock(entryBytes, kAllocArray));
  if (group->arrayB != nullptr) std::memset(group->arrayB, 0, entryBytes);
  group->arrayC = static_cast<uint32_t*>(AllocHeapBlock(4 * kObjectSlotEntries, kAllocArray));
  return group;
}

void DeleteGroupObjects(ObjectSlotGroup* group) {
  for (ArenaOwnedObject*& object : group->objects) {
    DeleteHeapObjectAndClear(object);
  }
}

// Frees what the group holds but not the group itself, which stays with the caller;
// ReleaseArenaScene frees it right after this call.
void ReleaseObjectSlotGroup(ObjectSlotGroup* group) {
  if (group->arrayA != nullptr) HeapFree(group->arrayA, kAllocArray);
  if (group->arrayB != nullptr) HeapFree(group->arrayB, kAllocArray);
  if (group->arrayC != nullptr) HeapFree(group->arrayC, kAllocArray);
  group->arrayA = nullptr;
  group->arrayB = nullptr;
  group->arrayC = nullptr;
  DeleteGroupObjects(group);
}

CounterRecord* InitCounterRecord(CounterRecord* record) {
  record->first = 0;
  record->second = 1;
  std::memset(record->words, 0, sizeof record->words);
  return record;
}

StageWordBlock* gStageWordBlock = nullptr;

// The global pointer is replaced without freeing the block it held, so DestroyStageWordBlock has
// to come before a second create.
void CreateStageWordBlock() {
  auto* block = static_cast<StageWordBlock*>(AllocHeapBlock(sizeof(StageWordBlock), kAllocObject));
  gStageWordBlock = block != nullptr ? ClearStageWordBlock(block) : nullptr;
}

void DestroyStageWordBlock() {
  if (gStageWordBlock != nullptr) HeapFree(gStageWordBlock, kAllocObject);
  gStageWordBlock = nullptr;
}

StageWordBlock* ClearStageWordBlock(StageWordBlock* block) {
  std::memset(block->words, 0, sizeof block->words);
  return block;
}

int32_t ReleaseSceneObjects() {
  // All targets (16), all sub-targets (255); the third word 1.
  const uint32_t record[5] = {0x10FF0000u, 0, 1, 0, 0};
  if (gSceneReleasePorts.postStopEffects != nullptr) gSceneReleasePorts.postStopEffects(record);
  if (gSceneReleasePorts.postResetEffects != nullptr) gSceneReleasePorts.postResetEffects(record);
  if (gSceneReleasePorts.releasePointerTable64 != nullptr) gSceneReleasePorts.releasePointerTable64();
  StageTaskReleaseCall();
  ReleaseStflTask();
  SlotManagerCallAB();
  if (gSceneReleasePorts.destroyViewAuxObject != nullptr) gSceneReleasePorts.destroyViewAuxObject();
  // Taken by reference so that the table entry itself is cleared, not a copy of the pointer.
  for (ArenaOwnedObject*& object : SceneObjectTable) {
    DeleteHeapObjectAndClear(object);
  }
  return 1;
}

namespace {

// The empty handler the holder's secondary slot takes: it does nothing; the
// director owns it and deletes it with the scene's other objects.
class EmptyCameraHook : public ManagedObject {};

// Hands the camera over to the holder. An answer of 0 means it was not taken, so it is still owned
// here and is deleted to avoid a leak. The camera may be null when its allocation failed.
void InstallCamera(CameraSetupScript* holder, int32_t position, CameraObject* camera, uint32_t code) {
  if (SetupRegisterCamera(holder, position, camera, code) == 0 && camera != nullptr)
    DeleteCameraObject(camera, 1);
}

}  // namespace

void SetUpControllerHandlers(CameraSetupScript* holder) {
  const uint32_t mode[2] = {kControllerModeWords[0], kControllerModeWords[1]};
  SetupConfigureManager(holder, mode);
  InstallCamera(holder, 0, NewHeapObject<RingCamera>(), 1);
  SetupSetManagerWord(holder, 0);
  InstallCamera(holder, 1, ConstructMatchCamera(AllocHeapBlock(uint32_t(sizeof(MatchCamera)), kAllocObject)),
                2);
  // The staged intro's fixed shot, switched off until the match control
  // asks for it; its group is above the match camera's.
  InstallCamera(holder, kFixedShotCameraId, NewHeapObject<FixedShotCamera>(), kFixedShotCameraGroup);
  // The state is set by id, so the camera has to be registered before this.
  SetCameraStateById(holder, kFixedShotCameraId, 0);
  if (EmptyCameraHook* hook = NewHeapObject<EmptyCameraHook>()) {
    // The hook follows the cameras' ownership rule: refused with 0, it is deleted here.
    if (SetupAddCameraHook(holder, 0, hook) == 0) DeleteHeapObject(hook, 1);
  }
  SetCameraStateById(holder, 1, 0);
  // Runs last, when the cameras and the hook have been offered to the holder and their states set.
  SetupRunCameras(holder, 0);
}
