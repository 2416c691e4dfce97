#include "match/view/view_update.h"

#include <cmath>

#include "match/camera/camera_object.h"
#include "match/view/managed_object_host.h"
#include "match/view/pose_transition.h"

namespace {

bool HasFrameRecord(const ManagedObjectHost* host) {
  return host->viewRecords != nullptr && host->viewRecordIndex < host->viewRecordCount;
}

void CopySourceRecord(ManagedObjectHost* host, const CameraObject* source) {
  if (host->viewRecords == nullptr || host->viewRecordIndex >= host->viewRecordCount) return;
  host->viewRecords[host->viewRecordIndex] = source->viewBlock;
}

void StepTransition(ManagedObjectHost* host, CameraViewRecord* record) {
  if (host->transition == nullptr || host->transitionFrames <= 0) return;
  const float t = float(host->transitionElapsed) / float(host->transitionFrames);
  CameraViewRecord target = *record;
  const CameraViewRecord source = *record;
  host->transition->BlendPose(&target, source, t);
  record->viewMatrix = target.viewMatrix;
  record->fieldOfView = target.fieldOfView;
  host->transitionElapsed += 1;
  if (host->transitionElapsed >= host->transitionFrames) {
    DeletePoseTransition(host->transition, 1);
    host->transition = nullptr;
    host->transitionElapsed = 0;
    host->transitionFrames = 0;
  }
}

}  // namespace

void UpdateViewDirector(ManagedObjectHost* host) {
  if (host == nullptr) return;
  for (uint32_t i = 0; i < host->viewSources.count; ++i) {
    CameraObject* source = host->viewSources.elements[i].pointer;
    if (source->activeState != 0) source->RunFrame();
  }
  if (host->overrideActive == 0 && host->currentSource != nullptr)
    CopySourceRecord(host, host->currentSource);
  if (CameraObject* override = host->overrideSource) {
    override->RunFrame();
    host->overrideActive = override->doneWord == 0 ? 1u : 0u;
    if (host->overrideActive != 0) CopySourceRecord(host, override);
  }
  if (HasFrameRecord(host)) {
    CameraViewRecord* record = &host->viewRecords[host->viewRecordIndex];
    StepTransition(host, record);
    host->viewMatrix = record->viewMatrix;
    host->viewValue = record->fieldOfView;
  }
  ApplyView(host);
  UpdateViewHeading(host);
  // Sources that finished are switched off; a switch-off reselects, and a
  // source still current afterwards is let go before the next pick.
  for (uint32_t i = 0; i < host->viewSources.count; ++i) {
    CameraObject* source = host->viewSources.elements[i].pointer;
    if (source->activeState == 0 || source->doneWord == 0) continue;
    ManagerObjectStep(source, 0);
    if (host->currentSource == source) {
      host->currentSource = nullptr;
      source->Release();
    }
    host->ReselectViewSource();
  }
}

void ApplyView(ManagedObjectHost* host) {
  if (host == nullptr || !HasFrameRecord(host)) return;
  // The renderer's side of the view (projection, view object, render-context
  // state) takes the director's matrix and value from here once it is wired.
}

void UpdateViewHeading(ManagedObjectHost* host) {
  if (host == nullptr || host->headingLocked != 0) return;
  float x = 0.0f;
  float z = 1.0f;
  if (host->headingSourceKey == -1) {
    if (HasFrameRecord(host)) {
      x = host->viewMatrix.at(0, 2);
      z = host->viewMatrix.at(2, 2);
    }
  } else if (const CameraObject* source = FindCameraById(host, host->headingSourceKey)) {
    x = source->viewBlock.viewMatrix.at(0, 2);
    z = source->viewBlock.viewMatrix.at(2, 2);
  }
  host->viewHeading = std::atan2(x, z);
}
