/*
 * Turns controller buttons into camera movement and publishes the resulting eye, orientation and
 * depth band. Run steps the rig from the button word: StepFromInput works out a move and a yaw
 * step, which CameraRigMove and AddCameraOrbitAngles apply to the rig's state. The preset
 * functions overwrite that same state. CameraRigPublishView only reads it, so it belongs after the
 * frame's Run, once per frame. Box state (boxMin, boxExtent, boxParam) and free state
 * (freePosition, freeOffset) are kept side by side, and mode decides which pair a move changes and
 * a view shows; the orbit angles serve both.
 */
#include "match/motion/presented/camera_rig.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/actors/actor.h"
#include "match/motion/presented/presented_actor_block.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "render/views/depth_range_object.h"
#include "ui/input/named_param_block.h"

namespace {

// The tables for the display selector: 0 for selector 1 (4:3), else 1.
int32_t PresetTable() { return gDisplayTiming.displaySelector == 1 ? 0 : 1; }

// The presented actor's reference bone height above its world position; 0
// without the actor or the bone.
float PresentedBoneHeight(Actor* actor) {
  if (actor == nullptr) return 0.0f;
  SkeletonModel* model = actor->skeletonModel;
  if (model == nullptr || model->worldMatrices == nullptr) return 0.0f;
  const int32_t bone = model->FindBoneByName(kRigReferenceBone);
  // The index is checked against the bone count because it goes straight into worldMatrices below.
  if (bone < 0 || bone >= model->BoneCount()) return 0.0f;
  if (TaskBase* moup = FindTaskByTag(&actor->taskRoot, FourCC("MoUp"));
      moup != nullptr && moup->payload != nullptr) {
    static_cast<TaskBase*>(moup->payload)->Visit();  // the bone matrices brought up to date
  }
  // With w at 1 the zero point picks up the matrix's translation, so p becomes the bone's world
  // position.
  Vector4 p{0.0f, 0.0f, 0.0f, 1.0f};
  TransformVectorByTranspose(&p, model->worldMatrices[bone]);
  return p.y - actor->position.y;
}

void NormaliseOrbit(CameraRig* rig) {
  // The negated tests also catch a pitch exactly on a threshold, and a NaN, which a plain >= would
  // let through.
  if (!(rig->orbit.x < kRigPitchUpperThreshold)) rig->orbit.x = kRigPitchUpperValue;
  if (!(rig->orbit.x > kRigPitchLowerThreshold)) rig->orbit.x = kRigPitchLowerValue;
  // At most one turn is added or taken off per call, so a yaw more than a turn outside the range
  // is still outside afterwards. Steps must stay well under a full turn.
  if (rig->orbit.y < kRigYawLow) rig->orbit.y = rig->orbit.y + kRigFullTurn;
  if (rig->orbit.y > kRigYawHigh) rig->orbit.y = rig->orbit.y - kRigFullTurn;
}

}  // namespace

CameraRig::CameraRig() : FrameHandler(kCameraRigFrameGroup, 1) {
  view.fieldOfView = kRigFieldOfView;
  // When the rig is a member of a PresentedActorBlock, that block is not yet published here, so it
  // cannot supply the bone height for this preset.
  ApplyBoxCameraPreset(this, kBoxCameraPresetTables[PresetTable()][0]);
  const uint32_t rootWord = gGameRoot != nullptr ? gGameRoot->head.words[0] : 0;
  input = NewHeapObject<NamedParamBlock>(2, int32_t(rootWord));
  if (input != nullptr) {
    input->StopListening();
    input->buttonMask = 0;
  }
}

CameraRig::~CameraRig() { DeleteHeapObjectAndClear(input); }

void CameraRig::Run() {
  StepFromInput();
  // The rig's pads for its next frame (its input listens once a screen
  // switches it on).
  if (input != nullptr) input->Update();
}

void CameraRig::StepFromInput() {
  const bool box = mode == kRigBoxMode;
  const float speedA = box ? kRigBoxSpeedA : kRigFreeSpeedA;
  const float speedB = box ? kRigBoxSpeedB : kRigFreeSpeedB;
  // A rig without an input object reads as no buttons pressed, so it runs without moving or
  // turning.
  auto buttons = [this] { return input != nullptr ? input->pressed : 0u; };
  uint32_t b = buttons();
  float dx = 0.0f, dy = 0.0f, dz = 0.0f;
  if ((b & kRigSteerByHand) != 0) {
    if ((b & kRigButtonBack) != 0) dy = -speedB;
    // Adding to the earlier value makes opposite buttons cancel: back and forward together give
    // -speedB + speedB = 0.
    if ((b & kRigButtonForward) != 0) dy = dy + speedB;
    if (box) {
      if ((b & kRigButtonRight) != 0) dx = speedA;
      if ((b & kRigButtonLeft) != 0) dx = dx - speedA;
    }
  } else if (Actor* actor = GetPresentedActor()) {
    // In box mode the dolly runs along the third box parameter. In free mode the step becomes the
    // unit direction from the eye to the actor, scaled to speedA, so its length does not depend on
    // the distance.
    Vector4 step{0.0f, 0.0f, speedA, 1.0f};
    if (!box) {
      step = Vector4{actor->position.x - freePosition.x, actor->position.y - freePosition.y,
                     actor->position.z - freePosition.z, actor->position.w};
      Vec3Normalize(&step);  // `Vec3Normalize`
      step.x *= speedA;
      step.y *= speedA;
      step.z *= speedA;
    }
    b = buttons();
    // The z offset gathered by earlier moves gates the dolly separately for each direction, so at
    // one end the way back stays open.
    if ((b & kRigButtonBack) != 0 && freeOffset[2] > kRigDollyLow) {
      dx = -step.x;
      dy = -step.y;
      dz = -step.z;
    }
    if ((b & kRigButtonForward) != 0 && freeOffset[2] < kRigDollyHigh) {
      dx += step.x;
      dy += step.y;
      dz += step.z;
    }
  }
  CameraRigMove(this, dx, dy, dz);
  b = buttons();
  // While steering by hand, left and right are not turn buttons; in box mode they have already
  // moved the eye sideways.
  if ((b & kRigSteerByHand) != 0) return;
  float yawStep = 0.0f;
  if ((b & kRigButtonRight) != 0) yawStep = kRigYawStepA;
  if ((b & kRigButtonLeft) != 0) yawStep += kRigYawStepB;
  AddCameraOrbitAngles(this, 0.0f, yawStep, 0.0f);
}

CameraRig* DeleteCameraRig(CameraRig* rig, uint32_t flags) { return DeleteHeapObject(rig, flags); }

// The index is stored even when it is out of range, so presetIndex alone does not prove that a
// preset was applied. The mode is left alone too: a rig in box mode keeps showing the box until
// its mode is changed.
void SelectCameraPreset(CameraRig* rig, uint32_t index) {
  if (rig == nullptr) return;
  rig->presetIndex = index;
  if (index >= uint32_t(kFreeCameraPresets)) return;
  ApplyFreeCameraPreset(rig, kFreeCameraPresetTables[PresetTable()][index]);
}

void ApplyFreeCameraPreset(CameraRig* rig, const FreeCameraPreset& preset) {
  if (rig == nullptr) return;
  Actor* actor = GetPresentedActor();
  const float h = preset.heightFlag != 0 && actor != nullptr ? PresentedBoneHeight(actor) : 0.0f;
  rig->freePosition.x = preset.position[0];
  rig->freePosition.y = preset.position[1] + h;
  rig->freePosition.z = preset.position[2];
  rig->orbit = Vector4{preset.angles[0], preset.angles[1], preset.angles[2], rig->orbit.w};
  for (int i = 0; i < 3; ++i) {
    rig->offsetMin[i] = preset.offsetMin[i];
    rig->offsetMax[i] = preset.offsetMax[i];
    // The offsets restart at zero because offsetMin and offsetMax are measured from the preset's
    // position.
    rig->freeOffset[i] = 0.0f;
  }
  // The angles go in again through this call because it applies the pitch limits and the yaw wrap,
  // which the plain assignment above does not.
  SetCameraOrbitAngles(rig, preset.angles[0], preset.angles[1], preset.angles[2]);
}

void ApplyBoxCameraPreset(CameraRig* rig, const BoxCameraPreset& preset) {
  if (rig == nullptr) return;
  Actor* actor = GetPresentedActor();
  rig->boxMin = Vector4{preset.boxMin[0], preset.boxMin[1], preset.boxMin[2], rig->boxMin.w};
  // The size is kept instead of the far corner so that a parameter scales it directly: corners 10
  // and 30 give 20, and parameter 0.25 then lands on 10 + 0.25 * 20 = 15.
  rig->boxExtent = Vector4{preset.boxMax[0] - preset.boxMin[0], preset.boxMax[1] - preset.boxMin[1],
                           preset.boxMax[2] - preset.boxMin[2], rig->boxExtent.w};
  rig->boxParam = Vector4{preset.start[0], preset.start[1], preset.start[2], rig->boxParam.w};
  rig->savedBoxParam = rig->boxParam;
  // Only the lower corner is raised; with the extent unchanged, the whole box shifts up by the
  // bone height.
  if (preset.heightFlag != 0 && actor != nullptr) rig->boxMin.y += PresentedBoneHeight(actor);
  SetCameraOrbitAngles(rig, preset.angles[0], preset.angles[1], preset.angles[2]);
}

void SetCameraOrbitAngles(CameraRig* rig, float pitch, float yaw, float third) {
  if (rig == nullptr) return;
  rig->orbit.x = pitch;
  rig->orbit.y = yaw;
  rig->orbit.z = third;
  NormaliseOrbit(rig);
}

// The third angle is summed without limit or wrap; only pitch and yaw are normalised.
void AddCameraOrbitAngles(CameraRig* rig, float dPitch, float dYaw, float dThird) {
  if (rig == nullptr) return;
  rig->orbit.x += dPitch;
  rig->orbit.y += dYaw;
  rig->orbit.z += dThird;
  NormaliseOrbit(rig);
}

int32_t CallHeldObjectSlotAtA(CameraRig* rig, int32_t argument) {
  if (rig == nullptr || rig->input == nullptr) return 0;
  rig->input->StartListening();
  return argument;
}

int32_t CallRigInputSlotB(CameraRig* rig, int32_t argument) {
  if (rig == nullptr || rig->input == nullptr) return 0;
  rig->input->StopListening();
  return argument;
}

// Box mode adds the deltas to the parameters and holds each in 0 to 1, so 0.995 + 0.01 ends at 1.
// Free mode bounds the running offsets and moves the eye by the deltas that stayed in bounds.
void CameraRigMove(CameraRig* rig, float dx, float dy, float dz) {
  if (rig == nullptr) return;
  if (rig->mode == kRigBoxMode) {
    float* p[3] = {&rig->boxParam.x, &rig->boxParam.y, &rig->boxParam.z};
    const float d[3] = {dx, dy, dz};
    for (int i = 0; i < 3; ++i) {
      *p[i] = *p[i] + d[i];
      if (*p[i] < 0.0f) {
        *p[i] = 0.0f;
      } else if (*p[i] > 1.0f) {
        *p[i] = 1.0f;
      }
    }
    return;
  }
  float d[3] = {dx, dy, dz};
  for (int i = 0; i < 3; ++i) {
    rig->freeOffset[i] = rig->freeOffset[i] + d[i];
    if (rig->freeOffset[i] > rig->offsetMax[i]) {
      rig->freeOffset[i] = rig->offsetMax[i];
      // A step that crosses a limit is dropped whole, not shortened: offset 1.5 with maximum 2 and
      // delta 1 gives offset 2 and no movement on that axis. After that, freePosition is no longer
      // the preset position plus the offsets.
      d[i] = 0.0f;
    } else if (rig->freeOffset[i] < rig->offsetMin[i]) {
      rig->freeOffset[i] = rig->offsetMin[i];
      d[i] = 0.0f;
    }
  }
  Matrix4 frame;
  MatrixIdentity(&frame);
  MatrixRotationEulerXYZ(&frame, rig->freeFrameAngles);
  Vector4 yz{0.0f, d[1], d[2], 1.0f};
  TransformVectorByTranspose(&yz, frame);
  rig->freePosition.x += yz.x;
  rig->freePosition.y += yz.y;
  rig->freePosition.z += yz.z;
  MatrixIdentity(&frame);
  MatrixRotationEulerXYZ(&frame, rig->freeFrameAngles);
  // The x part goes through the same frame separately. The frame is built from angles alone, so
  // the two results add up to the whole rotated delta; with zero angles the deltas are added as
  // they are.
  Vector4 x{d[0], 0.0f, 0.0f, 1.0f};
  TransformVectorByTranspose(&x, frame);
  rig->freePosition.x += x.x;
  rig->freePosition.y += x.y;
  rig->freePosition.z += x.z;
}

void CameraRigPublishView(CameraRig* rig) {
  if (rig == nullptr) return;
  if (rig->mode != kRigBoxMode) {
    rig->view.position = rig->freePosition;
  } else {
    rig->view.position.x = std::fma(rig->boxParam.x, rig->boxExtent.x, rig->boxMin.x);
    rig->view.position.y = std::fma(rig->boxParam.y, rig->boxExtent.y, rig->boxMin.y);
    rig->view.position.z = std::fma(rig->boxParam.z, rig->boxExtent.z, rig->boxMin.z);
  }
  rig->view.orientationAngles = rig->orbit;
  // This must come before the depth measurement below, which reads the view matrix it produces.
  ApplyFocusViewCamera(&rig->view);
  OffscreenViewPass* pass = gDepthRangeObject;
  if (pass == nullptr || JobEnabled(pass) == 0) return;
  pass->focusPoint = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  float lower = kRigDepthLower;
  float upper = kRigDepthUpper;
  if (Actor* actor = GetPresentedActor()) {
    const Vector4& focus = actor->positionSource != nullptr ? *actor->positionSource : actor->position;
    Vector4 p{focus.x, focus.y, focus.z, 1.0f};
    TransformVectorByTranspose(&p, rig->view.view);
    // The band starts at its default limits and is only ever widened. If those were 100 and 200,
    // an actor at depth 70 would give 70 and 200, and one at 250 would give 100 and 250; the
    // margins are added afterwards.
    if (lower > p.z) lower = p.z;
    if (p.z > upper) upper = p.z;
  }
  pass->farDistance = upper + kRigBandUpperMargin;
  pass->nearDistance = lower - kRigBandLowerMargin;
  pass->cameraFov = rig->view.fieldOfView;
}
