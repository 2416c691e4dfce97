// The spot map 'SPDS': a job of the frame's first job group that draws up to
// ten coloured spots of the key registry's spot set into a 512 x 512
// off-screen target, resolves it into its texture and publishes the texture
// and a drawn word in the calling worker's render state, for the stage draw
// lists that run later in the frame. A stage part (off until the stage is
// on); it draws only while `mapRequest` is non-zero.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/math/math_types.h"
#include "match/arena/arena_data.h"
#include "match/arena/stage/stage_part.h"
#include "render/resources/handle_table.h"

namespace d3d {
class Texture;
class Surface;
}  // namespace d3d

class TaskLIGX;

// The spot set a key registry object holds, seen through three arrays of
// kSpotCount vectors: per spot a position (x first, z third; the job may
// write an actor's position into it), parameters (the third is the spot's
// angle) and a colour (three components; all three at the off value: the
// spot is off). No positions: no spot set.
struct SpotSet {
  Vector4* spotPositions = nullptr;
  const Vector4* spotParams = nullptr;
  const Vector4* spotColours = nullptr;
};

// The key registry is the light-set registry: the object of a slot is its
// light set task, and spot i is the task's channel 6 + i as the registry
// copies it every frame: its current position, its forward vector and its
// current value (the colour). A null task: no spot set.
SpotSet SpotSetOfLightSet(TaskLIGX* task);

class SpotMapJob : public JobHandler {
 public:
  SpotMapJob() : JobHandler(HandlerGroup(kSpotMapGroup), 1, 0) {}
  void Run() override;  // RunSpotMapJob
};

class TaskSPDS : public SpotMapJob, public StagePartMember {
 public:
  // ConstructTaskSPDS: the texture, its render item and the target surface
  // created (under the graphics-device lock); disabled, no request.
  TaskSPDS();
  // DestroyTaskSPDS: the published words cleared, surface and texture handed
  // to the renderer's release lists, the render item released.
  ~TaskSPDS() override;

  uint32_t mapWidth = kSpotMapWidth;
  uint32_t mapHeight = kSpotMapHeight;
  uint32_t mapHalfExtent = kSpotMapHalfExtent;
  d3d::Texture* mapTexture = nullptr;
  HandleRef mapItem{0, nullptr};
  d3d::Surface* mapSurface = nullptr;
  // Fetched into by the render thread at replay (the commands carry their
  // addresses); the next run reads them atomically when it records.
  d3d::Surface* savedTarget = nullptr;
  d3d::Surface* savedDepth = nullptr;
  uint32_t mapVariant = 0;
  // Set by the match control; the job draws only while it is non-zero.
  std::atomic<uint32_t> mapRequest{0};
  // The spots the last run drew (0 at a failure end), for the log's line
  // when it changes; only the job reads and writes it.
  int32_t spotsDrawn = 0;
};

void RunSpotMapJob(TaskSPDS* task);

// The calling thread's published spot map texture (render word E).
d3d::Texture* ThreadSpotMapTexture();
void SetThreadSpotMapTexture(d3d::Texture* texture);

// A colour component scaled to a 32-bit integer as the console converts:
// truncation, NaN and values below the range 0x80000000, values at or above
// 2^31 - 1 0x7FFFFFFF.
int32_t SpotColourWord(float value);
