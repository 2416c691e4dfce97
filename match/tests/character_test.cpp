/*
 * Checks the motion object, the actor built on it and the fighter bone tables: start values,
 * position history, ownership and deletion. The tests put an Actor on the stack or in a test heap,
 * hang probe tasks and models on it, and read the outcome from flags that live outside the probes,
 * since the probes are gone by the time they are checked. Where free heap bytes are compared, the
 * figure is taken before the actor is made and again after its deletion, so that a block left
 * behind shows up.
 */
#include "match/fighter/character.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "match/actors/param_record.h"
#include "match/fighter/motion_object.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::CountingActor;
using fighter_test::FighterTest;
using fighter_test::NamedBoneModel;

// The value a vector has after construction or init: x, y and z are 0 and w is 1.
constexpr Vector4 kUnitW{kFloatZero, kFloatZero, kFloatZero, kFloatOne};

// Compares exactly, with no tolerance, which suits values that are set or copied rather than
// computed. The text in what tells the vectors apart in a failure message.
void ExpectVector(const Vector4& v, const Vector4& expected, const char* what) {
  EXPECT_EQ(v.x, expected.x) << what;
  EXPECT_EQ(v.y, expected.y) << what;
  EXPECT_EQ(v.z, expected.z) << what;
  EXPECT_EQ(v.w, expected.w) << what;
}

// A task that counts its visits and notes its destruction.
class ProbeTask : public TaskBase {
 public:
  // The flag may be null when a test only counts visits. A flag that is given must outlive the
  // task, because the destructor writes to it.
  explicit ProbeTask(bool* destroyed = nullptr, uint32_t tag = FourCC("PRBE"))
      : TaskBase(tag), destroyed_(destroyed) {}
  ~ProbeTask() override {
    if (destroyed_) *destroyed_ = true;
  }
  void Visit() override { ++visits; }
  int visits = 0;

 private:
  bool* destroyed_;
};

// A model that notes its destruction.
class ProbeModel : public SkeletonModel {
 public:
  // Unlike ProbeTask, this takes no null: the destructor writes through the pointer unchecked.
  explicit ProbeModel(bool* destroyed) : destroyed_(destroyed) {}
  ~ProbeModel() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

using MotionObjectTest = FighterTest;

TEST_F(MotionObjectTest, NewObjectHasItsStartValues) {
  MotionObject a;
  MotionObject b;
  // Two objects are made because the serial has to be nonzero and also differ from one object to
  // the next.
  EXPECT_NE(a.serial, 0u);
  EXPECT_NE(a.serial, b.serial);
  EXPECT_EQ(a.motionMode, 3);
  EXPECT_EQ(a.kindWord, 3);
  EXPECT_EQ(a.actionId, 0);
  EXPECT_EQ(a.selectA, -1);
  EXPECT_EQ(a.selectB, -1);
  EXPECT_EQ(a.limitWord, 128);
  EXPECT_EQ(a.bodyScale, kFloatOne);
  EXPECT_EQ(a.scaleA, kFloatOne);
  EXPECT_EQ(a.positionSource, &a.position);
  EXPECT_EQ(a.motionControl, nullptr);
  for (const Vector4* v : {&a.orientation, &a.position, &a.positionNow, &a.positionPrev, &a.positionOlder,
                           &a.lockShift, &a.vectorE})
    ExpectVector(*v, kUnitW, "vector");
}

TEST_F(MotionObjectTest, InitClearsTablesAndRecordsButKeepsTheConstructorValues) {
  MotionObject o;
  Matrix4 m{};
  // The constructor gives both words 3. Writing 0 and 9 shows that the init leaves them alone,
  // rather than setting them back to 3.
  o.motionMode = 0;
  o.kindWord = 9;
  // Slots 32 and 24 are the last of their tables (33 and 25 count as outside in the bone table
  // tests), so a clearing loop that stops early is caught.
  o.bonePointersA[32] = &m;
  o.bonePointersB[24] = &m;
  o.controlRecord[75] = 4;
  o.controlRecordB[0] = 5;
  o.actionId = 2100;
  o.previousParam = 6;
  o.requestFlag = 1;
  o.requestTime = 3.0f;
  o.positionSource = &o.lockShift;
  o.position = Vector4{1, 2, 3, 4};
  o.copeGate = 1;
  o.limitWord = 7;
  InitMotionObject(&o);
  EXPECT_EQ(o.motionMode, 0);
  EXPECT_EQ(o.kindWord, 9);
  EXPECT_EQ(o.bonePointersA[32], nullptr);
  EXPECT_EQ(o.bonePointersB[24], nullptr);
  EXPECT_EQ(o.controlRecord[75], 0);
  EXPECT_EQ(o.controlRecordB[0], 0);
  EXPECT_EQ(o.actionId, 0);
  EXPECT_EQ(o.previousParam, 0);
  EXPECT_EQ(o.requestFlag, 0);
  EXPECT_EQ(o.requestTime, kFloatZero);
  EXPECT_EQ(o.positionSource, &o.position);
  ExpectVector(o.position, kUnitW, "position");
  EXPECT_EQ(o.copeGate, 0);
  EXPECT_EQ(o.limitWord, 128);
  // Null is accepted; returning from the call is the whole check.
  InitMotionObject(nullptr);
}

// The lookup goes from the object to its control task, to the bone map, to boneIndex[joint], and
// then to that bone's world matrix in the map's model. A gap at any link must give null, so the
// test adds the links one at a time.
TEST_F(MotionObjectTest, BoneMatrixGoesThroughTheBoneMap) {
  MotionObject o;
  EXPECT_EQ(GetMotionBoneMatrix(&o, 0), nullptr);  // no 'MCTL' task
  TaskMCTL control(nullptr, nullptr);
  o.motionControl = &control;
  EXPECT_EQ(GetMotionBoneMatrix(&o, 0), nullptr);  // no bone map
  NamedBoneModel model({"Hips", "Head", "Hand"});
  TaskCMMD map(&model);
  control.boneMap = &map;
  map.boneIndex[0] = -1;  // the model's "Hips" made unknown
  // Joint 3 maps to bone 2 ("Hand"), so the lookup must return the address of worldMatrices[2],
  // not of entry 3.
  map.boneIndex[3] = 2;
  map.boneIndex[4] = 7;  // past the model's bones
  EXPECT_EQ(GetMotionBoneMatrix(&o, 3), &model.worldMatrices[2]);
  struct Case {
    int32_t index;
    const char* why;
  };
  for (const Case c : {Case{0, "slot without a bone (-1)"}, Case{4, "bone past the model"},
                       Case{-1, "negative joint"}, Case{int32_t(kBoneMapSlots), "joint past the map"}})
    EXPECT_EQ(GetMotionBoneMatrix(&o, c.index), nullptr) << c.why;
  // Joint 3 resolved a moment ago, so a null now can only come from the missing model.
  map.model = nullptr;
  EXPECT_EQ(GetMotionBoneMatrix(&o, 3), nullptr);
  EXPECT_EQ(GetMotionBoneMatrix(nullptr, 3), nullptr);
}

using CharacterTest = FighterTest;

TEST_F(CharacterTest, ConstructionRegistersAndSetsTheRootWords) {
  ParamRecord params{.jobGroupOffset = 4};
  Actor a(&params);
  EXPECT_EQ(a.frameHandler()->group, kCharacterFrameGroup);
  EXPECT_EQ(a.jobHandler()->group, kCharacterJobGroupBase + 4);
  EXPECT_EQ(a.active(), 1u);
  EXPECT_EQ(a.directed(), 1u);
  EXPECT_EQ(a.taskRoot.tag, kTagCHAR);
  // Both functions lead from the embedded task root back to the object around it, so they must
  // arrive at the same address.
  EXPECT_EQ(CharacterOf(&a.taskRoot), &a);
  EXPECT_EQ(ActorOf(&a.taskRoot), &a);
  EXPECT_EQ(a.slotIndex, -1);
  for (void* link : a.taskLinks) EXPECT_EQ(link, nullptr);
  ASSERT_NE(a.auxTaskList, nullptr);
  ASSERT_NE(a.taskListE, nullptr);
  EXPECT_EQ(a.auxTaskList->tag, 0u);
  EXPECT_EQ(a.motionTaskList, nullptr);
  // A bare MotionObject starts at 3 here; an actor ends its construction with 0.
  EXPECT_EQ(a.motionMode, 0);
  EXPECT_EQ(a.roleCode, 0);
  EXPECT_EQ(a.kindId, 0);
  EXPECT_EQ(a.rootFlag, 1);
  EXPECT_EQ(a.vibrationEnabled, 0);
  EXPECT_EQ(a.slotValueC, 0);
  EXPECT_EQ(a.slotValueB, 0);
  EXPECT_EQ(a.rootSlot, -1);
  EXPECT_EQ(a.entryValue, -1);
  EXPECT_EQ(a.slotValueD, 0);

  // Without parameters the job group offset counts as 0, which leaves the base group.
  Actor plain;
  EXPECT_EQ(plain.jobHandler()->group, kCharacterJobGroupBase);
}

TEST_F(CharacterTest, FighterSetUpGivesAnchorsAndClearsTheBlocks) {
  ParamRecord params{.heapIndex = 2};
  // Heap 0 is selected first, so that the 2 read after construction can only come from
  // params.heapIndex.
  SetThreadHeap(0);
  Actor a(&params);
  EXPECT_EQ(GetThreadHeap(), 2u);  // the parameters' heap stays selected
  // Construction does not restore the earlier heap, so the test selects heap 0 again itself.
  SetThreadHeap(0);
  ASSERT_NE(a.taskListC, nullptr);
  ASSERT_NE(a.taskListD, nullptr);
  EXPECT_NE(a.taskListC, a.taskListD);
  EXPECT_EQ(a.taskListC->tag, kTagExLk);
  EXPECT_EQ(a.taskListD->tag, kTagExLk);
  // The list lies in heap 2, which shows that the heap is switched before the list is allocated.
  EXPECT_EQ(HeapIndexOfBlock(a.taskListC), 2u);
  EXPECT_EQ(a.opponent, nullptr);
  EXPECT_EQ(a.opponentSlot, -1);
  EXPECT_EQ(a.partner, nullptr);
  EXPECT_EQ(a.opponentDistance, kFloatZero);
  EXPECT_EQ(a.pairValue, kPairDefault);
  EXPECT_EQ(a.pairFloat, kFloatZero);
  EXPECT_EQ(a.spacingFloat, kFloatZero);
  EXPECT_EQ(a.borrowedParts, 0);
  ExpectVector(a.frameBlock.frameVector, kUnitW, "frameVector");
  EXPECT_EQ(a.frameBlock.frameIndex, -1);
  EXPECT_EQ(a.frameBlock.wordC, 0);
  EXPECT_EQ(a.pairBlock.markHalf, 0);
  EXPECT_EQ(a.positionSource, &a.position);  // no model, no bone references
}

// Heaps of its own, with heap 0 full.
TEST(CharacterAllocation, FailedAllocationsLeaveTheListsNone) {
  // Declared before the actor, so that the heaps are destroyed after it.
  engine_test::FillableHeaps heaps;
  heaps.Exhaust();
  Actor a;
  EXPECT_EQ(a.taskListC, nullptr);
  EXPECT_EQ(a.taskListD, nullptr);
  EXPECT_EQ(a.auxTaskList, nullptr);
  EXPECT_EQ(a.taskListE, nullptr);
  EXPECT_EQ(a.frameBlock.frameIndex, -1);  // the rest of the set-up still ran
  EXPECT_EQ(a.pairValue, kPairDefault);
  // The actor is still alive here. Its destructor runs after the refill and has to cope with four
  // null lists.
  heaps.Refill();
}

class BoneTableTest : public FighterTest {
 protected:
  // The names of the fighter bone table, in order, as one model's bones.
  static std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    // The row with slotA -1 only marks the end, so its name is never added; it may be null.
    for (const FighterBoneRow* row = kFighterBoneTable; row->slotA != -1; ++row)
      names.push_back(row->boneName);
    return names;
  }
};

// The model's bones carry the table's names in the table's order, so row i must resolve to bone i
// and thus to worldMatrices[i].
TEST_F(BoneTableTest, EveryRowOfTheFighterTableFillsItsSlots) {
  Actor a;
  auto* model = NewHeapObject<NamedBoneModel>(TableNames());
  a.skeletonModel = model;
  BuildBonePointerTables(&a);
  int bIndexed = 0;
  for (int32_t i = 0; kFighterBoneTable[i].slotA != -1; ++i) {
    const FighterBoneRow& row = kFighterBoneTable[i];
    EXPECT_EQ(a.bonePointersA[row.slotA], &model->worldMatrices[i]) << row.boneName;
    if (row.slotB != -1) {
      EXPECT_EQ(a.bonePointersB[row.slotB], &model->worldMatrices[i]) << row.boneName;
      ++bIndexed;
    }
  }
  // As many rows name a B slot as there are B slots. With the null check below, this means that no
  // two rows share one.
  EXPECT_EQ(bIndexed, int(kBonePointersBCount));
  for (Matrix4* p : a.bonePointersA) EXPECT_NE(p, nullptr);
  for (Matrix4* p : a.bonePointersB) EXPECT_NE(p, nullptr);
}

TEST_F(BoneTableTest, RowsFillOnlyWhatTheyNameAndTheModelHas) {
  // The first row has a bone name and a valid B slot, yet its slotA of -1 ends the table. The
  // "Head" row after it is not reached, so both counts stay 0.
  const FighterBoneRow firstRowEnds[] = {{"Hips", -1, 0}, {"Head", 4, 4}, {nullptr, -1, -1}};
  const FighterBoneRow onlyA[] = {{"Head", 4, -1}, {nullptr, -1, -1}};
  const FighterBoneRow unknown[] = {{"Tail", 4, 4}, {nullptr, -1, -1}};
  // Each row has one slot out of range, and then neither slot is filled: {33, 0} leaves B slot 0
  // empty and {1, 25} leaves A slot 1 empty. The value -2 is neither the end mark nor "no B slot";
  // only -1 has those meanings.
  const FighterBoneRow outside[] = {
      {"Head", 33, 0}, {"Head", 1, 25}, {"Head", -2, 0}, {"Head", 2, -2}, {nullptr, -1, -1}};
  struct Case {
    const char* name;
    const FighterBoneRow* table;
    int filledA, filledB;
  };
  const Case cases[] = {{"first row ends the table", firstRowEnds, 0, 0},
                        {"B slot -1 fills only A", onlyA, 1, 0},
                        {"a bone the model lacks", unknown, 0, 0},
                        {"slots outside the tables", outside, 0, 0}};
  for (const Case& c : cases) {
    Actor a;
    a.skeletonModel =
        NewHeapObject<NamedBoneModel>(std::vector<std::string>{"Hips", "Spine", "Spine1", "Neck", "Head"});
    BuildBonePointerTables(&a, c.table);
    int filledA = 0, filledB = 0;
    // The comparison adds 1 for each filled slot and 0 for each null.
    for (Matrix4* p : a.bonePointersA) filledA += p != nullptr;
    for (Matrix4* p : a.bonePointersB) filledB += p != nullptr;
    EXPECT_EQ(filledA, c.filledA) << c.name;
    EXPECT_EQ(filledB, c.filledB) << c.name;
    if (c.filledA == 1) {
      // "Head" is the fifth bone, index 4, which here happens to equal its A slot.
      EXPECT_EQ(a.bonePointersA[4], &a.skeletonModel->worldMatrices[4]) << c.name;
    }
  }
  // A model that answers an index past its bones gives no reference.
  Actor a;
  auto* liar = NewHeapObject<NamedBoneModel>(std::vector<std::string>{"Hips"});
  // The lookup of "Tail" now answers 5 while the model has one bone, so the builder has to check
  // the answer against the bone count and not just for -1.
  liar->answerForUnknown = 5;
  a.skeletonModel = liar;
  BuildBonePointerTables(&a, unknown);
  EXPECT_EQ(a.bonePointersA[4], nullptr);
  EXPECT_EQ(a.bonePointersB[4], nullptr);
}

TEST_F(BoneTableTest, SetUpWithAModelSamplesTheHipsTranslation) {
  Actor a;
  // The constructor has already made these two lists. They go first because the second set-up
  // below makes its own and would otherwise overwrite the only pointers to them.
  DeleteTask(a.taskListC, 1);
  DeleteTask(a.taskListD, 1);
  auto* model = NewHeapObject<NamedBoneModel>(TableNames());
  a.skeletonModel = model;
  SetupFighterParts(&a, nullptr);
  ASSERT_NE(a.bonePointersB[0], nullptr);
  // The source is a Vector4 view of m[12] to m[15], the matrix's last row. Its y is therefore
  // m[13], which is at(3, 1) since 3 * 4 + 1 = 13.
  EXPECT_EQ(static_cast<void*>(a.positionSource), static_cast<void*>(&a.bonePointersB[0]->m[12]));
  EXPECT_EQ(a.positionSource->y, model->worldMatrices[0].at(3, 1));
}

TEST_F(CharacterTest, FrameVisitsActiveTasksShiftsThePositionsAndUpdates) {
  CountingActor a;
  a.statusRecord.recordPresent = 1;  // the actor takes part
  auto* active = NewHeapObject<ProbeTask>();
  auto* resting = NewHeapObject<ProbeTask>();
  resting->active = 0;
  TaskAppend(&a.taskRoot, active);
  TaskAppend(&a.taskRoot, resting);
  Vector4 source{1.0f, 2.0f, 3.0f, 1.0f};
  a.positionSource = &source;
  // A copy, not a reference, because the first frame overwrites positionNow.
  const Vector4 start = a.positionNow;

  // Each frame moves prev to older, now to prev and the source to now, in effect oldest first; the
  // other order would spread the source over all three at once. The source therefore shows in now
  // after frame 1, in prev after frame 2 and in older after frame 3.
  a.frameHandler()->Run();
  ExpectVector(a.positionNow, source, "now, frame 1");
  ExpectVector(a.positionPrev, start, "prev, frame 1");
  ExpectVector(a.positionOlder, start, "older, frame 1");
  a.frameHandler()->Run();
  ExpectVector(a.positionPrev, source, "prev, frame 2");
  ExpectVector(a.positionOlder, start, "older, frame 2");
  a.frameHandler()->Run();
  ExpectVector(a.positionOlder, source, "older, frame 3");

  EXPECT_EQ(active->visits, 3);
  EXPECT_EQ(resting->visits, 0);
  EXPECT_EQ(a.frames, 3);
  EXPECT_EQ(a.lastFrameArgument, 0);
  a.jobHandler()->Run();  // no presence word: nothing is drawn
  EXPECT_EQ(a.frames, 3);
}

TEST_F(CharacterTest, DestructionReleasesOwnedPartsUnlessBorrowed) {
  // With 0 the actor deletes its model, owned task, aux list, list E and motion list. With 1 these
  // belong to someone else and must survive it.
  for (int32_t borrowed : {0, 1}) {
    bool modelGone = false, ownedGone = false, auxGone = false, eGone = false, motionGone = false,
         cGone = false, rootTaskGone = false;
    auto* model = NewHeapObject<ProbeModel>(&modelGone);
    auto* owned = NewHeapObject<ProbeTask>(&ownedGone);
    auto* auxMember = NewHeapObject<ProbeTask>(&auxGone);
    auto* eMember = NewHeapObject<ProbeTask>(&eGone);
    auto* motionList = NewHeapObject<ProbeTask>(&motionGone, 0u);
    auto* cMember = NewHeapObject<ProbeTask>(&cGone);
    auto* rootMember = NewHeapObject<ProbeTask>(&rootTaskGone);
    TaskBase* aux = nullptr;
    TaskBase* e = nullptr;
    {
      // The inner block ends the actor's life before the flags are read.
      Actor a;
      a.skeletonModel = model;
      a.ownedTask = owned;
      AddToAuxList(&a, auxMember);
      TaskAppend(a.taskListE, eMember);
      a.motionTaskList = motionList;
      TaskAppend(a.taskListC, cMember);
      TaskAppend(&a.taskRoot, rootMember);
      // Saved here because the borrowed lists outlive the actor, and the test needs their
      // addresses once its members are gone.
      aux = a.auxTaskList;
      e = a.taskListE;
      a.borrowedParts = borrowed;
    }
    EXPECT_TRUE(cGone) << borrowed;         // taskListC always goes
    EXPECT_TRUE(rootTaskGone) << borrowed;  // so does the task tree
    EXPECT_EQ(modelGone, borrowed == 0);
    EXPECT_EQ(ownedGone, borrowed == 0);
    EXPECT_EQ(auxGone, borrowed == 0);
    EXPECT_EQ(eGone, borrowed == 0);
    EXPECT_EQ(motionGone, borrowed == 0);
    // Only in the borrowed run do these parts still exist, so the test deletes them; in the other
    // run this would be a second deletion. Deleting a list also takes its members along.
    if (borrowed != 0) {
      DeleteSkeletonModel(model, 1);
      DeleteTask(owned, 1);
      DeleteTask(aux, 1);
      DeleteTask(e, 1);
      DeleteTask(motionList, 1);
    }
  }
}

TEST_F(CharacterTest, DeletingThroughTheFrameHandlerFreesTheWholeActor) {
  const uint32_t before = engine_test::HeapFreeBytes(0);
  bool modelGone = false;
  Actor* a = NewHeapObject<Actor>();
  ASSERT_NE(a, nullptr);
  a->skeletonModel = NewHeapObject<ProbeModel>(&modelGone);
  // Proves that the actor came from heap 0. Otherwise the equality after the deletion would hold
  // without showing anything.
  EXPECT_LT(engine_test::HeapFreeBytes(0), before);
  // Takes the frame handler, a part of the actor, and still has to destroy and free the complete
  // object.
  DeleteCharacter(a->frameHandler(), 1);
  EXPECT_TRUE(modelGone);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);

  Actor* b = NewHeapObject<Actor>();
  DeleteActor(b, 1);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);
}

// A missing list, or one without storage yet, counts as not holding the entry. The entries in use
// run from begin up to, but not including, writeEnd.
bool Listed(const GroupRecord* list, const void* entry) {
  if (list == nullptr || list->begin == nullptr) return false;
  return std::find(list->begin, list->writeEnd, entry) != list->writeEnd;
}

// With an update dispatcher the actor is registered in frame group 11 and in
// its job group; the dispatcher's teardown deletes a registered actor once,
// as a whole, through its frame handler (its job handler leaves its group as
// the actor goes).
TEST_F(CharacterTest, DispatcherRegistersTheActorAndItsTeardownDeletesItWhole) {
  // Read before the dispatcher is created, so the dispatcher's own memory has to come back as
  // well.
  const uint32_t before = engine_test::HeapFreeBytes(0);
  engine_test::CreateBootEventDispatcher();
  bool modelGone = false;
  ParamRecord params{.jobGroupOffset = 2};
  Actor* a = NewHeapObject<Actor>(&params);
  ASSERT_NE(a, nullptr);
  a->skeletonModel = NewHeapObject<ProbeModel>(&modelGone);
  EXPECT_TRUE(Listed(FrameGroupList(gEventDispatcher, kCharacterFrameGroup), a->frameHandler()));
  EXPECT_TRUE(Listed(JobGroupList(gEventDispatcher, kCharacterJobGroupBase + 2), a->jobHandler()));
  // The actor is deleted in here, so the test must not delete it or read through its pointer
  // afterwards.
  DestroyEventDispatcher();
  EXPECT_TRUE(modelGone);
  EXPECT_EQ(engine_test::HeapFreeBytes(0), before);
}

TEST_F(CharacterTest, ActivateDropsTheMotionListAndTheOpponentLinks) {
  Actor a;
  Actor other;
  bool motionGone = false;
  a.motionTaskList = NewHeapObject<ProbeTask>(&motionGone, 0u);
  a.opponent = &other;
  a.opponentSlot = 1;
  a.partner = &other;
  // Called on the embedded root, yet it has to reach the actor around it. The motion list is owned
  // and is deleted, while opponent and partner are plain links that are only cleared: the other
  // actor lives on the stack.
  a.taskRoot.Activate();
  EXPECT_TRUE(motionGone);
  EXPECT_EQ(a.motionTaskList, nullptr);
  EXPECT_EQ(a.opponent, nullptr);
  EXPECT_EQ(a.opponentSlot, -1);
  EXPECT_EQ(a.partner, nullptr);
  ResetCharacterLinks(nullptr);
}

TEST_F(CharacterTest, AuxListAdditions) {
  Actor a;
  auto* late = NewHeapObject<ProbeTask>();
  auto* early = NewHeapObject<ProbeTask>();
  auto* plain = NewHeapObject<ProbeTask>();
  // Added in descending order, 9 before 3, so that the list comes out right only if the insertion
  // sorts by order.
  AddToAuxListOrdered(&a, late, 9);
  AddToAuxListOrdered(&a, early, 3);
  AddToAuxList(&a, plain);
  ASSERT_EQ(a.auxTaskList->next, early);
  EXPECT_EQ(early->next, late);
  EXPECT_EQ(late->next, plain);
  EXPECT_EQ(plain->order, 9u);  // the plain add takes its neighbour's order
  AddToAuxList(nullptr, plain);
}

}  // namespace
