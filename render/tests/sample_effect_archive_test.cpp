// The sample data's effect archive through the shader library: every
// effect the drawn frames look up is found by its name, and every
// technique they begin by name exists in it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/effect_data.h"
#include "render/effects/post/post_effect_data.h"
#include "render/passes/pass_data.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/services/renderer_boot_pack.h"
#include "render/services/services_data.h"
#include "render/tests/shader_library_world.h"
#include "render/views/views_data.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using SampleEffectArchiveTest = ShaderLibraryWorld;

TEST_F(SampleEffectArchiveTest, EveryLookedUpEffectAndTechniqueExists) {
  const std::vector<uint8_t> blob = sample_data::SampleEffectArchive();
  LoadShaderLibrary(MakeArchive(blob));
  struct Lookup {
    const char* effect;
    std::vector<const char*> techniques;
  };
  std::vector<const char*> textured = {kTexturedQuadTechnique};
  for (const char* name : kFilterTechniques) textured.push_back(name);
  const Lookup lookups[] = {
      {kMaterialBindingNameA, {kViewQuadTechnique, kViewQuadCornerColourTechnique}},
      {kMaterialBindingNameB, textured},
      {kLineEffectName, {kLinePassName}},
      {kPostEffectParameterName, {kCopyPassTechnique}},
      {kSharedMaterialName, {}},
      // The match scene's rendering services: the shadow casters, the
      // fighter drawn alone for its glare, the glare's programs and merge.
      {kFixedHandleNames[4], {kReducedTechniqueName}},
      {kFixedHandleNames[5], {kFixedPassName}},
      {kEffectShaderA, {kStarProgramNameA, kStarProgramNameB, kCompositeProgramName, kQuarterProgramName}},
      {kEffectShaderB, {kMergeProgramName}},
      // The bloom chain's: the measure, the bright pass, the blurs and
      // streaks, the adaptation with the scene composite.
      {kBloomMeasureName, {kMeasureLogTechnique, kMeasureAverageTechnique, kMeasureFinalTechnique}},
      {kBloomDownsampleName, {kBloomDownsampleTechnique}},
      {kBloomBlurName,
       {kBloomBlur2DTechnique, kBloomBlur1DTechnique, kStreakTechnique, kStreakCombineTechnique}},
      {kBloomAdaptName, {kAdaptTechnique, kCompositeTechnique}},
      // The effect sets' two drawing variants and the renderers' own check.
      {kEffectParamNameA, {kEffectPassNameA}},
      {kEffectParamNameB, {kEffectPassNameB}},
      {kCtrpTextureParameterName, {}},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.effect);
    GameEffect* effect = Find(lookup.effect);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effect, nullptr);
    EXPECT_GE(effect->techniqueCount, 1u);
    for (const char* technique : lookup.techniques)
      EXPECT_NE(FindEffectTechnique(effect->effect, technique), 0u) << technique;
  }
  // Techniques begun at a pass of their own choice have every pass: the
  // model passes by their begin flags (the mode word, the shadow maps on),
  // the composite by its three sources, the merge by the glare's streaks.
  struct Passes {
    const char* effect;
    uint32_t technique;
    const char* name;
    uint32_t count;
  };
  const Passes passes[] = {
      {kSharedMaterialName, 0, nullptr, 4},
      {kFixedHandleNames[4], 0, kReducedTechniqueName, 4},
      {kFixedHandleNames[5], 0, kFixedPassName, 2},
      {kEffectShaderA, 0, kCompositeProgramName, 1u << 3},
      {kEffectShaderB, 0, kMergeProgramName, kStarLineLimit},
      // The streaks' combine by its direction count, the scene composite by
      // its six switches.
      {kBloomBlurName, 0, kStreakCombineTechnique, kStreakMaxDirections},
      {kBloomAdaptName, 0, kCompositeTechnique, 1u << 6},
  };
  for (const Passes& p : passes) {
    SCOPED_TRACE(p.effect);
    GameEffect* effect = Find(p.effect);
    ASSERT_NE(effect, nullptr);
    const fx::EffectRecord* e = effect->effect;
    const fx::Technique* technique = nullptr;
    for (uint32_t t = 0; t < e->techniqueCount; ++t)
      if (p.name == nullptr ? t == p.technique : std::strcmp(e->techniques[t]->name, p.name) == 0)
        technique = e->techniques[t];
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->passCount, p.count);
  }
  // The quad passes the plug-in test draws are among them.
  for (const sample_data::SampleQuadPass& pass : sample_data::SampleQuadPasses()) {
    GameEffect* effect = Find(pass.effect);
    ASSERT_NE(effect, nullptr) << pass.effect;
    EXPECT_NE(FindEffectTechnique(effect->effect, pass.technique), 0u) << pass.technique;
  }
}

// The renderer's start-up pack carries the effect archive as its first
// entry: building its resources gives the game the effects every material
// binds by name. A first entry that is no archive, or none, builds nothing
// and leaves the program running.
TEST_F(SampleEffectArchiveTest, TheStartUpPackBuildsTheGameEffectsFromItsFirstEntry) {
  using fixtures::PackEntryKind;
  struct Case {
    const char* what;
    std::vector<fixtures::PackEntrySpec> entries;
    bool effects;
  };
  const std::vector<uint8_t> junk(64, 0xA5);
  const Case cases[] = {
      {"the sample archive",
       {{kRendererPackFirstEntryKey, PackEntryKind::Plain, sample_data::SampleEffectArchive()}},
       true},
      {"the sample archive packed",
       {{kRendererPackFirstEntryKey, PackEntryKind::Zlib, sample_data::SampleEffectArchive()}},
       true},
      {"bytes that are no archive", {{kRendererPackFirstEntryKey, PackEntryKind::Plain, junk}}, false},
      {"no first entry", {{kRendererPackSecondEntryKey, PackEntryKind::Plain, junk}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetShaderLibraryEffects(library, 0);
    const std::vector<uint8_t> boot = fixtures::WritePack(c.entries);
    RendererBootPack* pack = CreateRendererPack(
        AllocHeapBlock(uint32_t(sizeof(RendererBootPack)), kAllocObject), boot.data(), uint32_t(boot.size()));
    ASSERT_NE(pack, nullptr);
    // The entry is kept with the pack, on its heap: not on the last heap,
    // which the front end re-carves while the pack keeps the entry.
    if (pack->firstEntry != nullptr) {
      EXPECT_EQ(HeapIndexOfBlock(pack->firstEntry), HeapIndexOfBlock(pack));
    }
    EXPECT_NE(HeapIndexOfBlock(pack), LastHeapIndex());
    BuildRendererResources(pack);
    EXPECT_EQ(pack->resourcesBuilt, 1u);
    EXPECT_EQ(Find(kMaterialBindingNameA) != nullptr, c.effects);
    EXPECT_EQ(Find(kMaterialBindingNameB) != nullptr, c.effects);
    EXPECT_EQ(gEffectArchive.load(), nullptr);
    DestroyRendererPack();
  }
}

}  // namespace
