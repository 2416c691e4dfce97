// The presented actor's camera rig: construction and presets, the orbit
// angles, the per-frame moves in box and free mode, and the view output
// with the depth band.
#include "match/motion/presented/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/joints/task_cmop.h"
#include "match/motion/motion_data.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "render/display_timing.h"
#include "render/services/services_data.h"
#include "render/views/depth_range_object.h"
#include "ui/input/named_param_block.h"

namespace {

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() { gDisplayTiming.displaySelector = 0; }
  ~CameraRigTest() override {
    SetActorTableEntry(kFirstFighter, nullptr);
    CurrentPresentedActorBlock = nullptr;
    gDepthRangeObject = nullptr;
    gDisplayTiming.displaySelector = 0;
  }
  // The actor in ActorTable slot 0, presented in mode 2.
  void Present(Actor* actor) {
    block_.active = 1;
    block_.mode = kPresentFirstFighter;
    SetActorTableEntry(kFirstFighter, actor);
    CurrentPresentedActorBlock = &block_;
  }
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  PresentedActorBlock block_{};
};

TEST_F(CameraRigTest, ConstructionAppliesBoxPresetZero) {
  CameraRig rig;
  const BoxCameraPreset& p = kBoxCameraPresetTables[1][0];
  EXPECT_EQ(rig.mode, kRigBoxMode);
  EXPECT_EQ(rig.presetIndex, 0u);
  EXPECT_EQ(rig.boxMin.x, p.boxMin[0]);
  EXPECT_EQ(rig.boxExtent.y, p.boxMax[1] - p.boxMin[1]);
  EXPECT_EQ(rig.boxParam.z, p.start[2]);
  EXPECT_EQ(rig.savedBoxParam.x, rig.boxParam.x);
  EXPECT_EQ(rig.view.fieldOfView, kRigFieldOfView);
  ASSERT_NE(rig.input, nullptr);
  EXPECT_EQ(rig.input->buttonMask, 0u);
  EXPECT_EQ(rig.input->listenState, 0);
  // The screens switch the rig's input on and off through its two forwards.
  EXPECT_EQ(CallHeldObjectSlotAtA(&rig, 8), 8);
  EXPECT_EQ(rig.input->listenState, 1);
  EXPECT_EQ(CallRigInputSlotB(&rig, 7), 7);
  EXPECT_EQ(rig.input->listenState, 0);
  gDisplayTiming.displaySelector = 1;
  CameraRig narrow;
  EXPECT_EQ(narrow.boxMin.x, kBoxCameraPresetTables[0][0].boxMin[0]);
}

TEST_F(CameraRigTest, OrbitAnglesAreHeldAndWrapped) {
  CameraRig rig;
  struct Case {
    float pitch, yaw;
    float wantPitch, wantYaw;
  };
  const Case cases[] = {
      {kRigPitchUpperThreshold, 0.0f, kRigPitchUpperValue, 0.0f},
      {kRigPitchLowerThreshold, 0.0f, kRigPitchLowerValue, 0.0f},
      {0.5f, kRigYawHigh + 0.5f, 0.5f, kRigYawHigh + 0.5f - kRigFullTurn},
      {0.5f, kRigYawHigh + kRigFullTurn + 0.5f, 0.5f, kRigYawHigh + 0.5f},  // one turn a call
      {0.5f, kRigYawLow - 0.5f, 0.5f, kRigYawLow - 0.5f + kRigFullTurn},
  };
  for (const Case& c : cases) {
    SetCameraOrbitAngles(&rig, c.pitch, c.yaw, 3.0f);
    EXPECT_FLOAT_EQ(rig.orbit.x, c.wantPitch);
    EXPECT_FLOAT_EQ(rig.orbit.y, c.wantYaw);
    EXPECT_EQ(rig.orbit.z, 3.0f);
  }
  AddCameraOrbitAngles(&rig, 10.0f, 0.0f, 1.0f);
  EXPECT_EQ(rig.orbit.x, kRigPitchUpperValue);
  EXPECT_EQ(rig.orbit.z, 4.0f);
}

TEST_F(CameraRigTest, FreePresetsByIndexAndDisplay) {
  CameraRig rig;
  rig.freeOffset[0] = 9.0f;
  SelectCameraPreset(&rig, 2);
  const FreeCameraPreset& p = kFreeCameraPresetTables[1][2];
  EXPECT_EQ(rig.presetIndex, 2u);
  EXPECT_EQ(rig.freePosition.x, p.position[0]);
  EXPECT_EQ(rig.freePosition.y, p.position[1]);  // no presented actor: no height
  EXPECT_EQ(rig.freeOffset[0], 0.0f);
  EXPECT_EQ(rig.offsetMax[2], p.offsetMax[2]);
  gDisplayTiming.displaySelector = 1;
  SelectCameraPreset(&rig, 2);
  EXPECT_EQ(rig.freePosition.x, kFreeCameraPresetTables[0][2].position[0]);
  // An index past the table applies nothing.
  const Vector4 before = rig.freePosition;
  SelectCameraPreset(&rig, kFreeCameraPresets);
  EXPECT_EQ(rig.freePosition.x, before.x);
  SelectCameraPreset(nullptr, 0);
}

TEST_F(CameraRigTest, BoxModeStepsAndClamps) {
  CameraRig rig;
  rig.boxParam = Vector4{0.995f, 0.5f, 0.005f, 1.0f};
  struct Case {
    uint32_t buttons;
    float dx, dy;
  };
  const Case cases[] = {
      {kRigSteerByHand | kRigButtonBack | kRigButtonForward, 0.0f, 0.0f},
      {kRigSteerByHand | kRigButtonBack, 0.0f, -kRigBoxSpeedB},
      {kRigSteerByHand | kRigButtonRight, kRigBoxSpeedA, 0.0f},
      {kRigSteerByHand | kRigButtonRight | kRigButtonLeft, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    rig.boxParam.y = 0.5f;
    rig.boxParam.x = 0.5f;
    const float yaw = rig.orbit.y;
    rig.input->pressed = c.buttons;
    rig.Run();
    EXPECT_FLOAT_EQ(rig.boxParam.x, 0.5f + c.dx) << c.buttons;
    EXPECT_FLOAT_EQ(rig.boxParam.y, 0.5f + c.dy) << c.buttons;
    EXPECT_EQ(rig.orbit.y, yaw);  // steering by hand does not turn
  }
  CameraRigMove(&rig, 1.0f, -1.0f, 0.0f);
  EXPECT_EQ(rig.boxParam.x, 1.0f);
  EXPECT_EQ(rig.boxParam.y, 0.0f);
  // Without steering: the turn buttons turn the yaw.
  rig.input->pressed = kRigButtonRight;
  const float yaw = rig.orbit.y;
  rig.Run();
  EXPECT_FLOAT_EQ(rig.orbit.y, yaw + kRigYawStepA);
}

TEST_F(CameraRigTest, FreeModeOffsetsBoundTheMoves) {
  CameraRig rig;
  SelectCameraPreset(&rig, 0);
  rig.mode = kRigFreeMode;
  const Vector4 start = rig.freePosition;
  rig.input->pressed = kRigSteerByHand | kRigButtonRight | kRigButtonLeft;
  rig.Run();
  EXPECT_EQ(rig.freePosition.x, start.x);  // only dy moves in free mode
  rig.input->pressed = kRigSteerByHand | kRigButtonBack;
  rig.Run();
  EXPECT_FLOAT_EQ(rig.freePosition.y, start.y - kRigFreeSpeedB);
  // Past the maximum: held there, and that delta moves nothing.
  const float room = rig.offsetMax[0] - rig.freeOffset[0];
  CameraRigMove(&rig, room + 5.0f, 0.0f, 0.0f);
  EXPECT_EQ(rig.freeOffset[0], rig.offsetMax[0]);
  EXPECT_EQ(rig.freePosition.x, start.x);
  CameraRigMove(&rig, -1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(rig.freePosition.x, start.x - 1.0f);
}

TEST_F(CameraRigTest, DollyTowardThePresentedActor) {
  Actor actor;
  actor.position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  CameraRig rig;
  rig.input->pressed = 0;
  rig.Run();  // no presented actor, no buttons: nothing moves
  Present(&actor);
  SelectCameraPreset(&rig, 0);
  rig.mode = kRigFreeMode;
  const Vector4 start = rig.freePosition;
  rig.input->pressed = 0;
  rig.Run();
  EXPECT_EQ(rig.freePosition.z, start.z);
  rig.input->pressed = kRigButtonForward;
  rig.Run();
  EXPECT_GT(rig.freePosition.z, start.z);  // toward the actor at the origin
  const float dz = rig.freePosition.z - start.z;
  EXPECT_NEAR(std::hypot(rig.freePosition.y - start.y, dz), kRigFreeSpeedA, 1e-4f);
}

TEST_F(CameraRigTest, TheViewAndTheDepthBand) {
  CameraRig rig;
  rig.boxParam = Vector4{0.5f, 0.25f, 1.0f, 1.0f};
  OffscreenViewPass pass;
  static_cast<JobHandler&>(pass).enabled = 0;
  gDepthRangeObject = &pass;
  CameraRigPublishView(&rig);
  EXPECT_FLOAT_EQ(rig.view.position.x, rig.boxMin.x + 0.5f * rig.boxExtent.x);
  EXPECT_FLOAT_EQ(rig.view.position.z, rig.boxMin.z + rig.boxExtent.z);
  EXPECT_EQ(rig.view.orientationAngles.y, rig.orbit.y);
  // The view was applied: its matrix is the inverse of the rig's placement.
  FocusViewCamera same;
  same.position = rig.view.position;
  same.orientationAngles = rig.view.orientationAngles;
  same.fieldOfView = rig.view.fieldOfView;
  ApplyFocusViewCamera(&same);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rig.view.view.m[i], same.view.m[i]) << i;
  EXPECT_EQ(pass.farDistance, kShadowFarDistance);  // the pass is not enabled: untouched
  static_cast<JobHandler&>(pass).enabled = 1;
  CameraRigPublishView(&rig);
  EXPECT_EQ(pass.farDistance, kRigDepthUpper + kRigBandUpperMargin);
  EXPECT_EQ(pass.nearDistance, kRigDepthLower - kRigBandLowerMargin);
  EXPECT_EQ(pass.cameraFov, kRigFieldOfView);
  // A presented actor nearer than the band widens only its lower side.
  Actor actor;
  Vector4 focus{0.0f, 0.0f, kRigDepthLower - 30.0f, 1.0f};
  actor.positionSource = &focus;
  Present(&actor);
  // Placed at the origin looking down +z, the view measures the focus's z.
  rig.boxParam = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  rig.boxMin = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  rig.orbit = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  CameraRigPublishView(&rig);
  EXPECT_EQ(pass.nearDistance, kRigDepthLower - 30.0f - kRigBandLowerMargin);
  EXPECT_EQ(pass.farDistance, kRigDepthUpper + kRigBandUpperMargin);
  actor.positionSource = &actor.position;
}

TEST_F(CameraRigTest, PresentedMotionsByModeAndVariant) {
  Actor actor;
  TaskBase anchor(0);
  TaskCPRO cpro(&actor, nullptr, nullptr);
  actor.auxTaskList = &anchor;
  TaskAppend(&anchor, &cpro);
  PresentedMotionState& state = block_.motionState;
  MotionStateRun(&state, 3, 0.0f);  // no block: nothing
  EXPECT_EQ(state.presentedMotion, 0);
  Present(&actor);
  cpro.variantByte = 4;
  struct Case {
    int32_t n;
    int32_t wordA;
  };
  for (Case c : {Case{3, 10}, Case{1, 0}, Case{2, 0}, Case{0, 4}}) {
    MotionStateRun(&state, c.n, 5.0f);
    EXPECT_EQ(state.presentedMotion, c.n);
    EXPECT_EQ(int32_t(actor.actionId), kStandbyActionId);
    EXPECT_EQ(int32_t(actor.actionSubState), c.wordA) << c.n;
    EXPECT_EQ(actor.requestTime, 5.0f);
  }
  MotionStateReset(&state);
  EXPECT_EQ(state.presentedMotion, 0);
  EXPECT_EQ(actor.requestTime, 0.0f);
  // Modes 1 and 3 present the game state's participant: none here.
  block_.mode = kPresentSelectedParticipant;
  EXPECT_EQ(GetPresentedActor(), nullptr);
  EXPECT_EQ(GetPresentedMotionVariant(), 0);
  block_.mode = kPresentNobody;
  EXPECT_EQ(GetPresentedActor(), nullptr);
  block_.mode = kPresentFirstFighter;
  block_.active = 0;
  EXPECT_EQ(GetPresentedActor(), nullptr);
  TaskUnlink(&cpro);
  actor.auxTaskList = nullptr;
}

TEST_F(CameraRigTest, AMirrorWithoutTheOtherParticipantOnlyRestartsSlotZero) {
  Actor actor;
  TaskCMOP cmop(&actor.taskRoot);
  TaskAppend(&actor.taskRoot, &cmop);
  for (int32_t i = 0; i < kCmopTrackCount; ++i) {
    cmop.streamId[i] = 100 + i;
    cmop.streamSubA[i] = 7;
    cmop.streamSubB[i] = 9;
    cmop.cursor[i] = 3.0f;
  }
  PresentedMotionState& state = block_.motionState;
  // No presented actor: the mirror touches nothing.
  MirrorStateParticipantMotion(&state);
  EXPECT_EQ(cmop.streamId[0], 100);
  EXPECT_EQ(cmop.cursor[0], 3.0f);
  Present(&actor);
  state.presentedMotion = 5;
  actor.requestTime = 8.0f;
  const int32_t actionBefore = int32_t(actor.actionId);
  // No game state, so no other participant: slot 0 restarts, the copy and
  // the motion request are skipped.
  MirrorStateParticipantMotion(&state);
  EXPECT_EQ(cmop.streamId[0], kMirrorCmopStream);
  EXPECT_EQ(cmop.runArg[0], -1);
  EXPECT_EQ(cmop.streamSubA[0], 0);
  EXPECT_EQ(cmop.streamSubB[0], 0);
  EXPECT_EQ(cmop.cursor[0], 0.0f);
  for (int32_t i = 1; i < kCmopTrackCount; ++i) {
    EXPECT_EQ(cmop.streamId[i], 100 + i) << i;
    EXPECT_EQ(cmop.streamSubA[i], 7) << i;
    EXPECT_EQ(cmop.cursor[i], 3.0f) << i;
  }
  EXPECT_EQ(state.presentedMotion, 5);
  EXPECT_EQ(int32_t(actor.actionId), actionBefore);
  EXPECT_EQ(actor.requestTime, 8.0f);
  // A presented actor without 'CMOP' is no fault.
  TaskUnlink(&cmop);
  MirrorStateParticipantMotion(&state);
  EXPECT_EQ(state.presentedMotion, 5);
}

TEST_F(CameraRigTest, AMirrorCopiesTheOtherParticipantsMotionTimeAndSlots) {
  // A ready game state whose director holds the presented actor in its
  // current slot and the other participant in its build slot.
  GameStateSingleton singleton(0, 1);
  StateDirector director;
  singleton.StateDirector = &director;
  singleton.Ready = 1;
  Actor presented;
  Actor other;
  director.Slots[director.CurrentSlot & 1].Actor = &presented;
  director.Slots[director.BuildSlot & 1].Actor = &other;
  TaskCMOP dst(&presented.taskRoot);
  TaskCMOP src(&other.taskRoot);
  TaskAppend(&presented.taskRoot, &dst);
  TaskAppend(&other.taskRoot, &src);
  for (int32_t i = 0; i < kCmopTrackCount; ++i) {
    src.streamId[i] = 200 + i;
    src.streamSubA[i] = 10 + i;
    src.streamSubB[i] = 20 + i;
    dst.streamId[i] = 50 + i;
    dst.delayTimer[i] = 4.0f;
  }
  dst.trackEnabled[2] = 0;  // a disabled slot takes no stream but is still woken
  block_.active = 1;
  block_.mode = kPresentSelectedParticipant;
  CurrentPresentedActorBlock = &block_;
  ASSERT_EQ(GetPresentedActor(), &presented);
  PresentedMotionState& state = block_.motionState;
  state.presentedMotion = 3;
  other.requestTime = 6.0f;
  MirrorStateParticipantMotion(&state);
  EXPECT_EQ(state.presentedMotion, 3);
  EXPECT_EQ(int32_t(presented.actionId), kStandbyActionId);
  EXPECT_EQ(int32_t(presented.actionSubState), 2 * 3);  // no variant in this mode
  EXPECT_EQ(presented.requestTime, 6.0f);
  // Slots 0 and 1 take the other's streams; slot 2 was disabled and slot 3
  // takes no stream, but every slot ends with a zero delay and woken.
  struct Case {
    int32_t slot;
    int32_t id, subA, subB;
  };
  for (Case c : {Case{0, 200, 10, 20}, Case{1, 201, 11, 21}, Case{2, 52, 0, 0}, Case{3, 53, 0, 0}}) {
    EXPECT_EQ(dst.streamId[c.slot], c.id) << c.slot;
    EXPECT_EQ(dst.streamSubA[c.slot], c.subA) << c.slot;
    EXPECT_EQ(dst.streamSubB[c.slot], c.subB) << c.slot;
    EXPECT_EQ(dst.delayTimer[c.slot], 0.0f) << c.slot;
    EXPECT_EQ(dst.wakeFlag[c.slot], 1) << c.slot;
  }
  TaskUnlink(&dst);
  TaskUnlink(&src);
  director.Slots[0].Actor = director.Slots[1].Actor = nullptr;
  singleton.StateDirector = nullptr;
  singleton.Ready = 0;
}

TEST_F(CameraRigTest, ARigWithoutInputRunsAndForwardsNothing) {
  CameraRig rig;
  DeleteHeapObject(rig.input, 1);
  rig.input = nullptr;
  EXPECT_EQ(CallHeldObjectSlotAtA(&rig, 5), 0);
  rig.Run();
  auto* heapRig = NewHeapObject<CameraRig>();
  DeleteCameraRig(heapRig, 1);
}

}  // namespace
