// The offscreen target set over the recording device: the three resources
// of an entry (sizes, the depth surface's tile behind the colour target),
// the records of the per-frame job for entries with and without drawables,
// the drawables' two operations around a renderer object, and the release
// through the command stream.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "match/arena/stage/part_registry.h"
#include "render/resources/graphics_object.h"
#include "render/scene/render_view_state.h"
#include "render/tests/pass_test_support.h"
#include "sdk/d3d/d3d_device.h"

namespace {

using pass_test::PassWorld;
using pass_test::Raw;

// What a drawable saw: its operation and the thread's word A at the call.
struct Drawn {
  std::string op;
  uint32_t wordA;
};

class Probe : public OffscreenDrawable {
 public:
  explicit Probe(std::vector<Drawn>* log) : log_(log) {}
  void DrawOffscreen() override { log_->push_back({"draw", GetThreadViewWordA(gRenderViewState.load())}); }
  void DrawOffscreenAfterRenderer() override {
    log_->push_back({"after", GetThreadViewWordA(gRenderViewState.load())});
  }

 private:
  std::vector<Drawn>* log_;
};

std::vector<uint32_t> Types(const std::vector<Raw>& records) {
  std::vector<uint32_t> out;
  for (const Raw& r : records)
    if (r.type != 3 && r.type != 4) out.push_back(r.type);
  return out;
}

class OffscreenTargetSetTest : public PassWorld {
 protected:
  void SetUp() override {
    PassWorld::SetUp();
    ReserveTargets(&set, 2);
    ASSERT_EQ(set.entryCount, 2);
    source.width = 81;
    source.height = 17;
    source.drawableCount = 2;
    source.drawables = drawables.data();
    sink->Clear();
    ClearRecords();
  }
  void TearDown() override {
    for (int32_t k = 0; k < set.entryCount; ++k) Release(k);
    ReleaseAllTargets(&set);
    d3d::ClearBufferFailures();
    PassWorld::TearDown();
  }
  // ReleaseTargets, then what the render thread does when it replays the
  // record 51: the three references given back.
  void Release(int32_t k) {
    if (set.source == nullptr || set.source[k] == nullptr) return;
    d3d::Resource* resources[3] = {set.texture[k], set.colourTarget[k], set.depthTarget[k]};
    ReleaseTargets(&set, k);
    for (d3d::Resource* resource : resources) renderer->device->Release(resource);
  }
  std::vector<std::array<uint64_t, 3>> Surfaces() {
    std::vector<std::array<uint64_t, 3>> out;
    for (const d3d::RecordedCall& c : Calls())
      if (c.op == d3d::Op::CreateSurface) out.push_back({c.Arg(0), c.Arg(1), c.Arg(4)});
    return out;
  }

  OffscreenTargetSet set;
  OffscreenSource source;
  std::vector<Drawn> log;
  Probe first{&log}, second{&log};
  std::array<OffscreenDrawable*, 2> drawables{&first, &second};
};

TEST_F(OffscreenTargetSetTest, AnEntrysResourcesLieBehindEachOtherInEmbeddedMemory) {
  EXPECT_EQ(OffscreenDepthBaseTile(81, 17), 4u);
  EXPECT_EQ(OffscreenDepthBaseTile(1280, 720), 1280u * 720u * 4u / 5120u);
  SetTargetSource(&set, 1, &source);
  EXPECT_EQ(set.source[1], &source);
  EXPECT_NE(set.texture[1], nullptr);
  const auto surfaces = Surfaces();
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(surfaces[0], (std::array<uint64_t, 3>{81, 17, 0}));
  EXPECT_EQ(surfaces[1], (std::array<uint64_t, 3>{81, 17, 4}));
  // Made under the device lock, given back after.
  EXPECT_FALSE(OwnsGraphicsDevice(renderer));
  // Out of range: nothing.
  SetTargetSource(&set, 2, &source);
  SetTargetSource(&set, -1, &source);
  EXPECT_EQ(Surfaces().size(), 2u);
}

TEST_F(OffscreenTargetSetTest, TheJobDrawsEachEntryIntoItsTargetAndRestoresTheThread) {
  SetTargetSource(&set, 0, &source);
  ClearRecords();
  set.Run();
  // Save both targets; bind, clear, (no renderer object) resolve; the saved
  // targets back and their references given back, in the first run too.
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 52, 53, 36, 39, 49, 49}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].op, "draw");
  EXPECT_EQ(log[0].wordA, 1u);
  EXPECT_EQ(log[1].op, "draw");
  EXPECT_EQ(log[1].wordA, 1u);
  EXPECT_EQ(GetThreadViewWordA(state), 1u);
  EXPECT_EQ(GetThreadRenderWordA(renderer), &camera);
}

TEST_F(OffscreenTargetSetTest, ARendererObjectComesFirstAndTheDrawablesFollowIt) {
  GraphicsObject object;
  HandleRef ref;
  RegisterRenderItem(&ref, &object);
  source.rendererHandle = ref;
  SetTargetSource(&set, 0, &source);
  ClearRecords();
  set.Run();
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 52, 34, 53, 36, 39, 49, 49}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].op, "after");
  EXPECT_EQ(log[0].wordA, 1u);  // left at 1 by the renderer record
  EXPECT_EQ(log[1].op, "after");
  EXPECT_EQ(log[1].wordA, 0u);
}

TEST_F(OffscreenTargetSetTest, EntriesWithoutDrawablesOrResourcesRecordNothing) {
  // No drawables, a null first drawable, no source: only the frame's own records.
  SetTargetSource(&set, 0, &source);
  for (int32_t count : {0, -1}) {
    source.drawableCount = count;
    ClearRecords();
    set.Run();
    EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 49, 49})) << count;
  }
  source.drawableCount = 2;
  drawables[0] = nullptr;
  ClearRecords();
  set.Run();
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 49, 49}));
  drawables[0] = &first;

  // A depth surface that cannot be made: the entry is never bound.
  Release(0);
  d3d::InjectBufferFailure(d3d::BufferFailure::CreateSurface, 1, 1);
  SetTargetSource(&set, 0, &source);
  EXPECT_EQ(set.depthTarget[0], nullptr);
  ClearRecords();
  set.Run();
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 49, 49}));
  EXPECT_TRUE(log.empty());

  // Zero entries: only the frame's own records.
  Release(0);
  ReserveTargets(&set, 0);
  ASSERT_NE(set.source, nullptr);
  ClearRecords();
  set.Run();
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{37, 40, 36, 39, 49, 49}));
}

TEST_F(OffscreenTargetSetTest, ReleaseGoesThroughTheCommandStream) {
  ReleaseTargets(&set, 0);  // no source: nothing
  EXPECT_TRUE(Types(Recorded()).empty());
  SetTargetSource(&set, 0, &source);
  SetTargetSource(&set, 1, &source);
  ClearRecords();
  Release(0);
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{51}));
  EXPECT_EQ(set.source[0], nullptr);
  ClearRecords();
  d3d::Resource* resources[3] = {set.texture[1], set.colourTarget[1], set.depthTarget[1]};
  ReleaseAllTargets(&set);
  EXPECT_EQ(Types(Recorded()), (std::vector<uint32_t>{51}));
  for (d3d::Resource* resource : resources) renderer->device->Release(resource);
  EXPECT_EQ(set.source, nullptr);
  EXPECT_EQ(set.entryCount, 0);
}

TEST_F(OffscreenTargetSetTest, TheSourcesStateBlockIsBuiltFromTheParameters) {
  SetTargetSource(&set, 0, &source);
  LightParamBlock parameters;
  parameters.ambient = Vector4{0.5f, 0.25f, 0.125f, 1.0f};
  BuildSourceStateBlock(&set, 0, &parameters);
  EXPECT_EQ(source.stateBlock.ambient.y, 0.25f);
  BuildSourceStateBlock(&set, 1, &parameters);  // no source: nothing
}

}  // namespace
