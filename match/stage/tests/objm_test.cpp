// The stage-prop animator ('OBJM'): element binding by the node key table,
// the half-frame fetch rhythm with its end and jumps, the frame commands on
// frame blocks written by the fixture writer, the interpolation towards the
// targets and what reaches the model.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/fighter/keyed_tables.h"
#include "match/stage/model_instance.h"
#include "match/stage/stage_anim_data.h"
#include "match/tasks/task_objm.h"
#include "render/passes/node/model_render_node.h"
#include "render/renderer.h"
#include "render/scene/render_node_b.h"
#include "render/scene/sprite_node.h"
#include "render/views/view_camera.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/render_node_writer.h"

namespace {

using fixtures::ObjectFrameWriter;

// A model of six nodes; its update derives B = local x world and A = local.
class FakeModel : public ModelInstance {
 public:
  explicit FakeModel(std::map<uint32_t, int32_t> keys) : keys_(std::move(keys)) {
    MatrixIdentity(&world_);
    for (int i = 0; i < kNodes; ++i) {
      MatrixIdentity(&local_[i]);
      MatrixIdentity(&b_[i]);
      MatrixIdentity(&a_[i]);
      restPosition_[i] = {float(i), 10.0f * float(i), 0.5f, 1.0f};
      restAngles_[i] = {0.0f, 0.0f, 0.0f, 0.0f};
    }
  }
  int32_t FindNodeByKey(uint32_t key) override {
    auto it = keys_.find(key);
    return it == keys_.end() ? -1 : it->second;
  }
  int32_t NodeCount() override { return kNodes; }
  bool NodeRestRecord(int32_t j, Vector4* p, Vector4* a) override {
    if (j < 0 || j >= kNodes) return false;
    *p = restPosition_[j];
    *a = restAngles_[j];
    return true;
  }
  void UpdateNodeMatrices() override {
    ++updates;
    for (int i = 0; i < kNodes; ++i) {
      SdkMatrixMultiply(&b_[i], local_[i], world_);
      a_[i] = local_[i];
    }
  }
  Matrix4* WorldMatrix() override { return &world_; }
  Matrix4* LocalMatrices() override { return local_; }
  const Matrix4* NodeMatricesB() override { return b_; }
  const Matrix4* NodeMatricesA() override { return a_; }

  static constexpr int kNodes = 6;
  std::map<uint32_t, int32_t> keys_;
  Matrix4 world_;
  Matrix4 local_[kNodes];
  Matrix4 b_[kNodes];
  Matrix4 a_[kNodes];
  Vector4 restPosition_[kNodes];
  Vector4 restAngles_[kNodes];
  int updates = 0;
};

uint32_t NodeKey(int i) { return kObjectNodeKeyTable[i].key; }

// The stage data object: one bank of the animations' frame blocks.
class StageData {
 public:
  explicit StageData(const std::vector<fixtures::MotionSpec>& motions) {
    fixtures::MotionBankSpec recipe;
    recipe.lengthTable.assign(256, 0);
    recipe.lengthTable[5] = 3;  // a header command other than a jump
    recipe.motions = motions;
    bytes_ = fixtures::WriteMotionBank(recipe);
    EXPECT_TRUE(FillSkmySbmyRecord(&bank_, ByteView(bytes_)));
    table_.banks[0] = &bank_;
    previous_ = gStageDataHolder;
    gStageDataHolder = &table_;
  }
  ~StageData() { gStageDataHolder = previous_; }

 private:
  std::vector<uint8_t> bytes_;
  MotionBank bank_;
  MotionTable table_;
  const MotionTable* previous_ = nullptr;
};

fixtures::MotionSpec Animation(uint16_t id, int32_t frames, std::map<int32_t, std::vector<uint8_t>> blocks) {
  fixtures::MotionSpec m;
  m.id = id;
  m.frameCount = frames;
  m.blocks = std::move(blocks);
  return m;
}

class ObjmTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
};

TEST_F(ObjmTest, ElementsRunToTheLastKeyTheModelKnows) {
  FakeModel model({{NodeKey(0), 2}, {NodeKey(3), 5}});
  model.restAngles_[2] = {0.0f, 0.5f, 0.0f, 0.0f};
  TaskOBJM task(7, 0, 0, &model);
  EXPECT_EQ(task.tag, FourCC("OBJM"));
  EXPECT_EQ(task.payload, &task);
  EXPECT_EQ(task.modeWord, 1u);
  EXPECT_EQ(task.halfFrameCounter, 0);
  EXPECT_EQ(task.modelNodeCount, 6);
  ASSERT_EQ(task.elementCount, 4);
  EXPECT_EQ(task.elements[0].nodeMatrix, &model.local_[2]);
  EXPECT_EQ(task.elements[1].nodeMatrix, nullptr);
  EXPECT_EQ(task.elements[2].nodeMatrix, nullptr);
  EXPECT_EQ(task.elements[3].nodeMatrix, &model.local_[5]);
  Matrix4 rest;
  MatrixFromAngles(&rest, model.restAngles_[2]);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(task.elements[0].restMatrix.m[k], rest.m[k]) << k;
  EXPECT_EQ(task.elements[0].restMatrix.at(3, 0), 2.0f);
  EXPECT_EQ(task.elements[0].restMatrix.at(3, 1), 20.0f);
  EXPECT_EQ(task.elements[1].currentPosition().w, 1.0f);
  EXPECT_EQ(task.elements[1].restMatrix.at(3, 0), 0.0f);
  ASSERT_NE(task.matrixCopyA, nullptr);
  ASSERT_NE(task.matrixCopyB, nullptr);
}

TEST_F(ObjmTest, WithoutAKnownKeyOneElementTakesNodeZero) {
  FakeModel model({});
  TaskOBJM task(7, 0, 0, &model);
  ASSERT_EQ(task.elementCount, 1);
  EXPECT_EQ(task.elements[0].nodeMatrix, &model.local_[0]);
  // A model without nodes: the element stays unbound and nothing is written.
  TaskOBJM none(7, 0, 0, static_cast<ModelInstance*>(nullptr));
  EXPECT_EQ(none.elementCount, 0);
  UpdateTaskOBJM(&none);
  // Deleting it unlinks it from its list and frees nothing it lacks.
  TaskBase head(0);
  auto* listed = NewHeapObject<TaskOBJM>(7, 0u, 0u, static_cast<ModelInstance*>(nullptr));
  ASSERT_NE(listed, nullptr);
  head.Append(listed);
  EXPECT_EQ(head.next, listed);
  DeleteTaskOBJM(listed, 1);
  EXPECT_EQ(head.next, nullptr);
}

// The destructor body frees the three arrays and clears them, so the
// destructor after it finds nothing more to free.
TEST_F(ObjmTest, TheDestructorBodyFreesTheArraysOnce) {
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(7, 0, 0, &model);
  ASSERT_NE(task.elements, nullptr);
  DestroyTaskOBJM(&task);
  EXPECT_EQ(task.elements, nullptr);
  EXPECT_EQ(task.matrixCopyA, nullptr);
  EXPECT_EQ(task.matrixCopyB, nullptr);
}

TEST_F(ObjmTest, FramesAreFetchedEverySecondUpdateUntilTheEnd) {
  StageData data({Animation(40, 6, {})});
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(40, 0, 0, &model);
  std::vector<int32_t> counters;
  for (int u = 0; u < 4; ++u) {
    UpdateTaskOBJM(&task);
    counters.push_back(task.halfFrameCounter);
  }
  EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(model.updates, 4);
  // Frame 6 of a 6-frame animation lies past its end: the task freezes and
  // fetches it again every update, touching nothing.
  task.halfFrameCounter = 12;
  task.elements[0].rotationClock() = 0.0f;
  task.elements[0].rotationDuration() = 5.0f;
  for (int u = 0; u < 3; ++u) UpdateTaskOBJM(&task);
  EXPECT_EQ(task.halfFrameCounter, 12);
  EXPECT_EQ(task.elements[0].rotationClock(), 0.0f);
  EXPECT_EQ(model.updates, 4);
  // No animation: no fetch, the counter stays.
  TaskOBJM still(-1, 0, 0, &model);
  UpdateTaskOBJM(&still);
  EXPECT_EQ(still.halfFrameCounter, 0);
}

TEST_F(ObjmTest, HeaderJumpsRestartWithinTheUpdate) {
  const auto move = ObjectFrameWriter().MoveRoot(4, 100, 0, 0).Block();
  const std::vector<uint8_t> skip = {5, 0, 0};  // a 3-byte header command
  std::vector<uint8_t> header = skip;
  const auto word = fixtures::ObjectJumpWord(300);
  header.insert(header.end(), word.begin(), word.end());
  StageData data({Animation(41, 400,
                            {{0, ObjectFrameWriter().BlockWithHeader(fixtures::ObjectJumpByte(7))},
                             {7, move},
                             {8, ObjectFrameWriter().BlockWithHeader(header)},
                             {300, move}})});
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(41, 0, 0, &model);
  UpdateTaskOBJM(&task);
  EXPECT_EQ(task.halfFrameCounter, 15);
  EXPECT_EQ(task.elements[0].targetPosition().x, 100.0f * kObjmPositionScale);
  EXPECT_EQ(task.elements[0].positionDuration(), 10.0f);
  task.halfFrameCounter = 16;  // frame 8: the jump after another header command
  UpdateTaskOBJM(&task);
  EXPECT_EQ(task.halfFrameCounter, 601);
}

TEST_F(ObjmTest, JumpChainsAreCapped) {
  StageData data({Animation(42, 4, {{0, ObjectFrameWriter().BlockWithHeader(fixtures::ObjectJumpByte(0))}})});
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(42, 0, 0, &model);
  UpdateTaskOBJM(&task);  // a jump to its own frame: ends after the cap
  EXPECT_EQ(task.halfFrameCounter, 0);
  EXPECT_EQ(model.updates, 1);
}

TEST_F(ObjmTest, PositionCommands) {
  FakeModel model({{NodeKey(0), 0}, {NodeKey(2), 3}});
  TaskOBJM task(7, 0, 0, &model);
  ASSERT_EQ(task.elementCount, 3);
  ObjectAnimElement& root = task.elements[0];
  ObjectAnimElement& part = task.elements[2];
  root.currentPosition() = {1.0f, 2.0f, 3.0f, 9.0f};
  root.positionClock() = 5.0f;
  // 0x7E d 0 in frame 0: duration 2 = the step length, so 1.0.
  auto b = ObjectFrameWriter().MoveRoot(0, 200, -100, 50).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 0);
  EXPECT_EQ(root.startPosition().x, 1.0f);
  EXPECT_EQ(root.startPosition().w, 1.0f);  // the fourth float is not written
  EXPECT_EQ(root.targetPosition().x, 200.0f * kObjmPositionScale);
  EXPECT_EQ(root.targetPosition().y, -100.0f * kObjmPositionScale);
  EXPECT_EQ(root.positionDuration(), 1.0f);
  EXPECT_EQ(root.positionClock(), 0.0f);
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 2);
  EXPECT_EQ(root.positionDuration(), 2.0f);
  // 0x7C keeps the start of the earlier move.
  root.currentPosition() = {7.0f, 7.0f, 7.0f, 1.0f};
  b = ObjectFrameWriter().Retarget(2, 10, 10, 10).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 4);
  EXPECT_EQ(root.startPosition().x, 1.0f);
  EXPECT_EQ(root.positionDuration(), 3.0f * kObjmStepLength);
  // 0x7D: float positions.
  b = ObjectFrameWriter().MoveRootFloat(1, 50.0f, 0.0f, -50.0f).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 4);
  EXPECT_EQ(root.startPosition().x, 7.0f);
  EXPECT_EQ(root.targetPosition().z, -50.0f * kObjmPositionScale);
  EXPECT_EQ(root.positionDuration(), 2.0f * kObjmStepLength);
  // 0x7B on element 2: x -1 lands one scale unit below its rest x (3).
  b = ObjectFrameWriter().MoveNode(2, 1, -1, 0, 0).MoveNode(9, 1, 5, 5, 5).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 4);
  EXPECT_EQ(part.targetPosition().x, 3.0f - kObjmPositionScale);
  EXPECT_EQ(part.targetPosition().y, 30.0f);
  EXPECT_EQ(part.positionDuration(), 4.0f);
}

TEST_F(ObjmTest, BlockLimitsAndEnds) {
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(7, 0, 0, &model);
  ObjectAnimElement& root = task.elements[0];
  const uint8_t one[] = {0x7E};
  RunObjectFrameCommands(&task, one, 1, 4);
  EXPECT_EQ(root.positionDuration(), 0.0f);
  // An empty header and one 8-byte command: it runs, the loop then stops.
  auto b = ObjectFrameWriter().MoveRoot(1, 1, 1, 1).Block();
  b.insert(b.begin(), 0x80);
  ASSERT_EQ(b.size(), 9u);
  RunObjectFrameCommands(&task, b.data(), 9, 4);
  EXPECT_EQ(root.positionDuration(), 4.0f);
  // A command byte outside the table ends the block; a cut command too.
  b = ObjectFrameWriter().Raw({0x55, 0, 0}).MoveRoot(3, 1, 1, 1).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 4);
  EXPECT_EQ(root.positionDuration(), 4.0f);
  b = ObjectFrameWriter().MoveRoot(3, 1, 1, 1).Block();
  RunObjectFrameCommands(&task, b.data(), 6, 4);
  EXPECT_EQ(root.positionDuration(), 4.0f);
}

TEST_F(ObjmTest, APoseTurnsTheShortWayAndEndsTheBlock) {
  FakeModel model({{NodeKey(0), 0}});
  TaskOBJM task(7, 0, 0, &model);
  ObjectAnimElement& root = task.elements[0];
  root.currentAngles() = {0.9f * kObjmFullTurn, 0.2f, 0.1f * kObjmFullTurn, 1.0f};
  root.currentPosition() = {4.0f, 5.0f, 6.0f, 1.0f};
  const float position[3] = {100.0f, 200.0f, 300.0f};
  const float angles[3] = {0.1f * kObjmFullTurn, 0.3f, 0.9f * kObjmFullTurn};
  auto b = ObjectFrameWriter().Pose(0, position, angles).MoveRoot(5, 1, 1, 1).Block();
  RunObjectFrameCommands(&task, b.data(), uint32_t(b.size()), 0);
  EXPECT_EQ(root.rotationDuration(), 1.0f);  // the first-frame rule
  EXPECT_EQ(root.positionDuration(), 2.0f);  // not for the position
  EXPECT_EQ(root.startPosition().x, 4.0f);
  EXPECT_EQ(root.targetPosition().y, 200.0f * kObjmPositionScale);
  EXPECT_EQ(root.targetAngles().x, 0.1f * kObjmFullTurn);
  EXPECT_EQ(root.startAngles().x, 0.9f * kObjmFullTurn - kObjmFullTurn);
  EXPECT_EQ(root.startAngles().y, 0.2f);
  EXPECT_EQ(root.startAngles().z, 0.1f * kObjmFullTurn + kObjmFullTurn);
  // The pose ended the block: the move after it did not run.
  EXPECT_EQ(root.positionDuration(), 2.0f);
  // An unbound root passes the pose over as 8 bytes and goes on.
  FakeModel far({{NodeKey(1), 1}});
  TaskOBJM other(7, 0, 0, &far);
  ASSERT_EQ(other.elements[0].nodeMatrix, nullptr);
  auto c = ObjectFrameWriter().Raw({0, 0, 0, 0, 0, 0, 0, 0}).MoveRoot(5, 1, 1, 1).Block();
  RunObjectFrameCommands(&other, c.data(), uint32_t(c.size()), 4);
  EXPECT_EQ(other.elements[0].rotationDuration(), 0.0f);
  EXPECT_EQ(other.elements[0].positionDuration(), 12.0f);
}

TEST_F(ObjmTest, UpdatesMoveTowardsTheTargetsAndPlaceTheModel) {
  FakeModel model({{NodeKey(0), 1}, {NodeKey(3), 4}});
  TaskOBJM task(-1, 0, 0, &model);
  ASSERT_EQ(task.elementCount, 4);
  ObjectAnimElement& root = task.elements[0];
  ObjectAnimElement& part = task.elements[3];
  root.startPosition() = {0.0f, 0.0f, 0.0f, 1.0f};
  root.targetPosition() = {4.0f, 8.0f, 0.0f, 1.0f};
  root.positionDuration() = 4.0f;
  root.targetAngles() = {0.0f, 1.0f, 0.0f, 1.0f};
  root.rotationDuration() = 2.0f;
  part.targetPosition() = {9.0f, 9.0f, 9.0f, 1.0f};  // duration 0: never written
  model.local_[4].at(3, 0) = -3.0f;
  float output[3] = {};
  task.positionOutput = output;
  task.rootPosition = {10.0f, 0.0f, 0.0f, 1.0f};
  UpdateTaskOBJM(&task);
  EXPECT_EQ(root.positionClock(), 1.0f);
  EXPECT_EQ(root.currentPosition().x, 1.0f);
  EXPECT_EQ(root.currentAngles().y, 0.5f);
  Matrix4 expected;
  MatrixFromAngles(&expected, root.currentAngles());
  for (int k = 0; k < 12; ++k) EXPECT_EQ(model.local_[1].m[k], expected.m[k]) << k;
  EXPECT_EQ(model.local_[1].at(3, 0), 1.0f);
  EXPECT_EQ(model.local_[1].at(3, 1), 2.0f);
  EXPECT_EQ(model.local_[4].at(3, 0), -3.0f);  // element 3's translation untouched
  EXPECT_EQ(model.world_.at(3, 0), 10.0f);
  // The copies follow the model's update; the output is copy B's first
  // translation, not the root position.
  EXPECT_EQ(std::memcmp(task.matrixCopyB, model.b_, sizeof(model.b_)), 0);
  EXPECT_EQ(std::memcmp(task.matrixCopyA, model.a_, sizeof(model.a_)), 0);
  EXPECT_EQ(output[0], model.b_[0].at(3, 0));
  EXPECT_EQ(output[0], 10.0f);
  UpdateTaskOBJM(&task);  // rotation clock 2 = its duration: snaps
  EXPECT_EQ(root.currentAngles().y, 1.0f);
  EXPECT_EQ(root.startAngles().y, 1.0f);
  for (int u = 0; u < 2; ++u) UpdateTaskOBJM(&task);
  EXPECT_EQ(root.currentPosition().x, 4.0f);
  EXPECT_EQ(model.local_[1].at(3, 1), 8.0f);
  // Element 0 takes its target every update even with duration 0.
  root.positionDuration() = 0.0f;
  root.positionClock() = 0.0f;
  root.targetPosition() = {-2.0f, 0.0f, 0.0f, 1.0f};
  UpdateTaskOBJM(&task);
  EXPECT_EQ(root.positionClock(), 1.0f);
  EXPECT_EQ(model.local_[1].at(3, 0), -2.0f);
  EXPECT_EQ(part.positionClock(), 0.0f);
}

// The stage builder's form over a sprite node: keys are entry names, rest
// records the entries' rest fields.
TEST_F(ObjmTest, ASpriteNodeModelBindsItsNamedEntries) {
  fixtures::RenderNodeSpec recipe;
  for (const char* name : {"base", "root", "pt01"}) {
    auto e = fixtures::SpriteEntry(name, -1);
    StoreBE32(e.data() + 16, std::bit_cast<uint32_t>(1.5f));
    recipe.arrayA.bytes.insert(recipe.arrayA.bytes.end(), e.begin(), e.end());
  }
  const auto file = fixtures::WriteRenderNodeFile(recipe);
  RenderNodeB* data = AllocRenderNodeB();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->LoadData(file.data(), uint32_t(file.size())), 1u);
  SpriteNode node;
  node.entryData = data;
  ASSERT_EQ(SpriteNodeAllocMatrixArrays(&node, 3), 1u);
  SpriteModelInstance model(&node);
  EXPECT_EQ(model.NodeCount(), 3);
  EXPECT_EQ(model.FindNodeByKey(FourCC("root")), 1);
  EXPECT_EQ(model.FindNodeByKey(FourCC("pt09")), -1);
  {
    TaskOBJM task(-1, 0, 0, &model);
    ASSERT_EQ(task.elementCount, 2);
    EXPECT_EQ(task.elements[0].nodeMatrix, &node.localMatrices[1]);
    EXPECT_EQ(task.elements[1].nodeMatrix, &node.localMatrices[2]);
    EXPECT_EQ(task.elements[0].restMatrix.at(3, 0), 1.5f);
    task.rootPosition = {0.0f, 3.0f, 0.0f, 1.0f};
    float output[3] = {};
    task.positionOutput = output;
    UpdateTaskOBJM(&task);
    EXPECT_EQ(output[1], 3.0f);  // entry 0 is a root under the placed node
  }
  SpriteNodeFreeArrays(&node);
  node.entryData = nullptr;
  RenderNodeBDelete(data, 1);
}

// The billboard: row 1 perpendicular to the first axis and the viewer's
// direction, row 2 toward the viewer; nothing without a current view.
class ObjbTest : public ObjmTest {
 protected:
  ObjbTest() {
    data_ = AllocRenderNodeB();
    node_.entryData = data_;  // set up: ready
    MatrixIdentity(&node_.localMatrix);
  }
  ~ObjbTest() override {
    ResetThreadRenderSlots();
    node_.entryData = nullptr;
    RenderNodeBDelete(data_, 1);
  }
  void Look(float x, float y, float z) {
    view_.localMatrix.at(3, 0) = x;
    view_.localMatrix.at(3, 1) = y;
    view_.localMatrix.at(3, 2) = z;
    view_.localMatrix.at(3, 3) = 1.0f;
    MultiplyThreadMatrix(gRenderer.load(), &view_);
  }
  ModelRenderNode node_;
  RenderNodeB* data_ = nullptr;
  ViewCamera view_;
};

TEST_F(ObjbTest, TheDrawableTurnsItsSecondAndThirdRowsTowardTheViewer) {
  node_.localMatrix.at(3, 1) = 2.0f;
  TaskOBJB task(&node_, 0);
  EXPECT_EQ(task.tag, FourCC("OBJB"));
  EXPECT_EQ(task.payload, &task);
  EXPECT_EQ(task.restMatrix.at(3, 1), 2.0f);
  TaskOBJBVisit(&task);  // no current view: nothing
  EXPECT_EQ(node_.localMatrix.at(1, 1), 1.0f);
  Look(0.0f, 2.0f, 10.0f);
  node_.localMatrix.at(3, 0) = 50.0f;  // moved: the visit restores the rest rows
  task.Visit();
  const Matrix4& m = node_.localMatrix;
  EXPECT_EQ(m.at(3, 0), 0.0f);
  EXPECT_EQ(m.at(1, 0), 0.0f);
  EXPECT_EQ(m.at(1, 1), -1.0f);
  EXPECT_EQ(m.at(1, 2), 0.0f);
  EXPECT_EQ(m.at(1, 3), 0.0f);
  EXPECT_EQ(m.at(2, 0), 0.0f);
  EXPECT_EQ(m.at(2, 1), 0.0f);
  EXPECT_EQ(m.at(2, 2), 1.0f);
  EXPECT_EQ(m.at(2, 3), 1.0f);
  // Without a parent the base is the identity: the world matrix is M.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(node_.worldMatrix.m[k], node_.localMatrix.m[k]) << k;
  // A viewer on the first axis: rows 1 and 2 become zero vectors.
  Look(9.0f, 2.0f, 0.0f);
  task.Visit();
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(m.at(1, c), 0.0f);
    EXPECT_EQ(m.at(2, c), 0.0f);
  }
  EXPECT_EQ(m.at(2, 3), 1.0f);
  // Following the current matrix: a move stays.
  TaskOBJB follow(&node_, 1);
  node_.localMatrix.at(3, 0) = 50.0f;
  Look(50.0f, 2.0f, 10.0f);
  follow.Visit();
  EXPECT_EQ(node_.localMatrix.at(3, 0), 50.0f);
  EXPECT_EQ(node_.localMatrix.at(2, 2), 1.0f);
}

TEST_F(ObjbTest, ADrawableNotReadyAtConstructionRestsOnTheIdentity) {
  node_.entryData = nullptr;
  node_.localMatrix.at(3, 2) = 4.0f;
  TaskOBJB task(&node_, 0);
  EXPECT_EQ(task.restMatrix.at(3, 2), 0.0f);
  Look(0.0f, 0.0f, 10.0f);
  task.Visit();  // still not ready: nothing
  EXPECT_EQ(node_.localMatrix.at(3, 2), 4.0f);
  node_.entryData = data_;
  task.Visit();
  EXPECT_EQ(node_.localMatrix.at(3, 2), 0.0f);
  EXPECT_EQ(node_.localMatrix.at(2, 2), 1.0f);
}

}  // namespace
