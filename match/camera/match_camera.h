// The match camera (`MatchCamera`, also `MatchCamera`): the camera of a
// match scene, registered with the camera manager as id 1, kind 2. It plays
// camera events tied to an actor's action (a key stream of camera poses and
// an opcode stream of camera and scene commands, both packed records of the
// motion data), frames the fighters, plays camera tracks between two poses
// and composes its view each frame. One instance at a time, published in
// `MatchCameraInstance`.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/camera/camera_object.h"
#include "match/data/packed_record_tables.h"
#include "match/flow_statics.h"

class Actor;

// One camera track: from a start to an end position over a duration while an
// orientation vector is interpolated.
class CameraSubBlock {
 public:
  // InitCameraSubBlock: ResetCameraSubBlock.
  CameraSubBlock();
  virtual ~CameraSubBlock() = default;  // ResetVtableA: releases nothing
  CameraSubBlock(const CameraSubBlock&) = delete;
  CameraSubBlock& operator=(const CameraSubBlock&) = delete;

  Vector4 position;
  Vector4 startPosition;
  Vector4 endPosition;
  Vector4 orientation;
  Vector4 handoverOrientation;
  Vector4 orientationParams;
  float duration;
  float elapsed;
  Matrix4 matrix;
  Matrix4 endMatrix;
  Matrix4 baseMatrix;
};
void ResetCameraSubBlock(CameraSubBlock* block);
void CopyCameraSubBlock(CameraSubBlock* destination, const CameraSubBlock* source);
// Steps the block one frame and writes A = the block's matrix x B.
void AdvanceCameraTrack(CameraSubBlock* block, const Matrix4& b, Matrix4* a);

struct CameraCounterTrack {
  int32_t count;
  int32_t total;
  float progress;
  int32_t step;
  float start;
  float end;
};
// (count + 1) / (total + 1) while 0 <= count < total, 1 at or past the
// total, 0 below 0; the progress is stored and count += step.
float CounterProgress(CameraCounterTrack* track);
// start + progress x (end - start).
float LerpByCounter(CameraCounterTrack* track);

struct FovApproach {
  float current;
  float target;
  float start;  // not zero: the linear mode
  float rate;
  float framesLeft;
};
void ApproachValue(FovApproach* record);

struct CameraEventRecord {
  int32_t actionId;
  int32_t secondKey;
  int32_t thirdKey;
  float scriptTime;
};

struct CameraKey {
  float angles[3];
  float fieldOfView;
  float position[3];
};

class MatchCamera : public CameraObject {
 public:
  // ConstructMatchCamera: the base, the sub-blocks, the previous instance
  // removed from the manager (and deleted by it), the camera published and
  // reset.
  MatchCamera();
  // DeleteMatchCamera's body: MatchCameraInstance cleared.
  ~MatchCamera() override;

  // MatchCameraFrame: the per-frame driver the manager runs.
  void RunFrame() override;
  virtual void StartCameraEvent(const CameraEventRecord& record, const PackedRecordTables* source,
                                int32_t actor, int32_t parameter);
  // The opcode handler: runs the one opcode at p; 1 for a time jump.
  virtual int32_t OpcodeHandler(int32_t remaining, const uint8_t* p, const uint8_t* table);
  virtual void SetCameraShot(const CameraKey& key);
  virtual void MatchCameraUpdate();
  virtual void SetScriptTimeScaled(float value);
  virtual int32_t TickCameraEvent();
  // The post-update operation of the driver: the actors' depth range in
  // front of the view, for the render settings (nothing while they have no
  // depth range record).
  virtual void CameraDepthRange();
  virtual void StopMatchCameraEvent();
  virtual void SetCameraShake(int32_t a, int32_t b, int32_t frames, float amplitude);
  virtual int32_t ScanForSnapOpcode(int32_t remaining, const uint8_t* p, const uint8_t* table);

  float shotParameter = 0.0f;
  float resetTimeStep = 0.0f;
  uint32_t keepOnActionChange = 0;
  int32_t startParameter = 1;
  uint32_t firstKeyPending = 1;
  uint32_t holdTrack = 0;  // `scriptIdle`
  const PackedRecordTables* scriptSource = nullptr;
  FovApproach fovApproach{};
  CameraEventRecord eventRecord{};
  int32_t framingState = -1;
  int32_t framedActors[2] = {};
  int32_t eventWord = 0;
  CameraCounterTrack heightTrack{};
  CameraCounterTrack pitchTrack{};
  Matrix4 viewMatrix;
  Vector4 currentPosition;
  Vector4 currentOrientation;
  CameraSubBlock currentBlock;
  CameraSubBlock pendingBlock;
  Vector4 offsetAngles;
  Vector4 offsetVector;
  uint32_t explicitOffset = 0;
  Vector4 storedOffsetAngles;
  Vector4 storedOffsetVector;
  float framingBase = 0.0f;
  int32_t actorOrder[9];
  uint32_t snapFlag = 0;
  uint32_t snapAhead = 0;
  uint32_t clearPairOnDefault = 1;
  int32_t defaultActors[2] = {};
  int32_t modeActors[2] = {};
  float scriptTimeNow = 0.0f;
  float scriptTimePrevious = 0.0f;
  int32_t shakeFrames = 0;
  float shakeAmplitude = 0.0f;
};
// The ring code's name of the same class.

// The one match camera; null while none exists.
extern MatchCamera* MatchCameraInstance;
// 1 while the camera's event is driven: the scene globals' `GlobalD`.
inline uint32_t& CameraScriptWord = GlobalD;

MatchCamera* ConstructMatchCamera(void* block);
void ResetMatchCamera(MatchCamera* camera);
MatchCamera* DeleteMatchCamera(MatchCamera* camera, uint32_t flags);
// Eight floats: the offset angles, then the offset vector (`SetScriptParams`).
void SetStoredCameraOffset(MatchCamera* camera, const float* source);
// holdTrack = doneWord = 1, CameraScriptWord = 0 (`ResetScriptPlayer`).
void StopMatchCamera(MatchCamera* camera);
// The height and pitch tracks counted again from 0 over `total` frames.
void RestartCameraTracks(MatchCamera* camera, int32_t total);

int32_t RunCameraEventOpening(MatchCamera* camera);
int32_t RunDueCameraEvents(MatchCamera* camera);
// 1 key copied, 0 no key entry, -1 time past the last key; a negative time
// gives key 0.
int32_t GetCameraKeyAtTime(const MatchCamera* camera, CameraKey* key, float time);
// The whole run from p interpreted (every opcode once, in order); 1 when a
// time jump ran.
int32_t RunCameraOpcodes(MatchCamera* camera, int32_t remaining, const uint8_t* p, const uint8_t* table);
void RetargetCamera(MatchCamera* camera, uint32_t selector, int32_t duration, int32_t flag);
void ReturnCameraToDefault(MatchCamera* camera, int32_t duration);
void RetargetCameraPair(MatchCamera* camera, uint32_t selectorA, uint32_t selectorB, int32_t flag);
float FighterFramingHeight(const MatchCamera* camera, int32_t index);
void UpdateFramingTargets(MatchCamera* camera);
void ApplyCameraShot(CameraSubBlock* block, const float angles[3], int32_t n, float t0);
// Starts an event on MatchCameraInstance and makes cameraId current; the
// eighth argument is not used.
void RunObjectScript(int32_t actionId, int32_t secondKey, int32_t thirdKey, const PackedRecordTables* source,
                     int32_t actor, int32_t parameter, int32_t cameraId, int32_t spare, uint32_t keep);

// What the camera's opcodes reach through the boot; null until installed
// (the call then does nothing). The fades, the blur, the stage effect
// command (opcode 58), the in-game flow's screens, the focus actor's 'MYRT'
// task and the view-dependent refresh after an event start are called
// directly.
struct CameraScriptPorts {
  // ForwardFlowCode on the flow-code target (opcode 163, codes below 100).
  void (*flowCode)(uint8_t code) = nullptr;
};
extern CameraScriptPorts gCameraScriptPorts;

// The render settings' depth range that CameraDepthRange writes (null
// while there is none).
struct DepthRangeRecord {
  Vector4 rangeVector;
  float viewDepthParameter;
  float farDepth;
  float nearDepth;
  uint32_t rangeEnabled;
};
extern DepthRangeRecord* gDepthRangeRecord;

// The game's mode word in match modes (1 or 6).
bool IsCameraMatchMode();
