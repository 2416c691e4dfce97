#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/blob.h"
#include "match/arena/arena_data.h"
#include "match/figures/figure_data.h"
#include "match/stage/stage_anim_data.h"
#include "sdk/d3dx/surface_compression.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/stage_pack_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<uint8_t> SampleStageTexture(uint32_t dark, uint32_t light) {
  constexpr uint32_t n = kSampleStageTextureSize, square = kSampleStageTextureSquare;
  // The compressor's source: four bytes a texel, alpha, red, green, blue.
  std::vector<uint8_t> texels(size_t(n) * n * 4);
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x)
      StoreBE32(&texels[(size_t(y) * n + x) * 4], ((x / square + y / square) & 1) ? light : dark);
  fixtures::TextureContainerSpec recipe;
  recipe.width = n;
  recipe.height = n;
  recipe.format = d3dx::kFormatDxt1;
  recipe.texels.assign(size_t(fixtures::TextureContainerTexelBytes(recipe)), 0);
  // One row of blocks is n / 4 blocks of 8 bytes.
  if (d3dx::CompressSurface(recipe.texels.data(), n / 4 * 8, n, n, d3dx::kFormatDxt1, nullptr, texels.data(),
                            n * 4, d3dx::kFormatLinearA8R8G8B8, nullptr, 0, 0.5f) != d3d::kOk)
    return {};
  return fixtures::WriteTextureContainer(recipe);
}

namespace {

// A PNG of kSampleStageTextureSize texels square: each texel is
// texel(dx, dy), its centre's offset from the image's centre.
template <typename Texel>
std::vector<uint8_t> CentredPng(Texel texel) {
  constexpr uint32_t n = kSampleStageTextureSize;
  std::vector<uint32_t> texels(size_t(n) * n);
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x)
      texels[size_t(y) * n + x] = texel(float(x) + 0.5f - n / 2.0f, float(y) + 0.5f - n / 2.0f);
  return fixtures::WritePng(n, n, texels);
}

}  // namespace

std::vector<uint8_t> SampleStageLogo() {
  // A ring: opaque where the distance from the centre is between a third
  // and a half of the size.
  return CentredPng([](float dx, float dy) {
    constexpr float n = kSampleStageTextureSize;
    const float d2 = dx * dx + dy * dy;
    return d2 >= (n / 3.0f) * (n / 3.0f) && d2 <= (n / 2.0f) * (n / 2.0f) ? 0xFFE0B020u : 0x00000000u;
  });
}

std::vector<uint8_t> SampleSpotMapTexture() {
  // A white disc whose alpha falls off from the centre to the edge.
  return CentredPng([](float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy) / (kSampleStageTextureSize / 2.0f);
    return r < 1.0f ? (uint32_t((1.0f - r) * 255.0f) << 24) | 0x00FFFFFFu : 0x00000000u;
  });
}

std::vector<uint8_t> SampleStageLightRecords() {
  const int16_t level[3] = {0, 0, 0};
  // One key each at frame 0, held: a warm light over the ring and two spots
  // on either side of it, pointing down.
  auto keyed = [&](uint16_t id, uint8_t code, const float position[3], const int16_t angles[3],
                   const uint16_t value[3]) {
    fixtures::MotionSpec track{id, 0, code, 1, false, {}};
    track.blocks[0] = fixtures::CmolRecordWriter().Key(0, position, angles, value).Record();
    return track;
  };
  const float above[3] = {0.0f, 400.0f, 0.0f};
  const uint16_t warm[3] = {240, 224, 200};
  const int16_t down[3] = {0, 0, -16384};
  const float spotAt[kSampleStageSpots][3] = {{-120.0f, 0.0f, 80.0f}, {120.0f, 0.0f, -80.0f}};
  const uint16_t spotColour[kSampleStageSpots][3] = {{255, 240, 160}, {160, 200, 255}};
  // Spot i is channel 6 + i of the set's first 'CMOL' task.
  constexpr uint32_t kSpotChannel = 6;
  fixtures::MotionBankSpec bank;
  // Written in key order: the spot set's id (20) before the default key (100).
  for (uint32_t i = 0; i < kSampleStageSpots; ++i)
    bank.motions.push_back(keyed(uint16_t(kSpotSetKeyPlain), uint8_t(kCmolBindCodes[kSpotChannel + i]),
                                 spotAt[i], down, spotColour[i]));
  bank.motions.push_back(keyed(uint16_t(kStageRegistryDefaultKey), 0, above, level, warm));
  bank.motions.push_back(keyed(uint16_t(kStageRegistryDefaultKey), 1, above, down, warm));
  return fixtures::WriteMotionBank(bank);
}

std::vector<uint8_t> SampleStagePack() {
  fixtures::StagePackSpec recipe;
  // A floor, a lit back wall drawn in the second pass, a glass in the third
  // and a placed spot object.
  recipe.layoutText = fixtures::WriteLayoutText(
      {{0, {"b"}}, {1, {"s", "r"}}, {2, {"a", "pe"}}, {3, {"f(100,200,0)", "i", "lg(100)"}}, {804, {"x"}}});
  fixtures::TreeNodeSpec root;
  root.name = "arena";
  fixtures::TreeNodeSpec wall;
  wall.name = "wall";
  wall.transform[1] = 150.0f;
  root.children.push_back(wall);
  recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  recipe.treeTextB = recipe.treeTextA;
  recipe.otherEntries.push_back({50040, {3, 0, 1, 0, 0, 0, 0, 0}});
  // A small model for the four objects, the ring base and its four ropes;
  // the stage's textures and the render mode of one of them.
  fixtures::ModelNodeDataSpec model;
  model.batches = {fixtures::SimpleModelBatch(4, "stage")};
  const std::vector<uint8_t> modelFile = fixtures::WriteModelDataFile(model);
  for (uint16_t key : {0, 1, 2, 3, 953, 960, 961, 962, 963}) recipe.otherEntries.push_back({key, modelFile});
  const std::vector<uint8_t> textures =
      fixtures::WriteResourceSet({{"wall", SampleStageTexture(0xFF6A4A3Au, 0xFF8A6A50u)},
                                  {"floor", SampleStageTexture(0xFF2A3A6Au, 0xFFD0D0D8u)},
                                  {kSpotMapName, SampleSpotMapTexture()}});
  recipe.otherEntries.push_back({400, textures});
  recipe.otherEntries.push_back({403, fixtures::WriteResourceSet({{"logo", SampleStageLogo()}})});
  recipe.configText = fixtures::WriteStageConfigText({{"floor", 1}});
  recipe.otherEntries.push_back({30000, SampleStageLightRecords()});
  // The stage figures: their texture set and the shared figure, a small
  // skeleton that every kind's model node takes its bones from.
  fixtures::ModelNodeDataSpec figure;
  figure.bones = {{"Hips", {0.0f, 90.0f, 0.0f}, {0, 0, 0}, -1},
                  {"Spine", {0.0f, 15.0f, 0.0f}, {0, 0, 0}, 0},
                  {"Head", {0.0f, 25.0f, 0.0f}, {0, 0, 0}, 1}};
  recipe.otherEntries.push_back(
      {uint16_t(kStageMotionObjectKey),
       fixtures::WritePack({{uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain,
                             fixtures::WriteResourceSet({{"figure", {3, 3, 3, 3}}})},
                            {uint16_t(kFigureSharedEntry), fixtures::PackEntryKind::Zlib,
                             fixtures::WriteModelDataFile(figure)}})});
  return fixtures::WriteStagePack(std::move(recipe));
}

fixtures::DiscDirectorySpec SampleStageDirectory() {
  char name[64];
  std::snprintf(name, sizeof name, kStageFileFormat, 1);
  const std::string path = name;
  const size_t slash = path.find('/');
  return {path.substr(0, slash), 0, false, 1, {{DiscIndexFileName(name), 0, SampleStagePack()}}};
}

bool WriteArenaSample(const std::filesystem::path& folder, std::string& error) {
  char name[64];
  std::snprintf(name, sizeof name, kStageFileFormat, 1);
  const std::filesystem::path path = folder / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::vector<uint8_t> bytes = SampleStagePack();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sample_data
