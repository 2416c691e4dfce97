// The match camera ("the ring camera", id 0 in the camera manager): frames
// the two fighters on an orbit around them, follows them with blending and
// hysteresis, shakes on request (random, or along a curve of the game data)
// and turns toward a fighter driven into the ropes. Other code finds it with
// RingListQuery. Not the motion side's MatchCamera (id 1).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/camera/camera_object.h"
#include "match/collision/shape_set.h"

class ManagedObjectHost;
class Actor;

// The camera's sphere is a shape element: centre, radius (`size`) and tag
// (`flags`).

// The rope reaction's and the zoom envelope's phases (`phase`); any other
// value ends them.
enum RopeReactionPhase : int32_t {
  kRopeRising = 0,  // the weight climbs to its maximum
  kRopeHolding = 1,
};
enum ZoomEnvelopePhase : uint32_t {
  kZoomAttack = 0,
  kZoomHold = 1,
  kZoomRelease = 2,
};

struct RopeReaction {
  uint32_t active;
  int32_t actorSlot;
  int32_t jointIndex;
  int32_t phase;
  float weight;
  float weightMax;
  float weightStep;
  float holdTime;
  ShapeElement targetSphere;
  uint32_t untimed;
};

struct ZoomEnvelope {
  uint32_t active;
  uint32_t phase;
  float level;
  float dollyDistance;
  float attackStep;
  float releaseStep;
  float holdTime;
  uint32_t untimed;
};

class RingCamera : public CameraObject {
 public:
  // ConstructRingCamera.
  RingCamera();
  // DeleteRingCamera's body.
  ~RingCamera() override;

  // The camera manager's frame for its current camera: the update.
  void RunFrame() override { Update(); }
  virtual void Update();                                                    // RingCameraUpdate
  virtual void PlaceNow();                                                  // RingCameraPlaceNow
  virtual const ShapeElement* FighterSphere();                              // ComputeFighterSphere
  virtual void StartShake(float amplitude, int32_t curve, int32_t frames);  // StartCameraShake
  virtual void CullParts();                                                 // RingCameraCullParts

  uint32_t activeFighters = 0;
  float topHeight = 0.0f;
  float referenceHeight = 0.0f;
  float targetPitch = 0.0f;
  Vector4 lookDirection{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 eyePosition{0.0f, 0.0f, 0.0f, 1.0f};
  float desiredYaw = 0.0f;
  float pitch = 0.0f;
  uint32_t resetWord = 0;
  float orbitDistance = 0.0f;
  float orbitDistanceTarget = 0.0f;
  float orbitResetFloat = 0.0f;
  float shakeOffset[2] = {};
  uint32_t quickBlend = 0;
  // Indexes kCamModeYaw: the yaw a reset faces.
  static constexpr uint32_t kInitialMode = 1;
  uint32_t mode = kInitialMode;
  uint32_t justReset = 0;
  Matrix4 orbitMatrix{};
  RopeReaction ropeReaction{};
  ZoomEnvelope zoomEnvelope{};
  float envelopeTail = 0.0f;
  Vector4 fighterBasePoint[2];
  Vector4 fighterTopPoint[2];
  uint32_t sidesSwapped = 0;
  float shakeAmplitude = 0.0f;
  const float* shakeEnvelope = nullptr;
  int32_t shakeFrame = 0;
  int32_t shakeFramesLeft = 0;
  int32_t shakeEnvelopeIndex = 0;
  float fov = 0.0f;
  float fovTarget = 0.0f;
  float yaw = 0.0f;
};

extern uint32_t cameraSnap;
extern uint32_t cameraSnapFrames;
extern Matrix4 scratchViewMatrix;
extern uint32_t stageViewOverride;
extern uint8_t shakePatternCounter;

RingCamera* ConstructRingCamera(void* memory);
RingCamera* DeleteRingCamera(RingCamera* camera, uint32_t flags);
// The camera manager's entry under key, or null.
CameraObject* RingListScan(const ManagedObjectHost* manager, int32_t key);
// The match camera (key 0), or null.
RingCamera* RingListQuery();

// --- rope contact and the fighter sphere ---------------------------------------
bool RopeContactTest(const Actor* actor);
bool AreFightersOnRopes();
void CountActiveFighters(RingCamera* camera);
const ShapeElement* ComputeFighterSphere(RingCamera* camera);
void MergeBoundSphere(ShapeElement* a, const ShapeElement& b);

// --- reset, shake, snaps, culling -----------------------------------------------
void ResetCameraState(RingCamera* camera);
void StartCameraShake(RingCamera* camera, float amplitude, int32_t curve, int32_t frames);
void RequestCameraSnap(uint32_t flag, uint32_t frames);
void RequestCameraSnapOnce();
void CullStagePartsByYaw(RingCamera* camera);
float AngleDistance(const float* a, float b);
void CopyCameraViewBlock(CameraViewRecord* destination, const CameraViewRecord* source);

// --- update, view, framing, reactions --------------------------------------------
void RingCameraUpdate(RingCamera* camera);
void RingCameraPlaceNow(RingCamera* camera);
void BuildLookToViewMatrix(Matrix4* out, const Vector4& eye, const Vector4& direction, const Vector4& up);
void PlaceRingCameraOnOrbit(RingCamera* camera, const ShapeElement& sphere);
void UpdateActorDepthRange();
void ComputeFighterFraming(RingCamera* camera, const ShapeElement& sphere);
void StartRopeReaction(RingCamera* camera, const ZoomEnvelope* envelope, const RopeReaction* request);
void RequestRopeContactReaction(RingCamera* camera, const Actor* actor);
void UpdateRopeReactions(RingCamera* camera);
