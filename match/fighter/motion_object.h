// The motion object: the common base of everything that plays motions and
// takes action requests (the fighters' character class, the stage figures,
// the ring and the stage). It is a serial handler, so each instance carries a
// unique serial number that other code uses as its identity. It holds the
// current and the previous action, the request time, the object's
// motion-control task, two tables of bone-matrix references, its placement
// and position history, a set of per-object flags and two control records.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"
#include "engine/core/handlers.h"
#include "engine/math/math_types.h"
#include "match/fighter/control_record.h"

class SkeletonModel;
class TaskMCTL;
class TaskSYNC;

inline constexpr uint32_t kBonePointersBCount = 25;
inline constexpr uint32_t kBonePointersACount = 33;

// Values the constructor and InitMotionObject store.
inline constexpr int32_t kMotionObjectMotionMode = 3;  // the character class resets it to 0
inline constexpr int32_t kMotionObjectKindWord = 3;
inline constexpr int32_t kMotionObjectLimitWord = 128;

class MotionObject : public SerialHandler {
 public:
  // ConstructMotionObject: the serial handler base (registered, a new serial
  // number), `motionMode` = 3, `orientation` = `position` = (0, 0, 0, 1),
  // `kindWord` = 3, then InitMotionObject.
  MotionObject();
  // DestroyMotionObject: unregisters the serial handler.
  ~MotionObject() override;

  // Told by SetActorAction when the request asks for notification; each
  // class decides what it does (nothing here).
  virtual void OnActionRequested();
  // The directing job's work ('DRTR'); fighters only. Nothing here.
  virtual void Direct();
  // Called every frame by the character class with 0; fighters only.
  // Nothing here.
  virtual void FrameUpdate(int32_t argument);

  // Fields, in their order. "Init" marks the fields InitMotionObject resets.
  float requestTime = 0.0f;                          // Init: time of the last action request (60 Hz ticks)
  float requestTimeCopy = 0.0f;                      // Init: equal to requestTime after every setter
  int32_t sideFlag = 0;                              // Init: selects the mirrored limb pair (limb locks)
  TaskMCTL* motionControl = nullptr;                 // Init: the object's 'MCTL' task, set by the builders
  uint32_t baseWordB = 0;                            // Init
  uint32_t baseWordC = 0;                            // Init
  int32_t selectA = -1;                              // Init
  int32_t selectB = -1;                              // Init
  uint32_t baseWordD = 0;                            // Init
  uint32_t baseWordE = 0;                            // not reset
  float scaleA = 1.0f;                               // Init
  float scaleB = 1.0f;                               // Init
  float scaleC = 1.0f;                               // Init
  uint32_t baseWordF = 0;                            // not reset
  int32_t kindId = 0;                                // Init: an id of the id-by-hundreds kind
  SkeletonModel* skeletonModel = nullptr;            // Init: the model holding the bone matrices
  uint32_t baseWordG = 0;                            // Init
  int32_t motionMode = kMotionObjectMotionMode;      // constructor: 0 lets requests reach the 'lMoG' task
  MotionObject* partner = nullptr;                   // Init: another motion object, a fallback reference
  uint32_t baseWordI = 0;                            // Init
  uint32_t baseWordJ = 0;                            // Init
  TaskSYNC* syncTask = nullptr;                      // Init: the object's 'SYNC' task while it exists
  Matrix4* bonePointersB[kBonePointersBCount] = {};  // Init: bone world matrices (fighter set-up)
  Matrix4* bonePointersA[kBonePointersACount] = {};  // Init: second table of the same kind

  // The action (Init 0). Written by the action requests; the
  // computer-control thread reads them, so they are relaxed atomics.
  RelaxedAtomic<int32_t> actionId;        // bits 0..14 of the last request word
  RelaxedAtomic<int32_t> actionSubState;  // the request's first parameter word
  RelaxedAtomic<int32_t> actionParam;     // the request's second parameter word
  int32_t actionWordE = 0;                // the motion step counter; cleared by every request
  RelaxedAtomic<int32_t> previousActionId;
  RelaxedAtomic<int32_t> previousSubState;
  RelaxedAtomic<int32_t> previousParam;
  RelaxedAtomic<int32_t> requestFlag;  // 1 while the current action plays mirrored
  int32_t actionWordA = 0;             // cleared by every request
  int32_t actionWordB = 0;
  int32_t actionWordC = 0;
  int32_t actionWordD = 0;

  Vector4 orientation{0.0f, 0.0f, 0.0f, 1.0f};  // Init: placement angles; y is the heading
  Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};     // Init: placement position; y is the pose height
  Vector4* positionSource = &position;          // Init: the vector sampled each frame as the position
  Vector4 positionNow{0.0f, 0.0f, 0.0f, 1.0f};  // Init: position history, shifted every frame
  Vector4 positionPrev{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 positionOlder{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 lockShift{0.0f, 0.0f, 0.0f, 1.0f};  // Init: read by the limb-lock update
  Vector4 vectorE{0.0f, 0.0f, 0.0f, 1.0f};    // Init
  uint32_t flagWordA = 0;                     // Init
  uint32_t flagWordB = 0;
  uint32_t flagWordC = 0;
  float bodyScale = 1.0f;                      // Init
  float scaleE = 1.0f;                         // Init
  int32_t limitWord = kMotionObjectLimitWord;  // Init
  uint8_t floatCheckB = 0;                     // Init: results of the synchronisation step's float routines
  uint8_t floatCheckA = 0;
  uint8_t heightMode = 0;   // Init: how the body level lines are formed
  uint8_t flagByteA = 0;    // Init: per-object flags used by derived classes
  uint8_t syncRequest = 0;  // Init: non-zero makes each synchronisation step set `requestWord`
  uint8_t flagByteB = 0;
  uint8_t flagByteC = 0;
  uint8_t flagByteD = 0;
  uint8_t flagByteE = 0;
  uint8_t postureFlags = 0;  // Init: bit 0 set makes AreBodyPointsLow answer 0
  uint8_t flagByteF = 0;
  uint8_t flagByteG = 0;
  uint8_t flagByteH = 0;
  uint8_t flagByteI = 0;
  uint8_t flagByteJ = 0;
  uint8_t flagByteK = 0;
  uint8_t copeGate = 0;                      // Init: non-zero runs the 'COPE' work whatever `copeMode` says
  uint32_t flagWordD = 0;                    // Init
  int32_t kindWord = kMotionObjectKindWord;  // constructor
  ControlRecord controlRecord;               // Init: all zero; the numbered control record
  ControlRecord controlRecordB;              // Init: all zero
};

// Resets every Init field (above) to its value; `motionMode` and `kindWord`
// keep theirs. May be called again at any time.
void InitMotionObject(MotionObject* object);
// Deleting destructor: bit 0 of flags frees the object's block.
MotionObject* DeleteMotionObject(MotionObject* object, uint32_t flags);

// The world matrix of the bone that joint `index` of the object's bone map
// ('CMMD', through the 'MCTL' task) names; null without a 'MCTL' task, a bone
// map or a model, and for a joint outside the map or whose bone the model
// does not have (index -1).
Matrix4* GetMotionBoneMatrix(MotionObject* object, int32_t index);
