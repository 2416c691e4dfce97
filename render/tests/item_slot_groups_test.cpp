// Item slot tables on the recording renderer: building a group from
// creation records (the first record types a table, full tables and odd
// kinds make nothing), the lookups of both groups, handing an image to a
// graphics resource and sharing a render item's texture with one, and the
// release of tables and groups.
#include "render/resources/item_slot_groups.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/thread_heap.h"
#include "render/context/deferred_release_queue.h"
#include "render/resources/graphics_object.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "render/resources/tga_image.h"
#include "render/tests/render_test_support.h"

namespace {

class ItemSlotGroupsTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    heap = GetThreadHeap();
    InitItemSlotGroups(&groups);
  }
  void TearDown() override {
    ReleaseItemSlotGroups(&groups);
    RenderWorld::TearDown();
  }
  ItemCreationRecord Record(int32_t table, uint32_t kind, int32_t format, uint32_t size,
                            uint32_t mode = 1) const {
    return ItemCreationRecord{table, kind, format, size, size, mode, heap};
  }
  // The textures handed to the render thread's release lists are released,
  // as two frame boundaries and a drain do.
  static void RunReleases() {
    if (gDeferredReleaseQueue == nullptr) return;
    AgeReleaseLists(gDeferredReleaseQueue);
    AgeReleaseLists(gDeferredReleaseQueue);
    DrainReleaseLists(gDeferredReleaseQueue);
  }
  uint32_t heap = 0;
  ItemSlotGroups groups;
};

TEST_F(ItemSlotGroupsTest, TheFirstRecordTypesATableAndFullTablesMakeNothing) {
  SetImageTextureMipLevels(7);
  const ItemCreationRecord records[] = {
      Record(0, kItemKindImage, int32_t(kTgaFormatIndexed8), 8),
      Record(0, kItemKindRender, int32_t(kTgaFormatArgb32), 16),  // still an image: the first record decided
      Record(1, kItemKindRender, 21, 32, 3),
      Record(2, 9, 0, 8),  // no such kind: the table stays empty
      Record(2, kItemKindImage, 0, 8),
      Record(0, kItemKindImage, int32_t(kTgaFormatIndexed8), 8),
      Record(0, kItemKindImage, int32_t(kTgaFormatIndexed8), 8),  // the table is full
      Record(7, kItemKindImage, 0, 8),                            // no such table
  };
  BuildItemSlotGroup(&groups, 0, 3, 3, int32_t(std::size(records)), records);
  EXPECT_EQ(groups.tableCount[0], 3);
  EXPECT_EQ(groups.slotsPerTable[0], 3);
  ASSERT_NE(groups.tables[0], nullptr);
  const ItemSlotTable& images = groups.tables[0][0];
  EXPECT_EQ(images.kind, kItemKindImage);
  EXPECT_EQ(images.format, int32_t(kTgaFormatIndexed8));
  for (int32_t j = 0; j < 3; ++j) {
    auto* image = dynamic_cast<OwnedTgaImage*>(images.items[j]);
    ASSERT_NE(image, nullptr) << j;
    EXPECT_EQ(images.owned[j], 1u);
  }
  EXPECT_EQ(dynamic_cast<OwnedTgaImage*>(images.items[0])->header.width, 8u);
  EXPECT_EQ(dynamic_cast<OwnedTgaImage*>(images.items[1])->header.width, 16u);
  const ItemSlotTable& render = groups.tables[0][1];
  EXPECT_EQ(render.kind, kItemKindRender);
  auto* item = dynamic_cast<TextureObject*>(render.items[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->texture2D, nullptr);
  EXPECT_EQ(item->textureWidth, 32u);
  EXPECT_EQ(render.items[1], nullptr);
  const ItemSlotTable& odd = groups.tables[0][2];
  EXPECT_EQ(odd.kind, 9u);
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(odd.items[j], nullptr);
  // The render mode and the heap are put back.
  EXPECT_EQ(GetImageTextureMipLevels(), 7u);
  EXPECT_EQ(GetThreadHeap(), heap);
  SetImageTextureMipLevels(1);
}

TEST_F(ItemSlotGroupsTest, LookupsNumberGroupOneFromItsBase) {
  const ItemCreationRecord first[] = {Record(0, kItemKindImage, 3, 8)};
  const ItemCreationRecord second[] = {Record(0, kItemKindImage, 4, 8), Record(1, kItemKindImage, 5, 8)};
  BuildItemSlotGroup(&groups, 0, 1, 2, 1, first);
  BuildItemSlotGroup(&groups, 1, 2, 2, 2, second);
  groups.groupOneBase = 5;
  EXPECT_EQ(GetItemSlotItem(&groups, 1, 6, 0), groups.tables[1][1].items[0]);
  EXPECT_NE(GetItemSlotItem(&groups, 1, 6, 0), nullptr);
  EXPECT_EQ(GetItemSlotTableFormat(&groups, 1, 6), 5);
  EXPECT_EQ(GetItemSlotTableFormat(&groups, 1, 5), 4);
  EXPECT_EQ(GetItemSlotTableFormat(&groups, 0, 0), 3);
  struct Case {
    int32_t g, t, j;
  };
  for (const Case& c : {Case{1, 4, 0}, Case{1, 7, 0}, Case{0, 1, 0}, Case{0, 0, 2}, Case{0, 0, -1},
                        Case{2, 0, 0}, Case{-1, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.g << " " << c.t << " " << c.j);
    EXPECT_EQ(GetItemSlotItem(&groups, c.g, c.t, c.j), nullptr);
  }
  EXPECT_EQ(GetItemSlotTableFormat(&groups, 1, 4), -1);
  EXPECT_EQ(GetItemSlotItem(nullptr, 0, 0, 0), nullptr);
}

TEST_F(ItemSlotGroupsTest, AnImageHandedToTheRendererOutlivesItsTable) {
  const ItemCreationRecord records[] = {Record(0, kItemKindImage, int32_t(kTgaFormatArgb32), 16),
                                        Record(0, kItemKindImage, int32_t(kTgaFormatArgb32), 16)};
  BuildItemSlotGroup(&groups, 0, 1, 2, 2, records);
  GraphicsResource target;
  GraphicsResourceAllocArray(&target, 4);
  uint8_t name[16] = {};
  std::memcpy(name, "boundskin", 9);
  GraphicsObject* item = groups.tables[0][0].items[0];
  BindItemSlotToRenderer(&groups, 0, 0, 0, name, 2, &target);
  EXPECT_EQ(groups.tables[0][0].owned[0], 0u);
  EXPECT_EQ(groups.tables[0][0].owned[1], 1u);
  EXPECT_STREQ(item->name, "boundskin");
  EXPECT_EQ(GraphicsResourceResolveEntry(&target, 2), item);
  // A slot handed over is not handed again; an empty slot or an unknown
  // table binds nothing.
  BindItemSlotToRenderer(&groups, 0, 0, 0, name, 3, &target);
  BindItemSlotToRenderer(&groups, 0, 3, 0, name, 1, &target);
  BindItemSlotToRenderer(&groups, 0, 0, 5, name, 1, &target);
  EXPECT_EQ(GraphicsResourceResolveEntry(&target, 3), nullptr);
  EXPECT_EQ(GraphicsResourceResolveEntry(&target, 1), nullptr);
  // The table's release leaves the bound image to the resource.
  ReleaseItemSlotGroup(&groups, 0);
  EXPECT_EQ(groups.tables[0], nullptr);
  EXPECT_EQ(groups.tableCount[0], 0);
  EXPECT_EQ(groups.slotsPerTable[0], 0);
  EXPECT_EQ(GraphicsResourceResolveEntry(&target, 2), item);
  GraphicsResourceRelease(&target);
}

TEST_F(ItemSlotGroupsTest, ARenderItemsTextureIsSharedWithEveryTargetItIsBoundTo) {
  const ItemCreationRecord records[] = {Record(0, kItemKindRender, 21, 16)};
  BuildItemSlotGroup(&groups, 0, 1, 1, 1, records);
  auto* item = static_cast<TextureObject*>(groups.tables[0][0].items[0]);
  ASSERT_NE(item->Get2DTexture(), nullptr);
  uint8_t name[16] = {};
  std::memcpy(name, "boundskin", 9);
  GraphicsResource first, second;
  GraphicsResourceAllocArray(&first, 2);
  GraphicsResourceAllocArray(&second, 2);
  BindItemSlotToRenderer(&groups, 0, 0, 0, name, 1, &first);
  BindItemSlotToRenderer(&groups, 0, 0, 0, name, 0, &second);
  for (GraphicsObject* object :
       {GraphicsResourceResolveEntry(&first, 1), GraphicsResourceResolveEntry(&second, 0)}) {
    auto* bound = static_cast<TextureObject*>(object);
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound, item);  // an object of the target's own
    EXPECT_EQ(bound->Get2DTexture(), item->Get2DTexture());
    EXPECT_EQ(bound->textureWidth, 16u);
    EXPECT_STREQ(bound->name, "boundskin");
  }
  EXPECT_EQ(groups.tables[0][0].owned[0], 1u);
  const uint32_t refs = item->Get2DTexture()->RefCount();
  // A target's release ends its own reference: the table's item keeps its
  // texture, and the other target its object.
  GraphicsResourceRelease(&first);
  RunReleases();
  EXPECT_EQ(GetItemSlotItem(&groups, 0, 0, 0), item);
  ASSERT_NE(item->Get2DTexture(), nullptr);
  EXPECT_EQ(item->Get2DTexture()->RefCount(), refs - 1);
  // The table's release ends the table's; the second target keeps its own.
  d3d::Texture* texture = item->Get2DTexture();
  ReleaseItemSlotGroup(&groups, 0);
  RunReleases();
  auto* kept = static_cast<TextureObject*>(GraphicsResourceResolveEntry(&second, 0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Get2DTexture(), texture);
  EXPECT_EQ(texture->RefCount(), refs - 2);
  GraphicsResourceRelease(&second);
}

TEST_F(ItemSlotGroupsTest, TablesTheHeapCannotGiveLeaveTheGroupEmpty) {
  const ItemCreationRecord records[] = {Record(0, kItemKindImage, 3, 8)};
  BuildItemSlotGroup(&groups, 1, 0x7FFFFFFF, 2, 1, records);
  EXPECT_EQ(groups.tables[1], nullptr);
  EXPECT_EQ(GetItemSlotItem(&groups, 1, 0, 0), nullptr);
  ReleaseItemSlotGroup(&groups, 1);
  // A table whose slot arrays cannot be had has no slots.
  ItemSlotTable table;
  InitItemSlotTable(&table, 0x7FFFFFFF);
  EXPECT_EQ(table.slotCount, 0);
  FillItemSlot(&table, kItemKindImage, 3, 8, 8, 1, heap);
  ReleaseItemSlotTable(&table);
  EXPECT_EQ(table.kind, kItemTableFresh);
  EXPECT_EQ(table.format, -1);
  EXPECT_EQ(table.items, nullptr);
}

}  // namespace
