// Between the renderer and the effect library: the effect archive, the
// parameter index of a game effect, parameters set by name, and techniques
// and passes begun and ended on the device.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/shader_library.h"
#include "sdk/fx/effect.h"

// The ten description words; word 0's place holds the name, kept as a
// native pointer beside them.
struct EffectParameterDesc {
  const char* name;
  uint32_t words[10];  // words[0] unused
};

// The unpacked compiled-effect pack while the shader library builds the
// game effects from it.
class EffectArchive {
 public:
  virtual ~EffectArchive();
  uint8_t* data = nullptr;  // unpacked entry 0 (freed by the shader library)
  uint32_t size = 0;
};
extern std::atomic<EffectArchive*> gEffectArchive;

// Constructs the archive from a pack blob of `blobSize` bytes; `dataOffset`
// applies to blobs without the pack header. Publishes it.
EffectArchive* EffectArchiveInit(EffectArchive* archive, const uint8_t* blob, uint32_t blobSize,
                                 uint32_t dataOffset);
EffectArchive* EffectArchiveDelete(EffectArchive* archive, uint32_t flags);

// False when the effect record's counts or handles are not usable; the game
// effect keeps an empty index then.
bool BuildEffectParameterIndex(GameEffect* game, fx::EffectRecord* effect);
void GetEffectParameterDesc(const fx::EffectRecord* effect, uint32_t handle, EffectParameterDesc* out);
void SortEffectParameterNames(char (*first)[16], char (*last)[16]);
uint32_t FindEffectParameter(const GameEffect* game, const char name[16]);
void SetEffectVectorByName(GameEffect* game, const char name[16], const float value[4]);
uint32_t FindEffectTechnique(const fx::EffectRecord* effect, const char* name);
// An unknown technique name falls back to the effect's first technique.
// Both begin nothing (and answer false) for an effect without techniques,
// a technique index or pass index outside the effect.
bool BeginEffectPassByName(GameEffect* game, const char* technique, uint32_t pass, uint32_t commit);
bool BeginEffectPassByIndex(GameEffect* game, uint32_t technique, uint32_t pass, uint32_t commit);
void ApplyEffectPass(fx::EffectRecord* effect, fx::Pass* pass);
void EndEffectPass(GameEffect* game);
void EndEffectTechnique(fx::EffectRecord* effect);
// Float state values become integers by truncation, saturated; NaN gives 0.
int32_t FloatStateToInt(float value);
