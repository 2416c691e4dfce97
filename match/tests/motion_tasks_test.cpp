// The bone map, the motion-control task with its root-height scaling and
// the motion holder's set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_request.h"
#include "match/task_tags.h"
#include "match/tests/motion_test_support.h"

namespace {

using motion_test::AllBoneNames;
using motion_test::BoneModel;
using motion_test::CountingObject;
using motion_test::MotionRig;
using motion_test::MotionTest;

// ---------------------------------------------------------------------------
// Bone map.

TEST_F(MotionTest, BoneMapLooksUpEachSlotOnceInOrder) {
  BoneModel model(AllBoneNames());
  TaskCMMD task(&model);
  // The count is taken before any GetBoneIndex call, so these lookups all come from the TaskCMMD
  // constructor. BoneModel records each name it is asked for in call order, which lets the loop
  // compare them with the table slot by slot.
  ASSERT_EQ(model.lookups.size(), kBoneMapSlots);
  for (uint32_t slot = 0; slot < kBoneMapSlots; ++slot) {
    EXPECT_EQ(model.lookups[slot], kBoneNameTable[slot]);
    // AllBoneNames lists the table in slot order and BoneModel answers a name's position in its
    // list, so the bone index equals the slot. This relies on the table holding no duplicate name,
    // since the first match would answer for both.
    EXPECT_EQ(GetBoneIndex(&task, int32_t(slot)), int32_t(slot));
  }
  EXPECT_EQ(task.tag, kTagCMMD);
  EXPECT_EQ(task.payload, &task);
}

TEST_F(MotionTest, BoneMapWithoutNamesHoldsMinusOneAndAnswersTheIdentity) {
  BoneModel model({"Unknown"});
  TaskCMMD task(&model);
  Matrix4 identity;
  MatrixIdentity(&identity);
  for (int32_t slot = 0; slot < int32_t(kBoneMapSlots); ++slot) {
    EXPECT_EQ(GetBoneIndex(&task, slot), -1);
    // The output starts zeroed, so the identity compared below must have been written by the call
    // and cannot be left over from an earlier pass.
    Matrix4 out{};
    GetBoneRotationMatrix(&task, &out, slot);
    for (int e = 0; e < 16; ++e) EXPECT_EQ(out.m[e], identity.m[e]);
  }
  // Out of the table: -1 rather than a read past it.
  EXPECT_EQ(GetBoneIndex(&task, -1), -1);
  EXPECT_EQ(GetBoneIndex(&task, int32_t(kBoneMapSlots)), -1);
}

// A model that answers one value for every name.
class ConstantModel : public SkeletonModel {
 public:
  explicit ConstantModel(int32_t answer) : answer_(answer) {}
  // The name is ignored, so a -1 from a lookup through this model has to come from the lookup
  // function's own checks.
  int32_t FindBoneByName(const char*) override { return answer_; }

 private:
  int32_t answer_;
};

TEST_F(MotionTest, BoneMapKeepsTheLow16BitsAndTheFreshLookUpsDoNot) {
  ConstantModel model(0x12345);
  TaskCMMD task(&model);
  // The map stores 0x12345 cut to its low 16 bits, 0x2345. Bit 15 of that value is clear, so
  // widening it back to 32 bits gives 0x2345 whether the stored type is signed or not.
  EXPECT_EQ(GetBoneIndex(&task, 0), 0x2345);
  EXPECT_EQ(FindBoneByTableIndex(0, &model), 0x12345);
  EXPECT_EQ(FindBoneBySlotName(0, &model), 0x12345);
  // The model would answer 0x12345 for whatever name it got, so -1 here shows that the slot number
  // is range-checked, with kBoneNameSlotCount itself already outside.
  EXPECT_EQ(FindBoneBySlotName(int32_t(kBoneNameSlotCount), &model), -1);
  EXPECT_EQ(FindBoneByTableIndex(0, nullptr), -1);
}

TEST_F(MotionTest, BoneRotationComesFromTheBoneRecord) {
  BoneModel model(AllBoneNames());
  // The fourth component is set to 7 here but to 0 in the expected vector: the matrix must depend
  // on the three angles alone.
  model.bones_[4].rotation = Vector4{0.25f, -0.5f, 1.0f, 7.0f};
  TaskCMMD task(&model);
  Matrix4 expected, out;
  MatrixRotationEulerVector(&expected, Vector4{0.25f, -0.5f, 1.0f, 0.0f});
  GetBoneRotationMatrix(&task, &out, 4);
  for (int e = 0; e < 16; ++e) EXPECT_FLOAT_EQ(out.m[e], expected.m[e]);
}

TEST_F(MotionTest, PlaceModelRootRebuildsTheRotationAndPlacesThePosition) {
  BoneModel model(AllBoneNames());
  TaskCMMD task(&model);
  // The root starts with a rotation about X and an offset of 5, so that anything PlaceModelRoot
  // keeps instead of replacing shows up against the pose, which turns about Y.
  MatrixRotationX(&model.rootMatrix, 1.0f);
  model.rootMatrix.at(3, 0) = 5.0f;
  // A null pose changes nothing but still tells the model.
  const Matrix4 before = model.rootMatrix;
  PlaceModelRoot(&task, nullptr);
  EXPECT_EQ(model.rootChanges, 1);
  for (int e = 0; e < 16; ++e) EXPECT_EQ(model.rootMatrix.m[e], before.m[e]);
  // The rotation rows come only from the pose's angles.
  const Vector4 pose[2] = {{0.0f, 0.5f, 0.0f, 1.0f}, {10.0f, 20.0f, 30.0f, 1.0f}};
  PlaceModelRoot(&task, pose);
  EXPECT_EQ(model.rootChanges, 2);
  Matrix4 expected;
  MatrixRotationEulerVector(&expected, pose[0]);
  // Elements 0 to 11 are the three rotation rows. Row 3 holds the position and is checked
  // separately, because it comes from pose[1] and not from the angles in pose[0].
  for (int e = 0; e < 12; ++e) EXPECT_FLOAT_EQ(model.rootMatrix.m[e], expected.m[e]);
  EXPECT_EQ(model.rootMatrix.at(3, 0), 10.0f);
  EXPECT_EQ(model.rootMatrix.at(3, 1), 20.0f);
  EXPECT_EQ(model.rootMatrix.at(3, 2), 30.0f);
  EXPECT_EQ(model.rootMatrix.at(3, 3), 1.0f);
}

// ---------------------------------------------------------------------------
// Motion control.

TEST_F(MotionTest, MotionControlStartsWithItsInitialValuesAndReferences) {
  // The owner is declared before the task and so outlives it, which matters because the task keeps
  // pointers into the owner's request fields, as the reference checks below show.
  CountingObject owner;
  TaskMCTL task(&owner, nullptr);
  EXPECT_EQ(task.tag, kTagMCTL);
  EXPECT_EQ(task.payload, &task);
  EXPECT_EQ(task.heightScale, 1.0f);
  EXPECT_EQ(task.heightScaleFrom, 1.0f);
  EXPECT_EQ(task.blendTime, 0.0f);
  EXPECT_EQ(task.blendDuration, kBlendIdle);
  EXPECT_EQ(task.heightScaleTarget, 1.0f);
  EXPECT_EQ(task.followIndex, -1);
  EXPECT_EQ(task.timeScale, 1.0f);
  EXPECT_EQ(task.requestState, kRequestStateDirect);
  EXPECT_EQ(task.rampFactor, 0.0f);
  EXPECT_EQ(task.auxFloatA, 1.0f);
  EXPECT_EQ(task.horizontalScale, 0.0f);
  EXPECT_EQ(task.actionIdRef, &owner.actionId);
  EXPECT_EQ(task.subStateRef, &owner.actionSubState);
  EXPECT_EQ(task.paramRef, &owner.actionParam);
  EXPECT_EQ(task.framesRef, &owner.requestTime);
  EXPECT_EQ(task.fourthRef, &owner.actionWordE);
  EXPECT_EQ(task.framesCopyRef, &owner.requestTimeCopy);
  // Both options get values other than the expected zeros first, otherwise the checks after
  // MctlClearOptions would pass without it doing anything.
  task.mirrorWord = 1;
  task.rampFactor = 0.5f;
  task.MctlClearOptions();
  EXPECT_EQ(task.mirrorWord, 0);
  EXPECT_EQ(task.rampFactor, 0.0f);
}

TEST_F(MotionTest, ConstructorsFindTheOwnerAndTheBoneMapOnTheList) {
  Actor actor;
  BoneModel model(AllBoneNames());
  TaskCMMD* map = NewHeapObject<TaskCMMD>(&model);
  // The bone map has to be on the list before the motion control is constructed, because the
  // constructor searches the list at that moment and keeps the pointer it finds.
  TaskAppend(&actor.taskRoot, map);
  TaskMCTL* fromList =
      ConstructTaskMCTLFromList(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &actor.taskRoot);
  EXPECT_EQ(fromList->actor, &actor);
  EXPECT_EQ(fromList->boneMap, map);
  EXPECT_EQ(fromList->actionIdRef, &actor.actionId);
  // A list without a 'CHAR' root: no owner and no references to write
  // through.
  TaskBase list(0);
  TaskMCTL* orphan = ConstructTaskMCTLFromList(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &list);
  EXPECT_EQ(orphan->actor, nullptr);
  EXPECT_EQ(orphan->actionIdRef, nullptr);
  EXPECT_EQ(orphan->boneMap, nullptr);
  MctlRequestAction(orphan, 2100, 1, 2, 5);  // writes nothing, reaches nothing
  CountingObject figure;
  TaskMCTL* forFigure =
      ConstructTaskMCTLForActor(AllocHeapBlock(sizeof(TaskMCTL), kAllocObject), &actor.taskRoot, &figure);
  // The owner passed in takes precedence over the 'CHAR' root of the list, while the bone map is
  // still taken from the list.
  EXPECT_EQ(forFigure->actor, &figure);
  EXPECT_EQ(forFigure->boneMap, map);
  EXPECT_EQ(ConstructTaskMCTLFromList(nullptr, &list), nullptr);
  // None of the three tasks was appended to a list, so the test destroys them itself. Flag 1 also
  // gives the block back to the heap; with flag 0 that stays with the caller.
  DestroyTaskMCTL(orphan, 1);
  DestroyTaskMCTL(forFigure, 1);
  DestroyTaskMCTL(fromList, 1);
}

TEST_F(MotionTest, DirectRequestsGoThroughTheOwnerOrTheReferences) {
  CountingObject owner;
  TaskMCTL task(&owner, nullptr);
  // Stale values in both fields make the reset visible: a direct request has to return the task to
  // the direct state and drop the ramp factor.
  task.requestState = 7;
  task.rampFactor = 0.5f;
  // The id is sent as 0x8000 | 2100 = 0x8834 and reaches the owner as 2100, so bit 15 is not part
  // of the stored action id. The frame count -3 arrives as the float -3.0.
  MctlRequestAction(&task, 0x8000 | 2100, 3, 4, -3);
  EXPECT_EQ(owner.notified, 1);  // posted as a motion request
  EXPECT_EQ(int32_t(owner.actionId), 2100);
  EXPECT_EQ(int32_t(owner.requestFlag), 1);
  EXPECT_EQ(owner.requestTime, -3.0f);
  EXPECT_EQ(task.requestState, kRequestStateDirect);
  EXPECT_EQ(task.rampFactor, 0.0f);
  // Without an owner the five words are written through the references and
  // nothing is notified.
  task.actor = nullptr;
  task.requestState = 7;
  task.rampFactor = 0.5f;
  MctlRequestAction(&task, 2300, 5, 6, -3);
  // The count is still 1 from the first request, so this second one reached the owner's fields
  // purely through the pointers taken at construction.
  EXPECT_EQ(owner.notified, 1);
  EXPECT_EQ(int32_t(owner.actionId), 2300);
  EXPECT_EQ(int32_t(owner.actionSubState), 5);
  EXPECT_EQ(int32_t(owner.actionParam), 6);
  EXPECT_EQ(owner.requestTime, -3.0f);
  EXPECT_EQ(owner.requestTimeCopy, -3.0f);
  EXPECT_EQ(task.requestState, kRequestStateDirect);
  EXPECT_EQ(task.rampFactor, 0.0f);
  // A null task must be accepted and ignored; returning from the call is the whole check.
  MctlRequestAction(nullptr, 1, 1, 1, 1);
}

TEST_F(MotionTest, OwnedObjectGoesWithTheTask) {
  struct Owned : MctlOwnedObject {
    // The count lives outside the object, because it has to be read after the object is gone.
    explicit Owned(int* d) : deaths(d) {}
    ~Owned() override { ++*deaths; }
    int* deaths;
  };
  int deaths = 0;
  TaskMCTL* task = NewHeapObject<TaskMCTL>(nullptr, nullptr);
  task->ownedObject = NewHeapObject<Owned>(&deaths);
  // Flag 0 runs the clean-up but keeps the task's block, so ownedObject can still be read below.
  // The block is then freed by hand.
  DestroyTaskMCTL(task, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(task->ownedObject, nullptr);
  HeapFree(task, kAllocObject);
}

// ---------------------------------------------------------------------------
// Root-height scaling.

class RootHeightTest : public MotionTest {
 protected:
  // Motion mode 0 is what lets AdjustRootHeight scale at all; in mode 3 the height passes through
  // untouched. The owner is declared ahead of the task because the task's constructor takes
  // pointers into it.
  RootHeightTest() : task(&owner, nullptr) { owner.motionMode = 0; }
  CountingObject owner;
  TaskMCTL task;
};

TEST_F(RootHeightTest, AMovingObjectKeepsItsHeightAndItsFields) {
  owner.motionMode = 3;
  owner.bodyScale = 2.0f;
  // The body scale of 2 has no effect and blendTime stays 0, so the mode is tested before the
  // blend is advanced or a scale is stored.
  EXPECT_EQ(AdjustRootHeight(&task, 80.0f), 80.0f);
  EXPECT_EQ(task.blendTime, 0.0f);
  EXPECT_EQ(task.heightScale, 1.0f);
  EXPECT_EQ(AdjustRootHeight(nullptr, 3.0f), 3.0f);
}

TEST_F(RootHeightTest, BlendIsHalfwayAtHalfItsDuration) {
  task.blendDuration = 4.0f;
  task.blendTime = 2.0f;
  task.heightScaleFrom = 1.0f;
  task.heightScaleTarget = 3.0f;
  // Passing the target already stored continues the running blend. The value is from + (target -
  // from) * time / duration = 1 + 2 * 2 / 4 = 2.
  EXPECT_FLOAT_EQ(BlendHeightScale(&task, 3.0f), 2.0f);
  // A new target restarts the blend from the current scale, one step in.
  task.heightScale = 2.0f;
  // The argument 5 differs from the stored target 3, which triggers the restart. The blend then
  // runs from the current scale 2 over the remaining difference of 3, still with duration 4, and
  // the first step is already counted in the returned value.
  const float s = BlendHeightScale(&task, 5.0f);
  EXPECT_EQ(task.heightScaleTarget, 5.0f);
  EXPECT_EQ(task.heightScaleFrom, 2.0f);
  EXPECT_EQ(task.blendTime, gDisplayTiming.frameStep * phaseRate);
  EXPECT_FLOAT_EQ(s, 2.0f + 3.0f * task.blendTime / 4.0f);
  // A blend past its end snaps to the target and goes idle.
  task.blendTime = 5.0f;
  task.blendDuration = 4.5f;
  task.heightScaleTarget = 5.0f;
  // Time 5 is past the duration 4.5. The target is unchanged, so there is no restart, and the
  // result is 5 exactly instead of a value extrapolated beyond it.
  EXPECT_EQ(BlendHeightScale(&task, 5.0f), 5.0f);
}

TEST_F(RootHeightTest, TargetsByPath) {
  Actor partner;
  partner.bodyScale = 1.5f;
  partner.scaleE = 2.0f;
  owner.partner = &partner;
  owner.bodyScale = 1.25f;
  owner.scaleE = 0.8f;
  // Blends are off: the target applies at once.
  task.blendDuration = 0.5f;
  struct Case {
    const char* path;
    // The first two numbers go into the task and the last two into the owner's control record;
    // together they select whose scale is used. An index of -1 and an index whose table entry
    // holds no actor are treated alike.
    int32_t followByIndex, followIndex, unit, followPartner;
    float expectedScale;
  };
  for (const Case c :
       {Case{"own", 0, -1, 0, 0, 1.25f * 0.8f}, Case{"unit", 0, -1, 1, 0, 1.0f},
        Case{"partner", 0, -1, 0, 1, 2.0f * 1.5f}, Case{"index -1 falls to the partner", 1, -1, 0, 0, 3.0f},
        Case{"index 9 falls to the partner", 1, 9, 0, 0, 3.0f}}) {
    // All four selectors are written on each pass, so no case inherits a setting from the one
    // before it.
    task.followByIndex = c.followByIndex;
    task.followIndex = c.followIndex;
    owner.controlRecord[kUnitHeightScale] = c.unit;
    owner.controlRecord[kFollowPartner] = c.followPartner;
    // The scale is the chosen actor's bodyScale times its scaleE. For the partner that is 1.5 *
    // 2.0 = 3, so a height of 100 becomes 300 and heightScale keeps the 3.
    EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 100.0f), 100.0f * c.expectedScale) << c.path;
    EXPECT_FLOAT_EQ(task.heightScale, c.expectedScale) << c.path;
  }
  // Neither an indexed actor nor a partner: 1.0.
  owner.partner = nullptr;
  task.followByIndex = 1;
  task.followIndex = 4;
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 100.0f), 100.0f);
  // The indexed actor wins over the partner.
  Actor indexed;
  indexed.bodyScale = 2.0f;
  indexed.scaleE = 2.0f;
  // Entry 4 was empty for the check above and now holds an actor with scale 2 * 2 = 4, so the same
  // index turns a height of 10 into 40.
  SetActorTableEntry(4, &indexed);
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 10.0f), 40.0f);
  // The actor table outlives this test while the actor is a local, so the entry must be cleared or
  // later lookups would follow a dangling pointer.
  SetActorTableEntry(4, nullptr);
}

TEST_F(RootHeightTest, PivotPathScalesAboutTheBaseAndBlendsIntoIt) {
  owner.controlRecord[kHeightFromBody] = 1;
  owner.bodyScale = 2.0f;
  owner.scaleE = 1.0f;
  task.blendDuration = 0.5f;
  // Positive base and positive scaled height.
  task.heightBase = 10.0f;
  // Only the distance above the base is scaled: 2 * (30 - 10) + 10 = 50, where plain scaling would
  // give 60.
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 30.0f), 2.0f * 20.0f + 10.0f);
  // Negative base with the height below it: five frames of blend, then the
  // pivot value.
  task.heightBase = -10.0f;
  const float y = -20.0f;
  // The pivot value is 2 * (-20 + 10) - 10 = -30, while plain scaling gives -40. The blend has to
  // cover that gap of 10 without a jump.
  const float v = 2.0f * (y + 10.0f) - 10.0f;
  const float scaled = 2.0f * y;
  for (int frame = 1; frame <= kBaseBlendFrames; ++frame) {
    // The weight u grows by kBaseBlendStep per call and moves the result from the plain value
    // towards the pivot value; at u = 0.5 it would be -35. Each AdjustRootHeight call counts as
    // one frame, so an extra call inside the loop would shift all later expectations.
    const float u = kBaseBlendStep * (kBlendIdle - float(kBaseBlendFrames - frame));
    EXPECT_NEAR(AdjustRootHeight(&task, y), (1.0f - u) * scaled + u * v, 1e-4f) << frame;
  }
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, y), v);
  // The flag stays set once the countdown has reached 0. That combination marks a finished blend,
  // and a further call answers the pivot value directly.
  EXPECT_EQ(task.baseBlendActive, 1);
  EXPECT_EQ(task.baseBlendCountdown, 0);
}

TEST_F(RootHeightTest, RampSinksTheBodyAndAnswersVAtHeightZero) {
  owner.controlRecord[kHeightRamp] = 1;
  owner.scaleE = 1.0f;
  owner.bodyScale = 1.0f;
  task.requestState = 5;
  task.blendDuration = 0.5f;
  const HeightRampRow& row = kHeightRampRows[1];
  // c is the part of the height that takes the scale; the rest, height - c, is added unscaled.
  // Request state 5 selects row 1 with the fixed kDeepRampFactor, so the task's own rampFactor
  // plays no part here.
  const float c = kDeepRampFactor * -(row.termA + row.termB);
  const float v = c * 1.0f + (100.0f - c);
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 100.0f), v);
  // The stored scale is worked back from the result as v divided by the input height. Height 0
  // cannot be divided by, which is why the next case stores the plain scale 1 * 1 instead.
  EXPECT_FLOAT_EQ(task.heightScale, v / 100.0f);
  // At height 0 the plain target is the effective scale and v comes back.
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 0.0f), c * 1.0f + (0.0f - c));
  EXPECT_FLOAT_EQ(task.heightScale, 1.0f);
  // Below request state 5 the first row with the task's own factor.
  task.requestState = 2;
  task.rampFactor = 0.5f;
  const float c0 = 0.5f * -(kHeightRampRows[0].termA + kHeightRampRows[0].termB);
  EXPECT_FLOAT_EQ(AdjustRootHeight(&task, 50.0f), c0 * 1.0f + (50.0f - c0));
}

// ---------------------------------------------------------------------------
// Motion holder set-up.

TEST_F(MotionTest, MotionHolderStartsFromTheSkeleton) {
  MotionRig rig;
  TaskMoHo* moho = rig.moho;
  EXPECT_EQ(moho->tag, kTagMoHo);
  EXPECT_EQ(moho->payload, moho);
  EXPECT_EQ(moho->jointCount, kMoHoJointCount);
  // ConstructTaskMoHo is given just the list root, so it finds both tasks by searching. They must
  // therefore be appended before the holder is built, as the rig does.
  EXPECT_EQ(moho->motionControl, rig.mctl);
  EXPECT_EQ(moho->command, rig.cmmd);
  EXPECT_EQ(moho->snapToTarget, 0u);
  EXPECT_EQ(moho->finishRotation, 0u);
  EXPECT_EQ(moho->suspendOutput, 0u);
  EXPECT_EQ(moho->spareHalf, 0u);
  EXPECT_EQ(moho->blendTranslation, 1u);
  EXPECT_EQ(moho->skeletonMode, kMoHoSkeletonMode);
  // Bone A exists: skeleton kind 2.
  EXPECT_EQ(moho->skeletonKind, 2);
  for (int i = 0; i < moho->jointCount; ++i) {
    const MoHoJoint& j = rig.joint(i);
    EXPECT_EQ(j.pendingRotationDuration, 0.0f);
    EXPECT_EQ(j.pendingTranslationDuration, 0.0f);
    // This is a pointer into the model's own array, not a copy, so the model must outlive the
    // holder. Joint i meets bone i because the rig's bones are in table order.
    EXPECT_EQ(j.boneMatrix, &rig.model.localMatrices[i]);
    // The rest matrix's last row is the bone's position.
    EXPECT_EQ(j.restMatrix.at(3, 0), float(i));
    EXPECT_EQ(j.restMatrix.at(3, 1), 2.0f * float(i));
    // Mode 1 keeps no compact kind; joints 15 and 19 are free.
    EXPECT_NE(j.kind, 10);
    EXPECT_NE(j.kind, 14);
  }
  EXPECT_EQ(rig.joint(15).kind, 23);
  EXPECT_EQ(rig.joint(19).kind, 23);
  // Twist key modes: upper arms and thighs 1, forearms 2 (skeleton kind 2).
  for (int i : {6, 10, 13, 17}) EXPECT_EQ(rig.joint(i).keyMode, 1) << i;
  for (int i : {7, 11}) EXPECT_EQ(rig.joint(i).keyMode, 2) << i;
  // Named bones in their store order.
  for (uint32_t k = 0; k < kNamedBoneCount; ++k) {
    // The expected index is the name's slot in the bone table, which equals the bone index in this
    // rig. A name that is not in the table leaves -1, the same answer the model gives.
    int32_t expected = -1;
    for (uint32_t slot = 0; slot < kBoneMapSlots; ++slot)
      if (std::string(kBoneNameTable[slot]) == kNamedBoneNames[k]) expected = int32_t(slot);
    // Names are listed in one order and stored in another: kNamedBoneStoreOrder[k] is the position
    // in namedBone that receives the k-th name.
    EXPECT_EQ(moho->namedBone[kNamedBoneStoreOrder[k]], expected) << k;
  }
}

TEST_F(MotionTest, SkeletonKindAndKeyModesFollowTheBonesThatExist) {
  struct Case {
    std::vector<std::string> missing;
    int32_t skeletonKind;
    uint8_t armKeyMode, thighKeyMode, forearmKeyMode;
  };
  // Bone A gives skeleton kind 2, bone B alone gives 1 and neither gives 0. The forearm key mode
  // equals that kind in all five rows. Removing D clears just the arm mode and removing C just the
  // thigh mode.
  for (const Case& c :
       {Case{{}, 2, 1, 1, 2}, Case{{kBoneNameA}, 1, 1, 1, 1}, Case{{kBoneNameA, kBoneNameB}, 0, 1, 1, 0},
        Case{{kBoneNameD}, 2, 0, 1, 2}, Case{{kBoneNameC}, 2, 1, 0, 2}}) {
    std::vector<std::string> names = AllBoneNames();
    // Erasing a name moves the later bones down by one, so bone indices no longer equal table
    // slots. The checks below go by joint number, which does not move.
    for (const std::string& m : c.missing) std::erase(names, m);
    MotionRig rig(names);
    EXPECT_EQ(rig.moho->skeletonKind, c.skeletonKind);
    EXPECT_EQ(rig.joint(6).keyMode, c.armKeyMode);
    EXPECT_EQ(rig.joint(13).keyMode, c.thighKeyMode);
    EXPECT_EQ(rig.joint(7).keyMode, c.forearmKeyMode);
  }
}

TEST_F(MotionTest, ModeThreeMakesTheAnklesCompact) {
  MotionRig rig;
  // Running the joint set-up again on a finished holder replaces the kinds from the first run:
  // joints 15 and 19 change from 23 to 14.
  InitMoHoJoints(rig.moho, 3);
  EXPECT_EQ(rig.joint(15).kind, 14);
  EXPECT_EQ(rig.joint(19).kind, 14);
  EXPECT_EQ(rig.joint(16).kind, 10);  // the toes keep the table's compact kind
}

TEST_F(MotionTest, BonelessJointsAndMissingNamedBones) {
  std::vector<std::string> names = AllBoneNames();
  // Joint 9 (right shoulder) has no bone, nor does named bone 4.
  std::erase(names, std::string(kBoneNameTable[9]));
  std::erase(names, std::string("LeftToeBase"));
  MotionRig rig(names);
  Matrix4 identity;
  MatrixIdentity(&identity);
  const MoHoJoint& j = rig.joint(9);
  // A joint without a bone points at the model's root matrix instead of null, so code that follows
  // boneMatrix needs no special case for it.
  EXPECT_EQ(j.boneMatrix, &rig.model.rootMatrix);
  for (int e = 0; e < 16; ++e) {
    EXPECT_EQ(j.restMatrix.m[e], identity.m[e]);
    EXPECT_EQ(rig.moho->defaultRotation[9].m[e], identity.m[e]);
  }
  // namedBone[4] is missing: reference matrices 2 and 4 both stay identity.
  EXPECT_EQ(rig.moho->namedBone[4], -1);
  for (int e = 0; e < 16; ++e) {
    EXPECT_EQ(rig.moho->referenceMatrix[2].m[e], identity.m[e]);
    EXPECT_EQ(rig.moho->referenceMatrix[4].m[e], identity.m[e]);
  }
}

TEST_F(MotionTest, ReferenceMatricesCopyTheNamedBonesLocalMatrices) {
  std::vector<std::string> names = AllBoneNames();
  // A temporary model with the same names supplies the left hand's index. The rig's model gives
  // the same answer, since the index depends on nothing but the name list.
  BoneModel& probe = *new BoneModel(names);
  const int32_t leftHand = probe.FindBoneByName("LeftHand");
  delete &probe;
  MotionRig rig(names);
  // The rig's model: rebuild the holder after marking the left hand.
  rig.model.localMatrices[leftHand].at(3, 0) = 42.0f;
  // The first set-up ran while the local matrices were still identities, so it has to run again to
  // pick up the 42.
  InitMoHoFromSkeleton(rig.moho, kMoHoSkeletonMode);
  EXPECT_EQ(rig.moho->referenceMatrix[0].at(3, 0), 42.0f);  // namedBone[0] is the left hand
}

TEST_F(MotionTest, HolderWithoutArraysHasNoJoints) {
  // More joint records than the heap holds.
  TaskBase root(0);
  void* storage = AllocHeapBlock(sizeof(TaskMoHo), kAllocObject);
  // The holder's own block must be obtained first, so that the failure tested below is that of its
  // arrays.
  ASSERT_NE(storage, nullptr);
  TaskMoHo* moho = ConstructTaskMoHo(storage, &root, 100000, 1);
  EXPECT_EQ(moho->joints, nullptr);
  EXPECT_EQ(moho->poseBuffer, nullptr);
  // The count falls to 0 instead of keeping the 100000 asked for. Loops over the joints then never
  // touch the null array.
  EXPECT_EQ(moho->jointCount, 0);
  UpdateTaskMoHo(moho);  // no work, no fault
  DeleteTaskMoHo(moho, 1);
}

TEST_F(MotionTest, DeletingWithoutTheFreeFlagKeepsTheBlockAndFreesTheArrays) {
  TaskBase root(0);
  void* storage = AllocHeapBlock(sizeof(TaskMoHo), kAllocObject);
  TaskMoHo* moho = ConstructTaskMoHo(storage, &root, kMoHoJointCount, 1);
  ASSERT_NE(moho->joints, nullptr);
  DeleteTaskMoHo(moho, 0);
  // Flag 0 leaves the block in place, so the cleared pointers can be read here, and the test frees
  // the storage itself afterwards.
  EXPECT_EQ(moho->joints, nullptr);
  EXPECT_EQ(moho->poseBuffer, nullptr);
  HeapFree(storage, kAllocObject);
}

TEST_F(MotionTest, TranslationStartAndTolerance) {
  MoHoJoint j{};
  InitMoHoJoint(&j);
  j.translationPrevious = Vector4{0, 0, 0, 1};
  // The previous position is zero, so these components are the differences themselves: kBlendIdle
  // is the tolerance on x and z, kRoundScale the one on y.
  j.translationTarget = Vector4{kBlendIdle, kRoundScale, kBlendIdle, 1};
  // A difference exactly equal to the tolerance does not count.
  EXPECT_EQ(VecDiffersBeyondTolerance(j.translationPrevious, j.translationTarget), 0);
  // Exceeding the tolerance on one axis is enough; x and z still sit exactly on theirs.
  j.translationTarget.y = kRoundScale * 2.0f;
  EXPECT_EQ(VecDiffersBeyondTolerance(j.translationPrevious, j.translationTarget), 1);
  j.translationDuration = 0.0f;
  StartJointTranslation(&j, 0.0f);
  EXPECT_EQ(j.translationDuration, 1.0f);        // a jump switches at the end
  EXPECT_EQ(j.translationTarget.x, kBlendIdle);  // horizontal scale 0 leaves the target
  StartJointTranslation(&j, 2.0f);
  EXPECT_EQ(j.translationTarget.x, 2.0f * kBlendIdle);
  // The factor 2 here is left from the assignment further up, not from the horizontal scale:
  // StartJointTranslation scales x and leaves y alone.
  EXPECT_EQ(j.translationTarget.y, 2.0f * kRoundScale);
  // A long transition stays as it is; play mode 1 never turns 0 into 1.0.
  j.translationDuration = kEndLimit + 1.0f;
  StartJointTranslation(&j, 0.0f);
  EXPECT_EQ(j.translationDuration, kEndLimit + 1.0f);
  // The play mode is global state. The fixture's destructor sets it back to 0, so the change does
  // not reach other tests.
  GameModeWord = 1;
  j.translationDuration = 0.0f;
  StartJointTranslation(&j, 0.0f);
  EXPECT_EQ(j.translationDuration, 0.0f);
}

TEST_F(MotionTest, ResumingOutputClearsBothWords) {
  MotionRig rig;
  rig.moho->spareHalf = 5;
  rig.moho->suspendOutput = 1;
  rig.moho->ResumeMoHoOutput();
  EXPECT_EQ(rig.moho->spareHalf, 0u);
  EXPECT_EQ(rig.moho->suspendOutput, 0u);
}

}  // namespace
