/*
 * Draws the ring model and then the four corner models from the shared stage part table. Each
 * routine checks its models first, then opens a bracket that applies a material and replaces the
 * thread's view word C, draws, and puts the saved word back. The draw manager's pair is set when
 * it differs and is not restored afterwards.
 */
#include "match/ring/ring_drawing.h"

#include "engine/foundation/static_tables.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/arena/stage/stage_model.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/ring/draw_material.h"
#include "match/ring/stage_part_table.h"
#include "match/ring/task_ring.h"
#include "match/ring_data.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/views/draw_manager.h"

namespace {

// Bracket steps 1 and 2: the material, then the render word (1 only in mode
// 5 with the registry's flag); answers the saved word.
uint32_t OpenBracket(int32_t materialIndex) {
  // Kind 1 lets the override of that kind replace the index; mark 1 sets bit 0 of the entry's
  // changeFlags before it is applied.
  RingDrawHelper(materialIndex, 1, 1);
  RenderViewState* state = gRenderViewState.load();
  if (state == nullptr) return 0;
  const uint32_t saved = GetThreadViewWordC(state);
  const uint32_t value = GameModeWord == 5 && RegistryFlagCheck(gBootRegistry) != 0 ? 1 : 0;
  SetThreadViewWordC(state, value);
  return saved;
}

void CloseBracket(uint32_t saved) {
  if (RenderViewState* state = gRenderViewState.load()) SetThreadViewWordC(state, saved);
}

// Bracket step 3: the draw manager's pair to (16, 112) unless it already is.
void EnsureStatePair(uint32_t a, uint32_t b) {
  if (a == kRingStatePairA && b == kRingStatePairB) return;
  SetRenderSplitPair(gDrawManager, kRingStatePairA, kRingStatePairB);
}

}  // namespace

// Prefers ringModelB and falls back to ringModel only when the former is null. Model and joint are
// taken as a pair, so a ringModelB with joint -1 draws nothing rather than trying the other model.
void RingDrawFirst(TaskRING* ring) {
  StagePartTable* table = stagePartTable;
  if (table == nullptr) return;
  StageModel* model = table->ringModelB;
  int32_t joint = table->ringJointB;
  if (model == nullptr) {
    model = table->ringModel;
    joint = table->ringJoint;
  }
  // Joint -1 drops the whole drawing, while another index outside the model's joints still draws
  // and only skips the height change. Returning here, before the bracket opens, leaves no saved
  // word to put back.
  if (model == nullptr || joint == -1) return;
  const uint32_t saved = OpenBracket(ring->materialIndexA);
  uint32_t a = kRingStatePairPreset;
  uint32_t b = kRingStatePairPreset;
  GetRenderSplitPair(gDrawManager, &a, &b);
  // Row 3 is the translation: this puts the model at the origin and keeps its rotation rows. It is
  // written before UpdateTransform, as is the joint height, so that both are in place when the
  // transform is updated for the draw.
  model->worldMatrix.at(3, 0) = model->worldMatrix.at(3, 1) = model->worldMatrix.at(3, 2) = 0.0f;
  model->worldMatrix.at(3, 3) = 1.0f;
  // A joint outside the model's matrices is not moved.
  if (model->jointMatrices != nullptr && joint >= 0 && joint < model->jointNameCount)
    model->jointMatrices[joint].at(3, 1) = ringSettleValue - kRingJointDrop;
  model->UpdateTransform();
  EnsureStatePair(a, b);
  model->Draw();
  CloseBracket(saved);
}

void RingDrawSecond(TaskRING* ring) {
  StagePartTable* table = stagePartTable;
  if (table == nullptr) return;
  // One missing corner model cancels all four, again before the bracket opens.
  for (StageModel* m : table->cornerModels)
    if (m == nullptr) return;
  const uint32_t saved = OpenBracket(ring->materialIndexB);
  uint32_t a = kRingStatePairPreset;
  uint32_t b = kRingStatePairPreset;
  GetRenderSplitPair(gDrawManager, &a, &b);
  EnsureStatePair(a, b);
  for (int32_t k = 0; k < 4; ++k) {
    // Only the value 1 hides a corner. The others keep their places, since angle and offset depend
    // on k and not on how many were drawn.
    if (ring->scratch[k] == 1) continue;
    float theta = float(k) * kCornerAngleStep;
    // Brings the angle back into range with at most one full turn; k = 0 starts at angle 0.
    if (theta > kSideAngleMax) {
      theta = theta - kSideFullTurn;
    } else if (theta < kSideAngleMin) {
      theta = theta + kSideFullTurn;
    }
    const Vector4 rotation{0.0f, theta, 0.0f, 1.0f};
    // The offsets hold four floats per corner, of which the first and third are used: corner 2
    // reads elements 8 and 10. The height is fixed at 0.
    const Vector4 position{RingPostCornerOffsets[4 * k], 0.0f, RingPostCornerOffsets[4 * k + 2], 1.0f};
    StageModel* model = table->cornerModels[k];
    MatrixFromRotationAndPosition(&model->worldMatrix, position, rotation);
    model->UpdateTransform();
    model->Draw();
  }
  CloseBracket(saved);
}

void RingJobDraw(TaskRING* ring) {
  // The null test belongs here because both routines read the ring's fields without checking it.
  if (ring == nullptr || GetThreadRenderWordB(nullptr) != 0) return;
  RingDrawFirst(ring);
  RingDrawSecond(ring);
}
