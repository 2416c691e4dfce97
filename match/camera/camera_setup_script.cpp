/*
 * Lets a scene's fill operation register and switch cameras through a manager that is bound just
 * for the length of that call. RunSetupScript sets the pointer, runs Fill and clears it again, so
 * each forwarder tests both the script and its manager before passing its arguments on.
 */
#include "match/camera/camera_setup_script.h"

#include "match/camera/camera_object.h"
#include "match/view/managed_object_host.h"

void RunSetupScript(CameraSetupScript* script, ManagedObjectHost* manager) {
  if (script == nullptr) return;
  script->manager = manager;
  script->Fill();
  // A script kept after this no longer reaches the manager until it is run again.
  script->manager = nullptr;
}

uint32_t SetupConfigureManager(CameraSetupScript* script, const uint32_t record[2]) {
  if (script == nullptr || script->manager == nullptr) return 0;
  ConfigureCameraManager(script->manager, record);
  return 1;
}

uint32_t SetupRegisterCamera(CameraSetupScript* script, int32_t id, CameraObject* camera, uint32_t kind) {
  if (script == nullptr || script->manager == nullptr) return 0;
  return AddViewSource(script->manager, id, camera, kind);
}

uint32_t SetupRunCameras(CameraSetupScript* script, int32_t id) {
  if (script == nullptr || script->manager == nullptr) return 0;
  RaiseViewSource(script->manager, id);
  // The 1 means that a manager was bound; it does not tell whether the id was found.
  return 1;
}

uint32_t SetupAddCameraHook(CameraSetupScript* script, int32_t key, ManagedObject* object) {
  if (script == nullptr || script->manager == nullptr) return 0;
  return AddOwnedObject(script->manager, key, object);
}

void SetupSetManagerWord(CameraSetupScript* script, int32_t value) {
  if (script != nullptr && script->manager != nullptr) script->manager->headingSourceKey = value;
}

void SetCameraStateById(CameraSetupScript* script, int32_t id, uint32_t value) {
  if (script == nullptr || script->manager == nullptr) return;
  if (CameraObject* camera = FindCameraById(script->manager, id)) ManagerObjectStep(camera, value);
}

uint32_t IsSkippedOwnerKind(const uint32_t* kindWord) {
  return kindWord != nullptr && (*kindWord == 5 || *kindWord == 9) ? 1 : 0;
}
