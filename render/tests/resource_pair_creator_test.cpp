// The renderer's creator of the rule set's resource pair: a resource of the
// set's objects, none for no data or an empty set, and the image texture
// setting back to its value after.
#include "render/resources/resource_pair_creator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "render/resources/resources_data.h"
#include "render/resources/texture_object.h"
#include "render/tests/render_test_support.h"
#include "tools/fixtures/resource_set_writer.h"

namespace {

class ResourcePairCreatorTest : public RenderWorld {};

TEST_F(ResourcePairCreatorTest, ASetMakesAResourceOfItsObjects) {
  const std::vector<uint8_t> blob = fixtures::WriteResourceSet({{"FaceTex", {1, 2, 3, 4}}, {"body", {5}}});
  SetImageTextureMipLevels(2);
  ResourcePairObject* made = CreateResourcePairResource(blob.data(), uint32_t(blob.size()), 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetImageTextureMipLevels(), 2u);
  GraphicsResource* resource = ResourcePairGraphics(made);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->refCount, 2);
  char name[16] = "facetex";
  EXPECT_NE(GraphicsResourceFindObject(resource, name), nullptr);
  DeleteHeapObject(made, 1);
}

TEST_F(ResourcePairCreatorTest, NoDataOrAnEmptySetMakesNothing) {
  SetImageTextureMipLevels(2);
  EXPECT_EQ(CreateResourcePairResource(nullptr, 0, 0), nullptr);
  const std::vector<uint8_t> empty = fixtures::WriteResourceSet({});
  EXPECT_EQ(CreateResourcePairResource(empty.data(), uint32_t(empty.size()), 0), nullptr);
  EXPECT_EQ(GetImageTextureMipLevels(), 2u);
  SetImageTextureMipLevels(kInitialImageTextureMipLevels);
}

}  // namespace
