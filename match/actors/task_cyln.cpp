/*
 * Corrects the world matrices of chosen bones after the skeleton has been posed, and rebuilds the
 * skin matrices that depend on them. Construction resolves bone names to indices once; each run
 * then turns the named pairs toward each other, adjusts the fixed pairs and places the
 * attachments. The steps share the model's matrix arrays, so each one sees what the step before it
 * wrote. Matrices keep their translation in row 3, and in a product the left factor acts first.
 * Bones below a corrected one are not posed again here.
 */
#include "match/actors/task_cyln.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/records/id_records.h"
#include "match/actors/actor.h"
#include "match/contacts/task_subm.h"
#include "match/fighter/fighter_data.h"
#include "match/match_scene_data.h"
#include "match/motion/float_kernels.h"
#include "match/motion/quaternion_ops.h"
#include "match/task_tags.h"
#include "render/models/skeleton_model.h"

namespace {

bool HasPoseArrays(const SkeletonModel* m) {
  return m != nullptr && m->localMatrices != nullptr && m->worldMatrices != nullptr &&
         m->skinMatrices != nullptr && m->inverseBindMatrices != nullptr;
}

// Also rejects -1, the index stored for a bone that was not found.
bool IsBone(int32_t index, int32_t count) { return index >= 0 && index < count; }

Vector4 Translation(const Matrix4& m) { return {m.at(3, 0), m.at(3, 1), m.at(3, 2), m.at(3, 3)}; }

void SetTranslation(Matrix4* m, const Vector4& t) {
  m->at(3, 0) = t.x;
  m->at(3, 1) = t.y;
  m->at(3, 2) = t.z;
  m->at(3, 3) = t.w;
}

Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

void FillPair(BonePair* p, SkeletonModel* m, int32_t a, int32_t b) {
  const SkeletonBone* boneA = m->GetBone(a);
  const SkeletonBone* boneB = m->GetBone(b);
  p->boneA = a;
  p->boneB = b;
  p->parentA = boneA != nullptr ? boneA->parent : -1;
  p->parentB = boneB != nullptr ? boneB->parent : -1;
  // The local matrices are copied once, at set-up. If they are absent or an index is out of range,
  // localA and localB are left untouched.
  if (m->localMatrices != nullptr && IsBone(a, m->BoneCount()) && IsBone(b, m->BoneCount())) {
    p->localA = m->localMatrices[a];
    p->localB = m->localMatrices[b];
  }
}

void AddNamedPairs(TaskCYLN* cyln, SkeletonModel* m, const char* format, int32_t names) {
  char name[32];
  for (int32_t i = 0; i < names; ++i) {
    std::snprintf(name, sizeof(name), format, i);
    const int32_t a = m->FindBoneByName(name);
    // A gap in the numbering skips one name and does not end the search.
    if (a < 0) continue;
    // Changing the third character turns the name just found into its partner's. The next pass
    // prints the whole name again, so the 'B' does not carry over.
    name[2] = 'B';
    const int32_t b = m->FindBoneByName(name);
    if (b < 0) continue;
    // The count runs on across both name formats, so they share one capacity.
    if (cyln->pairCount >= int32_t(kCylnPairCapacity)) return;
    FillPair(&cyln->pairs[cyln->pairCount], m, a, b);
    ++cyln->pairCount;
  }
}

// Turns world matrix w about its own position by the rotation that brings
// axis onto direction.
void AimInPlace(Matrix4* w, const Vector4& axis, const Vector4& direction) {
  Vector4 q;
  RotationBetweenVectors(&q, axis, direction);
  Matrix4 correction;
  FloatKernelB(q, &correction);
  const Vector4 saved = Translation(*w);
  // With the translation taken out, the rotation turns the bone on the spot. Left in, a bone at
  // (5, 0, 0) given a quarter turn about z would be swung onto the y axis.
  SetTranslation(w, {kFloatZero, kFloatZero, kFloatZero, kFloatOne});
  SdkMatrixMultiply(w, *w, correction);
  SetTranslation(w, saved);
}

void RefreshSkin(SkeletonModel* m, int32_t bone) {
  // Inverse bind first, then world: a vertex goes from the bind pose into bone space and on to its
  // new place. Call this after each change to a world matrix, or the skin keeps the old pose. The
  // index is not checked here.
  SdkMatrixMultiply(&m->skinMatrices[bone], m->inverseBindMatrices[bone], m->worldMatrices[bone]);
}

}  // namespace

TaskCYLN::TaskCYLN(Actor* actor) : TaskBase(kTagCYLN), FrameHandler(kCylnFrameGroup), actor(actor) {
  // The payload is the address of the whole TaskCYLN, so a reader must cast it back to that type
  // and not to one of its bases.
  payload = static_cast<void*>(this);
  pairCount = 0;
  std::memset(pairs, 0, sizeof(pairs));
  SetUpNodePairs(this, actor);
}

TaskCYLN::~TaskCYLN() = default;

void TaskCYLN::Run() { CylnUpdate(this); }

TaskCYLN* ConstructTaskCYLN(void* storage, Actor* actor) {
  return storage != nullptr ? new (storage) TaskCYLN(actor) : nullptr;
}

TaskCYLN* DestroyTaskCYLN(TaskCYLN* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void SetUpNodePairs(TaskCYLN* cyln, Actor* actor) {
  cyln->pairCount = 0;
  SkeletonModel* m = actor != nullptr ? actor->skeletonModel : nullptr;
  if (m != nullptr) {
    AddNamedPairs(cyln, m, kCylnPairNameFormatA, kCylnPairNamesA);
    AddNamedPairs(cyln, m, kCylnPairNameFormatB, kCylnPairNamesB);
  }
  std::memset(cyln->fixedPairs, 0, sizeof(cyln->fixedPairs));
  for (uint32_t k = 0; k < kCylnFixedPairCount; ++k) {
    BonePair& p = cyln->fixedPairs[k];
    p.boneA = m != nullptr ? m->FindBoneByName(kCylnFixedPairNames[k][0]) : -1;
    p.boneB = m != nullptr ? m->FindBoneByName(kCylnFixedPairNames[k][1]) : -1;
    p.parentA = -1;
    p.parentB = -1;
    // FillPair dereferences the model; two indices of 0 or more can occur only with a model
    // present.
    if (p.boneA >= 0 && p.boneB >= 0) FillPair(&p, m, p.boneA, p.boneB);
  }
  std::memset(cyln->attachments, 0, sizeof(cyln->attachments));
  // Makes the attach step look its bone names up again on its next eligible run.
  cyln->attachmentsReady = 0;
}

void CylnUpdate(TaskCYLN* task) {
  Actor* a = task->actor;
  if (a == nullptr) return;
  if (a->active() == 0 || a->controlRecord[kActiveMirror] == 0 || a->controlRecord[kControlEnabled] == 0)
    return;
  SkeletonModel* m = a->skeletonModel;
  if (!HasPoseArrays(m)) return;
  const int32_t boneCount = m->BoneCount();

  // With w 1 the bone's translation enters the transformed probe; subtracting it below leaves a
  // pure direction.
  const Vector4 probe{kCylnAimProbe.x, kCylnAimProbe.y, kCylnAimProbe.z, kFloatOne};
  for (int32_t p = 0; p < task->pairCount; ++p) {
    const int32_t ia = task->pairs[p].boneA & int32_t(kCylnBoneMask);
    const int32_t ib = task->pairs[p].boneB & int32_t(kCylnBoneMask);
    if (!IsBone(ia, boneCount) || !IsBone(ib, boneCount)) continue;
    Matrix4& fa = m->worldMatrices[ia];
    Matrix4& fb = m->worldMatrices[ib];
    Vector4 pa, pb;
    TransformVectorByTransposeInto(&pa, fa, probe);
    TransformVectorByTransposeInto(&pb, fb, probe);
    // Both positions are copied before either bone turns. With A at (0, 0, 0) and B at (0, 2, 0),
    // A is aimed along (0, 1, 0) and B along (0, -1, 0).
    const Vector4 ta = Translation(fa);
    const Vector4 tb = Translation(fb);
    Vector4 axisA = Sub(pa, ta);
    Vector4 axisB = Sub(pb, tb);
    Vector4 toB = Sub(tb, ta);
    Vector4 toA = Sub(ta, tb);
    Vec3Normalize(&axisA);
    Vec3Normalize(&axisB);
    Vec3Normalize(&toB);
    Vec3Normalize(&toA);
    AimInPlace(&fa, axisA, toB);
    AimInPlace(&fb, axisB, toA);
    RefreshSkin(m, ia);
    RefreshSkin(m, ib);
  }

  AdjustFixedNodePairs(task);
  CylnAttachStep(task);

  // The sub-models come last so that they are visited with the corrected matrices.
  if (CheckIdByHundreds(uint32_t(a->kindId)) != 0) {
    if (TaskSUBM* subm = GetTaskSUBM(&a->taskRoot)) VisitSubModels(subm, m);
  }
}

void AdjustFixedNodePairs(TaskCYLN* cyln) {
  Actor* a = cyln->actor;
  SkeletonModel* m = a != nullptr ? a->skeletonModel : nullptr;
  if (!HasPoseArrays(m)) return;
  const int32_t boneCount = m->BoneCount();
  for (uint32_t k = 0; k < kCylnFixedPairCount; ++k) {
    const BonePair& e = cyln->fixedPairs[k];
    if (!IsBone(e.boneA, boneCount) || !IsBone(e.boneB, boneCount)) continue;
    const int32_t action = a->actionId;
    // The first two pairs can each be held off by their own action group or by a lock value of 3;
    // later pairs have no such gate.
    if (k == 0 && (kActionGuardGroupSecond.Holds(action) || a->frameBlock.pairLockA == 3)) continue;
    if (k == 1 && (kActionGuardGroupThird.Holds(action) || a->frameBlock.pairLockB == 3)) continue;
    Matrix4& wa = m->worldMatrices[e.boneA];
    Matrix4& wb = m->worldMatrices[e.boneB];
    const Vector4 pa = Translation(wa);
    const Vector4 pb = Translation(wb);
    if (k < 2) {
      // The twist needs the first bone's parent: a root bone (or a parent
      // the model lacks) is left as it is.
      if (!IsBone(e.parentA, boneCount)) continue;
      // Both bones are brought into the parent's space, so the height difference used for the
      // twist does not depend on where the actor stands or faces.
      const Matrix4 parent = m->worldMatrices[e.parentA];
      Matrix4 parentInverse;
      FloatKernelM(&parentInverse, parent);
      Matrix4 relA, relB;
      SdkMatrixMultiply(&relA, wa, parentInverse);
      SdkMatrixMultiply(&relB, wb, parentInverse);
      const float s = kCylnTwistGain * (relB.at(3, 1) - relA.at(3, 1));
      // The clamp keeps the angle between the limit and 0, and so expects a negative limit. For
      // pair 0, s = 0.25 gives 0.75 of the limit, s = 1 gives 0, and s = -0.5 gives 1.5 limits,
      // cut to the limit. Pair 1 uses the opposite sign of s.
      float angle = (k == 1 ? (kFloatOne + s) : (kFloatOne - s)) * kCylnTwistLimit;
      if (angle < kCylnTwistLimit) {
        angle = kCylnTwistLimit;
      } else if (angle > kFloatZero) {
        angle = kFloatZero;
      }
      Matrix4 r;
      MatrixRotationZ(&r, angle);
      // The first bone is rebuilt from its local pose, twisted about its own z axis and put back
      // under its parent, which discards its earlier world matrix.
      SdkMatrixMultiply(&wa, r, m->localMatrices[e.boneA]);
      SdkMatrixMultiply(&wa, wa, parent);
    } else {
      Vector4 d;
      TransformVectorByTransposeInto(
          &d, wa, Vector4{kCylnReferenceAxis.x, kCylnReferenceAxis.y, kCylnReferenceAxis.z, kFloatOne});
      d = Sub(d, pa);
      Vector4 u = Sub(pb, pa);
      Vector4 w = Sub(pa, pb);
      Vec3Normalize(&d);
      Vec3Normalize(&u);
      Vec3Normalize(&w);
      AimInPlace(&wa, d, u);
      Vector4 end;
      TransformPoint(&end, wa, kCylnEndPoint);
      // The second bone slides toward the first by its distance from the transformed end point.
      // With the first at (0, 0, 0), the second at (10, 0, 0) and the end at (8, 0, 0), len is 2
      // and the second lands on the end. Its rotation is kept.
      const float len = Vec3Length(Vector3{end.x - pb.x, end.y - pb.y, end.z - pb.z});
      wb.at(3, 0) = pb.x + w.x * len;
      wb.at(3, 1) = pb.y + w.y * len;
      wb.at(3, 2) = pb.z + w.z * len;
    }
    RefreshSkin(m, e.boneA);
    RefreshSkin(m, e.boneB);
  }
}

void CylnAttachStep(TaskCYLN* task) {
  Actor* a = task->actor;
  if (a == nullptr || a->AttachEnabled() == 0) return;
  SkeletonModel* m = a->skeletonModel;
  if (m == nullptr) return;
  // The names are resolved once, on the first run with an attachment source; until then each run
  // returns here and tries again.
  if (task->attachmentsReady == 0) {
    if (a->attachmentSource == 0) return;
    for (uint32_t r = 0; r < kCylnAttachmentCount; ++r) {
      PairAttachment& rec = task->attachments[r];
      const CylnAttachmentRow& row = kCylnAttachmentRows[r];
      rec.kind = row.kind;
      rec.selector = row.selector;
      for (int i = 0; i < 4; ++i)
        rec.bones[i] = (row.boneNames[i] != nullptr && row.boneNames[i][0] != '\0')
                           ? m->FindBoneByName(row.boneNames[i])
                           : -1;
      rec.link = 1;
    }
    task->attachmentsReady = 1;
  }
  if (!HasPoseArrays(m)) return;
  const int32_t boneCount = m->BoneCount();
  for (const PairAttachment& rec : task->attachments) {
    int32_t target;
    int32_t source;
    // Two combinations are acted on: kind 0 with selector 1 puts bone 0 on bone 3, kind 1 with
    // selector 0 puts bone 1 on bone 2. Other records are passed over.
    if (rec.kind == 0 && rec.selector == 1) {
      target = rec.bones[0];
      source = rec.bones[3];
    } else if (rec.kind == 1 && rec.selector == 0) {
      target = rec.bones[1];
      source = rec.bones[2];
    } else {
      continue;
    }
    if (!IsBone(target, boneCount)) continue;
    Matrix4 sourceMatrix;
    // A source of -1 stands for the model's root; any other index outside the skeleton skips the
    // record.
    if (source == -1) {
      sourceMatrix = m->rootMatrix;
    } else if (IsBone(source, boneCount)) {
      sourceMatrix = m->localMatrices[source];
    } else {
      continue;
    }
    // The target's bind pose, then the source's local matrix, then the
    // model's placement; the skin matrix from the new world matrix.
    Matrix4 bindWorld;
    // Inverting the inverse bind matrix gives back the bind pose, so the target's animated pose is
    // replaced, not added to.
    FloatKernelM(&bindWorld, m->inverseBindMatrices[target]);
    Matrix4 world;
    SdkMatrixMultiply(&world, bindWorld, sourceMatrix);
    SdkMatrixMultiply(&world, world, m->placementMatrix);
    m->worldMatrices[target] = world;
    RefreshSkin(m, target);
  }
}
