// The camera set-up script (`CameraSetupScript`, also `ControllerHolder`):
// scene code derives a script whose fill operation creates the scene's
// cameras and registers them, and hands it to the manager
// (ManagerListHelper), which binds it while it runs. The forwarders reach
// the bound manager; an unbound script does nothing and answers 0.
#pragma once

#include <cstdint>

class CameraObject;
class ManagedObjectHost;
class ManagedObject;

class CameraSetupScript {
 public:
  // InitEmptyManagerList: unbound.
  CameraSetupScript() = default;
  virtual ~CameraSetupScript() = default;
  // The fill operation.
  virtual void Fill() {}

  ManagedObjectHost* manager = nullptr;
};

// Binds the script to the manager, runs its fill operation, unbinds it.
void RunSetupScript(CameraSetupScript* script, ManagedObjectHost* manager);
uint32_t SetupConfigureManager(CameraSetupScript* script, const uint32_t record[2]);
uint32_t SetupRegisterCamera(CameraSetupScript* script, int32_t id, CameraObject* camera, uint32_t kind);
uint32_t SetupRunCameras(CameraSetupScript* script, int32_t id);
// The object is the director's from then on (deleted when it is cleared);
// 0 when the director refused it.
uint32_t SetupAddCameraHook(CameraSetupScript* script, int32_t key, ManagedObject* object);
// The director's heading source key.
void SetupSetManagerWord(CameraSetupScript* script, int32_t value);
// ManagerObjectStep(value) on the camera registered under id (binary search
// over the ascending signed ids); nothing for an unknown id or an unbound
// script.
void SetCameraStateById(CameraSetupScript* script, int32_t id, uint32_t value);
// 1 when the object's kind word is 5 or 9: the kinds whose owners the
// stage contact test ('RCTL') skips.
uint32_t IsSkippedOwnerKind(const uint32_t* kindWord);
