// The graphics helper library's textures from image files in memory: PNG
// and the texture container, their levels, and files that make no texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "sdk/d3d/recording_device.h"
#include "sdk/d3dx/d3dx_data.h"
#include "sdk/d3dx/image_file.h"
#include "sdk/d3dx/texture_container.h"
#include "sdk/d3dx/texture_from_memory.h"
#include "tools/fixtures/texture_writer.h"

namespace {

using d3d::kFormatA8R8G8B8;
using d3dx::kDefault;
namespace container = d3dx::container;

// Serves both as a container's format word and as a requested format that differs from the PNG's
// A8R8G8B8.
constexpr uint32_t kImageFormatDxt1 = 18;  // by its low six bits

// The count is in texels, not bytes, and the caller must make sure that count * 4 bytes can be
// read. Copying with memcpy avoids any alignment demand on the byte pointer. The words come out in
// the host's byte order, so comparing them with 0xAARRGGBB constants relies on a little-endian
// host.
std::vector<uint32_t> Words(const uint8_t* bytes, size_t count) {
  std::vector<uint32_t> words(count);
  std::memcpy(words.data(), bytes, count * 4);
  return words;
}

// Leaves the recipe's texels unset. Tests built on it compare a texture with the bytes of the
// written file instead of with values of their own; the header test fills the texels in by hand.
fixtures::TextureContainerSpec ContainerRecipe(uint16_t kind, uint32_t w, uint32_t h, uint32_t d,
                                               uint32_t levels, uint32_t format = kFormatA8R8G8B8) {
  fixtures::TextureContainerSpec recipe;
  recipe.kind = kind;
  recipe.width = w;
  recipe.height = h;
  recipe.depth = d;
  recipe.levels = levels;
  recipe.format = format;
  return recipe;
}

// Each test gets a fresh device whose calls land in a sink the test can read, so a test can prove
// that a load created one texture or that it never reached the device. The three helpers fix the
// arguments the tests don't vary.
class ImageLoaderTest : public ::testing::Test {
 protected:
  // Only levels, colour key, width and format can be varied; the height is always taken from the
  // file. Passing 0 for levels asks for the full chain, which is 3 levels for a 4 x 2 image.
  d3d::HRESULT Load2D(const std::vector<uint8_t>& file, d3d::Texture** out, uint32_t levels = 1,
                      uint32_t colourKey = 0, uint32_t width = kDefault, uint32_t format = kDefault) {
    return d3dx::CreateTexture2DFromMemory(&device, file.data(), uint32_t(file.size()), width, kDefault,
                                           levels, 0, format, 0, d3dx::kFilterLinear, kDefault, colourKey,
                                           &info, nullptr, out);
  }
  // Asks for exactly one level whatever the file holds, which is why a cube file of two levels
  // yields a texture of one.
  d3d::HRESULT LoadCube(const std::vector<uint8_t>& file, d3d::CubeTexture** out) {
    return d3dx::CreateCubeTextureFromMemory(&device, file.data(), uint32_t(file.size()), kDefault, 1, 0,
                                             kDefault, 0, d3dx::kFilterLinear, kDefault, 0, &info, nullptr,
                                             out);
  }
  d3d::HRESULT LoadVolume(const std::vector<uint8_t>& file, d3d::VolumeTexture** out, uint32_t levels = 1) {
    return d3dx::CreateVolumeTextureFromMemory(&device, file.data(), uint32_t(file.size()), kDefault,
                                               kDefault, kDefault, levels, 0, kDefault, 0,
                                               d3dx::kFilterLinear, kDefault, 0, &info, nullptr, out);
  }

  // Must stay declared before the device: members are initialised in declaration order and the
  // device is built from this pointer.
  std::shared_ptr<d3d::MemoryTraceSink> sink = std::make_shared<d3d::MemoryTraceSink>();
  d3d::RecordingDevice device{sink};
  // Shared by the helpers and written by a load, so it has to be checked before the next load in
  // the same test.
  d3dx::ImageInfo info;
};

TEST_F(ImageLoaderTest, APngBecomesATwoDTextureOfItsTexels) {
  // The texels differ in every channel and in alpha, so swapped channels, flipped rows or colours
  // multiplied by their alpha would show.
  const std::vector<uint32_t> argb = {0xFF0000FFu, 0x80FF0000u, 0x00000000u,
                                      0x1200FF34u, 0xFFFFFFFFu, 0x7F102030u};
  const std::vector<uint8_t> file = fixtures::WritePng(3, 2, argb);
  d3d::Texture* t = nullptr;
  ASSERT_EQ(Load2D(file, &t), d3d::kOk);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 3u);
  EXPECT_EQ(t->height, 2u);
  EXPECT_EQ(t->format, kFormatA8R8G8B8);
  // Six words in one run equal the source list, so the rows of three texels are packed with no
  // padding between them.
  EXPECT_EQ(Words(t->LevelTexels(0, 0), 6), argb);
  EXPECT_EQ(info.width, 3u);
  EXPECT_EQ(info.height, 2u);
  EXPECT_EQ(info.depth, 1u);
  EXPECT_EQ(info.mipLevels, 1u);
  EXPECT_EQ(info.format, kFormatA8R8G8B8);
  EXPECT_EQ(info.resourceType, d3d::kResourceTypeTexture);
  EXPECT_EQ(info.imageFileFormat, uint32_t(d3dx::ImageFileFormat::Png));
  // Creation is the only call traced: filling in the texels does not appear in the trace.
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, d3d::Op::CreateTexture);
  // The creation arguments come first and the address of the new texture last, so a reader of the
  // trace can tie later calls to it.
  EXPECT_EQ(calls[0].args, (std::vector<uint64_t>{3, 2, 1, 0, kFormatA8R8G8B8, 0, 0,
                                                  d3d::kResourceTypeTexture, d3d::PtrArg(t)}));
  device.Release(t);
}

// The file's levels are copied face by face; levels below them come from
// a box filter over four-byte texels.
TEST_F(ImageLoaderTest, LowerLevelsAreTheRoundedMeansOfTheLevelAbove) {
  // 4 x 2: bytes per texel (b0, b1, b2, b3) little-endian in the word.
  const std::vector<uint32_t> argb = {0x00000000u, 0x04040404u, 0x10101010u, 0x20202020u,
                                      0x01010101u, 0x01010101u, 0x30303030u, 0x31313131u};
  // Each source word repeats one byte four times, so one sum checks all four channels. The first
  // texel tells rounding from truncation: 0 + 4 + 1 + 1 is 6, and 6 / 4 without the added 2 would
  // give 1.
  d3d::Texture* t = nullptr;
  ASSERT_EQ(Load2D(fixtures::WritePng(4, 2, argb), &t, 0), d3d::kOk);
  // The chain is 4 x 2, 2 x 1, 1 x 1. This has to stop the test on failure because levels 1 and 2
  // are read next.
  ASSERT_EQ(t->LevelCount(), 3u);
  // Level 1 (2 x 1): (0 + 4 + 1 + 1 + 2) / 4 = 2 and (16 + 32 + 48 + 49 + 2) / 4 = 36.
  EXPECT_EQ(Words(t->LevelTexels(0, 1), 2), (std::vector<uint32_t>{0x02020202u, 0x24242424u}));
  // Level 2 (1 x 1): (2 + 36 + 1) / 2 = 19.
  EXPECT_EQ(Words(t->LevelTexels(0, 2), 1), (std::vector<uint32_t>{0x13131313u}));
  device.Release(t);
}

// Takes a cube, a volume and a block-compressed 2D file in turn. The info record describes the
// file, while the texture describes what was asked for, and the two may differ in their level
// count.
TEST_F(ImageLoaderTest, ContainersKeepTheirKindLevelsAndFaces) {
  // A cube of two levels: face f, level l is its own run of the file.
  const fixtures::TextureContainerSpec cubeSpec = ContainerRecipe(container::kKindCube, 4, 4, 1, 2);
  const std::vector<uint8_t> cubeFile = fixtures::WriteTextureContainer(cubeSpec);
  d3d::CubeTexture* cube = nullptr;
  ASSERT_EQ(LoadCube(cubeFile, &cube), d3d::kOk);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(info.resourceType, d3d::kResourceTypeCubeTexture);
  EXPECT_EQ(info.mipLevels, 2u);
  EXPECT_EQ(info.imageFileFormat, uint32_t(d3dx::ImageFileFormat::TextureContainer));
  EXPECT_EQ(cube->LevelCount(), 1u);  // one level asked: the file's second is not taken
  // Both levels of a face lie together in the file, 64 + 16 = 80 bytes, so face 1 starts 80 bytes
  // after face 0. The second level counts in this stride although the texture doesn't take it.
  const size_t faceBytes = 4 * 4 * 4 + 2 * 2 * 4;
  // The 64 bytes compared are level 0 alone, 4 x 4 texels of four bytes.
  for (uint32_t f = 0; f < d3d::kCubeFaceCount; ++f)
    EXPECT_EQ(std::memcmp(cube->LevelTexels(f, 0), &cubeFile[container::kHeaderBytes + f * faceBytes], 64), 0)
        << f;
  device.Release(cube);

  // A volume of 4 x 2 x 8 with its full chain in the file.
  const std::vector<uint8_t> volumeFile =
      fixtures::WriteTextureContainer(ContainerRecipe(container::kKindVolume, 4, 2, 8, 4));
  // The greatest dimension, the depth of 8, sets the chain: 4 x 2 x 8, 2 x 1 x 4, 1 x 1 x 2 and 1
  // x 1 x 1. In A8R8G8B8 these take 256, 32, 8 and 4 bytes.
  d3d::VolumeTexture* volume = nullptr;
  ASSERT_EQ(LoadVolume(volumeFile, &volume, 0), d3d::kOk);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(info.depth, 8u);
  EXPECT_EQ(info.resourceType, d3d::kResourceTypeVolumeTexture);
  ASSERT_EQ(volume->LevelCount(), 4u);
  // Walks the levels in file order, largest first, each one starting where the one before it
  // ended.
  size_t offset = container::kHeaderBytes;
  for (uint32_t l = 0; l < 4; ++l) {
    const size_t bytes = size_t(volume->LevelBytes(l));
    EXPECT_EQ(std::memcmp(volume->LevelTexels(0, l), &volumeFile[offset], bytes), 0) << l;
    offset += bytes;
  }
  // After 300 texel bytes the walk ends exactly at the end of the file, so the level sizes leave
  // no gap and nothing over.
  EXPECT_EQ(offset, volumeFile.size());
  device.Release(volume);

  // A block format has no box filter: levels below the file's stay zero.
  d3d::Texture* dxt = nullptr;
  // The file holds one level but the full chain is asked for, so 8 x 8 gives four levels, of which
  // three have no source in the file.
  ASSERT_EQ(Load2D(fixtures::WriteTextureContainer(
                       ContainerRecipe(container::kKind2D, 8, 8, 1, 1, kImageFormatDxt1)),
                   &dxt, 0),
            d3d::kOk);
  ASSERT_EQ(dxt->LevelCount(), 4u);
  // Gives the zero checks below their meaning: were the file's own level zero as well, they could
  // not tell a filled level from an empty one.
  EXPECT_NE(dxt->LevelTexels(0, 0)[0], 0);
  for (uint32_t l = 1; l < 4; ++l) EXPECT_EQ(dxt->LevelTexels(0, l)[0], 0) << l;
  device.Release(dxt);
}

TEST_F(ImageLoaderTest, AColourKeyClearsTheTexelsOfItsColour) {
  // The last texel has the key's colour but another alpha, to show that the whole word is
  // compared.
  const std::vector<uint32_t> argb = {0xFFFF00FFu, 0xFF00FF00u, 0xFFFF00FFu, 0x80FF00FFu};
  const std::vector<uint8_t> file = fixtures::WritePng(2, 2, argb);
  d3d::Texture* keyed = nullptr;
  ASSERT_EQ(Load2D(file, &keyed, 1, 0xFFFF00FFu), d3d::kOk);
  // Texels 0 and 2 match the key and become 0 in all four channels, alpha included. 0x80FF00FF
  // stays because its alpha is 0x80 and not 0xFF.
  EXPECT_EQ(Words(keyed->LevelTexels(0, 0), 4), (std::vector<uint32_t>{0, 0xFF00FF00u, 0, 0x80FF00FFu}));
  d3d::Texture* plain = nullptr;
  ASSERT_EQ(Load2D(file, &plain, 1, 0), d3d::kOk);
  EXPECT_EQ(Words(plain->LevelTexels(0, 0), 4), argb);
  device.Release(keyed);
  device.Release(plain);
}

TEST_F(ImageLoaderTest, AskingForAnotherSizeOrFormatIsRefused) {
  const std::vector<uint8_t> file = fixtures::WritePng(4, 4, std::vector<uint32_t>(16, 0xFF000000u));
  // Starting from a non-null value proves that the failing load itself sets the output to null.
  // The pointer is never followed.
  d3d::Texture* t = reinterpret_cast<d3d::Texture*>(&info);  // any non-null value
  EXPECT_EQ(Load2D(file, &t, 1, 0, 8), d3d::kErrorInvalidCall);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(info.width, 4u);  // the file was read
  // The width is back at its default here, so the format alone causes the refusal.
  EXPECT_EQ(Load2D(file, &t, 1, 0, kDefault, kImageFormatDxt1), d3d::kErrorInvalidCall);
  // Both refusals came before any texture was created, so there is nothing to release up to here.
  EXPECT_TRUE(sink->Snapshot().empty());
  ASSERT_EQ(Load2D(file, &t, 1, 0, 4, kFormatA8R8G8B8), d3d::kOk);  // the file's own values
  device.Release(t);
  ASSERT_EQ(Load2D(file, &t, 1, 0, 0, 0), d3d::kOk);  // 0 also means "from the file"
  device.Release(t);
}

// Two kinds of failure are kept apart: a file of the wrong kind is invalid data, while a missing
// device or output pointer is an invalid call.
TEST_F(ImageLoaderTest, EachLoaderTakesOnlyItsKindAndNeedsADeviceAndAnOutput) {
  const std::vector<uint8_t> png = fixtures::WritePng(2, 2, std::vector<uint32_t>(4, 0));
  const std::vector<uint8_t> cube =
      fixtures::WriteTextureContainer(ContainerRecipe(container::kKindCube, 2, 2, 1, 1));
  const std::vector<uint8_t> volume =
      fixtures::WriteTextureContainer(ContainerRecipe(container::kKindVolume, 2, 2, 2, 1));
  d3d::Texture* t = nullptr;
  d3d::CubeTexture* c = nullptr;
  d3d::VolumeTexture* v = nullptr;
  EXPECT_EQ(Load2D(cube, &t), d3dx::kErrorInvalidData);
  EXPECT_EQ(Load2D(volume, &t), d3dx::kErrorInvalidData);
  EXPECT_EQ(LoadCube(png, &c), d3dx::kErrorInvalidData);
  EXPECT_EQ(LoadCube(volume, &c), d3dx::kErrorInvalidData);
  EXPECT_EQ(LoadVolume(png, &v), d3dx::kErrorInvalidData);
  EXPECT_EQ(LoadVolume(cube, &v), d3dx::kErrorInvalidData);
  EXPECT_TRUE(t == nullptr && c == nullptr && v == nullptr);
  // The PNG is a valid one, so the null device is all that can cause the error; the next call does
  // the same with the null output.
  EXPECT_EQ(d3dx::CreateTexture2DFromMemory(nullptr, png.data(), uint32_t(png.size()), kDefault, kDefault, 1,
                                            0, kDefault, 0, 0, 0, 0, nullptr, nullptr, &t),
            d3d::kErrorInvalidCall);
  EXPECT_EQ(d3dx::CreateTexture2DFromMemory(&device, png.data(), uint32_t(png.size()), kDefault, kDefault, 1,
                                            0, kDefault, 0, 0, 0, 0, nullptr, nullptr, nullptr),
            d3d::kErrorInvalidCall);
  // Covers all eight attempts above, since the sink is never emptied in between.
  EXPECT_TRUE(sink->Snapshot().empty());
}

// Takes the file by value and changes that copy, so one good file can serve many cases. The offset
// must leave four bytes inside the file, as nothing here checks it.
std::vector<uint8_t> WithLE32(std::vector<uint8_t> file, size_t offset, uint32_t value) {
  StoreLE32(&file[offset], value);
  return file;
}
// For the two 16-bit header fields, version and kind; a 32-bit store there would overwrite the
// neighbouring field too.
std::vector<uint8_t> WithLE16(std::vector<uint8_t> file, size_t offset, uint16_t value) {
  StoreLE16(&file[offset], value);
  return file;
}

// An array of characters and not a string literal, so there is no terminating zero and the search
// compares exactly four bytes.
constexpr uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};

// Every malformed file makes no texture through any loader and no call of
// the device.
TEST_F(ImageLoaderTest, MalformedFilesMakeNoTexture) {
  const std::vector<uint8_t> png = fixtures::WritePng(8, 8, std::vector<uint32_t>(64, 0xFF808080u));
  // One 4 x 4 level, so 64 texel bytes after a 32-byte header. The container cases below are
  // measured against these numbers.
  const std::vector<uint8_t> flat =
      fixtures::WriteTextureContainer(ContainerRecipe(container::kKind2D, 4, 4, 1, 1));
  const std::vector<uint8_t> cube =
      fixtures::WriteTextureContainer(ContainerRecipe(container::kKindCube, 4, 4, 1, 1));
  // A PNG's chunks: IHDR's checksum ends at byte 32; IDAT's data follows
  // its name.
  std::vector<uint8_t> pngBadCrc = png;
  // The signature takes 8 bytes, then IHDR has 4 of length, 4 of name, 13 of data and 4 of
  // checksum: 33 in all, so 32 is the last index. An exclusive-or with a non-zero value is sure to
  // change the byte.
  pngBadCrc[32] ^= 0x55;
  std::vector<uint8_t> pngBadData = png;
  const size_t idat = size_t(std::search(png.begin(), png.end(), kIdat, kIdat + 4) - png.begin());
  // A search that finds nothing returns the end, which would put the write below outside the file;
  // this stops the test first.
  ASSERT_LT(idat + 8, png.size());
  // The first data byte of the chunk comes right after the four-byte name.
  pngBadData[idat + 4] ^= 0xFF;
  std::vector<uint8_t> flatLonger = flat;
  flatLonger.push_back(0);
  // Header cases change one thing in a good file. A 4 x 4 image has a chain of 3 levels, so 4 is
  // too many; 2 is a possible count but needs 64 + 16 = 80 bytes where the file has 64. A data
  // size of 65 is one more than is present, and 0xFFFFFFFF plus the 32-byte header would wrap to
  // 31 in 32-bit arithmetic.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"three bytes", {0x89, 'P', 'N'}},
      {"neither format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
      {"PNG with a damaged header checksum", pngBadCrc},
      {"PNG with damaged image data", pngBadData},
      {"PNG wider than the limit",
       fixtures::WritePng(d3dx::kMaxImageDimension + 1, 1,
                          std::vector<uint32_t>(d3dx::kMaxImageDimension + 1, 0))},
      {"container header cut short", std::vector<uint8_t>(flat.begin(), flat.begin() + 31)},
      {"container version 2", WithLE16(flat, container::kVersionOffset, 2)},
      {"container kind 3", WithLE16(flat, container::kKindOffset, 3)},
      {"container width 0", WithLE32(flat, container::kWidthOffset, 0)},
      {"container height 0", WithLE32(flat, container::kHeightOffset, 0)},
      {"container depth 0", WithLE32(flat, container::kDepthOffset, 0)},
      {"container wider than the limit",
       WithLE32(flat, container::kWidthOffset, d3dx::kMaxImageDimension + 1)},
      {"flat container with depth 2", WithLE32(flat, container::kDepthOffset, 2)},
      {"cube that is not square", WithLE32(cube, container::kHeightOffset, 2)},
      {"container with no level", WithLE32(flat, container::kLevelsOffset, 0)},
      {"container with more levels than its chain", WithLE32(flat, container::kLevelsOffset, 4)},
      {"container of an unknown format", WithLE32(flat, container::kFormatOffset, 63)},
      {"data size word too large", WithLE32(flat, container::kDataBytesOffset, 65)},
      {"data size word huge", WithLE32(flat, container::kDataBytesOffset, 0xFFFFFFFFu)},
      {"container one byte short", std::vector<uint8_t>(flat.begin(), flat.end() - 1)},
      {"container one byte long", flatLonger},
      {"container levels above its texels", WithLE32(flat, container::kLevelsOffset, 2)},
  };
  for (const auto& c : cases) {
    // Image and message are new for each case, so a message left by an earlier case can't satisfy
    // the check below.
    d3dx::DecodedImage image;
    std::string error;
    EXPECT_FALSE(d3dx::DecodeImageFile(c.file.data(), c.file.size(), &image, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    d3d::Texture* t = nullptr;
    d3d::CubeTexture* cu = nullptr;
    d3d::VolumeTexture* v = nullptr;
    // The loader of the file's own kind is the telling one here: the others would turn the file
    // away for its kind even if it were whole.
    EXPECT_EQ(Load2D(c.file, &t), d3dx::kErrorInvalidData) << c.what;
    EXPECT_EQ(LoadCube(c.file, &cu), d3dx::kErrorInvalidData) << c.what;
    EXPECT_EQ(LoadVolume(c.file, &v), d3dx::kErrorInvalidData) << c.what;
    EXPECT_TRUE(t == nullptr && cu == nullptr && v == nullptr) << c.what;
  }
  EXPECT_TRUE(sink->Snapshot().empty());
}

// The container's header as bytes, written out by hand: a 2 x 1 2D texture
// of one level, A8R8G8B8, eight texel bytes.
TEST(TextureContainerTest, TheHeaderIsLittleEndianAtItsOffsets) {
  // Written as literal bytes so that the writer and the decoder are each held to the layout, and a
  // mistake they shared would not go unnoticed. The header is 4 + 2 + 2 + 6 * 4 = 32 bytes.
  const std::vector<uint8_t> golden = {
      'G',  'T',  'E',  'X',                           // magic
      0x01, 0x00,                                      // version 1
      0x00, 0x00,                                      // kind 2D
      0x02, 0x00, 0x00, 0x00,                          // width 2
      0x01, 0x00, 0x00, 0x00,                          // height 1
      0x01, 0x00, 0x00, 0x00,                          // depth 1
      0x01, 0x00, 0x00, 0x00,                          // one level
      0x86, 0x01, 0x28, 0x18,                          // format 0x18280186
      0x08, 0x00, 0x00, 0x00,                          // eight texel bytes
      0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,  // texels
  };
  fixtures::TextureContainerSpec recipe = ContainerRecipe(container::kKind2D, 2, 1, 1, 1);
  recipe.texels = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // Checks the writer alone; the decoder is then given the literal bytes and not the writer's
  // output.
  EXPECT_EQ(fixtures::WriteTextureContainer(recipe), golden);
  d3dx::DecodedImage image;
  ASSERT_TRUE(d3dx::DecodeImageFile(golden.data(), golden.size(), &image));
  EXPECT_EQ(image.kind, d3dx::ImageKind::Texture2D);
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 1u);
  EXPECT_EQ(image.format, 0x18280186u);
  // One face with one level makes one subresource, which holds the texel bytes without the header.
  ASSERT_EQ(image.subresources.size(), 1u);
  EXPECT_EQ(image.subresources[0], recipe.texels);
}

}  // namespace
