// The animated stage texture 'CSAC': 32 graphics resources named by a
// two-digit frame number, handed out one per two updates with three shader
// vectors through the calling thread's render state. A frame handler of
// group 7 on the game thread; a stage part (off until the stage is on).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_part.h"
#include "render/resources/handle_table.h"

class TaskgSTG;
class GraphicsResource;

class CsacFramePart : public FrameHandler {
 public:
  CsacFramePart() : FrameHandler(kCsacFrameGroup, 1, 0) {}
  void Run() override;  // UpdateTaskCSAC
};

class TaskCSAC : public CsacFramePart, public StagePartMember {
 public:
  // ConstructTaskCSAC: the frames looked up in the stage's resource table.
  explicit TaskCSAC(TaskgSTG* stage);

  HandleRef frameRefs[kCsacFrameCount] = {};
  int32_t frameTick = 0;
  int32_t frameIndex = 0;
};

void UpdateTaskCSAC(TaskCSAC* task);

// The stage root's graphics resource table: its texture container of pack
// keys 400-402 (null until the texture loader made it; then no frame is
// found). The spot map's map resource, these frames and the stage display's
// named resource are looked up in it; a test may put another table here
// (null: none).
GraphicsResource* StageTextureTable(TaskgSTG* stage);
inline GraphicsResource* (*gStageResourceTable)(TaskgSTG* stage) = &StageTextureTable;
