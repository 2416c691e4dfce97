#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "match/light_set_registry.h"
#include "render/renderer.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/ligx_data_loader.h"
#include "screens/manager/states/owner_pack_loader.h"
#include "screens/manager/states/preview_camera.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/preview_pack_writer.h"

namespace {

namespace hd = hmcl_data;
using manager_test::Deliver;

uint32_t FreeBytes(uint32_t heap) {
  HeapInfo info{};
  GetHeapInfo(heap, &info);
  return info.freeBytes;
}

std::vector<uint8_t> Bank() {
  fixtures::MotionBankSpec bank;
  bank.motions.push_back({3, 1, 2, 4, false, {{0, {5, 6}}, {2, {7}}}});
  return fixtures::WriteMotionBank(bank);
}

// The light host is the light-set registry's special light set.
class PreviewLoadersTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateLightSetRegistry();
    ASSERT_NE(gLightSetRegistry, nullptr);
    host_ = gLightSetRegistry;
  }
  void TearDown() override {
    if (loader_ != nullptr) DestroyLigxDataLoader(loader_, 1);
    loader_ = nullptr;
    gLigxHost = host_;
    DestroyLightSetRegistry();
    ManagerFixture::TearDown();
  }
  LigxDataLoader* NewLoader() {
    if (loader_ != nullptr) DestroyLigxDataLoader(loader_, 1);
    loader_ = NewHeapObject<LigxDataLoader>(nullptr, int32_t(kHeap));
    return loader_;
  }
  // The special set's light list (its data), null while there is none.
  const LightList* HostList() const { return host_->sourceTable->lists[1]; }
  static constexpr uint32_t kHeap = 5;
  LightSetRegistry* host_ = nullptr;
  LigxDataLoader* loader_ = nullptr;
};

TEST_F(PreviewLoadersTest, EntryZeroReachesTheLightHostWhichIsSwitchedOn) {
  const std::vector<uint8_t> bank = Bank();
  NewLoader();
  ASSERT_NE(loader_, nullptr);
  EXPECT_STREQ(loader_->name.text, hd::kLigxPackName);
  EXPECT_EQ(IsLigxDataReady(loader_), 0);  // nothing arrived yet
  const uint32_t before = FreeBytes(kHeap);
  Deliver(loader_, fixtures::WriteLigxPack(bank));
  // The host takes the data at its next frame update, on the game thread.
  EXPECT_EQ(HostList(), nullptr);
  host_->Run();
  ASSERT_NE(HostList(), nullptr);
  ASSERT_NE(HostList()->block, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(HostList()->block, HostList()->block + HostList()->blockSize), bank);
  // One light item per track, by the track's id.
  ASSERT_EQ(HostList()->count, 1u);
  EXPECT_EQ(HostList()->items[0].lightId, 3u);
  // Switched on: the special set answers for its id, its colour task runs
  // under it.
  EXPECT_EQ(host_->specialActive, 1u);
  ASSERT_NE(host_->specialLigx, nullptr);
  EXPECT_EQ(GetLightSetLigx(host_, kSpecialLightSetId), host_->specialLigx);
  EXPECT_EQ(host_->specialCmol->channels[0].groupId, uint32_t(kSpecialLightSetId));
  EXPECT_EQ(RegistryFlagCheck(host_), 1u);
  EXPECT_LT(FreeBytes(kHeap), before);  // the block lives on the owner's heap
  EXPECT_EQ(IsLigxDataReady(loader_), 1);
  // Without the host the data does not count as ready.
  gLigxHost = nullptr;
  EXPECT_EQ(IsLigxDataReady(loader_), 0);
  gLigxHost = host_;
  // A new loader switches the host off and releases the block.
  NewLoader();
  EXPECT_EQ(HostList(), nullptr);
  EXPECT_EQ(host_->specialLigx, nullptr);
  EXPECT_EQ(host_->specialActive, 0u);
  EXPECT_EQ(RegistryFlagCheck(host_), 0u);
  EXPECT_EQ(FreeBytes(kHeap), before);
}

TEST_F(PreviewLoadersTest, AMissingEntryGivesAnEmptyBlockAndNoHostFreesIt) {
  NewLoader();
  Deliver(loader_, fixtures::WritePack({{3, fixtures::PackEntryKind::Plain, {1, 2, 3}}}));
  host_->Run();
  ASSERT_NE(HostList(), nullptr);
  EXPECT_EQ(HostList()->blockSize, 0u);
  EXPECT_EQ(HostList()->count, 0u);
  EXPECT_EQ(host_->specialActive, 1u);
  LigxHostRelease(host_);
  const uint32_t before = FreeBytes(kHeap);
  gLigxHost = nullptr;
  const std::vector<uint8_t> file = fixtures::WriteLigxPack(Bank());
  HandLigxDataToHost(int32_t(kHeap), file.data(), uint32_t(file.size()));
  EXPECT_EQ(FreeBytes(kHeap), before);
  // A file that could not be read hands nothing on.
  gLigxHost = host_;
  ResourceHandleOnLoaded(nullptr, 0, loader_);
  host_->Run();
  EXPECT_EQ(HostList(), nullptr);
}

TEST_F(PreviewLoadersTest, ShortAndMalformedEntriesAreHandedOnZeroFilled) {
  const std::vector<std::vector<uint8_t>> files = {
      fixtures::WriteLigxPack({1, 2, 3}),                              // shorter than a bank's header
      fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, {}}}),  // an empty entry
      {0x50, 0x41},                                                    // a blob of two bytes
  };
  for (const auto& file : files) {
    NewLoader();
    Deliver(loader_, file);
    host_->Run();
    EXPECT_EQ(host_->specialActive, 1u);
    ASSERT_NE(HostList(), nullptr);
    EXPECT_EQ(HostList()->count, 0u);  // no tracks read from it
    for (uint32_t i = 0; i < HostList()->blockSize; ++i) (void)HostList()->block[i];
  }
}

TEST_F(PreviewLoadersTest, AHeapWordOutsideTheHeapsUsesTheThreadsHeap) {
  const std::vector<uint8_t> file = fixtures::WriteLigxPack(Bank());
  const uint32_t before = FreeBytes(GetThreadHeap());
  HandLigxDataToHost(-4, file.data(), uint32_t(file.size()));
  EXPECT_LT(FreeBytes(GetThreadHeap()), before);
  // A release before the host took the data drops it.
  LigxHostRelease(host_);
  EXPECT_EQ(FreeBytes(GetThreadHeap()), before);
  host_->Run();
  EXPECT_EQ(HostList(), nullptr);
  EXPECT_EQ(host_->specialActive, 0u);
}

TEST_F(PreviewLoadersTest, KickingRunsTheHostsUpdateOnlyWhenItIsIdle) {
  NewLoader();
  Deliver(loader_, fixtures::WriteLigxPack(Bank()));
  // Busy (its lock held): the kick does nothing, the data waits.
  MutexLock(&host_->lock);
  KickLigxHost(loader_);
  MutexUnlock(&host_->lock);
  EXPECT_EQ(HostList(), nullptr);
  // Idle: the kick runs the update, which takes the data.
  KickLigxHost(loader_);
  EXPECT_NE(HostList(), nullptr);
  EXPECT_EQ(host_->specialActive, 1u);
  gLigxHost = nullptr;
  KickLigxHost(loader_);  // no host: nothing
  gLigxHost = host_;
}

TEST_F(PreviewLoadersTest, TheOwnerPackLoaderBuildsAndDeletesInPlace) {
  void* memory = AllocHeapBlock(uint32_t(sizeof(OwnerPackLoader)), kAllocObject);
  ASSERT_NE(memory, nullptr);
  OwnerPackLoader* loader = ConstructOwnerPackLoader(memory, nullptr, nullptr, nullptr);
  ASSERT_EQ(loader, memory);
  EXPECT_STREQ(loader->name.text, hd::kOwnerPackName);
  EXPECT_EQ(DestroyOwnerPackLoader(loader, 1), loader);
  EXPECT_EQ(ConstructOwnerPackLoader(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(DestroyOwnerPackLoader(nullptr, 1), nullptr);
}

TEST_F(PreviewLoadersTest, WithoutACurrentViewTheCameraTakesTheDefaultPose) {
  ResetThreadRenderSlots();
  PreviewCamera* camera = NewHeapObject<PreviewCamera>();
  ASSERT_NE(camera, nullptr);
  const float k0 = hd::kPreviewCameraUnit;
  const float k1 = hd::kPreviewCameraZero;
  const float position[4] = {k1, k1, k1, k0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(camera->pose.position[i], position[i]);
    EXPECT_EQ(camera->pose.angles[i], k1);
    EXPECT_EQ(camera->initialPose.position[i], camera->pose.position[i]);
    EXPECT_EQ(camera->initialPose.angles[i], camera->pose.angles[i]);
  }
  EXPECT_EQ(camera->cameraFlags, 0);
  EXPECT_EQ(camera->fieldOfView, hd::kCameraFieldOfView);
  DestroyPreviewCamera(camera, 1);
}

TEST_F(PreviewLoadersTest, ACurrentViewLookingAlongZGivesZeroPitchAndYaw) {
  ViewCamera view;
  view.localMatrix.at(3, 0) = 4.0f;
  view.localMatrix.at(3, 1) = -2.0f;
  view.localMatrix.at(3, 2) = 9.0f;
  view.localMatrix.at(3, 3) = 1.0f;
  MultiplyThreadMatrix(gRenderer.load(), &view);
  ASSERT_EQ(GetThreadRenderWordA(gRenderer.load()), &view);
  PreviewCamera* camera = NewHeapObject<PreviewCamera>();
  ResetThreadRenderSlots();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->pose.angles[0], 0.0f);
  EXPECT_EQ(camera->pose.angles[1], 0.0f);
  EXPECT_EQ(camera->pose.angles[2], hd::kPreviewCameraZero);
  EXPECT_EQ(camera->pose.position[0], 4.0f);
  EXPECT_EQ(camera->pose.position[1], -2.0f);
  EXPECT_EQ(camera->pose.position[2], 9.0f);
  // The view matrix is the inverse of the pose's: the position goes to the
  // origin.
  Vector4 p;
  TransformPoint(&p, camera->view, Vector4{4.0f, -2.0f, 9.0f, 1.0f});
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  DestroyPreviewCamera(camera, 1);
}

}  // namespace
