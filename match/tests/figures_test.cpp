// The stage figures: requests and the latch, the scene data's loading and
// lookups, mesh buffers, the skinning kernels against a reference, the
// frame jobs, and the teardown while a job runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/files/pach.h"
#include "match/arena/stage/task_gstg.h"
#include "match/fighter/action_request.h"
#include "match/figures/figure_events.h"
#include "match/figures/figure_scene_data.h"
#include "match/figures/skin_sub_mesh.h"
#include "match/figures/skinning_kernels.h"
#include "match/figures/task_cmad.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/figure_test_support.h"
#include "render/display_timing.h"
#include "render/models/skeleton_model.h"
#include "render/renderer.h"
#include "render/scene/render_node_b.h"
#include "render/scene/vertex_packing.h"
#include "sdk/d3d/recording_device.h"
#include "tools/fixtures/figure_mesh_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/placement_table_writer.h"

namespace {

using fixtures::SkinSubMeshSpec;
using fixtures::SkinVertexSpec;

// Heaps enough for the figure heap (12).
class FigureTest : public ::testing::Test {
 protected:
  FigureTest() { SetFrameRateConstants(60); }
  ~FigureTest() override {
    FigureSceneDataPtr = nullptr;
    gRenderer.store(nullptr);
  }
  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 14, 1024};
};

using figure_test::DeviceRig;

// ---------------------------------------------------------------------------
// Figures and requests.

TEST_F(FigureTest, FiguresStartWithTheirDefaults) {
  TaskCMAD figure(nullptr);
  EXPECT_EQ(figure.TaskBase::tag, kTagCMAD);
  EXPECT_EQ(figure.TaskBase::payload, static_cast<void*>(static_cast<MotionObject*>(&figure)));
  EXPECT_EQ(figure.pendingRate, -1);
  EXPECT_EQ(figure.stageFigureMark, kStageFigureMarkNone);
  EXPECT_EQ(figure.pendingVector.w, 1.0f);
  EXPECT_EQ(int32_t(figure.controlRecord[0]), 1);
  EXPECT_EQ(int32_t(figure.controlRecordB[0]), 1);
}

TEST_F(FigureTest, RequestsWaitForTheLatchAndApplyOnce) {
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  TaskMCTL control(&figure, nullptr);
  figure.motionControl = &control;
  data.figures[3] = &figure;
  ApplyFigureActionRequest(&data, 3, 14001, 2, 3, 30, 0x180);
  EXPECT_EQ(int32_t(figure.actionId), 0);  // pending until the latch
  LatchFigureStates(&data);
  EXPECT_EQ(int32_t(figure.actionId), 14001);
  EXPECT_EQ(int32_t(figure.actionSubState), 2);
  EXPECT_EQ(figure.lastActionId, 14001);
  EXPECT_EQ(figure.requestTime, 30.0f);
  EXPECT_EQ(control.timeScale, 128.0f);  // the low byte of the rate
  EXPECT_EQ(figure.pendingActionId, 0);
  EXPECT_EQ(figure.pendingRate, -1);
  // Rate -1 plays at the default rate; at 50 Hz the frames become ticks.
  SetFrameRateConstants(50);
  ApplyFigureActionRequest(&data, 3, 14002, 0, 0, 10, -1);
  LatchFigureStates(&data);
  EXPECT_EQ(control.timeScale, kStageFigureDefaultRate);
  EXPECT_FLOAT_EQ(figure.requestTime, 10.0f * kRefreshTimeScale);
}

TEST_F(FigureTest, ActionIdZeroIsNeverAppliedButTheFlagsAre) {
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  data.figures[0] = &figure;
  figure.actionId = 7;
  figure.pendingFlags = kFigurePendingVector | kFigurePendingScalar;
  figure.pendingVector = Vector4{1, 2, 3, 1};
  figure.pendingScalar = 0.5f;
  LatchFigureStates(&data);
  EXPECT_EQ(int32_t(figure.actionId), 7);
  EXPECT_EQ(figure.position.y, 2.0f);
  EXPECT_EQ(figure.orientation.y, 0.5f);
  EXPECT_EQ(figure.pendingFlags, 0);
}

TEST_F(FigureTest, TheLatchStepsTheEventCountersUnlessHeld) {
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  data.figures[25] = &figure;
  figure.actionWordB = 5;
  figure.actionWordD = 0;
  LatchFigureStates(&data);
  EXPECT_EQ(figure.actionWordC, 5);
  EXPECT_EQ(figure.actionWordD, 1);
  data.holdWordB = 1;
  ApplyFigureActionRequest(&data, 25, 14001, 0, 0, 0, -1);
  LatchFigureStates(&data);
  EXPECT_EQ(figure.actionWordD, 1);  // no toggle
  EXPECT_EQ(figure.pendingActionId, 14001);
}

TEST_F(FigureTest, IndicesFromScriptsAreChecked) {
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  data.figures[51] = &figure;
  for (int32_t index : {-1, 52, 1000}) ApplyFigureActionRequest(&data, index, 14001, 0, 0, 0, -1);
  EXPECT_EQ(figure.pendingActionId, 0);
  ApplyFigureActionRequest(&data, 51, 14001, 0, 0, 0, -1);
  EXPECT_EQ(figure.pendingActionId, 14001);
  // Through the global: missing data, an empty slot, then the figure.
  EXPECT_EQ(GetFigureCurrentAction(nullptr, 51), -1);
  RequestFigureAction(nullptr, 51, 1, 0, 0, 0);
  FigureSceneDataPtr = &data;
  EXPECT_EQ(GetFigureCurrentAction(nullptr, 50), -1);
  RequestFigureAction(nullptr, 51, 14003, 0, 0, 0);
  EXPECT_EQ(figure.pendingActionId, 14003);
  LatchFigureStates(&data);
  EXPECT_EQ(GetFigureCurrentAction(nullptr, 51), 14003);
}

TEST_F(FigureTest, FigureEventsNeedTheArenaTheDisplayAndTheReactionTask) {
  // A busy primary figure in a group: a counted trigger interrupts it (state
  // 12, its wait the count less one) once the arena, the stage display and
  // the reaction task all exist.
  FigureSceneData data;
  TaskCMAD figure(nullptr);
  figure.lastActionId = 5;
  data.figures[0] = &figure;
  FigureSceneDataPtr = &data;
  TaskC3DD display;
  display.slots[0] = NewHeapObject<ElementSetRecord>();
  TaskAUEM auem(&display);
  ReactionTriggerCounted(3, -2);
  EXPECT_EQ(display.slots[0]->reactionState, 0);
  const uintptr_t params[3] = {0, 0, 0};
  auto* arena = NewHeapObject<TaskgSTG>(1u, params);
  ArenaObject = arena;
  ReactionTriggerCounted(0x103, 0x10003);
  EXPECT_EQ(display.slots[0]->reactionState, kReactionInterrupted);
  EXPECT_EQ(display.slots[0]->waitCount, 2);
  EXPECT_EQ(figure.pendingActionId, kFigurePlainActionId);
  ArenaObject = nullptr;
  DeleteTaskgSTG(arena, 1);
  FigureSceneDataPtr = nullptr;
}

TEST_F(FigureTest, TheStageDisplayDeletesItsRecordsAndForgetsItself) {
  struct Record : ElementSetRecord {
    explicit Record(int* d) : deaths(d) {}
    ~Record() override { ++*deaths; }
    int* deaths;
  };
  int deaths = 0;
  TaskC3DD* display = NewHeapObject<TaskC3DD>();
  EXPECT_EQ(CurrentTaskC3DD, display);
  display->slots[0] = NewHeapObject<Record>(&deaths);
  display->slots[51] = NewHeapObject<Record>(&deaths);
  DeleteTaskC3DDFromJobHandler(static_cast<C3ddJobPart*>(display), 1);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(CurrentTaskC3DD, nullptr);
}

// ---------------------------------------------------------------------------
// Scene data lookups.

TEST_F(FigureTest, PairsComeThroughTheSlotMapAndNegativeIndicesGiveNone) {
  FigureSceneData data;
  HandleRef pairs[kFigureKindCount];
  for (int32_t j = 0; j < kFigureKindCount; ++j) pairs[j] = HandleRef{uint32_t(100 + j), nullptr};
  data.figurePairTable = pairs;
  HandleRef out;
  EXPECT_EQ(CopyFigurePair(&out, &data, 25)->handle, 100u + kFigurePairSlotMap[5]);
  EXPECT_EQ(CopyFigurePair(&out, &data, 19)->handle, 100u + kFigurePairSlotMap[19]);
  EXPECT_EQ(CopyFigurePair(&out, &data, -1)->handle, 0u);
  data.figurePairTable = nullptr;
}

TEST_F(FigureTest, TheSquareAreaExcludesItsBounds) {
  const Vector4 inside{0, 0, 0, 1}, edge{kSquareBoundMax, 0, 0, 1}, outside{0, 0, kSquareBoundMin - 1, 1};
  EXPECT_EQ(IsInsideSquareArea(&inside), 1);
  EXPECT_EQ(IsInsideSquareArea(&edge), 0);
  EXPECT_EQ(IsInsideSquareArea(&outside), 0);
}

// A one-vertex mesh with a single influence.
std::vector<uint8_t> SimpleMesh(int32_t influences = 1,
                                std::vector<std::vector<uint16_t>> strips = {{0, 1, 2}}) {
  SkinSubMeshSpec s;
  s.influences = influences;
  SkinVertexSpec v;
  v.position[0] = 1.0f;
  v.normal[1] = 1.0f;
  v.bones[0] = 0;
  v.weights[0] = 1.0f;
  s.vertices = {v, v, v};
  s.boneList = {0};
  s.strips = std::move(strips);
  return fixtures::WriteFigureMesh({s});
}

TEST_F(FigureTest, LoadingReadsMeshesTablesAndFallsBackPerKind) {
  fixtures::LookupTableSpec good;
  good.recordsA = {{1}, {2}};
  good.recordsB = {{3}};
  fixtures::LookupTableSpec empty;
  fixtures::LookupTableSpec oversize;
  oversize.countA = 100000;
  const std::vector<uint8_t> blob = fixtures::WritePack({
      {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain, {0}},
      {uint16_t(kFigureMeshEntryBase[0] + 0), fixtures::PackEntryKind::Plain, SimpleMesh()},
      {uint16_t(kFigureMeshEntryBase[1] + 5), fixtures::PackEntryKind::Zlib, SimpleMesh(2)},
      {uint16_t(kFigureMeshEntryBase[0] + 7),
       fixtures::PackEntryKind::Plain,
       {0, 0, 0, 9}},  // 9 records, 4 bytes
      {uint16_t(kFigureLookupEntryA), fixtures::PackEntryKind::Plain, fixtures::WriteFigureLookupTable(good)},
      {uint16_t(kFigureLookupEntryB), fixtures::PackEntryKind::Plain,
       fixtures::WriteFigureLookupTable(oversize)},
  });
  PachHandle pack;
  PachAttach(&pack, blob.data(), uint32_t(blob.size()));
  FigureSceneData data;
  LoadFigureSceneData(&data, &pack);
  EXPECT_EQ(data.loadedFlag, 1u);
  ASSERT_NE(data.figureMeshes, nullptr);
  EXPECT_NE(data.figureMeshes[0], nullptr);
  EXPECT_EQ(data.figureMeshes[7], nullptr);  // malformed: left empty
  // Group 2 of kind 5 takes entry 20045 when 20085 is absent.
  ASSERT_NE(data.figureMeshes[45], nullptr);
  EXPECT_EQ(data.figureMeshes[45]->subMeshes[0].influences, 2);
  EXPECT_EQ(GetFigureGroupSource(&data, 5), data.figureMeshes[45]);
  for (const auto& table : data.indexTables)
    for (const auto& row : table)
      for (int32_t e : row) EXPECT_EQ(e, -1);
  ASSERT_NE(data.lookupTableA, nullptr);
  EXPECT_EQ(data.lookupTableA->countA, 2);
  EXPECT_EQ(data.lookupTableA->recordsA[24], 2);
  EXPECT_EQ(data.lookupTableA->recordsC, nullptr);
  // Counts that do not fit the entry: no table.
  EXPECT_EQ(data.lookupTableB, nullptr);
  DestroyFigureMeshes(&data);
  // A pack without the resource entry leaves the data unloaded.
  const std::vector<uint8_t> none = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, {1}}});
  PachAttach(&pack, none.data(), uint32_t(none.size()));
  FigureSceneData unloaded;
  LoadFigureSceneData(&unloaded, &pack);
  EXPECT_EQ(unloaded.loadedFlag, 0u);
  EXPECT_EQ(unloaded.figureMeshes, nullptr);
}

// A model with bones whose skin matrix b translates y by 10 + b, and that
// counts its deletions.
class CountedModel : public SkeletonModel {
 public:
  explicit CountedModel(int32_t bones, int* deletions = nullptr)
      : skins_(size_t(bones)), deletions_(deletions) {
    for (int32_t b = 0; b < bones; ++b) {
      MatrixIdentity(&skins_[size_t(b)]);
      skins_[size_t(b)].at(3, 1) = 10.0f + float(b);
    }
    skinMatrices = bones > 0 ? skins_.data() : nullptr;
  }
  ~CountedModel() override {
    skinMatrices = nullptr;
    if (deletions_ != nullptr) ++*deletions_;
  }
  int32_t BoneCount() override { return int32_t(skins_.size()); }

 private:
  std::vector<Matrix4> skins_;
  int* deletions_;
};

TEST_F(FigureTest, PartTablesNameTheKindsBonesUpToItsBoneCount) {
  FigureSceneData data;
  ResetPartNodeTables(&data);
  CountedModel few(3), many(kFigurePartTableEntries + 5);
  data.primaryEntries[2] = &few;
  data.primaryEntries[7] = &many;
  FillPartNodeTables(&data);
  for (int32_t t = 0; t < 2; ++t) {
    for (int32_t j = 0; j < kFigurePartTableEntries; ++j) {
      EXPECT_EQ(data.indexTables[t][2][j], j < 3 ? j : -1) << t << " " << j;
      EXPECT_EQ(data.indexTables[t][7][j], j) << t << " " << j;
      EXPECT_EQ(data.indexTables[t][0][j], -1);  // no model node: untouched
    }
  }
  data.primaryEntries[2] = data.primaryEntries[7] = nullptr;
}

// The kind's skin matrices reach the pose records through the part tables:
// the first table for the first group's slot, the second for the two
// others; entries of -1 or past the bones copy nothing; the second hold
// word stops the copies. A kind with no mesh in any of its groups skins
// nothing and gets no copies.
TEST_F(FigureTest, PalettesFollowThePartTables) {
  FigureSceneData data;
  FigurePoseRecord poses[kFigureMeshSlots];
  for (FigurePoseRecord& p : poses)
    for (Matrix4& m : p.matrices) MatrixIdentity(&m);
  data.poseBlock = poses;
  FigureMesh* meshes[kFigureMeshSlots] = {};
  FigureMesh mesh;
  data.figureMeshes = meshes;
  ResetPartNodeTables(&data);
  CountedModel model(3), meshless(3);
  const int32_t k = 4;
  meshes[2 * kFigureKindCount + k] = &mesh;  // the third group's alone
  data.primaryEntries[k] = &model;
  data.primaryEntries[k + 1] = &meshless;
  const int32_t tableA[4] = {2, 0, -1, 3};  // 3 is past the model's bones
  const int32_t tableB[4] = {1, 1, 2, 7};
  for (int32_t j = 0; j < 4; ++j) {
    data.indexTables[0][k][j] = tableA[j];
    data.indexTables[1][k][j] = tableB[j];
  }
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t j = 0; j < 3; ++j) data.indexTables[t][k + 1][j] = j;
  BuildFirstClassPalettes(&data);
  auto y = [&](int32_t slot, int32_t j) { return poses[slot].matrices[j].at(3, 1); };
  EXPECT_EQ(y(k, 0), 12.0f);
  EXPECT_EQ(y(k, 1), 10.0f);
  EXPECT_EQ(y(k, 2), 0.0f);
  EXPECT_EQ(y(k, 3), 0.0f);
  for (int32_t slot : {kFigureKindCount + k, 2 * kFigureKindCount + k}) {
    EXPECT_EQ(y(slot, 0), 11.0f);
    EXPECT_EQ(y(slot, 1), 11.0f);
    EXPECT_EQ(y(slot, 2), 12.0f);
    EXPECT_EQ(y(slot, 3), 0.0f);
  }
  for (int32_t g = 0; g < 3; ++g) EXPECT_EQ(y(g * kFigureKindCount + k + 1, 0), 0.0f);  // no meshes
  data.indexTables[0][k][2] = 1;
  data.holdWordB = 1;
  BuildFirstClassPalettes(&data);
  EXPECT_EQ(y(k, 2), 0.0f);
  data.holdWordB = 0;
  BuildFirstClassPalettes(&data);
  EXPECT_EQ(y(k, 2), 11.0f);
  data.primaryEntries[k] = data.primaryEntries[k + 1] = nullptr;
  data.poseBlock = nullptr;
  data.figureMeshes = nullptr;
}

// The shared figure entry: a node data file with a three-bone chain (the
// arm turned a quarter about y at the shoulder) and one batch.
std::vector<uint8_t> SharedFigureFile() {
  fixtures::ModelNodeDataSpec plan;
  plan.bones = {{"Root", {0.0f, 10.0f, 0.0f}, {0, 0, 0}, -1},
                {"Shoulder", {0.0f, 5.0f, 0.0f}, {0.0f, 1.5707964f, 0.0f}, 0},
                {"Arm", {4.0f, 0.0f, 0.0f}, {0, 0, 0}, 1}};
  plan.batches = {fixtures::SimpleModelBatch(4, "figure")};
  return fixtures::WriteModelDataFile(plan);
}

RenderNodeB* LoadSharedNode(const std::vector<uint8_t>& file) {
  RenderNodeB* node = AllocRenderNodeB();
  if (node != nullptr && node->LoadData(file.data(), uint32_t(file.size())) == 0) {
    RenderNodeBDelete(node, 1);
    return nullptr;
  }
  return node;
}

// The rest pose of the shared figure: every kind's node has the bones of the
// shared resource, their world matrices down the chain.
void ExpectSharedFigureBones(SkeletonModel* model) {
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->BoneCount(), 3);
  EXPECT_EQ(model->FindBoneByName("Arm"), 2);
  EXPECT_EQ(model->FindBoneByName("Leg"), -1);
  ASSERT_NE(model->GetBone(2), nullptr);
  EXPECT_STREQ(model->GetBone(2)->name, "Arm");
  EXPECT_EQ(model->GetBone(2)->parent, 1);
  ASSERT_NE(model->worldMatrices, nullptr);
  const Matrix4& arm = model->worldMatrices[2];
  EXPECT_NEAR(arm.at(3, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(arm.at(3, 1), 15.0f, 1e-5f);
  EXPECT_NEAR(arm.at(3, 2), -4.0f, 1e-5f);
}

TEST_F(FigureTest, ModelNodesAreBuiltFromTheSharedResourcesBones) {
  DeviceRig rig;
  RtlInitializeCriticalSection(&rig.renderer.deviceLock);
  rig.renderer.deviceLockReady = 1;
  FigureSceneData data;
  // Without the shared resource nothing happens.
  RebuildModelNode(&data, 3);
  EXPECT_EQ(data.primaryEntries[3], nullptr);
  data.sharedResource = LoadSharedNode(SharedFigureFile());
  ASSERT_NE(data.sharedResource, nullptr);
  RebuildModelNode(&data, 3);
  SkeletonModel* first = data.primaryEntries[3];
  ExpectSharedFigureBones(first);
  EXPECT_EQ(GetEntryA(&data, 3), first);
  EXPECT_EQ(first->owner(), data.sharedResource);
  // The batch's buffers were made on the device, which is given back.
  ASSERT_EQ(first->batchCount, 1u);
  EXPECT_NE(first->indexBuffers[0], nullptr);
  EXPECT_FALSE(OwnsGraphicsDevice(gRenderer.load()));
  // A rebuild replaces the node (the old one is deleted: the heap checks
  // find no leak at the end of the test).
  RebuildModelNode(&data, 3);
  ExpectSharedFigureBones(data.primaryEntries[3]);
  // Kinds outside the table are refused.
  RebuildModelNode(&data, -1);
  RebuildModelNode(&data, kFigureKindCount);
  // The part tables name the kind's bones.
  ResetPartNodeTables(&data);
  FillPartNodeTables(&data);
  for (int32_t j = 0; j < kFigurePartTableEntries; ++j) EXPECT_EQ(data.indexTables[0][3][j], j < 3 ? j : -1);
  // The teardown deletes the model nodes, the shared resource and the
  // object.
  FigureSceneDataPtr = &data;
  StageFigureSetDtor(&data);
  EXPECT_EQ(FigureSceneDataPtr, nullptr);
  new (&data) FigureSceneData();  // the rig's object again, for its own destructor
  rig.renderer.deviceLockReady = 0;
}

TEST_F(FigureTest, LoadingGivesEveryKindAModelNodeWithTheSharedBones) {
  const std::vector<uint8_t> shared = SharedFigureFile();
  const std::vector<uint8_t> blob = fixtures::WritePack({
      {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain, {0}},
      {uint16_t(kFigureSharedEntry), fixtures::PackEntryKind::Zlib, shared},
  });
  PachHandle pack;
  PachAttach(&pack, blob.data(), uint32_t(blob.size()));
  FigureSceneData data;
  LoadFigureSceneData(&data, &pack);
  ASSERT_NE(data.sharedResource, nullptr);
  EXPECT_EQ(data.sharedResource->CountA(), 3);
  for (int32_t k = 0; k < kFigureKindCount; ++k) {
    SCOPED_TRACE(k);
    ExpectSharedFigureBones(GetEntryA(&data, k));
    EXPECT_EQ(data.indexTables[1][k][2], 2);
    EXPECT_EQ(data.indexTables[1][k][3], -1);
  }
  // A second load replaces the shared resource (the old node is released,
  // not leaked) and lets go of the model nodes set up from the old one; the
  // model step makes them again from the new one.
  LoadStageFigureMeshes(&data.loaderRecord);
  ASSERT_NE(data.sharedResource, nullptr);
  EXPECT_EQ(data.sharedResource->CountA(), 3);
  EXPECT_EQ(GetEntryA(&data, 0), nullptr);
  BuildFigureModelNodes(&data);
  ExpectSharedFigureBones(GetEntryA(&data, 0));
  EXPECT_EQ(GetEntryA(&data, 0)->owner(), data.sharedResource);
  StageFigureSetDtor(&data);
  new (&data) FigureSceneData();
  // A shared entry that is no node data file, or no entry at all: no shared
  // resource and no model nodes.
  for (const std::vector<uint8_t>& entry :
       {std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 2, 9, 9, 9, 9, 9, 9, 9, 9}, std::vector<uint8_t>{}}) {
    std::vector<fixtures::PackEntrySpec> entries = {
        {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain, {0}}};
    if (!entry.empty())
      entries.push_back({uint16_t(kFigureSharedEntry), fixtures::PackEntryKind::Zlib, entry});
    const std::vector<uint8_t> other = fixtures::WritePack(entries);
    PachAttach(&pack, other.data(), uint32_t(other.size()));
    FigureSceneData without;
    LoadFigureSceneData(&without, &pack);
    EXPECT_EQ(without.sharedResource, nullptr);
    EXPECT_EQ(GetEntryA(&without, 0), nullptr);
    EXPECT_EQ(GetFigureGroupSource(&without, 3), nullptr);  // no mesh of group 2
    StageFigureSetDtor(&without);
    new (&without) FigureSceneData();
  }
}

TEST_F(FigureTest, AccessorsAndScaleRangesStayInTheirTables) {
  FigureSceneData data;
  CountedModel model(1);
  data.primaryEntries[kPrimaryFigureCount - 1] = &model;
  data.secondaryEntries[kSecondaryFigureCount - 1] = &model;
  EXPECT_EQ(GetEntryA(&data, kPrimaryFigureCount - 1), &model);
  EXPECT_EQ(GetEntryA(&data, kPrimaryFigureCount), nullptr);
  EXPECT_EQ(GetSecondaryFigureEntry(&data, kSecondaryFigureCount - 1), &model);
  EXPECT_EQ(GetSecondaryFigureEntry(&data, -1), nullptr);
  // Without its mesh table the held entry is none.
  EXPECT_EQ(GetFigureGroupSource(&data, 0), nullptr);
  data.primaryEntries[kPrimaryFigureCount - 1] = nullptr;
  data.secondaryEntries[kSecondaryFigureCount - 1] = nullptr;

  TaskC3DD display;
  SetPairArrays(&display, 0, 0.5f, 1.5f);
  SetPairArrays(&display, kStagePrimarySlots - 1, 2.0f, 3.0f);
  EXPECT_EQ(display.scaleMin[0], 0.5f);
  EXPECT_EQ(display.scaleMax[0], 1.5f);
  EXPECT_EQ(display.scaleMin[kStagePrimarySlots - 1], 2.0f);
  EXPECT_EQ(display.scaleMax[kStagePrimarySlots - 1], 3.0f);
  const float before = display.scaleMin[1];
  SetPairArrays(&display, kStagePrimarySlots, 9.0f, 9.0f);
  SetPairArrays(&display, -1, 9.0f, 9.0f);
  SetPairArrays(nullptr, 0, 9.0f, 9.0f);
  EXPECT_EQ(display.scaleMin[1], before);
  EXPECT_EQ(display.scaleMin[0], 0.5f);
}

TEST_F(FigureTest, EmptyLookupTablesHaveNoRecordArrays) {
  const std::vector<uint8_t> blob = fixtures::WritePack({
      {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain, {0}},
      {uint16_t(kFigureLookupEntryA), fixtures::PackEntryKind::Plain, fixtures::WriteFigureLookupTable({})},
  });
  PachHandle pack;
  PachAttach(&pack, blob.data(), uint32_t(blob.size()));
  FigureSceneData data;
  LoadFigureSceneData(&data, &pack);
  ASSERT_NE(data.lookupTableA, nullptr);
  EXPECT_EQ(data.lookupTableA->recordsA, nullptr);
  EXPECT_EQ(data.lookupTableA->recordsB, nullptr);
  EXPECT_EQ(data.lookupTableA->recordsC, nullptr);
  DestroyFigureMeshes(&data);
}

TEST_F(FigureTest, LoadingParsesThePlacementAndPointTablesAndSkipsAMalformedOne) {
  const std::vector<uint8_t> placement =
      fixtures::WritePlacementTable({{0, 2, 3}}, {{10.0f, 0.0f, -20.0f, 0.5f}, {30.0f, 0.0f, 40.0f, -0.5f}});
  const std::vector<uint8_t> points = fixtures::WritePlacementTable(
      {{1, 1, 1}, {0, 1, 2}}, {{1.0f, 2.0f, 3.0f, 0.0f}, {4.0f, 5.0f, 6.0f, 0.0f}});
  struct Case {
    std::vector<uint8_t> placement, points;
    bool placementLoaded, pointsLoaded;
  };
  // A table too short for its header is not loaded; the other one is.
  const Case cases[] = {
      {placement, points, true, true}, {{1, 0, 0}, points, false, true}, {placement, {}, true, false}};
  for (const Case& c : cases) {
    std::vector<fixtures::PackEntrySpec> entries = {
        {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain, {0}},
        {uint16_t(kFigurePlacementEntry), fixtures::PackEntryKind::Plain, c.placement}};
    if (!c.points.empty())
      entries.push_back({uint16_t(kFigurePointEntry), fixtures::PackEntryKind::Zlib, c.points});
    const std::vector<uint8_t> blob = fixtures::WritePack(entries);
    PachHandle pack;
    PachAttach(&pack, blob.data(), uint32_t(blob.size()));
    FigureSceneData data;
    LoadFigureSceneData(&data, &pack);
    ASSERT_EQ(data.placementTable != nullptr, c.placementLoaded);
    ASSERT_EQ(data.pointTable != nullptr, c.pointsLoaded);
    if (c.placementLoaded) {
      ASSERT_EQ(data.placementTable->groups.size(), 1u);
      EXPECT_EQ(data.placementTable->groups[0].slot, 2);
      ASSERT_EQ(data.placementTable->groups[0].records.size(), 2u);
      EXPECT_EQ(data.placementTable->groups[0].records[1].z, 40.0f);
    }
    if (c.pointsLoaded) {
      ASSERT_EQ(data.pointTable->groups.size(), 2u);
      EXPECT_EQ(data.pointTable->groups[0].records[0].x, 4.0f);
      EXPECT_EQ(data.pointTable->groups[1].records[0].y, 2.0f);
    }
    DestroyFigureMeshes(&data);
  }
}

// ---------------------------------------------------------------------------
// Meshes and buffers.

TEST_F(FigureTest, MeshesWithStreamsOutsideTheirEntryAreNotSkinned) {
  SkinSubMeshSpec s;
  s.influences = 2;
  s.vertices = {SkinVertexSpec{}};
  s.vertexCountAdjust = 1000;
  FigureMesh mesh;
  ASSERT_TRUE(ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({s})));
  EXPECT_EQ(mesh.subMeshes[0].vertexCount, 0);
  SkinSubMeshSpec strips;
  strips.strips = {{0, 1}};
  strips.stripOffsetAdjust = 5000;
  ASSERT_TRUE(ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({strips})));
  EXPECT_TRUE(mesh.subMeshes[0].strips.empty());
  EXPECT_FALSE(ParseFigureMesh(&mesh, {0, 0}));
}

TEST_F(FigureTest, IndexBuffersJoinStripsWithOneRestartIndex) {
  DeviceRig rig;
  FigureSceneData data;
  FigureMesh* meshes[kFigureMeshSlots] = {};
  data.figureMeshes = meshes;
  FigureMesh one, two, none;
  ASSERT_TRUE(ParseFigureMesh(&one, SimpleMesh(1, {{0, 1, 2, 0, 1}})));
  ASSERT_TRUE(ParseFigureMesh(&two, SimpleMesh(1, {{0, 1, 2, 1}, {2, 1, 0}})));
  ASSERT_TRUE(ParseFigureMesh(&none, SimpleMesh(1, {})));
  meshes[0] = &one;
  meshes[1] = &two;
  meshes[2] = &none;
  BuildFigureMeshBuffers(&data, &rig.device);
  EXPECT_EQ(data.meshSlots[0].indexCounts[0], 5u);
  EXPECT_EQ(data.meshSlots[1].indexCounts[0], 8u);
  const auto* ib = data.meshSlots[1].indexBuffers[0];
  ASSERT_NE(ib, nullptr);
  uint16_t at4;
  std::memcpy(&at4, ib->data.data() + 8, 2);
  EXPECT_EQ(at4, kStripRestartIndex);
  // No strips: an empty buffer.
  EXPECT_EQ(data.meshSlots[2].indexCounts[0], 0u);
  EXPECT_EQ(data.meshSlots[3].subMeshCount, 0u);
  ReleaseFigureMeshBuffers(&data);
  EXPECT_EQ(data.meshSlots[0].buffersA, nullptr);
  data.figureMeshes = nullptr;
}

TEST_F(FigureTest, BuffersThatCannotBeMadeStayEmpty) {
  DeviceRig rig;
  FigureSceneData data;
  FigureMesh* meshes[kFigureMeshSlots] = {};
  data.figureMeshes = meshes;
  FigureMesh mesh;
  ASSERT_TRUE(ParseFigureMesh(&mesh, SimpleMesh()));
  meshes[0] = &mesh;
  rig.device.FailNextBufferCreates(1);  // vertex buffer A
  BuildFigureMeshBuffers(&data, &rig.device);
  EXPECT_EQ(data.meshSlots[0].buffersA[0], nullptr);
  EXPECT_NE(data.meshSlots[0].buffersB[0], nullptr);
  ReleaseFigureMeshBuffers(&data);
  rig.device.FailNextBufferLocks(10);  // every lock refused: no index data
  BuildFigureMeshBuffers(&data, &rig.device);
  EXPECT_EQ(data.meshSlots[0].indexCounts[0], 0u);
  ReleaseFigureMeshBuffers(&data);
  data.figureMeshes = nullptr;
}

// ---------------------------------------------------------------------------
// Kernels.

// The reference: every influence's transform by the rules, in double.
void ReferenceVertex(const SkinVertexSpec& v, int k, const std::vector<Matrix4>& palette, double out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = 0.0;
  double implied = 1.0;
  for (int i = 0; i < k; ++i) {
    if (v.bones[i] == 0xFF || v.bones[i] >= palette.size()) continue;
    double w;
    if (k == 1) {
      w = 1.0;
    } else if (i + 1 < k) {
      w = v.weights[i];
      implied -= w;
    } else {
      w = implied;
    }
    const Matrix4& m = palette[v.bones[i]];
    for (int c = 0; c < 3; ++c) {
      out[c] += w * (v.position[0] * m.at(0, c) + v.position[1] * m.at(1, c) + v.position[2] * m.at(2, c) +
                     m.at(3, c));
      out[3 + c] += w * (v.normal[0] * m.at(0, c) + v.normal[1] * m.at(1, c) + v.normal[2] * m.at(2, c));
    }
  }
}

TEST(SkinKernelTest, KernelsMatchTheReference) {
  std::vector<Matrix4> palette(3);
  for (int b = 0; b < 3; ++b) {
    MatrixIdentity(&palette[b]);
    palette[b].at(0, 1) = 0.25f * float(b);
    palette[b].at(3, 0) = float(b + 1);
    palette[b].at(3, 2) = -2.0f * float(b);
  }
  for (int k = 1; k <= 4; ++k) {
    SkinSubMeshSpec recipe;
    recipe.influences = k;
    recipe.boneList = {0, 1, 2};
    for (int i = 0; i < 5; ++i) {
      SkinVertexSpec v;
      v.position[0] = float(i);
      v.position[1] = 1.5f;
      v.position[2] = -0.5f * float(i);
      v.normal[2] = 1.0f;
      for (int j = 0; j < 4; ++j) {
        v.bones[j] = uint8_t((i + j) % 4 == 3 ? 0xFF : (i + j) % 3);
        v.weights[j] = 0.125f * float(j + 1);
      }
      v.uv[0] = 0.5f * float(i);
      v.uv[1] = -1.0f;
      recipe.vertices.push_back(v);
    }
    FigureMesh mesh;
    ASSERT_TRUE(ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({recipe})));
    std::vector<uint8_t> out(recipe.vertices.size() * kSkinVertexBytes, 0xEE);
    SkinKernelFor(k)(nullptr, &mesh.subMeshes[0], palette.data(), out.data());
    for (size_t i = 0; i < recipe.vertices.size(); ++i) {
      double expected[6];
      ReferenceVertex(recipe.vertices[i], k, palette, expected);
      float got[6];
      std::memcpy(got, out.data() + i * kSkinVertexBytes, sizeof got);
      for (int c = 0; c < 6; ++c) EXPECT_NEAR(got[c], expected[c], 1e-5) << "kernel " << k << " vertex " << i;
      uint16_t halves[2];
      std::memcpy(halves, out.data() + i * kSkinVertexBytes + 24, 4);
      EXPECT_EQ(halves[0], FloatToHalf(0.5f * float(i)));
      EXPECT_EQ(halves[1], 0xBC00);  // -1.0
    }
  }
  EXPECT_EQ(SkinKernelFor(0), nullptr);
  EXPECT_EQ(SkinKernelFor(5), nullptr);
}

TEST(SkinKernelTest, ThreeInfluencesImplyTheLastWeightAndSkipMissingBones) {
  std::vector<Matrix4> palette(3);
  for (int b = 0; b < 3; ++b) {
    MatrixIdentity(&palette[b]);
    palette[b].at(3, 0) = float(10 * (b + 1));
  }
  SkinSubMeshSpec recipe;
  recipe.influences = 3;
  recipe.boneList = {0, 1, 2};
  SkinVertexSpec v;
  v.bones[0] = 0;
  v.bones[1] = 1;
  v.bones[2] = 2;
  v.weights[0] = 0.5f;
  v.weights[1] = 0.25f;
  v.weights[2] = 99.0f;  // not read
  SkinVertexSpec none;   // every index 0xFF
  SkinVertexSpec past;
  past.bones[0] = 7;  // past the palette of three
  past.weights[0] = 1.0f;
  recipe.vertices = {v, none, past};
  FigureMesh mesh;
  ASSERT_TRUE(ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({recipe})));
  std::vector<uint8_t> out(3 * kSkinVertexBytes);
  SkinFigureVertices<3>(nullptr, &mesh.subMeshes[0], palette.data(), out.data());
  float x;
  std::memcpy(&x, out.data(), 4);
  EXPECT_FLOAT_EQ(x, 0.5f * 10.0f + 0.25f * 20.0f + 0.25f * 30.0f);
  float zeros[6];
  std::memcpy(zeros, out.data() + kSkinVertexBytes, sizeof zeros);
  for (float z : zeros) EXPECT_EQ(z, 0.0f);
  std::memcpy(zeros, out.data() + 2 * kSkinVertexBytes, sizeof zeros);
  for (float z : zeros) EXPECT_EQ(z, 0.0f);
  // The single-influence kernel skips a missing bone too.
  recipe.influences = 1;
  recipe.vertices = {none};
  ASSERT_TRUE(ParseFigureMesh(&mesh, fixtures::WriteFigureMesh({recipe})));
  SkinFigureVertices<1>(nullptr, &mesh.subMeshes[0], palette.data(), out.data());
  std::memcpy(zeros, out.data(), sizeof zeros);
  for (float z : zeros) EXPECT_EQ(z, 0.0f);
}

TEST(SkinKernelTest, HalfFloatsTruncateAndSaturate) {
  struct Case {
    float value;
    uint16_t half;
  };
  for (const Case c :
       {Case{1.0f, 0x3C00}, Case{-2.0f, 0xC000}, Case{65504.0f, 0x7BFF}, Case{70000.0f, 0x7FFF},
        Case{-70000.0f, 0xFFFF}, Case{INFINITY, 0x7FFF}, Case{NAN, 0x7FFF}, Case{1.0e-9f, 0x0000},
        Case{-1.0e-9f, 0x8000}, Case{5.96046448e-8f, 0x0001}, Case{1.0f + 1.0f / 4096.0f, 0x3C00}})
    EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
  // A sub-mesh without vertices writes nothing.
  SkinSubMeshView empty;
  empty.influences = 1;
  uint8_t out[4] = {1, 2, 3, 4};
  SkinFigureVertices<1>(nullptr, &empty, nullptr, out);
  EXPECT_EQ(out[0], 1);
}

// ---------------------------------------------------------------------------
// Frame jobs.

// A figure whose skeleton gives one skin matrix: a translation.
class OneBoneModel : public SkeletonModel {
 public:
  OneBoneModel() {
    MatrixIdentity(&skin_);
    skin_.at(3, 1) = 5.0f;
    skinMatrices = &skin_;
    localMatrices = &skin_;
  }
  int32_t BoneCount() override { return 1; }

 private:
  Matrix4 skin_;
};

struct FrameRig {
  FrameRig() {
    data.figures[0] = &figure;
    data.figureMeshes = meshes;
    data.poseBlock = poses;
    for (FigurePoseRecord& p : poses)
      for (Matrix4& m : p.matrices) MatrixIdentity(&m);
    EXPECT_TRUE(ParseFigureMesh(&mesh, SimpleMesh()));
    meshes[0] = &mesh;
    BuildFigureMeshBuffers(&data, &device.device);
    data.readyFlag = 1;
    figure.skeletonModel = &model;
    // The kind's model node gives the palettes.
    data.primaryEntries[0] = &model;
    FillPartNodeTables(&data);
  }
  ~FrameRig() {
    // The meshes, the pose records and the model are the rig's, not the
    // data's.
    if (data.figureMeshes == meshes) data.figureMeshes = nullptr;
    if (data.poseBlock == poses) data.poseBlock = nullptr;
    data.primaryEntries[0] = nullptr;
    DestroyFigureMeshes(&data);
    figure.skeletonModel = nullptr;
  }
  DeviceRig device;
  OneBoneModel model;
  TaskCMAD figure{nullptr};
  FigureMesh mesh;
  FigureMesh* meshes[kFigureMeshSlots] = {};
  FigurePoseRecord poses[kFigureMeshSlots];
  FigureSceneData data;
};

int32_t gWriteSet = 0, gFrameSet = 1;
void TestFrameWords(int32_t* writeSet, int32_t* frameSet) {
  *writeSet = gWriteSet;
  *frameSet = gFrameSet;
}

TEST_F(FigureTest, OneFrameSwapsPreparesAndSkinsIntoTheWriteBuffer) {
  FrameRig rig;
  const FigureFrameWordsFn saved = gFigureFrameWords;
  gFigureFrameWords = &TestFrameWords;
  gWriteSet = 0;
  gFrameSet = 1;  // set 1 drawn: set A is written
  FigureSceneData* holder = &rig.data;
  SwapFigureBufferSets(&holder);
  EXPECT_EQ(rig.data.bufferSetIndex, 1u);
  EXPECT_EQ(rig.data.writeSetSelector, 0);
  PrepareFigureWriteBuffers(&holder);
  ASSERT_NE(rig.data.meshSlots[0].writePointersA[0], nullptr);
  rig.data.skinState = 2;
  const size_t before = rig.device.sink->ops.size();
  SkinFigureMeshes(&holder);
  EXPECT_EQ(rig.data.skinState, 4u);
  float y;
  std::memcpy(&y, rig.data.meshSlots[0].writePointersA[0] + 4, 4);
  EXPECT_EQ(y, 5.0f);  // the figure's skin matrix moved the vertex
  // The written buffer was unlocked, which hands its vertices to the GPU,
  // and locked again for the next pass; the buffer holds the moved vertex.
  const std::vector<d3d::Op> skinOps(rig.device.sink->ops.begin() + before, rig.device.sink->ops.end());
  EXPECT_EQ(skinOps, (std::vector<d3d::Op>{d3d::Op::UnlockVertexBuffer, d3d::Op::LockVertexBuffer}));
  EXPECT_TRUE(rig.data.meshSlots[0].buffersA[0]->locked);
  std::memcpy(&y, rig.data.meshSlots[0].buffersA[0]->data.data() + 4, 4);
  EXPECT_EQ(y, 5.0f);
  // Without a write set nothing is skinned and the state stays.
  rig.data.writeSetSelector = -1;
  rig.data.skinState = 1;
  SkinFigureMeshes(&holder);
  EXPECT_EQ(rig.data.skinState, 2u);
  gFigureFrameWords = saved;
}

// The draw refresh asks for the build; the frame jobs carry it to its end,
// and the next refresh marks it seen.
TEST_F(FigureTest, TheRefreshRequestsTheBuildAndTheFrameJobsFinishIt) {
  FrameRig rig;
  const FigureFrameWordsFn saved = gFigureFrameWords;
  gFigureFrameWords = &TestFrameWords;
  gFrameSet = 1;
  FigureSceneData* holder = &rig.data;
  // Frame 1: the refresh asks (1), the job takes it on (2).
  gWriteSet = 0;
  SwapFigureBufferSets(&holder);
  PrepareFigureWriteBuffers(&holder);
  EXPECT_EQ(rig.data.skinState, 1u);
  SkinFigureMeshes(&holder);
  EXPECT_EQ(rig.data.skinState, 2u);
  // One set holds skinned vertices: the display does not draw yet.
  EXPECT_EQ(rig.data.drawEnabled.load(), 0u);
  // Frame 2: the job goes on (3) and, with a set to write, finishes (4);
  // both sets now hold skinned vertices and the display draws.
  gWriteSet = 1;
  gFrameSet = 0;
  SwapFigureBufferSets(&holder);
  PrepareFigureWriteBuffers(&holder);
  EXPECT_EQ(rig.data.skinState, 2u);
  SkinFigureMeshes(&holder);
  EXPECT_EQ(rig.data.skinState, 4u);
  EXPECT_EQ(rig.data.drawEnabled.load(), 1u);
  EXPECT_EQ(rig.data.refreshBuildDone, 0u);
  gWriteSet = 0;
  SwapFigureBufferSets(&holder);
  PrepareFigureWriteBuffers(&holder);
  EXPECT_EQ(rig.data.refreshBuildDone, 1u);
  EXPECT_EQ(rig.data.skinState, 4u);
  gFigureFrameWords = saved;
}

// Figure data without meshes skins nothing: its build finishes as the
// other's does, and its stage display never draws.
TEST_F(FigureTest, FigureDataWithoutMeshesFinishesItsBuildButNeverDraws) {
  FrameRig rig;
  rig.meshes[0] = nullptr;
  const FigureFrameWordsFn saved = gFigureFrameWords;
  gFigureFrameWords = &TestFrameWords;
  gFrameSet = 1;
  FigureSceneData* holder = &rig.data;
  for (int32_t frame = 0; frame < 4; ++frame) {
    gWriteSet = frame & 1;
    gFrameSet = 1 - gWriteSet;
    SwapFigureBufferSets(&holder);
    PrepareFigureWriteBuffers(&holder);
    SkinFigureMeshes(&holder);
  }
  EXPECT_EQ(rig.data.skinState, 4u);
  EXPECT_EQ(rig.data.drawEnabled.load(), 0u);
  gFigureFrameWords = saved;
}

TEST_F(FigureTest, ThePreparationBuildsTheQuadAndTheMatrixOnce) {
  DeviceRig rig;
  FigureSceneData data;
  stageFigureQuadBuilt = 0;
  PrepareFigureSceneData(&data);
  EXPECT_EQ(data.readyFlag.load(), 1u);
  ASSERT_NE(data.quadIndices, nullptr);
  uint16_t indices[4];
  std::memcpy(indices, data.quadIndices->data.data(), 8);
  EXPECT_EQ(indices[3], 3);
  ASSERT_NE(data.quadVertices, nullptr);
  EXPECT_EQ(data.quadVertices->length, 64u);
  float corner[4];
  std::memcpy(corner, data.quadVertices->data.data() + 48, 16);
  EXPECT_EQ(corner[0], kStageFigureQuadHalfSize);
  // A second build leaves the matrix alone.
  stageFigureQuadMatrix.at(0, 0) = 3.0f;
  BuildStageFigureQuad(nullptr, nullptr);
  EXPECT_EQ(stageFigureQuadMatrix.at(0, 0), 3.0f);
  stageFigureQuadBuilt = 0;
  DestroyFigureMeshes(&data);
  EXPECT_EQ(data.quadVertices, nullptr);
}

TEST_F(FigureTest, NotReadyMeansNoWorkAndNoLock) {
  FigureSceneData data;
  FigureSceneData* holder = &data;
  data.skinState = 1;
  SkinFigureMeshes(&holder);
  EXPECT_EQ(data.skinState, 1u);
  EXPECT_EQ(data.busyFlag.load(), 0u);
  SkinFigureMeshes(nullptr);
}

}  // namespace
