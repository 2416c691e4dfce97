// A renderer world for the post effects: the render test world with a
// shader library that holds (or lacks) the effects the post effects bind by
// name, the scene effect settings with every effect switched off, the
// render-target set of the renderer's services, an auxiliary texture
// service, and readers of the recorded command records.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/display_timing.h"
#include "render/effects/post/post_effect_data.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/effects/post/tests/post_effect_shader_names.h"
#include "render/resources/render_target_set.h"
#include "render/resources/shader_library.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/aux_texture_service.h"
#include "render/services/post_effect_stage.h"
#include "render/services/services_data.h"
#include "render/tests/named_game_effect.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/views_data.h"

// One recorded record: its type and its bytes.
struct RawRecord {
  uint32_t type;
  const uint8_t* bytes;
  template <typename V>
  V Field(RecordField<V> field) const {
    return LoadField(bytes, field);
  }
  uint32_t Word(size_t offset) const { return RecordU32(bytes, offset); }
  float Float(size_t offset) const { return RecordF32(bytes, offset); }
  const void* Pointer(size_t offset) const { return RecordPtr<const void>(bytes, offset); }
  // The registers of a constant record (types 19, 26): register r's
  // component c.
  float Register(uint32_t r, uint32_t c) const { return RecordF32(bytes, 32 + 16 * r + 4 * c); }
};

inline std::vector<RawRecord> RecordsOf(const RenderThread* rt, uint32_t index) {
  std::vector<RawRecord> out;
  for (const RecordedRecord& r : RecordedRecords(rt, index)) out.push_back(RawRecord{r.type, r.bytes});
  return out;
}

// The types of the records other than the render contexts' state records
// (types 3 and 4), which the contexts' change filter makes depend on what
// was set before.
inline std::vector<uint32_t> EffectTypes(const std::vector<RawRecord>& records) {
  std::vector<uint32_t> out;
  for (const RawRecord& r : records)
    if (r.type != 3 && r.type != 4) out.push_back(r.type);
  return out;
}

inline std::vector<RawRecord> OfType(const std::vector<RawRecord>& records, uint32_t type) {
  std::vector<RawRecord> out;
  for (const RawRecord& r : records)
    if (r.type == type) out.push_back(r);
  return out;
}

class PostEffectWorld : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 16);
    settings = gSceneEffectSettings.load();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(gRenderTargetSet.load(), nullptr);
    SwitchEverythingOff();
    gAuxTextureService.store(&aux);
  }
  void TearDown() override {
    gAuxTextureService.store(nullptr);
    if (stage) DeletePostEffectStage(stage, 1);
    DestroyShaderLibrary(library);  // frees the effects too
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }

  // Registers an effect of every name the post effects bind, except the
  // ones given (the library's earlier effects are released).
  void LoadEffects(const std::vector<const char*>& except = {}) {
    effects.clear();
    const std::vector<const char*>& names = PostEffectShaderNames();
    ResetShaderLibraryEffects(library, uint32_t(names.size()));
    for (uint32_t i = 0; i < names.size(); ++i) {
      bool skip = false;
      for (const char* e : except) skip = skip || std::strcmp(e, names[i]) == 0;
      if (skip) continue;
      effects.push_back(RegisterNamedGameEffect(library, i, names[i]));
    }
  }

  // Every effect of the stage off: the scene blur's first switch (on by
  // default) and the view effect's copy switch included.
  void SwitchEverythingOff() {
    using namespace post_settings;
    BlurSwitchMain(*settings) = 0;
    View(*settings).subStep = 0;
  }

  void ResetRenderTargetSkips() {
    RenderTargetSet* set = gRenderTargetSet.load();
    set->skipColourResolve = 0;
    set->skipDepthResolve = 0;
  }

  PostEffectStage* BuildStage() {
    stage = NewHeapObject<PostEffectStage>(HandlerGroup(30), HandlerGroup(31));
    BuildPostEffectList(stage);
    return stage;
  }

  std::vector<RawRecord> Recorded() { return RecordsOf(rt, 0); }
  // The recorded records dropped: the next ones start a fresh window.
  void ForgetRecorded() { ResetCommandBuffers(rt); }

  ShaderLibrary* library = nullptr;
  std::vector<GameEffect*> effects;
  SceneEffectSettings* settings = nullptr;
  PostEffectStage* stage = nullptr;
  AuxTextureService aux;
};
