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

// The spot set a key registry object holds: per spot a position (x first,
// z third), parameters (the third is the spot's angle) and a colour (three
// components; all three at the off value: the spot is off).
struct SpotSet {
  Vector4 spotPositions[kSpotCount];
  Vector4 spotParams[kSpotCount];
  Vector4 spotColours[kSpotCount];
};

// What the job reads of the key registry's objects and of the arena
// managers' actor objects, neither built yet; installed by their owners,
// null until then (no spot set: the job takes its failure end). The key's
// slot comes from the key registry's look-up, called directly.
struct SpotMapPorts {
  SpotSet* (*spotSetOfSlot)(int32_t slot) = nullptr;  // LockedListUpdate
  int32_t (*registryWord)(int32_t spot) = nullptr;    // GetRegistryWord: an actor index
  // GetKeyRegistryEntry: the spot's handle and its two integers.
  HandleRef (*registryEntry)(int32_t spot, int32_t* m, int32_t* n) = nullptr;
  // The position words of the indexed actor (GetIndexedActorObject), or null.
  const Vector4* (*actorPosition)(int32_t index) = nullptr;
};
extern SpotMapPorts gSpotMapPorts;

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
};

void RunSpotMapJob(TaskSPDS* task);

// The calling thread's published spot map texture (render word E).
d3d::Texture* ThreadSpotMapTexture();
void SetThreadSpotMapTexture(d3d::Texture* texture);

// A colour component scaled to a 32-bit integer as the console converts:
// truncation, NaN and values below the range 0x80000000, values at or above
// 2^31 - 1 0x7FFFFFFF.
int32_t SpotColourWord(float value);
