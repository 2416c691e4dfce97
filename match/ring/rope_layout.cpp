/*
 * Builds the rope geometry as plain data: side 0 is laid out node by node, and PlaceOnRingSide
 * turns each node onto its own side. BuildRopeLayout must place nodes and posts before it measures
 * rest lengths, because the lengths come from those positions. SetRopeLayoutNode later moves
 * single nodes, leaving links and rest lengths as built.
 */
#include "match/ring/rope_layout.h"

#include <cmath>

#include "match/ring_data.h"

float ringHalfSize = kRingHalfSize;

namespace {

float DistanceXyz(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Corrects by one full turn at most, so a heading further out needs the second call that
// PlaceOnRingSide makes.
void WrapOnce(float* angle) {
  if (*angle > kSideAngleMax) {
    *angle = *angle - kSideFullTurn;
  } else if (*angle < kSideAngleMin) {
    *angle = *angle + kSideFullTurn;
  }
}

}  // namespace

void PlaceOnRingSide(float* record, int32_t sideCode) {
  float& x = record[0];
  float& angle = record[1];
  float& z = record[2];
  // x and z are references into the record, so both old values are copied before either is
  // overwritten.
  const float px = x;
  const float pz = z;
  if (sideCode == 2 || sideCode == -2) {
    x = -px;
    z = -pz;
  } else if (sideCode == 1 || sideCode == -3) {
    x = pz;
    z = -px;
  } else if (sideCode == 3 || sideCode == -1) {
    x = -pz;
    z = px;
  }
  // Codes a full turn apart share a position case but not a heading: 1 and -3 both give (pz, -px),
  // while the heading gains 1 or -3 quarter turns before wrapping.
  angle = std::fma(float(sideCode), kQuarterTurn, angle);
  WrapOnce(&angle);
  WrapOnce(&angle);
}

RopeLayout* ConstructRopeLayout(RopeLayout* layout, int32_t word, float f) {
  if (layout == nullptr) return nullptr;
  layout->height = f;
  layout->userWord = word;
  BuildRopeLayout(layout, f);
  return layout;
}

void BuildRopeLayout(RopeLayout* layout, float h) {
  if (layout == nullptr) return;
  const float g = ringHalfSize;
  for (int32_t s = 0; s < kRopeSides; ++s) {
    for (int32_t j = 0; j < kRopeNodesPerSide; ++j) {
      RopeNode& n = layout->node[kRopeNodesPerSide * s + j];
      const float step = float(j) * g;
      // x works out as g - j * g * kRopeStepFactor, so node 0 of side 0 starts at (g, -g) and the
      // rest follow along z = -g.
      n.position = {-std::fma(step, kRopeStepFactor, -g), kRopeFillQ, -g, kRopeFillP};
      PlaceOnRingSide(&n.position, s);
      // The height is written last because PlaceOnRingSide treats y as a heading and would change
      // it.
      n.position.y = h;
      n.fixed = 0;
    }
  }
  const float a = kRopeCornerA;
  const float b = kRopeCornerB;
  const Vector4 posts[4] = {
      {a, h, b, kRopeFillP}, {b, h, b, kRopeFillP}, {b, h, a, kRopeFillP}, {a, h, a, kRopeFillP}};
  for (int32_t k = 0; k < 4; ++k) {
    layout->node[kRopeSideNodes + k].position = posts[k];
    layout->node[kRopeSideNodes + k].fixed = 1;
  }
  for (int32_t k = 0; k < kRopeSideNodes - 1; ++k) layout->links[k] = {uint16_t(k), uint16_t(k + 1)};
  layout->links[kRopeSideNodes - 1] = {uint16_t(kRopeSideNodes - 1), 0};
  for (int32_t k = 0; k < 4; ++k) {
    // Each post gets two links to the first node of its side: post 98 joins node 48 through links
    // 98 and 102, which differ in the rest factor applied below.
    const RopeLink post{uint16_t(kRopeSideNodes + k), uint16_t(kRopeNodesPerSide * k)};
    layout->links[kRopeSideNodes + k] = post;
    layout->links[kRopeSideNodes + 4 + k] = post;
  }
  for (int32_t k = 0; k < kRopeLinkCount; ++k) {
    const float d =
        DistanceXyz(layout->node[layout->links[k].a].position, layout->node[layout->links[k].b].position);
    layout->restLength[k] = k < kRopeSideNodes + 4 ? d * kRopeLinkRestFactor : kPostLinkRestFactor * d;
  }
  const Vector4 fill{kRopeFillQ, kRopeFillQ, kRopeFillQ, kRopeFillP};
  for (RopeNode& n : layout->node) n.vectorA = n.vectorB = fill;
  layout->spareFloat = kRopeFillQ;
  layout->stepCount = kRopeStepCount;
  layout->blockTuning = kRopeBlockTuning;
}

void SetRopeLayoutNode(RopeLayout* layout, int32_t s, int32_t k, const Vector4& point) {
  if (layout == nullptr) return;
  // A node number outside the 100 records is ignored.
  const int64_t number = int64_t(kRopeNodesPerSide) * (int64_t(s) + 1) - int64_t(k);
  // Numbers run backwards in k: s = 0, k = 1 gives node 23, but k = 0 gives 24, the first node of
  // side 1, and s = 3, k = 0 gives post 96.
  if (number < 0 || number >= kRopeNodeCount) return;
  RopeNode& n = layout->node[number];
  const float g = ringHalfSize;
  n.position = {point.x, layout->height + point.y, point.z, kRopeFillQ};
  Vector4 v{point.x, point.y, point.z, point.w};
  switch (s) {
    case 0:
      v = {kRopeFillQ, point.y, point.z + g, point.w};
      break;
    case 1:
      v = {point.x + g, point.y, kRopeFillQ, point.w};
      break;
    case 2:
      v = {kRopeFillQ, point.y, point.z - g, point.w};
      break;
    case 3:
      v = {point.x - g, point.y, kRopeFillQ, point.w};
      break;
    default:
      break;
  }
  n.vectorA = {v.x * kRopeNodeScale, v.y * kRopeNodeScale, v.z * kRopeNodeScale, v.w};
  layout->stepCount = kRopeStepCount;
}
