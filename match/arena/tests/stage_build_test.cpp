#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/arena/stage/node_tree_holder.h"
#include "match/arena/stage/part_object.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/stage/stage_draw_list.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/task_cmvb.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "render/passes/node/model_render_node.h"
#include "render/views/render_settings_words.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

using arena_test::ArenaTest;

// A node that records its draws (index and pass come from the stage).
struct DrawTrace {
  std::vector<std::pair<int32_t, int32_t>> draws;  // (object, link value A)
  std::vector<int32_t> registry;
};
DrawTrace gTrace;

class TracingNode : public ModelRenderNode {
 public:
  explicit TracingNode(int32_t id, const char* name = nullptr) : id_(id), name_(name) {}
  void Draw() override { gTrace.draws.push_back({id_, int32_t(linkValueA)}); }
  void FrameStep() override { ++steps; }
  const char* OwnerName() override { return name_; }
  int steps = 0;

 private:
  int32_t id_;
  const char* name_;
};

// The objects the test's arena-part builder makes: one node per listed id,
// marked present.
std::vector<int32_t> gBuiltIds;

void BuildTestParts(TaskgSTG* stage, const PachHandle*) {
  for (int32_t id : gBuiltIds) {
    stage->nodeA[id] = NewHeapObject<TracingNode>(id, id == 7 ? "leaf" : nullptr);
    stage->partRecords[id].flagsB |= 0x80;
  }
  if (gNodeTreeHolderA != nullptr) stage->linkA[7] = MakeNodeLink(gNodeTreeHolderA, stage->nodeA[7]);
}

class StageBuildTest : public ArenaTest {
 protected:
  StageBuildTest() {
    gTrace = DrawTrace{};
    gBuiltIds = {2, 5, 7, 9, 30, 398};
    gStageBuildPorts = StageBuildPorts{};
    gStageBuildPorts.buildArenaParts = BuildTestParts;
    gStageBuildPorts.clearStagePending = [] { ++pendingCleared; };
    gRingDrawHelper = [](int32_t slot, int32_t, int32_t) { gTrace.registry.push_back(slot); };
    pendingCleared = 0;
    GetHeapInfo(kStageHeapIndex, &before_);
  }
  ~StageBuildTest() override {
    DeleteStage();
    gStageBuildPorts = StageBuildPorts{};
    gRingDrawHelper = nullptr;
    gEvaluateNodeLink = nullptr;
    MatchModeWord = 0;
  }
  std::vector<uint8_t> Pack() {
    fixtures::StagePackSpec spec;
    spec.layoutText = fixtures::WriteLayoutText({{5, {"s"}}, {9, {"s", "a"}}, {30, {"i"}}, {398, {"j"}},
                                                 {2, {"l(5)"}}, {7, {"l(5)", "r"}}});
    fixtures::TreeNodeSpec root;
    root.name = "root";
    fixtures::TreeNodeSpec leaf;
    leaf.name = "leaf";
    root.children.push_back(leaf);
    spec.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
    return fixtures::WriteStagePack(spec);
  }
  void DeleteStage() {
    if (TaskgSTG* stage = ArenaObject.exchange(nullptr)) DeleteTaskgSTG(stage, 1);
  }
  std::vector<uint32_t> Tags(TaskgSTG* stage) {
    std::vector<uint32_t> tags;
    for (TaskBase* m = static_cast<TaskBase*>(stage)->next; m != nullptr; m = m->next) tags.push_back(m->tag);
    return tags;
  }
  StageDrawList* List(TaskgSTG* stage, const char* tag) {
    TaskBase* m = FindTaskByTag(stage, LoadBE32(reinterpret_cast<const uint8_t*>(tag)));
    return m != nullptr ? static_cast<StageDrawList*>(static_cast<StagePartMember*>(m)) : nullptr;
  }
  static inline int pendingCleared = 0;
  HeapInfo before_{};
  StageResource resource_{nullptr, 3, 0, 0};
};

TEST_F(StageBuildTest, TheBuildLeavesAWholeStageSwitchedOff) {
  uint32_t heapBefore = GetThreadHeap();
  std::vector<uint8_t> pack = Pack();
  EXPECT_EQ(resource_.OnData(pack.data(), uint32_t(pack.size())), 0u);
  EXPECT_EQ(pendingCleared, 1);
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageNumber, 3u);
  EXPECT_EQ(stage->creationParams[0], kStageCreationWord0);
  EXPECT_EQ(stage->creationParams[1], kStageCreationWord1);
  EXPECT_EQ(stage->creationParams[2], 0u);
  EXPECT_EQ(HeapIndexOfBlock(stage), kStageHeapIndex);
  EXPECT_EQ(Tags(stage), (std::vector<uint32_t>{FourCC("CMVB"), FourCC("SDL0"), FourCC("SDTR"), FourCC("SDTA"),
                                                FourCC("CSDP"), FourCC("SDPC")}));
  EXPECT_EQ(stage->partRecords[9].flagsA, 0x60);
  EXPECT_EQ(stage->partRecords[2].keyA, 5);
  ASSERT_NE(gNodeTreeHolderA, nullptr);
  ASSERT_NE(gNodeTreeHolderA->rootNode, nullptr);
  ASSERT_NE(stage->linkA[7], nullptr);
  EXPECT_EQ(stage->linkA[7]->chainCount, 1u);
  // Everything off.
  EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled, 0u);
  EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled, 0u);
  EXPECT_EQ(stage->drawEnabledWord, 0u);
  for (const char* tag : {"SDL0", "SDTR", "SDTA", "CSDP", "SDPC"})
    EXPECT_EQ(List(stage, tag)->JobHandler::enabled, 0u) << tag;
  // The lists by their flags: 'SDL0' descending.
  auto listed = [&](const char* tag) {
    StageDrawList* l = List(stage, tag);
    return std::vector<uint16_t>(l->objectIndex, l->objectIndex + l->objectCount);
  };
  EXPECT_EQ(listed("SDL0"), (std::vector<uint16_t>{7, 2}));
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
  stage->registryIndex[7] = 4;
  stage->registryIndex[2] = 4;
  gEvaluateNodeLink = [](NodeLink*, int32_t, int32_t selector) { return selector == 0 ? 3 : 0; };
  SetArenaDrawEnabled(0, 1);
  SetArenaUpdateEnabled(0, 1);
  ThreadRenderWordAA(77);
  for (const char* tag : {"SDL0", "SDTR", "SDTA", "CSDP", "SDPC"}) List(stage, tag)->Run();
  EXPECT_EQ(ThreadRenderWordAB(), 77u);  // put back by each list
  EXPECT_EQ(gTrace.draws, (std::vector<std::pair<int32_t, int32_t>>{
                              {7, 3}, {2, 1}, {5, 1}, {9, 1}, {9, 1}, {30, 1}, {398, 1}}));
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

TEST_F(StageBuildTest, DeletingTheStageReturnsTheHeapAndClearsTheGlobals) {
  std::vector<uint8_t> pack = Pack();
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
  EXPECT_EQ(resource_.OnData(nullptr, 0), 0u);
  EXPECT_EQ(ArenaObject.load(), nullptr);
  EXPECT_EQ(pendingCleared, 1);
}

TEST_F(StageBuildTest, DamagedPacksBuildWithoutHarm) {
  std::vector<uint8_t> good = Pack();
  std::vector<std::vector<uint8_t>> cases;
  cases.push_back({1, 2, 3});
  cases.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20));
  cases.push_back(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
  std::vector<uint8_t> flipped = good;
  for (size_t i = 8; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
  cases.push_back(flipped);
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    resource_.OnData(cases[c].data(), uint32_t(cases[c].size()));
    EXPECT_NE(ArenaObject.load(), nullptr);
    DeleteStage();
  }
  HeapInfo after{};
  GetHeapInfo(kStageHeapIndex, &after);
  EXPECT_EQ(after.freeBytes, before_.freeBytes);
}

TEST_F(StageBuildTest, TheStageIsBuiltOnALoaderThreadWhileFramesRun) {
  std::vector<uint8_t> pack = Pack();
  std::atomic<bool> done{false};
  std::thread loader([&] {
    SetThreadHeap(0);
    resource_.OnData(pack.data(), uint32_t(pack.size()));
    done = true;
  });
  // The game thread's frames: nothing of the stage runs until it is switched on.
  int frames = 0;
  while (!done.load() || frames < 3) {
    if (TaskgSTG* stage = ArenaObject.load()) {
      EXPECT_EQ(static_cast<StageFramePart*>(stage)->enabled.load(), 0u);
      EXPECT_EQ(static_cast<StageJobPart*>(stage)->enabled.load(), 0u);
    }
    ++frames;
    std::this_thread::yield();
  }
  loader.join();
  TaskgSTG* stage = ArenaObject.load();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(gTrace.draws.empty());
  EXPECT_EQ(stage->frameCounter, 0u);
  SetArenaDrawEnabled(0, 1);
  for (int f = 0; f < 3; ++f) List(stage, "SDTR")->Run();
  EXPECT_EQ(gTrace.draws.size(), 6u);
}

TEST_F(StageBuildTest, StageFileNames) {
  EXPECT_EQ(StageFileExists(-1), 0);
  EXPECT_EQ(StageFileExists(kStageNumberLimit), 0);
  char name[64];
  FormatStageFileName(name, sizeof name, 12);
  char expected[64];
  std::snprintf(expected, sizeof expected, kStageFileFormat, 12);
  EXPECT_STREQ(name, expected);
}

TEST(PartObjectTest, ValuesAreWrittenOnlyWhenTheyChange) {
  float a = 0.0f, b = 0.0f;
  float* targets[2] = {&a, &b};
  PartObject record;
  InitPartObject(&record);
  EXPECT_EQ(record.paramValue, kPartObjectInitialValue);
  record.paramTargets = targets;
  record.paramCount = 2;
  SetPartObjectValue(&record, 0.5f);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.5f);
  a = 9.0f;
  SetPartObjectValue(&record, 0.5f);  // unchanged: not written
  EXPECT_EQ(a, 9.0f);
  record.paramTargets = nullptr;
  record.paramCount = 0;
  SetPartObjectValue(&record, 0.25f);  // no targets: only remembered
  EXPECT_EQ(record.paramValue, 0.25f);
}

}  // namespace
