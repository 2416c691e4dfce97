#include "match/view/managed_object_host.h"

#include <algorithm>

#include "match/camera/camera_object.h"
#include "match/camera/camera_setup_script.h"

ManagedObjectHost* gCameraManager = nullptr;

ManagedObjectHost::~ManagedObjectHost() {
  for (CameraTableEntry& e : cameras) DeleteCameraObject(e.camera, 1);
  cameras.clear();
}

void ManagedObjectHost::RunFrame() {
  if (currentCamera == nullptr) return;
  currentCamera->RunFrame();
  viewMatrix = currentCamera->viewBlock.viewMatrix;
}

void ManagedObjectHost::StateChanged() { stateChanges += 1; }

void InitManagerRecord(uint32_t record[2]) { record[0] = record[1] = 1; }

void ConfigureCameraManager(ManagedObjectHost* manager, const uint32_t record[2]) {
  if (manager == nullptr || record == nullptr) return;
  manager->configWords[0] = record[0];
  manager->configWords[1] = record[1];
}

void RegisterCamera(ManagedObjectHost* manager, int32_t id, CameraObject* camera, uint32_t kind) {
  if (manager == nullptr || camera == nullptr) return;
  camera->cameraId = id;
  manager->serial = (manager->serial + 1) & 0xFFFF;
  camera->cameraHandle = (kind << 16) | manager->serial;
  auto at = std::upper_bound(manager->cameras.begin(), manager->cameras.end(), id,
                             [](int32_t key, const CameraTableEntry& e) { return key < e.id; });
  manager->cameras.insert(at, CameraTableEntry{id, camera});
}

void RegisterCameraHook(ManagedObjectHost* manager, int32_t key, void* object) {
  if (manager == nullptr) return;
  auto at = std::upper_bound(manager->hooks.begin(), manager->hooks.end(), key,
                             [](int32_t k, const CameraHookEntry& e) { return k < e.key; });
  manager->hooks.insert(at, CameraHookEntry{key, object});
}

uint32_t UnregisterCamera(ManagedObjectHost* manager, CameraObject* camera) {
  if (manager == nullptr || camera == nullptr) return 0;
  auto it = std::find_if(manager->cameras.begin(), manager->cameras.end(),
                         [camera](const CameraTableEntry& e) { return e.camera == camera; });
  if (it == manager->cameras.end()) return 0;
  if (manager->currentCamera == camera) {
    manager->currentCamera = nullptr;
    camera->Release();
  }
  manager->cameras.erase(it);
  DeleteCameraObject(camera, 1);
  return 1;
}

CameraObject* FindCameraById(const ManagedObjectHost* manager, int32_t id) {
  if (manager == nullptr) return nullptr;
  auto it = std::lower_bound(manager->cameras.begin(), manager->cameras.end(), id,
                             [](const CameraTableEntry& e, int32_t key) { return e.id < key; });
  return it != manager->cameras.end() && it->id == id ? it->camera : nullptr;
}

void ManagerObjectsRun(ManagedObjectHost* manager, int32_t id) {
  CameraObject* camera = FindCameraById(manager, id);
  if (camera == nullptr) return;
  if (manager->currentCamera != nullptr && manager->currentCamera != camera)
    manager->currentCamera->Release();
  manager->currentCamera = camera;
  ManagerObjectStep(camera, 1);
}

void ManagerListHelper(ManagedObjectHost* manager, CameraSetupScript* script) {
  if (manager == nullptr) return;
  if (manager->currentCamera != nullptr) manager->currentCamera->Release();
  manager->currentCamera = nullptr;
  for (CameraTableEntry& e : manager->cameras) DeleteCameraObject(e.camera, 1);
  manager->cameras.clear();
  manager->hooks.clear();
  if (script != nullptr) RunSetupScript(script, manager);
}
