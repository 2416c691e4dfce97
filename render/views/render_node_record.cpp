/*
 * Sets a node record to its starting values by writing every field, so the record's earlier
 * contents do not matter.
 */
#include "render/views/render_node_record.h"

#include "render/render_data.h"
#include "render/scene/scene_data.h"

void InitRenderNodeRecord(RenderNodeRecord* record) {
  if (record == nullptr) return;
  record->scale = kRenderNodeRecordScale;
  record->wordB = 0;
  record->wordC = 1;
  record->wordD = 0;
  for (int i = 0; i < 4; ++i) record->colour[i] = kRenderNodeRecordColour[i];
}

SkeletonModel* AllocRenderNodeA(const RenderNodeRecord*) { return nullptr; }
