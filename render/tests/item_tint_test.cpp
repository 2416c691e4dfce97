// The item colours on a model: the batches of an item's place tinted as
// one palette range (modulated, or shifted in HSV), the data's colour kept
// for the next tint, the other batches and places left alone.
#include "render/appearance/item_tint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/appearance/palette_ops.h"
#include "render/models/skeleton_model.h"
#include "render/passes/pass_data.h"
#include "render/scene/sprite_node.h"
#include "render/tests/pass_test_support.h"

namespace {

using namespace pass_test;
using fixtures::ModelBatchSpec;
using fixtures::ModelNodeDataSpec;
using fixtures::ModelParameter;

uint32_t Word(float f) { return std::bit_cast<uint32_t>(f); }

class ItemTintTest : public PassWorld {
 protected:
  // Batches of the given places (selection keys), each with the colour.
  SkeletonModel* MakeModel(std::initializer_list<std::pair<uint32_t, std::array<float, 4>>> batches) {
    ModelNodeDataSpec recipe;
    for (const auto& [place, c] : batches) {
      ModelBatchSpec b = fixtures::SimpleModelBatch(3, kSharedMaterialName);
      b.selectionKey = place;
      b.parameters = {
          ModelParameter{kItemTintParameter, 0, {Word(c[0]), Word(c[1]), Word(c[2]), Word(c[3])}}};
      recipe.batches.push_back(b);
    }
    AddEffect(kSharedMaterialName);
    RenderNodeB* owner = AllocRenderNodeB();
    const std::vector<uint8_t> file = fixtures::WriteModelDataFile(recipe);
    EXPECT_EQ(owner->LoadData(file.data(), uint32_t(file.size())), 1u);
    owners.push_back(owner);
    SkeletonModel* model = AllocRenderNodeA();
    RenderNodePlayRecord defaults;
    InitRenderNodeRecord(&defaults);
    AcquireGraphicsDevice(renderer);
    model->SetupModelRenderNode(owner, &defaults);
    ReleaseGraphicsDevice(renderer);
    models_.push_back(model);
    return model;
  }
  void TearDown() override {
    for (SkeletonModel* m : models_) DeleteSkeletonModel(m, 1);
    PassWorld::TearDown();
  }
  std::array<float, 4> Colour(SkeletonModel* m, uint32_t b) {
    std::array<float, 4> c{};
    EXPECT_TRUE(ModelBatchColour(m, b, c.data()));
    return c;
  }
  std::vector<SkeletonModel*> models_;
};

void ExpectColour(const std::array<float, 4>& c, std::array<int, 4> bytes) {
  for (int k = 0; k < 4; ++k) EXPECT_EQ(int(std::lround(c[k] * 255.0f)), bytes[k]) << k;
}

TEST_F(ItemTintTest, ModulatesThePlacesBatchesAndLeavesTheOthers) {
  SkeletonModel* m = MakeModel({{3, {1.0f, 1.0f, 1.0f, 1.0f}},
                                {0, {0.8f, 0.6f, 0.4f, 1.0f}},
                                {3, {0.5f, 1.0f, 0.0f, 1.0f}},
                                {1, {1.0f, 1.0f, 1.0f, 1.0f}}});
  ItemTintSet set;
  set.has[3] = true;
  set.tint[3] = {{255, 51, 179, 64}, 0};
  EXPECT_EQ(TintModelItemColours(m, set), 2);
  ExpectColour(Colour(m, 0), {51, 179, 64, 255});
  ExpectColour(Colour(m, 2), {128 * 51 / 255, 179, 0, 255});  // 0.5 is byte 128
  ExpectColour(Colour(m, 1), {204, 153, 102, 255});           // no place: its data
  ExpectColour(Colour(m, 3), {255, 255, 255, 255});           // a place the set has not
  // A second tint starts from the data again, not from the first tint.
  set.tint[3] = {{255, 255, 0, 0}, 0};
  set.has[1] = true;
  set.tint[1] = {{128, 255, 255, 255}, 0};  // half the alpha
  EXPECT_EQ(TintModelItemColours(m, set), 3);
  ExpectColour(Colour(m, 0), {255, 0, 0, 255});
  ExpectColour(Colour(m, 3), {255, 255, 255, 128});
  EXPECT_EQ(m->tintRecords.size(), 3u);
}

TEST_F(ItemTintTest, AShiftModeTurnsTheHueAsThePaletteOperationDoes) {
  SkeletonModel* m = MakeModel({{1, {1.0f, 0.0f, 0.0f, 1.0f}}, {1, {1.0f, 1.0f, 1.0f, 1.0f}}});
  ItemTintSet set;
  set.has[1] = true;
  set.tint[1] = {{255, 85, 0, 0}, 1};  // a third of a turn: red becomes green
  EXPECT_EQ(TintModelItemColours(m, set), 2);
  const uint8_t red[4] = {255, 255, 0, 0};
  uint8_t expected[4];
  TintPaletteRange(expected, red, 0, 0, set.tint[1].colour, 1, 255);
  ExpectColour(Colour(m, 0), {expected[1], expected[2], expected[3], 255});
  EXPECT_GT(expected[2], 200);
  ExpectColour(Colour(m, 1), {255, 255, 255, 255});  // white has no hue to turn
  // A saturation step gives the white a colour of the turned hue.
  set.tint[1] = {{255, 85, 100, 0}, 1};
  TintModelItemColours(m, set);
  const std::array<float, 4> white = Colour(m, 1);
  EXPECT_GT(white[1], white[0]);
  EXPECT_GT(white[1], white[2]);
}

TEST_F(ItemTintTest, NothingForANullModelOrNoMatchingBatch) {
  ItemTintSet set;
  set.has[2] = true;
  set.tint[2] = {{255, 0, 0, 0}, 0};
  EXPECT_EQ(TintModelItemColours(nullptr, set), 0);
  SkeletonModel* m = MakeModel({{3, {1.0f, 1.0f, 1.0f, 1.0f}}});
  EXPECT_EQ(TintModelItemColours(m, set), 0);
  ExpectColour(Colour(m, 0), {255, 255, 255, 255});
  float none[4];
  EXPECT_FALSE(ModelBatchColour(m, 5, none));
}

}  // namespace
