/*
 * Gives a camera its starting view record and carries changes of its active state through to the
 * manager. The base hooks do nothing, so a derived camera overrides just those it needs.
 * ManagerObjectStep stores the new state before either call, so SwitchOff and the reselection run
 * with it in place.
 */
#include "match/camera/camera_object.h"

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/view/managed_object_host.h"

void CallFloatInitPair(CameraViewRecord* view) {
  MatrixIdentity(&view->viewMatrix);
  view->fieldOfView = kDefaultFieldOfView;
  view->position = {0.0f, 0.0f, 0.0f, 1.0f};
  view->secondVector = {0.0f, 0.0f, 0.0f, 1.0f};
  view->words[0] = view->words[1] = 0;
  MatrixIdentity(&view->secondMatrix);
  for (float& f : view->floats) f = 0.0f;
}

CameraObject::CameraObject() { CallFloatInitPair(&viewBlock); }

CameraObject::~CameraObject() = default;

void CameraObject::Activate() {}
void CameraObject::RunFrame() {}
void CameraObject::SwitchOff() {}
void CameraObject::Release() {}

void ManagerObjectStep(CameraObject* camera, uint32_t value) {
  if (camera == nullptr) return;
  const uint32_t old = camera->activeState;
  camera->activeState = value;
  if (old == value) return;
  // A change from 1 to 2 skips SwitchOff but still reselects.
  if (old != 0 && value == 0) camera->SwitchOff();
  if (gCameraManager != nullptr) gCameraManager->ReselectViewSource();
}

CameraObject* DeleteCameraObject(CameraObject* camera, uint32_t flags) {
  return DeleteHeapObject(camera, flags);
}
