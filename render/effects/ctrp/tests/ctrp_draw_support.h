// A renderer world for the effect drawing: the render test world with a
// shader library holding the renderers' texture parameter effect and their
// shared shaders, a view camera as the calling thread's render object (an
// identity view and projection unless a test moves it), loaders from the
// 'CTRP' writer, and readers of the recorded records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/text/string_utils.h"
#include "render/commands/command_layouts.h"
#include "render/context/render_interface.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/ctrp/effect_group_update.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/resources/shader_library.h"
#include "render/tests/named_game_effect.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/view_camera.h"
#include "tools/fixtures/ctrp_writer.h"

namespace ctrp_draw {

using Record = RecordedRecord;

inline std::vector<Record> RecordsIn(const RenderThread* rt, uint32_t index) {
  return RecordedRecords(rt, index);
}

inline std::vector<EffectVertex> Vertices(const Record& r) {
  using L = CmdDrawInlineVerticesLayout;
  std::vector<EffectVertex> out(LoadField(r.bytes, L::vertexCount));
  std::memcpy(out.data(), TailBytes(r.bytes, L::vertices), out.size() * sizeof(EffectVertex));
  return out;
}
inline uint32_t FirstRegister(const Record& r) {
  return LoadField(r.bytes, CmdConstantBlockLayout::firstRegister);
}
inline float RegisterFloat(const Record& r, uint32_t i) {
  float v;
  std::memcpy(&v, TailBytes(r.bytes, CmdConstantBlockLayout::registers) + 4 * i, 4);
  return v;
}
inline HandleRef BoundRecord(const Record& r) { return LoadField(r.bytes, CmdCallObjectLayout::object); }

// Items of a group set by hand: live at an age, at a place, with an
// opacity and a resource index.
struct ItemSpec {
  Vector4 position;
  uint8_t opacity = 254;
  uint8_t resourceIndex = 0;
  Vector4 previous{0, 0, 0, 1};
};

class DrawWorld : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    SetThreadHeap(0);
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 8);
    ResetShaderLibraryEffects(library, 2);
    RegisterNamedGameEffect(library, 0, kCtrpTextureParameterName);
    CreateEffectSharedResources();
    MatrixIdentity(&camera.view);
    MatrixIdentity(&camera.projection);
    MultiplyThreadMatrix(renderer, &camera);
    ri = gRenderInterface;
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    for (DataFileLoader* loader : loaders) DeleteHeapObject(loader, 1);
    loaders.clear();
    MultiplyThreadMatrix(renderer, nullptr);
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }

  DataFileLoader* Load(const fixtures::CtrpFileSpec& plan) {
    DataFileLoader* loader = NewHeapObject<DataFileLoader>();
    const std::vector<uint8_t> bytes = fixtures::WriteCtrp(plan);
    EXPECT_EQ(loader->LoadDataFile(bytes.data(), uint32_t(bytes.size()), 0), 1u);
    loaders.push_back(loader);
    return loader;
  }
  // A loader of one group of the draw mode with n items set by hand, its
  // draw buffer filled from them and handed to the drawing, as a pass and
  // the frame swap after it do.
  DataFileLoader* LoadItems(uint32_t drawMode, const std::vector<ItemSpec>& items, uint16_t trailCopies = 0,
                            float trailSpacing = 0.0f, uint32_t names = 1) {
    fixtures::CtrpFileSpec plan;
    fixtures::CtrpGroupSpec g;
    g.drawMode = drawMode;
    g.itemCapacity = uint16_t(items.size());
    g.trailCopyCount = trailCopies;
    g.trailSpacing = trailSpacing;
    plan.groups = {g};
    for (uint32_t k = 0; k < names; ++k) plan.resourceNames.push_back("tex" + std::to_string(k) + ".tga");
    DataFileLoader* loader = Load(plan);
    EffectGroup* group = RootGroup(loader->root, 0);
    ResetItemStore(&group->itemStore);
    for (size_t i = 0; i < items.size(); ++i) {
      EffectItem& item = group->itemStore->items[i];
      item.lifetime = 100;
      item.age = 1;
      item.position = items[i].position;
      item.previousPosition = items[i].previous;
      item.opacity = items[i].opacity;
      item.resourceIndex = items[i].resourceIndex;
      MatrixIdentity(&item.matrix);
      item.matrix.at(3, 0) = items[i].position.x;
      item.matrix.at(3, 1) = items[i].position.y;
      item.matrix.at(3, 2) = items[i].position.z;
    }
    Hand(loader);
    return loader;
  }
  // The fill of the pass, then the flip of the swap.
  void Hand(DataFileLoader* loader) {
    EffectRenderer* r = loader->Renderer(0);
    r->Update();
    r->filled[r->bufferIndex.load()].store(0);
    r->bufferIndex.store(r->bufferIndex.load() ^ 1u);
  }

  std::vector<Record> Recorded() { return RecordsIn(rt, 0); }
  std::vector<Record> Of(uint32_t type) {
    std::vector<Record> out;
    for (const Record& r : Recorded())
      if (r.type == type) out.push_back(r);
    return out;
  }
  // The drawing's records without the context's state records.
  std::vector<uint32_t> Types() {
    std::vector<uint32_t> out;
    for (const Record& r : Recorded())
      if (r.type != 3 && r.type != 4) out.push_back(r.type);
    return out;
  }
  void ClearRecords() { ResetCommandBuffers(rt); }

  ShaderLibrary* library = nullptr;
  RenderInterface* ri = nullptr;
  ViewCamera camera;
  std::vector<DataFileLoader*> loaders;
};

}  // namespace ctrp_draw
