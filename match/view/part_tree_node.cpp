/*
 * Decides whether a part's bounding box can be in view, using box corners and six frustum planes.
 * BuildViewFrustum turns the director's current view into corners and planes; PartTreeTest then
 * copies a node's box, moves or mirrors the copy as asked, and checks it against the planes. The
 * result stays in the node per view index, with no record of the frustum used, so after a frustum
 * or box changes ClearViewCaches has to run before unattached tests give new answers.
 */
#include "match/view/part_tree_node.h"

#include <cmath>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/view/managed_object_host.h"
#include "match/view/view_data.h"
#include "render/display_timing.h"

namespace {

constexpr float kPartHalf = 0.5f;

Vector4 PartPoint(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

float HalfWayOf(float min, float max) {
  const float span = max - min;
  const float half = span * kPartHalf;
  return half + min;
}

Vector4 Minus(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

}  // namespace

PartTreeNode::PartTreeNode() {
  for (int i = 0; i < 8; ++i) box.points[i] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  box.points[8] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

PartTreeNode::~PartTreeNode() {
  if (childArray != nullptr) {
    for (uint32_t i = 0; i < childCount; ++i) {
      // Flag 1 frees the child as well as destroying it, and its destructor repeats this one level
      // down, so a node must sit in only one child array.
      if (childArray[i] != nullptr) DeletePartTreeNode(childArray[i], 1);
      childArray[i] = nullptr;
    }
    HeapFree(childArray, kAllocArray);
  }
  childArray = nullptr;
}

PartTreeNode* DeletePartTreeNode(PartTreeNode* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SetNodeTransform(PartTreeNode* node, const Vector4& first, const Vector4& second) {
  BuildBoxFromMinMax(&node->box, first, second);
}

// The relaxed stores order nothing between threads, so this must not run while workers are testing
// nodes of the same tree.
void ClearViewCaches(PartTreeNode* node) {
  if (node == nullptr) return;
  for (PartViewCacheEntry& entry : node->viewCache) {
    entry.computed.store(0, std::memory_order_relaxed);
    entry.visible.store(0, std::memory_order_relaxed);
  }
  if (node->childArray == nullptr) return;
  for (uint32_t i = 0; i < node->childCount; ++i) ClearViewCaches(node->childArray[i]);
}

PartTreeNode* FindPartLeafByName(PartTreeNode* node, const char* name) {
  if (node == nullptr || name == nullptr) return nullptr;
  // A node with a child array is never matched itself, even when childCount is 0. The compare
  // stops after 16 characters, so a longer name matches on its first 16.
  if (node->childArray == nullptr)
    return std::strncmp(node->nodeName, name, sizeof node->nodeName) == 0 ? node : nullptr;
  for (uint32_t i = 0; i < node->childCount; ++i)
    if (PartTreeNode* found = FindPartLeafByName(node->childArray[i], name)) return found;
  return nullptr;
}

// Because nextNode leads upward, the count is the node's depth: 0 for a root, 2 for a grandchild.
uint32_t CountFollowingSiblings(const PartTreeNode* node) {
  uint32_t count = 0;
  for (const PartTreeNode* n = node != nullptr ? node->nextNode : nullptr; n != nullptr; n = n->nextNode)
    ++count;
  return count;
}

void BuildBoxFromMinMax(PartBox* box, const Vector4& min, const Vector4& max) {
  Vector4* p = box->points;
  p[0] = PartPoint(min.x, min.y, min.z);
  p[1] = PartPoint(min.x, min.y, max.z);
  p[2] = PartPoint(max.x, min.y, max.z);
  p[3] = PartPoint(max.x, min.y, min.z);
  p[4] = PartPoint(min.x, max.y, min.z);
  p[5] = PartPoint(min.x, max.y, max.z);
  p[6] = PartPoint(max.x, max.y, max.z);
  p[7] = PartPoint(max.x, max.y, min.z);
  p[8] = PartPoint(HalfWayOf(min.x, max.x), HalfWayOf(min.y, max.y), HalfWayOf(min.z, max.z));
}

void RefitBoxToCorners(PartBox* box) {
  Vector4 lo{kRefitLarge, kRefitLarge, kRefitLarge, 1.0f};
  Vector4 hi{kRefitSmall, kRefitSmall, kRefitSmall, 1.0f};
  for (int i = 0; i < 8; ++i) {
    for (int c = 0; c < 3; ++c) {
      const float v = box->points[i][c];
      if (v < lo[c]) lo[c] = v;
      if (v > hi[c]) hi[c] = v;
    }
  }
  BuildBoxFromMinMax(box, lo, hi);
}

void TransformPartBox(PartBox* box, const Matrix4& matrix) {
  for (int i = 0; i < 8; ++i) {
    const Vector4 p = PartPoint(box->points[i].x, box->points[i].y, box->points[i].z);
    TransformVectorByTransposeInto(&box->points[i], matrix, p);
  }
  RefitBoxToCorners(box);
}

void MirrorPartBoxX(PartBox* box) {
  // Corner 3 holds the largest x with the smallest y and z, corner 5 the reverse, so with x
  // negated they are the new minimum and maximum: x from 2 to 5 becomes -5 to -2.
  const Vector4 c3 = box->points[3];
  const Vector4 c5 = box->points[5];
  BuildBoxFromMinMax(box, Vector4{kPartMirrorFactor * c3.x, c3.y, c3.z, 1.0f},
                     Vector4{kPartMirrorFactor * c5.x, c5.y, c5.z, 1.0f});
}

void PlaneFromPoints(Vector4* plane, const Vector4& a, const Vector4& b, const Vector4& c) {
  if (plane == nullptr) return;
  const Vector4 u = Minus(b, a);
  const Vector4 v = Minus(c, a);
  Vector4 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0.0f};
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // A zero-length normal stays zero.
  if (length > 0.0f) n = Vector4{n.x / length, n.y / length, n.z / length, 0.0f};
  *plane = n;
}

void BuildFrustumFromView(ViewFrustum* frustum, const Matrix4& matrix, float angle, float near, float far) {
  if (frustum == nullptr) return;
  const uint32_t aspectWord = DisplayStandard43Flag();
  const float aspect =
      aspectWord == 0 ? kFrustumAspectWide : (aspectWord == 1 ? kFrustumAspectStandard : 0.0f);
  const float halfV = kPartHalf * angle;
  const float tV = std::tan(halfV);
  // The aspect factor scales the half angle before the tangent is taken, not the tangent itself.
  const float tH = std::tan(halfV * aspect);
  const float nx = near * tH, ny = near * tV, fx = far * tH, fy = far * tV;
  const Vector4 view[8] = {PartPoint(nx, -ny, near), PartPoint(-nx, -ny, near), PartPoint(-fx, -fy, far),
                           PartPoint(fx, -fy, far),  PartPoint(nx, ny, near),   PartPoint(-nx, ny, near),
                           PartPoint(-fx, fy, far),  PartPoint(fx, fy, far)};
  Matrix4 inverse{};
  FloatKernelM(&inverse, matrix);
  Vector4* c = frustum->corners;
  for (int i = 0; i < 8; ++i) TransformVectorByTransposeInto(&c[i], inverse, view[i]);
  Vector4* p = frustum->planes;
  // These point orders turn the normals inward as long as the matrix does not mirror. near must be
  // above 0: at 0 the corners 0, 1, 4 and 5 coincide, plane 0 gets a zero normal and PartTreeTest
  // rejects the box.
  PlaneFromPoints(&p[0], c[1], c[0], c[5]);
  p[1] = Vector4{-p[0].x, -p[0].y, -p[0].z, 1.0f};
  PlaneFromPoints(&p[2], c[2], c[1], c[6]);
  PlaneFromPoints(&p[3], c[0], c[3], c[4]);
  PlaneFromPoints(&p[4], c[1], c[2], c[0]);
  PlaneFromPoints(&p[5], c[5], c[4], c[6]);
}

void BuildViewFrustum(ViewFrustum* frustum, float distance) {
  const ManagedObjectHost* host = gCameraManager;
  if (host == nullptr) return;
  const ViewCamera& view = host->view;
  // A NaN distance counts as given, as the comparison below lets it through.
  const float far = !(distance < 0.0f) ? distance : view.farPlane;
  BuildFrustumFromView(frustum, view.view, view.fieldOfView, view.nearPlane, far);
}

int32_t PartTreeTest(PartTreeNode* node, int32_t viewIndex, const ViewFrustum* frustum,
                     const PartOwner* owner, uint32_t attached) {
  // A view index outside the two cache entries or a missing node or frustum
  // has nothing to test against.
  if (node == nullptr || frustum == nullptr || viewIndex < 0 || viewIndex > 1) return 0;
  if (attached != 0) {
    // Attached mode accepts only a node directly below its root: it has a nextNode, and that one
    // has none.
    if (owner == nullptr || owner->ownerTransform == nullptr || node->nextNode == nullptr ||
        node->nextNode->nextNode != nullptr)
      return 0;
  }
  PartViewCacheEntry& entry = node->viewCache[viewIndex];
  // The acquire load pairs with the release stores below, so a reader that sees computed set also
  // sees its visible value. Attached tests recompute each time, since the cache does not record
  // the owner's matrix.
  if (entry.computed.load(std::memory_order_acquire) != 0 && attached == 0)
    return entry.visible.load(std::memory_order_relaxed);
  PartBox working = node->box;
  if (attached != 0) TransformPartBox(&working, *owner->ownerTransform);
  if (viewIndex == 1) MirrorPartBoxX(&working);
  const float dx = working.points[6].x - working.points[0].x;
  const float dy = working.points[6].y - working.points[0].y;
  const float dz = working.points[6].z - working.points[0].z;
  const Vector4 center = working.points[8];
  for (int i = 0; i < 6; ++i) {
    const Vector4& n = frustum->planes[i];
    const float rz = std::fabs(n.z * dz);
    const float ry = std::fabs(n.y * dy);
    const float rx = std::fabs(n.x * dx);
    const float sum = (rz + ry) + rx;
    // r is how far the box reaches from its center along the normal, and s below is the center's
    // signed distance from the plane.
    const float r = kPartHalf * sum;
    const Vector4& p = frustum->corners[i % 2 == 0 ? 1 : 7];
    const float inner = std::fma(n.x, center.x - p.x, n.z * (center.z - p.z));
    const float s = std::fma(n.y, center.y - p.y, inner);
    // The box is out once it lies wholly behind one plane. With r = 1, a center at s = -0.5 stays
    // in, while s = -1, only touching, is out; a NaN also counts as out.
    if (!(s > -r)) {
      entry.visible.store(0, std::memory_order_relaxed);
      entry.computed.store(1, std::memory_order_release);
      return 0;
    }
  }
  // No single plane excluded the box. One lying outside near a frustum edge can still get here, so
  // 1 means possibly visible.
  entry.visible.store(1, std::memory_order_relaxed);
  entry.computed.store(1, std::memory_order_release);
  return 1;
}
