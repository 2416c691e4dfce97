// The effect data loader: loading and releasing under its lock, the
// renderer objects its build makes, the game-side commands recorded in the
// game block, the frame swap and the pass, the warm-up, the visibility test
// and the effect manager's gate.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/ctrp/effect_renderer.h"
#include "render/effects/ctrp/tests/ctrp_test_support.h"
#include "render/effects/effect_slot_manager.h"

namespace {

using ctrp_test::CtrpTest;
using ctrp_test::FreeBytes;
using fixtures::CtrpElement;
using fixtures::CtrpFileSpec;
using fixtures::CtrpGroupSpec;

CtrpGroupSpec Group(uint32_t drawMode, uint16_t capacity, std::vector<fixtures::CtrpElementSpec> elements) {
  CtrpGroupSpec g;
  g.drawMode = drawMode;
  g.itemCapacity = capacity;
  g.elements = std::move(elements);
  return g;
}

// An emitter over frames 0 to `end` of one item a frame living `life`.
fixtures::CtrpElementSpec Emitter(uint32_t end, float life) { return CtrpElement(0, 0, end, {1, 0, life}); }

class LoaderTest : public CtrpTest {
 protected:
  void TearDown() override {
    loader.ReleaseDataFile();
    CtrpTest::TearDown();
  }
  bool Load(const CtrpFileSpec& plan, uint32_t heap = 0) {
    bytes = fixtures::WriteCtrp(plan);
    return loader.LoadDataFile(bytes.data(), uint32_t(bytes.size()), heap) == 1;
  }
  // One frame: the swap at the frame boundary, then the pass.
  void Frame() {
    SwapEffectFrame(&loader);
    RunEffectPass(&loader);
  }
  EffectGroup* GroupAt(uint32_t i) { return RootGroup(loader.root, i); }
  uint32_t FrameOf(uint32_t i) { return WriteSet(GroupAt(i)).frameCounter->load(); }
  DataFileLoader loader;
  std::vector<uint8_t> bytes;
};

TEST_F(LoaderTest, LoadingReplacesTheContents) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(10, 5)})};
  ASSERT_TRUE(Load(plan));
  EXPECT_EQ(loader.ready.load(), 1u);
  ASSERT_NE(loader.Renderer(0), nullptr);
  // No data: the old contents stay.
  EXPECT_EQ(loader.LoadDataFile(nullptr, 100, 0), 0u);
  EXPECT_EQ(loader.ready.load(), 1u);
  EXPECT_NE(loader.root, nullptr);
  // A file that does not parse: the old contents are gone.
  std::vector<uint8_t> bad = bytes;
  bad[4] = 0x01;  // version 0x601 is accepted, 0x100 is not
  bad[5] = 0x01;
  EXPECT_EQ(loader.LoadDataFile(bad.data(), uint32_t(bad.size()), 0), 0u);
  EXPECT_EQ(loader.ready.load(), 0u);
  EXPECT_EQ(loader.root, nullptr);
  EXPECT_EQ(loader.renderers, nullptr);
  // Releasing an empty loader changes nothing.
  loader.ReleaseDataFile();
  EXPECT_EQ(loader.lock.held.load(), 0u);
  // Loading and releasing leaves the heap as it was.
  const uint32_t before = FreeBytes();
  ASSERT_TRUE(Load(plan));
  loader.ReleaseDataFile();
  EXPECT_EQ(FreeBytes(), before);
  // The frame blocks and indices survive a release.
  EXPECT_EQ(loader.gameBlock.load(), 1u);
}

TEST_F(LoaderTest, RenderersByDrawMode) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 3, {}), Group(1, 3, {}), Group(2, 3, {}), Group(5, 3, {}), Group(0, 0, {})};
  plan.resourceNames = {"a", "b"};
  SetThreadHeap(0);
  ASSERT_TRUE(Load(plan, 2));
  EXPECT_EQ(GetThreadHeap(), 0u);  // the build's heap selection is restored
  ASSERT_NE(loader.Renderer(0), nullptr);
  EXPECT_NE(dynamic_cast<RotatedBillboardRenderer*>(loader.Renderer(0)), nullptr);
  EXPECT_NE(dynamic_cast<BillboardRenderer*>(loader.Renderer(1)), nullptr);
  EXPECT_NE(dynamic_cast<MatrixQuadRenderer*>(loader.Renderer(2)), nullptr);
  EXPECT_EQ(loader.Renderer(3), nullptr);
  EXPECT_EQ(loader.Renderer(0)->styleWord, 1);
  EXPECT_EQ(loader.Renderer(1)->styleWord, 0);
  EXPECT_EQ(loader.Renderer(2)->styleWord, 2);
  // The renderers come from the heap the load was given.
  EXPECT_EQ(HeapIndexOfBlock(loader.Renderer(0)), 2u);
  EXPECT_EQ(HeapIndexOfBlock(loader.Renderer(0)->bufferBase[0]), 2u);
  // Buffer sizes: billboards (4n + m + 8) units, oriented (7n + m + 12).
  EXPECT_EQ(loader.Renderer(0)->bufferUnits, 4u * 3 + 2 + 8);
  EXPECT_EQ(loader.Renderer(2)->bufferUnits, 7u * 3 + 2 + 12);
  // A group of no items still gets a renderer: (m + 8) units.
  ASSERT_NE(loader.Renderer(4), nullptr);
  EXPECT_EQ(loader.Renderer(4)->bufferUnits, 2u + 8);
  EXPECT_EQ(loader.Renderer(4)->resourceCount, 2u);
  // Both shared blocks hold the whole texture and the group's trail.
  const SharedVectorBlock* block = loader.Renderer(0)->DrawResources()->sharedBlocks[1];
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->corners[3][0], 1.0f);
  EXPECT_EQ(block->corners[3][1], 1.0f);
  EXPECT_EQ(block->corners[1][1], 0.0f);
  EXPECT_EQ(block->blockConstant, kCtrpBlockConstant);
}

TEST_F(LoaderTest, ARendererWhoseBuffersCannotBeHadIsNotBuilt) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 20000, {}), Group(0, 2, {})};
  // Parsed on the largest heap; heap 1 (1 MB) cannot hold the two draw
  // buffers of 20000 items.
  SetThreadHeap(15);
  ASSERT_TRUE(Load(plan, 1));
  EXPECT_EQ(loader.Renderer(0), nullptr);
  EXPECT_NE(loader.Renderer(1), nullptr);
  loader.ReleaseDataFile();
  SetThreadHeap(0);
}

TEST_F(LoaderTest, CommandsAreRecordedAndTheLastWins) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(10, 5)}), Group(7, 4, {})};
  ASSERT_TRUE(Load(plan));
  const EffectFrameBlock& game = loader.GameBlock();
  loader.StartEffect(0, 3);
  EXPECT_EQ(game.command, kEffectCommandStart);
  EXPECT_EQ(game.warmUpSteps, 3u);
  EXPECT_EQ(game.activeWord.load(), 1u);
  loader.StopEffect();
  EXPECT_EQ(game.command, kEffectCommandStop);
  EXPECT_EQ(game.activeWord.load(), 0u);
  // The group with a renderer has its start request and its stopped bit;
  // the one without a renderer class is left alone.
  EXPECT_EQ(WriteSet(GroupAt(0)).requestByte->load(), kGroupRequestStart);
  EXPECT_NE(WriteSet(GroupAt(0)).stateWord->load() & kGroupEmissionStopped, 0u);
  EXPECT_EQ(WriteSet(GroupAt(1)).requestByte->load(), 0u);
  loader.ResetEffect();
  EXPECT_EQ(game.command, kEffectCommandReset);
  EXPECT_EQ(WriteSet(GroupAt(0)).requestByte->load(), kGroupRequestReset);
  loader.EndEmission();
  EXPECT_EQ(game.command, kEffectCommandEndEmission);
  loader.SetEffectUserWord(0xFFFFFFFEu);
  EXPECT_EQ(WriteSet(GroupAt(0)).userWord->load(), 0xFFFFFFFEu);
  // The swap clears the new game block's command.
  SwapEffectFrame(&loader);
  EXPECT_EQ(loader.GameBlock().command, kEffectCommandNone);
  EXPECT_EQ(loader.blocks[loader.passBlock.load()].command, kEffectCommandEndEmission);
  // A file without groups: command 1, the active word unchanged.
  DataFileLoader empty;
  std::vector<uint8_t> none = fixtures::WriteCtrp(CtrpFileSpec{});
  ASSERT_EQ(empty.LoadDataFile(none.data(), uint32_t(none.size()), 0), 1u);
  empty.StartEffect(1, 0);
  EXPECT_EQ(empty.GameBlock().command, kEffectCommandStart);
  EXPECT_EQ(empty.GameBlock().activeWord.load(), 0u);
  EXPECT_EQ(empty.QueryEffectState(), 0u);
  // A loader without a root only clears the command; the base matrix is
  // written all the same.
  DataFileLoader unloaded;
  unloaded.GameBlock().command = kEffectCommandStop;
  unloaded.StartEffect(1, 1);
  EXPECT_EQ(unloaded.GameBlock().command, kEffectCommandNone);
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(3, 1) = 4.0f;
  unloaded.SetEffectWorldMatrix(m);
  EXPECT_EQ(unloaded.GameBlock().worldMatrix.at(3, 1), 0.0f);
  unloaded.SetEffectBaseMatrix(m);
  EXPECT_EQ(unloaded.GameBlock().worldMatrix.at(3, 1), 4.0f);
  EXPECT_EQ(unloaded.QueryEffectState(), 0u);
  unloaded.DrawEffect();
}

TEST_F(LoaderTest, PlacementKeepsARotationOfItsOwnWhenAsked) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 1, {}), Group(0, 1, {})};
  plan.groups[1].translationOnly = 1;
  ASSERT_TRUE(Load(plan));
  Matrix4 own;
  MatrixRotationX(&own, 0.5f);
  *WriteSet(GroupAt(1)).transform = own;
  Matrix4 m;
  MatrixRotationZ(&m, 1.0f);
  m.at(3, 0) = 2.0f;
  loader.SetEffectWorldMatrix(m);
  EXPECT_EQ(loader.GameBlock().worldMatrix.at(0, 1), m.at(0, 1));
  EXPECT_EQ(WriteSet(GroupAt(0)).transform->at(0, 1), m.at(0, 1));
  EXPECT_EQ(WriteSet(GroupAt(1)).transform->at(1, 2), own.at(1, 2));  // its rotation stays
  EXPECT_EQ(WriteSet(GroupAt(1)).transform->at(3, 0), 2.0f);          // its translation follows
}

TEST_F(LoaderTest, TheQueryFollowsThePlay) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(2, 2)})};
  ASSERT_TRUE(Load(plan));
  loader.StartEffect(0, 0);
  Frame();                                   // delivers the start: the pass steps the group to frame 1
  EXPECT_EQ(loader.QueryEffectState(), 1u);  // the read set still shows frame 0
  Frame();
  EXPECT_EQ(loader.QueryEffectState(), 2u);
  int frames = 2;
  while (loader.QueryEffectState() != 0 && frames < 50) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(loader.QueryEffectState(), 0u);
  EXPECT_LT(frames, 12);
  // A new start: until the swap that delivers it the query answers from the
  // finished run.
  loader.StartEffect(0, 0);
  EXPECT_EQ(loader.QueryEffectState(), 0u);
  Frame();
  EXPECT_EQ(loader.QueryEffectState(), 1u);
}

TEST_F(LoaderTest, WarmUpAdvancesTheStartedEffect) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(100, 50)})};
  for (uint32_t w : {0u, 1u, 5u}) {
    ASSERT_TRUE(Load(plan));
    loader.StartEffect(0, w);
    EffectRenderer* r = loader.Renderer(0);
    SwapEffectFrame(&loader);
    const uint32_t index = r->bufferIndex.load();
    RunEffectPass(&loader);
    // W steps in the start command and one in the update.
    EXPECT_EQ(FrameOf(0), w + 1) << w;
    // W flips in the pass; the update's fill leaves the buffer it filled
    // for the next swap's flip.
    EXPECT_EQ(r->bufferIndex.load(), index ^ (w & 1u)) << w;
    EXPECT_EQ(r->filled[(r->bufferIndex.load() ^ 1u) & 1].load(), 1u) << w;
    SwapEffectFrame(&loader);
    EXPECT_EQ(r->bufferIndex.load(), index ^ ((w + 1) & 1u)) << w;
    EXPECT_EQ(r->filled[r->bufferIndex.load() & 1].load(), 1u) << w;  // the draw's buffer is filled
  }
}

TEST_F(LoaderTest, AStopInTheFrameOfAStartWins) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(100, 50)})};
  ASSERT_TRUE(Load(plan));
  loader.StartEffect(0, 0);
  Frame();
  EXPECT_EQ(loader.Renderer(0)->activeWord, 1u);
  loader.StartEffect(0, 0);
  loader.StopEffect();
  Frame();
  EXPECT_EQ(loader.Renderer(0)->activeWord, 0u);
  EXPECT_EQ(loader.GameBlock().activeWord.load(), 0u);
}

class ManagedLoaderTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    CreateEffectSlotManager();
    ASSERT_NE(gEffectSlotManager, nullptr);
    gEffectSlotManager->allReady.store(1);
  }
  void TearDown() override {
    DestroyBootEffectObjects();
    LoaderTest::TearDown();
  }
  // Places the effect and the camera: the camera matrix's translation row
  // times the mirror factor is the point the distance is measured from.
  void Place(float effectX, float cameraX) {
    Matrix4 world;
    MatrixIdentity(&world);
    world.at(3, 0) = effectX;
    loader.GameBlock().worldMatrix = world;
    MatrixIdentity(&loader.GameBlock().cameraMatrix);
    loader.GameBlock().cameraMatrix.at(3, 0) = cameraX / kCtrpMirrorFactor;
  }
};

TEST_F(ManagedLoaderTest, TheVisibilityTestUsesTheManagersRange) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(1000, 50)})};
  ASSERT_TRUE(Load(plan));
  gEffectSlotManager->factor.store(10.0f);
  loader.StartEffect(0, 0);
  Place(10.0f, 0.0f);  // exactly at the range: visible
  Frame();
  EXPECT_EQ(loader.visibilityTest.load(), 1u);
  EXPECT_EQ(loader.visibilityRange.load(), 10.0f);
  EXPECT_EQ(loader.GameBlock().visibleWord.load(), 1u);
  Place(10.5f, 0.0f);
  Frame();
  EXPECT_EQ(loader.GameBlock().visibleWord.load(), 0u);
  // Range 0: the test is off after the next swap; the visible word is left.
  gEffectSlotManager->factor.store(0.0f);
  Place(0.0f, 0.0f);
  Frame();
  EXPECT_EQ(loader.visibilityTest.load(), 0u);
  EXPECT_EQ(loader.visibilityRange.load(), 0.0f);
  EXPECT_EQ(loader.GameBlock().visibleWord.load(), 0u);
}

TEST_F(ManagedLoaderTest, ADisabledManagerStopsThePassesButNotTheSwaps) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 4, {Emitter(1000, 50)})};
  ASSERT_TRUE(Load(plan));
  loader.StartEffect(0, 0);
  Frame();
  Frame();
  const uint32_t frame = FrameOf(0);
  gEffectSlotManager->allReady.store(0);
  const uint32_t block = loader.gameBlock.load();
  Frame();
  EXPECT_EQ(loader.gameBlock.load(), block ^ 1u);
  EXPECT_EQ(ReadSet(GroupAt(0)).frameCounter->load(), frame);  // stood still
  gEffectSlotManager->allReady.store(1);
  Frame();
  EXPECT_EQ(FrameOf(0), frame + 1);
}

TEST_F(LoaderTest, TheLongKeyFrameIsAnEmissionThatNeverEnds) {
  CtrpFileSpec plan;
  plan.groups = {Group(0, 1, {CtrpElement(1, 0, 0xFFFF, {})}), Group(0, 1, {CtrpElement(0, 0, 0xFFFE, {})})};
  ASSERT_TRUE(Load(plan));
  EXPECT_FALSE(loader.HasLongKeyFrame());
  plan.groups[1].elements[0].wordB = 0xFFFF;
  ASSERT_TRUE(Load(plan));
  EXPECT_TRUE(loader.HasLongKeyFrame());
  DataFileLoader empty;
  EXPECT_FALSE(empty.HasLongKeyFrame());
}

TEST_F(LoaderTest, SharingCopiesOnlyTheCommonPositions) {
  CtrpFileSpec three;
  three.groups = {Group(0, 1, {}), Group(5, 1, {}), Group(0, 1, {})};
  three.resourceNames = {"one.tga", "two.tga"};
  CtrpFileSpec two;
  two.groups = {Group(0, 1, {}), Group(0, 1, {})};
  two.resourceNames = {"one.tga"};
  ASSERT_TRUE(Load(three));
  DataFileLoader source;
  std::vector<uint8_t> sourceBytes = fixtures::WriteCtrp(two);
  ASSERT_EQ(source.LoadDataFile(sourceBytes.data(), uint32_t(sourceBytes.size()), 0), 1u);
  StoreResourceBinding(source.Renderer(0)->DrawResources(), 0, HandleRef{7, nullptr});
  StoreResourceBinding(source.Renderer(1)->DrawResources(), 0, HandleRef{8, nullptr});
  loader.ShareEffectResources(source);
  HandleRef out;
  GetResourceBinding(&out, loader.Renderer(0)->DrawResources(), 0);
  EXPECT_EQ(out.handle, 7u);
  GetResourceBinding(&out, loader.Renderer(2)->DrawResources(), 0);
  EXPECT_EQ(out.handle, 0u);  // past the source's groups
  GetResourceBinding(&out, loader.Renderer(0)->DrawResources(), 1);
  EXPECT_EQ(out.handle, 0u);            // past the source's names
  EXPECT_EQ(loader.bindings, nullptr);  // the target's own bindings are not touched
  EXPECT_EQ(loader.Renderer(0)->DrawResources()->resourceTables[1][0].handle, 7u);
}

}  // namespace
