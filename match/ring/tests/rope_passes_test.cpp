// The rope pass's visibility and fades: a camera outside a side hides the
// side between it and the ring, the fades step within [0, 1] and snap on a
// change of the view override.
#include "match/ring/rope_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/arena/stage/stage_model.h"
#include "match/camera/ring_camera.h"
#include "match/ring/rope_layout.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring/task_rope.h"
#include "match/ring/task_rope_nodes.h"
#include "match/ring_data.h"
#include "match/tests/fighter_test_support.h"

namespace {

class RopePassTest : public fighter_test::FighterTest {
 protected:
  RopePassTest() {
    BuildSineTable();  // the boot fills it once
    stagePartTable = ConstructStagePartTable(AllocHeapBlock(sizeof(StagePartTable), kAllocObject), nullptr);
    for (int k = 0; k < 4; ++k) stagePartTable->ropeModels[k] = &models_[k];
    rope_ = ConstructTaskROPE(AllocHeapBlock(sizeof(TaskROPE), kAllocObject));
    stageViewOverride = 0;
    stageSetupWord = 0;
  }
  ~RopePassTest() override {
    DeleteTaskROPE(rope_, 1);
    DeleteStagePartTable(stagePartTable, 1);
    stageViewOverride = 0;
  }
  // A camera at eye looking along +z or -z; the projection puts the view
  // depth into w.
  void Look(float eyeZ, float dirZ) {
    LookFrom(Vector4{0.0f, 1.0f, eyeZ, 1.0f}, Vector4{0.0f, 0.0f, dirZ, 0.0f});
  }
  // A camera at `eye` looking along `direction` (w = 0). As the match
  // camera's, its projection turns -y up on the screen (y grows downward).
  void LookFrom(const Vector4& eye, const Vector4& direction) {
    BuildLookToViewMatrix(&view_, eye, direction, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
    Matrix4 projection{};
    projection.at(0, 0) = 1.0f;
    projection.at(1, 1) = -1.0f;
    projection.at(2, 3) = 1.0f;
    SdkMatrixMultiply(&viewProjection_, view_, projection);
  }
  // The sides that show to a camera at `eye` looking along `direction`.
  int SidesVisibleFrom(const Vector4& eye, const Vector4& direction) {
    LookFrom(eye, direction);
    UpdateRopeVisibility(rope_, viewProjection_, &view_);
    int n = 0;
    for (int s = 0; s < 4; ++s) n += rope_->sideVisible[s] != 0 ? 1 : 0;
    return n;
  }
  // Corners hidden while a side beside them shows: only the near test
  // hides those.
  int CornersHiddenBesideAShownSide() const {
    int n = 0;
    for (int k = 0; k < 4; ++k)
      n += rope_->cornerVisible[k] == 0 && (rope_->sideVisible[k] | rope_->sideVisible[(k + 1) % 4]) != 0 ? 1
                                                                                                          : 0;
    return n;
  }
  StageModel models_[4];
  TaskROPE* rope_ = nullptr;
  Matrix4 view_{};
  Matrix4 viewProjection_{};
};

// A camera inside the ring, at the top rope's height a metre and a half
// from the middle of a side and looking along that side, has ropes at the
// picture's edge: it hides a side that the same camera at the ring's centre
// (250 cm from every side) shows.
TEST_F(RopePassTest, ACameraCloseToASideInsideTheRingHidesOneSideMore) {
  const Vector4 along{1.0f, 0.0f, 0.0f, 0.0f};
  const int fromTheCentre = SidesVisibleFrom(Vector4{0.0f, RingTopRopeHeight, 0.0f, 1.0f}, along);
  EXPECT_EQ(SidesVisibleFrom(Vector4{0.0f, RingTopRopeHeight, ringHalfSize - 150.0f, 1.0f}, along),
            fromTheCentre - 1);
}

// The near test measures from the rope's height: a camera 180 cm inside a
// side at the top rope's height is near it, one 240 cm above the rope (three
// metres from the rope's middle) is not.
TEST_F(RopePassTest, TheNearSideTestMeasuresFromTheTopRopesHeight) {
  const Vector4 along{1.0f, 0.0f, 0.0f, 0.0f};
  const int fromTheCentre = SidesVisibleFrom(Vector4{0.0f, RingTopRopeHeight, 0.0f, 1.0f}, along);
  const float inside = ringHalfSize - 180.0f;
  EXPECT_EQ(SidesVisibleFrom(Vector4{0.0f, RingTopRopeHeight, inside, 1.0f}, along), fromTheCentre - 1);
  EXPECT_EQ(SidesVisibleFrom(Vector4{0.0f, RingTopRopeHeight - 240.0f, inside, 1.0f}, along), fromTheCentre);
}

// A camera inside the ring a metre and a half from a corner post, looking
// across the corner, hides that corner although a side beside it shows;
// from the centre (more than three metres from every corner) no corner is
// hidden that way.
TEST_F(RopePassTest, ACameraCloseToACornerInsideTheRingHidesThatCorner) {
  const Vector4 across{-1.0f, 0.0f, 1.0f, 0.0f};
  LookFrom(Vector4{0.0f, RingTopRopeHeight, 0.0f, 1.0f}, across);
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  EXPECT_EQ(CornersHiddenBesideAShownSide(), 0);
  const float r = ringHalfSize - 150.0f / std::sqrt(2.0f);
  LookFrom(Vector4{r, RingTopRopeHeight, r, 1.0f}, across);
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  EXPECT_EQ(CornersHiddenBesideAShownSide(), 1);
}

TEST_F(RopePassTest, ACameraOutsideASideHidesOnlyThatSide) {
  Look(-2.0f * ringHalfSize, 1.0f);  // outside side 0 (z = -h), looking in
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  int hidden = 0;
  for (int s = 0; s < 4; ++s) hidden += rope_->sideVisible[s] == 0 ? 1 : 0;
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(rope_->sideVisible[2], 1);  // the far side stays
  // The corners next to a hidden side stay while their other side shows.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(rope_->cornerVisible[k], rope_->sideVisible[k] | rope_->sideVisible[(k + 1) % 4]);
  // Turned round to the far side, that one is hidden instead.
  Look(2.0f * ringHalfSize, -1.0f);
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  EXPECT_EQ(rope_->sideVisible[0], 1);
  // The view override shows everything.
  stageViewOverride = 1;
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(rope_->sideVisible[s], 1);
}

TEST_F(RopePassTest, FadesStepWithinZeroAndOneAndSnapOnAnOverrideChange) {
  ASSERT_EQ(rope_->fadeEnabled, 1);
  Look(-2.0f * ringHalfSize, 1.0f);
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  int hiddenSide = -1;
  for (int s = 0; s < 4; ++s)
    if (rope_->sideVisible[s] == 0) hiddenSide = s;
  ASSERT_GE(hiddenSide, 0);
  for (int frame = 0; frame < 40; ++frame) {
    UpdateRopeFades(rope_);
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(rope_->partFade[k].fade, 0.0f);
      EXPECT_LE(rope_->partFade[k].fade, 1.0f);
      EXPECT_GE(rope_->sideFade[k], 0.0f);
      EXPECT_LE(rope_->sideFade[k], 1.0f);
    }
  }
  EXPECT_EQ(rope_->partFade[hiddenSide].fade, 0.0f);
  EXPECT_EQ(models_[hiddenSide].opacity, 0.0f);
  EXPECT_EQ(rope_->partFade[(hiddenSide + 2) % 4].fade, 1.0f);
  // A change of the override snaps the fades at once.
  stageViewOverride = 1;
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  UpdateRopeFades(rope_);
  EXPECT_EQ(rope_->partFade[hiddenSide].fade, 1.0f);
  // Without fading by visibility every model is held at 1.0.
  stageViewOverride = 0;
  UpdateRopeVisibility(rope_, viewProjection_, &view_);
  rope_->fadeByVisibility = 0;
  models_[1].opacity = 0.5f;  // its entry already holds 1.0: not written again
  UpdateRopeFades(rope_);
  EXPECT_EQ(models_[1].opacity, 0.5f);
  EXPECT_EQ(rope_->partFade[hiddenSide].fade, 1.0f);
}

}  // namespace

#include "match/contacts/task_ligx.h"
#include "match/ring/draw_material.h"
#include "match/tests/light_set_test_support.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"

namespace {

// The passes on a thread with its own render context.
class RopeDrawTest : public RopePassTest {
 protected:
  RopeDrawTest() {
    renderer_ = std::make_unique<Renderer>();
    gRenderer.store(renderer_.get());
    SetThreadRenderContext(nullptr, &context_);
    for (int k = 0; k < 4; ++k) stagePartTable->sideModels[k] = &sides_[k];
    SetThreadRenderWordB(nullptr, 0);
  }
  ~RopeDrawTest() override {
    SetThreadRenderWordB(nullptr, 0);
    SetThreadRenderContext(nullptr, nullptr);
    gRenderer.store(nullptr);
  }
  uint32_t Draws() const {
    uint32_t n = 0;
    for (const StageModel& m : models_) n += m.drawCount;
    for (const StageModel& m : sides_) n += m.drawCount;
    return n;
  }
  std::unique_ptr<Renderer> renderer_;
  RenderContext context_;
  StageModel sides_[4];
};

TEST_F(RopeDrawTest, LayersSplitOpaqueFromFadingAndTheStatesComeBack) {
  stageViewOverride = 1;  // every side shown: the fades stay as set
  rope_->fadeEnabled = 0;
  rope_->partFade[0].fade = 1.0f;
  rope_->partFade[1].fade = 0.999f;
  rope_->partFade[2].fade = 1.0f;
  rope_->partFade[3].fade = 0.5f;
  rope_->sideFade[0] = 1.0f;
  rope_->sideFade[1] = 0.999f;
  rope_->sideFade[2] = kSideMinimumFade * 0.5f;  // drawn in no layer
  rope_->sideFade[3] = 1.0f;
  context_.depthWrite = 7;
  context_.depthEnable = 9;
  context_.alphaBlendEnable = 1;
  context_.cullEnable = 1;
  RopeDrawPass(rope_);
  EXPECT_EQ(models_[0].drawCount, 1u);
  EXPECT_EQ(models_[1].drawCount, 0u);
  EXPECT_EQ(sides_[0].drawCount, 1u);
  EXPECT_EQ(sides_[1].drawCount, 0u);
  EXPECT_EQ(DepthWrite(gRenderInterface), 7u);
  EXPECT_EQ(DepthEnable(gRenderInterface), 9u);
  EXPECT_EQ(AlphaBlendEnable(gRenderInterface), 1u);
  EXPECT_EQ(CullEnable(gRenderInterface), 1u);
  // The second pass draws the fading layer, only while the rope draws.
  RopeSecondDrawPass(rope_->drawJob);
  EXPECT_EQ(models_[1].drawCount, 0u);
  SetRopeDrawEnabled(rope_, 1);
  RopeSecondDrawPass(rope_->drawJob);
  EXPECT_EQ(models_[1].drawCount, 1u);
  EXPECT_EQ(models_[3].drawCount, 1u);
  EXPECT_EQ(models_[0].drawCount, 1u);
  EXPECT_EQ(sides_[1].drawCount, 1u);
  EXPECT_EQ(sides_[2].drawCount, 0u);
  EXPECT_FLOAT_EQ(sides_[1].opacity, 0.999f * kSideOpacityFactor);
  EXPECT_EQ(DepthWrite(gRenderInterface), 7u);
  EXPECT_EQ(AlphaBlendEnable(gRenderInterface), 1u);
  // Render word B set: nothing at all.
  const uint32_t before = Draws();
  SetThreadRenderWordB(nullptr, 1);
  RopeDrawPass(rope_);
  RopeSecondDrawPass(rope_->drawJob);
  EXPECT_EQ(Draws(), before);
  // Parts switched off: no rope models, the sides still.
  SetThreadRenderWordB(nullptr, 0);
  rope_->partsVisible = 0;
  RopeDrawPass(rope_);
  EXPECT_EQ(models_[0].drawCount, 1u);
  EXPECT_EQ(sides_[0].drawCount, 2u);
}

TEST_F(RopeDrawTest, MaterialOverridesAndTheRegistry) {
  light_set_test::MakeLightSets({31, 32, 5});
  LightSetRegistry* registry = gBootRegistry;
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(LockedListIndexOf(registry, 32), 1);
  EXPECT_EQ(LockedListIndexOf(registry, 99), -1);
  TaskLIGX* entries[3] = {GetLightSetLigx(registry, 0), GetLightSetLigx(registry, 1),
                          GetLightSetLigx(registry, 2)};
  for (TaskLIGX* entry : entries) ASSERT_NE(entry, nullptr);
  ResetDrawMaterialOverrides();
  RingDrawHelper(-1, 1, 1);
  EXPECT_EQ(entries[2]->changeFlags & 1u, 0u);
  drawMaterialOverride[1] = 2;
  RingDrawHelper(-1, 1, 1);
  EXPECT_EQ(entries[2]->changeFlags & 1u, 1u);
  RingDrawHelper(7, 1, 1);  // the override wins over the index
  RingDrawHelper(7, 2, 1);  // kind 2 keeps its index: past the entries, nothing marked
  ApplyDrawMaterialEntry(entries[0], 1);
  EXPECT_EQ(entries[0]->changeFlags & 1u, 0u);
  ApplyDrawMaterialEntry(nullptr, 1);
  ResetDrawMaterialOverrides();
  EXPECT_EQ(drawMaterialOverride[1].load(), -1);
  // The registry's flag is whether the special light set is in use.
  EXPECT_EQ(RegistryFlagCheck(registry), 0u);
  SetSpecialLightSetActive(registry, 1);
  EXPECT_EQ(RegistryFlagCheck(registry), 1u);
  EXPECT_EQ(RegistryFlagCheck(nullptr), 0u);
  light_set_test::DropLightSets();
}

}  // namespace

namespace {

TEST_F(RopeDrawTest, ProjectedRopesFollowTheNodesAndTheStatesComeBack) {
  // The rope models of set 0 hold 96 joints; the projected models their matrices.
  std::vector<std::unique_ptr<std::vector<Matrix4>>> joints;
  std::vector<std::string> names;
  for (int n = 1; n <= 96; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "%s%c%c", kRopeJointPrefix, char('0' + n / 10), char('0' + n % 10));
    names.push_back(name);
  }
  std::vector<const char*> pointers;
  for (const std::string& n : names) pointers.push_back(n.c_str());
  for (StageModel& m : models_) {
    m.jointNames = pointers.data();
    m.jointNameCount = 96;
  }
  StageModel projected[4];
  for (int k = 0; k < 4; ++k) {
    joints.push_back(std::make_unique<std::vector<Matrix4>>(96));
    for (Matrix4& j : *joints.back()) MatrixIdentity(&j);
    projected[k].jointMatrices = joints.back()->data();
    projected[k].jointNameCount = 96;
    stagePartTable->projectedModels[k] = &projected[k];
  }
  DeleteTaskROPE(rope_, 1);
  rope_ = ConstructTaskROPE(AllocHeapBlock(sizeof(TaskROPE), kAllocObject));
  ASSERT_EQ(rope_->nodesPerSide, 24);
  context_.depthWrite = 3;
  context_.alphaBlendEnable = 0;
  context_.cullEnable = 1;
  DrawRopeProjection(rope_);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(projected[k].drawCount, 1u);
  // Joint 30 of model 1 (side 1, slot 6) takes node 30's x and z.
  const RopeNode& node = currentRopeNodes->nodes->node[30];
  const Matrix4& j = (*joints[1])[30];
  EXPECT_EQ(j.at(3, 0), node.position.x + kProjectionOffsets[1][0] * kProjectionScale);
  EXPECT_EQ(j.at(3, 2), node.position.z + kProjectionOffsets[1][1] * kProjectionScale);
  EXPECT_EQ(j.at(3, 1), kProjectionHeight);
  EXPECT_EQ(j.at(1, 1), kProjectionDiagonal);
  // Every projected rope lies on the apron just outside its rope, as its
  // shadow would: between 5 and 20 cm out, and a hair above the floor
  // (above it by half a centimetre, below a rope's thickness of some 3 cm).
  for (int k = 0; k < 4; ++k) {
    const RopeNode& n = currentRopeNodes->nodes->node[kRopeNodesPerSide * k + 6];
    const Matrix4& p = (*joints[k])[kRopeNodesPerSide * k + 6];
    const float out =
        std::fabs(p.at(3, 0)) + std::fabs(p.at(3, 2)) - (std::fabs(n.position.x) + std::fabs(n.position.z));
    EXPECT_GE(out, 5.0f) << k;
    EXPECT_LE(out, 20.0f) << k;
    EXPECT_GT(p.at(3, 1), 0.5f) << k;
    EXPECT_LT(p.at(3, 1), 3.0f) << k;
  }
  EXPECT_EQ(CullEnable(gRenderInterface), 1u);
  EXPECT_EQ(DepthWrite(gRenderInterface), 1u);  // depth writes back on
  // Alpha blending stays on: the pass saves that word only after it set it.
  EXPECT_EQ(AlphaBlendEnable(gRenderInterface), 1u);
  // A missing projected model: nothing drawn.
  stagePartTable->projectedModels[2] = nullptr;
  DrawRopeProjection(rope_);
  EXPECT_EQ(projected[0].drawCount, 1u);
}

}  // namespace
