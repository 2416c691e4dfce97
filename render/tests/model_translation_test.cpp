/*
 * Checks that TranslateModelMatrices adds an offset to a model's position and to the translation
 * rows of two matrix arrays. Each test builds a Model, whose fields point at its own arrays and at
 * a fake skeleton that supplies the matrix count. Expected matrices are rebuilt with Numbered, so
 * they don't depend on the data the call has changed.
 */
#include "render/scene/model_translation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountingSkeleton final : public ModelSkeleton {
 public:
  explicit CountingSkeleton(int32_t count) : count_(count) {}
  int32_t MatrixCount(const Vector3* offset) override {
    // Keeps the address and not the vector, so a test can tell that its own offset object was
    // handed through.
    seenOffset = offset;
    return count_;
  }
  const Vector3* seenOffset = nullptr;

 private:
  int32_t count_;
};

// Matrix i of array a: a rotation part 10a + i + element / 100 and a
// translation row (100 + i, 200 + i, 300 + i, 1).
Matrix4 Numbered(int a, int i) {
  Matrix4 m{};
  for (int e = 0; e < 12; ++e) m.m[e] = float(10 * a + i) + float(e) / 100.0f;
  m.m[12] = float(100 + i);
  m.m[13] = float(200 + i);
  m.m[14] = float(300 + i);
  m.m[15] = 1.0f;
  return m;
}

struct Model {
  explicit Model(int32_t count, size_t arrayLength = 8) : skeleton(count) {
    for (size_t i = 0; i < arrayLength; ++i) {
      first.push_back(Numbered(1, int(i)));
      second.push_back(Numbered(2, int(i)));
    }
    // The pointers are taken after the loop because push_back may reallocate. They refer to this
    // object's own members, so a copied Model would still point into the one it came from.
    fields = ModelTransformFields{{1.0f, 2.0f, 3.0f}, first.data(), second.data(), &skeleton};
  }
  CountingSkeleton skeleton;
  std::vector<Matrix4> first, second;
  ModelTransformFields fields;
};

TEST(ModelTranslationTest, MatricesUpToTheCountMoveTheirTranslationRowOnly) {
  for (int32_t count : {0, 1, 4, 5, 8}) {
    Model model(count);
    const Vector3 offset{0.5f, -1.25f, 2.0f};
    TranslateModelMatrices(&model.fields, &offset);
    EXPECT_EQ(model.fields.position.x, 1.5f);
    EXPECT_EQ(model.fields.position.y, 0.75f);
    EXPECT_EQ(model.fields.position.z, 5.0f);
    EXPECT_EQ(model.skeleton.seenOffset, &offset);
    for (int a = 1; a <= 2; ++a) {
      const std::vector<Matrix4>& array = a == 1 ? model.first : model.second;
      for (int i = 0; i < 8; ++i) {
        const Matrix4 before = Numbered(a, i);
        for (int e = 0; e < 12; ++e) EXPECT_EQ(array[i].m[e], before.m[e]);  // rotation untouched
        const bool moved = i < count;
        // Exact comparison works because these sums fit a float: with count 4, matrix 3 goes from
        // 103 to 103.5 while matrix 4 stays at 104.
        EXPECT_EQ(array[i].m[12], before.m[12] + (moved ? 0.5f : 0.0f)) << count << " " << i;
        EXPECT_EQ(array[i].m[13], before.m[13] + (moved ? -1.25f : 0.0f));
        EXPECT_EQ(array[i].m[14], before.m[14] + (moved ? 2.0f : 0.0f));
        EXPECT_EQ(array[i].m[15], 1.0f);  // w untouched
      }
    }
  }
}

TEST(ModelTranslationTest, ANegativeCountMovesOnlyThePosition) {
  Model model(-3);
  const Vector3 offset{1, 1, 1};
  TranslateModelMatrices(&model.fields, &offset);
  EXPECT_EQ(model.fields.position.x, 2.0f);
  EXPECT_EQ(model.first[0].m[12], 100.0f);
  EXPECT_EQ(model.second[0].m[12], 100.0f);
}

TEST(ModelTranslationTest, SumsAreSinglePrecision) {
  Model model(1);
  model.fields.position.x = 16777216.0f;  // 2^24: adding 1 rounds back to it
  // Writing through the vector reaches the call, since fields holds a pointer to the same storage.
  model.first[0].m[12] = 16777216.0f;
  const Vector3 offset{1.0f, 0.0f, 0.0f};
  TranslateModelMatrices(&model.fields, &offset);
  EXPECT_EQ(model.fields.position.x, 16777216.0f);
  EXPECT_EQ(model.first[0].m[12], 16777216.0f);
}

}  // namespace
