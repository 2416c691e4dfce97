// The 'ACTL' attack registry and test, the 'CATA' base, the distance table
// and the instance matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/math/angles.h"
#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/fighter/fighter_data.h"
#include "match/fighter/task_actl.h"
#include "match/fighter/task_cata.h"
#include "match/fighter/task_ckyo.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::FighterTest;

// A 'CATA' task that records the contacts it is told of.
class RecordingCata : public TaskCATA {
 public:
  explicit RecordingCata(MotionObject* owner) : TaskCATA(owner) {}
  int32_t ContactBegin(int32_t ignored, TaskBase* member, const uint32_t* input,
                       const ShapeSet* shapes) override {
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(ContactInputByte(*input, kContactTouchedByte), 1u);
    // The shapes handed over are the attacker's own attack shapes, not the target's hurt shapes.
    EXPECT_EQ(shapes, attackShapes);
    begun.push_back(static_cast<TaskCATA*>(member));
    return 1;
  }
  int32_t NotifyContactListeners(TaskBase* member) override {
    EXPECT_FALSE(begun.empty());
    // The notice must follow ContactBegin for the same member, so the last recorded contact has to
    // match.
    EXPECT_EQ(begun.back(), member);
    ++notices;
    return 1;
  }
  std::vector<TaskCATA*> begun;
  int notices = 0;
};

// One sphere at a position.
struct Sphere {
  // The set points at the element inside this same object. A copy of the set still refers to the
  // original Sphere's element, so that Sphere must outlive its use.
  explicit Sphere(float x, float strength = 1.0f) {
    element.centre = Vector4{x, 0.0f, 0.0f, 1.0f};
    element.size = 1.0f;
    set.strength = strength;
    set.elementCount = 1;
    set.elements = &element;
    set.boundCentre = element.centre;
    set.boundRadius = 1.0f;
  }
  ShapeElement element;
  ShapeSet set;
};

// A match task list with an 'ACTL' task and fighters that can hit each
// other.
class AttackTest : public FighterTest {
 protected:
  AttackTest() {
    // The list must be in place before EnsureTaskACTL, which puts the registry task into it.
    GlobalTaskList = &holder_;
    EnsureTaskACTL();
    actl_ = GetTaskACTL();
  }
  ~AttackTest() override {
    // This runs before owned_ is destroyed, so the fighters still held there are destroyed after
    // the registry task has gone.
    DeleteTaskList(&list_);
    GlobalTaskList = nullptr;
  }
  // A fighter at x, active, with its hurt shapes (and its attack shapes
  // when given).
  RecordingCata* Fighter(MotionObject* owner, Sphere* hurt, Sphere* attack = nullptr) {
    // owned_ keeps the task alive; the returned pointer is only borrowed. A null hurt or attack
    // sphere gives a fighter that cannot be hit or cannot attack.
    auto* cata = new RecordingCata(owner);
    cata->activity = 1;
    cata->hurtShapes = hurt != nullptr ? &hurt->set : nullptr;
    cata->attackShapes = attack != nullptr ? &attack->set : nullptr;
    owned_.emplace_back(cata);
    RegisterAttackMember(cata);
    return cata;
  }

  TaskBase list_{0};
  GlobalTaskListHolder holder_{&list_};
  TaskACTL* actl_;
  std::vector<std::unique_ptr<RecordingCata>> owned_;
};

TEST_F(AttackTest, TheRegistryIsMadeOnceAndFoundInTheMatchList) {
  ASSERT_NE(actl_, nullptr);
  EXPECT_EQ(actl_->tag, kTagACTL);
  EXPECT_EQ(CurrentTaskACTL, actl_);
  EXPECT_EQ(actl_->memberCount, 0);
  EXPECT_EQ(actl_->FrameHandler::group, kActlFrameGroup);
  EnsureTaskACTL();
  EXPECT_EQ(GetTaskACTL(), actl_);
  // The registry is the list's only task, so the second EnsureTaskACTL added nothing.
  EXPECT_EQ(list_.next, static_cast<TaskBase*>(actl_));
  EXPECT_EQ(list_.next->next, nullptr);
}

TEST_F(AttackTest, OneAttackContactsEachTargetOnce) {
  MotionObject a, b;
  Sphere aHurt(0.0f), aAttack(1.5f), bHurt(2.5f);
  RecordingCata* attacker = Fighter(&a, &aHurt, &aAttack);
  RecordingCata* target = Fighter(&b, &bHurt);
  // The first frame stores the target's serial in the hit list, and the next two frames find it
  // there and make no new contact. The attacker's own hurt sphere is never reported either.
  for (int frame = 0; frame < 3; ++frame) UpdateAttackHits(actl_);
  ASSERT_EQ(attacker->begun.size(), 1u);
  EXPECT_EQ(attacker->begun[0], target);
  EXPECT_EQ(attacker->notices, 1);
  EXPECT_EQ(attacker->hitList[0], b.serial);
  // A reset of the attack clears the list and ends the attack.
  ResetTaskCATA(attacker);
  EXPECT_EQ(attacker->hitList[0], 0u);
  // The reset writes zero into the shape set itself. The next update therefore makes no contact
  // although the hit list is empty, until the strength is set again.
  EXPECT_EQ(aAttack.set.strength, kFloatZero);
  UpdateAttackHits(actl_);
  EXPECT_EQ(attacker->begun.size(), 1u);
  aAttack.set.strength = 1.0f;
  UpdateAttackHits(actl_);
  EXPECT_EQ(attacker->begun.size(), 2u);
  // A NaN strength takes part.
  ResetTaskCATA(attacker);
  // Every ordered comparison with NaN is false, so the form of the strength test decides this
  // case: skipping at zero or below lets NaN through, while requiring more than zero would not.
  aAttack.set.strength = std::nanf("");
  UpdateAttackHits(actl_);
  EXPECT_EQ(attacker->begun.size(), 3u);
}

TEST_F(AttackTest, TwoFightersTakeTurnsAtGoingFirst) {
  MotionObject a, b;
  Sphere aHurt(0.0f), aAttack(1.0f), bHurt(1.5f), bAttack(0.5f);
  RecordingCata* first = Fighter(&a, &aHurt, &aAttack);
  RecordingCata* second = Fighter(&b, &bHurt, &bAttack);
  UpdateAttackHits(actl_);
  // The order flips with each update: members 1, 0 after the first and 0, 1 after the second, with
  // orderToggle going to 1 and back to 0.
  EXPECT_EQ(actl_->order[0], 1);
  EXPECT_EQ(actl_->order[1], 0);
  EXPECT_EQ(actl_->orderToggle, 1);
  UpdateAttackHits(actl_);
  EXPECT_EQ(actl_->order[0], 0);
  EXPECT_EQ(actl_->orderToggle, 0);
  // Both hit each other, each recorded once.
  EXPECT_EQ(first->begun.size(), 1u);
  EXPECT_EQ(second->begun.size(), 1u);
  EXPECT_EQ(first->hitList[0], b.serial);
  EXPECT_EQ(second->hitList[0], a.serial);
}

TEST_F(AttackTest, InactiveMembersNeitherAttackNorGetHit) {
  MotionObject a, b, c;
  // The two targets lie equally far from the attack, one on each side, so only the activity flag
  // can explain why one is hit and the other is not.
  Sphere aAttack(0.0f), bHurt(0.5f), cHurt(-0.5f);
  RecordingCata* attacker = Fighter(&a, nullptr, &aAttack);
  RecordingCata* idle = Fighter(&b, &bHurt);
  Fighter(&c, &cHurt);
  idle->activity = 0;
  UpdateAttackHits(actl_);
  ASSERT_EQ(attacker->begun.size(), 1u);
  EXPECT_NE(attacker->begun[0], idle);
  attacker->activity = 0;
  ResetTaskCATA(attacker);
  // The reset emptied the hit list and zeroed the strength. With the strength restored, inactivity
  // is all that keeps the attacker from a second contact.
  aAttack.set.strength = 1.0f;
  UpdateAttackHits(actl_);
  EXPECT_EQ(attacker->begun.size(), 1u);
}

TEST_F(AttackTest, SevenIdentitiesAtMostThenContactsRepeat) {
  MotionObject owner;
  Sphere attack(0.0f);
  RecordingCata* attacker = Fighter(&owner, nullptr, &attack);
  std::vector<std::unique_ptr<MotionObject>> targets;
  std::vector<std::unique_ptr<Sphere>> spheres;
  for (int i = 0; i < 8; ++i) {
    targets.push_back(std::make_unique<MotionObject>());
    // The eight targets sit at 0.0 to 0.7, all within reach of the attack at 0.
    spheres.push_back(std::make_unique<Sphere>(0.1f * float(i)));
    Fighter(targets.back().get(), spheres.back().get());
  }
  UpdateAttackHits(actl_);
  EXPECT_EQ(attacker->begun.size(), 8u);
  // Seven serials are stored and the last entry stays zero, even with an eighth target hit.
  EXPECT_EQ(attacker->hitList[kHitListEntries - 1], 0u);
  // The eighth target was not recorded: it is contacted again every frame.
  UpdateAttackHits(actl_);
  // Eight contacts from the first frame plus one repeat for the unrecorded target make nine.
  EXPECT_EQ(attacker->begun.size(), 9u);
}

TEST_F(AttackTest, PropsAreRecordedButNotToldAndNeverTheAttackersOwn) {
  MotionObject owner, other;
  Sphere attack(0.0f);
  RecordingCata* attacker = Fighter(&owner, nullptr, &attack);
  HittableProp own{&owner, Sphere(0.5f).set};
  Sphere otherSphere(0.5f);
  HittableProp prop{&other, otherSphere.set};
  prop.shapes.elements = &otherSphere.element;
  // This set was taken from a temporary Sphere whose element no longer exists, so the pointer must
  // be replaced before the update reads the shapes.
  own.shapes.elements = &otherSphere.element;
  RegisterAttackProp(&own);
  RegisterAttackProp(&prop);
  UpdateAttackHits(actl_);
  EXPECT_TRUE(attacker->begun.empty());
  // The hit list is the only trace of a prop contact, since ContactBegin is not called for it.
  EXPECT_TRUE(HitListHas(attacker, other.serial));
  EXPECT_FALSE(HitListHas(attacker, owner.serial));
}

TEST_F(AttackTest, RegistrationIsBoundedAndRemovalMovesTheRest) {
  MotionObject owner;
  std::vector<std::unique_ptr<TaskCATA>> tasks;
  // One more task than there are slots, so the last one exists without being registered.
  for (int i = 0; i < kActlMemberSlots + 1; ++i) {
    tasks.push_back(std::make_unique<TaskCATA>(&owner));
    RegisterAttackMember(tasks.back().get());
  }
  // A 49th registration is refused.
  EXPECT_EQ(actl_->memberCount, kActlMemberSlots);

  EXPECT_EQ(actl_->overflowLogged, 1u);
  // Destroying a registered task takes it out of the registry.
  TaskCATA* third = tasks[2].get();
  tasks.erase(tasks.begin() + 2);
  EXPECT_EQ(actl_->memberCount, kActlMemberSlots - 1);
  // The later members moved down one place, so slot 2 now holds the task that was fourth.
  EXPECT_NE(actl_->members[2], third);
  // A task already listed is not listed again, though there is room.
  RegisterAttackMember(tasks[0].get());
  EXPECT_EQ(actl_->memberCount, kActlMemberSlots - 1);
  tasks.clear();
  // One of the tasks destroyed here was never registered. Its removal must leave the count alone,
  // or the count would not end at exactly zero.
  EXPECT_EQ(actl_->memberCount, 0);
}

TEST(RemoveRegistryEntryTest, RemovalByTheRules) {
  TaskACTL registry;
  TaskCATA a(nullptr), b(nullptr), c(nullptr), d(nullptr);
  registry.members[0] = &a;
  registry.members[1] = &b;
  registry.members[2] = &c;
  registry.memberCount = 3;
  // The return value is the new member count. Removing b from a, b, c gives 2 and moves c from
  // slot 2 to slot 1.
  EXPECT_EQ(RemoveRegistryEntry(&registry, &b), 2);
  EXPECT_EQ(registry.members[0], &a);
  EXPECT_EQ(registry.members[1], &c);
  EXPECT_EQ(RemoveRegistryEntry(&registry, &c), 1);
  // d was never listed, so the count stays 1.
  EXPECT_EQ(RemoveRegistryEntry(&registry, &d), 1);
  registry.memberCount = -4;
  // A negative count is treated as empty and stored back as 0.
  EXPECT_EQ(RemoveRegistryEntry(&registry, &a), 0);
  EXPECT_EQ(registry.memberCount, 0);
  EXPECT_EQ(RemoveRegistryEntry(nullptr, &a), 0);
  registry.memberCount = 0;
  // Constructing a TaskACTL makes it the current one and destroying it does not undo that, so the
  // pointer is cleared before this local registry goes out of scope.
  CurrentTaskACTL = nullptr;
}

TEST_F(AttackTest, DestroyingACataWithoutARegistryOnlyUnlinks) {
  // The registry goes first, so the task below is created and destroyed without one. The fixture's
  // destructor deletes the same list again, by then empty.
  DeleteTaskList(&list_);
  MotionObject owner;
  TaskBase root(0);
  // The task is built in a heap block, not on the stack, because DeleteTaskCATA disposes of it
  // below.
  TaskCATA* cata = new (AllocHeapBlock(sizeof(TaskCATA), kAllocObject)) TaskCATA(&owner);
  EXPECT_EQ(cata->payload, cata);
  EXPECT_EQ(cata->activity, 0);
  EXPECT_EQ(cata->attackShapes, nullptr);
  TaskAppend(&root, cata);
  EXPECT_EQ(GetTaskCATA(&root), cata);
  DeleteTaskCATA(cata, 1);
  EXPECT_EQ(root.next, nullptr);
  ResetTaskCATA(nullptr);
}

TEST_F(AttackTest, DeletingThroughTheFrameHandlerDeletesTheWholeTask) {
  TaskACTL* other = NewHeapObject<TaskACTL>();
  // The frame part is a base inside the task and need not share its address, so the delete has to
  // get back to the whole object from it.
  FrameHandler* part = static_cast<ActlFramePart*>(other);
  DeleteTaskACTLFromFrameHandler(part, 1);
  EXPECT_EQ(CurrentTaskACTL, other);  // not cleared by the destructor
  // The pointer still names the deleted task, so it is set back to the fixture's registry before
  // anything can follow it.
  CurrentTaskACTL = actl_;
}

// ---------------------------------------------------------------------------
// Distance table.

class DistanceTest : public FighterTest {
 protected:
  DistanceTest() { GlobalTaskList = &holder_; }
  ~DistanceTest() override {
    DeleteTaskList(&list_);
    GlobalTaskList = nullptr;
  }
  TaskBase list_{0};
  GlobalTaskListHolder holder_{&list_};
};

TEST_F(DistanceTest, TheTaskResetsTheWholeTable) {
  for (float& e : ActorDistanceTable) e = 5.0f;
  // Without a 'CKyo' task the reset changes nothing.
  ResetActorDistanceTable();
  // The table is 9 by 9, so index 80 is its last entry.
  EXPECT_EQ(ActorDistanceTable[80], 5.0f);
  CreateTaskCKyo();
  ASSERT_NE(FindGlobalTask(kTagCKyo), nullptr);
  // Creating the task already clears the table, with no separate reset call.
  for (float e : ActorDistanceTable) EXPECT_EQ(e, kFloatZero);
  for (float& e : ActorDistanceTable) e = 5.0f;
  ResetActorDistanceTable();
  EXPECT_EQ(ActorDistanceTable[8 * 9 + 8], kFloatZero);
  EXPECT_EQ(ActorDistanceTable[4 * 9 + 4], kFloatZero);
}

TEST_F(DistanceTest, PairsOfPresentActorsGetTheirGroundDistance) {
  Actor a, b;
  a.position = Vector4{0.0f, 10.0f, 0.0f, 1.0f};
  // The ground offsets are 3 and 4, which gives a distance of 5; the height difference of 80 does
  // not count.
  b.position = Vector4{3.0f, 90.0f, 4.0f, 1.0f};
  SetActorTableEntry(0, &a);
  SetActorTableEntry(1, &b);
  for (float& e : ActorDistanceTable) e = 7.0f;
  UpdateActorDistanceTable();
  EXPECT_FLOAT_EQ(GetActorPairDistance(0, 1), 5.0f);
  // Only the entry for (0, 1) is written, so asking for (1, 0) must look up the pair with the
  // smaller index first.
  EXPECT_FLOAT_EQ(GetActorPairDistance(1, 0), 5.0f);
  // Actor 3 is absent, so the update replaces the 7 of this pair with zero.
  EXPECT_EQ(GetActorPairDistance(3, 1), kFloatZero);
  // Entries below the diagonal keep their values.
  EXPECT_EQ(ActorDistanceTable[1 * 9 + 0], 7.0f);
  // Same ground point, different heights: 0.
  b.position = Vector4{0.0f, 500.0f, 0.0f, 1.0f};
  UpdateActorDistanceTable();
  EXPECT_EQ(GetActorPairDistance(0, 1), 0.0f);
  // Indexes outside 0 to 8 answer zero and do not read beyond the table.
  EXPECT_EQ(GetActorPairDistance(-1, 9), kFloatZero);
}

TEST_F(DistanceTest, DeletingThroughAnyPartFreesTheSameBlock) {
  for (int part = 0; part < 3; ++part) {
    TaskCKyo* task = NewHeapObject<TaskCKyo>();
    // The three deletes start from the task itself, its frame part and its task base. Each must
    // free the block from its true start, whichever pointer it was given.
    ASSERT_NE(task, nullptr);
    if (part == 0) DeleteTaskCKyo(task, 1);
    if (part == 1) DeleteTaskCKyoFromFrameHandler(static_cast<CKyoFramePart*>(task), 1);
    if (part == 2) DeleteTaskCKyoFromMember(static_cast<TaskBase*>(task), 1);
    // The block is free again: the next task takes the same one.
    TaskCKyo* again = NewHeapObject<TaskCKyo>();
    EXPECT_EQ(again, task) << part;
    DeleteTaskCKyo(again, 1);
  }
}

TEST(InstanceMatrixTest, ScaleRotationAndPlacement) {
  BuildSineTable();
  // The w of 9 must not reach the matrix: its last element is checked to be 1. The placement in
  // row 3 is not scaled either.
  const Vector4 position{1.0f, 2.0f, 3.0f, 9.0f};
  Matrix4 m;
  BuildInstanceMatrix(&position, 0, &m, 2.0f);
  EXPECT_EQ(m.at(0, 0), 2.0f);
  EXPECT_EQ(m.at(1, 1), 2.0f);
  EXPECT_EQ(m.at(2, 2), 2.0f);
  EXPECT_EQ(m.at(0, 1), 0.0f);
  EXPECT_EQ(m.at(3, 0), 1.0f);
  EXPECT_EQ(m.at(3, 2), 3.0f);
  EXPECT_EQ(m.at(3, 3), kFloatOne);
  // A quarter turn maps model x onto the rotated axis, scaled.
  BuildInstanceMatrix(&position, 0x4000, &m, 3.0f);
  Vector4 p{1.0f, 0.0f, 0.0f, 1.0f};
  TransformVectorByTranspose(&p, m);
  Matrix4 ry;
  MatrixRotationYFromBinaryAngle(&ry, 0x4000);
  // The point (1, 0, 0) picks out row 0 of the rotation, which is scaled by 3 before the position
  // is added. Taking the expected values from ry keeps the test independent of the turning
  // direction.
  EXPECT_NEAR(p.x, 3.0f * ry.at(0, 0) + 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f * ry.at(0, 2) + 3.0f, 1e-5f);
}

TEST(TransformTest, PureTranslationAndOverlap) {
  Matrix4 t;
  MatrixIdentity(&t);
  t.at(3, 0) = 10.0f;
  t.at(3, 1) = 20.0f;
  t.at(3, 2) = 30.0f;
  Vector4 v{1.0f, 2.0f, 3.0f, 1.0f};
  TransformVectorByTranspose(&v, t);
  EXPECT_EQ(v.x, 11.0f);
  EXPECT_EQ(v.z, 33.0f);
  EXPECT_EQ(v.w, 1.0f);
  // v inside m: the result comes from the values before the call.
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(3, 0) = 5.0f;
  Vector4* row = reinterpret_cast<Vector4*>(&m.m[12]);
  TransformVectorByTranspose(row, m);
  // The row is (5, 0, 0, 1), so x becomes 5 * 1 + 1 * 5 = 10. Storing a component before all sums
  // are done would change both the vector and the translation still being read.
  EXPECT_EQ(row->x, 5.0f + 5.0f);
}

}  // namespace
