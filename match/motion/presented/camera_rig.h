// The camera rig (`CameraRig`) of the presented actor: the front-end screens
// choose its viewpoint from preset tables, the player steers it with the
// controller, and each frame it hands its eye and orientation to its view
// object and feeds the presented actor's depth band to the depth band pass.
// Box mode (mode word 0) moves the eye inside a box by a parameter in
// [0, 1]^3; free mode (any other value) moves a free eye by bounded offsets.
// Its frame handler runs in group 5.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"
#include "match/motion/motion_data.h"
#include "render/views/focus_view_camera.h"

class NamedParamBlock;

inline constexpr HandlerGroup kCameraRigFrameGroup = 5;
// Button bits of the input object's word.
inline constexpr uint32_t kRigSteerByHand = 0x800;
inline constexpr uint32_t kRigButtonBack = 0x400000;
inline constexpr uint32_t kRigButtonForward = 0x100000;
inline constexpr uint32_t kRigButtonRight = 0x800000;
inline constexpr uint32_t kRigButtonLeft = 0x200000;

// How the rig moves (`mode`): about the box, or freely (any other value).
inline constexpr uint32_t kRigBoxMode = 0;
inline constexpr uint32_t kRigFreeMode = 1;

class CameraRig : public FrameHandler {
 public:
  // ConstructCameraRig: box mode with box preset 0 of the display's table
  // applied, preset index 0, its input object made (feedback off).
  CameraRig();
  // DestroyCameraRig: the input object deleted.
  ~CameraRig() override;
  // CameraRigRun: the step from the input's words, then the input read
  // for the next frame.
  void Run() override;
  void StepFromInput();

  uint32_t reserved = 0;
  Vector4 boxMin{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 boxExtent{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 boxParam{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 savedBoxParam{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 orbit{0.0f, 0.0f, 0.0f, 1.0f};  // pitch, yaw, third
  NamedParamBlock* input = nullptr;
  FocusViewCamera view;
  uint32_t presetIndex = 0;
  uint32_t mode = kRigBoxMode;
  Vector4 freePosition{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 freeFrameAngles{0.0f, 0.0f, 0.0f, 1.0f};
  float spare = 0.0f;
  float freeOffset[3] = {};
  float offsetMin[3] = {};
  float offsetMax[3] = {};
};

CameraRig* DeleteCameraRig(CameraRig* rig, uint32_t flags);
// `SelectMoUpPreset`: the index stored and entry index of the display's
// free table applied; an index outside the table applies nothing.
void SelectCameraPreset(CameraRig* rig, uint32_t index);
void ApplyFreeCameraPreset(CameraRig* rig, const FreeCameraPreset& preset);
void ApplyBoxCameraPreset(CameraRig* rig, const BoxCameraPreset& preset);
void SetCameraOrbitAngles(CameraRig* rig, float pitch, float yaw, float third);
void AddCameraOrbitAngles(CameraRig* rig, float dPitch, float dYaw, float dThird);
// The input object's second / first forwarded operation; 0 without one.
int32_t CallHeldObjectSlotAtA(CameraRig* rig, int32_t argument);
int32_t CallRigInputSlotB(CameraRig* rig, int32_t argument);
void CameraRigMove(CameraRig* rig, float dx, float dy, float dz);
void CameraRigPublishView(CameraRig* rig);
