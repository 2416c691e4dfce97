// The passes' own effects: built once at boot from our shader programs
// (pass_data.h) with the effect-library builder, created on the graphics
// device and registered in the game-effect array, where the views' program
// records and the passes' begin records find them.
#include <cstring>
#include <mutex>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/text/string_utils.h"
#include "render/passes/pass_data.h"
#include "render/passes/screen_passes.h"
#include "render/renderer.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "sdk/fx/effect_builder.h"

namespace {

// The registered effects, by the order of kPassShaderPrograms; written at
// boot and at shutdown, read by FindPassShader.
std::mutex gPassShaderLock;
// An entry is still the null handle when its program could not be created, and FindPassShader
// hands that out as it is.
HandleRef gPassShaders[kPassShaderCount] = {};
fx::ParameterPool* gPassShaderPool = nullptr;

// Every technique of a program gets the same vertex and pixel shader in each of its passes, with
// empty lists beside them. Two passes of one technique therefore differ only through the
// constants, states and textures set around them.
std::vector<uint8_t> BuildProgram(const PassShaderProgram& program) {
  fx::EffectBuilder builder;
  const int32_t vs = builder.AddShader(d3d::ShaderStage::Vertex, program.vertexCode);
  const int32_t ps = builder.AddShader(d3d::ShaderStage::Pixel, program.pixelCode);
  for (uint32_t t = 0; t < program.techniqueCount; ++t) {
    fx::TechniqueSpec technique;
    technique.name = program.techniques[t];
    for (uint32_t p = 0; p < kPassesPerTechnique; ++p)
      technique.passes.push_back(fx::PassSpec{vs, ps, {}, {}});
    builder.AddTechnique(technique);
  }
  return builder.Build();
}

}  // namespace

void CreatePassShaders() {
  std::lock_guard lock(gPassShaderLock);
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  // The effects are all created in this one pool, so it has to exist before the loop.
  if (gPassShaderPool == nullptr) fx::CreatePool(&gPassShaderPool);
  for (uint32_t i = 0; i < kPassShaderCount; ++i) {
    const PassShaderProgram& program = kPassShaderPrograms[i];
    const std::vector<uint8_t> blob = BuildProgram(program);
    fx::EffectRecord* effect = nullptr;
    // A program that fails is logged and skipped, so the ones after it are still created.
    if (d3d::Failed(fx::CreateEffect(device, ByteView(blob), gPassShaderPool, &effect)) ||
        effect == nullptr) {
      EngineLog().error("passes: shader program '{}' was not created", program.name);
      continue;
    }
    auto* game = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    if (game == nullptr) {
      // Nothing else holds the effect yet, so it has to be released before the loop moves on.
      fx::ReleaseEffect(effect);
      EngineLog().error("passes: no room for shader program '{}'", program.name);
      continue;
    }
    std::memset(game, 0, sizeof *game);
    Name16 name;
    CopyName16(&name, program.name);
    LowerName16(&name);
    // The registered name is the lower-cased copy, whereas FindPassShader compares with the
    // table's own names, case included.
    std::memcpy(game->name, name.text, 16);
    game->effect = effect;
    BuildEffectParameterIndex(game, effect);
    RegisterGameEffect(&gPassShaders[i], game);
  }
}

HandleRef FindPassShader(const char* name) {
  std::lock_guard lock(gPassShaderLock);
  for (uint32_t i = 0; i < kPassShaderCount; ++i)
    if (std::strcmp(kPassShaderPrograms[i].name, name) == 0) return gPassShaders[i];
  return HandleRef{0, nullptr};
}

void ReleasePassShaders() {
  std::lock_guard lock(gPassShaderLock);
  for (HandleRef& ref : gPassShaders) {
    // The effect is released and its pointer cleared before the entry is destroyed, so the entry
    // never names a released effect. The pool goes last because the effects were created in it.
    if (auto* game = static_cast<GameEffect*>(GetGraphicsArrayEntry(&ref))) {
      if (game->effect) fx::ReleaseEffect(game->effect);
      game->effect = nullptr;
      DestroyGameEffect(&ref);
    }
    ref = HandleRef{0, nullptr};
  }
  if (gPassShaderPool) fx::ReleasePool(gPassShaderPool);
  gPassShaderPool = nullptr;
}
