/*
 * Decides which ring sides and corners are shown to the camera, turns those flags into fades and
 * draws the rope models by them. RopeDrawPass runs the chain in order: visibility, fades, the
 * layer 0 models, then the projected ropes. RopeSecondDrawPass draws layer 1 from the fades
 * already stored in the TaskROPE and recomputes nothing. In both passes AlternativeSet picks
 * between the ordinary models with fade entries 0..3 and the alternative ones with entries 12..15.
 * Both passes save eight render words before changing them.
 */
#include "match/ring/rope_passes.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/stage_model.h"
#include "match/arena/stage/task_gstg.h"
#include "match/camera/ring_camera.h"
#include "match/collision/shape_set.h"
#include "match/motion/float_kernels.h"
#include "match/ring/draw_material.h"
#include "match/ring/rope_layout.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_rope.h"
#include "match/ring/task_rope_nodes.h"
#include "match/ring_data.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/views/view_camera.h"

Vector4 ropePartRotation[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
Vector4 ropePartPosition[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
Vector4 altRopePartRotation[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
Vector4 altRopePartPosition[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};

namespace {

// The render-state object's word that the drawing clears around its models
// (`ThreadRenderWordAB` / `ThreadRenderWordAA`).
uint32_t SaveRenderWord() {
  RenderViewState* state = gRenderViewState.load();
  if (state == nullptr) return 0;
  const uint32_t saved = GetThreadViewWordC(state);
  SetThreadViewWordC(state, 0);
  return saved;
}
void RestoreRenderWord(uint32_t saved) {
  if (RenderViewState* state = gRenderViewState.load()) SetThreadViewWordC(state, saved);
}

// Exact comparison works because UpdateRopeFades clamps to 1.0f itself. A model therefore falls
// into one layer or the other, not both.
bool LayerDraws(uint32_t layer, float fade) { return layer == 0 ? fade == 1.0f : fade != 1.0f; }

void DrawSet(TaskROPE* rope, uint32_t layer, StageModel* const* models, const RopePartFade* fades,
             const Vector4* rotation, const Vector4* position) {
  if (rope->partsVisible == 0) return;
  RingDrawHelper(rope->materialIndexA, 1, 1);
  const uint32_t saved = SaveRenderWord();
  // The four models are drawn as a set: if one is missing, none is drawn, but the render word is
  // still restored below.
  if (models[0] != nullptr && models[1] != nullptr && models[2] != nullptr && models[3] != nullptr) {
    for (int32_t k = 0; k < 4; ++k) {
      if (!LayerDraws(layer, fades[k].fade)) continue;
      // The world matrix is rebuilt from the global rotation and position at each draw, and
      // UpdateTransform has to follow it before Draw.
      MatrixFromRotationAndPosition(&models[k]->worldMatrix, position[k], rotation[k]);
      models[k]->UpdateTransform();
      models[k]->Draw();
    }
  }
  RestoreRenderWord(saved);
}

// The eight render-context words the two rope passes set, put back in
// this order.
ScopedRenderState SaveWords() {
  return ScopedRenderState(RenderWord::kDepthWrite, RenderWord::kDepthEnable, RenderWord::kBlendMode,
                           RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable,
                           RenderWord::kAlphaFunc, RenderWord::kAlphaRef, RenderWord::kCullEnable);
}

// The vector is taken by value, so the caller's copy keeps its untransformed value and can be
// reused for the next side.
Vector4 Applied(const Matrix4& r, Vector4 v) {
  TransformVectorByTranspose(&v, r);
  return v;
}

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Rounding can push the dot product slightly above 1, where acos would return NaN; the upper clamp
// prevents that.
float Clamped(float d) { return d < kFacingLimit ? kFacingLimit : (d > 1.0f ? 1.0f : d); }

// An entry without a model keeps its old fade as well, so stored fade and model opacity change
// together or not at all.
void WriteFade(RopePartFade* entry, float value) {
  if (entry->model == nullptr || entry->fade == value) return;
  entry->model->opacity = value;
  entry->fade = value;
}

// Stencil on at reference 1, both faces tested with `func`; only the fail
// operation differs between the faces (depth-fail and pass are 0).
void EnableStencilSides(RenderInterface* ri, uint32_t twoSided, uint32_t func, uint32_t frontFail,
                        uint32_t backFail) {
  SetStencilEnable(ri, 1);
  SetTwoSidedStencil(ri, twoSided);
  SetStencilRef(ri, 1);
  SetStencilFunc(ri, 1, func);
  SetStencilOps(ri, 1, frontFail, 0, 0);
  SetStencilFunc(ri, 2, func);
  SetStencilOps(ri, 2, backFail, 0, 0);
}

// Without an arena object the ordinary rope set is used.
bool AlternativeSet() {
  const TaskgSTG* arena = ArenaObject.load();
  return arena != nullptr && arena->alternativeStyle == 1;
}

}  // namespace

void UpdateRopeVisibility(TaskROPE* rope, const Matrix4& view, const Matrix4* renderView) {
  for (int32_t k = 0; k < 4; ++k) rope->sideVisible[k] = rope->cornerVisible[k] = 1;
  // With a view override all the flags stay 1, so the fades are driven to fully shown whatever the
  // camera does.
  if (stageViewOverride != 0) return;
  Matrix4 camera;
  MatrixIdentity(&camera);
  if (renderView != nullptr) FloatKernelM(&camera, *renderView);
  const Vector4 eye{camera.at(3, 0), camera.at(3, 1), camera.at(3, 2), 1.0f};
  // Only the turn about the vertical axis is taken from the camera, so its pitch does not affect
  // the angle tests below.
  const float heading = std::atan2(camera.at(2, 0), camera.at(2, 2));
  Matrix4 turn;
  MatrixRotationY(&turn, heading);
  const Vector4 forward = Applied(turn, Vector4{0.0f, 0.0f, 1.0f, 1.0f});
  const float h = ringHalfSize;
  const float a = kSideSpan;
  // Points 0..2 and 3..5 form two triangles in side 0's plane z = -h. The loop below turns them
  // onto each side in quarter turns, so side 3 uses the binary angle 0xC000.
  const Vector4 outline[6] = {
      {-h, kOutlineApexHeight, -h, 1.0f},
      {-h + a, kOutlineBaseHeight, -h, 1.0f},
      {-h - a, kOutlineBaseHeight, -h, 1.0f},
      {h, kOutlineApexHeight, -h, 1.0f},
      {(-h + a) + a * h, kOutlineBaseHeight, -h, 1.0f},
      {(-h - a) + a * h, kOutlineBaseHeight, -h, 1.0f},
  };
  for (int32_t s = 0; s < 4; ++s) {
    Matrix4 r;
    MatrixRotationYFromBinaryAngle(&r, BinaryAngle(uint32_t(s) * 0x4000u));
    Vector4 p[6];
    for (int i = 0; i < 6; ++i) p[i] = Applied(r, outline[i]);
    rope->sideVisible[s] = 0;
    // One triangle passing the facing test is enough to show the side.
    if (RopeFacingTest(p[0], p[1], p[2], view) != 0) rope->sideVisible[s] = 1;
    if (RopeFacingTest(p[3], p[4], p[5], view) != 0) rope->sideVisible[s] = 1;
  }
  const float probe = kRopeSpan * kSideProbeFactor;
  // This loop can only clear flags. A side that passed the facing test is hidden when both hold:
  // its angle to the camera's forward direction reaches kNearSideAngle, and its probe point is
  // closer to the eye than kNearSideDistance.
  for (int32_t s = 0; s < 4; ++s) {
    if (rope->sideVisible[s] == 0) continue;
    Matrix4 r;
    MatrixRotationY(&r, float(s) * kQuarterTurn);
    const float d = Clamped(Dot3(Applied(r, Vector4{0.0f, 0.0f, kFacingLimit, 1.0f}), forward));
    if (std::acos(d) >= kNearSideAngle) {
      const Vector4 q = Applied(r, Vector4{0.0f, kSideProbeHeight, probe, 1.0f});
      if (Vec3Distance(Vector3{q.x, q.y, q.z}, Vector3{eye.x, eye.y, eye.z}) < kNearSideDistance)
        rope->sideVisible[s] = 0;
    }
  }
  // Corner k lies between sides k and k + 1, so corner 3 joins sides 3 and 0. The loop must come
  // after the near-side test, because a corner whose two sides were both hidden there is hidden
  // too.
  for (int32_t k = 0; k < 4; ++k)
    rope->cornerVisible[k] = rope->sideVisible[k] != 0 || rope->sideVisible[(k + 1) % 4] != 0 ? 1 : 0;
  for (int32_t k = 0; k < 4; ++k) {
    if (rope->cornerVisible[k] == 0) continue;
    Matrix4 r;
    MatrixRotationY(&r, float(k) * kQuarterTurn);
    Vector4 u{kFacingLimit, 0.0f, kFacingLimit, 0.0f};
    const float length = Vec3Length(Vector3{u.x, u.y, u.z});
    // The diagonal is normalised so that its dot product with the unit forward vector is a cosine.
    // The length check avoids a division by zero.
    if (length > 0.0f) {
      u.x = u.x / length;
      u.z = u.z / length;
    } else {
      u = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float d = Clamped(Dot3(Applied(r, u), forward));
    // Same rule as for the sides, with the probe point on the diagonal and the corner's own angle
    // and distance limits.
    if (std::acos(d) >= kNearCornerAngle) {
      const Vector4 q = Applied(r, Vector4{probe, kSideProbeHeight, probe, 1.0f});
      if (Vec3Distance(Vector3{q.x, q.y, q.z}, Vector3{eye.x, eye.y, eye.z}) < kNearCornerDistance)
        rope->cornerVisible[k] = 0;
    }
  }
}

void UpdateRopeFades(TaskROPE* rope) {
  if (rope->fadeEnabled != 1) return;
  // With visibility fading off, the three ordinary sets (entries 0..11) and the side fades are
  // held at 1. Entries 12..15 are written only while the alternative style is active.
  if (rope->fadeByVisibility == 0) {
    for (int32_t k = 0; k < 4; ++k) {
      for (int32_t set = 0; set < 3; ++set) WriteFade(&rope->partFade[k + 4 * set], 1.0f);
      rope->sideFade[k] = 1.0f;
    }
    if (AlternativeSet())
      for (int32_t k = 12; k < 16; ++k) WriteFade(&rope->partFade[k], 1.0f);
    return;
  }
  const int32_t now = int32_t(stageViewOverride);
  // Fading is skipped unless the override equals its last two recorded values. If it goes from 0
  // to 1 and stays there, the first two updates snap and the third fades again.
  bool snap = rope->lastViewOverride != now || rope->prevViewOverride != now;
  rope->prevViewOverride = rope->lastViewOverride;
  rope->lastViewOverride = now;
  if (stageSetupWord != 0) snap = true;
  const bool alternative = AlternativeSet();
  // Only four entries are managed in this mode, 0..3 or 12..15; entries 4..11 keep whatever they
  // last held.
  const int32_t first = alternative ? 12 : 0;
  const float up = kFadeStepUp;
  // The alternative set fades out at the same step as it fades in, while the ordinary set has its
  // own step down. The side fades share whichever step is chosen.
  const float down = alternative ? kFadeStepUp : kFadeStepDown;
  for (int32_t k = 0; k < 4; ++k) {
    RopePartFade* entry = &rope->partFade[first + k];
    float fade;
    float side;
    if (snap) {
      fade = rope->sideVisible[k] != 0 ? 1.0f : 0.0f;
      // The names cross here: partFade follows sideVisible, while sideFade, which drives the side
      // models, follows cornerVisible.
      side = rope->cornerVisible[k] != 0 ? 1.0f : 0.0f;
    } else {
      fade = rope->sideVisible[k] != 0 ? entry->fade + up : entry->fade - down;
      side = rope->cornerVisible[k] != 0 ? rope->sideFade[k] + up : rope->sideFade[k] - down;
    }
    // Clamping makes the end values exactly 0.0 and 1.0. Without it a fade could step past 1.0 and
    // the model would never count as opaque in layer 0.
    fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    side = side < 0.0f ? 0.0f : (side > 1.0f ? 1.0f : side);
    WriteFade(entry, fade);
    rope->sideFade[k] = side;
  }
}

void DrawRopeParts(TaskROPE* rope, uint32_t layer) {
  if (stagePartTable == nullptr) return;
  DrawSet(rope, layer, stagePartTable->ropeModels, &rope->partFade[0], ropePartRotation, ropePartPosition);
}

void DrawRopePartsAlt(TaskROPE* rope, uint32_t layer) {
  if (stagePartTable == nullptr) return;
  DrawSet(rope, layer, stagePartTable->altRopeModels, &rope->partFade[12], altRopePartRotation,
          altRopePartPosition);
}

void DrawRopeSideParts(TaskROPE* rope, uint32_t layer) {
  if (stagePartTable == nullptr) return;
  for (int32_t k = 0; k < 4; ++k) {
    StageModel* model = stagePartTable->sideModels[k];
    if (model == nullptr) continue;
    const float fade = rope->sideFade[k];
    // Layer 0 takes only a full fade. Other layers skip full fades and those below
    // kSideMinimumFade, so a nearly invisible side model costs no draw.
    if (layer == 0 ? fade != 1.0f : (fade == 1.0f || fade < kSideMinimumFade)) continue;
    // Opacity is scaled by kSideOpacityFactor, so a side model at fade 1.0 has that factor as its
    // opacity, even in layer 0.
    model->opacity = fade * kSideOpacityFactor;
    model->Draw();
  }
}

void DrawRopeSidePartsPass(TaskROPE* rope, uint32_t layer) {
  if (GetThreadRenderWordB(nullptr) != 0) return;
  RingDrawHelper(rope->materialIndexB, 1, 1);
  const uint32_t saved = SaveRenderWord();
  DrawRopeSideParts(rope, layer);
  RestoreRenderWord(saved);
}

void RopeDrawPass(TaskROPE* rope) {
  if (rope == nullptr || GetThreadRenderWordB(nullptr) != 0) return;
  const Matrix4* block = GetThreadMatrixBlock(nullptr);
  Matrix4 view;
  if (block != nullptr) {
    view = *block;
  } else {
    MatrixIdentity(&view);
  }
  ViewCamera* camera = GetThreadRenderWordA(nullptr);
  // Visibility has to be computed before the fades, which read its flags, and both before the
  // drawing, which sorts models into layers by fade.
  UpdateRopeVisibility(rope, view, camera != nullptr ? &camera->view : nullptr);
  UpdateRopeFades(rope);
  RenderInterface* ri = gRenderInterface;
  ScopedRenderState saved = SaveWords();
  // Render word C is not among the eight words in the bracket, so it is saved and restored by
  // hand.
  const uint32_t savedC = GetThreadRenderWordC(nullptr);
  SetDepthWrite(ri, 1);
  SetDepthEnable(ri, 1);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 1);
  SetBlendMode(ri, 0);
  SetCullEnable(ri, 0);
  SetThreadRenderWordC(nullptr, 0);
  if (GetThreadRenderWordB(nullptr) == 0) {
    RingDrawHelper(rope->materialIndexB, 1, 1);
    const uint32_t word = SaveRenderWord();
    DrawRopeSideParts(rope, 0);
    RestoreRenderWord(word);
  }
  if (AlternativeSet()) {
    SetAlphaTestEnable(ri, 1);
    DrawRopePartsAlt(rope, 0);
  } else {
    SetAlphaTestEnable(ri, 0);
    DrawRopeParts(rope, 0);
  }
  SetThreadRenderWordC(nullptr, savedC);
  saved.Restore();
  // The projection follows the restore because it sets up its own stencil, blend and cull state on
  // top of the caller's.
  DrawRopeProjection(rope);
}

void DrawRopeProjection(TaskROPE* rope) {
  StagePartTable* table = stagePartTable;
  if (rope == nullptr || table == nullptr || rope->partsVisible == 0 || GetThreadRenderWordB(nullptr) != 0)
    return;
  // These checks come before the first state change, so returning here leaves nothing to restore.
  for (StageModel* m : table->projectedModels)
    if (m == nullptr) return;
  RenderInterface* ri = gRenderInterface;
  const uint32_t savedC = GetThreadRenderWordC(nullptr);
  SetThreadRenderWordC(nullptr, 0);
  ScopedRenderState cull(RenderWord::kCullEnable);
  SetAlphaBlendEnable(ri, 1);
  if (cull.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(ri, 0);
  // The projected models are drawn with colour and depth writes off, so this step leaves its
  // result only in the stencil buffer for the cover model to test.
  SetColorWrite(ri, 0);
  SetDepthWrite(ri, 0);
  EnableStencilSides(ri, 1, 1, 4, 5);
  // Without a node layout the joints keep their places; the models still draw.
  const RopeLayout* nodes = currentRopeNodes != nullptr ? currentRopeNodes->nodes : nullptr;
  for (int32_t k = 0; k < 4; ++k) {
    StageModel* model = table->projectedModels[k];
    for (int32_t i = 0; nodes != nullptr && model->jointMatrices != nullptr && i < rope->jointCount[k]; ++i) {
      const RopeJointRecord& r = rope->jointTable[k][i];
      int32_t index = kRopeNodesPerSide * r.side + r.slot;
      // Side 2, slot 5 gives node 53. Anything outside the 96 side nodes falls back to node 0;
      // side 4, slot 0 gives 96, a corner post, and so also becomes 0.
      if (index >= kRopeSideNodes || index < 0) index = 0;
      const Vector4& node = nodes->node[index].position;
      // A joint the model does not have is not written.
      if (r.jointIndex < 0 || r.jointIndex >= model->jointNameCount) continue;
      Matrix4& joint = model->jointMatrices[r.jointIndex];
      // Row 3 holds the joint's translation. The joint follows the node in x and z, shifted by an
      // offset particular to model k, while its height is a constant and the node's own y is
      // ignored.
      joint.at(3, 0) = node.x + kProjectionOffsets[k][0] * kProjectionScale;
      joint.at(3, 1) = kProjectionHeight;
      joint.at(3, 2) = node.z + kProjectionOffsets[k][1] * kProjectionScale;
      joint.at(3, 3) = 1.0f;
      joint.at(1, 1) = kProjectionDiagonal;
    }
    // The joints must be written before UpdateTransform, and that must precede DrawSecond, or the
    // model would be drawn from its earlier pose.
    model->UpdateTransform();
    model->DrawSecond();
  }
  SetStencilEnable(ri, 0);
  cull.Restore();
  SetColorWrite(ri, 1);
  SetDepthWrite(ri, 1);
  // Saved after the marking set them: the pass leaves alpha blending on,
  // and the stencil test off, which is how the cover leaves it too.
  ScopedRenderState cover(RenderWord::kDepthEnable, RenderWord::kAlphaBlendEnable, RenderWord::kStencilEnable,
                          RenderWord::kCullEnable);
  SetDepthEnable(ri, 0);
  SetAlphaBlendEnable(ri, 1);
  // The cover is tested against the same reference value 1 as the marks, and its stencil
  // operations are all 0.
  EnableStencilSides(ri, 0, 3, 0, 0);
  if (cover.Saved(RenderWord::kCullEnable) != 0) SetCullEnable(ri, 0);
  if (table->coverModel != nullptr) {
    SetBlendMode(ri, 2);
    table->coverModel->Draw();
  }
  cover.Restore();
  SetThreadRenderWordC(nullptr, savedC);
}

void RopeSecondDrawPass(RopeDrawJob* job) {
  TaskROPE* rope = job != nullptr ? job->owner : nullptr;
  if (rope == nullptr || GetThreadRenderWordB(nullptr) != 0 || rope->RopeJobPart::enabled == 0) return;
  RenderInterface* ri = gRenderInterface;
  ScopedRenderState saved = SaveWords();
  SetDepthWrite(ri, 1);
  SetDepthEnable(ri, 1);
  // Unlike the first pass, blending is on here, since the models left for layer 1 are those with
  // partial opacity.
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetAlphaFunc(ri, 5);
  SetAlphaRef(ri, 1);
  SetCullEnable(ri, 0);
  SetBlendMode(ri, 0);
  DrawRopeSidePartsPass(rope, 1);
  if (AlternativeSet()) {
    DrawRopePartsAlt(rope, 1);
  } else {
    DrawRopeParts(rope, 1);
  }
}
