// Texture objects against the recording device, the render items they are,
// and the render thread's creation records 57 and 58.
#include "render/resources/texture_object.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/resources/resources_data.h"
#include "render/tests/render_test_support.h"
#include "render/tests/replay_test_support.h"
#include "sdk/d3dx/texture_container.h"
#include "tools/fixtures/texture_writer.h"

namespace {

using d3d::Op;
using d3d::PtrArg;

alignas(16) uint8_t gTextureScratch[128];

using replay_test::Ops;

using replay_test::RawRecord;

// The image texture mip-level setting, put back after each test.
class ScopedMipLevels {
 public:
  // As a member of the fixture this reads the setting before SetUp and writes it back after
  // TearDown, so a test may change it freely and even leave early on a failed assertion.
  ScopedMipLevels() : saved_(GetImageTextureMipLevels()) {}
  ~ScopedMipLevels() { SetImageTextureMipLevels(saved_); }

 private:
  uint32_t saved_;
};

// What ReleaseTextures handed to the deferred release lists.
struct Handed {
  uint32_t list;
  d3d::BaseTexture* texture;
};
std::vector<Handed> gHanded;
// Only notes the call and does not release the texture, so a test that installs it has to release
// what was handed over. The order in gHanded is the order of the calls.
void RecordHandOver(uint32_t list, d3d::BaseTexture* texture) { gHanded.push_back({list, texture}); }

// Gives each test one fresh texture object and takes it away afterwards. A test that deletes the
// object itself must set the pointer to null, or TearDown would delete it a second time.
class TextureObjectTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    object = AllocRenderItem();
    ASSERT_NE(object, nullptr);
    gHanded.clear();
  }
  void TearDown() override {
    // The hook goes first, so the release below takes the normal path. With RecordHandOver still
    // installed the textures would only be noted and never released.
    SetTextureReleaseAppend(nullptr);
    if (object) {
      object->ReleaseTextures();
      TextureObjectDelete(object, 1);
    }
    RenderWorld::TearDown();
  }

  std::vector<d3d::RecordedCall> Replay() {
    // Clearing first leaves only the calls made by the replay itself, without the texture
    // creations of the test's own preparation.
    sink->Clear();
    ReplayRecorded();
    return Calls();
  }

  // The object built with a cube and a volume texture and a flat one
  // wrapped: the three in the order of their release lists (2D, cube,
  // volume).
  std::array<d3d::BaseTexture*, 3> HoldOneOfEachKind() {
    // The three textures sit in separate fields, so a later one does not push out an earlier one.
    // The object's kind ends as volume, from the last build, since wrapping does not change it.
    std::vector<uint8_t> cube = Container(d3dx::container::kKindCube, 2, 2, 1);
    std::vector<uint8_t> volume = Container(d3dx::container::kKindVolume, 2, 2, 2);
    object->BuildTextureFromImage(0, cube.data(), uint32_t(cube.size()), kTextureKindCube);
    object->BuildTextureFromImage(0, volume.data(), uint32_t(volume.size()), kTextureKindVolume);
    d3d::Texture* flat = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
    object->WrapTexture(0, flat, nullptr);
    return {flat, object->cubeTexture, object->volumeTexture};
  }

  static std::vector<uint8_t> Png(uint32_t w, uint32_t h) {
    // The product is taken in size_t so that it cannot wrap at 32 bits. Every pixel has the same
    // value because the tests look at sizes and kinds, not at the picture.
    return fixtures::WritePng(w, h, std::vector<uint32_t>(size_t(w) * h, 0xFF336699u));
  }
  static std::vector<uint8_t> Container(uint16_t kind, uint32_t w, uint32_t h, uint32_t d) {
    fixtures::TextureContainerSpec recipe;
    recipe.kind = kind;
    recipe.width = w;
    recipe.height = h;
    recipe.depth = d;
    recipe.format = d3d::kFormatA8R8G8B8;
    return fixtures::WriteTextureContainer(recipe);
  }

  ScopedMipLevels mipLevels;
  TextureObject* object = nullptr;
};

TEST_F(TextureObjectTest, ANewObjectIsEmpty) {
  EXPECT_EQ(object->index, -1);
  EXPECT_EQ(object->spareWord, -1);
  EXPECT_EQ(object->texture2D, nullptr);
  EXPECT_EQ(object->cubeTexture, nullptr);
  EXPECT_EQ(object->volumeTexture, nullptr);
  // The or of the four sizes is 0 only when each of them is 0.
  EXPECT_EQ(object->textureWidth | object->textureHeight | object->imageWidth | object->imageHeight, 0u);
  EXPECT_EQ(object->kind, 0u);
  for (char c : object->name) EXPECT_EQ(c, 0);
  EXPECT_EQ(object->GetTexture(), nullptr);
}

// One creation per kind, from the file: the texture lands in the field of
// its kind with the mip-level setting as its level count.
TEST_F(TextureObjectTest, ImageFilesBecomeTheTextureOfTheirKind) {
  using namespace d3dx::container;
  // The 6 by 3 picture is no power of two in either direction and must keep its size, without
  // rounding up to 8 by 4.
  const struct {
    std::vector<uint8_t> file;
    uint32_t kind;
    Op op;
    uint32_t width, height;
  } cases[] = {
      {Png(6, 3), kTextureKind2D, Op::CreateTexture, 6, 3},
      {Container(kKind2D, 8, 4, 1), kTextureKind2D, Op::CreateTexture, 8, 4},
      {Container(kKindCube, 4, 4, 1), kTextureKindCube, Op::CreateCubeTexture, 4, 4},
      {Container(kKindVolume, 4, 2, 8), kTextureKindVolume, Op::CreateVolumeTexture, 4, 2},
  };
  SetImageTextureMipLevels(3);
  for (const auto& c : cases) {
    TextureObject* t = AllocRenderItem();
    ASSERT_NE(t, nullptr);
    // Cleared for each case, so the one expected operation is the creation of this case and not
    // one left from the case before.
    sink->Clear();
    t->BuildTextureFromImage(12, c.file.data(), uint32_t(c.file.size()), c.kind);
    auto calls = Calls();
    ASSERT_EQ(Ops(calls), std::vector<Op>{c.op});
    EXPECT_EQ(t->index, 12);
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->textureWidth, c.width);
    EXPECT_EQ(t->textureHeight, c.height);
    EXPECT_EQ(t->imageWidth, c.width);
    EXPECT_EQ(t->imageHeight, c.height);
    d3d::BaseTexture* made = t->GetTexture();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->levels, 3u);
    // These three compare truth values: the texture must be in the field of its own kind and must
    // not be in the other two. For a cube the middle line reads true == true and its neighbours
    // false == false.
    EXPECT_EQ(made == t->texture2D, c.kind == kTextureKind2D);
    EXPECT_EQ(made == t->cubeTexture, c.kind == kTextureKindCube);
    EXPECT_EQ(made == t->volumeTexture, c.kind == kTextureKindVolume);
    t->ReleaseTextures();
    TextureObjectDelete(t, 1);
  }
}

// A file that is not one of the kind asked for makes no texture: sizes 0,
// id and kind stored, and every later operation does nothing for it.
TEST_F(TextureObjectTest, AFileThatCannotBeReadMakesNoTexture) {
  // Half of a valid PNG still starts with the right signature, so this case gets further than the
  // five loose bytes, which fail at the start.
  std::vector<uint8_t> png = Png(4, 4);
  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  const struct {
    std::vector<uint8_t> file;
    uint32_t kind;
  } cases[] = {
      {cut, kTextureKind2D},
      {{1, 2, 3, 4, 5}, kTextureKind2D},
      {{}, kTextureKind2D},
      {png, kTextureKindCube},  // a PNG is no cube
      {Container(d3dx::container::kKindCube, 4, 4, 1), kTextureKindVolume},
      {png, 3},  // no such kind: nothing is asked of the library
  };
  for (const auto& c : cases) {
    TextureObject* t = AllocRenderItem();
    sink->Clear();
    // For the empty file the size is 0 and data() may be null, so the build has to cope with both.
    t->BuildTextureFromImage(4, c.file.data(), uint32_t(c.file.size()), c.kind);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(t->GetTexture(), nullptr);
    EXPECT_EQ(t->index, 4);
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->textureWidth | t->textureHeight | t->imageWidth | t->imageHeight, 0u);
    // The sink is not cleared again after the build, so the last check for no calls covers all of
    // these operations as well.
    t->SetTextureOnSampler(0);
    EXPECT_EQ(t->LockTextureBits(), nullptr);
    t->UnlockTexture();
    t->WaitTextureIdle(0);
    t->ReleaseTextures();
    EXPECT_TRUE(Calls().empty());
    TextureObjectDelete(t, 1);
  }
}

TEST_F(TextureObjectTest, GetTextureTakesTwoDThenVolumeThenCube) {
  std::vector<uint8_t> cube = Container(d3dx::container::kKindCube, 2, 2, 1);
  object->BuildTextureFromImage(0, cube.data(), uint32_t(cube.size()), kTextureKindCube);
  ASSERT_NE(object->cubeTexture, nullptr);
  EXPECT_EQ(object->GetTexture(), object->cubeTexture);

  TextureObject* volume = AllocRenderItem();
  std::vector<uint8_t> file = Container(d3dx::container::kKindVolume, 2, 2, 2);
  volume->BuildTextureFromImage(0, file.data(), uint32_t(file.size()), kTextureKindVolume);
  ASSERT_NE(volume->volumeTexture, nullptr);
  EXPECT_EQ(volume->GetTexture(), volume->volumeTexture);
  d3d::Texture* flat = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  // Wrapping fills only the 2D field and the volume texture stays where it was. The object now
  // holds both, and GetTexture changes its answer from the volume texture to the flat one.
  volume->WrapTexture(2, flat, nullptr);
  EXPECT_EQ(volume->GetTexture(), flat);
  EXPECT_EQ(volume->Get2DTexture(), flat);
  volume->ReleaseTextures();
  TextureObjectDelete(volume, 1);
}

TEST_F(TextureObjectTest, WrappingKeepsTheSizesUnlessGivenNew) {
  d3d::Texture* a = Device()->CreateTexture(16, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  // The given sizes are stored as they are, for the texture and for the image, although the
  // texture itself is 16 by 8.
  const uint32_t sizes[3] = {640, 360, 0};
  object->WrapTexture(7, a, sizes);
  EXPECT_EQ(object->index, 7);
  EXPECT_EQ(object->texture2D, a);
  EXPECT_EQ(object->textureWidth, 640u);
  EXPECT_EQ(object->imageHeight, 360u);
  // The same texture is wrapped again, so no reference is lost. With null sizes the earlier 640 by
  // 360 stay, and the texture is not asked for its own.
  object->WrapTexture(8, a, nullptr);
  EXPECT_EQ(object->index, 8);
  EXPECT_EQ(object->imageWidth, 640u);
  EXPECT_EQ(object->textureHeight, 360u);
}

TEST_F(TextureObjectTest, AnEmptyTextureFollowsItsDescriptionAndTheMipLevelSetting) {
  SetImageTextureMipLevels(4);
  // The words are index, width, height, format, one that shows up in none of the checked values,
  // and usage. The 99 makes it visible if that word were passed on. The level count is not in the
  // description: the 4 in the call comes from the setting.
  const uint32_t description[6] = {5, 64, 32, d3d::kFormatD24S8, 99, 7};
  object->CreateEmptyTexture(description);
  auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{64, 32, 4, 7, d3d::kFormatD24S8, 0, 0,
                                                  d3d::kResourceTypeTexture, PtrArg(object->texture2D)}));
  EXPECT_EQ(object->index, 5);
  EXPECT_EQ(object->textureWidth, 64u);
  EXPECT_EQ(object->imageHeight, 32u);
}

TEST_F(TextureObjectTest, TheSamplerGetsTheTextureOfTheObjectsKind) {
  std::vector<uint8_t> cube = Container(d3dx::container::kKindCube, 2, 2, 1);
  object->BuildTextureFromImage(0, cube.data(), uint32_t(cube.size()), kTextureKindCube);
  d3d::Texture* flat = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  object->WrapTexture(0, flat, nullptr);  // the kind stays cube
  sink->Clear();
  // The choice goes by kind and not by the order GetTexture uses, which would give the flat
  // texture here. After the kind is set to 2D the same object binds the flat one.
  object->SetTextureOnSampler(5);
  auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{5, PtrArg(object->cubeTexture), d3d::SamplerMask(5)}));
  EXPECT_EQ(Device()->BoundTexture(5), object->cubeTexture);
  // An unknown kind makes no device call at all, so it does not unbind the sampler either.
  object->kind = 3;
  sink->Clear();
  object->SetTextureOnSampler(5);
  EXPECT_TRUE(Calls().empty());
  object->kind = kTextureKind2D;
  object->SetTextureOnSampler(1);
  EXPECT_EQ(Device()->BoundTexture(1), flat);
}

// A type-34 record naming a texture object replays as its SetTextureOnSampler.
TEST_F(TextureObjectTest, ATypeThirtyFourRecordSetsTheTextureOnItsSampler) {
  d3d::Texture* flat = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  object->WrapTexture(0, flat, nullptr);
  HandleRef ref{};
  RegisterRenderItem(&ref, object);
  ASSERT_EQ(GetRendererArrayEntry(&ref), object);
  EmitCallObject(gTextureScratch, &ref, 3);
  auto calls = Replay();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, Op::SetTexture);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{3, PtrArg(flat), d3d::SamplerMask(3)}));
  // The textures are released while the object still exists, because the next call deletes it. The
  // pointer is then cleared so that TearDown leaves it alone.
  object->ReleaseTextures();
  DestroyRenderItemRef(&ref);  // deletes the object
  object = nullptr;
}

TEST_F(TextureObjectTest, LockingReachesLevelZeroOfTheTwoDTexture) {
  const uint32_t description[6] = {0, 16, 4, d3d::kFormatA8R8G8B8, 0, 0};
  object->CreateEmptyTexture(description);
  sink->Clear();
  // The byte written here is read back through the second lock, which must return the same
  // address. That shows both ways of locking reach the same level.
  auto* bits = static_cast<uint8_t*>(object->LockTextureBits());
  ASSERT_NE(bits, nullptr);
  bits[0] = 0x5A;
  object->UnlockTexture();
  d3d::LockedRect rect;
  object->LockTextureRect(&rect, 0x10);
  // A row is 16 pixels of 4 bytes, so the pitch is 64 bytes.
  EXPECT_EQ(rect.pitch, 16 * 4);
  EXPECT_EQ(rect.bits, bits);
  EXPECT_EQ(static_cast<uint8_t*>(rect.bits)[0], 0x5A);
  // A count of 1 and not 2 also shows that the first UnlockTexture really ended the first lock.
  EXPECT_EQ(object->texture2D->lockCount, 1u);
  object->UnlockTexture();
  EXPECT_EQ(object->texture2D->lockCount, 0u);
  // Nothing is locked by this call, so no unlock follows it. The list of operations below would
  // show an extra LockRect otherwise.
  object->LockTextureRect(nullptr, 0);  // no record: nothing
  object->WaitTextureIdle(1);           // flag set: no wait
  object->WaitTextureIdle(0);
  auto calls = Calls();
  ASSERT_EQ(Ops(calls), (std::vector<Op>{Op::LockRect, Op::UnlockRect, Op::LockRect, Op::UnlockRect,
                                         Op::BlockUntilNotBusy}));
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{PtrArg(object->texture2D), 0, 0, 0}));
  // Argument 3 carries the lock flags: 0x10 as passed to LockTextureRect, and 0 for
  // LockTextureBits above.
  EXPECT_EQ(calls[2].Arg(3), 0x10u);
}

TEST_F(TextureObjectTest, ReleasingHandsEachTextureToItsListOnce) {
  SetTextureReleaseAppend(&RecordHandOver);
  const std::array<d3d::BaseTexture*, 3> held = HoldOneOfEachKind();
  sink->Clear();
  object->ReleaseTextures();
  ASSERT_EQ(gHanded.size(), 3u);
  const uint32_t lists[3] = {kReleaseList2D, kReleaseListCube, kReleaseListVolume};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gHanded[size_t(i)].list, lists[i]);
    EXPECT_EQ(gHanded[size_t(i)].texture, held[i]);
  }
  EXPECT_EQ(object->GetTexture(), nullptr);
  EXPECT_TRUE(Calls().empty());  // the render thread releases them later
  // The first release cleared the three fields, so a second one finds nothing and the count stays
  // at 3. Without that a texture would be released twice.
  object->ReleaseTextures();
  EXPECT_EQ(gHanded.size(), 3u);
  // The recording hook released nothing, so the references are still held here and have to be
  // given back.
  for (d3d::BaseTexture* t : held) Device()->Release(t);
}

TEST_F(TextureObjectTest, WithoutAQueueTheTexturesAreReleasedAtOnce) {
  // The pointer is put back at the end because TearDown runs with the global as the test leaves
  // it.
  DeferredReleaseQueue* saved = gDeferredReleaseQueue;
  gDeferredReleaseQueue = nullptr;
  d3d::Texture* flat = Device()->CreateTexture(8, 8, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  object->WrapTexture(0, flat, nullptr);
  sink->Clear();
  object->ReleaseTextures();
  auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, Op::Release);
  EXPECT_EQ(calls[0].Arg(0), PtrArg(flat));
  EXPECT_EQ(object->texture2D, nullptr);
  gDeferredReleaseQueue = saved;
}

// With the render thread's release queue in place, each texture goes to its
// list (2D, cube, volume) and is released only when the render thread drains.
TEST_F(TextureObjectTest, WithAQueueEachTextureWaitsInItsList) {
  const std::array<d3d::BaseTexture*, 3> held = HoldOneOfEachKind();
  DeferredReleaseQueue* saved = gDeferredReleaseQueue;
  {
    // The test never assigns this queue to the global, yet ReleaseTextures finds it, so
    // constructing it is enough to put it in place. The inner scope ends it before the saved
    // pointer is restored, which makes the saved value the last one written.
    DeferredReleaseQueue queue;
    sink->Clear();
    object->ReleaseTextures();
    EXPECT_TRUE(Calls().empty());
    const uint32_t lists[3] = {kReleaseList2D, kReleaseListCube, kReleaseListVolume};
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(queue.lists[lists[i]].size(), 1u) << "list " << lists[i];
      EXPECT_EQ(queue.lists[lists[i]][0].item, static_cast<d3d::Resource*>(held[i]));
    }
    // The drain returns how many textures it released, one from each list. The calls must follow
    // the order 2D, cube, volume, whatever order the textures were created in.
    EXPECT_EQ(DrainReleaseLists(&queue), 3u);
    std::vector<uint64_t> released;
    for (const auto& call : Calls())
      if (call.op == Op::Release) released.push_back(call.Arg(0));
    EXPECT_EQ(released, (std::vector<uint64_t>{PtrArg(held[0]), PtrArg(held[1]), PtrArg(held[2])}));
  }
  gDeferredReleaseQueue = saved;
}

TEST(RenderItemHeaderTest, ClearingOverwritesAllFourWords) {
  // No word starts with its expected value, so one that was skipped would fail its check. The
  // first must end as 1 and the others as 0.
  RenderItemHeader header{{0xDEADBEEFu, 5, 6, 7}};
  ClearRenderItemHeader(&header);
  EXPECT_EQ(header.words[0], 1u);
  EXPECT_EQ(header.words[1], 0u);
  EXPECT_EQ(header.words[2], 0u);
  EXPECT_EQ(header.words[3], 0u);
}

// Needs heaps but no device, so it does not build on RenderWorld. The heaps are made anew for each
// test, and one that was filled up does not reach the next.
class RenderItemAllocationTest : public ::testing::Test {
 protected:
  engine_test::FillableHeaps heaps;
};

TEST_F(RenderItemAllocationTest, ItemsComeConstructedFromEitherEndOfTheHeap) {
  SetHeapAllocMode(0);  // by bytes, from the bottom
  // The getter reads back the opposite of what was set: 0 gives 1 here, and 1 gives 0 below.
  ASSERT_EQ(HeapAllocMode(), 1u);
  TextureObject* bottom = AllocRenderItem();
  SetHeapAllocMode(1);  // by units, from the top
  ASSERT_EQ(HeapAllocMode(), 0u);
  TextureObject* top = AllocRenderItem();
  SetHeapAllocMode(0);
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_LT(bottom, top);
  for (TextureObject* t : {bottom, top}) {
    // Both blocks belong to heap 0: the mode changes the end they are taken from, not the heap.
    // Both are also deleted in mode 0, though the second was allocated in mode 1.
    EXPECT_EQ(HeapIndexOfBlock(t), 0u);
    EXPECT_EQ(t->index, -1);
    EXPECT_EQ(t->spareWord, -1);
    EXPECT_EQ(t->GetTexture(), nullptr);
    TextureObjectDelete(t, 1);
  }
}

TEST_F(RenderItemAllocationTest, AnExhaustedHeapGivesNoItem) {
  heaps.Exhaust();
  EXPECT_EQ(AllocRenderItem(), nullptr);
  heaps.Refill();
  // The same call works again once there is room, so a failed allocation leaves nothing behind
  // that blocks later ones.
  TextureObject* t = AllocRenderItem();
  EXPECT_NE(t, nullptr);
  TextureObjectDelete(t, 1);
}

// ---------------------------------------------------------------------------
// Creation records.

class CreationRecordTest : public TextureObjectTest {};

TEST_F(CreationRecordTest, TypeFiftySevenCreatesUnderTheRecordsHeapAndRestoresTheThreads) {
  d3d::Texture* made = nullptr;
  // The record holds the address of made, which therefore has to outlive the replay. The pointer
  // starts at byte 36 and the next field at 44, which leaves it eight bytes.
  RawRecord(57, 2, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 256);
    StoreRecordU32(r, 20, 128);
    StoreRecordU32(r, 24, 3);  // levels
    StoreRecordU32(r, 28, 1);  // usage
    StoreRecordU32(r, 32, d3d::kFormatA8R8G8B8);
    StoreRecordPtr(r, 36, &made);
    StoreRecordU32(r, 44, 2);  // heap category
  });
  // Both thread settings are given values the record does not ask for: heap 1 against its category
  // 2, and allocation from the top. If the replay failed to put them back, the two checks after it
  // would see the difference.
  SetThreadHeap(1);
  SetAllocFromTop();
  auto calls = Replay();
  EXPECT_EQ(GetThreadHeap(), 1u);
  EXPECT_EQ(GetThreadAllocFromTop(), 1u);
  // The thread is put back to its usual state before the assertions that can end the test.
  ClearAllocFromTop();
  SetThreadHeap(0);
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{256, 128, 3, 1, d3d::kFormatA8R8G8B8, 0, 0,
                                                  d3d::kResourceTypeTexture, PtrArg(made)}));
  // This record gives a bare texture with no object to own it, so the test releases it directly.
  Device()->Release(made);
}

TEST_F(CreationRecordTest, TypeFiftyEightMakesAnObjectWithItsLevelsAndPutsTheSettingBack) {
  // The setting is 6 and the record asks for 2 levels. The creation call must show the 2 and the
  // setting must read 6 again afterwards, so the record's count holds only for its own texture.
  SetImageTextureMipLevels(6);
  TextureObject* made = nullptr;
  RawRecord(58, 2, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 320);
    StoreRecordU32(r, 20, 180);
    StoreRecordU32(r, 24, 2);  // levels
    StoreRecordU32(r, 28, 1);  // usage
    StoreRecordU32(r, 32, d3d::kFormatD24S8);
    StoreRecordPtr(r, 36, &made);
  });
  auto calls = Replay();
  EXPECT_EQ(GetImageTextureMipLevels(), 6u);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{320, 180, 2, 1, d3d::kFormatD24S8, 0, 0,
                                                  d3d::kResourceTypeTexture, PtrArg(made->texture2D)}));
  // The record has no field for an index, and the object gets 0 and not the -1 of a new one.
  EXPECT_EQ(made->index, 0);
  EXPECT_EQ(made->textureWidth, 320u);
  EXPECT_EQ(made->imageHeight, 180u);
  made->ReleaseTextures();
  TextureObjectDelete(made, 1);
}

// Mended: with no object allocated the replay makes no texture (there is
// nothing to make it on) and says so with a null result.
TEST_F(CreationRecordTest, TypeFiftyEightOnAnExhaustedHeapWritesNullAndMakesNothing) {
  SetImageTextureMipLevels(6);
  TextureObject* made = object;  // any non-null value
  RawRecord(58, 2, [&](uint8_t* r) {
    StoreRecordU32(r, 16, 32);
    StoreRecordU32(r, 20, 32);
    StoreRecordU32(r, 24, 2);
    StoreRecordU32(r, 32, d3d::kFormatA8R8G8B8);
    StoreRecordPtr(r, 36, &made);
  });
  // The replay allocates on the thread's current heap: heap 1, filled.
  SetThreadHeap(1);
  std::vector<void*> held;
  // The large blocks take most of the heap quickly and the smaller ones fill the gaps that remain.
  // When the loop ends not even 16 bytes can be had, so the object cannot be allocated.
  for (uint32_t size : {65536u, 4096u, 256u, 16u})
    while (void* block = AllocHeapBlock(size, kAllocPlain)) held.push_back(block);
  auto calls = Replay();
  // The blocks are freed and the thread's heap is set back before the checks, so the heap is
  // usable again whatever they find.
  for (void* block : held) HeapFree(block, kAllocPlain);
  SetThreadHeap(0);
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(calls.empty());
  // The level setting must survive the failing path as well, or later textures would be made with
  // the record's 2 levels.
  EXPECT_EQ(GetImageTextureMipLevels(), 6u);
}

}  // namespace
