/*
 * Draws the sub-models of a set, choosing alpha test and depth write for each by its key.
 * DrawSubModels sets the state and calls DrawSubModel, which may pull the model nearer in depth
 * and then has DrawParts draw all of it or some parts. State is changed around each single draw,
 * so one entry's settings do not carry over to the next.
 */
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/fighter_data.h"
#include "match/match_scene_data.h"
#include "render/context/render_interface.h"
#include "render/models/skeleton_model.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"

namespace {

void DrawParts(SkeletonModel* model, int32_t drawMode, int32_t partSelect, int32_t partCount,
               const int32_t* partList) {
  // Mode 0 draws the whole model and ignores the part arguments.
  if (drawMode == 0) {
    model->DrawAll();
  } else if (partSelect == 0) {
    if (partList == nullptr) return;
    for (int32_t i = 0; i < partCount; ++i) model->DrawPart(partList[i]);
  } else {
    model->DrawPart(5);
    model->DrawPart(6);
    model->DrawPart(7);
  }
}

}  // namespace

void DrawSubModel(SubModelEntry* entry, int32_t drawMode, int32_t partSelect, int32_t partCount,
                  const int32_t* partList) {
  SkeletonModel* model = entry->skeleton;
  if (model == nullptr) return;
  // The bias needs a camera, bone matrices and a distance above zero; if one is lacking, the model
  // is still drawn by the last line, without bias.
  if (entry->depthBias > kFloatZero) {
    Renderer* renderer = gRenderer.load();
    ViewCamera* view = GetThreadRenderWordA(renderer);
    if (view != nullptr && model->worldMatrices != nullptr && model->BoneCount() > 0) {
      const Matrix4& firstBone = model->worldMatrices[0];
      // Row 3 of the first bone's matrix is its translation, which stands for the model's position
      // when measuring the distance to the camera.
      Vector4 p{firstBone.at(3, 0), firstBone.at(3, 1), firstBone.at(3, 2), firstBone.at(3, 3)};
      TransformVectorByTranspose(&p, view->view);
      const float distance = Vec3Length(Vector3{p.x, p.y, p.z});
      if (distance > kFloatZero) {
        // The bias goes into the calling thread's own combined matrix only;
        // the camera others draw with is not touched.
        const Matrix4 saved = *GetThreadMatrixBlock(renderer);
        Matrix4 projection = view->projection;
        // Dividing by the distance weakens the effect far away: a bias of 2 gives 0.02 times the
        // scale at distance 100, but 0.01 at 200.
        const float s = (entry->depthBias / distance) * kDepthBiasScale;
        const float k = kFloatOne - s;
        // Both depth terms shrink by the same factor while w stays, so the depth changes but the
        // place on screen does not.
        projection.at(2, 2) *= k;
        projection.at(3, 2) *= k;
        Matrix4 combined;
        SdkMatrixMultiply(&combined, view->view, projection);
        SetThreadMatrixBlock(renderer, combined);
        DrawParts(model, drawMode, partSelect, partCount, partList);
        SetThreadMatrixBlock(renderer, saved);
        return;
      }
    }
  }
  DrawParts(model, drawMode, partSelect, partCount, partList);
}

void DrawSubModels(TaskSUBM* set, int32_t partSelect, int32_t partCount, uint32_t drawState,
                   const int32_t* partList) {
  RenderInterface* context = gRenderInterface;
  for (uint32_t i = 0; i < set->EntryCount(); ++i) {
    SubModelEntry* entry = &set->begin[i];
    // Skipped before any state is touched, so there is nothing to put back.
    if (entry->shown == 0 || entry->skeleton == nullptr) continue;
    SkeletonModel* model = entry->skeleton;
    SetAlphaRef(context, drawState);
    const uint32_t savedDrawMode = model->drawMode;
    // Made after the draw state was set, so it puts the draw state back,
    // not the state from before the walk.
    ScopedRenderState alpha(RenderWord::kAlphaFunc, RenderWord::kAlphaRef);
    const uint16_t key = entry->key;
    if (key == kSubModelKeyBody) {
      SetAlphaFunc(context, 5);
      SetAlphaRef(context, 1);
    } else if (key == kSubModelKeyOverlay || key == kSubModelKeyNoDrawMode) {
      if (key == kSubModelKeyNoDrawMode) model->drawMode = 0;
      SetAlphaFunc(context, 5);
      SetAlphaRef(context, 1);
      // This is the set's own drawState, not the parameter of the same name that went into the
      // alpha reference.
      SetDepthWrite(context, set->drawState);
    } else if (key >= kSubModelKeyFixedA && key <= kSubModelKeyFixedC) {
      SetAlphaFunc(context, 5);
      SetAlphaRef(context, 1);
      SetDepthWrite(context, 0);
    }
    // Without an actor the parameter is 0, which draws the whole model.
    const int32_t parameter = set->actor != nullptr ? set->actor->DrawParameter() : 0;
    DrawSubModel(entry, parameter, partSelect, partCount, partList);
    if (key == kSubModelKeyNoDrawMode) model->drawMode = savedDrawMode;
    alpha.Restore();
    // Depth write is set to 1, not put back to its earlier value, so callers find it on after any
    // drawn entry.
    SetDepthWrite(context, 1);
  }
}
