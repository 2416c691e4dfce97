// A renderer world for the pass tests: a shader library whose game effects
// are real compiled effects of the effect-library builder (every technique
// has four passes; shader code = effect << 16 | technique << 8 | pass, so
// that a replay shows which pass began), the render view state, a view
// camera as the thread's render object A, model render nodes set up from
// the model-data writer's files, and the calling thread's records decoded
// into short texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_interface.h"
#include "render/passes/node/model_render_node.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_object.h"
#include "render/resources/shader_library.h"
#include "render/scene/render_view_state.h"
#include "render/scene/scene_data.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/view_camera.h"
#include "sdk/fx/effect_builder.h"
#include "tools/fixtures/model_data_writer.h"

namespace pass_test {

using fixtures::ModelBatchSpec;
using fixtures::ModelNodeDataSpec;
using fixtures::ModelParameter;
// A pass's records as text, one a record.
using Texts = std::vector<std::string>;

struct Raw {
  uint32_t type;
  const uint8_t* r;
};

inline std::vector<Raw> RawRecords(const RenderThread* rt, uint32_t index) {
  std::vector<Raw> out;
  for (const RecordedRecord& r : RecordedRecords(rt, index)) out.push_back(Raw{r.type, r.bytes});
  return out;
}

inline std::vector<float> Floats(const uint8_t* at, size_t count) {
  std::vector<float> out(count);
  std::memcpy(out.data(), at, count * 4);
  return out;
}

// The registers of a type 19, 25, 26 or 32 record.
// The vertices of an inline-vertex draw record.
inline std::vector<float> QuadVertices(const Raw& raw) {
  using L = CmdDrawInlineVerticesLayout;
  const uint32_t floats = LoadField(raw.r, L::vertexCount) * LoadField(raw.r, L::stride) / 4;
  return Floats(TailBytes(raw.r, L::vertices), floats);
}

inline std::vector<float> RegisterFloats(const Raw& raw) {
  using L = CmdConstantBlockLayout;
  return Floats(TailBytes(raw.r, L::registers), 4 * LoadField(raw.r, L::count));
}
inline uint32_t RegisterWord(const Raw& raw, size_t i) {
  return RecordU32(TailBytes(raw.r, CmdConstantBlockLayout::registers), 4 * i);
}

// A short text per record (the context's type-3 and type-4 state records
// are left out, except render state 52 of the overlay).
inline std::string Describe(const Raw& raw, const ModelRenderNode* node) {
  char text[96];
  const uint8_t* r = raw.r;
  switch (raw.type) {
    case 3:
      std::snprintf(text, sizeof text, "3 %u=%u", RecordU32(r, 16), RecordU32(r, 20));
      break;
    case 5: {
      const HandleRef ref = LoadField(r, CmdHandleRefLayout::object);
      int variant = -1;
      for (uint32_t k = 0; node && node->shaderHandles && k < kVariantHandleCount; ++k)
        if (node->shaderHandles[k].handle == ref.handle) variant = int(k);
      std::snprintf(text, sizeof text, "5 v%d", variant);
      break;
    }
    case 6: {
      using L = CmdBeginPassByIndexLayout;
      std::snprintf(text, sizeof text, "6 t%u p%u c%u", LoadField(r, L::technique), LoadField(r, L::pass),
                    LoadField(r, L::commit));
      break;
    }
    case 8: {
      using L = CmdBeginPassByNameLayout;
      const char* name = LoadField(r, L::technique);
      std::snprintf(text, sizeof text, "8 %s p%u c%u", name ? name : "-", LoadField(r, L::pass),
                    LoadField(r, L::commit));
      break;
    }
    case 9:
      std::snprintf(text, sizeof text, "9");
      break;
    case 12:
      std::snprintf(text, sizeof text, "12");
      break;
    case 14: {
      using L = CmdSetStreamSourceLayout;
      std::snprintf(text, sizeof text, "14 s%u st%u", LoadField(r, L::stream), LoadField(r, L::stride));
      break;
    }
    case 15:
      std::snprintf(text, sizeof text, "15 n%u", LoadField(r, CmdDrawIndexedLayout::primitiveCount));
      break;
    case 18:
      std::snprintf(text, sizeof text, "18 st%u", LoadField(r, CmdDrawInlineVerticesLayout::stride));
      break;
    case 19:
    case 25:
    case 26:
    case 32:
      std::snprintf(text, sizeof text, "%u r%u n%u", raw.type,
                    LoadField(r, CmdConstantBlockLayout::firstRegister),
                    LoadField(r, CmdConstantBlockLayout::count));
      break;
    case 34:
      std::snprintf(text, sizeof text, "34 s%u", LoadField(r, CmdCallObjectLayout::argument));
      break;
    case 35:
      std::snprintf(text, sizeof text, "35 s%u", LoadField(r, CmdSetTextureLayout::sampler));
      break;
    default:
      std::snprintf(text, sizeof text, "%u", raw.type);
      break;
  }
  return text;
}

// Equal streams, or a failure that shows where they part and what follows.
inline ::testing::AssertionResult SameStream(const std::vector<std::string>& actual,
                                             const std::vector<std::string>& expected) {
  size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  if (i == actual.size() && i == expected.size()) return ::testing::AssertionSuccess();
  auto tail = [i](const std::vector<std::string>& v) {
    std::string out;
    for (size_t k = i; k < v.size() && k < i + 12; ++k) out += "\"" + v[k] + "\" ";
    return out.empty() ? std::string("(end)") : out;
  };
  return ::testing::AssertionFailure()
         << "streams part at record " << i << " of " << actual.size() << " / " << expected.size()
         << "\n  actual:   " << tail(actual) << "\n  expected: " << tail(expected);
}

inline bool IsContextState(const Raw& raw) {
  return raw.type == 4 || (raw.type == 3 && RecordU32(raw.r, 16) != kOverlayRenderState);
}

class PassWorld : public RenderWorld {
 protected:
  static constexpr uint32_t kEffectSlots = 40;

  void SetUp() override {
    RenderWorld::SetUp();
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 64);
    ResetShaderLibraryEffects(library, kEffectSlots);
    fx::CreatePool(&library->effectPool);
    state = CreateRenderViewState(kRenderViewRecordCount);
    ASSERT_NE(state, nullptr);
    // The thread state is not due unless a test makes it so.
    SetThreadViewWordA(state, 0);
    ri = gRenderInterface;
    SetRenderObjectA(true);
    ResetCommandBuffers(rt);
  }

  void TearDown() override {
    for (ModelRenderNode* node : nodes) DestroyModelRenderNode(node, 1);
    for (RenderNodeB* owner : owners) RenderNodeBDelete(owner, 1);
    nodes.clear();
    owners.clear();
    Drain();
    SetRenderObjectA(false);
    DestroyRenderViewState();
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }

  void SetRenderObjectA(bool on) { MultiplyThreadMatrix(renderer, on ? &camera : nullptr); }

  // The release lists drained as the render thread drains them.
  void Drain() {
    if (gDeferredReleaseQueue == nullptr) return;
    DrainReleaseLists(gDeferredReleaseQueue);
    DrainCompositeReleaseLists(gDeferredReleaseQueue);
  }

  // A game effect named `name` (the 16 bytes as given, lower case) with
  // `techniques` techniques of four passes each.
  GameEffect* AddEffect(const std::string& name, uint32_t techniques = 4) {
    EXPECT_LT(effectCount, kEffectSlots);
    const uint32_t id = effectCount + 1;
    fx::EffectBuilder builder;
    std::vector<int32_t> shaders;
    for (uint32_t t = 0; t < techniques; ++t) {
      fx::TechniqueSpec technique;
      technique.name = "t" + std::to_string(t);
      for (uint32_t p = 0; p < 4; ++p) {
        const int32_t vs = builder.AddShader(d3d::ShaderStage::Vertex, (id << 16) | (t << 8) | p);
        technique.passes.push_back(fx::PassSpec{vs, -1, {}, {}});
      }
      builder.AddTechnique(technique);
    }
    const std::vector<uint8_t> blob = builder.Build();
    fx::EffectRecord* effect = nullptr;
    EXPECT_FALSE(
        d3d::Failed(fx::CreateEffect(renderer->device, ByteView(blob), library->effectPool, &effect)));
    auto* game = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    std::memset(game, 0, sizeof *game);
    // Lower case as the look-ups lower their keys: the first 15 characters.
    for (size_t i = 0; i < 16 && i < name.size(); ++i)
      game->name[i] = i < 15 && name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
    game->effect = effect;
    BuildEffectParameterIndex(game, effect);
    RegisterGameEffect(&library->effectRefs[effectCount++], game);
    return game;
  }

  // A texture object of the given size in the render-item array.
  HandleRef AddTexture(GraphicsObject* object, uint32_t width, uint32_t height) {
    object->textureWidth = width;
    object->textureHeight = height;
    HandleRef ref;
    RegisterRenderItem(&ref, object);
    return ref;
  }

  // The owner loaded from a model-data file, then the node set up on it
  // under the device.
  ModelRenderNode* MakeNode(const fixtures::ModelNodeDataSpec& recipe,
                            const RenderNodePlayRecord* record = nullptr) {
    RenderNodeB* owner = AllocRenderNodeB();
    const std::vector<uint8_t> file = fixtures::WriteModelDataFile(recipe);
    EXPECT_EQ(owner->LoadData(file.data(), uint32_t(file.size())), 1u);
    owners.push_back(owner);
    auto* node = ConstructModelRenderNode(AllocHeapBlock(sizeof(ModelRenderNode), kAllocObject));
    nodes.push_back(node);
    RenderNodePlayRecord defaults;
    InitRenderNodeRecord(&defaults);
    AcquireGraphicsDevice(renderer);
    node->SetupModelRenderNode(owner, record ? record : &defaults);
    ReleaseGraphicsDevice(renderer);
    return node;
  }

  std::vector<Raw> Recorded() { return RawRecords(rt, 0); }
  std::vector<Raw> Records(uint32_t type) {
    std::vector<Raw> out;
    for (const Raw& raw : Recorded())
      if (raw.type == type) out.push_back(raw);
    return out;
  }
  // The recorded stream as texts, without the context's state records.
  std::vector<std::string> Stream(const ModelRenderNode* node = nullptr) {
    std::vector<std::string> out;
    for (const Raw& raw : Recorded())
      if (!IsContextState(raw)) out.push_back(Describe(raw, node));
    return out;
  }
  void ClearRecords() { ResetCommandBuffers(rt); }

  ShaderLibrary* library = nullptr;
  uint32_t effectCount = 0;
  RenderViewState* state = nullptr;
  RenderInterface* ri = nullptr;
  ViewCamera camera;
  std::vector<ModelRenderNode*> nodes;
  std::vector<RenderNodeB*> owners;
};

}  // namespace pass_test
