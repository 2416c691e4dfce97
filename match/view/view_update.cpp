#include "match/view/view_update.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "match/camera/camera_object.h"
#include "match/motion/transform_record.h"
#include "match/view/managed_object_host.h"
#include "match/view/pose_transition.h"
#include "match/view/view_data.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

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

Vector4 TransformRow(const Matrix4& m, int32_t row) {
  return Vector4{m.at(row, 0), m.at(row, 1), m.at(row, 2), m.at(row, 3)};
}

// The correction stage: the view's rotation turned toward the correction
// transform's by r and its position moved toward the correction
// transform's by r squared, so the view eases into the corrected pose.
void CorrectViewTransform(Matrix4* transform, const Matrix4& correction, float r, float r2) {
  const Vector4 q = QuaternionSlerp(QuaternionFromMatrix(*transform), QuaternionFromMatrix(correction), r);
  Vector4 position;
  Vec4Lerp(&position, TransformRow(correction, 3), TransformRow(*transform, 3), r2);
  MatrixFromQuaternion(transform, q);
  transform->at(3, 0) = position.x;
  transform->at(3, 1) = position.y;
  transform->at(3, 2) = position.z;
  transform->at(3, 3) = position.w;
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
  const CameraViewRecord& record = host->viewRecords[host->viewRecordIndex];
  const float k = kViewAngleScale;
  float angle = record.fieldOfView * k;
  Matrix4 transform = record.viewMatrix;
  // The record's correction through its accessors: the switch, the
  // correction transform, the first value and the two remaining fractions
  // of the second and third.
  const bool correction = TransformRecordGetWord(&record) != 0;
  const float a = record.floats[kViewCorrectionA];
  // The ratios divide by a: a record whose a is 0 (or whose ratios are not
  // numbers) is not corrected at all.
  const float r = a != 0.0f ? TransformRecordRemaining(&record) : 0.0f;
  const float q2 = a != 0.0f ? TransformRecordRemainingSquared(&record) : 0.0f;
  const bool ratiosUsable = a != 0.0f && std::isfinite(r) && std::isfinite(q2);
  if (host->correctionAllowed != 0 && correction && ratiosUsable) {
    Matrix4 correctionTransform;
    TransformRecordGetMatrix(&correctionTransform, &record);
    CorrectViewTransform(&transform, correctionTransform, r, q2);
  }
  RenderInterface* context = gRenderInterface;
  if (record.words[kViewRenderValuesWord] == 0) {
    SetCullMode(context, kViewRenderModePlain);
  } else {
    const float values[4] = {record.position.x, record.position.y, record.position.z, record.position.w};
    for (int32_t i = 0; i < 4; ++i) host->renderValueBlock[i] = values[i] * kViewRenderValueScales[i];
    SetCullMode(context, kViewRenderModeValues);
  }
  if (correction && ratiosUsable) {
    const float v = angle;
    angle = v + (TransformRecordGetFloatA(&record) * k - v) * r;
  }
  // The embedded view: its lens from the angle, its view matrix the
  // record's transform, rebuilt, then the thread's view.
  ViewCameraSetFieldOfView(&host->view, angle);
  host->view.view = transform;
  ViewCameraUpdate(&host->view);
  SetThreadViewMatrix(gRenderer.load(), &host->view);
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
