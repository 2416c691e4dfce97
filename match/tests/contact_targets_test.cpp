// The contact target task 'CNSP' and the limb locks 'CFLk' / 'CeFL'.
#include <gtest/gtest.h>

#include "engine/math/matrix.h"
#include "match/contacts/task_cflk.h"
#include "match/contacts/task_cnsp.h"
#include "match/fighter/task_sync.h"
#include "match/ik/task_ikte.h"
#include "match/match_scene_data.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_lmog.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/pose_model.h"

namespace {

using fighter_test::FighterTest;
using pose_test::BoneSpec;
using pose_test::PoseModel;

// Builds a skeleton in which each contact slot has a base bone under the hips and a reach bone
// under that base. With four slots this gives nine bones: hips 0, then base and reach at 1 and 2,
// 3 and 4, 5 and 6, 7 and 8.
std::vector<BoneSpec> LimbBones() {
  std::vector<BoneSpec> bones{{"Hips", -1}};
  for (uint32_t s = 0; s < kContactSlotCount; ++s) {
    bones.push_back({ReachBaseBoneNames[s], 0});
    // The argument is evaluated before the push, so size() already counts the base bone added just
    // above and size() - 1 is that bone's index. For slot 0 the size is 2, which gives parent 1.
    bones.push_back({ReachBoneNames[s], int32_t(bones.size()) - 1});
  }
  return bones;
}

void ExpectVector(const Vector4& v, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
  EXPECT_FLOAT_EQ(v.w, w);
}

// Matched against the target's actionParam, not its place in the actor table. The tests expect
// table index 6 in targetSlot, so an id stored unresolved would show at once.
constexpr int32_t kTargetId = 4321;
constexpr int32_t kSpotBone = 5;    // the target's bone of bone slot 2
constexpr int32_t kSlot33Bone = 3;  // the target's bone of bone slot 33

// An owner and a target fighter in one sync group. The owner has the solver and a contact task
// without spots; the target has the bone map and a contact task with four spots. No partner is
// set, so a test that needs the partner path assigns owner_.partner itself.
class ContactTargetTest : public FighterTest {
 protected:
  ContactTargetTest() {
    owner_.skeletonModel = &ownerModel_;
    target_.skeletonModel = &targetModel_;
    owner_.tableIndex = 0;
    target_.tableIndex = 6;
    SetActorTableEntry(0, &owner_);
    SetActorTableEntry(6, &target_);
    target_.actionParam = kTargetId;
    target_.bodyScale = 2.0f;

    // Spot 0 is left at its defaults, because an idle slot also reports spot index 0 and a started
    // contact could not be told from it. The usable spots below carry spotUsable 0.
    spots_[1] = ContactSpot{.boneSlot = 2, .spotUsable = 0, .spotOffset = {1.0f, 2.0f, 3.0f, 1.0f}};
    spots_[2] = ContactSpot{.boneSlot = -1, .spotUsable = 0, .spotOffset = {0.0f, 0.0f, 0.0f, 1.0f}};
    // The bone slot and offset are ordinary here, so a refusal of this spot can only come from
    // spotUsable being -1.
    spots_[3] = ContactSpot{.boneSlot = 0, .spotUsable = -1, .spotOffset = {0.0f, 0.0f, 0.0f, 1.0f}};
    holder_.spots = spots_;
    holder_.count = 4;

    ikte_ = NewHeapObject<TaskIKTE>(&owner_, nullptr);
    TaskInsertByOrder(&owner_.taskRoot, ikte_, 18);
    cnsp_ = NewHeapObject<TaskCNSP>(&owner_, nullptr);
    TaskInsertByOrder(&owner_.taskRoot, cnsp_, 21);
    ownerSync_ = NewHeapObject<TaskSYNC>(&owner_);
    TaskAppend(&owner_.taskRoot, ownerSync_);

    cmmd_ = NewHeapObject<TaskCMMD>(&targetModel_);
    // The map is filled by hand: bone slot 2 leads to bone 5 and the slot for "none" to bone 3.
    // Two different bones let the frame test tell the two lookups apart.
    cmmd_->boneIndex[2] = kSpotBone;
    cmmd_->boneIndex[kBoneMapSlotNone] = kSlot33Bone;
    TaskAppend(&target_.taskRoot, cmmd_);
    targetCnsp_ = NewHeapObject<TaskCNSP>(&target_, &holder_);
    TaskAppend(&target_.taskRoot, targetCnsp_);
    targetSync_ = NewHeapObject<TaskSYNC>(&target_);
    TaskAppend(&target_.taskRoot, targetSync_);
    // Target ids are looked up among the members of the owner's sync group, so both sync tasks
    // must exist and be joined before a test passes kTargetId.
    JoinSyncGroups(ownerSync_, targetSync_);
  }
  // The models are fixture members, not heap objects of the actors. The links are cut here, before
  // member destruction starts, so the actors' destructors see no model.
  ~ContactTargetTest() override {
    owner_.skeletonModel = nullptr;
    target_.skeletonModel = nullptr;
  }

  PoseModel ownerModel_{LimbBones()};
  PoseModel targetModel_{LimbBones()};
  Actor owner_, target_;
  ContactSpot spots_[4]{};
  ContactSpotHolder holder_;
  TaskIKTE* ikte_ = nullptr;
  TaskCNSP* cnsp_ = nullptr;
  TaskCNSP* targetCnsp_ = nullptr;
  TaskCMMD* cmmd_ = nullptr;
  TaskSYNC* ownerSync_ = nullptr;
  TaskSYNC* targetSync_ = nullptr;
  const Vector4 offset_{0.5f, 0.25f, 0.125f, 1.0f};
};

TEST_F(ContactTargetTest, ANewTaskIsIdleAndKnowsItsReachBones) {
  EXPECT_EQ(cnsp_->tag, kTagCNSP);
  EXPECT_EQ(cnsp_->payload, cnsp_);
  EXPECT_EQ(GetTaskCNSP(&owner_.taskRoot), cnsp_);
  for (uint32_t s = 0; s < kContactSlotCount; ++s) {
    EXPECT_EQ(cnsp_->spotIndex[s], 0);
    ExpectVector(cnsp_->contactOffset[s], 0, 0, 0, 1);
    EXPECT_EQ(cnsp_->targetSlot[s], -1);
    EXPECT_EQ(cnsp_->reachBone[s], uint16_t(ownerModel_.FindBoneByName(ReachBoneNames[s])));
    EXPECT_EQ(cnsp_->reachBaseBone[s], int16_t(ownerModel_.FindBoneByName(ReachBaseBoneNames[s])));
  }
  EXPECT_EQ(cnsp_->spotTable, nullptr);
  EXPECT_EQ(targetCnsp_->spotTable, spots_);
  EXPECT_EQ(targetCnsp_->spotCount, 4u);
}

// A failed lookup also drops the earlier choice: after 6 was stored, an id that no member has puts
// -1 in the slot. Passing -1 as the id clears it in the same way.
TEST_F(ContactTargetTest, TargetsAreChosenByIdInTheSynchronisedGroup) {
  SetContactTarget(cnsp_, 1, kTargetId);
  EXPECT_EQ(cnsp_->targetSlot[1], 6);
  SetContactTarget(cnsp_, 1, kTargetId + 1);
  EXPECT_EQ(cnsp_->targetSlot[1], -1);
  // The target is chosen again because the slot already holds -1; without this the next call would
  // have nothing to clear.
  SetContactTarget(cnsp_, 1, kTargetId);
  SetContactTarget(cnsp_, 1, -1);
  EXPECT_EQ(cnsp_->targetSlot[1], -1);
  SetContactTarget(cnsp_, 2, kTargetId);
  ClearContactTarget(cnsp_, 2);
  EXPECT_EQ(cnsp_->targetSlot[2], -1);
}

// The contact adds bit 0x40 to the chain mode and keeps the lower bits, so 0x3 becomes 0x43. The
// chain receives the duration cut to whole units, 12.7 becoming 12.
TEST_F(ContactTargetTest, StartingAContactHandsTheChainOver) {
  ikte_->chainMode[2] = 0x3;
  StartContact(cnsp_, 2, 1, &offset_, 12.7f, kTargetId);
  EXPECT_EQ(cnsp_->spotIndex[2], 1);
  ExpectVector(cnsp_->contactOffset[2], offset_.x, offset_.y, offset_.z, offset_.w);
  EXPECT_EQ(cnsp_->targetSlot[2], 6);
  EXPECT_EQ(ikte_->chainMode[2], 0x43u);
  EXPECT_EQ(ikte_->chains[2].blendDuration, 12.0f);
}

// The target is stored before the spot is checked, so a bad spot still leaves 6 in targetSlot,
// while spot index, offset and chain stay untouched. The cases can share slot 0 because each call
// sets the target anew.
TEST_F(ContactTargetTest, AContactThatCannotBeMadeChangesOnlyTheTargetChoice) {
  struct Case {
    const char* name;
    int32_t id;
    int32_t spot;
    int16_t expectedTarget;
  };
  const Case cases[] = {
      {"no member with the id", kTargetId + 1, 1, -1},
      {"an unusable spot", kTargetId, 3, 6},
      {"a spot past the table", kTargetId, 4, 6},
      {"a negative spot", kTargetId, -2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartContact(cnsp_, 0, c.spot, &offset_, 5.0f, c.id);
    EXPECT_EQ(cnsp_->spotIndex[0], 0);
    ExpectVector(cnsp_->contactOffset[0], 0, 0, 0, 1);
    EXPECT_EQ(cnsp_->targetSlot[0], c.expectedTarget);
    EXPECT_EQ(ikte_->chainMode[0], 0u);
  }
}

// Without the owner's solver there is no chain to hand over: no contact.
TEST_F(ContactTargetTest, WithoutASolverNoContactStarts) {
  // The solver is unlinked after the contact task was built, and that alone must stop a contact.
  // The task therefore has to depend on the owner's current task list when a contact starts.
  TaskUnlink(ikte_);
  StartContact(cnsp_, 0, 1, &offset_, 5.0f, kTargetId);
  EXPECT_EQ(cnsp_->spotIndex[0], 0);
  // With a partner set, the solver is the only thing the channel start lacks, so the refusal below
  // cannot be blamed on a null partner.
  owner_.partner = &target_;
  StartCnspChannel(cnsp_, 0, 1, &offset_, 5.0f);
  EXPECT_EQ(cnsp_->spotIndex[0], 0);
  // There is no value to check here; the call only has to return without a chain to work on.
  EndContact(cnsp_, 0, 3.0f);
  // Once unlinked, the task is no longer reached through the owner's list, so the test has to
  // delete it itself.
  DeleteTask(ikte_, 1);
}

// EndContact does not look at whether the slot holds a contact. It removes bit 0x40 and keeps the
// rest, 0x47 becoming 0x7, and sets the blend duration to 8.9 cut to 8.
TEST_F(ContactTargetTest, EndingAnIdleSlotStillReblendsTheChain) {
  ikte_->chainMode[3] = 0x47;
  EndContact(cnsp_, 3, 8.9f);
  EXPECT_EQ(ikte_->chainMode[3], 0x7u);
  EXPECT_EQ(ikte_->chains[3].blendDuration, 8.0f);
  EXPECT_EQ(cnsp_->spotIndex[3], 0);
}

// Slots are signed, so both ends need a check: -1 lies just below the range and 4 just above it.
// Even for a refused slot GetContactPoint writes its output, the point (0, 0, 0, 1).
TEST_F(ContactTargetTest, SlotsOutsideTheFourAreRefused) {
  for (int32_t slot : {-1, 4, 1000}) {
    StartContact(cnsp_, slot, 1, &offset_, 5.0f, kTargetId);
    StartCnspChannel(cnsp_, slot, 1, &offset_, 5.0f);
    EndContact(cnsp_, slot, 5.0f);
    SetContactTarget(cnsp_, slot, kTargetId);
    Vector4 p;
    GetContactPoint(&p, cnsp_, slot);
    ExpectVector(p, 0, 0, 0, 1);
  }
  for (uint32_t m : ikte_->chainMode) EXPECT_EQ(m, 0u);
}

// A spot's frame: its offset scaled by the target's body, then the world
// matrix of the bone its bone slot names; bone slot -1 is slot 33.
TEST_F(ContactTargetTest, SpotFramesFollowTheBoneSlots) {
  // Row 3 of a matrix holds its translation. Spot 1 has offset (1, 2, 3) and the target's body
  // scale is 2, so the bone's position is moved by (2, 4, 6). An unscaled offset would give (1, 2,
  // 3).
  Matrix4 m;
  GetSpotMatrix(cnsp_, &m, targetCnsp_, 1);
  const Matrix4& bone = targetModel_.worldMatrices[kSpotBone];
  EXPECT_FLOAT_EQ(m.at(3, 0), 2.0f + bone.at(3, 0));
  EXPECT_FLOAT_EQ(m.at(3, 1), 4.0f + bone.at(3, 1));
  EXPECT_FLOAT_EQ(m.at(3, 2), 6.0f + bone.at(3, 2));
  GetSpotMatrix(cnsp_, &m, targetCnsp_, 2);
  // Spot 2 has a zero offset, so its frame lies exactly on bone 3, which the map gives for "none".
  EXPECT_FLOAT_EQ(m.at(3, 2), targetModel_.worldMatrices[kSlot33Bone].at(3, 2));
  Matrix4 identity;
  MatrixIdentity(&identity);
  GetSpotMatrix(cnsp_, &m, cnsp_, 1);  // a task without spots
  EXPECT_EQ(std::memcmp(&m, &identity, sizeof(Matrix4)), 0);
  GetSpotMatrix(cnsp_, &m, targetCnsp_, 9);  // past the spots
  EXPECT_EQ(std::memcmp(&m, &identity, sizeof(Matrix4)), 0);
}

// The contact point is the offset carried through the spot's frame, minus the vector from the base
// bone to the reach bone. It is thus where the base bone must be for the reach bone to meet the
// spot, if the limb keeps its present pose.
TEST_F(ContactTargetTest, TheContactPointTakesTheReachOff) {
  StartContact(cnsp_, 1, 1, &offset_, 5.0f, kTargetId);
  Vector4 p;
  GetContactPoint(&p, cnsp_, 1);
  Matrix4 m;
  GetSpotMatrix(cnsp_, &m, targetCnsp_, 1);
  Vector4 spot;
  TransformVectorByTransposeInto(&spot, m, offset_);
  const Matrix4& r = ownerModel_.worldMatrices[cnsp_->reachBone[1]];
  const Matrix4& b = ownerModel_.worldMatrices[cnsp_->reachBaseBone[1]];
  ExpectVector(p, spot.x - (r.at(3, 0) - b.at(3, 0)), spot.y - (r.at(3, 1) - b.at(3, 1)),
               spot.z - (r.at(3, 2) - b.at(3, 2)), spot.w);
  // Without a chosen target the partner's spots are used with this slot's
  // spot index.
  cnsp_->targetSlot[1] = -1;
  Vector4 none;
  // With neither a target nor a partner, the result falls back to the origin point.
  GetContactPoint(&none, cnsp_, 1);
  ExpectVector(none, 0, 0, 0, 1);
  // The partner is the same actor as the earlier target and the slot still holds spot 1, so both
  // routes must give the same point.
  owner_.partner = &target_;
  Vector4 viaPartner;
  GetContactPoint(&viaPartner, cnsp_, 1);
  ExpectVector(viaPartner, p.x, p.y, p.z, p.w);
}

// Only the contact task's own slot data is cleared. The chain keeps bit 0x40, so a caller that
// also wants the chain released has to call EndContact, which works on an idle slot too. The reach
// bones are kept, since they belong to the skeleton and not to a contact.
TEST_F(ContactTargetTest, ResettingTheSlotsLeavesTheChains) {
  StartContact(cnsp_, 0, 1, &offset_, 5.0f, kTargetId);
  cnsp_->ResetContactSlots();
  Vector4 p;
  GetContactPoint(&p, cnsp_, 0);
  ExpectVector(p, 0, 0, 0, 1);
  EXPECT_EQ(cnsp_->targetSlot[0], -1);
  EXPECT_EQ(ikte_->chainMode[0], 0x40u);
  EXPECT_EQ(cnsp_->reachBone[0], uint16_t(ownerModel_.FindBoneByName(ReachBoneNames[0])));
}

// A channel start moves the slot's current spot, offset and duration into the previous fields
// before storing the new ones. The task keeps the full 12.7 while the chain gets 12. The partner
// is used directly, so targetSlot remains -1.
TEST_F(ContactTargetTest, APartnerContactKeepsThePreviousValues) {
  owner_.partner = &target_;
  const Vector4 second{9.0f, 8.0f, 7.0f, 1.0f};
  StartCnspChannel(cnsp_, 1, 1, &offset_, 12.7f);
  EXPECT_EQ(ikte_->chains[1].blendDuration, 12.0f);
  EXPECT_EQ(ikte_->chainMode[1], 0x40u);
  EXPECT_EQ(cnsp_->channelActive[1], 1u);
  EXPECT_FLOAT_EQ(cnsp_->duration[1], 12.7f);
  StartCnspChannel(cnsp_, 1, 2, &second, 3.0f);
  EXPECT_EQ(cnsp_->spotIndex[1], 2);
  EXPECT_EQ(cnsp_->previousSpotIndex[1], 1);
  ExpectVector(cnsp_->previousOffset[1], offset_.x, offset_.y, offset_.z, offset_.w);
  ExpectVector(cnsp_->contactOffset[1], second.x, second.y, second.z, second.w);
  EXPECT_FLOAT_EQ(cnsp_->previousDuration[1], 12.7f);
  EXPECT_EQ(cnsp_->targetSlot[1], -1);
  // An unusable spot changes nothing.
  StartCnspChannel(cnsp_, 1, 3, &offset_, 1.0f);
  // If the values were moved before the spot check, the refused start would leave 2 in
  // previousSpotIndex instead of 1.
  EXPECT_EQ(cnsp_->spotIndex[1], 2);
  EXPECT_EQ(cnsp_->previousSpotIndex[1], 1);
}

// The return value tells whether there was an actor to reset: 0 for null, 1 otherwise.
TEST_F(ContactTargetTest, ResettingTheActorEndsEverySlot) {
  EXPECT_EQ(ResetIkAndContacts(nullptr), 0);
  StartContact(cnsp_, 0, 1, &offset_, 5.0f, kTargetId);
  // Chain 2 has no contact, so its cleared target row shows that the reset reaches chains beyond
  // those in use.
  ikte_->chains[2].targetRow = {5, 5, 5, 5};
  EXPECT_EQ(ResetIkAndContacts(&owner_), 1);
  EXPECT_EQ(cnsp_->spotIndex[0], 0);
  EXPECT_EQ(ikte_->chainMode[0], 0u);
  EXPECT_EQ(ikte_->chains[0].blendDuration, 0.0f);
  ExpectVector(ikte_->chains[2].targetRow, 0, 0, 0, 1);
}

// --- limb locks ----------------------------------------------------------------

class LimbLockTest : public FighterTest {
 protected:
  LimbLockTest() {
    lmog_ = NewHeapObject<TasklMoG>(&actor_);
    lmog_->skeleton = &model_;
    // The last digit of each role serves as its joint: 27, 28, 31, 32, 20 and 24 give 7, 8, 1, 2,
    // 0 and 4. All six differ and fit the ten bones of the model.
    for (uint32_t role : {27u, 28u, 31u, 32u, 20u, 24u}) lmog_->slotSkeletonJoint[role] = int32_t(role % 10);
    TaskAppend(&actor_.taskRoot, lmog_);
    ikte_ = NewHeapObject<TaskIKTE>(&actor_, lmog_);
    TaskAppend(&actor_.taskRoot, ikte_);
    cflk_ = NewHeapObject<TaskCFLk>(&actor_, lmog_, ikte_);
    TaskInsertByOrder(&actor_.taskRoot, cflk_, 19);
  }
  // The blender only borrows the model, which is a fixture member, so the link is cut before the
  // actor and its tasks go.
  ~LimbLockTest() override { lmog_->skeleton = nullptr; }

  // Gives the world position the lock code is expected to pin for a role. Only the six roles
  // mapped in the constructor are meaningful here.
  Vector4 BoneOfRole(uint32_t role) {
    const Matrix4& w = model_.worldMatrices[lmog_->slotSkeletonJoint[role]];
    return {w.at(3, 0), w.at(3, 1), w.at(3, 2), w.at(3, 3)};
  }

  PoseModel model_{std::vector<BoneSpec>(10, BoneSpec{"b", -1})};
  Actor actor_;
  TasklMoG* lmog_ = nullptr;
  TaskIKTE* ikte_ = nullptr;
  TaskCFLk* cflk_ = nullptr;
};

TEST_F(LimbLockTest, ANewTaskHasFourFreeLocks) {
  EXPECT_EQ(cflk_->tag, kTagCFLk);
  for (const LimbLock& l : cflk_->locks) {
    EXPECT_EQ(l.lockState, 0);
    ExpectVector(l.pinA, 0, 0, 0, 1);
    ExpectVector(l.pinB, 0, 0, 0, 1);
  }
}

// With the side flag set, requests 0 and 1 trade locks, and so do 2 and 3; request 3 then takes
// lock 2. Without the flag a request takes the lock of its own number.
TEST_F(LimbLockTest, RequestsTakeLocksAndTheSideFlagSwapsThePairs) {
  struct Case {
    int32_t sideFlag;
    uint32_t request;
    uint32_t lock;
  };
  const Case cases[] = {{0, 0, 0}, {0, 3, 3}, {1, 1, 0}, {1, 0, 1}, {1, 3, 2}, {1, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // All cases run on one fixture, so locks, chain modes and requests are cleared each time; a
    // lock left from the case before would spoil the check that exactly one is taken.
    InitLimbLocks(cflk_);
    for (uint32_t& m : ikte_->chainMode) m = 0;
    for (int32_t& r : actor_.limbLockRequest) r = 0;
    actor_.sideFlag = c.sideFlag;
    actor_.limbLockRequest[c.request] = 1;
    cflk_->Visit();
    for (uint32_t k = 0; k < kLimbLockCount; ++k) {
      EXPECT_EQ(cflk_->locks[k].lockState, k == c.lock ? 1 : 0) << k;
      EXPECT_EQ(ikte_->chainMode[LimbChainKeys[k]], k == c.lock ? kLimbLockChainMode : 0u) << k;
    }
    // The pinned bone follows the lock, not the request: request 1 on the flagged side pins the
    // bone of lock 0.
    const Vector4 pin = BoneOfRole(LimbBoneRoles[c.lock]);
    ExpectVector(cflk_->locks[c.lock].pinA, pin.x, pin.y, pin.z, pin.w);
  }
}

// Lock 0 pins role 27 and also the following role, 28, in pinB. Lock 2 pins role 20 alone, so its
// pinB keeps the initial (0, 0, 0, 1).
TEST_F(LimbLockTest, RolesWithANextBoneHoldItInPinB) {
  actor_.limbLockRequest[0] = 1;              // role 27
  actor_.limbLockRequest[2] = 1;              // role 20
  ikte_->chainMode[LimbChainKeys[0]] = 0x40;  // a contact bit is lost when the lock takes the chain
  UpdateLimbLocks(cflk_);
  const Vector4 next = BoneOfRole(LimbBoneRoles[0] + 1);
  ExpectVector(cflk_->locks[0].pinB, next.x, next.y, next.z, next.w);
  ExpectVector(cflk_->locks[2].pinB, 0, 0, 0, 1);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[0]], kLimbLockChainMode);
}

// An update moves a held lock first and frees it afterwards, so the frame on which the request
// ends still applies the shift. Only x and z count; the 100s in y and w would show up if they were
// used.
TEST_F(LimbLockTest, HeldLocksFollowTheShiftAlsoOnTheirLastFrame) {
  actor_.limbLockRequest[2] = 1;
  UpdateLimbLocks(cflk_);
  // This is a copy by value, so it keeps the positions from the moment of taking while the lock
  // itself moves on.
  const LimbLock taken = cflk_->locks[2];
  actor_.lockShift = {1.0f, 100.0f, 2.0f, 100.0f};
  UpdateLimbLocks(cflk_);
  ExpectVector(cflk_->locks[2].pinA, taken.pinA.x + 1, taken.pinA.y, taken.pinA.z + 2, taken.pinA.w);
  ExpectVector(cflk_->locks[2].pinB, 1, 0, 2, 1);  // never taken, still shifted
  actor_.limbLockRequest[2] = 0;
  // The update does not use the shift up: lockShift still holds its values, so x grows by another
  // 1, to 2 in total, before the lock is freed.
  UpdateLimbLocks(cflk_);
  EXPECT_EQ(cflk_->locks[2].lockState, 0);
  EXPECT_FLOAT_EQ(cflk_->locks[2].pinA.x, taken.pinA.x + 2);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[2]], 0u);
  // A free lock without a request stays as it is.
  UpdateLimbLocks(cflk_);
  EXPECT_FLOAT_EQ(cflk_->locks[2].pinA.x, taken.pinA.x + 2);
}

// The whole mode is compared with 7, not just its low bits. A chain at 0x47 therefore keeps its
// mode and its contact bit, and one at 2 is left alone as well.
TEST_F(LimbLockTest, ResetReleasesChainsInModeSevenOnly) {
  ikte_->chainMode[LimbChainKeys[0]] = 7;     // free lock, chain still 7
  ikte_->chainMode[LimbChainKeys[1]] = 0x47;  // a contact on a locked chain
  ikte_->chainMode[LimbChainKeys[2]] = 2;
  // This state is set by hand while the chain is at 0, so the lock must be freed whatever mode its
  // chain has.
  cflk_->locks[3].lockState = 1;
  ResetLimbLocks(cflk_);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[0]], 0u);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[1]], 0x47u);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[2]], 2u);
  EXPECT_EQ(cflk_->locks[3].lockState, 0);
  ikte_->chainMode[LimbChainKeys[0]] = 7;
  // Mode 1 leaves the chain at 7; mode 0 releases it just as the reset does.
  SetLimbLockMode(cflk_, 1);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[0]], 7u);
  SetLimbLockMode(cflk_, 0);
  EXPECT_EQ(ikte_->chainMode[LimbChainKeys[0]], 0u);
}

// Without the blender's model there is no position to hold.
TEST_F(LimbLockTest, WithoutABlenderModelNoLockIsTaken) {
  lmog_->skeleton = nullptr;
  actor_.limbLockRequest[1] = 1;
  UpdateLimbLocks(cflk_);
  EXPECT_EQ(cflk_->locks[1].lockState, 0);
  // This task has neither blender nor solver, and the actor's request 1 is still set, so the
  // update has to check both pointers before it takes a lock.
  TaskCFLk bare(&actor_, nullptr, nullptr);
  UpdateLimbLocks(&bare);
  EXPECT_EQ(bare.locks[1].lockState, 0);
}

TEST_F(LimbLockTest, TheReleaseTaskClearsTheRequestsAndFreesTheLocks) {
  // Only the actor is passed in, so the release task finds the lock task through it. The lock task
  // must already be in the actor's list at this point, or limbLock stays null.
  TaskCeFL* cefl = ConstructTaskCeFL(AllocHeapBlock(sizeof(TaskCeFL), kAllocObject), &actor_);
  TaskAppend(actor_.taskListC, cefl);
  EXPECT_EQ(cefl->tag, kTagCeFL);
  EXPECT_EQ(cefl->limbLock, cflk_);
  for (int32_t& r : actor_.limbLockRequest) r = 1;
  // This update takes the locks, so the clear below has something to free. Clearing has to free
  // them itself, since no further update runs before the checks.
  UpdateLimbLocks(cflk_);
  ClearLimbLockRequests(cefl);
  for (int32_t r : actor_.limbLockRequest) EXPECT_EQ(r, 0);
  for (const LimbLock& l : cflk_->locks) EXPECT_EQ(l.lockState, 0);
  for (uint32_t k : LimbChainKeys) EXPECT_EQ(ikte_->chainMode[k], 0u);
  // An actor without a lock task leaves limbLock null, yet its requests must still be cleared.
  Actor other;
  TaskCeFL alone(&other);
  EXPECT_EQ(alone.limbLock, nullptr);
  other.limbLockRequest[2] = 1;
  alone.ClearLimbLockRequests();
  EXPECT_EQ(other.limbLockRequest[2], 0);
}

}  // namespace
