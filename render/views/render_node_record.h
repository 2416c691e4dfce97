// The render-node record that a drawable render node is made from (a scale,
// two words, a further word and a colour), and the allocation of such a
// node. Drawable render nodes belong to the render context layer, which is
// not built yet: the allocation makes none (null, as for a full heap).
#pragma once

#include <cstdint>

class SkeletonModel;

struct RenderNodeRecord {
  float scale;
  uint32_t wordB;  // 0 after InitRenderNodeRecord
  uint32_t wordC;  // 1 after InitRenderNodeRecord
  uint32_t wordD;
  float colour[4];
};

// Clears the record: the scale and the colour from the title data, word B
// 0, word C 1, word D 0.
void InitRenderNodeRecord(RenderNodeRecord* record);
// A new drawable render node for the record, or null: always null here.
SkeletonModel* AllocRenderNodeA(const RenderNodeRecord* record);
