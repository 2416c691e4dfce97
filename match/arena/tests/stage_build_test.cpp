/*
 * Builds stages from fixture packs and checks what the build leaves behind, how the stage draws
 * and steps its objects, and what deletion gives back. Most tests hand a pack to resource_.OnData,
 * which publishes the new stage in ArenaObject; the fixture deletes it at the end unless the test
 * already has. The build leaves all drawing switched off, so tests either switch it on or call Run
 * and DrawStageObject directly. Stub nodes log their draws in gTrace, which a test clears before
 * each stretch it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/arena/tests/stage_build_support.h"
#include "match/figures/figure_scene_data.h"
#include "match/view/managed_object_host.h"
#include "match/view/part_tree_list.h"
#include "render/models/skeleton_model.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/services/stage_config.h"
#include "render/views/render_settings_words.h"
#include "render/views/view_camera.h"
#include "tools/fixtures/stage_pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

// A view director whose view stands at the origin looking along +z (an
// angle of one radian, near 1, far 50), for the frusta of the stage's part
// references; gone with the scope.
struct ViewAtTheOrigin {
  // With an identity view matrix, world and view coordinates agree, so the leaf's box at z 4 to 6
  // falls between the near plane at 1 and the far plane at 50.
  ViewAtTheOrigin() : host(NewHeapObject<ManagedObjectHost>()) {
    MatrixIdentity(&host->view.view);
    host->view.fieldOfView = 1.0f;
    host->view.nearPlane = 1.0f;
    host->view.farPlane = 50.0f;
  }
  // The part references are globals, so they are emptied here to keep this view's frusta from
  // reaching a later test. As a local of the test body, the view goes before the fixture deletes
  // the stage.
  ~ViewAtTheOrigin() {
    DeleteManagedObjectHost(host, 1);
    PartReferenceA = {};
    PartReferenceB = {};
  }
  // The destructor deletes host, so a copy would delete it twice.
  ViewAtTheOrigin(const ViewAtTheOrigin&) = delete;
  ViewAtTheOrigin& operator=(const ViewAtTheOrigin&) = delete;
  ManagedObjectHost* host;
};

using arena_test::ArenaTest;
using stage_test::gTrace;
using stage_test::StageBuildTest;
using stage_test::TracingNode;

TEST_F(StageBuildTest, TheBuildLeavesAWholeStageSwitchedOff) {
  // The stage is placed in the stage heap, yet the calling thread has to get its own current heap
  // back afterwards.
  uint32_t heapBefore = GetThreadHeap();
  std::vector<uint8_t> pack = Pack();
  // A failed read returns 0 as well, so the result does not tell whether a stage was built;
  // ArenaObject does.
  EXPECT_EQ(resource_.OnData(pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(pendingCleared, 1);
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageNumber, 3u);
  EXPECT_EQ(stage->creationParams[0], kStageCreationFixedWords[0]);
  EXPECT_EQ(stage->creationParams[1], kStageCreationFixedWords[1]);
  EXPECT_EQ(stage->creationParams[2], 0u);
  EXPECT_EQ(HeapIndexOfBlock(stage), kStageHeapIndex);
  // Tags follows the next pointers from the stage, so this fixes the order of the members as well
  // as their presence.
  EXPECT_EQ(Tags(stage), (std::vector<uint32_t>{FourCC("CMVB"), FourCC("LkCl"), FourCC("SDL0"),
                                                FourCC("SDTR"), FourCC("SDTA"), FourCC("CSDP"),
                                                FourCC("SDPC"), FourCC("SPDS"), FourCC("CSAC")}));
  EXPECT_EQ(stage->partRecords[9].flagsA, 0x60);
  // Object 2 was laid out with l(5), and the number in the brackets ends up as its key.
  EXPECT_EQ(stage->partRecords[2].keyA, 5);
  ASSERT_NE(gNodeTreeHolderA, nullptr);
  ASSERT_NE(gNodeTreeHolderA->rootNode, nullptr);
  // Object 7 finds its part by name: its stub model is called "leaf", like the one child in the
  // tree text.
  ASSERT_NE(stage->linkA[7], nullptr);
  EXPECT_EQ(stage->linkA[7]->partCount, 1);
  // Everything off.
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 0u);
  // The stage has several bases with a member named enabled, so the cast selects which switch is
  // read.
  EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled, 0u);
  EXPECT_EQ(stage->drawEnabledWord, 0u);
  for (const char* tag : {"SDL0", "SDTR", "SDTA", "CSDP", "SDPC"})
    EXPECT_EQ(List(stage, tag)->JobHandler::enabled, 0u) << tag;
  // The search returns a TaskBase, and the cast goes down through StagePartMember to the concrete
  // task. A null result stays null through both casts, so the assertion below still catches a
  // missing member.
  auto* spds = static_cast<TaskSPDS*>(static_cast<StagePartMember*>(FindTaskByTag(stage, FourCC("SPDS"))));
  ASSERT_NE(spds, nullptr);
  EXPECT_EQ(spds->SpotMapJob::enabled, 0u);
  EXPECT_EQ(spds->mapRequest.load(), 0u);
  SetStageDrawEnabled(stage, 1);  // the draw switch turns it on with the lists
  EXPECT_EQ(spds->SpotMapJob::enabled, 1u);
  SetStageDrawEnabled(stage, 0);
  EXPECT_EQ(spds->SpotMapJob::enabled, 0u);
  // The lists by their flags: 'SDL0' descending.
  auto listed = [&](const char* tag) {
    StageDrawList* l = List(stage, tag);
    return std::vector<uint16_t>(l->objectIndex, l->objectIndex + l->objectCount);
  };
  EXPECT_EQ(listed("SDL0"), (std::vector<uint16_t>{7, 2}));
  // Object 9 carries both the s and the a letter, so it is in this list and in the next one, and
  // is drawn once by each.
  EXPECT_EQ(listed("SDTR"), (std::vector<uint16_t>{5, 9}));
  EXPECT_EQ(listed("SDTA"), (std::vector<uint16_t>{9}));
  EXPECT_EQ(listed("CSDP"), (std::vector<uint16_t>{30}));
  EXPECT_EQ(listed("SDPC"), (std::vector<uint16_t>{398}));
}

TEST_F(StageBuildTest, SwitchedOnTheListsDrawTheirObjectsWithTheirPasses) {
  std::vector<uint8_t> pack = Pack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  // Objects 7 and 2 are neighbours in 'SDL0', so giving them one slot sets up the repeated-slot
  // check further down.
  stage->registryIndex[7] = 4;
  stage->registryIndex[2] = 4;
  // Object 7 is linked to the tree's leaf, which lies in the view.
  ViewAtTheOrigin view;
  // The frame part has not run yet in this test, so the frustum that object 7 is tested against is
  // taken by hand.
  RefreshNodeTreeBlock(&PartReferenceA, -1.0f);
  SetArenaDrawEnabled(0, 1);
  SetArenaUpdateEnabled(0, 1);
  // A marker value: each list may change this word while it draws but has to restore it.
  ThreadRenderWordAA(77);
  for (const char* tag : {"SDL0", "SDTR", "SDTA", "CSDP", "SDPC"}) List(stage, tag)->Run();
  EXPECT_EQ(ThreadRenderWordAB(), 77u);  // put back by each list
  // Each pair is the object and its node's drawSwitch at the moment of drawing. The order is that
  // of the lists run above and, within a list, that of its entries.
  EXPECT_EQ(gTrace.draws, (std::vector<std::pair<int32_t, int32_t>>{
                              {7, 1}, {2, 1}, {5, 1}, {9, 1}, {9, 1}, {30, 1}, {398, 1}}));
  // The same registry slot twice in a row is applied once.
  EXPECT_EQ(gTrace.registry.front(), 4);
  EXPECT_EQ(std::count(gTrace.registry.begin(), gTrace.registry.end(), 4), 1);
  // The frame steps the nodes and counts.
  static_cast<StageFramePart*>(stage)->Run();
  EXPECT_EQ(stage->frameCounter, 1u);
  EXPECT_EQ(static_cast<TracingNode*>(stage->nodeA[5])->steps, 1);
  // Switched off again: nothing is drawn.
  gTrace.draws.clear();
  SetArenaDrawEnabled(0, 0);
  EXPECT_EQ(List(stage, "SDL0")->JobHandler::enabled, 0u);
}

// A linked object is drawn while every node of its chain lies in the view
// the stage's frame last took (its own or, with the r letter, mirrored), and
// is left out once its part lies behind the view.
TEST_F(StageBuildTest, ALinkedObjectIsDrawnOnlyWhileItsPartLiesInTheView) {
  std::vector<uint8_t> pack = Pack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->linkA[7], nullptr);
  ASSERT_EQ(stage->linkA[7]->partCount, 1);
  ViewAtTheOrigin view;
  SetArenaDrawEnabled(0, 1);
  SetArenaUpdateEnabled(0, 1);
  // One full frame, returning how often object 7 was drawn. The frame part has to run before the
  // lists; otherwise they would go by the frusta and cached results of the previous call.
  auto drawsOf7 = [&] {
    gTrace.draws.clear();
    static_cast<StageFramePart*>(stage)->Run();  // refreshes the frusta and clears the caches
    for (const char* tag : {"SDL0", "SDTR", "SDTA", "CSDP", "SDPC"}) List(stage, tag)->Run();
    return std::count_if(gTrace.draws.begin(), gTrace.draws.end(), [](auto d) { return d.first == 7; });
  };
  EXPECT_EQ(drawsOf7(), 1);
  // Behind the view, in the mirrored view as well.
  BuildBoxFromMinMax(&stage->linkA[7]->partEntries[0]->box, Vector4{-1.0f, -1.0f, -6.0f, 1.0f},
                     Vector4{1.0f, 1.0f, -4.0f, 1.0f});
  // The box has moved from z 4..6 to z -6..-4, behind a view that looks along +z, so the count
  // drops from 1 to 0 although the same lists run.
  EXPECT_EQ(drawsOf7(), 0);
  // Objects without a link are drawn whatever the view.
  EXPECT_FALSE(gTrace.draws.empty());
}

TEST_F(StageBuildTest, DeletingTheStageReturnsTheHeapAndClearsTheGlobals) {
  std::vector<uint8_t> pack = Pack();
  // The second round shows that a stage can be built again after a deletion and that no loss adds
  // up. Both rounds are measured against before_, which the fixture took before the first build.
  for (int round = 0; round < 2; ++round) {
    resource_.OnData(pack.data(), uint32_t(pack.size()));
    ASSERT_NE(ArenaObject.load(), nullptr);
    DeleteStage();
    EXPECT_EQ(gNodeTreeHolderA, nullptr);
    EXPECT_EQ(gNodeTreeHolderB, nullptr);
    HeapInfo after{};
    GetHeapInfo(kStageHeapIndex, &after);
    EXPECT_EQ(after.freeBytes, before_.freeBytes) << round;
  }
}

TEST_F(StageBuildTest, AFailedReadBuildsNothingButClearsThePendingMark) {
  // No data and a size of zero stand for a read that failed.
  EXPECT_EQ(resource_.OnData(nullptr, 0), 0u);
  EXPECT_EQ(ArenaObject.load(), nullptr);
  EXPECT_EQ(pendingCleared, 1);
}

TEST_F(StageBuildTest, DamagedPacksBuildWithoutHarm) {
  std::vector<uint8_t> good = Pack();
  std::vector<std::vector<uint8_t>> cases;
  // Three bytes, the first twenty bytes, the first half and an altered copy. Unlike a failed read,
  // each of these still has to publish a stage.
  cases.push_back({1, 2, 3});
  cases.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20));
  cases.push_back(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
  cases.push_back(arena_test::FlippedPack(good, 7, 0x5A));
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    resource_.OnData(cases[c].data(), uint32_t(cases[c].size()));
    EXPECT_NE(ArenaObject.load(), nullptr);
    // Deleting inside the loop starts each case without a stage, and lets the single heap check at
    // the end cover all four.
    DeleteStage();
  }
  HeapInfo after{};
  GetHeapInfo(kStageHeapIndex, &after);
  EXPECT_EQ(after.freeBytes, before_.freeBytes);
}

TEST_F(StageBuildTest, StageFileNames) {
  // The two numbers just outside the range: one below zero, and the limit itself.
  EXPECT_EQ(StageFileExists(-1), 0);
  EXPECT_EQ(StageFileExists(kStageNumberLimit), 0);
  char name[64];
  FormatStageFileName(name, sizeof name, 12);
  char expected[64];
  // The expected name comes from the same format constant, so the test still holds if the file
  // name pattern changes.
  std::snprintf(expected, sizeof expected, kStageFileFormat, 12);
  EXPECT_STREQ(name, expected);
}

TEST(PartObjectTest, ValuesAreWrittenOnlyWhenTheyChange) {
  float a = 0.0f, b = 0.0f;
  float* targets[2] = {&a, &b};
  PartObject record;
  InitPartObject(&record);
  // The starting value has to differ from 0.5, or the first set below would count as unchanged and
  // write nothing.
  EXPECT_EQ(record.paramValue, kPartObjectInitialValue);
  record.paramTargets = targets;
  record.paramCount = 2;
  SetPartObjectValue(&record, 0.5f);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.5f);
  // Changed behind the record's back: the record compares with its remembered value, not with the
  // target, so 9 has to survive the next call.
  a = 9.0f;
  SetPartObjectValue(&record, 0.5f);  // unchanged: not written
  EXPECT_EQ(a, 9.0f);
  record.paramTargets = nullptr;
  record.paramCount = 0;
  SetPartObjectValue(&record, 0.25f);  // no targets: only remembered
  EXPECT_EQ(record.paramValue, 0.25f);
}

}  // namespace

namespace {

// A camera that reports whatever eye holds, so a test can move the view between two draws.
class FixedCamera : public ViewCamera {
 public:
  void GetPosition(Vector4* out) override { *out = eye; }
  Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
};

// The fade of an object with a placement, by its distance from the view.
TEST_F(StageBuildTest, ObjectsWithAPlacementFadeNearTheView) {
  std::vector<uint8_t> pack = Pack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  stage->partRecords[5].flagsC |= 0x10;  // placed at the origin
  stage->placement[5] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  FixedCamera camera;
  // Makes this camera the thread's current one. It is a local, so the last line of the test has to
  // take it out again before it goes out of scope.
  MultiplyThreadMatrix(nullptr, &camera);
  struct Case {
    float distance;
    int32_t mode;
    bool drawn;
    float alpha;  // the record's value afterwards
  };
  // Halfway between the two limits, where the expected value is the slope times half the width of
  // the fade range.
  const float mid = (kStageFadeNear + kStageFadeFar) * 0.5f;
  // The order matters, because the part's value carries over from one case to the next. The mode 5
  // case expects the near value only because the case before it left that value there.
  const Case cases[] = {
      {kStageFadeFar * 2.0f, 0, true, kStageFadeFarValue},
      {mid, 0, true, kStageFadeSlope * (mid - kStageFadeNear)},
      {kStageFadeNear * 0.5f, 0, false, kStageFadeNearValue},
      {kStageFadeNear * 0.5f, 5, true, kStageFadeNearValue},  // mode 5: no fade, the value is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The object stands at the origin and the eye on the x axis, so the eye's x is the distance.
    camera.eye = Vector4{c.distance, 0.0f, 0.0f, 1.0f};
    MatchModeWord = c.mode;
    gTrace.draws.clear();
    // Called directly, so neither the lists nor their switches have a part in the result.
    stage->DrawStageObject(5, 1, 0);
    EXPECT_EQ(!gTrace.draws.empty(), c.drawn);
    EXPECT_EQ(stage->partObjects[5].paramValue, c.alpha);
  }
  MultiplyThreadMatrix(nullptr, nullptr);
}

TEST_F(StageBuildTest, TheDrawWordSetsTheDrawFlagByTheModeLetters) {
  std::vector<uint8_t> pack = Pack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  struct Case {
    uint8_t flagsC;
    int32_t mode;
    uint32_t drawFlag;
    uint32_t stateWord;
  };
  // With no letter the flag becomes 1. 0x80 makes it 0 in mode 1, 0x40 gives 1 in mode 1 but 0 in
  // mode 0, and 0x20 keeps the flag at 1 while setting the state word to 1.
  const Case cases[] = {{0x00, 1, 1, 0}, {0x80, 1, 0, 0}, {0x40, 1, 1, 0}, {0x40, 0, 0, 0}, {0x20, 0, 1, 1}};
  for (const Case& c : cases) {
    stage->partRecords[5].flagsC = c.flagsC;
    MatchModeWord = c.mode;
    // Preset to 7, which no case expects, so a draw that failed to write the flag would show.
    ThreadRenderWordAA(7);
    stage->DrawStageObject(5, 1, 1);
    EXPECT_EQ(ThreadRenderWordAB(), c.drawFlag) << int(c.flagsC) << " mode " << c.mode;
    EXPECT_EQ(ThreadRenderWordA(), c.stateWord);
  }
  // Draw word 0 leaves the flag alone.
  ThreadRenderWordAA(7);
  stage->DrawStageObject(5, 1, 0);
  EXPECT_EQ(ThreadRenderWordAB(), 7u);
}

}  // namespace

namespace {

TEST_F(StageBuildTest, ThePartSwitchTableIsReadInTheMachinesOrder) {
  // Records are eight bytes long with the low byte first: 34 12 reads as 0x1234, and the second
  // record opens with 8E 01, which is 0x018E or 398. The 17 bytes make two whole records, and the
  // one left over is ignored.
  std::vector<uint8_t> records = {0x05, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0xAA, 0xBB, 0x8E,
                                  0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x77};  // a stray byte
  fixtures::StagePackSpec recipe;
  recipe.otherEntries.push_back({50040, records});
  std::vector<uint8_t> pack = fixtures::WriteStagePack(recipe);
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->partSwitchCount, 2u);
  arena_test::ExpectPartSwitch(stage->partSwitchTable[0], 5, 0x1234, 0xFFFF);
  EXPECT_EQ(stage->partSwitchTable[1].objectId, 398);
  // Without the key the table is empty.
  LoadPartSwitchTable(stage, nullptr);
  EXPECT_EQ(stage->partSwitchTable, nullptr);
  EXPECT_EQ(stage->partSwitchCount, 0u);
}

}  // namespace

namespace {

TEST_F(StageBuildTest, TheSampleStageBuilds) {
  std::vector<uint8_t> pack = sample_data::SampleStagePack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->partRecords[1].flagsA, 0x22);
  EXPECT_EQ(stage->partSwitchCount, 1u);
  // Pack() writes only the first node tree, so the second one is checked here with the sample
  // stage.
  ASSERT_NE(gNodeTreeHolderB, nullptr);
  ASSERT_NE(gNodeTreeHolderB->rootNode, nullptr);
  EXPECT_STREQ(gNodeTreeHolderB->rootNode->childArray[0]->nodeName, "wall");
  EXPECT_EQ(stage->ringBuilt, 1u);
  ASSERT_NE(stage->configObject, nullptr);
  EXPECT_EQ(stage->configObject->count, 1);
  EXPECT_NE(stage->stageTextures, nullptr);
  // The stage figures' model nodes carry the sample figure's bones.
  ASSERT_NE(FigureSceneDataPtr, nullptr);
  SkeletonModel* figure = GetEntryA(FigureSceneDataPtr, 0);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->BoneCount(), 3);
  // The index found by name is also the index into worldMatrices, which is why the next check
  // reads matrix 2.
  EXPECT_EQ(figure->FindBoneByName("Head"), 2);
  EXPECT_EQ(figure->worldMatrices[2].at(3, 1), -130.0f);  // 130 above the floor: y grows downward
  // The last figure kind is looked up as well as the first, so a fill that stopped early would be
  // noticed.
  EXPECT_NE(GetEntryA(FigureSceneDataPtr, kFigureKindCount - 1), nullptr);
}

}  // namespace

namespace {

TEST_F(StageBuildTest, TheAnimatedTextureHandsOutEachFrameTwice) {
  std::vector<uint8_t> pack = Pack();
  resource_.OnData(pack.data(), uint32_t(pack.size()));
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  auto* csac = static_cast<TaskCSAC*>(static_cast<StagePartMember*>(FindTaskByTag(stage, FourCC("CSAC"))));
  ASSERT_NE(csac, nullptr);
  EXPECT_EQ(static_cast<CsacFramePart*>(csac)->enabled, 0u);
  SetStageDrawEnabled(stage, 1);  // the draw switch turns it on
  EXPECT_EQ(static_cast<CsacFramePart*>(csac)->enabled, 1u);
  // Handles that can be told apart: frame k gets 100 + k.
  for (int32_t k = 0; k < kCsacFrameCount; ++k) csac->frameRefs[k] = HandleRef{uint32_t(100 + k), nullptr};
  std::vector<uint32_t> handed;
  // Call i hands out frame i / 2, so calls 0 and 1 give 100 and call 2 gives 101. The two extra
  // calls go past the last frame to show the return to the first.
  for (int i = 0; i < 2 * kCsacFrameCount + 2; ++i) {
    csac->CsacFramePart::Run();
    handed.push_back(ThreadRenderRef().handle);
  }
  EXPECT_EQ(handed[0], 100u);
  EXPECT_EQ(handed[1], 100u);
  EXPECT_EQ(handed[2], 101u);
  EXPECT_EQ(handed[2 * kCsacFrameCount - 1], uint32_t(100 + kCsacFrameCount - 1));
  EXPECT_EQ(handed[2 * kCsacFrameCount], 100u);  // wrapped
  // The same run also sets render vector 2, of which y and w are checked.
  Vector4 c = ThreadRenderVector(2);
  EXPECT_EQ(c.y, kCsacVectorCY);
  EXPECT_EQ(c.w, kCsacVectorCW);
}

}  // namespace
