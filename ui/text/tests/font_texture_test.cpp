// The font texture pool: handles of a generational handle array issued for
// glyph-page resources, the array's growth, stale and empty handles, double
// release, and a growth that finds no room.
#include "ui/text/font_texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/resources_data.h"
#include "ui/text/font_data.h"

namespace {

// Counts CountedResource destructor runs. SetUp sets it back to 0, so the counts in one test don't
// depend on the tests run before it.
int gDeleted = 0;
class CountedResource : public GraphicsResource {
 public:
  ~CountedResource() override { ++gDeleted; }
};

// The create, lookup and release functions take no pool argument: they work on the pool installed
// last. SetUp therefore installs the member pool before a test body runs, and a test that installs
// another must put this one back before TearDown.
class FontTexturePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDeleted = 0;
    InstallFontTexturePool(&pool, font_data::kFontTexturePoolHeap, font_data::kFontTexturePoolCapacity,
                           font_data::kFontTexturePoolGrowth);
  }
  void TearDown() override { RemoveFontTexturePool(&pool); }
  CountedResource* NewResource() { return NewHeapObject<CountedResource>(); }

  // Declared before the pool, so it is destroyed after it. TearDown runs before either goes, which
  // lets the pool give back its storage while the heaps still exist.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 1, 64};
  RendererArray pool{};
};

TEST_F(FontTexturePoolTest, HandlesCountUpAndTheSixtyFirstGrowsThePool) {
  // One handle more than the capacity of 60, so that the last creation finds the pool full and has
  // to grow it.
  std::vector<HandleRef> handles(font_data::kFontTexturePoolCapacity + 1);
  std::vector<GraphicsResource*> objects;
  for (uint32_t i = 0; i <= font_data::kFontTexturePoolCapacity; ++i) {
    objects.push_back(NewResource());
    CreateFontTextureHandle(&handles[i], objects.back());
    // The low 16 bits of a handle are the entry index and the high 16 bits its generation. The
    // third handle (i = 2) is index 2 with generation 5, or 0x00050002.
    EXPECT_EQ(handles[i].handle & 0xFFFF, i);
    EXPECT_EQ(handles[i].handle >> 16, 1 + 2 * i);  // odd generations 1, 3, 5, ...
    EXPECT_EQ(handles[i].object, objects.back());
    if (i + 1 == font_data::kFontTexturePoolCapacity) {
      EXPECT_EQ(pool.EntryCount(), 60u);
    }
  }
  EXPECT_EQ(pool.EntryCount(), font_data::kFontTexturePoolCapacity + kRendererArrayGrowthWithCapacity);
  EXPECT_EQ(pool.EntryCount(), 70u);
  // Handles issued before the growth must still give their own objects afterwards, so the growth
  // has to carry the old entries over at the same indices.
  for (uint32_t i = 0; i <= font_data::kFontTexturePoolCapacity; ++i)
    EXPECT_EQ(LookupFontTexture(&handles[i]), objects[i]) << i;
  for (HandleRef& h : handles) ReleaseFontTexture(&h);
  EXPECT_EQ(gDeleted, int(handles.size()));
}

TEST_F(FontTexturePoolTest, AReusedEntryLeavesTheOldHandleStaleAndReleasesDeleteOnce) {
  HandleRef first, second;
  CreateFontTextureHandle(&first, NewResource());
  // Copied before the release, because ReleaseFontTexture clears the object pointer in the handle
  // it is given.
  const HandleRef copy = first;
  ReleaseFontTexture(&first);
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(first.object, nullptr);
  EXPECT_EQ(first.handle, copy.handle);  // the key word stays, it no longer resolves
  GraphicsResource* next = NewResource();
  CreateFontTextureHandle(&second, next);
  EXPECT_EQ(second.handle & 0xFFFF, copy.handle & 0xFFFF);  // the same entry, last freed first
  EXPECT_NE(second.handle, copy.handle);
  HandleRef stale = copy;
  EXPECT_EQ(LookupFontTexture(&stale), nullptr);
  EXPECT_EQ(LookupFontTexture(&second), next);
  // Releasing the stale handle deletes nothing; the live one once, twice none.
  ReleaseFontTexture(&stale);
  EXPECT_EQ(gDeleted, 1);
  // This copy still has the object pointer after second is released. The second release must
  // therefore be refused on the key alone, or the object would be deleted twice.
  HandleRef again = second;
  ReleaseFontTexture(&second);
  ReleaseFontTexture(&again);
  EXPECT_EQ(gDeleted, 2);
}

TEST_F(FontTexturePoolTest, TheEmptyHandleAndForeignIndicesNeverResolve) {
  HandleRef live;
  CreateFontTextureHandle(&live, NewResource());
  // Checked with ASSERT because the empty key 0 also has index 0. With entry 0 live, that key can
  // be refused only for its generation: 0 against 1.
  ASSERT_EQ(live.handle & 0xFFFF, 0u);  // entry 0 is live
  struct Case {
    const char* name;
    uint32_t key;
  };
  // Entry 0 has generation 1 here. Key 200 | 1 << 16 is past the 60 entries, 3 << 16 names entry 0
  // with a later generation, and key 2 is entry 2, not issued yet, with generation 0.
  const Case cases[] = {
      {"empty", 0},
      {"index beyond the pool", (1u << 16) | 200},
      {"right index, other generation", (live.handle & 0xFFFF) | (3u << 16)},
      {"a free entry's chain word", 2},
  };
  for (const Case& c : cases) {
    // The object pointer starts as a non-null dummy, so finding null afterwards proves that the
    // lookup cleared it.
    HandleRef h{c.key, reinterpret_cast<void*>(0x1)};
    EXPECT_EQ(LookupFontTexture(&h), nullptr) << c.name;
    EXPECT_EQ(h.object, nullptr) << c.name;
    ReleaseFontTexture(&h);
    EXPECT_EQ(gDeleted, 0) << c.name;
  }
  // A handle issued for no object is live and resolves to null.
  HandleRef none;
  CreateFontTextureHandle(&none, nullptr);
  EXPECT_NE(none.handle, 0u);
  EXPECT_EQ(LookupFontTexture(&none), nullptr);
  ReleaseFontTexture(&none);
  ReleaseFontTexture(&live);
  EXPECT_EQ(gDeleted, 1);
}

TEST_F(FontTexturePoolTest, AGrowthWithoutRoomLeavesThePoolAsItWasAndIssuesNoHandle) {
  // A pool on heap 0 of its own, full; then heap 0 is exhausted.
  RendererArray small{};
  // Capacity 2 and growth 0 on heap 0. This also makes the small pool the one that the handle
  // functions use from here on.
  InstallFontTexturePool(&small, 0, 2, 0);
  HandleRef a, b;
  CreateFontTextureHandle(&a, NewResource());
  CreateFontTextureHandle(&b, NewResource());
  // Blocks of 256 bytes take most of the room and blocks of 16 bytes then fill the gaps that are
  // left, so a growth can't find space for a larger entry vector.
  std::vector<void*> blocks;
  while (void* block = AllocHeapBlock(256, kAllocPlain)) blocks.push_back(block);
  while (void* block = AllocHeapBlock(16, kAllocPlain)) blocks.push_back(block);
  const uint32_t serial = small.serial;
  // Starts with a nonzero key and pointer, so the zeros expected below must have been written by
  // the failed creation.
  HandleRef c{7, reinterpret_cast<void*>(0x1)};
  GraphicsResource* orphan = NewResource();  // null: the heap is full
  CreateFontTextureHandle(&c, orphan);
  EXPECT_EQ(c.handle, 0u);
  EXPECT_EQ(c.object, nullptr);
  EXPECT_EQ(small.EntryCount(), 2u);
  // An unchanged serial shows that the failed creation used up no generation number.
  EXPECT_EQ(small.serial, serial);
  EXPECT_EQ(LookupFontTexture(&a), a.object);
  for (void* block : blocks) HeapFree(block, kAllocPlain);
  ReleaseFontTexture(&a);
  ReleaseFontTexture(&b);
  RemoveFontTexturePool(&small);
  // TearDown expects the fixture's pool to be the installed one, so the global pointer is set back
  // to it.
  gFontTexturePool.store(&pool);
}

}  // namespace
