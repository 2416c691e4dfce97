#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "base/blob.h"
#include "match/arena/arena_data.h"
#include "match/figures/figure_data.h"
#include "match/motion/motion_data.h"
#include "match/ring_data.h"
#include "match/stage/stage_anim_data.h"
#include "render/services/services_data.h"
#include "sdk/d3dx/surface_compression.h"
#include "tools/fixtures/figure_mesh_writer.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/placement_table_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/stage_pack_writer.h"
#include "tools/fixtures/stage_table_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/fixtures/trip_data_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

std::vector<uint8_t> SampleStageTexture(uint32_t dark, uint32_t light) {
  const uint32_t n = kSampleStageTextureSize, square = kSampleStageTextureSquare;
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

// The hall's crowd figures, on the floor beyond the ring's two long sides,
// facing it: a short row of near figures (one instance group) and a longer
// row behind them of far figures (one point group).
std::vector<fixtures::PlacementRecordSpec> CrowdRow(int32_t count, float distance) {
  std::vector<fixtures::PlacementRecordSpec> row;
  for (int32_t i = 0; i < count; ++i) {
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    const float along = kRingHalfSize * (float(i / 2) / float(count / 2) - 0.5f);
    row.push_back(
        {along, SampleHeight(0.0f), side * distance, side > 0.0f ? kSampleCrowdYaw : -kSampleCrowdYaw});
  }
  return row;
}

std::vector<uint8_t> CrowdTable(int32_t count, float distance) {
  return fixtures::WritePlacementTable({{0, count, 1}}, CrowdRow(count, distance));
}

// The hall's crowd: three loops over overlapping bands of levels; the crowd
// starts at a murmur (the first loop), blows and knock-downs raise it, idle
// time lets it fall back.
CrowdSetting SampleCrowdSetting() {
  CrowdSetting crowd;
  crowd.loopCount = 3;
  int32_t* p = crowd.parameters;
  p[0] = -1;                          // idle change
  p[2] = p[3] = p[4] = 4;             // hit classes 2100-2129
  p[5] = 2;                           // posture bonus
  p[6] = 10;                          // action 2080
  p[7] = p[8] = 3;                    // action classes 2700-2850
  p[9] = 8;                           // a hit against an opponent's special
  p[10] = 12;                         // hit class 2130-2139
  p[12] = p[13] = p[14] = p[15] = 2;  // voice steps
  p[17] = 10;                         // base level
  p[22] = 60;                         // idle ticks to a fall
  p[23] = 30;                         // hold after a heavy hit
  for (int32_t i = 8; i <= 11; ++i) crowd.timers[i] = 90;
  for (int32_t i = 12; i < int32_t(kCrowdTimerWords); ++i) crowd.timers[i] = 120;
  crowd.thresholds[0][0] = 0;
  crowd.thresholds[0][1] = 40;
  crowd.thresholds[1][0] = 30;
  crowd.thresholds[1][1] = 70;
  crowd.thresholds[2][0] = 60;
  crowd.thresholds[2][1] = 100;
  return crowd;
}

// A PNG of kSampleStageTextureSize texels square: each texel is
// texel(dx, dy), its centre's offset from the image's centre.
template <typename Texel>
std::vector<uint8_t> CentredPng(Texel texel) {
  const uint32_t n = kSampleStageTextureSize;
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
    const float n = kSampleStageTextureSize;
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
  const float above[3] = {0.0f, SampleHeight(400.0f), 0.0f};
  const uint16_t warm[3] = {240, 224, 200};
  // Down is +y: the quarter turn about z that points a light along +y.
  const int16_t down[3] = {0, 0, 16384};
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

// The hall's back wall, behind the ring, and the name of its model and of
// its part in the stage's node trees.
constexpr const char* kSampleWallPartName = "wall";
constexpr SampleBox kSampleWallBox{
    {0.0f, SampleHeight(150.0f), -1100.0f},
    {1200.0f, 280.0f, 10.0f},
    {kSampleHallWallColour[0], kSampleHallWallColour[1], kSampleHallWallColour[2], kSampleHallWallColour[3]}};

// The wall of a stage: the same box in the stage's colour.
SampleBox StageWallBox(const SampleStageLook& look) {
  SampleBox box = kSampleWallBox;
  std::copy(std::begin(look.wall), std::end(look.wall), std::begin(box.colour));
  return box;
}

std::vector<uint8_t> SampleStagePropModel() {
  fixtures::ModelNodeDataSpec prop;
  prop.bones = {{"root", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -1},
                {"pt01", {0.0f, SampleHeight(50.0f), 0.0f}, {0.0f, 0.0f, 0.0f}, 0},
                {"pt03", {20.0f, SampleHeight(50.0f), 0.0f}, {0.0f, 0.0f, 0.0f}, 1}};
  return fixtures::WriteModelDataFile(prop);
}

std::vector<uint8_t> SampleStagePropRecords() {
  using fixtures::ObjectFrameWriter;
  const int32_t step = kSampleStagePropFrameStep;
  const float still[3] = {0.0f, 0.0f, 0.0f};
  const float turned[3] = {0.0f, kSampleStagePropTurn, 0.0f};
  const float back[3] = {0.0f, -kSampleStagePropTurn, 0.0f};
  fixtures::MotionSpec prop;
  prop.id = kSampleStagePropAnimation;
  prop.frameCount = kSampleStagePropFrames;
  // Positions in hundredths; the pose's durations are 32 updates.
  prop.blocks[0] =
      ObjectFrameWriter().MoveNode(1, 7, 0, -2000, 0).MoveRoot(0, 0, 0, 0).Pose(15, still, turned).Block();
  prop.blocks[step] =
      ObjectFrameWriter().Retarget(3, 1000, 0, 0).MoveRootFloat(3, 0.0f, 0.0f, 1000.0f).Block();
  prop.blocks[2 * step] = ObjectFrameWriter().Pose(15, still, back).Block();
  prop.blocks[3 * step] =
      ObjectFrameWriter().MoveNode(1, 7, 0, 0, 0).MoveNode(2, 7, 0, 0, 0).MoveNode(3, 7, 0, 0, 0).Block();
  prop.blocks[kSampleStagePropFrames - 1] = ObjectFrameWriter().BlockWithHeader(fixtures::ObjectJumpByte(0));
  fixtures::MotionBankSpec bank;
  bank.motions = {prop};
  return fixtures::WriteMotionBank(bank);
}

const SampleStageLook& SampleStageLookOf(int32_t code) {
  for (const SampleStageLook& look : kSampleStageLooks)
    if (look.code == code) return look;
  return kSampleStageLooks[0];
}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SampleStageModels(int32_t code) {
  const SampleStageLook& look = SampleStageLookOf(code);
  const float h = kRingHalfSize;
  // The ring stands on the hall's floor; its canvas is the fighters' floor
  // (y 0). The boxes are laid out upright (SampleHeight turns a height into
  // the world's y).
  constexpr const float* kCanvas = kSampleCanvasColour;
  constexpr const float* kApron = kSampleApronColour;
  const float* kFloor = look.floor;
  constexpr const float* kRope = kSampleRopeColour;
  constexpr float kPost[4] = {0.6f, 0.6f, 0.65f, 1.0f};
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> models;
  // The objects: the hall's floor, its back wall, a glass pane and the spot.
  models.push_back({0, SampleBoxModel({{{0.0f, SampleHeight(-125.0f), 0.0f},
                                        {1200.0f, 5.0f, 1200.0f},
                                        {kFloor[0], kFloor[1], kFloor[2], kFloor[3]}}})});
  // The wall's model is named after its leaf of the stage's node trees.
  {
    fixtures::ModelNodeDataSpec wall;
    wall.batches = {SampleBoxBatch(StageWallBox(look))};
    wall.name = kSampleWallPartName;
    models.push_back({1, fixtures::WriteModelDataFile(wall)});
  }
  // The glass pane has a morph target: the same pane bowed outwards by
  // kSamplePaneBow (its weight stays 0, so the pane is drawn flat).
  {
    fixtures::ModelBatchSpec pane = SampleBoxBatch(
        {{0.0f, SampleHeight(40.0f), 1100.0f}, {600.0f, 120.0f, 2.0f}, {0.5f, 0.6f, 0.7f, 1.0f}});
    std::vector<fixtures::ModelVertex> bowed = pane.streams[0];
    for (fixtures::ModelVertex& v : bowed) v.position[2] += kSamplePaneBow;
    pane.streams.push_back(std::move(bowed));
    fixtures::ModelNodeDataSpec model;
    model.batches = {std::move(pane)};
    models.push_back({2, fixtures::WriteModelDataFile(model)});
  }
  models.push_back(
      {3, SampleBoxModel({{{0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, {1.0f, 0.95f, 0.7f, 1.0f}}})});
  // The ring base: the canvas on the apron, down to the hall's floor; the
  // ring's settle joint is a bone of its own.
  {
    fixtures::ModelNodeDataSpec base;
    base.bones = {{kRingJointName, {0.0f, 0.0f, 0.0f}, {0, 0, 0}, -1}};
    base.batches = {SampleBoxBatch({{0.0f, SampleHeight(-2.0f), 0.0f},
                                    {h + 20.0f, 2.0f, h + 20.0f},
                                    {kCanvas[0], kCanvas[1], kCanvas[2], kCanvas[3]}}),
                    SampleBoxBatch({{0.0f, SampleHeight(-64.0f), 0.0f},
                                    {h + 15.0f, 60.0f, h + 15.0f},
                                    {kApron[0], kApron[1], kApron[2], kApron[3]}})};
    models.push_back({uint16_t(kRingBaseModelKey), fixtures::WriteModelDataFile(base)});
  }
  // The ropes of one side each, in the ring's frame, at the ring's three
  // rope heights: the top rope's, then a rope step lower each (the heights
  // the ropes' contacts and holds take). Key k fills the rope set's slot
  // kRingGroupOrder[k], which holds the ropes of that side.
  for (size_t k = 0; k < std::size(kRingRopeKeysB); ++k) {
    const float* side = kSampleRopeSideXZ[kRingGroupOrder[k]];
    // A side at -z or +z runs along x, one at -x or +x along z.
    const bool alongX = side[0] == 0.0f;
    fixtures::ModelNodeDataSpec rope;
    for (int32_t level = 0; level < 3; ++level) {
      const float y = kRopeHeightBase - float(level) * kRopeLevelSpacing;
      SampleBox box{{side[0] * h, y, side[1] * h},
                    {alongX ? h : 2.0f, 2.0f, alongX ? 2.0f : h},
                    {kRope[0], kRope[1], kRope[2], kRope[3]}};
      rope.batches.push_back(SampleBoxBatch(box));
    }
    models.push_back({uint16_t(kRingRopeKeysB[k]), fixtures::WriteModelDataFile(rope)});
  }
  // The corner posts, up to just above the top rope, each at its corner:
  // the side set's models (key j fills the set's slot kRingSideOrder[j]).
  static_assert(kSampleCornerPostHeight > -kRopeHeightBase, "the posts reach above the top rope");
  for (size_t j = 0; j < std::size(kRingSideKeys); ++j) {
    const float* corner = kSampleCornerPostXZ[kRingSideOrder[j]];
    const float half = kSampleCornerPostHeight / 2.0f;
    models.push_back({uint16_t(kRingSideKeys[j]),
                      SampleBoxModel({{{corner[0] * kSampleCornerPostDistance, SampleHeight(half),
                                        corner[1] * kSampleCornerPostDistance},
                                       {kSampleCornerPostHalfWidth, half, kSampleCornerPostHalfWidth},
                                       {kPost[0], kPost[1], kPost[2], kPost[3]}}})});
  }
  return models;
}

std::vector<uint8_t> SampleSkinnedFigureMesh() {
  // The figure skeleton's bones in palette order, and the palette entries
  // of the panels' lower and upper rows.
  const std::vector<uint8_t> bones = {0, 1, 2};
  const uint8_t lower[4] = {0, 1, 2, 1}, upper[4] = {1, 2, 0, 2};
  const int32_t panels = int32_t(std::size(kSampleSkinnedFigureInfluences));
  const float width = kSampleSkinnedPanelWidth;
  std::vector<fixtures::SkinSubMeshSpec> subMeshes;
  for (int32_t p = 0; p < panels; ++p) {
    fixtures::SkinSubMeshSpec s;
    s.influences = kSampleSkinnedFigureInfluences[p];
    s.boneList = bones;
    const float left = (float(p) - 0.5f * float(panels)) * width;
    std::vector<uint16_t> strip;
    for (int32_t c = 0; c < kSampleSkinnedPanelColumns; ++c) {
      const float x = left + width * float(c) / float(kSampleSkinnedPanelColumns - 1);
      for (int32_t row = 0; row < 2; ++row) {
        fixtures::SkinVertexSpec v;
        v.position[0] = x;
        v.position[1] = SampleHeight(row == 0 ? kSampleFigureHipHeight : kSampleSkinnedPanelTop);
        v.normal[2] = -1.0f;
        for (int32_t k = 0; k < 4; ++k) v.bones[k] = row == 0 ? lower[k] : upper[k];
        for (int32_t k = 0; k < 3; ++k) v.weights[k] = kSampleSkinnedWeights[k];
        v.uv[0] = float(c) / float(kSampleSkinnedPanelColumns - 1);
        v.uv[1] = float(row);
        strip.push_back(uint16_t(s.vertices.size()));
        s.vertices.push_back(v);
      }
    }
    s.strips = {strip};
    subMeshes.push_back(std::move(s));
  }
  return fixtures::WriteFigureMesh(subMeshes);
}

std::vector<uint8_t> SampleStagePack(int32_t code) {
  fixtures::StagePackSpec recipe;
  // A floor (drawn as it lies: not turned to the camera, as a "b" object
  // is), a lit back wall drawn in the second pass, a glass in the third and
  // a placed spot object.
  recipe.layoutText = fixtures::WriteLayoutText(
      {{0, {}},
       {1, {"s", "r"}},
       {2, {"a", "pe"}},
       {3, {"f(100,200,0)", "i", "lg(100)"}},
       {kSampleStagePropObject, {"m(" + std::to_string(kSampleStagePropAnimation) + ")"}},
       {804, {"x"}}});
  fixtures::TreeNodeSpec root;
  root.name = "arena";
  // The back wall's part: its box (the transform's columns 0, 5, 1 the
  // minimum corner, 3, 2, 4 the maximum) about the wall's model, so that the
  // wall is drawn while any of it lies in view.
  fixtures::TreeNodeSpec wall;
  wall.name = kSampleWallPartName;
  const SampleBox& wallBox = kSampleWallBox;
  const float wallMin[3] = {wallBox.centre[0] - wallBox.half[0], wallBox.centre[1] - wallBox.half[1],
                            wallBox.centre[2] - wallBox.half[2]};
  const float wallMax[3] = {wallBox.centre[0] + wallBox.half[0], wallBox.centre[1] + wallBox.half[1],
                            wallBox.centre[2] + wallBox.half[2]};
  wall.transform[0] = wallMin[0];
  wall.transform[5] = wallMin[1];
  wall.transform[1] = wallMin[2];
  wall.transform[3] = wallMax[0];
  wall.transform[2] = wallMax[1];
  wall.transform[4] = wallMax[2];
  root.children.push_back(wall);
  recipe.treeTextA = fixtures::WriteNodeTreeText(root, kNodeTreeKeyword);
  recipe.treeTextB = recipe.treeTextA;
  recipe.otherEntries.push_back({50040, {3, 0, 1, 0, 0, 0, 0, 0}});
  // The four objects' models, the ring (its base, four ropes and the
  // corner posts); the stage's textures and the render mode of one of them.
  for (const auto& [key, model] : SampleStageModels(code)) recipe.otherEntries.push_back({key, model});
  const std::vector<uint8_t> textures =
      fixtures::WriteResourceSet({{"wall", SampleStageTexture(0xFF6A4A3Au, 0xFF8A6A50u)},
                                  {"floor", SampleStageTexture(0xFF2A3A6Au, 0xFFD0D0D8u)},
                                  {kSpotMapName, SampleSpotMapTexture()}});
  recipe.otherEntries.push_back({400, textures});
  recipe.otherEntries.push_back({403, fixtures::WriteResourceSet({{"logo", SampleStageLogo()}})});
  recipe.configText = fixtures::WriteStageConfigText({{"floor", 1}});
  recipe.otherEntries.push_back({30000, SampleStageLightRecords()});
  recipe.otherEntries.push_back({uint16_t(kSampleStagePropObject), SampleStagePropModel()});
  recipe.otherEntries.push_back({30001, SampleStagePropRecords()});
  recipe.otherEntries.push_back(
      {uint16_t(kStageCrowdSettingKey), fixtures::WriteCrowdSettingRecord(SampleCrowdSetting())});
  recipe.otherEntries.push_back(
      {uint16_t(kStageBloomSettingKey), fixtures::WriteStageBloomRecord(kSampleStageBloom)});
  // The stage figures: their texture set and the shared figure, a small
  // skeleton that every kind's model node takes its bones from.
  fixtures::ModelNodeDataSpec figure;
  figure.bones = {{"Hips", {0.0f, SampleHeight(kSampleFigureHipHeight), 0.0f}, {0, 0, 0}, -1},
                  {"Spine", {0.0f, SampleHeight(15.0f), 0.0f}, {0, 0, 0}, 0},
                  {"Head", {0.0f, SampleHeight(25.0f), 0.0f}, {0, 0, 0}, 1}};
  std::vector<fixtures::PackEntrySpec> figureEntries = {
      {uint16_t(kFigureResourceEntry), fixtures::PackEntryKind::Plain,
       fixtures::WriteResourceSet({{"figure", {3, 3, 3, 3}}})},
      {uint16_t(kFigureSharedEntry), fixtures::PackEntryKind::Zlib, fixtures::WriteModelDataFile(figure)},
      {uint16_t(kFigurePlacementEntry), fixtures::PackEntryKind::Plain,
       CrowdTable(kSampleCrowdNearFigures, kRingHalfSize * kSampleCrowdNearDistance)},
      {uint16_t(kFigurePointEntry), fixtures::PackEntryKind::Plain,
       CrowdTable(kSampleCrowdFarFigures, kRingHalfSize * kSampleCrowdFarDistance)}};
  if (code == kSampleSkinnedFigureStage)
    figureEntries.push_back({uint16_t(kFigureMeshEntryBase[0] + uint32_t(kSampleSkinnedFigureKind)),
                             fixtures::PackEntryKind::Zlib, SampleSkinnedFigureMesh()});
  recipe.otherEntries.push_back({uint16_t(kStageMotionObjectKey), fixtures::WritePack(figureEntries)});
  // The figures' reactions to the first fighter.
  recipe.motionTables = SampleFigureReactionTables();
  // The collision region under the floor: world to local moves the world's
  // y down by the depth (y grows downwards), so the plane lies below it.
  fixtures::TripRegionSpec deep;
  deep.matrix[13] = -kSampleTripRegionDepth;
  const float half = kSampleTripRegionHalf;
  const float triangle[6] = {-half, -half, half, -half, 0.0f, half};
  std::copy(std::begin(triangle), std::end(triangle), std::begin(deep.triangle));
  deep.halfSize = half;
  std::vector<fixtures::TripRegionSpec> regions;
  if (code == kSampleRegionStage) {
    // Over the whole ring at the fighters' legs, its triangle far outside it:
    // world to local moves the world's y down by the height, so the plane
    // lies that high over the canvas.
    const float reach = 2.0f * kRingHalfSize;
    fixtures::TripRegionSpec outside;
    outside.matrix[13] = kSampleOutsideRegionHeight;
    const float corner[6] = {0.9f * reach, 0.9f * reach, reach, 0.9f * reach, reach, reach};
    std::copy(std::begin(corner), std::end(corner), std::begin(outside.triangle));
    outside.halfSize = reach;
    // The slope: its plane rises toward -z, through the point
    // kSampleSlopeRegionDrop under fighter 0's start place, its local origin.
    const float c = 1.0f / std::sqrt(1.0f + kSampleSlopeRegionRise * kSampleSlopeRegionRise);
    const float sn = kSampleSlopeRegionRise * c;
    const float origin[3] = {0.0f, SampleHeight(-kSampleSlopeRegionDrop), -float(kSampleFighterStartZ)};
    fixtures::TripRegionSpec slope;
    // Rows: world x, y, z in the local x, y, z (row vectors); the last row
    // takes the origin to 0.
    const float rows[9] = {1.0f, 0.0f, 0.0f, 0.0f, c, sn, 0.0f, -sn, c};
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 3; ++j) slope.matrix[4 * i + j] = rows[3 * i + j];
    for (int32_t j = 0; j < 3; ++j) {
      float t = 0.0f;
      for (int32_t i = 0; i < 3; ++i) t -= origin[i] * rows[3 * i + j];
      slope.matrix[12 + j] = t;
    }
    const float a = kSampleSlopeRegionHalf;
    const float wedge[6] = {-a, -a, a, -a, 0.0f, a};
    std::copy(std::begin(wedge), std::end(wedge), std::begin(slope.triangle));
    slope.halfSize = a;
    slope.kind = kSampleSlopeRegionKind;
    slope.group = kSampleSlopeRegionGroup;
    regions = {outside, slope};
  }
  regions.push_back(deep);
  recipe.otherEntries.push_back({uint16_t(kShapeDataKey), fixtures::WriteTripShapeData(regions)});
  return fixtures::WriteStagePack(std::move(recipe));
}

fixtures::DiscDirectorySpec SampleStageDirectory() {
  fixtures::DiscDirectorySpec directory;
  for (const SampleStageLook& look : kSampleStageLooks) {
    char name[64];
    std::snprintf(name, sizeof name, kStageFileFormat, look.code);
    const std::string path = name;
    const size_t slash = path.find('/');
    if (directory.files.empty()) directory = {path.substr(0, slash), 0, false, 1, {}};
    directory.files.push_back({DiscIndexFileName(name), 0, SampleStagePack(look.code)});
  }
  return directory;
}

std::vector<uint8_t> SampleStageLightPack() {
  fixtures::StageLightSpec light;
  light.key = kSampleStageLightKey;
  light.apply = 1;
  light.follow = 1;
  light.angleA = kSampleStageLightAngleA;
  light.angleB = kSampleStageLightAngleB;
  light.level = kSampleStageLightLevel;
  return fixtures::WriteStageLightPack(fixtures::WriteStageLightMarkup({light}));
}

bool WriteArenaSample(const std::filesystem::path& folder, std::string& error) {
  if (!WriteSampleFile(folder / kStageLightFile, SampleStageLightPack(), error)) return false;
  for (const SampleStageLook& look : kSampleStageLooks) {
    char name[64];
    std::snprintf(name, sizeof name, kStageFileFormat, look.code);
    if (!WriteSampleFile(folder / name, SampleStagePack(look.code), error)) return false;
  }
  return true;
}

}  // namespace sample_data
