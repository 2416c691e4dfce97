/*
 * Draws the lit spots of a light set into one texture, placed by their x and z, for the thread
 * that runs the job. The constructor makes the texture, the surface drawn on and the render item;
 * each job run sends drawing to that surface, draws a screen view per lit spot, resolves into the
 * texture and puts target, depth and sizes back. The result is published through a thread-local
 * pointer and ThreadRenderWordAA, which is zero when nothing was drawn.
 */
#include "match/arena/stage/task_spds.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "match/actors/actor.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/contacts/task_ligx.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "render/views/render_settings_words.h"
#include "render/views/screen_view.h"
#include "sdk/d3d/d3d_device.h"
#include "sdk/d3d/d3d_types.h"

namespace {

// Each thread has its own pointer, null until set there, so a job run publishes only to the worker
// that ran it.
thread_local d3d::Texture* tSpotMapTexture = nullptr;

// The spots drawn, said in the log when their number changes.
void NoteSpotsDrawn(TaskSPDS* task, int32_t spots) {
  // Runs that draw the same number of spots leave here, so the log gets a line per change and not
  // per run.
  if (spots == task->spotsDrawn) return;
  task->spotsDrawn = spots;
  EngineLog().debug("spot map: {} spots drawn", spots);
}

// The failure end: no commands, the stage draws without the spot map.
void PublishNothing(TaskSPDS* task) {
  NoteSpotsDrawn(task, 0);
  // The texture pointer keeps its earlier value, so the pointer alone does not tell whether this
  // run drew a map.
  ThreadRenderWordAA(0);
}

}  // namespace

d3d::Texture* ThreadSpotMapTexture() { return tSpotMapTexture; }
void SetThreadSpotMapTexture(d3d::Texture* texture) { tSpotMapTexture = texture; }

// Converting a float outside the int range is undefined in C++, so the ends are clamped and NaN
// gives INT32_MIN. 2147483647.0f rounds up to 2147483648.0f, which is why the upper test is >=.
// Values in range lose their fraction: 254.9 gives 254.
int32_t SpotColourWord(float value) {
  if (std::isnan(value) || value < -2147483648.0f) return INT32_MIN;
  if (value >= 2147483647.0f) return INT32_MAX;
  return int32_t(value);
}

static_assert(sizeof(TaskLIGX::registryTenVectorsB) / sizeof(Vector4) >= size_t(kSpotCount));

// The set points into the light set task and copies nothing: it is valid only while the task
// lives, and positions written through it change the light set.
SpotSet SpotSetOfLightSet(TaskLIGX* task) {
  if (task == nullptr) return SpotSet{};
  return SpotSet{task->registryTenVectorsB, task->registryTenVectorsA, task->registryFurtherChannels};
}

void SpotMapJob::Run() { RunSpotMapJob(static_cast<TaskSPDS*>(this)); }

TaskSPDS::TaskSPDS() : StagePartMember(FourCC("SPDS"), &this->SpotMapJob::enabled) {
  payload = this;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = GetGraphicsDevice(renderer);
  if (device != nullptr)
    mapTexture = device->CreateTexture(mapWidth, mapHeight, 1, kSpotMapTextureUsage, kSpotMapFormat, 0, 0,
                                       d3d::kResourceTypeTexture);
  if (TextureObject* item = AllocRenderItem()) {
    RegisterRenderItem(&mapItem, item);
    // Resolving the handle again is the test of whether the registration took the item.
    if (auto* registered = static_cast<TextureObject*>(GetRendererArrayEntry(&mapItem))) {
      const uint32_t sizes[3] = {mapWidth, mapHeight, 0};
      registered->WrapTexture(0, mapTexture, sizes);
    } else {
      // Not registered: nothing else would ever free it.
      TextureObjectDelete(item, 1);
    }
  }
  if (device != nullptr) {
    const d3d::SurfaceParameters parameters{};
    // Drawing goes to this surface and the job resolves it into mapTexture, so both need the same
    // size and format.
    mapSurface = device->CreateSurface(mapWidth, mapHeight, kSpotMapFormat, 0, &parameters);
  }
  SpotMapJob::enabled = 0;
}

TaskSPDS::~TaskSPDS() {
  ThreadRenderWordAA(0);
  SetThreadSpotMapTexture(nullptr);
  // The render thread may still replay commands naming them: they go to the
  // release lists, which it drains after the frame.
  if (DeferredReleaseQueue* queue = gDeferredReleaseQueue) {
    if (mapSurface != nullptr) LockedAppendB(queue, mapSurface);
    if (mapTexture != nullptr) LockedAppendA(queue, mapTexture);
  } else if (d3d::Device* device = GetGraphicsDevice(gRenderer.load())) {
    // Without a queue there is nothing to defer to, so the device releases both at once.
    if (mapSurface != nullptr) device->Release(mapSurface);
    if (mapTexture != nullptr) device->Release(mapTexture);
  }
  mapSurface = nullptr;
  mapTexture = nullptr;
  DestroyRenderItemRef(&mapItem);
}

// Every early return stands before the first emitted command, so a failed run has no target, size
// or render state to put back.
void RunSpotMapJob(TaskSPDS* task) {
  TaskgSTG* stage = ArenaObject.load();
  if (stage == nullptr || task->mapRequest.load() == 0) return PublishNothing(task);
  // The spot set: with actor-bound spots key 21, else (or without it) key 20.
  const bool actorSpots = int32_t(MatchModeWord.load()) == kSpotModeWithActors;
  // FindRegistryKey on the key registry.
  int32_t slot = actorSpots ? LockedListIndexOf(gBootRegistry, kSpotSetKeyActors) : -1;
  // The starting -1 brings modes without actor spots here too, not only a missing actor key.
  if (slot == -1) slot = LockedListIndexOf(gBootRegistry, kSpotSetKeyPlain);
  // LockedListUpdate on the key registry.
  const SpotSet found = SpotSetOfLightSet(GetLightSetLigx(gBootRegistry, slot));
  if (found.spotPositions == nullptr) return PublishNothing(task);
  const SpotSet* spots = &found;
  // The map resource of the variant.
  char name[16] = {};
  std::strncpy(name, kSpotMapName, sizeof name - 1);
  // One character holds the variant, so it must be 0 to 9: variant 3 writes '3'.
  name[kSpotMapDigitPosition] = char('0' + task->mapVariant);
  HandleRef mapResource{0, nullptr};
  GraphicsResource* table = gStageResourceTable != nullptr ? gStageResourceTable(stage) : nullptr;
  if (table != nullptr) FindGraphicsResource(&mapResource, table, name);
  if (GetRendererArrayEntry(&mapResource) == nullptr) return PublishNothing(task);

  Renderer* renderer = gRenderer.load();
  RenderInterface* ri = gRenderInterface;
  alignas(16) uint8_t scratch[80];
  // The fetch happens when the commands are replayed, after this function may have returned, so
  // the results go into the task and not onto the stack.
  EmitGetRenderTarget(scratch, 0, &task->savedTarget);
  EmitGetDepthStencil(scratch, &task->savedDepth);
  uint32_t deviceWidth = 0;
  uint32_t deviceHeight = 0;
  if (renderer != nullptr) {
    deviceWidth = renderer->targetWidth;
    deviceHeight = renderer->targetHeight;
    renderer->targetWidth = task->mapWidth;
    renderer->targetHeight = task->mapHeight;
  }
  EmitSetRenderTarget(scratch, 0, &task->mapSurface);
  // Must stand before the Set calls below, since it keeps the seven words as they were for
  // Restore.
  ScopedRenderState state(RenderWord::kDepthWrite, RenderWord::kDepthEnable, RenderWord::kBlendMode,
                          RenderWord::kAlphaBlendEnable, RenderWord::kAlphaTestEnable, RenderWord::kAlphaFunc,
                          RenderWord::kAlphaRef);
  SetDepthWrite(ri, 0);
  SetDepthEnable(ri, 0);
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetBlendMode(ri, 1);
  SetAlphaFunc(ri, 1);
  SetAlphaRef(ri, 0);
  SetPixelSamplerFilter(ri, 0, 2);
  EmitClear(scratch, 0, nullptr, kSpotMapClearFlags, 0, kSpotMapClearDepth, 0);

  TexturedMaterial view;
  ScreenViewSetup(&view, mapResource);
  view.spareWords[0] = uint32_t(kSpotViewWordA);
  view.spareWords[1] = uint32_t(kSpotViewWordB);
  uint32_t viewBlock[8] = {};
  // These 32 bytes are copied back into gDisplayModeObject at the end of the run.
  CopyViewBlock(viewBlock);

  const float width = float(task->mapWidth) * kSpotMapK;
  const float height = float(task->mapHeight) * kSpotMapK;
  // Scales world units to the map: a spot at x 0, z 0 lands at (width, height), and the offset
  // from there grows linearly with x and z.
  const float q = kSpotMapClearDepth / float(task->mapHalfExtent);
  int32_t drawn = 0;
  for (int32_t i = 0; i < kSpotCount; ++i) {
    const Vector4& colour = spots->spotColours[i];
    // A spot counts as unlit only when all three channels equal this constant exactly; w is
    // ignored. Unlit spots are not counted and their positions are not refreshed.
    if (colour.x == kSpotMapZ && colour.y == kSpotMapZ && colour.z == kSpotMapZ) continue;
    if (actorSpots) {
      // GetRegistryWord: an actor index; GetIndexedActorObject: its actor.
      const int32_t a = GetTargetWord(gBootRegistry, uint32_t(i));
      const Actor* actor = a >= 0 && a < kSpotActorLimit ? ActorAt(a) : nullptr;
      // The actor's position is stored in the light set itself, so a spot whose actor is gone
      // stays at the last place written.
      if (actor != nullptr && actor->positionSource != nullptr)
        spots->spotPositions[i] = *actor->positionSource;
    }
    // GetKeyRegistryEntry: the spot's handle and its two integers.
    int32_t m = 0;
    int32_t n = 0;
    HandleRef entry = GetTargetSlot(gBootRegistry, uint32_t(i), &m, &n);
    if (GetRendererArrayEntry(&entry) == nullptr) {
      ScreenViewSetup(&view, mapResource);
    } else {
      ScreenViewSetup(&view, entry);
      // The order is crossed: the second integer goes into the first float.
      view.auxFloats[0] = float(n);
      view.auxFloats[1] = float(m);
    }
    view.colour[0] = SpotColourWord(colour.x * kSpotColourScale);
    view.colour[1] = SpotColourWord(colour.y * kSpotColourScale);
    view.colour[2] = SpotColourWord(colour.z * kSpotColourScale);
    view.colour[3] = 255;  // the pass enable
    // Read after the actor update above, so a bound spot is drawn where its actor is in this run.
    // The height p.y is not used.
    const Vector4& p = spots->spotPositions[i];
    view.SetViewPosition(width * (1.0f + p.x * q), height * (1.0f + p.z * q), kSpotMapZ);
    view.ViewSetFloat(kSpotMapZ, kSpotMapZ, spots->spotParams[i].z);
    RunRenderPassJobB(&view);
    ++drawn;
  }

  // The resolve has to precede the clear, which wipes the surface the spots were drawn on.
  EmitResolve(scratch, 0, nullptr, task->mapTexture, nullptr, 0, 0, nullptr, kSpotMapZ, 0, nullptr);
  EmitClear(scratch, 0, nullptr, kSpotMapClearFlags, kSpotMapRestoreColour, kSpotMapClearDepth, 0);
  EmitSetRenderTarget(scratch, 0, &task->savedTarget);
  EmitSetDepthStencil(scratch, &task->savedDepth);
  // The fetches' references go back in this replay; the words are not
  // tested here, as they show only an earlier replay, which may still run.
  EmitReleaseResourceAt(scratch, &task->savedTarget);
  EmitReleaseResourceAt(scratch, &task->savedDepth);
  state.Restore();
  if (renderer != nullptr) {
    renderer->targetWidth = deviceWidth;
    renderer->targetHeight = deviceHeight;
  }
  SetThreadSpotMapTexture(task->mapTexture);
  // With no lit spot the cleared map is still resolved and its pointer set, but the word is 0.
  ThreadRenderWordAA(drawn != 0 ? 1 : 0);
  NoteSpotsDrawn(task, drawn);
  if (gDisplayModeObject != nullptr) Copy32Bytes(gDisplayModeObject, viewBlock);
}
