// The stage's part trees: named part nodes (`PartTreeNode`) with a bounding
// box each and a per-view cache of their visibility, the box builders, the
// view frustum built from the view director's view, the test of a node
// against a frustum, and the tree walks. Also the links from a stage render
// node to the chain of tree nodes above its leaf. Game thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"

// `PartBox`: corners 0..7 (0 the minimum, 6 the maximum) and the center.
struct PartBox {
  Vector4 points[9];
};

// `ViewFrustum`: the eight world-space corners, then six inward planes
// (unit normal, fourth word 0); the even planes pass through corner 1, the
// odd ones through corner 7.
struct ViewFrustum {
  Vector4 corners[8];
  Vector4 planes[6];
};

// The draw jobs of one object may test its parts on several workers at
// once: `visible` is stored before `computed`, which publishes it.
struct PartViewCacheEntry {
  std::atomic<int32_t> computed{0};
  std::atomic<int32_t> visible{0};
};

class PartTreeNode {
 public:
  // ConstructPartTreeNode.
  PartTreeNode();
  // DestroyPartTreeNode: the children (through their deleting destructor)
  // and the child array; `childCount` is left.
  virtual ~PartTreeNode();
  PartTreeNode(const PartTreeNode&) = delete;
  PartTreeNode& operator=(const PartTreeNode&) = delete;

  char nodeName[16] = {};    // not terminated when 16 characters long
  char secondName[16] = {};  // the stage code's block
  // `nextNode`: the node one level up (null for a root).
  PartTreeNode* nextNode = nullptr;
  uint32_t childCount = 0;
  PartTreeNode** childArray = nullptr;
  PartBox box;
  PartViewCacheEntry viewCache[2] = {};
};

// `DeletePartTreeNode`: bit 0 of flags frees the node.
PartTreeNode* DeletePartTreeNode(PartTreeNode* node, uint32_t flags);
// The node-tree text's transform of a node is its box: the first vector the
// minimum corner, the second the maximum (BuildBoxFromMinMax on `box`).
void SetNodeTransform(PartTreeNode* node, const Vector4& first, const Vector4& second);
// `ClearViewCaches`: both cache entries of the node and of every descendant.
void ClearViewCaches(PartTreeNode* node);
// `FindPartLeafByName`: depth first, the first node without a child array
// whose name equals the name (16 characters compared); null when none.
PartTreeNode* FindPartLeafByName(PartTreeNode* node, const char* name);
// `CountFollowingSiblings`: the nodes met following `nextNode` from the node.
uint32_t CountFollowingSiblings(const PartTreeNode* node);

// `BuildBoxFromMinMax`: the nine points from min and max (every w one).
void BuildBoxFromMinMax(PartBox* box, const Vector4& min, const Vector4& max);
// `RefitBoxToCorners`: the box of the eight corners' extremes.
void RefitBoxToCorners(PartBox* box);
// `TransformPartBox`: each corner as a point times the matrix, then refit.
void TransformPartBox(PartBox* box, const Matrix4& matrix);
// `MirrorPartBoxX`: the box reflected in the plane x = 0.
void MirrorPartBoxX(PartBox* box);
// `PlaneFromPoints`: normalize((b - a) x (c - a)), fourth word 0; a zero
// normal for a zero-area triangle. Nothing for a null plane.
void PlaneFromPoints(Vector4* plane, const Vector4& a, const Vector4& b, const Vector4& c);
// `BuildFrustumFromView`.
void BuildFrustumFromView(ViewFrustum* frustum, const Matrix4& matrix, float angle, float near, float far);
// `BuildViewFrustum`: from the view director's view; far = distance unless
// it is negative (then the view's far). Nothing without a director.
void BuildViewFrustum(ViewFrustum* frustum, float distance);

// The part owner object of the stage code: its transform word.
struct PartOwner {
  const Matrix4* ownerTransform = nullptr;
};
// `PartTreeTest`: 1 when the node's box is not outside the frustum.
int32_t PartTreeTest(PartTreeNode* node, int32_t viewIndex, const ViewFrustum* frustum,
                     const PartOwner* owner, uint32_t attached);
