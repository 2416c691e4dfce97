// The camera manager (`ManagedObjectHost`, also `CameraManager`): holds the
// scene's cameras sorted by id, runs its current camera every frame and
// hands its view on. Least form: the camera table, the current camera, the
// serial, the selection word, the set-up record and a count of state-change
// notifications; the view object and the frame handler belong to the view
// director, which is not built yet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math_types.h"

class CameraObject;
class CameraSetupScript;

struct CameraTableEntry {
  int32_t id;
  CameraObject* camera;
};
struct CameraHookEntry {
  int32_t key;
  void* object;
};

class ManagedObjectHost {
 public:
  ManagedObjectHost() = default;
  virtual ~ManagedObjectHost();
  // One frame: runs the current camera and takes its view matrix.
  virtual void RunFrame();
  // The state-change notification ManagerObjectStep sends.
  virtual void StateChanged();

  ManagedObjectHost(const ManagedObjectHost&) = delete;
  ManagedObjectHost& operator=(const ManagedObjectHost&) = delete;

  std::vector<CameraTableEntry> cameras;  // ascending signed id
  std::vector<CameraHookEntry> hooks;     // ascending signed key
  CameraObject* currentCamera = nullptr;
  uint32_t overrideWord = 0;   // non-zero: the ring camera publishes no field of view, ropes unfaded
  uint32_t sideCheckWord = 0;  // non-zero allows the fighters' side decision
  int32_t selectionWord = -1;
  uint32_t serial = 0;
  uint32_t configWords[2] = {1, 1};
  uint32_t stateChanges = 0;  // notifications received
  // The view object's matrix and depth value (the current camera's view).
  Matrix4 viewMatrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  float viewDepthValue = 0.0f;
};
using CameraManager = ManagedObjectHost;

// The scene's manager; null while there is none.
extern ManagedObjectHost* gCameraManager;

void InitManagerRecord(uint32_t record[2]);
void ConfigureCameraManager(ManagedObjectHost* manager, const uint32_t record[2]);
// `AddViewSource`: cameraId = id, cameraHandle = kind << 16 | the next serial,
// {id, camera} inserted in id order.
void RegisterCamera(ManagedObjectHost* manager, int32_t id, CameraObject* camera, uint32_t kind);
void RegisterCameraHook(ManagedObjectHost* manager, int32_t key, void* object);
// `RemoveViewSource`: when held: released if current, deleted, removed; 0
// when the camera is not in the table, else 1.
uint32_t UnregisterCamera(ManagedObjectHost* manager, CameraObject* camera);
// `RaiseViewSource`: the camera of the id becomes current (the previous one
// released, the new one ManagerObjectStep(camera, 1)); nothing for an
// unknown id.
void ManagerObjectsRun(ManagedObjectHost* manager, int32_t id);
// Deletes every camera and empties the tables, then runs the script bound
// to the manager.
void ManagerListHelper(ManagedObjectHost* manager, CameraSetupScript* script);
// The camera registered under id, or null.
CameraObject* FindCameraById(const ManagedObjectHost* manager, int32_t id);
