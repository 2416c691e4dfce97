// The view director (`ManagedObjectHost`, also `ManagedObjectHost`): the one
// object that decides each frame which view the game renders from. It keeps
// up to sixteen view sources (the cameras, sorted by key), selects the
// enabled one of the highest group and sequence, lets an override source
// take over, blends from a captured pose while a transition runs, and owns
// the objects and blocks a scene set-up gives it so that one clear releases
// them. A frame handler of group 5 with a late handler of group 30. Game
// thread only.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"
#include "match/camera/camera_object.h"
#include "render/views/view_camera.h"

class CameraSetupScript;
class PoseTransition;

// An object a scene set-up hands to the director: deleted through its
// deleting destructor when the director is cleared.
class ManagedObject {
 public:
  virtual ~ManagedObject() = default;
};

// A fixed-capacity vector of {signed key, pointer} pairs: pointer, count,
// capacity. A full vector refuses an insertion.
template <typename T>
struct KeyedVector {
  struct Element {
    int32_t key;
    T* pointer;
  };
  Element* elements = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
};

// The setup descriptor: word 0 the number of view records; word 1 unread.
struct ViewSetupDescriptor {
  uint32_t words[2];
};

class ManagedObjectHost : public FrameHandler {
 public:
  // ConstructManagedObjectHost.
  ManagedObjectHost();
  // DestroyManagedObjectHost.
  ~ManagedObjectHost() override;
  // Slot 1: viewRecordIndex = 0, then UpdateViewDirector.
  void Run() override;
  // Slot 2: picks the current source.
  virtual void ReselectViewSource();

  uint32_t active = 0;
  CameraViewRecord* viewRecords = nullptr;
  uint32_t viewRecordCount = 0;
  uint32_t viewRecordIndex = 0;
  ViewCamera view;  // the embedded view object
  KeyedVector<ManagedObject> ownedObjects;
  KeyedVector<CameraObject> viewSources;  // ascending key
  CameraObject* currentSource = nullptr;
  KeyedVector<void> ownedBlocks;  // ascending key
  uint32_t overrideActive = 0;
  CameraObject* overrideSource = nullptr;
  uint32_t lateUpdateRequest = 0;
  FrameHandler* lateHandler = nullptr;
  // The view parameters.
  uint32_t correctionAllowed = 1;
  uint32_t sideCheckWord = 0;  // the ring code's side decision word
  float parameterFloat = 0.0f;
  uint32_t selectionLocked = 0;
  float viewHeading = 0.0f;
  int32_t headingSourceKey = -1;
  uint32_t headingLocked = 0;
  PoseTransition* transition = nullptr;
  int32_t transitionFrames = 0;
  int32_t transitionElapsed = 0;
  Matrix4 viewMatrix{};
  float viewValue = 0.0f;
  // The four scaled render values the last applied view handed to the
  // render context (its four-float block).
  float renderValueBlock[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The only director (the scene globals' `ManagedObjectHost` word); null
// while there is none. Set by the constructor, cleared by the destructor.
extern ManagedObjectHost* gCameraManager;

// The pose transition a change of the selected source starts: the frame's
// view record (the view on screen) captured, kViewSourceBlendFrames long.
// Nothing while one runs (it eases on toward the newly selected source),
// without a frame record, or when the transition cannot be made.
void StartViewBlend(ManagedObjectHost* host);
// Ends a running transition at once: the next run shows the selected
// source's own view (a cut). Nothing without one.
void CutViewBlend(ManagedObjectHost* host);
ManagedObjectHost* ConstructManagedObjectHost(void* memory);
// `CreateManagedObjectHost`: allocates the director (object allocation, the
// calling thread's heap) and constructs it; the existing one when there is
// already a director, null when the allocation fails.
ManagedObjectHost* CreateManagedObjectHost();
// The match set-up's creation of the director on the one the boot made:
// what was there goes (as ClearManagedObjectHost and
// ReleaseManagedObjectHost release it) and every field takes its
// construction value again, its frame handler enabled, so each match's
// director starts as the first match's did (the last scene's unload and
// victory switch it off, and its view parameters are the last match's).
// Keeps the late handler. Returns the director; null without one.
ManagedObjectHost* RestartManagedObjectHost(ManagedObjectHost* host);
// Deletes the director when there is one (its destructor clears the global).
void DestroyManagedObjectHostSingleton();
// Deleting destructor: bit 0 of flags frees the object.
ManagedObjectHost* DeleteManagedObjectHost(ManagedObjectHost* host, uint32_t flags);

// `InitSetupDescriptor` (`InitManagerRecord`): both words 1.
void InitSetupDescriptor(uint32_t descriptor[2]);
inline void InitManagerRecord(uint32_t record[2]) { InitSetupDescriptor(record); }
// `SetupManagedObjectHost` (`ConfigureCameraManager`): clears the host,
// allocates descriptor word 0 view records and the three vectors, active 1.
void SetupManagedObjectHost(ManagedObjectHost* host, const uint32_t descriptor[2]);
inline void ConfigureCameraManager(ManagedObjectHost* host, const uint32_t record[2]) {
  SetupManagedObjectHost(host, record);
}
// Releases every source, object, block, the record array, the transition and
// the override source.
void ClearManagedObjectHost(ManagedObjectHost* host);
// Clears the host and frees its three vectors' arrays as well: what a
// scene's set-up made for it is gone before its heap is laid out anew (the
// next set-up allocates them again).
void ReleaseManagedObjectHost(ManagedObjectHost* host);
// Clears the host, then runs the builder bound to it.
void ManagerListHelper(ManagedObjectHost* host, CameraSetupScript* builder);
// `AddViewSource` (`AddViewSource`): key and priority (group << 16 | the
// next sequence of the group) written into the source, {key, source}
// inserted in key order; 0 when the vector is full.
uint32_t AddViewSource(ManagedObjectHost* host, int32_t key, CameraObject* source, uint32_t group);
// `AddOwnedBlock`: {key, block} in key order; 0 when full.
uint32_t AddOwnedBlock(ManagedObjectHost* host, int32_t key, void* block);
// Adds an object the clear deletes (`AddOwnedObject`); 0 when full.
uint32_t AddOwnedObject(ManagedObjectHost* host, int32_t key, ManagedObject* object);
// `RemoveViewSource` (`RemoveViewSource`): deactivated when current, deleted,
// removed, reselected; 0 when the source is not in the list.
uint32_t RemoveViewSource(ManagedObjectHost* host, CameraObject* source);
// `RaiseViewSource` (`RaiseViewSource`): enables the source of the key,
// puts it on top of its group and reselects; nothing for an unknown key.
void RaiseViewSource(ManagedObjectHost* host, int32_t key);
// The source registered under the key (binary search), or null.
CameraObject* FindCameraById(const ManagedObjectHost* host, int32_t key);
