// The rope node layout (`RopeLayout`): the 96 rope nodes of the four ring
// sides (24 a side, node 24 s + j), the four corner posts (96..99), the 104
// links between them and the links' rest lengths. The ropes are not
// simulated: the layout is built once with the rope height, rebuilt on a
// reset, and single nodes are moved where a fighter leans into a rope.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

inline constexpr int32_t kRopeSides = 4;
inline constexpr int32_t kRopeNodesPerSide = 24;
inline constexpr int32_t kRopeSideNodes = kRopeSides * kRopeNodesPerSide;
inline constexpr int32_t kRopeNodeCount = kRopeSideNodes + 4;
inline constexpr int32_t kRopeLinkCount = 104;

struct RopeNode {
  Vector4 position;
  Vector4 vectorA;
  Vector4 vectorB;
  int32_t fixed;  // 0 for a rope node, 1 for a post
};

struct RopeLink {
  uint16_t a;
  uint16_t b;
};

struct RopeLayout {
  float height;  // the layout float: added to the height of every node set singly
  RopeLink links[kRopeLinkCount];
  float restLength[kRopeLinkCount];
  RopeNode node[kRopeNodeCount];
  int32_t stepCount;
  int32_t userWord;
  float spareFloat;
  float blockTuning;
};

// The distance of a rope side from the ring's centre (`ringHalfSize`).
extern float ringHalfSize;

// word and f stored, then BuildRopeLayout(layout, f). Null for null.
RopeLayout* ConstructRopeLayout(RopeLayout* layout, int32_t word, float f);
// Lays the side nodes and posts out at height h, links them and measures
// the rest lengths. Nothing for null.
void BuildRopeLayout(RopeLayout* layout, float h);
// Node 24 (s + 1) - k := point (y raised by the layout float), its offset
// vector from the point's distance to side s (a side outside 0..3: the
// point itself), scaled. A node number outside 0..99 is ignored; nothing
// for null.
void SetRopeLayoutNode(RopeLayout* layout, int32_t s, int32_t k, const Vector4& point);

// The older names of the same three operations.
inline RopeLayout* ConstructRopeNodeBlock(RopeLayout* block, float height, int32_t word) {
  return ConstructRopeLayout(block, word, height);
}

// Maps a ground position with a heading {x, angle, z} (a point (x, y, z, w)
// passed as is carries the heading in y) from side 0's frame onto the side
// of sideCode (quarter turns), then wraps the heading at most twice.
void PlaceOnRingSide(float* record, int32_t sideCode);
inline void PlaceOnRingSide(Vector4* point, int32_t sideCode) { PlaceOnRingSide(&point->x, sideCode); }
