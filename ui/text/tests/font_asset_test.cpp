/*
 * Builds font packs in memory or on a temporary disc, loads them into font assets, and checks the
 * glyph data, page textures and text drawer that result. The fixture installs the render item
 * table and the font texture pool, sets the button mapping and opens a pack of three fonts. A load
 * does its work on an asset that was first marked pending with a target heap, so the tests repeat
 * that pair of calls for reloads too. Free bytes on the asset heap, taken before and after, show
 * whether the memory comes back. The language table pointer and the list of deleted drawers are
 * globals and are reset for each test.
 */
#include "ui/text/font_asset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/heap_new.h"
#include "engine/foundation/logical_input.h"
#include "render/resources/graphics_resource.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/temp_game_root.h"
#include "ui/text/font_data.h"
#include "ui/text/font_set.h"
#include "ui/text/font_texture.h"
#include "ui/text/language_table.h"
#include "ui/text/text_drawer.h"
#include "ui/text/text_measure.h"

namespace fs = std::filesystem;
using fixtures::FontFileSpec;
using fixtures::FontGlyphSpec;
using fixtures::FontPackFontSpec;
using fixtures::PackEntryKind;

namespace {

// Differs from heap 1, where the pack file test puts its file object, so a block on the wrong heap
// shows up in HeapIndexOfBlock.
constexpr uint32_t kAssetHeap = 2;

// Font 0 of the test pack: two pages (letters; kana and icons), kerning on
// both, the icons 0xE008 and 0xE013.
FontFileSpec MainFont() {
  // Glyphs sit at y 0 and are 16 high unless a height is given. The other heights, 18, 24 and 10,
  // are on the second page, and the measuring test depends on them.
  auto g = [](uint16_t code, int16_t x, uint16_t w, uint16_t h = 16) {
    return FontGlyphSpec{code, x, 0, w, h};
  };
  FontFileSpec fontFile;
  // Each x is the sum of the widths before it: 0, 4, 4 + 7 = 11, 11 + 8 = 19 and so on. Codes and
  // kerning pairs are listed in ascending order, because the font loader refuses unsorted ones.
  fontFile.pages.push_back(
      {256,
       64,
       {g(0x20, 0, 4), g('A', 4, 7), g('V', 11, 8), g('a', 19, 6), g('n', 25, 5), g('o', 30, 6)},
       {{'A', 'V', 0xFFFE}, {'V', 'A', 1}}});
  // 0xE013 is 10 by 10 and 0xE008 is 20 by 24, so a test can tell from the size which picture the
  // function icon ended up with.
  fontFile.pages.push_back(
      {128, 128, {g(0x3042, 0, 14, 18), g(0xE008, 14, 20, 24), g(0xE013, 34, 10, 10)}, {{0x3042, 'A', 2}}});
  return fontFile;
}

// The width of the single glyph 'x' serves as a mark: a test reads it back as 5, 6 or 9 to learn
// which font was loaded.
FontFileSpec SmallFont(uint16_t width) {
  FontFileSpec fontFile;
  fontFile.pages.push_back({64, 64, {{'x', 0, 0, width, 8}}, {}});
  return fontFile;
}

// Fonts 0, 1 and 2 under keys 0/1, 10/11 and 20/21.
std::vector<FontPackFontSpec> StandardFonts(PackEntryKind kind = PackEntryKind::Plain) {
  // The first number is the key of the page entry, and the font file goes under the next key. The
  // count of page textures matches the pages in the font file: two for font 0, one for the others.
  return {
      {0,
       {fixtures::FontPageTexture(256, 64, 1), fixtures::FontPageTexture(128, 128, 2)},
       MainFont(),
       kind,
       kind},
      {10, {fixtures::FontPageTexture(64, 64, 3)}, SmallFont(5), kind, kind},
      {20, {fixtures::FontPageTexture(64, 64, 4)}, SmallFont(6), kind, kind},
  };
}

// Ids in order of destruction. The list outlives a test, so SetUp clears it.
std::vector<int> gDrawersDeleted;

// Reports its own destruction, so a test can see whether an asset deleted its drawer and in which
// order several drawers went. The destructor is an override, so this also works through a
// TextDrawer pointer.
class RecordingDrawer : public TextDrawer {
 public:
  explicit RecordingDrawer(int id) : id(id) {}
  ~RecordingDrawer() override { gDrawersDeleted.push_back(id); }
  int id;
};

// heaps_ is declared first and is therefore destroyed last, after the other members. TearDown
// takes the pool and the table away while the heaps still exist.
class FontAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table goes in before the pool and comes out after it, because font textures refer to
    // render items.
    InstallRenderItemTable(&renderItems_, 0, 64, 0);
    InstallFontTexturePool(&fontPool_, 0, font_data::kFontTexturePoolCapacity, 0);
    // Function 0 is given the input whose icon is 0xE008.
    SetMappingRecord(GetMappingWord(), InputMask(kInputFaceRight), InputMask(kInputFaceTop),
                     InputMask(kInputFaceBottom), InputMask(kInputFaceLeft));
    gLanguageTable = nullptr;
    gDrawersDeleted.clear();
    SetPack(fixtures::WriteFontPack(StandardFonts()));
  }
  void TearDown() override {
    gLanguageTable = nullptr;
    RemoveFontTexturePool(&fontPool_);
    RemoveRenderItemTable(&renderItems_);
  }
  // The bytes move into the member before the handle is opened on them, since tests go on using
  // pack_ after this call returns. A second call replaces the storage, so the handle has to be
  // opened anew, as happens here.
  void SetPack(std::vector<uint8_t> bytes) {
    packBytes_ = std::move(bytes);
    PachOpen(&pack_, packBytes_.data(), uint32_t(packBytes_.size()), 0);
  }

  engine_test::ArenaHeaps heaps_{size_t(16) << 20, 4, 1024};
  RendererArray renderItems_{};
  RendererArray fontPool_{};
  std::vector<uint8_t> packBytes_;
  PachHandle pack_{};
};

}  // namespace

// Languages 6 and 7 shift the keys by 100 and 200, but only if the pack has a page entry there;
// otherwise the plain key, number * 10, is used. Font 1 in language 7 gives 10 + 200 = 210 for the
// pages and 211 for the font, while font 0 in language 6 without the moved entry stays at 0 and 1.
TEST_F(FontAssetTest, KeysFollowTheAssetNumberAndTheLanguage) {
  struct Case {
    uint32_t number;
    uint32_t language;
    bool moved;  // the pack holds the page entry under the moved key
    uint16_t pageKey;
  } cases[] = {
      {0, 0, false, 0}, {1, 0, false, 10}, {2, 0, false, 20}, {0, 6, true, 100},
      {0, 6, false, 0}, {0, 7, true, 200}, {1, 7, true, 210}, {0, 5, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<FontPackFontSpec> fonts = StandardFonts();
    if (c.moved) {
      // Language 5 also gets an extra entry at 200 here, yet its expected key is 0: a moved entry
      // must not be picked up by a language that has no shift.
      const uint16_t shift = c.language == 6 ? 100 : 200;
      fonts.push_back({uint16_t(c.number * 10 + shift), {fixtures::FontPageTexture(8, 8, 9)}, SmallFont(9)});
    }
    SetPack(fixtures::WriteFontPack(fonts));
    LanguageTable table;
    const uint32_t ids[] = {c.language};
    InitLanguageTable(&table, ids, 1);
    SelectLanguage(&table, c.language);
    uint16_t pageKey = 0, fontKey = 0;
    FontAssetKeys(&pack_, c.number, &pageKey, &fontKey);
    EXPECT_EQ(pageKey, c.pageKey) << c.number << " " << c.language;
    EXPECT_EQ(fontKey, c.pageKey + 1);
    // The moved font is the one loaded.
    FontAsset asset;
    FontAssetMarkPending(&asset, kAssetHeap);
    FontAssetLoad(&asset, &pack_, c.number);
    const Glyph* x = FontFindGlyph(&asset.font, 'x');
    // The check is limited to moved keys because font 0 at its plain key has no 'x' at all. Width
    // 9 belongs to the moved font alone.
    if (c.pageKey >= 100) {
      ASSERT_NE(x, nullptr);
      EXPECT_EQ(x->width, 9);
    }
    // Cleared while the local table is still alive, so the global cannot be left pointing at an
    // object that dies at the end of this pass.
    gLanguageTable = nullptr;
  }
}

TEST_F(FontAssetTest, LoadBuildsFontPagesAndDrawer) {
  // Taken before the asset exists. The inner scope ends its life before the second reading, so the
  // destructor's work is part of what is compared.
  const uint32_t before = engine_test::HeapFreeBytes(kAssetHeap);
  {
    FontAsset asset;
    FontAssetLoad(&asset, &pack_, 0);  // not pending: nothing
    EXPECT_EQ(asset.textDrawer, nullptr);
    EXPECT_EQ(asset.font.pages, nullptr);
    EXPECT_EQ(asset.texture.handle, 0u);
    FontAssetMarkPending(&asset, kAssetHeap);
    // The blocks must land on the asset's heap, but the caller's own heap choice has to be the
    // same after the load, or its later allocations would go elsewhere.
    const uint32_t threadHeap = GetThreadHeap();
    FontAssetLoad(&asset, &pack_, 0);
    EXPECT_EQ(GetThreadHeap(), threadHeap);
    EXPECT_EQ(GetThreadAllocFromTop(), 0u);
    EXPECT_EQ(asset.pending, 0u);
    EXPECT_EQ(asset.pagePack, nullptr);
    EXPECT_EQ(asset.pageCount, 2u);
    // The font: two pages, kerning, the function icon showing 0xE008.
    ASSERT_EQ(asset.font.pageCount, 2u);
    // The stored 16 bits come back as an unsigned number, 65534, and are not turned into -2.
    EXPECT_EQ(FontGetKerning(&asset.font, 'A', 'V'), 0xFFFEu);
    EXPECT_EQ(FontGetKerning(&asset.font, 0x3042, 'A'), 2u);
    const Glyph* icon = FontFindGlyph(&asset.font, font_data::kFunctionIconFirst);
    ASSERT_NE(icon, nullptr);
    // The file gives 0xE013 a width of 10, so 20 shows that the picture of 0xE008 was taken over.
    EXPECT_EQ(icon->width, 20);
    EXPECT_EQ(icon->uLeft, FontFindGlyph(&asset.font, 0xE008)->uLeft);
    // The page textures: one render item per page, behind the asset's handle.
    GraphicsResource* resource = LookupFontTexture(&asset.texture);
    ASSERT_NE(resource, nullptr);
    // Follows the number of page textures, two for font 0. The test of damaged packs sees 0 and 1
    // with smaller page packs.
    EXPECT_EQ(resource->refCount, 2);
    EXPECT_NE(FontTexturePage(&asset.texture, 0), nullptr);
    EXPECT_NE(FontTexturePage(&asset.texture, 1), nullptr);
    EXPECT_EQ(FontTexturePage(&asset.texture, 2), nullptr);
    EXPECT_NE(GraphicsResourceResolveEntry(resource, 1), nullptr);
    // The drawer is the asset's and is bound to its font and texture.
    ASSERT_NE(asset.textDrawer, nullptr);
    EXPECT_EQ(asset.ownsDrawer, 1u);
    EXPECT_EQ(asset.textDrawer->font, &asset.font);
    EXPECT_EQ(asset.textDrawer->fontTexture.handle, asset.texture.handle);
    // Everything lies on the asset's heap.
    for (const void* block :
         {static_cast<const void*>(resource), static_cast<const void*>(asset.textDrawer),
          static_cast<const void*>(reinterpret_cast<const uint8_t*>(asset.font.pages) - kArrayCountBytes),
          static_cast<const void*>(asset.font.pages[1].glyphs),
          static_cast<const void*>(asset.font.pages[0].kerningPairs)})
      EXPECT_EQ(HeapIndexOfBlock(block), kAssetHeap);
  }
  // The font arrays, the texture resource and the drawer the asset made must all have been
  // returned by its destructor.
  EXPECT_EQ(engine_test::HeapFreeBytes(kAssetHeap), before);
}

// After a reload the old handle no longer resolves; a label that kept it
// finds no page texture until it is bound again.
TEST_F(FontAssetTest, AReloadMakesTheOldHandleStale) {
  FontAsset asset;
  FontAssetMarkPending(&asset, kAssetHeap);
  FontAssetLoad(&asset, &pack_, 0);
  // A plain copy of the reference, as a label would hold it. It is not updated when the asset
  // loads again.
  HandleRef old = asset.texture;
  ASSERT_NE(LookupFontTexture(&old), nullptr);
  // Marking again is what lets the second load run. Without it the load would do nothing and the
  // old handle would still resolve.
  FontAssetMarkPending(&asset, kAssetHeap);
  FontAssetLoad(&asset, &pack_, 0);
  EXPECT_EQ(LookupFontTexture(&old), nullptr);
  EXPECT_EQ(old.object, nullptr);
  EXPECT_EQ(FontTexturePage(&old, 0), nullptr);
  EXPECT_NE(LookupFontTexture(&asset.texture), nullptr);
  EXPECT_NE(asset.texture.handle, old.handle);
  // The drawer must be bound again on reload, or it would go on drawing with the stale handle.
  EXPECT_EQ(asset.textDrawer->fontTexture.handle, asset.texture.handle);
  // Releasing twice deletes once; a stale handle deletes nothing.
  HandleRef copy = asset.texture;
  // The asset is still alive here, so its destructor later runs with a texture that has already
  // been released and must cope with that.
  ReleaseFontTexture(&asset.texture);
  ReleaseFontTexture(&copy);
  ReleaseFontTexture(&old);
  EXPECT_EQ(LookupFontTexture(&copy), nullptr);
}

// A drawer passed to the constructor stays the caller's: loads bind it to the asset's font and
// texture instead of making a new one, and neither unloading nor destruction deletes it.
TEST_F(FontAssetTest, AGivenDrawerIsKept) {
  auto* drawer = NewHeapObject<RecordingDrawer>(7);
  {
    FontAsset asset(drawer);
    FontAssetMarkPending(&asset, kAssetHeap);
    FontAssetLoad(&asset, &pack_, 1);
    EXPECT_EQ(asset.textDrawer, drawer);
    EXPECT_EQ(asset.ownsDrawer, 0u);
    EXPECT_EQ(drawer->font, &asset.font);
    EXPECT_EQ(drawer->fontTexture.handle, asset.texture.handle);
    // The second load uses another font, which shows that the given drawer survives a reload as
    // well as a first load.
    FontAssetMarkPending(&asset, kAssetHeap);
    FontAssetLoad(&asset, &pack_, 2);
    EXPECT_EQ(asset.textDrawer, drawer);
    FontAssetUnload(&asset);
    EXPECT_EQ(asset.textDrawer, drawer);
  }
  // The asset is gone by now and has deleted nothing, so the test has to delete the drawer itself.
  EXPECT_TRUE(gDrawersDeleted.empty());
  DeleteHeapObject(drawer, 1);
  EXPECT_EQ(gDrawersDeleted, std::vector<int>{7});
}

// Packs that lack an entry or hold damaged data load what they can.
TEST_F(FontAssetTest, MissingAndDamagedEntries) {
  std::vector<uint8_t> damagedFont = fixtures::WriteFontFile(MainFont());
  damagedFont[0] = 99;  // version
  struct Case {
    const char* what;
    std::vector<fixtures::PackEntrySpec> entries;
    // Comes from the page entry and not from the font file: without a page entry it is 0 although
    // the font has two pages. An entry that is a bare texture instead of a pack counts as one
    // page.
    uint32_t pageCount;
    int32_t textures;
    // Whether 'A' is found, which needs an intact font file. Textures and glyphs load
    // independently, so either can be there without the other.
    bool glyphs;
  } cases[] = {
      {"no page entry", {{1, PackEntryKind::Plain, fixtures::WriteFontFile(MainFont())}}, 0, 0, true},
      {"no font entry",
       {{0, PackEntryKind::Plain, fixtures::WritePack({{0, PackEntryKind::Plain, {1, 2}}})}},
       1,
       1,
       false},
      {"a page entry that is no pack",
       {{0, PackEntryKind::Plain, fixtures::FontPageTexture(8, 8, 1)},
        {1, PackEntryKind::Plain, fixtures::WriteFontFile(MainFont())}},
       1,
       1,
       true},
      {"a damaged font file",
       {{0, PackEntryKind::Plain, fixtures::WritePack({{0, PackEntryKind::Plain, {1}}})},
        {1, PackEntryKind::Plain, damagedFont}},
       1,
       1,
       false},
      {"compressed entries",
       {{0, PackEntryKind::Zlib,
         fixtures::WritePack({{0, PackEntryKind::Plain, {1}}, {1, PackEntryKind::Plain, {2}}})},
        {1, PackEntryKind::Bpe, fixtures::WriteFontFile(MainFont())}},
       2,
       2,
       true},
  };
  const uint32_t before = engine_test::HeapFreeBytes(kAssetHeap);
  for (const Case& c : cases) {
    SetPack(fixtures::WritePack(c.entries));
    {
      FontAsset asset;
      asset.textureOption = 1;
      FontAssetMarkPending(&asset, kAssetHeap);
      FontAssetLoad(&asset, &pack_, 0);
      EXPECT_EQ(asset.pageCount, c.pageCount) << c.what;
      GraphicsResource* resource = LookupFontTexture(&asset.texture);
      // A resource exists even when there is no page entry; it then has a refCount of 0. The
      // drawer is likewise made without any glyphs.
      ASSERT_NE(resource, nullptr) << c.what;
      EXPECT_EQ(resource->refCount, c.textures) << c.what;
      EXPECT_EQ(FontFindGlyph(&asset.font, 'A') != nullptr, c.glyphs) << c.what;
      ASSERT_NE(asset.textDrawer, nullptr) << c.what;
      EXPECT_EQ(asset.pending, 0u);
    }
    // Compared after each case, so memory kept by a refused or partial load is reported under the
    // name of the pack that caused it.
    EXPECT_EQ(engine_test::HeapFreeBytes(kAssetHeap), before) << c.what;
  }
}

TEST_F(FontAssetTest, WithoutAPoolOrRoom) {
  const uint32_t before = engine_test::HeapFreeBytes(kAssetHeap);
  RemoveFontTexturePool(&fontPool_);
  {
    FontAsset asset;
    FontAssetMarkPending(&asset, kAssetHeap);
    FontAssetLoad(&asset, &pack_, 0);
    EXPECT_EQ(asset.texture.handle, 0u);
    EXPECT_EQ(LookupFontTexture(&asset.texture), nullptr);
    // The missing pool costs the asset its texture only; the font data still load.
    EXPECT_EQ(asset.font.pageCount, 2u);
  }
  EXPECT_EQ(engine_test::HeapFreeBytes(kAssetHeap), before);
  // TearDown removes the pool again, so one must be in place by then. It also makes sure that the
  // next load stops because of the heap index and not for want of a pool.
  InstallFontTexturePool(&fontPool_, 0, 4, 0);
  // A heap index that names no heap loads nothing.
  FontAsset nowhere;
  FontAssetMarkPending(&nowhere, 200);
  FontAssetLoad(&nowhere, &pack_, 0);
  EXPECT_EQ(nowhere.font.pages, nullptr);
  EXPECT_EQ(nowhere.textDrawer, nullptr);
}

TEST_F(FontAssetTest, AnArrayIsDestroyedLastToFirst) {
  const uint32_t before = engine_test::HeapFreeBytes(kAssetHeap);
  FontAsset* assets;
  {
    // The array comes from the thread's current heap, so the choice has to be made before the
    // allocation. The scope limits it to this one call.
    ScopedThreadHeap heap(kAssetHeap);
    assets = HeapNewArray<FontAsset>(3);
  }
  ASSERT_NE(assets, nullptr);
  for (int i = 0; i < 3; ++i) {
    FontAssetMarkPending(&assets[i], kAssetHeap);
    FontAssetLoad(&assets[i], &pack_, uint32_t(i));
    // Each drawer as if the asset had made it.
    DeleteHeapObject(assets[i].textDrawer, 1);
    ScopedThreadHeap heap(kAssetHeap);
    // ownsDrawer is still set from the load, so the asset will delete this replacement as its own,
    // and the id records when that happens.
    assets[i].textDrawer = NewHeapObject<RecordingDrawer>(i);
  }
  void* block = FontAssetVectorDelete(assets, 3);
  EXPECT_EQ(gDrawersDeleted, (std::vector<int>{2, 1, 0}));
  // The array's count lies in front of the first element, so the block starts kArrayCountBytes
  // earlier. The pointer is only compared, since the memory has been given back by then.
  EXPECT_EQ(block, reinterpret_cast<uint8_t*>(assets) - kArrayCountBytes);
  EXPECT_EQ(engine_test::HeapFreeBytes(kAssetHeap), before);
}

// Font pack files: requested assets load when the data arrive; the loaded
// word is set by both kinds of file.
TEST_F(FontAssetTest, PackFilesLoadTheRequestedAssets) {
  // Both kinds of file go through the same steps but get their names differently: "MAIN" becomes
  // "FONT/MAIN", while a null name selects the default.
  for (bool onHeap : {false, true}) {
    const uint32_t tag = 0x1234;
    FontPackFile* file;
    {
      // The file is built with heap 1 while its fonts load onto heap 2, so the checks below can
      // tell the two choices apart.
      ScopedThreadHeap heap(1);
      if (onHeap)
        file = NewHeapObject<FontPackFileOnHeap>(1, &tag, 8, nullptr, 0);
      else
        file = NewHeapObject<FontPackFile>(1, &tag, 8, "MAIN", 0);
    }
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->fileName, onHeap ? font_data::kFontPackDefaultName : "FONT/MAIN");
    EXPECT_EQ(file->tag, tag);
    EXPECT_EQ(file->tagCopy, tag);
    EXPECT_EQ(HeapIndexOfBlock(reinterpret_cast<uint8_t*>(file->assets) - kArrayCountBytes), 1u);
    for (uint32_t i : {0u, 1u, 2u}) FontPackFileRequest(file, i, kAssetHeap, 1);
    FontPackFileRequest(file, 8, 3, 1);  // beyond the set: nothing
    // Indices 0 to 7 are valid. A value of 3 here would mean that the request for index 8 had been
    // taken.
    EXPECT_EQ(file->heapIndex, kAssetHeap);
    EXPECT_EQ(file->loaded.load(), 0u);
    // The file layer's delivery: its buffer is the file's to free.
    uint8_t* data = static_cast<uint8_t*>(HeapAlloc(uint32_t(packBytes_.size()), kAllocPlain));
    std::memcpy(data, packBytes_.data(), packBytes_.size());
    // Calls the delivery step directly, without the file request service; the end-to-end test goes
    // through the service.
    ResourceHandleOnLoaded(data, uint32_t(packBytes_.size()), static_cast<ResourceHandle*>(file));
    EXPECT_EQ(file->loaded.load(), 1u) << onHeap;
    EXPECT_EQ(file->ready.load(), 1u);
    for (uint32_t i = 0; i < 8; ++i) {
      // Only the first three were requested. The other slots must stay empty although the
      // delivered pack was processed for the whole set.
      const bool requested = i < 3;
      EXPECT_EQ(file->assets[i].font.pages != nullptr, requested) << i;
      EXPECT_EQ(file->assets[i].textDrawer != nullptr, requested) << i;
      EXPECT_EQ(file->assets[i].pending, 0u) << i;
    }
    // The widths 5 and 6 show that each slot got the font of its own number.
    EXPECT_EQ(FontFindGlyph(&file->assets[1].font, 'x')->width, 5);
    EXPECT_EQ(FontFindGlyph(&file->assets[2].font, 'x')->width, 6);
    // A request after the delivery only marks the asset.
    FontPackFileRequest(file, 4, kAssetHeap, 1);
    // Nothing runs another load pass here, so the file is deleted while this asset is still
    // pending.
    EXPECT_EQ(file->assets[4].pending, 1u);
    EXPECT_EQ(file->assets[4].font.pages, nullptr);
    if (onHeap)
      FontPackFileOnHeapDelete(static_cast<FontPackFileOnHeap*>(file), 1);
    else
      FontPackFileDelete(file, 1);
  }
}

// The whole road: a font pack file on a game disc, requested with a buffer
// of its own, delivered by the file layer, measured, and reloaded.
TEST_F(FontAssetTest, EndToEndThroughTheFileLayer) {
  const fs::path root = fixtures::MakeTempGameRoot("fonts", fixtures::GameRootLayout::kUserInside);
  // The file below is created without a name, so the default name has to lead to the entry FONTS
  // in the directory FONT.
  fixtures::DiscDirectorySpec fonts{"FONT", 0, false, 1, {{"FONTS", 0, packBytes_}}};
  fixtures::WriteDisc(root, fixtures::BuildDisc({{"data0.arc", {fonts}}}), "", "index.lst");
  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
  // Read after the directory index is loaded, so what the file system took at boot does not enter
  // the comparison.
  const uint32_t before = engine_test::HeapFreeBytes(kAssetHeap);
  FontPackFileOnHeap* file;
  {
    ScopedThreadHeap heap(kAssetHeap);
    file = NewHeapObject<FontPackFileOnHeap>(kAssetHeap, nullptr, 8, nullptr, 0);
  }
  ASSERT_NE(file, nullptr);
  for (uint32_t i : {0u, 1u, 2u}) FontPackFileRequest(file, i, kAssetHeap, 0);
  // The buffer exists from the request until delivery and must be aligned for the file layer; it
  // is gone once the fonts are loaded.
  ASSERT_NE(file->buffer, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(file->buffer), kAssetHeap);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(file->buffer) % font_data::kFontPackBufferAlignment, 0u);
  // The limit of 200 steps turns a request that never finishes into a failed check instead of an
  // endless loop.
  for (int steps = 0; FileRequestsPending() && steps < 200; ++steps) FileRequestServicePump();
  ASSERT_EQ(file->loaded.load(), 1u);
  EXPECT_EQ(file->buffer, nullptr);
  FontAsset& main = file->assets[0];
  // Measurement on the delivered font: words, icons and a missing letter.
  struct Case {
    // UTF-8 text. The literal with the kana is split because the 'a' after \x82 would otherwise be
    // read as another hex digit.
    const char* text;
    // The first letter of the text, and the first after a space or an icon, counts as lead; other
    // letters and the space count as body. "no on" gives lead 5 + 6 for n and o, and body 6 + 4 +
    // 5 for o, space and n. Kerning is not included: "AV" stays 7 and 8 despite its pair. The
    // height is that of the tallest glyph.
    TextExtent extent;
  } cases[] = {
      {"AV", {7, 8, 0, 16}},
      {"no on", {5 + 6, 6 + 4 + 5, 0, 16}},
      {"A\xEE\x80\x93"
       "V",
       {7 + 8, 0, 20, 24}},  // U+E013 shows the 0xE008 icon
      {"\xE3\x81\x82"
       "a",
       {14, 6, 0, 18}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TextExtent e{};
    MeasureUtf8Text(&main.font, c.text, 256, &e);
    EXPECT_EQ(e.leadWidth, c.extent.leadWidth) << c.text;
    EXPECT_EQ(e.bodyWidth, c.extent.bodyWidth) << c.text;
    EXPECT_EQ(e.iconWidth, c.extent.iconWidth) << c.text;
    EXPECT_EQ(e.height, c.extent.height) << c.text;
  }
  EXPECT_EQ(LookupFontTexture(&main.texture)->refCount, 2);
  // A reload from the pack gives new page textures; the old handle is stale.
  HandleRef old = main.texture;
  FontAssetMarkPending(&main, kAssetHeap);
  // pack_ holds the same bytes the disc carried, and only asset 0 is pending, so the other fonts
  // are left alone.
  FontSetLoadPending(file, &pack_);
  EXPECT_EQ(LookupFontTexture(&old), nullptr);
  EXPECT_NE(LookupFontTexture(&main.texture), nullptr);
  FontPackFileOnHeapDelete(file, 1);
  // Checked before the file system shuts down, so that its own releases cannot hide or imitate a
  // leak of the font file.
  EXPECT_EQ(engine_test::HeapFreeBytes(kAssetHeap), before);
  FileSystemShutdown();
  fs::remove_all(root);
}
