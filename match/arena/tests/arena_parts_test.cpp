/*
 * Builds whole stages from small packs written in memory and checks which parts each pack entry
 * brings about: nodes, name marks, animated objects, the collision regions with their bands, and
 * the animator tasks. A test fills a recipe, has the fixture turn it into a pack, and reads the
 * stage from the global `ArenaObject`. Loader, node switch and record lookup are global hooks that
 * some tests replace before the build, since the build itself calls them. Several tests also
 * delete the stage to see that globals pointing into it become null.
 */
#include "match/arena/stage/arena_parts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/foundation/heap_new.h"
#include "match/arena/stage/object_tasks.h"
#include "match/arena/stage/shared_data.h"
#include "match/arena/stage/stage_node_ports.h"
#include "match/arena/tests/stage_build_support.h"
#include "match/collision/stage_contacts.h"
#include "match/collision/task_refl.h"
#include "match/collision/task_trip.h"
#include "match/fighter/record_ops.h"
#include "match/stage/stage_anim_data.h"
#include "match/stage/stage_collections.h"
#include "match/task_tags.h"
#include "match/tasks/stage_anim_object.h"
#include "match/tasks/task_objm.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/trip_data_writer.h"

namespace {

using stage_test::StageBuildTest;

// Gives the characters without a terminating zero, so a reader of such an entry has to go by its
// length.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class ArenaPartsTest : public StageBuildTest {
 protected:
  // The pack's bytes are gone when this returns, so nothing the stage keeps may point into them.
  // The result is whatever the global holds and can be null, which is why the callers assert it
  // first.
  TaskgSTG* Build(const fixtures::StagePackSpec& recipe) {
    std::vector<uint8_t> pack = fixtures::WriteStagePack(recipe);
    resource_.OnData(pack.data(), uint32_t(pack.size()));
    return ArenaObject.load();
  }
};

TEST_F(ArenaPartsTest, OnlyTheObjectsOfPresentKeysAreBuiltAndMarked) {
  fixtures::StagePackSpec recipe;
  // One byte per entry is enough here: the presence of keys 3 and 7 decides, and for every other
  // index both the node and flag 0x80 must be absent.
  recipe.otherEntries = {{3, {1}}, {7, {2}}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  for (int32_t h = 0; h < kStageObjectCount; ++h) {
    bool built = h == 3 || h == 7;
    EXPECT_EQ(stage->nodeA[h] != nullptr, built) << h;
    EXPECT_EQ((stage->partRecords[h].flagsB & 0x80) != 0, built) << h;
  }
}

TEST_F(ArenaPartsTest, EveryStageGetsItsLkClTaskInItsList) {
  // An empty recipe, to show that this task does not depend on any pack entry.
  TaskgSTG* stage = Build(fixtures::StagePackSpec{});
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->lkclTask, nullptr);
  EXPECT_EQ(stage->lkclTask->tag, kTagLkCl);
  // The task is reachable in two ways, by the stage's field and by its tag in the stage's list,
  // and both must give the same object.
  EXPECT_EQ(FindTaskByTag(static_cast<TaskBase*>(stage), kTagLkCl), stage->lkclTask);
  auto* lkcl = PayloadOf<TaskLkCl>(stage->lkclTask);
  ASSERT_NE(lkcl, nullptr);
  EXPECT_NE(lkcl->childList, nullptr);
}

TEST_F(ArenaPartsTest, UnlinkedObjectsWithAListedNameAreMarked) {
  // Static so that the loader lambda, which captures nothing, can read it. Indices without a name
  // stay null.
  static const char* names[399] = {};
  names[3] = kListedPartNames[0];
  names[4] = "crowd";  // only the beginning of a listed name
  names[7] = "leaf";   // linked by holder A
  // Ignores the entry's bytes and makes a node with the name from the table, so each object's name
  // is under the test's control.
  gStageObjectModelLoader = [](TaskgSTG* stage, int32_t h, const uint8_t*, uint32_t) {
    stage->nodeA[h] = NewHeapObject<stage_test::TracingNode>(h, names[h]);
    return true;
  };
  fixtures::StagePackSpec recipe;
  fixtures::TreeNodeSpec root;
  root.name = "root";
  fixtures::TreeNodeSpec leaf;
  leaf.name = "leaf";
  // The leaf stands in tree A alone, so object 7 gets a link there and none in B. That one link is
  // enough to keep it from being marked as listed.
  root.children.push_back(leaf);
  recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  recipe.otherEntries = {{3, {1}}, {4, {1}}, {7, {1}}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->listedName[3], 1u);
  EXPECT_EQ(stage->listedName[4], 0u);
  EXPECT_NE(stage->linkA[7], nullptr);
  EXPECT_EQ(stage->linkB[7], nullptr);
  EXPECT_EQ(stage->listedName[7], 0u);
  EXPECT_EQ(IsListedPartName("CROWD_A"), 0);
  // A null name is a permitted argument and counts as not listed.
  EXPECT_EQ(IsListedPartName(nullptr), 0);
}

TEST_F(ArenaPartsTest, AnimatedObjectsTakeTheirPairsInKeyOrder) {
  fixtures::StagePackSpec recipe;
  // Gives object 10 the letter 'a'. The first animated object begins with id 10 and so lands in
  // the letter's job group; ids 20 and 21 have no letter and their object gets the default group.
  recipe.layoutText = fixtures::WriteLayoutText({{10, {"a"}}});
  recipe.otherEntries = {{60010, Text("10 1 11 2 12")},      // five integers: two pairs
                         {60011, Text("no numbers")},        // no pair: no position used
                         {60013, Text("20 5 999 6 21 7")}};  // an id outside the table dropped
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  StageAnimObject* first = stage->objectTable[0];
  // Key 60011 yields no pair and takes no place, so the second entry of the table comes from key
  // 60013.
  StageAnimObject* second = stage->objectTable[1];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(stage->objectTable[2], nullptr);
  EXPECT_EQ(first->entryCount, 2);
  EXPECT_EQ(first->entryIndex[1], 11);
  // The ends are running sums of the pairs' second numbers: the pairs (10, 1) and (11, 2) end at 1
  // and 1 + 2 = 3, which is also the total time.
  EXPECT_EQ(first->entryEnd[1], 3);
  EXPECT_EQ(first->totalTime, 3);
  EXPECT_EQ(first->arena, stage);
  EXPECT_EQ(static_cast<StageAnimJobPart*>(first)->group, int32_t(kAnimJobGroupLetterA));  // id 10 has 'a'
  // Three pairs were given, but (999, 6) is dropped and the others close up, so (21, 7) moves to
  // index 1.
  EXPECT_EQ(second->entryCount, 2);
  EXPECT_EQ(second->entryIndex[1], 21);
  EXPECT_EQ(static_cast<StageAnimJobPart*>(second)->group, int32_t(kAnimJobGroup));
  for (int32_t id : {10, 11, 20, 21}) EXPECT_NE(stage->partRecords[id].flagsA & 0x80, 0) << id;
  // The 12 was the fifth integer, without a partner, so it forms no pair and its object is not
  // marked.
  EXPECT_EQ(stage->partRecords[12].flagsA & 0x80, 0);
  // Off with the rest of the stage.
  EXPECT_EQ(static_cast<StageAnimFramePart*>(first)->enabled, 0u);
}

TEST_F(ArenaPartsTest, TheAnimatedTextIsReadUpToItsBuffer) {
  int32_t ids[kStageAnimPairLimit], values[kStageAnimPairLimit];
  // 510 spaces put the '1' at character 511, the last one read, and the '2' at 513. A lone number
  // makes no pair, so the result is 0.
  std::string text(kAnimTextBytes - 2, ' ');
  text += "1 2";  // only the 1 is within the 511 characters
  EXPECT_EQ(
      ScanAnimObjectPairs(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()), ids, values),
      0);
  std::string many;
  // Sixty integers would make 30 pairs; the scan stops at the limit, which is also the size of the
  // callers' two arrays.
  for (int i = 0; i < 60; ++i) many += std::to_string(i) + " ";
  EXPECT_EQ(
      ScanAnimObjectPairs(ByteView(reinterpret_cast<const uint8_t*>(many.data()), many.size()), ids, values),
      kStageAnimPairLimit);
  // Pair k takes the integers 2k and 2k + 1, so the last value kept is 2 * limit - 1.
  EXPECT_EQ(values[kStageAnimPairLimit - 1], 2 * kStageAnimPairLimit - 1);
}

TEST_F(ArenaPartsTest, ShapeDataBuildsTheStagesRegionTask) {
  fixtures::StagePackSpec recipe;
  fixtures::TripRegionSpec region;
  region.kind = 3;
  region.group = 7;
  // The same region twice: the count must come out as 2, and the group is read from the second one
  // to show that the walk advances.
  recipe.otherEntries = {{uint16_t(kShapeDataKey), fixtures::WriteTripShapeData({region, region})}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  auto* task = static_cast<TaskTRIP*>(GetTripShapeTask(stage));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->tag, FourCC("TRIP"));
  EXPECT_EQ(task->regionCount, 2u);
  EXPECT_EQ(task->regions[1]->group, 7);
  // The collision pass reads the task as the stage's one collision object;
  // without index data there are no bands.
  ASSERT_EQ(gArenaCollision, &stage->collision);
  ASSERT_NE(gArenaCollision->objects, nullptr);
  EXPECT_EQ(gArenaCollision->objects->count, 1u);
  EXPECT_EQ(gArenaCollision->objects->objects[0]->regions, task);
  EXPECT_EQ(gArenaCollision->objects->objects[0]->ownerId, kStageRegionOwnerId);
  EXPECT_EQ(gArenaCollision->bands, nullptr);
  // `gArenaCollision` points into the stage object, so it has to be null once the stage is gone.
  DeleteStage();
  EXPECT_EQ(gArenaCollision, nullptr);
  // With index data the cells become the bands over the lists.
  recipe.otherEntries = {{uint16_t(kShapeDataKey), fixtures::WriteTripShapeData({region, region})},
                         {uint16_t(kShapeIndexKey), fixtures::WriteTripIndexData({{1}, {0, 1}})}};
  stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(gArenaCollision, &stage->collision);
  ASSERT_NE(gArenaCollision->bands, nullptr);
  // The lists {1} and {0, 1} are laid end to end as 1, 0, 1. Cell 1 therefore starts at index 1
  // with count 2, the total is 3, and the last index is 1.
  EXPECT_EQ(gArenaCollision->bands[1].first, 1);
  EXPECT_EQ(gArenaCollision->bands[1].count, 2);
  EXPECT_EQ(gArenaCollision->indexCount, 3u);
  EXPECT_EQ(gArenaCollision->indexArray[2], 1);
  EXPECT_EQ(gArenaCollision->staticRegions, GetTripShapeTask(stage));
  DeleteStage();
  // Shape data whose count the bytes do not hold: a task without regions.
  recipe.otherEntries = {{uint16_t(kShapeDataKey), fixtures::WriteTripShapeData({region}, 5u)}};
  stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  task = static_cast<TaskTRIP*>(GetTripShapeTask(stage));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->regionCount, 0u);
}

TEST_F(ArenaPartsTest, ShapeIndexDataIsKeptInTheMachinesOrder) {
  fixtures::StagePackSpec recipe;
  // Just long enough to reach four bytes into the second table, so that both tables exist.
  std::vector<uint8_t> index(kShapeSecondTableOffset + 4, 0);
  index[0] = 0x01;
  index[1] = 0x02;
  index[kShapeSecondTableOffset] = 0x34;
  index[kShapeSecondTableOffset + 1] = 0x12;
  recipe.otherEntries = {{uint16_t(kShapeIndexKey), index}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  uint16_t first = 0, second = 0;
  ASSERT_NE(GetTripIndexData(stage), nullptr);
  // Copied out as a native 16-bit word: the pack bytes 01 02 must read as 0x0201, and 34 12 in the
  // second table as 0x1234.
  std::memcpy(&first, GetTripIndexData(stage), 2);
  ASSERT_NE(GetTripIndexDataB(stage), nullptr);
  std::memcpy(&second, GetTripIndexDataB(stage), 2);
  EXPECT_EQ(first, 0x0201);
  EXPECT_EQ(second, 0x1234);
  DeleteStage();
  // Data that does not reach the second table has none.
  recipe.otherEntries = {{uint16_t(kShapeIndexKey), {1, 2, 3, 4}}};
  stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(GetTripIndexData(stage), nullptr);
  EXPECT_EQ(GetTripIndexDataB(stage), nullptr);
}

// Index data naming more than it holds: cells whose indices run past the
// lists, lists naming regions past the shape data. An element in cell 0
// tests only the indices and regions present.
TEST_F(ArenaPartsTest, TheBandsReadOnlyTheIndicesAndRegionsPresent) {
  fixtures::TripRegionSpec region;  // under the origin: kind 3, attribute 7, group 5
  // Three corner pairs. At second coordinate 0 the triangle spans -5 to 5, so the element at x =
  // 1, z = 0 below lies well inside it.
  const float triangle[6] = {-10.0f, -10.0f, 10.0f, -10.0f, 0.0f, 10.0f};
  std::memcpy(region.triangle, triangle, sizeof triangle);
  region.halfSize = 20.0f;
  region.kind = 3;
  region.attribute = 7;
  region.group = 5;
  // Writes a valid index block for one list, then overwrites the first four bytes, cell 0's first
  // index and count, with values that need not fit that list.
  auto cellZero = [](uint16_t first, uint16_t count, const std::vector<int16_t>& list) {
    std::vector<uint8_t> data = fixtures::WriteTripIndexData({list});
    StoreLE16(data.data(), first);
    StoreLE16(data.data() + 2, count);
    return data;
  };
  // The shape data holds one region, number 0. A case hits exactly when the part of cell 0 that
  // lies within the lists names region 0: count 500 still reaches it, {9, -1, 0} reaches it after
  // two skipped entries, and {9, 1} does not.
  const struct {
    const char* what;
    std::vector<uint8_t> index;
    bool hit;
  } cases[] = {
      {"well formed", fixtures::WriteTripIndexData({{0}}), true},
      {"a count past the lists", cellZero(0, 500, {0}), true},
      {"a first index at the end of the lists", cellZero(1, 1, {0}), false},
      {"a first index past the lists", cellZero(900, 3, {0}), false},
      {"regions past the data around one present", fixtures::WriteTripIndexData({{9, -1, 0}}), true},
      {"only regions past the data", fixtures::WriteTripIndexData({{9, 1}}), false},
  };
  for (const auto& c : cases) {
    fixtures::StagePackSpec recipe;
    recipe.otherEntries = {{uint16_t(kShapeDataKey), fixtures::WriteTripShapeData({region})},
                           {uint16_t(kShapeIndexKey), c.index}};
    TaskgSTG* stage = Build(recipe);
    ASSERT_NE(stage, nullptr) << c.what;
    ASSERT_NE(stage->collision.bands, nullptr) << c.what;
    stage->collision.objects = nullptr;  // the bands alone
    auto* body = ConstructTaskREFL(NewObjectBlock(sizeof(TaskREFL)), &a_.taskRoot, &a_, 21, kTagREFL);
    ASSERT_NE(body, nullptr);
    a_.gridByte = 1;
    // The same `a_` serves every case, and a kind byte left by an earlier hit would make a later
    // miss look like a hit.
    std::memset(a_.contactBytes, 0, sizeof a_.contactBytes);
    ShapeElement e{};
    e.centre = {1.0f, -2.5f, 0.0f, 1.0f};
    e.size = 1.0f;
    Vector4 out{0.0f, 0.0f, 0.0f, 1.0f};
    TestElementAgainstStage(body, &e, &out);
    // On a hit the centre goes from -2.5 to -1.0; on a miss it must be untouched, so the exact
    // comparison is intended.
    EXPECT_EQ(e.centre.y, c.hit ? -1.0f : -2.5f) << c.what;  // set onto the surface
    EXPECT_EQ(a_.contactBytes[6], c.hit ? 3 : 0) << c.what;  // the region's kind
    // Body and stage are both removed in each round, so the next case starts with a newly built
    // stage and no older body.
    DeleteTaskREFL(body, 1);
    DeleteStage();
  }
}

}  // namespace

namespace {

struct NodeSwitches {
  std::vector<std::pair<int32_t, uint32_t>> writes;  // (object id, value)
};
// Global because the port lambda captures nothing; the test empties it before the build.
NodeSwitches gSwitches;

TEST_F(ArenaPartsTest, ObjectTasksByParameterAndLetter) {
  gSwitches = NodeSwitches{};
  // The cast holds only while all nodes of the stage are TracingNodes. The log shows objects 2, 5
  // and 30 switched off for their parameter, then 2 and 30 switched on again because 7 and 9 have
  // records. Object 9 has no parameter and gets no write.
  gStageNodePorts.setEnabled = [](ModelRenderNode* n, uint32_t v) {
    gSwitches.writes.push_back({static_cast<stage_test::TracingNode*>(n)->id, v});
  };
  // Records know the parameters 7 and 9, not 8.
  gTestRecordThroughA = [](const uint8_t*, uint32_t key, uint32_t, uint32_t) {
    return key == 7 || key == 9 ? 1 : 0;
  };
  uint32_t flags[kSharedDataSlots];
  // Made before the build, so that the stage finds a holder for the bytes of key 30001; they end
  // up in slot 2.
  CreateSharedDataHolder(flags);
  fixtures::StagePackSpec recipe;
  recipe.layoutText =
      fixtures::WriteLayoutText({{2, {"m(7)", "b"}}, {5, {"m(8)"}}, {9, {"b"}}, {30, {"m(9)"}}});
  recipe.otherEntries = {{2, {1}}, {5, {1}}, {9, {1}}, {30, {1}}, {30001, {1, 2, 3, 4}}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(gSharedDataHolder->slots[2], nullptr);
  EXPECT_EQ(gSharedDataHolder->slots[2][3], 4);
  std::vector<std::pair<uint32_t, uint32_t>> tasks;  // (tag, key or hasParam)
  for (TaskBase* m = static_cast<TaskBase*>(stage)->next; m != nullptr; m = m->next) {
    if (m->tag == FourCC("OBJM")) tasks.push_back({m->tag, uint32_t(static_cast<TaskOBJM*>(m)->animationId)});
    if (m->tag == FourCC("OBJB")) tasks.push_back({m->tag, static_cast<TaskOBJB*>(m)->followCurrent});
  }
  // Object 2 has both a parameter and the letter 'b', so its OBJB task has followCurrent 1; object
  // 9 has the letter alone and gets 0. The OBJM tasks come before the OBJB tasks in the list.
  EXPECT_EQ(tasks, (std::vector<std::pair<uint32_t, uint32_t>>{
                       {FourCC("OBJM"), 7}, {FourCC("OBJM"), 9}, {FourCC("OBJB"), 1}, {FourCC("OBJB"), 0}}));
  // Object 5's parameter has no record: its node stays off.
  EXPECT_EQ(gSwitches.writes,
            (std::vector<std::pair<int32_t, uint32_t>>{{2, 0}, {2, 1}, {5, 0}, {30, 0}, {30, 1}}));
  DeleteStage();
  EXPECT_EQ(gSharedDataHolder->slots[2], nullptr);  // freed with the stage
  DestroySharedDataHolder(flags);
  gTestRecordThroughA = nullptr;
}

// Object records (pack key 30001) of one animation, id 9: four frames, a
// root move in frame 0 (duration code 3, to x = 100).
std::vector<uint8_t> AnimationNineRecords() {
  fixtures::MotionBankSpec bank;
  fixtures::MotionSpec animation;
  animation.id = 9;
  animation.frameCount = 4;
  // The last test below sees this move again as a target of 100 times the position scale and a
  // duration of 8.0.
  animation.blocks[0] = fixtures::ObjectFrameWriter().MoveRoot(3, 100, 0, 0).Block();
  bank.motions = {animation};
  return fixtures::WriteMotionBank(bank);
}

// Without a provider installed, the stage data object over the object
// records decides: a parameter with a track there gets its 'OBJM' task,
// which reads the stage data object; it goes with the stage.
TEST_F(ArenaPartsTest, TheObjectRecordsAreTheStageDataObjectOfTheAnimators) {
  gTestRecordThroughA = nullptr;
  uint32_t flags[kSharedDataSlots];
  CreateSharedDataHolder(flags);
  fixtures::StagePackSpec recipe;
  recipe.layoutText = fixtures::WriteLayoutText({{2, {"m(9)"}}, {5, {"m(8)"}}});
  // The bank has a track for id 9 and none for 8, so object 2 gets an animator and object 5 does
  // not.
  recipe.otherEntries = {{2, {1}}, {5, {1}}, {30001, AnimationNineRecords()}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(gStageDataHolder, &stage->stageData);
  std::vector<int32_t> animated;
  TaskOBJM* task = nullptr;
  // Walks the whole list instead of stopping at the first match, so a task made for parameter 8
  // would show up as well.
  for (TaskBase* m = static_cast<TaskBase*>(stage)->next; m != nullptr; m = m->next) {
    if (m->tag != FourCC("OBJM")) continue;
    task = static_cast<TaskOBJM*>(m);
    animated.push_back(task->animationId);
  }
  EXPECT_EQ(animated, std::vector<int32_t>{9});
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->stageData, &stage->stageData);
  EXPECT_EQ(task->modeWord, 2u);
  DeleteStage();
  // The holder pointed at a member of the stage, so it must not outlive it.
  EXPECT_EQ(gStageDataHolder, nullptr);
  DestroySharedDataHolder(flags);
}

// Without a shared data holder the stage keeps the object records itself:
// its animators still run their frames from them, and the stage frees them.
TEST_F(ArenaPartsTest, WithoutSharedDataTheStageKeepsTheObjectRecordsForItsAnimators) {
  gTestRecordThroughA = nullptr;
  // A holder left over from elsewhere would take the records and this test would no longer
  // exercise the stage's own copy.
  ASSERT_EQ(gSharedDataHolder, nullptr);
  fixtures::StagePackSpec recipe;
  recipe.layoutText = fixtures::WriteLayoutText({{2, {"m(9)"}}});
  recipe.otherEntries = {{2, {1}}, {30001, AnimationNineRecords()}};
  TaskgSTG* stage = Build(recipe);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(gStageDataHolder, &stage->stageData);
  EXPECT_NE(stage->ownObjectRecords, nullptr);
  auto* task = static_cast<TaskOBJM*>(FindTaskByTag(stage, FourCC("OBJM")));
  ASSERT_NE(task, nullptr);
  // Asserted before the update because `elements[0]` is read afterwards.
  ASSERT_GT(task->elementCount, 0);
  // One update is enough: the move sits in frame 0, so target and duration are set while the
  // counter has gone from 0 to 1.
  UpdateTaskOBJM(task);
  EXPECT_EQ(task->halfFrameCounter, 1);
  EXPECT_EQ(task->elements[0].targetPosition().x, 100.0f * kObjmPositionScale);
  EXPECT_EQ(task->elements[0].positionDuration(), 8.0f);
  DeleteStage();
  EXPECT_EQ(gStageDataHolder, nullptr);
}

}  // namespace
