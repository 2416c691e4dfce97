// The Direct3D stand-in's texture side: texel layouts, cube and volume
// textures, locking over the host-side texels, binding and release.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sdk/d3d/recording_device.h"
#include "sdk/d3d/texel_layout.h"

namespace {

using namespace d3d;

// Texture formats by their low six bits (the stand-in reads nothing else).
constexpr uint32_t kFormat8 = 2;
constexpr uint32_t kFormat565 = 4;
// The full format words in the table below reduce to these values: 0x1A200052 & 0x3F is 18, so it
// takes the DXT1 layout, and 0x1A200054 gives 20, the DXT5 one.
constexpr uint32_t kTextureFormatDxt1 = 18;
constexpr uint32_t kTextureFormatDxt5 = 20;
constexpr uint32_t kFormat64 = 26;
constexpr uint32_t kFormat128 = 35;
constexpr uint32_t kFormatUnlisted = 63;

// Each level halves the size, rounding down but never below one. 7 x 5 at level 1 is 3 x 2, so
// two-byte texels give a pitch of 6 and 2 rows. Block formats then round up to whole 4 x 4 blocks:
// 6 x 6 in DXT1 is 2 x 2 blocks of 8 bytes, so pitch 16 and 2 rows.
TEST(TexelLayoutTest, RowsOfBlocksPerFormatAndLevel) {
  const struct {
    uint32_t format;
    uint32_t width, height, level;
    // The pitch is in bytes. Rows are rows of blocks for the DXT formats and rows of texels for
    // the others.
    uint64_t pitch, rows;
  } cases[] = {
      {kFormatA8R8G8B8, 16, 8, 0, 64, 8},
      {kFormatA8R8G8B8, 16, 8, 3, 8, 1},  // 2 x 1
      {kFormatA8R8G8B8, 16, 8, 9, 4, 1},  // far below the chain: one texel
      {kFormatD24S8, 10, 3, 0, 40, 3},
      {kFormat8, 7, 5, 0, 7, 5},
      {kFormat565, 7, 5, 1, 6, 2},  // 3 x 2
      {kTextureFormatDxt1, 16, 8, 0, 32, 2},
      {kTextureFormatDxt1, 6, 6, 0, 16, 2},  // partial blocks count whole
      {kTextureFormatDxt1, 16, 8, 3, 8, 1},  // a 2 x 1 level still takes one block
      {kTextureFormatDxt5, 16, 8, 0, 64, 2},
      {kFormat64, 3, 1, 0, 24, 1},
      {kFormat128, 3, 1, 0, 48, 1},
      {0x1A200100u | kTextureFormatDxt1, 16, 8, 0, 32, 2},  // the high bits do not matter
      {kFormatUnlisted, 5, 2, 0, 20, 2},                    // unknown: four bytes per texel
      // The formats the post effects and the character skin create.
      {0x18280086u, 16, 8, 1, 32, 4},  // linear A8R8G8B8
      {0x28280186u, 16, 8, 0, 64, 8},
      {0x2DA2ABA4u, 64, 64, 0, 256, 64},     // one 32-bit float
      {0x1A200052u, 1024, 512, 2, 512, 32},  // level 2: 256 x 128
      {0x1A200054u, 1024, 512, 2, 1024, 32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelRowPitch(c.format, c.width, c.level), c.pitch) << c.format << " " << c.width;
    EXPECT_EQ(LevelBlockRows(c.format, c.height, c.level), c.rows) << c.format << " " << c.height;
    EXPECT_EQ(LevelSliceBytes(c.format, c.width, c.height, c.level), c.pitch * c.rows);
  }
  // An unlisted format still gets a usable four-byte layout, so its sizes look like those of
  // A8R8G8B8; only the known flag tells the two apart.
  EXPECT_TRUE(FormatTexelLayout(kFormatA8R8G8B8).known);
  EXPECT_FALSE(FormatTexelLayout(kFormatUnlisted).known);
  EXPECT_TRUE(FormatTexelLayout(0x2DA2ABA4u).known);
  // Nearly 2^64 texels of 16 bytes each do not fit in 64 bits. The result saturates instead of
  // wrapping round to a small size that would pass for a real one.
  EXPECT_EQ(LevelSliceBytes(kFormat128, 0xFFFFFFFFu, 0xFFFFFFFFu, 0), UINT64_MAX);  // beyond 64 bits
}

// The largest of the three dimensions sets the length: 16, 8, 4, 2, 1 makes five levels, and a
// depth of 32 outweighs a 4 x 4 face to make six. Sizes of zero count as one texel.
TEST(TexelLayoutTest, ChainsEndAtOneTexel) {
  EXPECT_EQ(FullMipChainLength(16, 8, 1), 5u);
  EXPECT_EQ(FullMipChainLength(1, 1, 1), 1u);
  EXPECT_EQ(FullMipChainLength(3, 1, 1), 2u);
  EXPECT_EQ(FullMipChainLength(4, 4, 32), 6u);
  EXPECT_EQ(FullMipChainLength(0, 0, 0), 1u);
  EXPECT_EQ(ResolvedLevelCount(0, 16, 8, 1), 5u);  // 0 asks for the full chain
  EXPECT_EQ(ResolvedLevelCount(3, 16, 8, 1), 3u);
  // A request beyond the chain is cut to the full chain, not refused.
  EXPECT_EQ(ResolvedLevelCount(99, 16, 8, 1), 5u);
}

class TextureDeviceTest : public ::testing::Test {
 protected:
  // Must stay declared before the device, which is constructed from it; members are initialised in
  // declaration order.
  std::shared_ptr<MemoryTraceSink> sink = std::make_shared<MemoryTraceSink>();
  RecordingDevice device{sink};
};

// Library memory calls as the title's routines would see them.
struct LibraryCall {
  char what;  // 'a' alloc, 'f' free, 's' size
  // Recorded for allocations only; frees and size queries leave it 0.
  DWORD size;
  DWORD attributes;
  // The block handed out by an allocation, or the one passed in to a free or size query.
  void* block;
};
// Global because the routines are plain functions with no context argument. SetUp empties it, so
// each test's indices start at 0.
std::vector<LibraryCall> gLibraryCalls;
// Allocates first, since the record needs the pointer that came back. Real memory comes from the
// default routine, so the device can use the block normally.
void* NoteAlloc(DWORD size, DWORD attributes) {
  void* block = XMemAllocDefault(size, attributes);
  gLibraryCalls.push_back({'a', size, attributes, block});
  return block;
}
void NoteFree(void* block, DWORD attributes) {
  gLibraryCalls.push_back({'f', 0, attributes, block});
  XMemFreeDefault(block, attributes);
}
DWORD NoteSize(void* block, DWORD attributes) {
  gLibraryCalls.push_back({'s', 0, attributes, block});
  return XMemSizeDefault(block, attributes);
}

class LibraryMemoryTest : public TextureDeviceTest {
 protected:
  void SetUp() override {
    gLibraryCalls.clear();
    // Static, so the table is still there after SetUp returns.
    static constexpr XMemRoutines kRoutines = {NoteAlloc, NoteFree, NoteSize};
    XMemSetRoutines(&kRoutines);
  }
  // Runs before the device member is destroyed, so what the device's destructor gives back is not
  // recorded in the list.
  void TearDown() override { XMemSetRoutines(nullptr); }
};

TEST_F(LibraryMemoryTest, TexelsComeFromPhysicalGraphicsMemoryAndGoBackOnRelease) {
  Texture* t = device.CreateTexture(16, 8, 2, 0, kFormatA8R8G8B8, 0, 0, 0);
  EXPECT_TRUE(gLibraryCalls.empty());  // texels are made on first use
  LockedRect a;
  // Only the locked level gets memory: 8 x 4 texels of four bytes are the 128 bytes expected
  // below, with nothing allocated for level 0.
  ASSERT_EQ(device.LockRect(t, 1, &a, nullptr, 0), kOk);  // 8 x 4
  ASSERT_EQ(gLibraryCalls.size(), 1u);
  // A copy, not a reference: the free recorded at release may make the vector move its elements.
  const LibraryCall alloc = gLibraryCalls[0];
  EXPECT_EQ(alloc.what, 'a');
  EXPECT_EQ(alloc.size, 128u);
  EXPECT_EQ(alloc.block, a.bits);
  EXPECT_EQ((alloc.attributes >> 16) & 0xFF, 0x97u);  // the graphics allocator
  EXPECT_NE(alloc.attributes & 0x80000000u, 0u);      // physical
  EXPECT_NE(alloc.attributes & 0x40000000u, 0u);      // zeroed
  // The field holds a power of two: 2^12 is 4096.
  EXPECT_EQ((alloc.attributes >> 24) & 0xF, 12u);     // 4 KB aligned
  device.UnlockRect(t, 1);
  ASSERT_EQ(device.LockRect(t, 1, &a, nullptr, 0), kOk);
  EXPECT_EQ(gLibraryCalls.size(), 1u);  // the level keeps its block
  device.UnlockRect(t, 1);
  device.Release(t);
  ASSERT_EQ(gLibraryCalls.size(), 2u);
  EXPECT_EQ(gLibraryCalls[1].what, 'f');
  EXPECT_EQ(gLibraryCalls[1].block, alloc.block);
  // The free has to carry the attributes of the allocation, because they select the allocator the
  // block belongs to.
  EXPECT_EQ(gLibraryCalls[1].attributes, alloc.attributes);
}

TEST_F(LibraryMemoryTest, InlineVertexSpaceIsVirtualAndKeptWhileLargeEnough) {
  // Four vertices of 16 bytes make the 64-byte request checked below.
  void* first = device.BeginVertices(kPrimitiveQuadList, 4, 16);
  ASSERT_NE(first, nullptr);
  device.EndVertices();
  ASSERT_EQ(gLibraryCalls.size(), 1u);
  EXPECT_EQ(gLibraryCalls[0].what, 'a');
  EXPECT_EQ(gLibraryCalls[0].size, 64u);
  EXPECT_EQ(gLibraryCalls[0].attributes & 0x80000000u, 0u);  // virtual
  EXPECT_EQ((gLibraryCalls[0].attributes >> 16) & 0xFF, 0x97u);
  // A smaller request asks the block's size and keeps it, cleared again.
  std::memset(first, 0x55, 64);
  auto* second = static_cast<uint8_t*>(device.BeginVertices(kPrimitiveQuadList, 2, 16));
  EXPECT_EQ(second, first);
  // The memset filled the block with 0x55, so zeros at both ends of the 32 requested bytes show
  // that the reused space was cleared.
  EXPECT_EQ(second[0], 0);
  EXPECT_EQ(second[31], 0);
  device.EndVertices();
  ASSERT_EQ(gLibraryCalls.size(), 2u);
  EXPECT_EQ(gLibraryCalls[1].what, 's');
  // A request past the usable size takes a new block.
  ASSERT_NE(device.BeginVertices(kPrimitiveQuadList, 1024, 16), nullptr);
  device.EndVertices();
  // The five calls are the first allocation, one size query for each of the two later requests,
  // then the free and the new allocation. The old block goes back before the new one is taken, so
  // its contents are not carried over.
  ASSERT_EQ(gLibraryCalls.size(), 5u);
  EXPECT_EQ(gLibraryCalls[3].what, 'f');
  // The old pointer is only compared here; its memory has already been freed.
  EXPECT_EQ(gLibraryCalls[3].block, first);
  EXPECT_EQ(gLibraryCalls[4].what, 'a');
  EXPECT_EQ(gLibraryCalls[4].size, 16384u);
}

TEST_F(TextureDeviceTest, CubeAndVolumeTexturesAreTracedWithTheirShape) {
  CubeTexture* cube = device.CreateCubeTexture(32, 0, 1, kFormatA8R8G8B8, 0);
  VolumeTexture* volume = device.CreateVolumeTexture(8, 4, 2, 2, 0, kTextureFormatDxt1, 3);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, Op::CreateCubeTexture);
  // The trace keeps the level count as passed, 0, while the texture itself holds the resolved one:
  // 32 down to 1 is six levels. The created pointer comes last.
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{32, 0, 1, kFormatA8R8G8B8, 0, PtrArg(cube)}));
  EXPECT_EQ(calls[1].op, Op::CreateVolumeTexture);
  EXPECT_EQ(calls[1].args, (std::vector<uint64_t>{8, 4, 2, 2, 0, kTextureFormatDxt1, 3, PtrArg(volume)}));
  EXPECT_EQ(cube->kind(), ResourceKind::CubeTexture);
  EXPECT_EQ(cube->faces, kCubeFaceCount);
  EXPECT_EQ(cube->width, 32u);
  EXPECT_EQ(cube->height, 32u);
  EXPECT_EQ(cube->LevelCount(), 6u);
  EXPECT_EQ(volume->kind(), ResourceKind::VolumeTexture);
  EXPECT_EQ(volume->depth, 2u);
  EXPECT_EQ(volume->LevelCount(), 2u);
  device.Release(cube);
  device.Release(volume);
}

TEST_F(TextureDeviceTest, LockingAnswersTheLevelsTexelsAndKeepsThem) {
  // A level count of 0 asks for the full chain, five levels here, which is why level 2 can be
  // locked further down.
  Texture* t = device.CreateTexture(16, 8, 0, 0, kFormatA8R8G8B8, 0, 0, 0);
  LockedRect a;
  ASSERT_EQ(device.LockRect(t, 0, &a, nullptr, 0), kOk);
  EXPECT_EQ(a.pitch, 64);
  ASSERT_NE(a.bits, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(a.bits)[63], 0);  // new texels are zero
  std::memset(a.bits, 0x42, 64 * 8);
  EXPECT_EQ(t->lockCount, 1u);
  device.UnlockRect(t, 0);
  EXPECT_EQ(t->lockCount, 0u);
  device.UnlockRect(t, 0);  // an unlock too many stays at 0
  EXPECT_EQ(t->lockCount, 0u);

  LockedRect again, level2;
  ASSERT_EQ(device.LockRect(t, 0, &again, nullptr, 0), kOk);
  EXPECT_EQ(again.bits, a.bits);
  EXPECT_EQ(static_cast<uint8_t*>(again.bits)[64 * 8 - 1], 0x42);
  ASSERT_EQ(device.LockRect(t, 2, &level2, nullptr, 7), kOk);  // 4 x 2
  EXPECT_EQ(level2.pitch, 16);
  EXPECT_NE(level2.bits, a.bits);
  EXPECT_EQ(static_cast<uint8_t*>(level2.bits)[0], 0);

  // A rectangle starts at its first block.
  const Rect rect{4, 2, 8, 4};
  LockedRect part;
  ASSERT_EQ(device.LockRect(t, 0, &part, &rect, 0), kOk);
  // Two rows down at 64 bytes and four texels across at 4 bytes: 144 bytes into the level.
  EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(a.bits), 2 * 64 + 4 * 4);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.back().op, Op::LockRect);
  // The rectangle is traced by address, not by its coordinates.
  EXPECT_EQ(calls.back().args, (std::vector<uint64_t>{PtrArg(t), 0, PtrArg(&rect), 0}));
  device.Release(t);
}

TEST_F(TextureDeviceTest, BlockFormatsLockWholeBlocks) {
  Texture* t = device.CreateTexture(16, 8, 1, 0, kTextureFormatDxt1, 0, 0, 0);
  LockedRect whole, part;
  ASSERT_EQ(device.LockRect(t, 0, &whole, nullptr, 0), kOk);
  EXPECT_EQ(whole.pitch, 32);
  const Rect rect{4, 4, 8, 8};
  ASSERT_EQ(device.LockRect(t, 0, &part, &rect, 0), kOk);
  // Texel (4, 4) is the second block of the second block row: one pitch of 32 bytes plus one
  // 8-byte block.
  EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(whole.bits), 32 + 8);
  device.Release(t);
}

TEST_F(TextureDeviceTest, LocksOutsideTheTextureAreRefused) {
  Texture* t = device.CreateTexture(16, 8, 2, 0, kFormatA8R8G8B8, 0, 0, 0);
  CubeTexture* cube = device.CreateCubeTexture(4, 1, 0, kFormatA8R8G8B8, 0);
  LockedRect out;
  // Right and bottom are exclusive, so 17 is one texel too wide for level 0, and equal left and
  // right enclose nothing. The last rectangle would fit level 0 but not level 1, so bounds are
  // checked against the level being locked.
  const Rect outside{0, 0, 17, 8}, empty{3, 3, 3, 5}, negative{-1, 0, 4, 4}, lowerLevel{0, 0, 9, 4};
  EXPECT_EQ(device.LockRect(nullptr, 0, &out, nullptr, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockRect(t, 0, nullptr, nullptr, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockRect(t, 2, &out, nullptr, 0), kErrorInvalidCall);  // two levels: 0 and 1
  EXPECT_EQ(device.LockRect(t, 0, &out, &outside, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockRect(t, 0, &out, &empty, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockRect(t, 0, &out, &negative, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockRect(t, 1, &out, &lowerLevel, 0), kErrorInvalidCall);  // level 1 is 8 x 4
  EXPECT_EQ(device.LockCubeRect(cube, kCubeFaceCount, 0, &out, nullptr, 0), kErrorInvalidCall);
  EXPECT_EQ(t->lockCount, 0u);
  EXPECT_EQ(cube->lockCount, 0u);
  // Two creations and the eight refused locks above; the count is taken before the next creation
  // adds to it.
  EXPECT_EQ(sink->Size(), 2u + 8u);  // refused locks are traced all the same
  // A level larger than the stand-in keeps texels for.
  Texture* huge = device.CreateTexture(65536, 65536, 1, 0, kFormatA8R8G8B8, 0, 0, 0);
  // 65536 x 65536 x 4 bytes is 16 GB. Creation succeeds because texels are made on first use, so
  // the failure shows only at the lock.
  EXPECT_EQ(device.LockRect(huge, 0, &out, nullptr, 0), kErrorOutOfMemory);
  device.Release(huge);
  device.Release(cube);
  device.Release(t);
}

TEST_F(TextureDeviceTest, CubeFacesAndVolumeSlicesHaveTheirOwnTexels) {
  CubeTexture* cube = device.CreateCubeTexture(4, 1, 0, kFormatA8R8G8B8, 0);
  LockedRect faces[kCubeFaceCount];
  for (uint32_t f = 0; f < kCubeFaceCount; ++f) {
    ASSERT_EQ(device.LockCubeRect(cube, f, 0, &faces[f], nullptr, 0), kOk);
    EXPECT_EQ(faces[f].pitch, 16);
    std::memset(faces[f].bits, int(f + 1), 64);
  }
  // Read back only after all faces are written: if faces shared memory, the earlier ones would
  // show a later face's value.
  for (uint32_t f = 0; f < kCubeFaceCount; ++f) EXPECT_EQ(static_cast<uint8_t*>(faces[f].bits)[63], f + 1);
  for (uint32_t f = 0; f < kCubeFaceCount; ++f) device.UnlockCubeRect(cube, f, 0);
  EXPECT_EQ(cube->lockCount, 0u);

  VolumeTexture* volume = device.CreateVolumeTexture(8, 4, 4, 1, 0, kFormatA8R8G8B8, 0);
  LockedBox whole, part;
  ASSERT_EQ(device.LockBox(volume, 0, &whole, nullptr, 0), kOk);
  EXPECT_EQ(whole.rowPitch, 32);
  EXPECT_EQ(whole.slicePitch, 128);
  const Box box{2, 1, 4, 3, 1, 2};
  ASSERT_EQ(device.LockBox(volume, 0, &part, &box, 0), kOk);
  // The box lists left, top, right, bottom, front, back. One slice of 128, one row of 32 and two
  // texels of 4 bytes make 168.
  EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(whole.bits), 128 + 32 + 8);
  // The first box reaches past the depth of 4; the second has equal front and back and so holds no
  // slice.
  const Box deep{0, 0, 1, 1, 0, 5}, flat{0, 0, 1, 1, 2, 2};
  EXPECT_EQ(device.LockBox(volume, 0, &part, &deep, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockBox(volume, 0, &part, &flat, 0), kErrorInvalidCall);
  EXPECT_EQ(device.LockBox(volume, 1, &part, nullptr, 0), kErrorInvalidCall);
  // Two unlocks match the two locks that succeeded; the three refused ones were not counted.
  device.UnlockBox(volume, 0);
  device.UnlockBox(volume, 0);
  EXPECT_EQ(volume->lockCount, 0u);
  device.Release(cube);
  device.Release(volume);
}

TEST_F(TextureDeviceTest, AnyTextureKindBindsAndItsLastReleaseUnbindsIt) {
  CubeTexture* cube = device.CreateCubeTexture(4, 1, 0, kFormatA8R8G8B8, 0);
  VolumeTexture* volume = device.CreateVolumeTexture(4, 4, 4, 1, 0, kFormatA8R8G8B8, 0);
  device.SetTexture(2, cube, SamplerMask(2));
  device.SetTexture(3, volume, SamplerMask(3));
  EXPECT_EQ(device.BoundTexture(2), cube);
  EXPECT_EQ(device.BoundTexture(3), volume);
  auto calls = sink->Snapshot();
  // Entries 0 and 1 are the creations. Sampler masks count down from bit 31, so sampler 2 is bit
  // 29.
  EXPECT_EQ(calls[2].args, (std::vector<uint64_t>{2, PtrArg(cube), uint64_t(1) << 29}));
  device.Release(cube);
  // Being bound does not keep a texture alive: releasing the creator's reference is the last
  // release and empties the slot, leaving other slots alone.
  EXPECT_EQ(device.BoundTexture(2), nullptr);
  EXPECT_EQ(device.BoundTexture(3), volume);
  device.BlockUntilNotBusy(volume);
  EXPECT_EQ(sink->Snapshot().back().op, Op::BlockUntilNotBusy);
  device.Release(volume);
  EXPECT_EQ(device.BoundTexture(3), nullptr);
  EXPECT_EQ(SamplerMask(0), uint64_t(1) << 31);
  // A sampler past bit 0 has no mask bit and gives 0.
  EXPECT_EQ(SamplerMask(32), 0u);
}

}  // namespace
