// The screen effect service: each fighter's glare and afterimage. It owns a
// chain of off-screen targets at a half, a quarter and an eighth of the
// display (made once on the render thread), one effect record per fighter,
// three shader handles and the glare definition; its job run draws each
// fighter alone, builds a star glare from that image, composites image,
// glare and the previous run's afterimage, and reduces the result for the
// next run. The fighters themselves are reached through ports the match
// installs (render code does not see the actors).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "render/scene/named_spaced_set.h"
#include "render/services/service_parts.h"
#include "render/services/services_data.h"
#include "sdk/d3d/d3d_types.h"

struct EffectRecord {
  float drawConstantA[4];
  float drawConstantB[4];
  int32_t glareEnabled;
  int32_t afterimageEnabled;
  float afterimageFactor;
  int32_t reserved;  // not initialised by the defaults
};

struct ScreenEffectParams {
  EffectRecord records[2];
  int32_t effectOn;
  int32_t extraSourceEnabled;
  float tailValue;
  int32_t onePerRun;
};

struct StarLine {
  int32_t passes;
  float sampleLength;
  float attenuation;
  float inclination;
};

// The glare definition is a named spaced set, read as: its count the number
// of star lines; entry k star line k {passes, sample length, attenuation,
// inclination}, the inclinations spread evenly round the circle; value c
// the definition's own inclination; word d a further word; word e the
// program switch; the table the eight sample colours.
inline uint32_t GlareStarLineCount(const NamedSpacedSet& definition) { return definition.count; }
inline StarLine GlareStarLine(const NamedSpacedSet& definition, uint32_t k) {
  const NamedSpacedSetEntry& e = definition.entries[k];
  return StarLine{int32_t(e.word), e.a, e.b, e.spacedValue};
}
inline float GlareInclination(const NamedSpacedSet& definition) { return definition.valueC; }
inline uint32_t GlareAltProgram(const NamedSpacedSet& definition) { return definition.wordE; }
inline const Vector4* GlareColours(const NamedSpacedSet& definition) { return definition.table; }

// What the job asks of the match about the fighters (null ports: no
// fighter is drawn and every actor selects record 0 by its selector 0).
struct ScreenEffectPorts {
  // Record 0, 1 or 2 (none) for an actor.
  int32_t (*selectRecord)(const void* actor) = nullptr;
  // Writes fighter i's drawing records into the calling thread's buffer.
  void (*drawFighter)(uint32_t fighter) = nullptr;
};
extern ScreenEffectPorts gScreenEffectPorts;

class ScreenEffectService final : public ServiceJobPart, public ServiceFramePart {
 public:
  ScreenEffectService(HandlerGroup frameGroup, HandlerGroup jobGroup);  // ConstructScreenEffectService
  ~ScreenEffectService() override;                                      // DestroyScreenEffectService
  void RunJob() override;                                               // RunFighterEffects
  // Publishes the fighters' composites in the auxiliary texture service.
  void RunFrame() override;

  std::atomic<uint32_t> ready{0};
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  ScreenEffectParams params;
  d3d::Texture* halfColourTexture = nullptr;
  d3d::Texture* halfDepthTexture = nullptr;
  d3d::Surface* halfColourSurface = nullptr;
  d3d::Surface* halfDepthSurface = nullptr;
  NamedSpacedSet glareDefinition;
  d3d::Texture* eighthColourTextures[8] = {};
  d3d::Texture* eighthDepthTextures[8] = {};
  d3d::Surface* eighthColourSurface = nullptr;
  d3d::Surface* eighthDepthSurface = nullptr;
  d3d::Texture* fighterColourTextures[2] = {};
  d3d::Texture* fighterDepthTextures[2] = {};
  d3d::Surface* compositeColourSurface = nullptr;
  d3d::Surface* compositeDepthSurface = nullptr;
  d3d::Texture* quarterColourTextures[2] = {};
  d3d::Surface* quarterColourSurface = nullptr;
  HandleRef shaderHandles[3] = {};
  uint32_t runParity = 0;
};

// The one service, or null.
extern std::atomic<ScreenEffectService*> ScreenEffectServiceInstance;

ScreenEffectService* ConstructScreenEffectService(void* memory, HandlerGroup frameGroup,
                                                  HandlerGroup jobGroup);
ScreenEffectService* DeleteScreenEffectService(ScreenEffectService* service, uint32_t flags);
void InitScreenEffectParams(ScreenEffectParams* params);
int32_t SelectEffectRecord(ScreenEffectService* service, const void* actor);
int32_t SetEffectDrawConstant(ScreenEffectService* service, const void* actor, int32_t index, double value);
int32_t SetEffectAfterimageFactor(ScreenEffectService* service, const void* actor, double value);
// The job run's switch; the value also becomes the calling thread's render
// word E.
void SetScreenEffectEnabled(ScreenEffectService* service, uint32_t value);
inline void SetFighterParamSlot(ScreenEffectService* s, const void* actor, int32_t index, double value) {
  SetEffectDrawConstant(s, actor, index, value);
}

void QueuedCreateScreenEffectTargets(uintptr_t argument);
// Render thread: the four target sets, cleared and copied out once, and
// the quad's vertex declaration (made when the library lacks it); the
// service is ready only when every target exists.
void CreateScreenEffectTargets(ScreenEffectService* service);
void ReleaseScreenEffectTargets(ScreenEffectService* service);
// ((w + 79) / 80) x ((h + 15) / 16): the 80 x 16 tiles of a 32-bit surface.
uint32_t EdramTiles(uint32_t width, uint32_t height);

void RunFighterEffects(ScreenEffectService* service);
void DrawFighterForEffect(ScreenEffectService* service, uint32_t fighter);
void DrawEffectQuad(ScreenEffectService* service, uint32_t width, uint32_t height, uint32_t value);
void BuildStarGlare(ScreenEffectService* service, uint32_t srcW, uint32_t srcH);
